/*
 * Runs the entry of a deal in two layers. run_hand_entry loads the current deal into local
 * buffers, shows the dialog over them and changes the card table from them after OK. Inside the
 * dialog, clicks move cards within Cards through the hand entry rules and ShowCards redraws the
 * buttons. CmOk fills the play start, has everything checked, and only then copies texts and hands
 * to the caller's buffers.
 */
#include "biddingui/hand_entry_dialog.h"

#include <cstdio>
#include <cstring>

#include "biddingui/bid_controls.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "dialogs/dealer_dialog.h"
#include "net/net_services.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int TEXT_CAPTION_SEAT = 60, TEXT_REFUSED = 70, TEXT_ENTER_DUMMY = 84;
const int TOURNAMENT = 1;
const int TITLE_MAX = 30, DESCRIPTION_MAX = 78, BUFFER = 80;

// The index is suit * 13 + rank, while the ids run from the ace of spades down: index 51 gets 218
// and index 0, the two of clubs, gets 269.
int pool_id(int index) { return IDC_ENTER_POOL + 13 * (3 - index / 13) + (12 - index % 13); }

int seat_of_letter(const std::string& text) { return text.empty() ? 255 : lang_seat_letter_to_index(text[0]); }

// Fills each seat's places from its last one, highest card first.
void hands_from_owners(int hands[52], int only_seat) {
  // Counts the cards placed so far per seat. Seat 1's first card goes to place 13 + 12 = 25, its
  // next to 24.
  int filled[4] = {};
  for (int suit = 3; suit >= 0; suit--)
    for (int rank = 12; rank >= 0; rank--) {
      int card = card_code(rank, suit), owner = get_card_owner(card);
      // An only_seat of 255 takes all seats. The limit of 13 keeps a further card from running
      // into the places of the seat before. Places without a card keep what the caller put there.
      if (!valid_seat(owner) || (only_seat != 255 && owner != only_seat) || filled[owner] == 13) continue;
      hands[owner * 13 + 12 - filled[owner]++] = card;
    }
}

}  // namespace

THandEnterDlg::THandEnterDlg(TWindow* parent, int restriction, int* hands, char* title, char* description,
                             play_start* start, int* dealer, int* vulnerability, int* score_ns, int* score_ew)
    : TDialog(parent, HANDENTER_TEMPLATE, get_language_module()),
      CurrentSeat(valid_seat(restriction) ? restriction : 0),
      Restriction(restriction),
      Hands(hands),
      Title(title),
      Description(description),
      Start(start),
      Dealer(dealer),
      Vulnerability(vulnerability),
      ScoreNS(score_ns),
      ScoreEW(score_ew) {
  // The cards are distributed first, because each button below is constructed with the card of its
  // place.
  cards_from_hands(hands, &Cards);
  for (int i = 0; i < 52; i++) Pool[i] = new TCardButton(this, pool_id(i), Cards.pool[i]);
  for (int s = 0; s < 4; s++) {
    for (int p = 0; p < 13; p++) Slots[s][p] = new TCardButton(this, IDC_ENTER_SLOT + 13 * s + p, Cards.slots[s][p]);
    SeatButtons[s] = new TCheckBox(this, IDC_ENTER_SEAT + s);
  }
  TitleEdit = new TEdit(this, IDC_ENTER_TITLE);
  DescriptionEdit = new TEdit(this, IDC_ENTER_DESCRIPTION);
  ContractEdit = new TEdit(this, IDC_ENTER_CONTRACT);
  Declarer = new TComboBox(this, IDC_ENTER_DECLARER);
  Tricks = new TComboBox(this, IDC_ENTER_TRICKS);
  Leader = new TComboBox(this, IDC_ENTER_LEADER);
  for (int i = 0; i < 4; i++) TrickCards[i] = new TCardText(this, IDC_ENTER_TRICK_CARD + i);
  DealerControls[0] = new TButton(this, IDC_ENTER_CLEAR);
  DealerControls[1] = new TButton(this, IDC_ENTER_DEALER);
  DealerControls[2] = new TStatic(this, IDC_ENTER_DEALER_LABEL);
  ResponseTable();
}

void THandEnterDlg::ResponseTable() {
  OnCommand(IDC_ENTER_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("hand-enter-w", "");
  });
  OnCommand(IDC_ENTER_CLEAR, [this] { CmClear(); });
  OnCommand(IDC_ENTER_DEALER, [this] { CmSetDealer(); });
  for (int s = 0; s < 4; s++) {
    // s and p are captured by value: the handlers run long after the loops have ended.
    OnCommand(IDC_ENTER_SEAT + s, [this, s] { SetCurrentSeat(s); });
    for (int p = 0; p < 13; p++) OnCommand(IDC_ENTER_SLOT + 13 * s + p, [this, s, p] { CmSlot(s, p); });
  }
  for (int i = 0; i < 52; i++) OnCommand(pool_id(i), [this, i] { CmPool(i); });
}

// Works in two forms. With a restriction, the caption names the seat and the other seat buttons
// are disabled. Without one, the play start fields are filled from Start, and the lists of seats
// and tricks get their entries here.
void THandEnterDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (valid_seat(Restriction)) {
    char caption[128];
    format_text_with_name(caption, TEXT_CAPTION_SEAT, get_seat_name(Restriction), sizeof caption);
    SetCaption(caption);
    for (int s = 0; s < 4; s++) SeatButtons[s]->EnableWindow(s == Restriction);
  } else {
    // South declaring and West leading are the defaults, used without a contract or when a stored
    // seat is invalid.
    int declarer = 2, leader = 3, shown = 0;
    if (Start->contract != 0) {
      char text[32];
      snprintf(text, sizeof text, "%s%s", get_call_text(Start->contract, 'p'), get_double_mark(Start->double_state));
      ContractEdit->SetText(text);
      declarer = Start->declarer;
      leader = Start->leader;
      shown = Start->card_count;
    }
    for (int s = 0; s < 4; s++) {
      char letter[2] = {lang_seat_letter(s), 0};
      Declarer->AddString(letter);
      Leader->AddString(letter);
    }
    Declarer->SetSelIndex(valid_seat(declarer) ? declarer : 2);
    Leader->SetSelIndex(valid_seat(leader) ? leader : 3);
    // The controls follow the order of play, but trick_cards is indexed by seat. With leader 3,
    // the second control shows the card of seat (3 + 1) & 3 = 0.
    for (int i = 0; i < shown && i < 4; i++) TrickCards[i]->SetCard(Start->trick_cards[(leader + i) & 3]);
    // The entries start at 0, so a list index equals its number of tricks; CmOk still reads the
    // text, not the index.
    for (int n = 0; n <= 12; n++) {
      char text[4];
      snprintf(text, sizeof text, "%2d", n);
      Tricks->AddString(text);
    }
    Tricks->SetSelIndex(Start->tricks_won >= 0 && Start->tricks_won <= 12 ? Start->tricks_won : 0);
  }
  // A dealer of 255 means that dealer and vulnerability are not open to change, as when dummy's
  // hand is entered in a tournament. Clearing is disabled along with them.
  if (*Dealer == 255) {
    for (TWindow* w : DealerControls) w->EnableWindow(false);
  }
  SeatButtons[CurrentSeat]->Check();
  TitleEdit->SetText(Title);
  DescriptionEdit->SetText(Description);
}

void THandEnterDlg::ShowCards() {
  for (int i = 0; i < 52; i++) Pool[i]->SetCard(Cards.pool[i]);
  for (int s = 0; s < 4; s++)
    for (int p = 0; p < 13; p++) Slots[s][p]->SetCard(Cards.slots[s][p]);
}

// The old button must be unchecked before CurrentSeat is overwritten, since only CurrentSeat tells
// which one it is. Clicking the current seat again leaves it checked.
void THandEnterDlg::SetCurrentSeat(int seat) {
  SeatButtons[CurrentSeat]->Uncheck();
  CurrentSeat = seat;
  SeatButtons[seat]->Check();
}

void THandEnterDlg::CmPool(int index) {
  int card = Cards.pool[index];
  // A click on an empty pool place passes silently; the beep below is for a card that is free but
  // finds the hand full.
  if (card == HAND_ENTRY_NONE) return;
  if (!hand_entry_insert(&Cards, CurrentSeat, card)) {
    message_beep(MB_OK);
    return;
  }
  ShowCards();
}

// The restriction test also keeps CurrentSeat on the permitted seat. After a removal the seat
// becomes current, so the next pool click refills the hand just opened.
void THandEnterDlg::CmSlot(int seat, int place) {
  if (valid_seat(Restriction) && seat != Restriction) return;
  if (hand_entry_remove(&Cards, seat, place) == HAND_ENTRY_NONE) return;
  ShowCards();
  SetCurrentSeat(seat);
}

// Returns all cards to the pool and empties contract, description and trick cards. Title,
// declarer, tricks and leader stay as they are.
void THandEnterDlg::CmClear() {
  hand_entry_clear(&Cards);
  ShowCards();
  ContractEdit->SetText("");
  DescriptionEdit->SetText("");
  for (TCardText* t : TrickCards) t->SetText("");
}

// The pointers lead to the caller's variables, and run_hand_entry acts on those only after this
// dialog ends with OK.
void THandEnterDlg::CmSetDealer() { open_set_dealer_dialog(this, Dealer, Vulnerability, ScoreNS, ScoreEW); }

void THandEnterDlg::Refuse(const char* detail) {
  show_message_box(this, 0, MB_OK, TEXT_REFUSED, nullptr, nullptr, detail);
}

// Start is filled before the check because the check reads it. A refusal keeps the dialog open
// with Start already changed, but title, description and hands still untouched. With contract 0
// the other fields of Start keep their values.
void THandEnterDlg::CmOk() {
  int multiplier = 1;
  Start->contract = parse_contract_text(ContractEdit->GetText().c_str(), &multiplier);
  if (Start->contract != 0) {
    Start->double_state = multiplier;
    Start->declarer = seat_of_letter(Declarer->GetString(Declarer->GetSelIndex()));
    Start->tricks_won = atoi(Tricks->GetString(Tricks->GetSelIndex()).c_str());
    Start->leader = seat_of_letter(Leader->GetString(Leader->GetSelIndex()));
    // Clears cards left from the stored position or from a refused attempt.
    for (int& c : Start->trick_cards) c = 255;
    int n = 0;
    // Reads up to the first control without a card, so a card behind a gap is not counted. With
    // leader 3 and two cards entered, they go to seats 3 and 0 and card_count becomes 2.
    while (n < 4 && valid_seat(Start->leader)) {
      int card = TrickCards[n]->GetCard();
      if (!is_card_code(card)) break;
      Start->trick_cards[(Start->leader + n) & 3] = card;
      n++;
    }
    Start->card_count = n;
  }
  char detail[64];
  if (!check_hand_entry(Cards, *Start, get_gstat(), get_dummy(), detail)) {
    Refuse(detail);
    return;
  }
  // The precision cuts the text, so 30 or 78 characters plus the terminator fit the 80-byte
  // buffers.
  snprintf(Title, BUFFER, "%.*s", TITLE_MAX, TitleEdit->GetText().c_str());
  snprintf(Description, BUFFER, "%.*s", DESCRIPTION_MAX, DescriptionEdit->GetText().c_str());
  ReadHands();
  TDialog::CmOk();
}

void THandEnterDlg::CmCancel() {
  // Dummy's hand entered during the play cannot be left out.
  if (valid_seat(Restriction) && get_gstat() >= 3) {
    show_message_box(this, 0, MB_OK, TEXT_ENTER_DUMMY);
    return;
  }
  TDialog::CmCancel();
}

void THandEnterDlg::ReadHands() { cards_to_hands(Cards, Hands); }

// Chooses who may be entered. In a tournament it is one seat: dummy when the current deal is
// edited, otherwise the first seat not of kind KIND_EXTERN. In other modes restriction stays 255
// and all four hands are open.
bool run_hand_entry(TWindow* parent, bool edit_current) {
  int hands[52];
  // 255 marks a place without a card; such places are skipped when the hands are applied.
  for (int& c : hands) c = 255;
  int dealer = 255, vulnerability = 0, score_ns = 0, score_ew = 0;
  play_start start;
  get_play_start(&start);
  char title[BUFFER] = "", description[BUFFER] = "";
  snprintf(description, sizeof description, "%s", get_deal_description());
  int restriction = 255;
  bool tournament = get_game_mode() == TOURNAMENT;
  bool human = get_human_count() > 0;
  if (tournament) {
    make_default_deal_title(title, sizeof title, 'G');
    if (edit_current) {
      restriction = get_dummy();
      // Loads all hands, not just dummy's, so that cards held by others are missing from the pool
      // and cannot be entered twice.
      hands_from_owners(hands, 255);
    } else {
      // This runs before the dialog opens, so it has taken effect even if the user then cancels.
      reset_deal(!human, !human, true);
      for (int s = 0; s < 4 && restriction == 255; s++)
        if (get_player_type(s) != KIND_EXTERN) restriction = s;
      // Every seat is played at other tables: there is no hand to enter here.
      if (restriction == 255) return false;
      dealer = get_dealer();
      vulnerability = get_vulnerability();
      if (human)
        for (int s = 0; s < 4; s++)
          if (get_player_type(s) == KIND_HUMAN) {
            hands_from_owners(hands, s);
            break;
          }
    }
  } else {
    // The deal in play stays as it is until the entry is confirmed.
    make_default_deal_title(title, sizeof title, 'E');
    dealer = get_dealer();
    vulnerability = get_vulnerability();
    // With an empty deal title the hands stay at 255, and the dialog opens with all 52 cards in
    // the pool.
    if (get_deal_title()[0] != 0) hands_from_owners(hands, 255);
  }
  // Kept to find out after the dialog whether either value was changed.
  int old_dealer = dealer, old_vulnerability = vulnerability;
  {
    THandEnterDlg dialog(parent, restriction, hands, title, description, &start, &dealer, &vulnerability, &score_ns,
                         &score_ew);
    if (dialog.Execute() != IDOK) return false;
  }
  if (tournament) {
    if (!edit_current) {
      // A new deal starts from cleared cards and takes the entered texts; an edit of dummy's hand
      // keeps the deal's own texts.
      reset_cards(false, 255);
      set_deal_title(title, true);
      set_deal_description(description);
    }
    // Only the restricted seat's 13 places are applied, whatever else was loaded for display.
    for (int i = 0; i < 13; i++)
      if (is_card_code(hands[restriction * 13 + i])) put_card_in_hand(restriction, hands[restriction * 13 + i], true);
    check_hand(restriction, true);
  } else {
    reset_deal(false, false, true);
    reset_cards(false, 255);
    store_play_start(&start);
    for (int s = 0; s < 4; s++)
      for (int i = 0; i < 13; i++)
        if (is_card_code(hands[s * 13 + i])) put_card_in_hand(s, hands[s * 13 + i], true);
    if (start.contract == 0) {
      // A hand of n cards fills its last n places, so the seat's first place holds a card only
      // when all 13 are there. Empty hands are thus left out of check_hand.
      for (int s = 0; s < 4; s++)
        if (is_card_code(hands[s * 13])) check_hand(s, true);
    } else {
      // A trick card need not be among the hand's slots. One that its seat does not own yet is
      // added here, after the hands, so none is put in twice.
      for (int i = 0; i < start.card_count && valid_seat(start.leader); i++) {
        int seat = (start.leader + i) & 3, card = start.trick_cards[seat];
        if (is_card_code(card) && get_card_owner(card) != seat) put_card_in_hand(seat, card, true);
      }
    }
    set_deal_title(title, true);
    set_deal_description(description);
  }
  // Each value is set only if it changed, and the network call then passes both together, even
  // when just one is new.
  if (dealer != old_dealer) set_dealer_seat(dealer);
  if (vulnerability != old_vulnerability) set_vulnerability(vulnerability);
  if (dealer != old_dealer || vulnerability != old_vulnerability) net_set_dealer(dealer, vulnerability);
  // Both scores start at 0, so a side without a positive entry is left alone.
  if (score_ns > 0) enter_rubber_score(0, score_ns);
  if (score_ew > 0) enter_rubber_score(1, score_ew);
  return true;
}
