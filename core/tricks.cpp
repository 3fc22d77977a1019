/*
 * Keeps the thirteen trick records and one cursor for the play, and answers questions about them.
 * A card goes in with put_card_in_trick, which updates the winner so far; advance_trick_turn then
 * passes the turn or, after the fourth card, opens the next trick with that winner on lead. Both
 * steps are needed for each card, in that order. Undo, claim, preset and open_trick rewrite the
 * same records and cursor together, so the counting and lookup functions can be asked afterwards.
 * The two sequence matchers at the end compare the play or the auction with a given list.
 */
#include "core/tricks.h"

#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

TrickRecord tricks[13];

// Trick numbers run from -1 (nothing opened) through 0..12 to 13, reached when the turn advances
// past the last trick. position is 0..3 within the trick and moves in advance_trick_turn, not when
// a card is put.
struct PlayCursor {
  int seat_to_play;
  int trick_number;
  int lead_suit;
  int winner_so_far;
  int position;
  int leader;
  // One set of saved values for open_trick, so a second start before the close overwrites the
  // first.
  int saved_seat_to_play;
  int saved_leader;
  int saved_lead_suit;
  bool complete;
};

// Position 3 at trick -1 looks like a finished trick before the first, so the first advance opens
// trick 0 instead of passing the turn.
PlayCursor cursor = {NONE, -1, NONE, NONE, 3, NONE, NONE, NONE, NONE, false};

bool is_trick_index(int n) { return n >= 0 && n <= 12; }

TrickRecord* current_record() {
  return is_trick_index(cursor.trick_number) ? &tricks[cursor.trick_number] : nullptr;
}

// The winner starts as the leader, so the record names a seat before any card is in. The cards are
// left alone: the slots must already be NONE, because advance_trick_turn takes a filled slot as a
// card played. For n = 13 nothing happens.
void begin_record(int n, int leader) {
  if (!is_trick_index(n)) return;
  tricks[n].card_index = 0;
  tricks[n].leader = leader;
  tricks[n].winner = leader;
}

void clear_record(TrickRecord* r) {
  for (int s = 0; s < 4; s++) r->card[s] = NONE;
  r->leader = NONE;
  r->winner = NONE;
  r->card_index = 0;
}

// Number of the tricks played so far: the current one counts once its fourth
// card is due or in.
int played_trick_count() {
  // With trick_number 4, position 3 gives 5 and any earlier position gives 4. The start state
  // gives -1 + 1 = 0.
  int n = cursor.position == 3 ? cursor.trick_number + 1 : cursor.trick_number;
  if (n < 0) return 0;
  return n > 13 ? 13 : n;
}

int trick_winner_for_count(int n) {
  // The cursor holds the winner of the running trick; claim_remaining_tricks sets it to match
  // record 12 for this reason.
  if (n == cursor.trick_number) return cursor.winner_so_far;
  return tricks[n].winner;
}

}  // namespace

// The cursor's leader keeps its old value; set_first_leader supplies the one that the first
// advance_trick_turn reads.
void clear_tricks() {
  for (TrickRecord& r : tricks) clear_record(&r);
  cursor.seat_to_play = NONE;
  cursor.trick_number = -1;
  cursor.lead_suit = NONE;
  cursor.winner_so_far = NONE;
  cursor.position = 3;
  cursor.complete = false;
}

void set_first_leader(int seat) {
  cursor.seat_to_play = seat;
  cursor.leader = seat;
}

// Tells whether b beats a, where a must be the card winning so far: the suit led is not passed, so
// a discard loses simply because it is neither of a's suit nor a trump. With hearts as trump, a
// small heart beats the ace of spades, but the ace of clubs does not. A trump value of 4 or more
// means no trump suit, and equal ranks in one suit count as a win for b.
int card_beats_with_trump(int a, int b, int trump) {
  if (!is_card_code(a) || !is_card_code(b)) return 0;
  if (card_suit(a) == card_suit(b)) return card_rank(b) >= card_rank(a) ? 1 : 0;
  return (trump < 4 && card_suit(b) == trump) ? 1 : 0;
}

int card_beats(int a, int b) { return card_beats_with_trump(a, b, get_contract_strain()); }

void put_card_in_trick(int card, bool display) {
  TrickRecord* r = current_record();
  int seat = cursor.seat_to_play;
  // Before the first trick and after the thirteenth there is no record, so the card is logged and
  // dropped with the state unchanged.
  if (!r || seat < 0 || seat > 3 || !is_card_code(card)) {
    log_message(LOG_SYSERR, "put_card_in_trick: no trick for card %d (trick %d seat %d)\n", card,
                cursor.trick_number, seat);
    return;
  }
  r->card[seat] = card;
  bool winning;
  // card_index still counts the cards before this one, as it grows in advance_trick_turn; 0
  // therefore means this card is the lead.
  if (r->card_index == 0) {
    r->leader = seat;
    r->winner = seat;
    cursor.lead_suit = card_suit(card);
    cursor.winner_so_far = seat;
    winning = true;
  } else {
    winning = card_beats(r->card[r->winner], card) != 0;
    if (winning) {
      r->winner = seat;
      cursor.winner_so_far = seat;
    }
  }
  if (display) {
    show_played_card(seat, card, true, winning);
    redraw_hand_suit(HOOK_TRICK_CURRENT, seat, card_suit(card), false);
  }
  // Position 3 is the fourth player, so this card fills the trick. The next trick is not opened
  // until advance_trick_turn runs.
  cursor.complete = cursor.position == 3;
}

void advance_trick_turn(bool display) {
  if (cursor.trick_number > 12) return;
  TrickRecord* r = current_record();
  if (r && (cursor.seat_to_play < 0 || cursor.seat_to_play > 3)) return;
  // The turn stays put until the due card is in, so a repeated call without a new card changes
  // nothing.
  if (r && r->card[cursor.seat_to_play] == NONE) return;
  if (cursor.position < 3) {
    cursor.position++;
    cursor.seat_to_play = next_seat(cursor.seat_to_play);
    r->card_index++;
    if (display) redraw_table_trick(cursor.seat_to_play);
    return;
  }
  int leader;
  // No trick has been won yet, so the lead comes from set_first_leader; later the winner of the
  // closed trick leads.
  if (cursor.trick_number < 0) {
    leader = cursor.leader;
    cursor.winner_so_far = leader;
  } else {
    if (display) update_play_record_text(cursor.trick_number);
    leader = cursor.winner_so_far;
  }
  if (display) redraw_table_trick(leader);
  cursor.position = 0;
  cursor.seat_to_play = leader;
  cursor.leader = leader;
  cursor.lead_suit = NONE;
  cursor.trick_number++;
  begin_record(cursor.trick_number, leader);
  if (display) clear_table_trick();
  cursor.complete = false;
  if (display) redraw_table_trick(cursor.seat_to_play);
}

// A start opens an extra trick led by the given seat; the closing call ignores seat, unmarks that
// trick and puts the cursor back on the one before. That trick is taken as finished: position 3
// and complete are set, not restored.
void open_trick(int seat, bool start) {
  if (start) {
    cursor.saved_seat_to_play = cursor.seat_to_play;
    cursor.saved_leader = cursor.leader;
    cursor.saved_lead_suit = cursor.lead_suit;
    cursor.position = 0;
    cursor.seat_to_play = seat;
    cursor.leader = seat;
    cursor.lead_suit = NONE;
    cursor.trick_number++;
    begin_record(cursor.trick_number, seat);
    cursor.complete = false;
  } else {
    cursor.seat_to_play = cursor.saved_seat_to_play;
    cursor.leader = cursor.saved_leader;
    cursor.lead_suit = cursor.saved_lead_suit;
    cursor.position = 3;
    // Must run before trick_number is lowered, since current_record looks the record up by that
    // number.
    if (TrickRecord* r = current_record()) {
      r->leader = NONE;
      r->winner = NONE;
      r->card_index = 0;
    }
    cursor.trick_number--;
    cursor.complete = true;
  }
}

void check_last_trick(bool display) {
  // Trick 13: the last trick was closed and the turn advanced past it.
  if (cursor.position != 3 && cursor.trick_number < 13) log_message(LOG_SYSERR, "old trick incomplete\n");
  if (display) update_play_record_text(13);
}

// Takes back the running trick, or the previous one if the running trick is still at its first
// player. Trick 5 at position 2 restarts trick 5; at position 0 it goes back to trick 4. Trick 13
// at position 0 goes back to trick 12.
void undo_trick() {
  int n = cursor.trick_number - 1;
  if (cursor.trick_number > 0 && cursor.position == 0) n--;
  int replay = n + 1;
  // Tricks filled in by a claim or a preset have no leader, so they cannot be replayed.
  if (!is_trick_index(replay) || tricks[replay].leader == NONE) {
    log_message(LOG_SYSERR, "undo_trick: nothing to take back (trick %d)\n", cursor.trick_number);
    return;
  }
  int leader = tricks[replay].leader;
  redraw_table_trick(leader);
  cursor.position = 0;
  cursor.seat_to_play = leader;
  cursor.leader = leader;
  cursor.lead_suit = NONE;
  cursor.trick_number = replay;
  cursor.winner_so_far = leader;
  begin_record(replay, leader);
  for (int s = 0; s < 4; s++) tricks[replay].card[s] = NONE;
  // Records after the replayed trick are no longer begun.
  for (int t = replay + 1; t < 13; t++) clear_record(&tricks[t]);
  clear_table_trick();
  cursor.complete = false;
  update_play_record_text_all();
}

// Gives the first n open tricks to declarer and the rest to the defender on his left, who stands
// for the whole side. If trick 9 is running and n is 3, tricks 9 to 11 go to declarer and 12 to
// the defender. An n beyond the tricks left gives declarer all of them.
void claim_remaining_tricks(int n) {
  if (n < 0) n = 0;
  int first;
  if (cursor.complete) {
    first = cursor.trick_number + 1;
    if (first > 12) {
      cursor.position = 3;
      cursor.trick_number = 12;
      return;
    }
  } else if (cursor.trick_number < 0) {
    first = 0;
  } else {
    // An unfinished trick is part of the claim. It keeps its leader if a card has been led, so
    // those cards can still be looked up.
    first = cursor.trick_number;
    TrickRecord* r = current_record();
    // With no one on turn (a trick set up without a leader) there is no
    // card to look at.
    if (r && cursor.position == 0 && valid_seat(cursor.seat_to_play) && r->card[cursor.seat_to_play] == NONE)
      r->leader = NONE;
  }
  int declarer = get_declarer();
  int lho = declarer <= 3 ? next_seat(declarer) : NONE;
  for (int t = first; t <= 12; t++) {
    tricks[t].winner = (t - first < n) ? declarer : lho;
    // Compares with the trick that was running at the claim, so the cursor must not move to 12
    // before the loop ends.
    if (t > cursor.trick_number) tricks[t].leader = NONE;
  }
  close_all_cards();
  // Position 3 at trick 12 makes played_trick_count return 13.
  cursor.position = 3;
  cursor.trick_number = 12;
  cursor.winner_so_far = tricks[12].winner;
}

// Starts the play in the middle of a deal: the first won tricks are credited to declarer, the
// other played ones to the defenders, all without cards or leader. With played = 5 the cursor
// stands at trick 5 with the given leader due to lead.
void preset_tricks(int played, int won, int leader) {
  if (played > 13) played = 13;
  int declarer = get_declarer();
  int lho = declarer <= 3 ? next_seat(declarer) : NONE;
  for (int t = 0; t < played; t++) {
    clear_record(&tricks[t]);
    tricks[t].winner = t < won ? declarer : lho;
  }
  cursor.trick_number = played > 0 ? played : 0;
  begin_record(cursor.trick_number, leader);
  cursor.position = 0;
  cursor.complete = false;
  cursor.leader = leader;
  cursor.seat_to_play = leader;
  cursor.winner_so_far = leader;
  cursor.lead_suit = NONE;
}

int get_trick_leader() { return cursor.leader; }
int get_lead_suit() { return cursor.lead_suit; }
int get_seat_to_play() { return cursor.seat_to_play; }
int get_trick_position() { return cursor.position; }
int get_trick_number() { return cursor.trick_number; }
bool is_trick_complete() { return cursor.complete; }

int get_current_trick_card(int seat) {
  TrickRecord* r = current_record();
  if (!r) return NONE;
  if (seat == NONE) {
    if (r->leader > 3) return NONE;
    // Wraps round the table: leader 2 and card index 3 give 5 & 3 = seat 1.
    seat = (r->leader + r->card_index) & 3;
  }
  if (seat < 0 || seat > 3) return NONE;
  return r->card[seat];
}

const TrickRecord* get_trick_record(int n) { return is_trick_index(n) ? &tricks[n] : nullptr; }

// A trick without a leader gives NONE, so claimed and preset tricks have no winner here although
// the counts below include them. card may be null.
int get_trick_winner(int n, int* card) {
  int winner = NONE;
  if (is_trick_index(n) && tricks[n].leader != NONE) {
    winner = n == cursor.trick_number ? cursor.winner_so_far : tricks[n].winner;
  }
  if (card) *card = winner <= 3 ? tricks[n].card[winner] : NONE;
  return winner;
}

namespace {
// The seat has played to the trick: one of the first (card index) players
// from the leader, or the fourth player of a complete trick.
bool seat_has_played(const TrickRecord* r, int seat) {
  if (!r || r->leader > 3 || seat < 0 || seat > 3) return false;
  // Places after the leader: seat 1 with leader 3 gives (1 - 3 + 4) & 3 = 2, the third player.
  int offset = (seat - r->leader + 4) & 3;
  // A card counts once the turn has moved past it. The fourth card closes the trick without
  // raising card_index, so the line below looks at the card itself.
  if (offset < r->card_index) return true;
  return offset == 3 && r->card_index == 3 && r->card[seat] != NONE;
}
}  // namespace

bool trick_seat_played_card(const TrickRecord* record, int seat, int card) {
  return seat_has_played(record, seat) && record->card[seat] == card;
}

bool trick_seat_played_suit(const TrickRecord* record, int seat, int suit) {
  return seat_has_played(record, seat) && card_in_suit(record->card[seat], suit);
}

// Walks back from the latest trick with a lead to the last one led by declarer's side. suits_led
// marks the suit of each lead passed on the way, by either side, and of the one found. Trick 0 is
// left out, and without a find card and leader stay NONE.
void find_last_declarer_lead(int* card, int* leader, uint8_t suits_led[4]) {
  memset(suits_led, 0, 4);
  *card = NONE;
  *leader = NONE;
  int t = cursor.trick_number > 12 ? 12 : cursor.trick_number;
  const TrickRecord* r = get_trick_record(t);
  if (r && (r->leader > 3 || r->card[r->leader] == NONE)) t--;
  int side = get_declarer_side();
  for (; t >= 1; t--) {
    const TrickRecord& rec = tricks[t];
    if (rec.leader > 3) continue;
    int lead = rec.card[rec.leader];
    if (!is_card_code(lead)) continue;
    suits_led[card_suit(lead)] = 1;
    if (side_of(rec.leader) == side) {
      *card = lead;
      *leader = rec.leader;
      return;
    }
  }
}

int count_tricks_left() {
  if (cursor.trick_number < 0) return 13;
  // The running trick counts as left until its fourth card is in: trick 4 gives 9, or 8 once
  // complete.
  int left = 13 - cursor.trick_number - (cursor.complete ? 1 : 0);
  return left < 0 ? 0 : left;
}

// Looks at the first n tricks. Those without a winner are not counted, and with no declarer the
// result is 0.
int count_declarer_tricks_in(int n) {
  if (n == 255) n = played_trick_count();
  if (n > 13) n = 13;
  int declarer = get_declarer();
  if (declarer > 3) return 0;
  int count = 0;
  for (int t = 0; t < n; t++) {
    int w = trick_winner_for_count(t);
    if (w <= 3 && side_of(w) == side_of(declarer)) count++;
  }
  return count;
}

int count_declarer_tricks() { return count_declarer_tricks_in(255); }

// Leaves out the trick at the cursor, even when it is complete.
int count_declarer_tricks_before() {
  int n = cursor.trick_number < 0 ? 0 : cursor.trick_number;
  return count_declarer_tricks_in(n > 13 ? 13 : n);
}

// Whatever declarer did not win goes to the defenders, including tricks without a winner, so n
// should not exceed the tricks played. The 255 is resolved here because the subtraction needs the
// real number.
int count_defender_tricks_in(int n) {
  int counted = n == 255 ? played_trick_count() : (n > 13 ? 13 : (n < 0 ? 0 : n));
  return counted - count_declarer_tricks_in(counted);
}

int count_defender_tricks() { return count_defender_tricks_in(255); }

// Compares the cards in the order played with the patterns. Strict mode needs a match from the
// first card on, and gives 1 even if the cards run out before the patterns. Otherwise a miss
// starts the patterns again with the next card, and the result tells whether the last card
// examined matched.
int match_card_sequence(const CardPattern* patterns, int count, bool check_count, bool strict) {
  if (cursor.trick_number < 0 || tricks[0].leader == NONE) return 0;
  TrickRecord* cur = current_record();
  if (check_count) {
    // A card just put is not in this number until the turn advances: trick 2 with card index 3
    // gives 11.
    int played = cursor.trick_number * 4 + (cur ? cur->card_index : 0);
    if (count != played) return 0;
  }
  int index = 0;
  bool last_matched = false;
  int last = cursor.trick_number > 12 ? 12 : cursor.trick_number;
  for (int t = 0; t <= last; t++) {
    const TrickRecord& r = tricks[t];
    if (r.leader > 3) break;
    for (int i = 0; i < 4; i++) {
      int card = r.card[(r.leader + i) & 3];
      if (!is_card_code(card)) continue;
      // All patterns are used up, so later cards are not looked at.
      if (index >= count) return strict ? 1 : last_matched;
      const CardPattern& p = patterns[index];
      bool match = p.suit == 4 || (card_suit(card) == p.suit && card_rank(card) >= p.low_rank &&
                                   card_rank(card) <= p.high_rank);
      if (match) {
        index++;
        last_matched = true;
      } else if (strict) {
        return 0;
      } else {
        index = 0;
        last_matched = false;
      }
    }
  }
  return strict ? 1 : last_matched;
}

// The auction must have exactly count calls, each equal to its code; a matching beginning is not
// enough. codes must hold count entries.
int is_bid_seq(int count, const int* codes) {
  int calls = get_last_call_index() + 1;
  log_message(LOG_DEBUG, "--> is_bid_seq %d (bn %d)", count, calls);
  if (count != calls) {
    log_message(LOG_DEBUG, "\n");
    return 0;
  }
  for (int i = 0; i < count; i++) {
    int made = get_call(i);
    if (made != codes[i]) {
      log_message(LOG_DEBUG, "not bid %d made %s ", i, get_call_text(made, 'p'));
      log_message(LOG_DEBUG, "seq %s\n", get_call_text(codes[i], 'p'));
      return 0;
    }
  }
  log_message(LOG_DEBUG, " = ok\n");
  return 1;
}
