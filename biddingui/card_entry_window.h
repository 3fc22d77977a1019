// TCardEnterDlg: one modeless window per seat through which the user enters
// the card that a player at the real table laid, for an Extern seat whose
// hand this computer does not show. The seat's possible cards are buttons
// (more than 28: the text field alone).
//
// Deletion: a closed window only ends its native window and is marked
// pending; the objects are deleted by open_card_entry_window and
// close_card_entry_windows while no card play from a window is on the stack,
// so a window is never deleted inside its own handler. The destructor clears
// the window's entry, also when its parent deletes it first.
#pragma once
#include "platform/dialog.h"

class TCardButton;
class TCardText;

enum CardEntryId {
  CARDENTRY_NORTH_SOUTH = 97,
  CARDENTRY_EAST_WEST = 98,
  IDC_ENTRY_CARD_TEXT = 317,
  IDC_ENTRY_HELP = 9,
};

void open_card_entry_window(owl::TWindow* parent, int seat);
void close_card_entry_windows();
void show_card_in_entry_window(int seat, int card);
// The seat's window object (null: none), also while its deletion is pending.
class TCardEnterDlg* card_entry_window(int seat);

class TCardEnterDlg : public owl::TDialog {
 public:
  TCardEnterDlg(owl::TWindow* parent, int seat);
  ~TCardEnterDlg() override;
  void SetupWindow() override;
  void Refresh();
  void PlayEnteredCard();

  TCardButton* Buttons[52] = {};  // by suit * 13 + rank
  int ButtonIds[52] = {};
  TCardText* CardText;
  int Seat;
  bool TextOnly = false;
  bool Played = false;

 protected:
  // Response table: IDOK (PlayEnteredCard), 9 (help), IDCANCEL (close),
  // 218..245 (card buttons).
  void CmOk() override { PlayEnteredCard(); }
  void CmCancel() override;

 private:
  void ResponseTable();
  void CmCardButton(int index);
  void PlaceWindow();
  bool MayPlay();
};
