/*
 * Lets the user enter the card a seat plays, by button or by text, in a window per seat. A card
 * goes through MayPlay and the checks of PlayEnteredCard to play_card, after which
 * call_do_follow_play carries the game on. Closing a window destroys only its screen window and
 * marks the seat as pending; the object is deleted by a later sweep, because the close may come
 * from one of its own methods. The table of windows, the pending marks and the count of running
 * plays are shared by all seats.
 */
#include "biddingui/card_entry_window.h"

#include <cstdio>

#include "biddingui/bid_controls.h"
#include "biddingui/card_entry_layout.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/command_ids.h"
#include "winkit/context_menu.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int TEXT_CAPTION = 61, TEXT_NOT_HELD = 81, TEXT_NO_CARD = 83, TEXT_REFUSED = 85;
const int TOURNAMENT = 1;

TCardEnterDlg* windows[4] = {};
// Set for a seat whose window is closed and whose object still waits for deletion.
bool pending[4] = {};
// Above 0 while PlayEnteredCard is on the stack, nested calls included; the sweep deletes nothing
// then, as the object may still be in use.
int plays_in_progress = 0;

// Candidates: the cards the seat's view marks held or seen, per suit.
void candidates(int seat, bool out[52]) {
  for (int suit = 0; suit < 4; suit++) {
    int view[13];
    get_suit_view_shown(13, seat, suit, view);
    // The view starts with the ace, the result with the two, hence the reversal: view[0] of suit 3
    // goes to 3 * 13 + 12 = 51.
    for (int i = 0; i < 13; i++) out[suit * 13 + 12 - i] = view[i] == 'H' || view[i] == 'P';
  }
}

bool seat_holds(int seat, int card) {
  int view[13];
  get_suit_view_shown(13, seat, card_suit(card), view);
  // Stricter than candidates: a card marked 'P' gets a button but does not count as held.
  return view[12 - card_rank(card)] == 'H';
}

void delete_pending_windows() {
  if (plays_in_progress > 0) return;
  for (int s = 0; s < 4; s++)
    if (pending[s]) {
      pending[s] = false;
      delete windows[s];  // the destructor clears the entry
    }
}

void post_next_card() {
  // Posted rather than sent, so the command runs after the current handler has returned.
  if (TWindow* main = get_command_window()) main->PostMessage(WM_COMMAND, CM_NEXT_CARD, 0);
}

// Raises the count of card plays on the stack for one scope.
struct PlayInProgress {
  PlayInProgress() { plays_in_progress++; }
  // The destructor lowers the count on each of the early returns of PlayEnteredCard too.
  ~PlayInProgress() { plays_in_progress--; }
};

}  // namespace

TCardEnterDlg* card_entry_window(int seat) { return valid_seat(seat) ? windows[seat] : nullptr; }

void open_card_entry_window(TWindow* parent, int seat) {
  if (!valid_seat(seat)) return;
  // Sweeping first gives a closed seat a new object with buttons for its present cards. During a
  // play the sweep does nothing, and the old object is shown again below.
  delete_pending_windows();
  if (!windows[seat]) {
    windows[seat] = new TCardEnterDlg(parent, seat);
    windows[seat]->Create();
  } else if (!windows[seat]->IsWindow()) {
    windows[seat]->Create();
  }
  // Without this, the next sweep would delete a reopened window.
  pending[seat] = false;
  windows[seat]->Refresh();
}

void close_card_entry_windows() {
  for (int s = 0; s < 4; s++)
    if (windows[s]) {
      if (windows[s]->IsWindow()) windows[s]->Destroy(IDCANCEL);
      pending[s] = true;
    }
  // If a play is on the stack, the objects stay marked until a later opening or closing sweeps
  // them.
  delete_pending_windows();
}

void show_card_in_entry_window(int seat, int card) {
  if (valid_seat(seat) && windows[seat] && windows[seat]->IsWindow()) windows[seat]->CardText->SetCard(card);
}

TCardEnterDlg::TCardEnterDlg(TWindow* parent, int seat)
    : TDialog(parent, seat == 0 || seat == 2 ? CARDENTRY_NORTH_SOUTH : CARDENTRY_EAST_WEST, get_language_module()),
      Seat(seat) {
  bool offered[52];
  candidates(seat, offered);
  int counts[4] = {}, base[4];
  for (int i = 0; i < 52; i++)
    if (offered[i]) counts[i / 13]++;
  TextOnly = !card_entry_bases(seat, counts, base);
  // Buttons are made only here. Refresh just enables or disables them, so a card that becomes a
  // candidate later can be entered only as text.
  if (!TextOnly)
    for (int suit = 3; suit >= 0; suit--) {
      int id = base[suit];
      for (int rank = 12; rank >= 0; rank--) {
        int i = suit * 13 + rank;
        if (!offered[i]) continue;
        ButtonIds[i] = id;
        // Ids advance only for offered cards: with base 218, ace and ten offered and nothing
        // between, the ace gets 218 and the ten 219.
        Buttons[i] = new TCardButton(this, id++, card_code(rank, suit));
      }
    }
  CardText = new TCardText(this, IDC_ENTRY_CARD_TEXT);
  ResponseTable();
}

TCardEnterDlg::~TCardEnterDlg() {
  // Clears the entry only if it is this window's own, so that whoever deletes the object leaves no
  // stale pointer in the table.
  if (windows[Seat] == this) {
    windows[Seat] = nullptr;
    pending[Seat] = false;
  }
}

void TCardEnterDlg::ResponseTable() {
  OnCommand(IDC_ENTRY_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("card-entry", "");
  });
  // Needs the ids assigned in the constructor, which therefore calls this method last.
  for (int i = 0; i < 52; i++)
    if (ButtonIds[i]) OnCommand(ButtonIds[i], [this, i] { CmCardButton(i); });
}

void TCardEnterDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  char caption[128];
  format_text_with_name(caption, TEXT_CAPTION, get_seat_name(Seat), sizeof caption);
  SetCaption(caption);
  // The template contains all 28 places; those that got no button are hidden.
  for (int id = CARD_ENTRY_FIRST_ID; id <= CARD_ENTRY_LAST_ID; id++)
    if (!ChildWithId(id)) ShowTemplateItem(id, SW_HIDE);
  PlaceWindow();
}

// Beside the seat's side of the table.
void TCardEnterDlg::PlaceWindow() {
  TPlayWindow* pw = get_main_play_window();
  if (!pw || !pw->Table || !pw->Table->IsWindow()) return;
  TRect area = pw->GetWindowRect(), table = pw->Table->GetWindowRect(), box = GetWindowRect();
  int w = box.right - box.left, h = box.bottom - box.top;
  int x, y;
  // Seat 0 goes above the table, 2 below it, and 1 and 3 are centred in the space at its right and
  // left. With the table ending at 600, the play window at 800 and a width of 100, x is (600 + 800
  // - 100) / 2 = 650.
  switch (Seat) {
    case 0: x = (table.left + table.right - w) / 2; y = table.top - 2 - h; break;
    case 2: x = (table.left + table.right - w) / 2; y = table.bottom; break;
    case 1: x = (table.right + area.right - w) / 2; y = (table.top + table.bottom - h) / 2; break;
    default: x = (area.left + table.left - w) / 2; y = (table.top + table.bottom - h) / 2; break;
  }
  SetWindowPos(x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCardEnterDlg::Refresh() {
  bool offered[52];
  candidates(Seat, offered);
  for (int i = 0; i < 52; i++)
    if (Buttons[i]) Buttons[i]->EnableWindow(offered[i]);
  CardText->SetText("");
  // Allows this window its next card; until then MayPlay refuses a second one.
  Played = false;
}

bool TCardEnterDlg::MayPlay() {
  // Done before the seat is compared, so that the test sees the turn after the advance.
  if (get_gstat() == 5 || get_gstat() == 6) advance_trick_turn(false);
  if (get_seat_to_play() == Seat && !Played) return true;
  post_next_card();
  return false;
}

void TCardEnterDlg::CmCardButton(int index) {
  if (!MayPlay()) return;
  TCardButton* b = Buttons[index];
  if (!b || b->Card == 255) return;
  // SetCard runs in either case, as PlayEnteredCard reads the card back from the text field. With
  // PF_SC_ALL one click is enough to play.
  if (CardText->SetCard(b->Card) || is_pref_flag(0, PF_SC_ALL)) PlayEnteredCard();
}

void TCardEnterDlg::PlayEnteredCard() {
  PlayInProgress in_progress;
  if (!MayPlay()) return;
  int card = CardText->GetCard();
  if (card == 255) {
    show_message_box(this, 3, MB_OK, TEXT_NO_CARD);
    return;
  }
  // In tournament mode these two checks are skipped, and a refusal can come only from play_card.
  if (get_game_mode() != TOURNAMENT) {
    if (!seat_holds(Seat, card)) {
      show_message_box(this, 0, MB_OK, TEXT_NOT_HELD, nullptr, nullptr, get_card_text(card));
      return;
    }
    int led;
    // The first card of a trick is free. Later ones must be of the lead suit unless
    // has_lead_suit_card finds none in the seat's hand.
    if (get_trick_position() > 0 && card_suit(card) != get_lead_suit() && has_lead_suit_card(Seat, &led)) {
      report_must_follow_suit(this);
      return;
    }
  }
  if (get_trick_number() == 0 && get_trick_position() == 0) {
    TPlayWindow* pw = get_main_play_window();
    if (pw && pw->Table) pw->Table->ClearTrickCards();
  }
  if (!play_card(card, true)) {
    show_message_box(this, 4, MB_OK, TEXT_REFUSED);
    return;
  }
  // The arrays go by suit * 13 + rank, as in the constructor, and not by the card's code.
  int index = card_suit(card) * 13 + card_rank(card);
  if (Buttons[index]) Buttons[index]->EnableWindow(false);
  CardText->SetText("");
  // A window without buttons closes after each card; the object is only marked, since its method
  // is still running.
  if (TextOnly) {
    Destroy(IDOK);
    pending[Seat] = true;
  }
  // Set before the call below: if that call refreshes this window, setting it afterwards would
  // undo the reset and block the next card.
  Played = true;
  call_do_follow_play(card);
}

void TCardEnterDlg::CmCancel() {
  Destroy(IDCANCEL);
  // Marked instead of deleted, because this is still a method of the object.
  pending[Seat] = true;
}
