// The control line at the bottom of a window: one row of push buttons for
// the game's next steps (rebuilt by game state in the main play window) and
// a short status text beside them. Other windows fill it with AddButton and
// CreateButtons.
#pragma once
#include <string>
#include <vector>
#include "platform/window.h"
#include "winkit/command_ids.h"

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

