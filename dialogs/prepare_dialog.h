// The prepared-actions editor: at a position of the replayed auction or play
// the author lists the possible choices with a verdict and a comment; OK
// stores them as the lesson instruction of that position.
#pragma once
#include "files/lessons.h"
#include "platform/dialog.h"

namespace owl {
class TComboBox;
class TEdit;
}
class TActionList;

enum : int {
  IDD_PREPARE = 39, IDC_ACTION_LIST = 101, IDC_PREP_HEADING = 103, IDC_PREP_SEQUENCE = 105,
  IDC_ADD_ACTION = 107, IDC_EDIT_ACTION = 108, IDC_DELETE_ACTION = 109, IDC_VALUE_LABEL = 115,
  IDC_VERDICT_BOX = 117, IDC_VALUE = 118, IDC_COMMENT = 119
};

class TPreparDlg : public owl::TDialog {
 public:
  // trick < 0: the auction after step calls; trick 0 and step 0: the opening
  // lead; else card step of trick `trick`.
  TPreparDlg(owl::TWindow* parent, int trick, int step);
  ~TPreparDlg() override;
  void SetupWindow() override;

  // Response table: 107 CmAddAction, 108 CmEditAction, 109 CmDeleteAction,
  // IDOK CmOk, IDHELP CmHelp.
  void CmAddAction();
  void CmEditAction();
  void CmDeleteAction();
  void CmOk() override;
  void CmHelp();

  // Refills the list from the working instruction; answers the rows shown.
  int DoUpdate();
  instruction_case** Actions();

  TActionList* ActionList;
  owl::TEdit* Value;
  owl::TComboBox* VerdictBox;
  owl::TEdit* Comment;
  instruction_item* Working = nullptr;
  instruction_item* Stored = nullptr;
  int Trick, Step;

 private:
  void ResponseTable();
  void BuildWorking();
  void PlaceBesideTable();
  std::string SequenceText() const;
  std::string PositionValueText() const;
};

void open_prepare_dialog(owl::TWindow* play_window, int trick, int step);
// The editor at the position the main play window's review shows (a fresh
// review steps one card on first).
void prepare_at_review_position();
