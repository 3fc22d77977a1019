/*
 * Keeps a record per card: status, owner, trick and the seats that may hold it. Dealing places
 * cards in hands ('H'), play_card checks a card against the seat to play and the lead suit, marks
 * it 'P' and passes it to the trick, and close_trick turns it to 'T'. The hold flags carry what is
 * known of hidden hands; the forced and default card choices rest on them. All functions share one
 * table, copied at each lead so that restore_card_undo can step back. Call close_trick while the
 * finished trick is still the current one.
 */
#include "core/card_table.h"

#include <cstring>

#include "core/auction.h"
#include "core/fileutil.h"
#include "core/play_delay.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

// All that play changes in this table, so one assignment saves or restores it. void_flags goes by
// seat, then suit.
struct CardSnapshot {
  CardEntry entries[52];
  uint8_t void_flags[4][4];
};

CardSnapshot state;
CardSnapshot* undo_buffer = nullptr;  // 13 copies, one per trick
// Trick number of the copy to restore next, -1 for none.
int undo_index = -1;

const CardEntry initial_entry = {'D', NONE, -1, {1, 1, 1, 1}};

bool valid_suit(int suit) { return suit >= 0 && suit <= 3; }

// Held by the seat: in hand and owned.
bool in_hand_of(const CardEntry& e, int seat) { return e.status == 'H' && e.owner == seat; }

// The seat's card for the default choice: in hand, no other seat may hold it.
bool is_only_seats(const CardEntry& e, int seat) {
  if (e.status != 'H' || !e.hold[seat]) return false;
  for (int s = 0; s < 4; s++)
    if (s != seat && e.hold[s]) return false;
  return true;
}

void place_card(int seat, int card) {
  CardEntry& e = state.entries[card];
  e.status = 'H';
  e.owner = static_cast<int16_t>(seat);
  for (int s = 0; s < 4; s++) e.hold[s] = s == seat;
}

// Reports a card that already has an owner; true when it has none.
bool check_unowned(int seat, int card) {
  int owner = state.entries[card].owner;
  if (owner == NONE) return true;
  if (owner == seat)
    report_card_already_held(card, seat);
  else
    report_card_held_by_other(card, owner);
  return false;
}

void log_card_table() {
  for (int c = 0; c < 52; c++) {
    const CardEntry& e = state.entries[c];
    log_message(LOG_DEBUG, " %s s%c p%d ", get_card_text(c), e.status, e.owner);
    if (c % 4 == 3) log_message(LOG_DEBUG, "\n");
  }
}

// Runs at the lead, before the table changes: copy n holds the state before trick n. A trick
// played again after an undo overwrites its copy.
void save_undo_copy() {
  int n = get_trick_number();
  if (n < 0 || n > 12) return;
  if (!undo_buffer)
    undo_buffer = static_cast<CardSnapshot*>(mem_alloc(13 * sizeof(CardSnapshot), "card_undo_buffer"));
  undo_index = n;
  undo_buffer[n] = state;
}

// Tournament: a remote seat shows out; when exactly one other remote seat
// (not dummy) remains, it must hold the rest of the suit.
void give_suit_to_other_remote(int seat, int suit) {
  if (get_game_mode() != 1 || get_player_type(seat) != 1) return;
  int dummy = get_dummy();
  if (seat == dummy) return;
  int other = NONE, count = 0;
  for (int s = 0; s < 4; s++) {
    if (s == seat || s == dummy || get_player_type(s) != 1) continue;
    other = s;
    count++;
  }
  if (count != 1) return;
  for (int r = 0; r < 13; r++) {
    int c = card_code(r, suit);
    if (state.entries[c].status == 'H' && state.entries[c].hold[other]) place_card(other, c);
  }
}

// Forced means one known card of the suit in hand, no further card of it that the seat might hold,
// and no other seat that might hold the one found.
int forced_card_of_suit(int seat, int suit, int* card) {
  int count = 0, found = NONE;
  for (int r = 0; r < 13; r++) {
    int c = card_code(r, suit);
    const CardEntry& e = state.entries[c];
    if (in_hand_of(e, seat)) {
      count++;
      found = c;
    } else if (e.hold[seat]) {
      return false;  // another card of the suit may still be the seat's
    }
  }
  if (count != 1) return false;
  const CardEntry& e = state.entries[found];
  for (int s = 0; s < 4; s++)
    if (s != seat && e.hold[s]) return false;
  *card = found;
  return true;
}

// The view of one card by the seat before the trick.
int card_view(int trick, int seat, int card) {
  // An own card counts as 'H' until the trick after its play: played in trick 5, it is 'H' for
  // trick 5 but not for trick 6. 'P' has two meanings: played for an own card, possibly held for
  // one that is not.
  const CardEntry& e = state.entries[card];
  if (e.owner == seat) {
    if (e.status == 'H' || e.trick < 0 || e.trick >= trick) return 'H';
    if (e.status == 'T' && get_trick_winner(e.trick, nullptr) == seat) return 'W';
    return e.status;
  }
  if (e.hold[seat]) return 'P';
  if (e.status == 'D') return 'D';
  return 'N';
}

}  // namespace

void init_card_state() {
  clear_tricks();
  for (CardEntry& e : state.entries) e = initial_entry;
  memset(state.void_flags, 0, sizeof state.void_flags);
  undo_index = -1;
}

// Unlike init_card_state it keeps owners and hold flags, so the deal stays known while the cards
// lose status and trick.
void reset_card_status() {
  clear_tricks();
  for (CardEntry& e : state.entries) {
    e.status = 'D';
    e.trick = -1;
  }
  memset(state.void_flags, 0, sizeof state.void_flags);
  undo_index = -1;
}

// Seat NONE takes in all cards. With keep_owner the owner stays, but the hold flags open up again
// for all four seats. Tricks and void flags are not touched.
void reset_cards(bool keep_owner, int seat) {
  for (CardEntry& e : state.entries) {
    if (seat != NONE && e.owner != seat) continue;
    int16_t owner = e.owner;
    e = initial_entry;
    if (keep_owner) e.owner = owner;
  }
}

bool give_card_to_seat(int seat, int card) {
  if (!valid_seat(seat) || !is_card_code(card)) {
    log_message(LOG_SYSERR, "give_card_to_seat: invalid seat %d or card %d\n", seat, card);
    return false;
  }
  if (!check_unowned(seat, card)) return false;
  place_card(seat, card);
  return true;
}

// Without check the card moves even when another seat owns it; give_card_to_seat refuses any card
// that has an owner.
int put_card_in_hand(int seat, int card, bool check) {
  if (!valid_seat(seat) || !is_card_code(card)) {
    log_message(LOG_SYSERR, "put_card_in_hand: invalid seat %d or card %d\n", seat, card);
    return 0;
  }
  if (check && !check_unowned(seat, card)) return 0;
  place_card(seat, card);
  return 1;
}

void show_card_to_seat(int seat, int card) {
  if (!is_card_code(card)) return;
  if (seat == NONE)
    state.entries[card].status = 'H';
  else if (valid_seat(seat))
    state.entries[card].hold[seat] = 1;
}

int check_hand(int seat, bool report) {
  if (!valid_seat(seat)) return 0;
  memset(state.void_flags[seat], 0, 4);
  // Without branches: the owners are random after dealing.
  int count = 0;
  for (const CardEntry& e : state.entries) count += e.owner == seat;
  // With report a wrong count ends here, before the hold flags are cut; without it they are cut
  // and the answer is still 0.
  if (count != 13 && report) {
    report_hand_count(seat, count);
    return 0;
  }
  // The mask is 0xFF for a card the seat owns and 0 for the others, so the flag survives on its
  // own cards only.
  for (CardEntry& e : state.entries) e.hold[seat] &= (uint8_t)-(e.owner == seat);
  return count == 13 ? 1 : 0;
}

// Takes cards without an owner out of play: trick 255 lies beyond the real 0..12, and no seat may
// hold them. Answers the cards per seat: 20 dealt give 5.
int mark_undealt_cards() {
  int dealt = 0;
  for (CardEntry& e : state.entries) {
    if (e.owner != NONE) {
      dealt++;
      continue;
    }
    e.status = 'P';
    e.trick = 255;
    memset(e.hold, 0, 4);
  }
  return dealt / 4;
}

bool are_hands_complete() {
  int counts[4] = {0, 0, 0, 0};
  for (const CardEntry& e : state.entries)
    if (valid_seat(e.owner)) counts[e.owner]++;
  return counts[0] == 13 && counts[1] == 13 && counts[2] == 13 && counts[3] == 13;
}

int play_card(int card, bool display) {
  if (!is_card_code(card)) {
    log_message(LOG_SYSERR, "INV_CARD (%d) played\n", card);
    return 0;
  }
  int seat = get_seat_to_play();
  CardEntry& e = state.entries[card];
  int trick = get_trick_number();
  // Tests the hold flag, not the owner: a hidden hand may play a card it could hold, and becomes
  // its owner below.
  if (!valid_seat(seat) || trick < 0 || trick > 12 || e.status != 'H' || !e.hold[seat]) {
    log_message(LOG_SYSERR, "card %s not in hand of %c (st = %c p = %d)\n", get_card_text(card),
                lang_seat_letter(seat), e.status, e.owner);
    return 0;
  }
  bool lead = get_trick_position() == 0;
  int lead_suit = get_lead_suit();
  int suit;
  if (!lead && card_suit(card) != lead_suit && has_lead_suit_card(seat, &suit)) {
    log_message(LOG_SYSERR, "%s not allowed: lead suit %s must be followed\n", get_card_text(card),
                get_strain_text(lead_suit));
    log_card_table();
    return 0;
  }
  // Past all refusals and before the first change, so a rejected card leaves no undo copy.
  if (lead) save_undo_copy();
  // The seat shows out: no card of the suit can be in its hand any more, which may also settle the
  // other remote hand.
  if (!lead && valid_suit(lead_suit) && card_suit(card) != lead_suit) {
    for (int r = 0; r < 13; r++) state.entries[card_code(r, lead_suit)].hold[seat] = 0;
    state.void_flags[seat][lead_suit] = 1;
    give_suit_to_other_remote(seat, lead_suit);
  }
  if (display && get_player_type(seat) == 2) wait_play_delay(1);
  e.status = 'P';
  e.owner = static_cast<int16_t>(seat);
  e.trick = static_cast<int16_t>(trick);
  memset(e.hold, 0, 4);
  put_card_in_trick(card, display);
  if (display && is_trick_complete()) {
    if (trick == 12)
      wait_play_delay(20);
    else if (is_auto_play_running())
      wait_play_delay(10);
  }
  return 1;
}

bool has_lead_suit_card(int seat, int* suit) {
  int lead_suit = get_lead_suit();
  if (get_trick_position() == 0 || !valid_suit(lead_suit) || !valid_seat(seat)) return false;
  *suit = lead_suit;
  for (int r = 0; r < 13; r++)
    if (in_hand_of(state.entries[card_code(r, lead_suit)], seat)) return true;
  return false;
}

// Steps the index down, so repeated calls go further back: first to the lead of trick 4, then to
// that of trick 3. The trick records are not changed here.
bool restore_card_undo() {
  if (undo_index < 0 || undo_index > 12 || !undo_buffer) return false;
  state = undo_buffer[undo_index];
  undo_index--;
  return true;
}

void close_trick() {
  for (int s = 0; s < 4; s++) {
    int c = get_current_trick_card(s);
    if (is_card_code(c)) state.entries[c].status = 'T';
  }
}

// Cards not yet played are put into the last trick, 12; played ones keep theirs.
void close_all_cards() {
  for (CardEntry& e : state.entries) {
    e.status = 'T';
    if (e.trick < 0) e.trick = 12;
  }
}

bool find_forced_card(int seat, int* card) {
  if (!valid_seat(seat)) return false;
  int suit;
  // In the last trick the suit comes from the card left in hand, so a leader can be forced too; in
  // earlier tricks a leader gets false.
  if (get_trick_number() == 12) {
    suit = NONE;
    for (int s = 3; s >= 0 && suit == NONE; s--)
      for (int r = 0; r < 13; r++)
        if (in_hand_of(state.entries[card_code(r, s)], seat)) {
          suit = s;
          break;
        }
    if (suit == NONE) return false;
  } else {
    suit = get_lead_suit();
    if (get_trick_position() == 0 || !valid_suit(suit)) return false;
  }
  return forced_card_of_suit(seat, suit, card);
}

// Leads the highest card of the longest suit; otherwise plays the lowest of the lead suit, or
// failing that the lowest of the longest suit. suit + 60 means nothing found: 62 for suit 2, above
// the card codes 0..51.
int pick_default_card(int seat) {
  bool leading = get_trick_position() == 0;
  int suit = leading ? get_longest_suit(seat) : get_lead_suit();
  if (!valid_suit(suit) || !valid_seat(seat)) {
    log_message(LOG_SYSERR, "pl: inv suit %d or limit %d\n", suit, leading ? 12 : 0);
    return suit + 60;
  }
  if (leading) {
    for (int r = 12; r >= 0; r--)
      if (is_only_seats(state.entries[card_code(r, suit)], seat)) return card_code(r, suit);
    return suit + 60;
  }
  for (int r = 0; r < 13; r++)
    if (is_only_seats(state.entries[card_code(r, suit)], seat)) return card_code(r, suit);
  int longest = get_longest_suit(seat);
  for (int r = 0; r < 13; r++)
    if (is_only_seats(state.entries[card_code(r, longest)], seat)) return card_code(r, longest);
  return suit + 60;
}

// The strict comparison, scanning from suit 3 down, gives ties to the higher suit. A seat without
// known cards gets 0.
int get_longest_suit(int seat) {
  int best = 0, best_len = 0;
  for (int s = 3; s >= 0; s--) {
    int len = 0;
    for (int r = 0; r < 13; r++)
      if (in_hand_of(state.entries[card_code(r, s)], seat)) len++;
    if (len > best_len) {
      best = s;
      best_len = len;
    }
  }
  return best;
}

int count_suit_in_hands(int seat, int suit, bool possible) {
  if (!valid_suit(suit) || !valid_seat(seat)) return 0;
  int n = 0;
  for (int r = 0; r < 13; r++) {
    const CardEntry& e = state.entries[card_code(r, suit)];
    if (e.status == 'H' && (e.owner == seat || (possible && e.hold[seat]))) n++;
  }
  return n;
}

int get_card_status(int card) {
  if (!is_card_code(card)) {
    log_message(LOG_SYSERR, "card_status inv (%d)\n", card);
    return 'P';
  }
  return state.entries[card].status;
}

int get_card_owner(int card) { return is_card_code(card) ? state.entries[card].owner : NONE; }

// Goes by owner whatever the status, so cards already played still count; count_suit_played gives
// that part alone.
int get_suit_length(int seat, int suit) {
  if (!valid_suit(suit)) return 0;
  int n = 0;
  for (int r = 0; r < 13; r++)
    if (state.entries[card_code(r, suit)].owner == seat) n++;
  return n;
}

int count_suit_played(int seat, int suit) {
  if (!valid_suit(suit)) return 0;
  int n = 0;
  for (int r = 0; r < 13; r++) {
    const CardEntry& e = state.entries[card_code(r, suit)];
    if (e.owner == seat && (e.status == 'P' || e.status == 'T')) n++;
  }
  return n;
}

int count_aces_of_seat(int seat) {
  int n = 0;
  for (int s = 0; s < 4; s++)
    if (state.entries[card_code(12, s)].owner == seat) n++;
  return n;
}

int count_honours_of_seat(int seat, int suit) {
  if (!valid_suit(suit)) return 0;
  int n = 0;
  for (int r = 8; r <= 12; r++)
    if (state.entries[card_code(r, suit)].owner == seat) n++;
  return n;
}

int get_suit_view(int trick, int seat, int suit, int out[13]) {
  if (!valid_seat(seat) || !valid_suit(suit)) return 0;
  // Trick -1 shows the seat's own cards all as 'H', as no trick came before it. Anything lower
  // becomes 255, past the real tricks, and shows the cards as they stand now.
  if (trick < -1) trick = 255;
  int count = 0;
  for (int i = 0; i < 13; i++) {
    int c = card_code(12 - i, suit);
    out[i] = card_view(trick, seat, c);
    if (state.entries[c].owner == seat) count++;
  }
  return count;
}

int get_suit_view_shown(int trick, int seat, int suit, int out[13]) {
  int count = get_suit_view(trick, seat, suit, out);
  if (!valid_seat(seat) || !valid_suit(suit)) return count;
  int dummy = get_dummy();
  // While such a hidden hand has not shown out, cards of the other seats, except dummy and player
  // type 0, appear as possible too, so the view does not tell who has them.
  if (get_player_type(seat) == 1 && get_game_mode() != 1 && !state.void_flags[seat][suit] &&
      seat != dummy && !has_no_human_seat()) {
    for (int other = 0; other < 4; other++) {
      if (other == seat || other == dummy || get_player_type(other) == 0) continue;
      for (int i = 0; i < 13; i++) {
        int c = card_code(12 - i, suit);
        int v = card_view(trick, other, c);
        // card_view also answers 'H' for a card played since the trick asked for, so the present
        // status must agree.
        if ((v == 'H' || v == 'P') && state.entries[c].status == 'H') {
          out[i] = 'P';
          count++;
        }
      }
    }
    return count;
  }
  for (int i = 0; i < 13; i++)
    if (state.entries[card_code(12 - i, suit)].status == 'T' && out[i] != 'H') out[i] = 'N';
  return count;
}

const CardEntry* get_card_entry(int card) { return is_card_code(card) ? &state.entries[card] : nullptr; }

// Tells of a void shown in play; false does not prove that the seat has a card of the suit.
bool is_seat_void(int seat, int suit) {
  return valid_seat(seat) && valid_suit(suit) && state.void_flags[seat][suit];
}

void reset_card_table_state() {
  if (undo_buffer) mem_free(undo_buffer);
  undo_buffer = nullptr;
  init_card_state();
}
