// The analysis of a played deal: the control window (what to analyse, start
// and stop, the current step in its status line) paces the core's silent
// replay with its timer, and the list window collects the judged calls and
// cards with their grades and comments, marking the entries of the position
// the table shows.
#pragma once
#include "biddingui/aux_list_dialog.h"
#include "game/replay_steps.h"
#include "platform/controls.h"

class TMStatic;

enum AnalysisId {
  ANALYSIS_CONTROL_TEMPLATE = 122,
  ANALYSIS_LIST_TEMPLATE = 123,
  IDC_ANALYSIS_START = 105,
  IDC_ANALYSIS_STOP = 107,
  IDC_ANALYSIS_CALLS = 111,
  IDC_ANALYSIS_CARDS = 113,
  IDC_ANALYSIS_SEAT = 116,  // + seat: North, East, South, West
  IDC_ANALYSIS_STATUS = 125,
  IDC_ANALYSIS_LIST = 103,
  IDC_ANALYSIS_HELP = 9,
  ANALYSIS_TIMER = 5,
};

const int ANALYSIS_MAX_STEPS = 40;

// Whether a listed step belongs to the position the table shows (trick
// shown, -1 the auction; step: cards of the trick shown - 1).
bool analysis_step_matches(const ReplayStep& step, int trick, int shown_step);
// Lines of a step's text: line feeds, plus one for an unfinished last line; at least 1.
int analysis_text_lines(const char* text);

class TAnalysList : public owl::TListBox {
 public:
  TAnalysList(owl::TWindow* parent, int resId);
  const ReplayStep* StepAt(int index) const;
  void MeasureItem(owl::TMeasureItem& mi) override;
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODAFocus(owl::TDrawItem& di) override;
  int CompareItem(owl::TCompareItem& ci) override;
};

class TAnalysShow : public TAuxListDlg {
 public:
  explicit TAnalysShow(owl::TWindow* parent);
  void SetupWindow() override;
  // Empties the list (a new start).
  void Clear();
  // Copies a judged step into the list; false when it is full.
  bool AddStep(const ReplayStep& step);
  // Reads the table's position and marks its entries.
  void UpdateList();
  bool Marks(const ReplayStep& step) const;
  TAnalysList* List;
  int Count = 0;

 protected:
  void Forget() override;

 private:
  ReplayStep Steps[ANALYSIS_MAX_STEPS];
  int ShownTrick = -1, ShownStep = 0;
  bool PositionKnown = false;
};

class TAnalysControl : public owl::TDialog {
 public:
  explicit TAnalysControl(owl::TWindow* parent);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // One step of the replay (stop: the rest at once, unjudged); arms the
  // timer for the next one.
  void RunAnalys(bool stop);
  const char* StatusText() const;

 protected:
  // Response table: 105 (start), 107 (stop), 1 (OK), 9 (help), WM_CLOSE,
  // WM_TIMER (the next step).
  void EvClose() override;
  void EvTimer(UINT id) override;

 private:
  void ResponseTable();
  void CmAnalysStart();
  void CmAnalysStop();
  void Leave();
  // Start enabled and Stop disabled when idle, the other way while running.
  void SetButtons(bool idle);
  bool Checked(int id) const;
  owl::TCheckBox* Boxes[6];  // calls, cards, North .. West
  TMStatic* Status;
  owl::TButton* StartButton;
  owl::TButton* StopButton;
};

// The control window over the parent (the main window), unless it is open.
void open_analysis_control(owl::TWindow* parent);
void close_analysis_windows();
// After the table has shown another position of the review.
void update_analysis_list();
TAnalysControl* get_analysis_control();
TAnalysShow* get_analysis_list();
