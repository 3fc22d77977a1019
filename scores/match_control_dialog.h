// TMatchControlDlg: where a match's deals come from (the generator, a deal,
// team- or pair-tournament file, a score sheet, entered deals), the deal
// filter, the scoring kind, the comparison and the number of boards. The
// match control command fills the record from the settings, runs the
// dialog and applies what changed.
#pragma once
#include <cstdint>
#include <functional>

#include "files/deal_filter.h"
#include "platform/dialog.h"

namespace owl {
class TComboBox;
}

enum MatchControlIds : int {
  IDD_MATCH_CONTROL = 113,
  IDC_SOURCE_GENERATOR = 150,
  IDC_SOURCE_FILE = 151,
  IDC_SOURCE_USER = 152,
  IDC_SOURCE_SHEET = 153,
  IDC_SERIES = 155,
  IDC_DEAL_NUMBER = 156,
  IDC_PATH_LABEL = 158,
  IDC_PATH = 159,
  IDC_DEAL_INDEX = 160,
  IDC_READ_MODE = 161,
  CM_CHOOSE_PAIR_FILE = 162,
  CM_CHOOSE_TEAM_FILE = 163,
  CM_CHOOSE_DEAL_FILE = 164,
  CM_CHOOSE_SHEET = 165,
  CM_EDIT_FILTER = 166,
  IDC_FILTER_STATE = 167,
  CM_TOGGLE_FILTER = 168,
  IDC_SCORING_RUBBER = 170,
  IDC_SCORING_IMP = 171,
  IDC_SCORING_MP = 172,
  IDC_KEEP_TABLES = 175,
  IDC_COMPARE_CLOSED = 180,
  IDC_COMPARE_FILE = 181,
  IDC_COMPARE_NONE = 182,
  IDC_MATCH_BOARDS = 185,
  CM_MATCH_CONTROL_HELP = 9,
};

const int MATCH_DEAL_NUMBER_MAX = 4000;

struct match_control_data {
  int32_t source = 0;      // 0 generator, 1 deal file, 2 score sheet, 3 entered
  int32_t file_kind = 0;   // 0 deal file, 3 team, 4 pair tournament, 6 score sheet
  int32_t series = 0;
  int32_t deal_number = 0;  // 0..4000
  char path[256] = "";      // "###..." the current score table
  int32_t deal_index = 0;
  int32_t read_mode = 0;    // 0..4
  DealFilter filter;
  int32_t scoring = 0;      // 0 Rubber, 1 IMP, 2 MP
  uint8_t keep_tables = 0;
  int32_t comparison = 0;   // 0 closed room, 1 results of the file, 2 none
  int32_t match_boards = 0; // 0 no limit
};

// The record from the current settings.
void fill_match_control(match_control_data* data);
// Applies what differs between the kept record and the dialog's; restart
// runs when the deal source starts afresh (the controller forgets that the
// source has dealt and closes its game windows). true when the next deal is
// to be asked for (entered deals).
bool apply_match_control(const match_control_data& kept, const match_control_data& chosen,
                         const std::function<void()>& restart);

class TMatchControlDlg : public owl::TDialog {
 public:
  TMatchControlDlg(owl::TWindow* parent, match_control_data& data);
  void SetupWindow() override;
  // Response table: 150-153 sources, 162-165 choices of a file or table,
  // 166 edit the filter, 168 filter off or on, 170-172 scoring, 180 and 182
  // comparison, 1 OK, 9 help.
  void CmOk() override;
  void ShowGeneratorSource(bool setup);
  void ShowFileSource(bool setup);
  void ShowEnteredSource(bool setup);
  void EditDealFilter();
  void ToggleDealFilter();
  // A file chosen through the deal-file chooser (folder kind), or a table.
  void ChooseFile(int folder_kind);
  void ChooseScoreTable();
  owl::TComboBox* Boards() const { return boards_; }

 private:
  void ResponseTable();
  void EnableSourceControls();
  void CheckSourceButton();
  void ShowScoringKind();
  void ShowFilterState();
  void SelectBoards(const char* text);
  void ShowSourceAgain();
  match_control_data& data_;
  owl::TComboBox* boards_;
};

bool open_match_control_dialog(owl::TWindow* parent, match_control_data& data);
// The match control command: fill, run, apply (see apply_match_control).
void run_match_control(owl::TWindow* parent, const std::function<void()>& restart);
