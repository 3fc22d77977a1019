// Choice lists of algorithm r: the work area, the dispatcher and the follow
// choices of a seat that can follow to the led suit.
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/r/decision_store.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct r_choices_part {
  uint64_t incomplete = 0;
  // Only the pointers are kept, here and in set_last_r_reason, so the text must outlive the list;
  // the callers here use string literals.
  const char* reason = "none";
  const char* reason2 = "";
  int count = 0;   // choices made in the current list
  r_choice_stats stats;
};
r_choices_part& part() { return session_part<r_choices_part>(PART_R_CHOICES); }

// Maps a trump value outside 0..3 to 4, so that "ts <= 3" is the one test for a trump suit and 4
// equals no real suit.
int trump_suit() {
  int t = get_search_trump();
  return t >= 0 && t <= 3 ? t : 4;
}

}  // namespace

void note_r_incomplete_list() { part().incomplete++; }
r_choice_stats* get_r_choice_stats() { return &part().stats; }
uint64_t get_r_incomplete_lists() { return part().incomplete; }
const char* last_r_reason() { return part().reason; }
const char* last_r_reason2() { return part().reason2; }
void set_last_r_reason(const char* reason, const char* reason2) {
  part().reason = reason;
  part().reason2 = reason2;
}

// Works by rank, not by position, since a played card is known here only by its code. Both ends
// are excluded: for ranks 9 and 11 only a played 10 of this suit splits them. Positions outside
// 0..12 answer false, so callers may test neighbours past the end.
bool r_trick_splits(const suit_state* s, int p, int q) {
  if (p < 0 || q < 0 || p > 12 || q > 12) return false;
  int hi = s->rank_at[p] > s->rank_at[q] ? s->rank_at[p] : s->rank_at[q];
  int lo = s->rank_at[p] < s->rank_at[q] ? s->rank_at[p] : s->rank_at[q];
  const r_trick& T = algo_r().position;
  for (int k = 0; k < T.played; k++) {
    int c = T.card[(T.leader + k) & 3];
    if (is_card_code(c) && card_suit(c) == s->suit && card_rank(c) > lo && card_rank(c) < hi) return true;
  }
  return false;
}

// Marks p and the unbroken run of the same holder's cards around it, as these are equal choices.
// With positions 2, 3 and 5 in one hand and 4 elsewhere, p = 3 marks 2 and 3 but not 5. A card in
// the trick that ranks between two neighbours ends the run too. complete_r_choices skips what is
// marked.
void mark_touching_cards(const suit_state* s, byte* marks, int p) {
  if (p < 0 || p > 12) return;
  int h = s->holder_at[p];
  marks[p] = 1;
  for (int q = p - 1; q >= 0 && s->holder_at[q] == h && !r_trick_splits(s, q, q + 1); q--) marks[q] = 1;
  for (int q = p + 1; q < 13 && s->holder_at[q] == h && !r_trick_splits(s, q - 1, q); q++) marks[q] = 1;
}

// Plays out the rest of the trick with one simple card per seat: a void seat ruffs with its lowest
// trump, even over its partner, and a seat that follows tries its highest card. The caller passes
// trump as null when the led suit is itself trump or there is no trump, and void seats then cannot
// win.
int predict_trick_winner_r(const r_trick* t, const suit_state* led, const suit_state* trump) {
  if (t->played >= 4) return t->winner;
  int winner = t->winner;
  int win_card = t->card[winner];
  int tr = trump_suit();
  for (int k = t->played, x = (t->leader + t->played) & 3; k < 4; k++, x = next_seat(x)) {
    int card = 255;
    if (led->hold[x].count == 0) {
      if (!trump || trump->hold[x].count == 0) continue;
      card = card_code(trump->rank_at[trump->hold[x].bottom], trump->suit);
    } else {
      // Once the trick has been ruffed, a seat that must follow suit cannot win it.
      if (!card_in_suit(win_card, led->suit)) continue;
      int top = led->hold[x].top;
      card = card_code(led->rank_at[top], led->suit);
      if (side_of(winner) == side_of(x)) {
        // The last seat has no one behind it to guard against, so it plays low when its partner is
        // winning.
        if (k == 3) {
          card = card_code(led->rank_at[led->hold[x].bottom], led->suit);
        } else {
          // The third seat overtakes its partner only when an opponent holds a card ranked between
          // the two. With the partner winning with the queen and the ace here, it plays the ace if
          // an opponent has the king, and leaves the trick alone if its own side has it.
          bool ours = true;
          for (int p = top + 1; p < 13 && led->holder_at[p] != 255; p++) {
            if (led->rank_at[p] <= card_rank(win_card)) break;
            if (led->holder_at[p] != x && led->holder_at[p] != partner_of(x)) ours = false;
          }
          if (ours) continue;
        }
      }
    }
    if (card != 255 && search_card_beats(win_card, card, tr) && card != win_card) {
      winner = x;
      win_card = card;
    }
  }
  return winner;
}

// Must run when the list has reached the point where this suit's choices begin: the current count
// becomes c.first, the limit below which drop_r_choices will not cut. A trump_entry of 0 with a
// null trump means no separate trump suit.
void fill_r_suit_ctx(r_suit_ctx& c, int suit, int trick, int position, int seat) {
  const r_choices_part& rc = part();
  c.entry = r_suit_index(suit, trick, position);
  c.s = r_suit_state(c.entry);
  c.suit = suit;
  c.trump_suit = trump_suit();
  c.trump_entry = 0;
  c.trump = nullptr;
  if (c.trump_suit <= 3 && c.trump_suit != suit) {
    c.trump_entry = r_suit_index(c.trump_suit, trick, position);
    c.trump = r_suit_state(c.trump_entry);
  }
  c.seat = seat;
  c.pa = partner_of(seat);
  c.nx = next_seat(seat);
  c.pv = previous_seat(seat);
  c.first = rc.count;
  c.count = rc.count;
  static const byte empty[10] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  // Without an estimate a fixed record stands in, so the rules can read c.rec without testing it
  // for null.
  c.rec = algo_r().est ? algo_r().est->suit[suit] : empty;
  c.reason = "none";
  c.reason2 = "";
  memset(c.marks, 0, sizeof(c.marks));
}

// Rejects a position outside the suit, a card of another hand, a fourteenth choice and a
// duplicate, leaving list and marks unchanged. Callers can thus offer the same card from several
// rules; the first offer keeps its hints.
bool add_r_choice(r_suit_ctx& c, int p, int hint1, int hint2, bool mark) {
  r_choices_part& rc = part();
  r_state& R = algo_r();
  const int trick = r_header().trick;
  if (p < 0 || p > 12 || c.holder(p) != c.seat || rc.count >= 13) return false;
  int card = c.card_at(p);
  for (int i = 0; i < rc.count; i++)
    if (R.choice[i].card == card) return false;
  r_choice& ch = R.choice[rc.count];
  ch.card = (uint16_t)card;
  ch.total_weight = 0;
  // Positions count from the top, so the lower half is flagged: with 13 cards in the suit 13 / 2 =
  // 6, and positions 6 to 12 are low.
  ch.low_card = (byte)(p >= c.s->total / 2);
  ch.promised = 0;
  // A choice's work record starts afresh (the weighting adds its rules).
  r_choice_work& w = r_work()[rc.count];
  w.hint1 = (uint16_t)hint1;
  w.hint2 = (uint16_t)hint2;
  w.choice_weight = w.side_weight = 0;
  w.rule_count = 0;
  // The card is tried on a copy; the search's own position must not change while choices are
  // listed.
  r_trick copy = R.position;
  copy.card[c.seat] = (byte)card;
  if (copy.played == 0) {
    copy.leader = copy.winner = (byte)c.seat;
  } else if (search_card_beats(copy.card[copy.winner], card, c.trump_suit)) {
    copy.winner = (byte)c.seat;
  }
  copy.played++;
  // With four cards the winner is a fact; otherwise it is predicted from the holdings of the seats
  // still to play.
  if (copy.played == 4) {
    w.winner = copy.winner;
  } else {
    // A void seat's card belongs to another suit than the led one, so the led suit is taken from
    // the leader's card except on a lead.
    int led = copy.played == 1 ? c.suit : card_suit(copy.card[copy.leader]);
    const suit_state* ls = r_state_at(led, trick, R.position.played);
    int ts = c.trump_suit;
    const suit_state* tst = ts <= 3 && ts != led ? r_state_at(ts, trick, R.position.played) : nullptr;
    if (copy.played == 1) {
      // A lead: the leader's own card stands in the suit state.
      copy.played = 0;
      // With the slot emptied and played back at 0, the prediction starts its round at the leader
      // rather than at the seat after it.
      copy.card[c.seat] = 255;
      copy.winner = (byte)c.seat;
      w.winner = (uint16_t)predict_trick_winner_r(&copy, ls, tst);
    } else {
      w.winner = (uint16_t)predict_trick_winner_r(&copy, ls, tst);
    }
  }
  if (mark) mark_touching_cards(c.s, c.marks, p);
  rc.count++;
  c.count = rc.count;
  return true;
}

// A start below c.first or beyond the list is ignored, which protects the choices of suits listed
// earlier. All marks go, including those of this suit's choices that stay before `from`; a later
// completion relies on the duplicate test for those cards.
void drop_r_choices(r_suit_ctx& c, int from) {
  if (from < c.first || from > part().count) return;
  part().count = from;
  c.count = from;
  memset(c.marks, 0, sizeof(c.marks));
}

// Offers one card from each run of equals not yet marked. Holding positions 2, 3 and 6 with no
// marks and no split, the way down adds 2 and 6, the way up adds 6 and 3.
void complete_r_choices(r_suit_ctx& c, int up, int hint1, int hint2) {
  int n = c.cnt(c.seat);
  int prev = -2;
  for (int k = 0; k < n; k++) {
    int p = up ? c.nth(c.seat, n - 1 - k) : c.nth(c.seat, k);
    bool touching = prev >= 0 && (p == prev + 1 || p == prev - 1) && !r_trick_splits(c.s, p, prev);
    if (!c.marks[p] && !touching) add_r_choice(c, p, hint1, hint2, false);
    // Moves on for skipped cards as well, so a run of three or more still yields a single choice.
    prev = p;
  }
}

// The cards of the trick under way as a trick record; null before its lead.
static const simtr* trick_so_far_r(simtr* st) {
  // Null tells the scheme and store lookups that the seat is on lead. Otherwise the caller's
  // record is filled and returned, so it has to live as long as the lookup uses it.
  if (algo_r().position.played <= 0) return nullptr;
  memcpy(st->card, algo_r().position.card, 4);
  memcpy(st->mark, algo_r().position.mark, 4);
  st->leader = algo_r().position.leader;
  st->winner = algo_r().position.winner;
  st->played = algo_r().position.played;
  return st;
}

// Keeps of the k listed cards (with their tags) those the seat still holds
// in the suit; answers how many are left.
static int keep_held_cards_r(r_suit_ctx& c, int* cards, int* tags, int k) {
  // The list is compacted in place; n never passes i, so no entry is overwritten before it is
  // read. Order is kept and each tag moves with its card.
  int n = 0;
  for (int i = 0; i < k && i < 13; i++) {
    int card = cards[i];
    if (!is_card_code(card) || card_suit(card) != c.suit) continue;
    int p = c.s->pos_of_rank[card_rank(card)];
    if (p > 12 || c.holder(p) != c.seat) continue;
    cards[n] = card;
    tags[n] = tags[i];
    n++;
  }
  return n;
}

// Zeroing the request first gives fields not set here a defined value. The lookup writes into the
// caller's arrays, and the filter then drops cards of other suits or hands, so the count returned
// may be smaller than the number found.
int scheme_choices_r(r_suit_ctx& c, int* cards, int* tags) {
  scheme_request req;
  memset(&req, 0, sizeof(req));
  req.suit = c.s;
  req.trump = c.trump;
  req.trick_no = r_header().trick;
  req.seat = c.seat;
  req.side_state[0] = c.rec[RS_CASH_NS];
  req.side_state[1] = c.rec[RS_CASH_EW];
  req.side_bits[0] = c.rec[RS_FLAGS_NS];
  req.side_bits[1] = c.rec[RS_FLAGS_EW];
  req.cards = cards;
  req.tags = tags;
  simtr st;
  req.trick = trick_so_far_r(&st);
  return keep_held_cards_r(c, cards, tags, find_scheme_choices(&req));
}

int store_choices_r(r_suit_ctx& c, int* cards, int* hints, int trace) {
  simtr st;
  int k = ds_get_ms_choices(c.seat, c.s, trick_so_far_r(&st), r_header().trick, algo_r().position.played,
                            trace, &algo_r().ms_node[c.suit], cards, hints);
  return keep_held_cards_r(c, cards, hints, k);
}

bool r_store_mode(int a, int b) {
  int mode = get_analysis_settings()->store_mode;
  return mode == a || mode == b;
}

bool r_declaring_seat(int seat) { return side_of(seat) == side_of(get_trick_view()->declarer); }

// Expects cards already filtered by keep_held_cards_r, since the rank is looked up without a
// check. Marking is on, so a later completion does not offer their equals again.
void add_listed_cards_r(r_suit_ctx& c, const int* cards, const int* hints, int k) {
  for (int i = 0; i < k; i++) add_r_choice(c, c.s->pos_of_rank[card_rank(cards[i])], hints[i], 0, true);
}

// On false nothing has been added and the caller can go on with its own rules. A store list is not
// filled up with the seat's other cards, hence the note of an incomplete list.
bool add_store_list_r(r_suit_ctx& c, int trace) {
  if (!r_store_mode(4, 5) || !r_declaring_seat(c.seat)) return false;
  int cards[13], hints[13];
  int k = store_choices_r(c, cards, hints, trace);
  if (k <= 0) return false;
  c.reason = "d-scheme";
  add_listed_cards_r(c, cards, hints, k);
  note_r_incomplete_list();
  return true;
}

int widen_scheme_choice_r(r_suit_ctx& c, int* cards, int* hints, int k, int trace) {
  if (k != 1 || !r_store_mode(3, 3) || !r_declaring_seat(c.seat) || !ds_may_decide(r_header().trick)) return k;
  int more[13], more_hints[13];
  // The scheme's card goes in as the entry value the store may read. Separate arrays are used so
  // that cards and hints stay as they were when the store has no more than one card to offer.
  more[0] = cards[0];
  more_hints[0] = 0;
  int j = store_choices_r(c, more, more_hints, trace);
  if (j <= 1) return k;
  c.reason = "d+p-scheme";
  for (int i = 0; i < j; i++) {
    cards[i] = more[i];
    hints[i] = more_hints[i];
  }
  return j;
}

bool opp_card_between(const r_suit_ctx& c) {
  for (int p = c.top(c.seat) + 1; p < c.bottom(c.seat); p++)
    if (c.theirs(p)) return true;
  return false;
}

// For a highest card at position 4 and partner's cards at 2, 3 and 5 the answer is 3; the first
// card of another hand ends the count on either side.
int partner_touch(const r_suit_ctx& c) {
  int top = c.top(c.seat), touch = 0;
  for (int p = top - 1; p >= 0 && c.holder(p) == c.pa; p--) touch++;
  for (int p = top + 1; p < 13 && c.holder(p) == c.pa; p++) touch++;
  return touch;
}

// The search for a substitute applies only when the partner is strictly longer than each other
// hand. It goes down from below lowest_high, passing over opponents' cards: a partner's card met
// first, or the seat's own lowest, ends it and the lowest card is added with the hint. With the
// seat at 5 and 8, an opponent at 4 and lowest_high = 3, position 5 is added instead, without a
// hint.
void add_low_card_r(r_suit_ctx& c, int lowest_high, int hint, const char* note) {
  int seat = c.seat, pa = c.pa, bot = c.bottom(seat);
  if (c.cnt(pa) > c.cnt(seat) && c.cnt(pa) > c.cnt(c.nx) && c.cnt(pa) > c.cnt(c.pv) &&
      (c.rec[RS_SEAT + seat] == 0 || c.rec[RS_SEAT + pa])) {
    for (int p = lowest_high + 1; p < 13 && c.holder(p) != 255; p++) {
      if (c.holder(p) == pa) break;
      if (c.holder(p) == seat) {
        if (p != bot) {
          if (note) c.reason2 = note;
          add_r_choice(c, p, 0, 0, true);
          return;
        }
        break;
      }
    }
  }
  add_r_choice(c, bot, hint, 0, true);
}

// Kind is 0 for a lead, 1 for following and 2 for a void seat; n is handed back so that the caller
// can count and return in one step.
static int count_list(int kind, int n) {
  part().stats.lists[kind]++;
  part().stats.choices[kind] += (uint64_t)n;
  return n;
}

// Empties the list and sets the neighbouring seats before any generator runs, as those append to
// the shared list. The generator then depends on whether the trick is empty, and if not, on
// whether the seat holds the led suit.
int make_r_choices(int trace) {
  r_choices_part& rc = part();
  r_state& R = algo_r();
  r_choice_header& H = r_header();
  rc.count = 0;
  int s = H.seat;
  H.partner = partner_of(s);
  H.next = next_seat(s);
  H.previous = previous_seat(s);
  const r_trick& P = R.position;
  if (P.played == 0) return count_list(0, make_r_lead_choices(trace));
  R.led_card = P.card[P.leader];
  R.led_suit = R.led_card & 0xc3;
  R.led_entry = r_suit_index(R.led_suit, H.trick, P.played);
  const suit_state* ls = r_suit_state(R.led_entry);
  if (ls->hold[s].count == 0) return count_list(2, make_r_void_choices(trace));
  // A solid holding needs one choice only, its lowest card, so the follow rules are skipped. The
  // list was empty, so its work record is number 0, and the predicted winner there is replaced by
  // 255, which is no seat.
  if (ls->hold[s].solid) {
    r_suit_ctx c;
    fill_r_suit_ctx(c, R.led_suit, H.trick, P.played, s);
    add_r_choice(c, ls->hold[s].bottom, 0, 0, false);
    r_work()[0].winner = 255;
    rc.reason = "solid";
    rc.reason2 = "";
    return count_list(1, rc.count);
  }
  R.following = 1;
  return count_list(1, make_r_follow_choices(trace));
}

int r_choice_count() { return part().count; }
