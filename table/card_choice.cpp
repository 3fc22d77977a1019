// The card choice: a hand window finds the card under the mouse and tells its
// play window (card chosen, continue, play the selected card); the play
// window decides: select, play, refuse (follow suit) or continue the game.
// Keys select cards by letters and work the control line.
#include "table/card_choice.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/network_hooks.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "platform/application.h"
#include "platform/system.h"
#include "table/control_line.h"
#include "table/ew_hand.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/command_ids.h"
#include "winkit/context_menu.h"
#include "winkit/layout.h"

namespace {

// Turns mouse and key input into cards played. A hand window maps a click to a card and sends it
// to its play window, which refuses it, selects it or lays it; clicks that hit no card ask the
// game to go on. Typed letters select through the same selection fields of the play window, and
// Enter plays the selected card. Whichever way a card comes in, lay_card is the one place that
// hands it to the core, and the selection is dropped once the core has taken it.
const UINT MOUSE_FIRST = 0x200, MOUSE_LAST = 0x20E;
const int TEXT_FOLLOW_SUIT = 82;
// Distance in mouse coordinates from the press point at which a drag plays the selected card.
const int DRAG_DISTANCE = 21;

CardChoiceCheck card_choice_check = nullptr;

// The check of a human's card in play; true when the card is kept back.
bool kept_back(TPlayWindow& w, int seat, int card) {
  // Without a check installed, or in a state above 7, no card is kept back. A card kept back also
  // loses its selection, so the player has to choose again.
  if (!card_choice_check || get_gstat() > 7 || !card_choice_check(&w, seat, card)) return false;
  if (valid_seat(w.SelectedSeat) && w.Hand[w.SelectedSeat]) w.Hand[w.SelectedSeat]->MarkCard(w.SelectedCard, false);
  w.SelectedCard = w.SelectedSeat = 255;
  return true;
}

void post_main_command(int id) {
  // Posted, not sent, so the command runs after the current mouse or key message is finished.
  // Without a command window it is dropped.
  owl::TWindow* main = get_command_window();
  if (main) main->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void report_must_follow_suit() {
  char text[256];
  format_text_with_name(text, TEXT_FOLLOW_SUIT, get_strain_name(get_lead_suit()), sizeof text);
  if (window_hooks.ask_message_box) window_hooks.ask_message_box(0, BOX_OK, TEXT_FOLLOW_SUIT, text);
}

bool at_opening_lead() { return get_trick_number() == 0 && get_trick_position() == 0; }

void clear_table_cards(TPlayWindow& w) {
  if (w.Table) w.Table->ClearTrickCards();
}

void unselect(TPlayWindow& w) {
  if (valid_seat(w.SelectedSeat) && w.Hand[w.SelectedSeat]) w.Hand[w.SelectedSeat]->MarkCard(w.SelectedCard, false);
  // 255 means no card and no seat; both fields are always reset together.
  w.SelectedCard = w.SelectedSeat = 255;
}

// Selects the card when the game allows it; else leaves nothing selected.
void select_card(TPlayWindow& w, int seat, int card) {
  // The old selection goes first, so a refused card leaves none behind.
  unselect(w);
  // Above state 7 and in game mode 1 ownership is not checked. Otherwise the card must belong to
  // the seat and still have status 'H'.
  bool allowed = get_gstat() > 7 || get_game_mode() == 1 ||
                 (card <= 51 && get_card_owner(card) == seat && get_card_status(card) == 'H');
  if (!allowed || !valid_seat(seat) || !w.Hand[seat]) return;
  w.SelectedCard = card;
  w.SelectedSeat = seat;
  w.Hand[seat]->MarkCard(card, true);
  // A finished selection ends the typing, so the next letter starts again with a suit or a rank of
  // the led suit.
  w.TypedSuit = 255;
  w.TypedRank = 15;
}

bool holds_suit(TPlayWindow& w, int seat, int suit) {
  return valid_seat(seat) && w.Hand[seat] && suit >= 0 && suit < 4 && w.Hand[seat]->GetSuitLength(suit) > 0;
}

// In a network game this program lays only its own seat's cards, its
// people's cards as the server, and dummy's or declarer's for its partner.
bool lays_net_card(int seat) {
  int own = net_play::own_network_seat(), declarer = get_declarer();
  log_message(LOG_DEBUG, "- net DoLayCard p %d own %d s %d\n", seat, own, get_net_session());
  if (seat == own) return true;
  if (get_player_type(seat) == KIND_HUMAN && !is_net_client_session()) return true;
  if (!valid_seat(own) || !valid_seat(declarer)) return false;
  // Declarer and dummy may play for each other, whichever of the two seats is the program's own.
  return (seat == partner_of(declarer) && own == declarer) || (seat == declarer && own == partner_of(declarer));
}

// Lays the card and lets the game go on; false when the core refused it.
bool lay_card(int seat, int card) {
  // The network test comes before play_card, so a card this program may not lay never reaches the
  // core.
  if (net_play::in_network_game() && !lays_net_card(seat)) return false;
  if (!play_card(card, true)) return false;
  call_do_follow_play(card);
  return true;
}

// Plays the selected card with Enter.
void play_selected_by_key(TPlayWindow& w) {
  // With this cleared, the release of the same Enter key is ignored and does not reach the control
  // line's button.
  w.KeyDownSeen = 0;
  advance_trick_turn(true);
  if (at_opening_lead()) clear_table_cards(w);
  int t = get_seat_to_play();
  // Copied, because laying the card may change the selection before the mark is taken off.
  int card = w.SelectedCard;
  if (kept_back(w, t, card)) return;
  // If the core or the network rule refuses the card, it stays selected.
  if (lay_card(t, card)) {
    if (valid_seat(w.SelectedSeat) && w.Hand[w.SelectedSeat]) w.Hand[w.SelectedSeat]->MarkCard(card, false);
    w.SelectedCard = w.SelectedSeat = 255;
  }
}

// A letter or digit typed while a card may be entered; true when the key
// was taken (no default processing).
bool type_card_letter(TPlayWindow& w, UINT key) {
  int gs = get_gstat();
  int t = get_seat_to_play();
  if ((gs != GSTAT_LEAD_DUE && gs != GSTAT_PLAY) || !valid_seat(t) || get_player_type(t) == KIND_COMPUTER) return false;
  // 15 stands for no rank, as 255 stands for no suit; a letter can be valid as both.
  int r = lang_rank_letter_to_index((int)key);
  if (r < 0 || r > 12) r = 15;
  if (w.TypedSuit == 255) {
    int led = get_trick_position() > 0 ? get_lead_suit() : 255;
    int x = lang_strain_letter_to_index((int)key);
    if (x < 0 || x > 3) x = 255;
    // When following suit, a rank alone is enough: with hearts led, the letter of the king selects
    // the heart king if the hand holds it. If it does not, the key is tried as a suit letter.
    if (led != 255 && r != 15 && w.Hand[t] && w.Hand[t]->HasCard(card_code(r, led))) {
      select_card(w, t, card_code(r, led));
      w.RefusedCount = 0;
      return true;
    }
    if (x == 255) return false;
    // A suit letter is accepted on lead, for the suit led, or when the hand is void in that suit.
    if (get_trick_position() == 0 || x == led || !holds_suit(w, t, led)) {
      w.TypedSuit = x;
      return get_trick_position() > 0;
    }
    // The first wrong suit just beeps; further ones bring up the message until a valid entry
    // resets the count.
    if (w.RefusedCount++ == 0)
      message_beep(MB_OK);
    else
      report_must_follow_suit();
    w.TypedSuit = 255;
    return true;
  }
  // The typed suit is kept, so the player can go on with another rank.
  if (r == 15) {
    message_beep(MB_OK);
    return false;
  }
  w.TypedRank = r;
  int suit = w.TypedSuit;
  select_card(w, t, card_code(r, suit));
  if (w.SelectedCard == 255) w.TypedSuit = suit;  // another rank tries the same suit
  w.RefusedCount = 0;
  return false;
}

}  // namespace

void set_card_choice_check(CardChoiceCheck check) { card_choice_check = check; }

// Decides what a chosen card leads to. In play the order is: bring the turn up to date, check that
// suit is followed, check whose turn it is, then select or lay. A second choice of the selected
// card skips the selection and lays it.
LRESULT play_window_card_chosen(TPlayWindow& w, WPARAM wp, LPARAM lp) {
  int c = (int)wp, s = (int)lp;
  bool in_play = get_gstat() <= 7;
  if (in_play) {
    // Done before the trick position, leader and seat to play are read, as the checks below depend
    // on them.
    advance_trick_turn(true);
    if (at_opening_lead() && get_main_play_window()) {
      int t = get_seat_to_play();
      set_gstat(GSTAT_PLAY);
      clear_table_cards(w);
      if (get_player_type(t) != KIND_COMPUTER) redraw_table_trick(t);
    }
    if (get_trick_position() > 0 && card_suit(c) != get_lead_suit() && holds_suit(w, s, get_lead_suit())) {
      // The first refusal passes silently; from the second on the message appears.
      if (w.RefusedCount++ > 0) report_must_follow_suit();
      return 0;
    }
    // A card from a hand that is not on lead, or from a computer player, is not played but taken
    // as a wish to go on.
    if ((get_trick_position() == 0 && s != get_trick_leader()) || get_player_type(s) == KIND_COMPUTER) {
      post_main_command(CM_NEXT_CARD);
      return 0;
    }
  }
  bool two_clicks = !is_pref_flag(0, PF_SC_ALL);
  if (two_clicks && in_play && is_pref_flag(0, PF_SC_FORCED)) {
    int forced;
    // One click is enough for a forced card, but just when the clicked card is that very card.
    two_clicks = !(find_forced_card(s, &forced) && forced == c);
  }
  if (c != w.SelectedCard) {
    unselect(w);
    if (two_clicks) {
      select_card(w, s, c);
      return 0;
    }
  }
  if (in_play && kept_back(w, s, c)) return 0;
  if (in_play && at_opening_lead()) clear_table_cards(w);
  w.RefusedCount = 0;
  if (lay_card(s, c)) {
    if (valid_seat(w.SelectedSeat) && w.Hand[w.SelectedSeat]) w.Hand[w.SelectedSeat]->MarkCard(c, false);
    w.SelectedCard = w.SelectedSeat = 255;
  }
  return 0;
}

LRESULT play_window_continue(TPlayWindow& w, WPARAM wp, LPARAM lp) {
  // In a window that only views a deal a click does nothing.
  if (w.ViewDeal) return 0;
  if (is_auto_play_running()) {
    // While auto play runs, a click does nothing but stop it.
    stop_auto_play();
    if (w.ControlLine) w.ControlLine->MakeControlLine(false, "PAP");
    return 0;
  }
  // From the end of the auction on ("bidding finished"), a click goes on.
  if (get_gstat() < GSTAT_LEAD_DUE) return 0;
  // hand_button_down adds 0x1000 to the seat, so 0x1002 becomes seat 2 again.
  int s = (int)(wp & ~0x1000);
  int card;
  int winner = get_trick_winner(get_trick_number(), &card);
  if (valid_seat(s) && s == winner && w.Hand[s]) {
    // The halves are read as signed 16-bit values, because a point can have negative coordinates.
    owl::TPoint p((int)(int16_t)LOWORD(lp), (int)(int16_t)HIWORD(lp));
    // A click on the winner's hand may already pick the next lead; if it hits a card, HitTest has
    // sent it. With false a miss does not post another continue message, which would come back
    // here.
    if (w.Hand[s]->HitTest(p, false)) return 0;
  }
  post_main_command(CM_NEXT_CARD);
  return 0;
}

LRESULT play_window_play_selected(TPlayWindow& w, WPARAM, LPARAM lp) {
  // The card matches the selection, so play_window_card_chosen goes straight on to laying it.
  if (w.SelectedCard != 255) w.PostMessage(WM_CARD_CHOSEN, (WPARAM)w.SelectedCard, lp);
  return 0;
}

void play_window_button_up(TPlayWindow& w, UINT, const owl::TPoint&) { w.SendMessage(WM_PLAY_CONTINUE, 0, 0); }

void play_window_key_down(TPlayWindow& w, UINT key, UINT, UINT) {
  w.KeyDownSeen = 1;
  bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
  bool digit = key >= '0' && key <= '9';
  if (w.CtrlDown) {
    // Ctrl counts for one key only. A letter then goes to the control line as a mnemonic and never
    // to the card entry.
    w.CtrlDown = 0;
    if (letter && w.ControlLine && w.ControlLine->PressByMnemonic((int)key)) return;
  } else if (letter || digit) {
    type_card_letter(w, key);
  } else if (key == VK_TAB) {
    if (w.ControlLine) w.ShiftDown ? w.ControlLine->SelectPrevButton() : w.ControlLine->SelectNextButton();
  } else if (key == VK_RETURN) {
    // Enter works the control line's button when no card is selected, and otherwise plays the
    // card.
    if (w.SelectedCard == 255) {
      if (w.ControlLine) w.ControlLine->PressSelectedButton(true);
    } else {
      play_selected_by_key(w);
    }
  } else if (key == VK_SHIFT) {
    w.ShiftDown = 1;
  } else if (key == VK_CONTROL) {
    w.CtrlDown = 1;
  } else if (key == VK_LEFT) {
    if (w.ControlLine) w.ControlLine->SelectPrevButton();
  } else if (key == VK_RIGHT) {
    if (w.ControlLine) w.ControlLine->SelectNextButton();
  }
}

void play_window_key_up(TPlayWindow& w, UINT key, UINT, UINT) {
  // A release whose press did not arrive here, or was used up by playing a card, has no effect.
  if (!w.KeyDownSeen) return;
  w.KeyDownSeen = 0;
  if (key == VK_CONTROL) w.CtrlDown = 0;
  if (key == VK_SHIFT) w.ShiftDown = 0;
  if (key == VK_RETURN && w.ControlLine) w.ControlLine->PressSelectedButton(false);
}

// --- hand windows --------------------------------------------------------------

bool TPlayer::HitTest(const owl::TPoint& p, bool pressed) {
  static const int ORDER[4] = {SPADES, HEARTS, DIAMONDS, CLUBS};
  owl::TWindow* parent = GetParent();
  bool horizontal = IsHorizontal();
  auto chosen = [&](int suit, int i) {
    int n = GetSuitLength(suit);
    // A point beyond the last step still means the last card: with 5 cards and a step of 20, an
    // offset of 110 gives 5 and becomes 4.
    if (i >= n) i = n - 1;
    if (i < 0) i = 0;
    if (parent) parent->SendMessage(WM_CARD_CHOSEN, (WPARAM)rows[suit][i].card, (LPARAM)seat);
    return true;
  };
  if (!IsHidden()) {
    if (horizontal) {
      for (int suit : ORDER) {
        rect_region r;
        GetRowRegion(suit, -1, false, r, false);
        if (r.contains(p)) return chosen(suit, (p.x - face_up_places[suit].x) / Layout().card_step_ns);
      }
    } else {
      int order[5], k = 0;
      for (int suit : ORDER)
        if (suit != split_suit) order[k++] = suit;
      // The split suit is tested last, so where regions overlap another suit wins.
      if (split_suit >= 0 && split_suit < 4) order[k++] = split_suit;
      const int step = Layout().card_step_ew;
      for (int j = 0; j < k; j++) {
        int suit = order[j];
        rect_region r;
        GetRowRegion(suit, 0, false, r, false);
        if (!r.contains(p)) continue;
        int i = (p.x - face_up_places[suit].x) / step;
        // The main row holds six cards. From seven on the split suit continues in an overflow row,
        // whose places count from 6: one and a half steps into it is index 7, the eighth card.
        if (i > 5) i = 5;
        if (suit == split_suit && GetSuitLength(suit) >= 7) {
          rect_region over;
          static_cast<TEWPlayer*>(this)->GetOverflowRegion(false, over);
          if (over.contains(p)) i = (p.x - overflow_place.x) / step + 6;
        }
        return chosen(suit, i);
      }
    }
  }
  // A miss during a real press means "go on"; the caller that passes false handles the miss
  // itself.
  if (pressed && parent) parent->PostMessage(WM_PLAY_CONTINUE, 0, 0);
  return false;
}

void hand_button_down(TPlayer& h, UINT, const owl::TPoint& p) {
  int gs = get_gstat();
  if (h.view || (gs != GSTAT_LEAD_DUE && gs != GSTAT_PLAY)) return;
  // A click on a hand that is not to play by a human goes on with the game. The seat is sent along
  // so that the trick winner's cards can still be hit.
  if (h.seat != get_seat_to_play() || get_player_type(h.seat) == KIND_COMPUTER) {
    if (h.GetParent())
      h.GetParent()->SendMessage(WM_PLAY_CONTINUE, (WPARAM)(0x1000 + h.seat), MAKELPARAM(p.x, p.y));
    return;
  }
  // Set before the hit test, which sends the card at once, so the drag state is ready whatever the
  // play window does with it.
  h.pressed = true;
  h.press_point = p;
  h.SetCapture();
  h.HitTest(p, true);
}

void hand_button_up(TPlayer& h, UINT, const owl::TPoint&) {
  // The capture is also checked, since a drag that played its card has already cleared pressed.
  if (h.pressed || owl::any_window_has_capture()) {
    h.ReleaseCapture();
    h.pressed = false;
  }
  owl::purge_posted_messages(&h, MOUSE_FIRST, MOUSE_LAST);
}

void hand_double_click(TPlayer& h, UINT keys, const owl::TPoint& p) {
  // Has to come before the posting, because the new button messages lie in the purged range. The
  // second click of a quick pair then acts as an ordinary click and can play the card the first
  // one selected.
  owl::purge_posted_messages(&h, MOUSE_FIRST, MOUSE_LAST);
  h.PostMessage(WM_LBUTTONDOWN, keys, MAKELPARAM(p.x, p.y));
  h.PostMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
}

void hand_right_button_up(TPlayer& h, UINT, const owl::TPoint& p) {
  if (h.view || get_game_mode() == 1 || h.play_window != get_main_play_window()) return;
  int command = track_context_menu(&h.context_menu, &h, p.x, p.y, h.seat);
  if (command >= CM_SEAT_HUMAN_UP && command <= CM_SEAT_COMPUTER_DOWN) refresh_hand_windows(true);
  invalidate_main_play_window(false);
}

void hand_mouse_move(TPlayer& h, UINT, const owl::TPoint& p) {
  if (!h.pressed) return;
  // Measured towards the table: down for position 0, left for 1, up for 2 and right otherwise. For
  // position 2 a press at y 300 plays at 279 (21) but not at 280 (20).
  int d = 0;
  switch (h.position) {
    case 0: d = p.y - h.press_point.y; break;
    case 1: d = h.press_point.x - p.x; break;
    case 2: d = h.press_point.y - p.y; break;
    default: d = p.x - h.press_point.x; break;
  }
  if (d < DRAG_DISTANCE) return;
  // Cleared first, so further movement in the same drag does not play again.
  h.pressed = false;
  if (h.GetParent()) h.GetParent()->SendMessage(WM_PLAY_SELECTED, 0, (LPARAM)h.seat);
}
