// THandEnterDlg: the user types in a deal card by card: the four hands from
// a pool of 52 cards, title and description, optionally a play start
// position (contract, declarer, tricks won, the trick in progress), and
// through the set-dealer dialog dealer, vulnerability and rubber scores.
// run_hand_entry prepares it from the current deal and applies it on OK.
#pragma once
#include "biddingui/hand_entry_rules.h"
#include "platform/dialog.h"

class TCardButton;
class TCardText;
namespace owl {
class TCheckBox;
class TComboBox;
class TEdit;
}  // namespace owl

enum HandEnterId {
  HANDENTER_TEMPLATE = 6,
  IDC_ENTER_DEALER_LABEL = 111,
  IDC_ENTER_SLOT = 162,  // + 13 * seat + place
  IDC_ENTER_SEAT = 214,  // 214..217 North .. West
  IDC_ENTER_POOL = 218,  // + 13 * (3 - suit) + (12 - rank)
  IDC_ENTER_CLEAR = 270,
  IDC_ENTER_DEALER = 271,
  IDC_ENTER_TITLE = 272,
  IDC_ENTER_DESCRIPTION = 273,
  IDC_ENTER_CONTRACT = 280,
  IDC_ENTER_DECLARER = 281,
  IDC_ENTER_TRICKS = 282,
  IDC_ENTER_LEADER = 283,
  IDC_ENTER_TRICK_CARD = 285,  // 285..288
  IDC_ENTER_HELP = 9,
};

// True when the user accepted the deal and it was applied to the card table.
bool run_hand_entry(owl::TWindow* parent, bool edit_current);

class THandEnterDlg : public owl::TDialog {
 public:
  // Everything after the seat restriction (255: none) is the caller's
  // storage: hands (52 places, see hand_entry_rules.h), 80-byte title and
  // description buffers, the play start, dealer, vulnerability and scores.
  THandEnterDlg(owl::TWindow* parent, int restriction, int* hands, char* title, char* description, play_start* start,
                int* dealer, int* vulnerability, int* score_ns, int* score_ew);
  void SetupWindow() override;
  // The hands as they stand, into the caller's array.
  void ReadHands();

  hand_entry_cards Cards;
  TCardButton* Pool[52];
  TCardButton* Slots[4][13];
  owl::TCheckBox* SeatButtons[4];
  int CurrentSeat;

 protected:
  // Response table: IDOK (checks), IDCANCEL, 9 help, 214..217 seats, 270
  // clear, 271 set dealer, 162..213 hand slots, 218..269 pool.
  void CmOk() override;
  void CmCancel() override;

 private:
  void ResponseTable();
  void ShowCards();
  void SetCurrentSeat(int seat);
  void CmPool(int index);
  void CmSlot(int seat, int place);
  void CmClear();
  void CmSetDealer();
  void Refuse(const char* detail);
  int Restriction;
  int* Hands;
  char* Title;
  char* Description;
  play_start* Start;
  int *Dealer, *Vulnerability, *ScoreNS, *ScoreEW;
  owl::TEdit *TitleEdit, *DescriptionEdit, *ContractEdit;
  owl::TComboBox *Declarer, *Tricks, *Leader;
  TCardText* TrickCards[4];
  owl::TWindow* DealerControls[3];  // clear, set dealer, their label
};
