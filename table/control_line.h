// The control line at the bottom of a window: one row of push buttons for
// the game's next steps (rebuilt by game state in the main play window) and
// a short status text beside them. Other windows fill it with AddButton and
// CreateButtons.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"

namespace owl {
class TButton;
}

class TPCLine : public owl::TWindow {
 public:
  static const int MAX_SLOTS = 9;
  static const int FIRST_ID = 800;
  struct slot {
    int command = 0;  // 0: spacer
    int id = 0;
    int hidden_by = 0;
    int x = 0, width = 0;
    std::string caption;
    owl::TButton* button = nullptr;
  };

  TPCLine(owl::TWindow* parent, int spacing, int width, int x, int y, bool post_to_parent = false);
  ~TPCLine() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;

  void MakeControlLine(bool force, const char* tag = "IS");
  void AddButton(int command, const char* caption, int units, bool compact, int gap);
  void CreateButtons();
  void ClearButtons();
  void DeActivate(int command, int tag);
  void ReActivate(int command, int tag);
  void SetButtonText(int command, const char* text);
  void MoveToBottom();
  void SelectNextButton();
  void SelectPrevButton();
  void PressSelectedButton(bool down);
  bool PressByMnemonic(int key);
  const char* GetStateTag() const { return StateTag; }

  // The row as built (tests and the help command read it).
  std::vector<int> Commands() const;
  const slot& Slot(int i) const { return Slots[i]; }

  slot Slots[MAX_SLOTS];
  int LastSlot = -1;
  int Selected = 0;
  int LastGstat = 0;
  int ButtonSpacing, ButtonWidth;
  int XOffset;
  bool PostToParent;
  bool Rebuilding = false;
  bool PendingDeactivate = false, PendingReactivate = false;
  int PendingFrom = 0;
  int TextX = 3;
  const char* StateTag = "";
  char StatusText[128] = "";

 private:
  void CmButton(int index);
  void SendToMain(int command);
  void FillRow(const char* tag);
  void Spacer() { AddButton(0, "", 0, false, 0); }
  void SetStatus(const char* text, const char* tag);
  bool DelayWhileRebuilding(bool hide, int command, int tag);
  void ShowSlots(bool show, int command, int tag);
  void ResponseTable();
};

// The controller's commands that the buttons send.
enum ControlCommand : int {
  CC_START_BIDDING = 280, CC_NEXT_CARD = 281, CC_UNDO = 283, CC_CLAIM = 284, CC_EVALUATE = 285,
  CC_AUTO_PLAY = 286, CC_HELP = 287, CC_REVIEW = 288, CC_SCORES = 290, CC_DEALFILE_BIDS = 291,
  CC_SHOW_PLAY = 292, CC_HINT = 501, CC_RESTART_BIDDING = 503, CC_BID_LIST = 505, CC_CARD_LIST = 507,
  CC_REVIEW_TRICK_FWD = 509, CC_REVIEW_STEP_FWD = 511, CC_REVIEW_END = 513, CC_REVIEW_CLOSE = 515,
  CC_REVIEW_START = 517, CC_REVIEW_STEP_BACK = 519, CC_ANALYSIS = 521, CC_MATCH_CONTROL = 1227,
  CC_REPEAT_DEAL = 1301, CC_NEXT_DEAL = 1401, CC_PAIR_FILES = 1413, CC_IMP_MATCH = 1415, CC_TEAM_FILES = 1417,
  CC_TEXTBOOK = 1419, CC_SIMULATION = 1655
};
