// Play plausibility of a generated deal: the tricks played so far are
// replayed against the generated hands, and cards that make no sense with
// them lower the deal's weight.
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/letters.h"
#include "core/tricks.h"
#include "core/types.h"
#include "play/card_meanings.h"
#include "play/deal_checks.h"
#include "play/lead_compare.h"
#include "play/meaning_texts.h"
#include "play/views.h"

namespace {

enum { RT = 8, RJ = 9, RQ = 10, RK = 11 };

// The replay of one generated deal.
struct replay {
  hand_set hands;
  int viewer, declarer, dummy;
  int weight;  // P
  deal_trace* trace;
};

void apply_verdict(replay* rp, int verdict, int item) {
  rp->weight = (verdict * rp->weight + 50) / 100;
  if (verdict < 50) count_item_failure(item);
}

// The slot whose play the card shows (declarer's for dummy), or -1 when the
// viewer does not judge it.
int judged_slot(const replay* rp, int seat) {
  if (seat == rp->viewer) return -1;
  bool viewer_declares = rp->viewer == rp->declarer || rp->viewer == rp->dummy;
  if (viewer_declares && (seat == rp->declarer || seat == rp->dummy)) return -1;
  int shown = seat == rp->dummy ? rp->declarer : seat;
  int slot = get_hidden_slot(rp->viewer, shown);
  return slot == 0 || slot == 1 ? slot : -1;
}

// Later lead by the viewer's partner that the lead conventions never make.
void check_later_lead(replay* rp, int seat, int slot, int trick, int card) {
  int suit = card_suit(card), rank = card_rank(card);
  if (seat != partner_of(rp->viewer) || suit == get_contract_strain()) return;
  int item = get_trick_play_item(slot, trick);
  if (!is_item_active(item)) return;
  int16_t meaning[13], pref[13];
  mark_suit_conv(seat, suit, trick, 0, &rp->hands.suits[seat][suit], meaning, pref, nullptr);
  if (pref[rank] >= -1) return;
  const pb_view* view = get_active_view();
  if (rank < RJ) {
    const signal_marks& marks = view->signals[slot];
    for (int k = 0; k < 3; k++) {
      int kind = marks.slot[suit][k][0];
      if ((kind == 65 || kind == 68) && marks.slot[suit][k][1] == card) return;
    }
  } else if (rank <= RK && view->hidden[slot][suit].prob[rank + 1] == 0) {
    return;
  }
  trace_append(rp->trace, "- %c unlikely later lead %s\n", seat_letter(seat), get_card_text(card));
  apply_verdict(rp, 0, item);
}

// Verdict of the top-win rule by the losing side's run of top cards and
// the winners' length.
int top_win_verdict(int high, int opp, bool split) {
  switch (high) {
    case 0: return 100;
    case 1: return opp == 1 ? 25 : 100;
    case 2:
      if (opp < 3) return 0;
      if (opp == 3) return split ? 25 : 50;
      if (opp == 4) return split ? 50 : 75;
      return split ? 75 : 100;
    case 3: return opp < 5 ? 0 : opp == 5 ? 33 : 50;
    default: return 0;
  }
}

// A trick won in the led suit before the fourth hand although the side
// that lost it held the top cards of the suit.
void check_top_win(replay* rp, const hand_set* start, const TrickRecord* r, int trick) {
  int led = r->card[r->leader];
  int suit = card_suit(led);
  int winner = r->winner;
  int fourth = previous_seat(r->leader);
  int item = get_top_win_item(trick);
  if (winner == fourth || !card_in_suit(r->card[winner], suit) || !is_item_active(item)) return;
  const pb_view* view = get_active_view();
  if (view->hidden[0][suit].settled || view->hidden[1][suit].settled) return;
  int owners[13], n = 0;
  for (int rank = 12; rank >= 0; rank--)
    for (int p = 0; p < 4 && n < 13; p++)
      if (start->suits[p][suit].held[rank]) owners[n++] = p;
  if (n == 0) return;
  int losers = 1 - side_of(winner);
  if (side_of(owners[0]) != losers) return;
  int high = 0;
  bool hidden_card = false, one_player = true;
  while (high < n && side_of(owners[high]) == losers) {
    if (owners[high] != rp->viewer && owners[high] != rp->dummy) hidden_card = true;
    if (owners[high] != owners[0]) one_player = false;
    high++;
  }
  if (!hidden_card) high = 0;
  int a = start->suits[winner][suit].length, b = start->suits[partner_of(winner)][suit].length;
  int opp = a + b;
  bool split = !one_player && (a < b ? a : b) == 2;
  int verdict = top_win_verdict(high, opp, split);
  if (verdict >= 100) return;
  trace_append(rp->trace, "- unlikely below top win %s (high %d opp %d) = pb %d\n", get_card_text(r->card[winner]),
               high, opp, verdict);
  rp->weight = (verdict * rp->weight + 50) / 100;
  if (verdict < 50) count_item_failure(item);
}

bool holds(const replay* rp, int seat, int suit, int rank) {
  return rank >= 0 && rank <= 12 && rp->hands.suits[seat][suit].held[rank];
}

bool holds_any(const replay* rp, int seat, int suit, int from, int to) {
  for (int r = from; r <= to; r++)
    if (holds(rp, seat, suit, r)) return true;
  return false;
}

bool in_any_hand(const replay* rp, int suit, int rank) {
  for (int p = 0; p < 4; p++)
    if (holds(rp, p, suit, rank)) return true;
  return false;
}

// The lowest rank the promise of a high card needs, or the rank from which
// a denial is broken.
int promise_limit(const replay* rp, int suit, bool following, int led) {
  if (following) {
    bool dummy_short = !holds(rp, rp->dummy, suit, RK) || !holds(rp, rp->dummy, suit, RQ);
    return card_rank(led) == 12 && dummy_short ? RQ : RJ;
  }
  return in_any_hand(rp, suit, 12) && in_any_hand(rp, suit, RK) ? RK : RQ;
}

int denial_limit(const replay* rp, int seat, int suit, bool following, int led, int trick) {
  if (following) {
    int r = card_rank(led);
    if (r == RJ || r == RK) return RQ;
    return holds(rp, rp->dummy, suit, RK) ? 12 : RK;
  }
  if (!in_any_hand(rp, suit, 12)) return in_any_hand(rp, suit, RK) ? RK : RQ;
  bool dummy_ace = holds(rp, rp->dummy, suit, 12);
  if (seat == next_seat(rp->dummy) && dummy_ace) return RK;
  if (seat == previous_seat(rp->dummy) && !dummy_ace) return RK;
  return is_natural_lead_suit(suit, trick, seat) ? RK : 12;
}

// Verdict of one signal slot on the card, 100 when it says nothing.
int signal_verdict(const replay* rp, int seat, int kind, int card, int led, int trick) {
  int suit = card_suit(card), r = card_rank(card);
  bool following = card_suit(led) == suit;
  bool below = holds_any(rp, seat, suit, 0, r - 1);
  bool middle = holds_any(rp, seat, suit, r + 1, 7);
  int n = rp->hands.suits[seat][suit].length;
  bool promise = false, denial = false;
  switch (kind) {
    case 1:
      if (below && middle) break;
      promise = below && !middle;
      denial = r <= 6 && middle && !below;
      break;
    case 18: promise = below && (r >= 7 || !middle), denial = r <= 6 && middle; break;
    case 2: promise = r <= 6 && middle, denial = below && (r >= 7 || !middle); break;
    case 17: promise = r <= 6 && middle && !below, denial = below; break;
    case 3:
    case 19: {
      bool even_held = false, odd_held = false;
      for (int x = 0; x <= 7; x++)
        if (holds(rp, seat, suit, x)) ((x % 2) ? odd_held : even_held) = true;
      promise = r % 2 == 1 && r <= 7 && even_held;
      denial = r % 2 == 0 && r <= 6 && odd_held;
      break;
    }
    case 32:
    case 33:
    case 34:
    case 35: {
      bool odd = (n % 2 == 1) == (kind == 32 || kind == 34);
      if (kind <= 33) {
        if (odd) return below ? 0 : 100;
        return r <= 5 && holds(rp, seat, suit, r + 1) ? 0 : 100;
      }
      if (!odd) return below ? 0 : 100;
      if (r > 6 || !middle) return 100;
      int lowest = r + 1;
      while (!holds(rp, seat, suit, lowest)) lowest++;
      return lowest == 7 && r < 6 ? 50 : 0;
    }
    case 97: return holds(rp, seat, suit, r - 1) ? 0 : 100;
    case 96: return r < 12 && holds(rp, seat, suit, r + 1) ? 0 : 100;
    default: return 100;
  }
  if (promise && !holds_any(rp, seat, suit, promise_limit(rp, suit, following, led), 12)) return 0;
  if (denial && holds_any(rp, seat, suit, denial_limit(rp, seat, suit, following, led, trick), 12)) return 0;
  return 100;
}

// A defender's card checked against the signals the view recorded for it.
void check_signal(replay* rp, int seat, int slot, const TrickRecord* r, int trick, int card) {
  int suit = card_suit(card);
  int item = get_suit_play_item(slot, suit);
  int defender = seat == next_seat(rp->declarer) ? 0 : 1;
  const signal_marks& marks = get_active_view()->signals[defender];
  if (!is_item_active(item) || marks.slot[suit][0][0] == 0 || rp->hands.suits[seat][suit].length < 2) return;
  int led = r->card[r->leader];
  for (int k = 0; k < 3; k++) {
    int kind = marks.slot[suit][k][0];
    if (kind == 0 || marks.slot[suit][k][1] != card) continue;
    if (kind >= 32 && kind <= 35) {
      bool third_led = card_suit(led) == suit && r->leader != rp->viewer && r->leader != seat;
      bool viewer_top = holds(rp, rp->viewer, suit, 12) || holds(rp, rp->viewer, suit, RK);
      if (third_led && r->winner != rp->viewer && !viewer_top) continue;
    }
    int verdict = signal_verdict(rp, seat, kind, card, led, trick);
    if (verdict >= 100) continue;
    trace_append(rp->trace, "- %c: not signal compatible (%d) (%s)\n", seat_letter(seat), verdict,
                 get_signal_mark_text(kind, NONE));
    rp->weight = (verdict * rp->weight + 50) / 100;
    if (verdict != 50) count_item_failure(item);
    return;
  }
}

// Cards following suit that a player holding these cards would not play:
// a needless high loser, a needlessly high winner in fourth seat, and
// overtaking partner's winning card with a lower card to spare.
void check_follow(replay* rp, int seat, int slot, const TrickRecord* r, int k, int trick, int card, int winning) {
  int suit = card_suit(card), rank = card_rank(card);
  int led = r->card[r->leader];
  int item = get_trick_play_item(slot, trick);
  if (k == 0 || card_suit(led) != suit || rp->hands.suits[seat][suit].length < 2 || !is_item_active(item)) return;
  bool wins = card_beats(winning, card) != 0;
  // Equal: every rank between the two is out of play.
  auto equal = [&](int low, int high) {
    for (int x = low + 1; x < high; x++)
      if (in_any_hand(rp, suit, x)) return false;
    return true;
  };
  auto lowest_winner_below = [&]() {
    for (int x = 0; x < rank; x++)
      if (holds(rp, seat, suit, x) && card_beats(winning, card_code(x, suit)) && !equal(x, rank)) return x;
    return -1;
  };
  const char* reason = nullptr;
  if (!wins && rank >= RT) {
    for (int x = 0; x < rank && !reason; x++)
      if (holds(rp, seat, suit, x) && !equal(x, rank)) reason = "throw high card";
  } else if (wins && k == 3) {
    int partner_card = r->card[partner_of(seat)];
    bool partner_winning = partner_card == winning;
    if (partner_winning) {
      for (int x = 0; x < rank && !reason; x++)
        if (holds(rp, seat, suit, x) && !card_beats(winning, card_code(x, suit))) reason = "overtake partner";
    } else if (lowest_winner_below() >= 0) {
      reason = "win unnecessary high";
    }
  }
  if (!reason) return;
  trace_append(rp->trace, "- %c unplaus follow play (%s) %s\n", seat_letter(seat), reason, get_card_text(card));
  apply_verdict(rp, 0, item);
}

// The cards of one suit still in the four hands, ordered from the highest
// down and numbered from 0 (their positions).
struct suit_positions {
  int total;
  int owner[13];
  int count[4];
  int top[4], low[4];  // 15 for a seat without a card of the suit
};

void build_positions(const hand_set* hands, int suit, suit_positions* sp) {
  sp->total = 0;
  for (int p = 0; p < 4; p++) sp->count[p] = 0, sp->top[p] = sp->low[p] = 15;
  for (int rank = 12; rank >= 0; rank--)
    for (int p = 0; p < 4; p++)
      if (hands->suits[p][suit].held[rank]) {
        int k = sp->total++;
        sp->owner[k] = p;
        if (sp->count[p]++ == 0) sp->top[p] = k;
        sp->low[p] = k;
      }
}

int position_of(const hand_set* hands, int suit, int rank) {
  int k = 0;
  for (int r = 12; r > rank; r--)
    for (int p = 0; p < 4; p++) k += hands->suits[p][suit].held[r];
  return k;
}

int long_of(const suit_positions* sp, int side) {
  int a = sp->count[side], b = sp->count[side + 2];
  return a > b ? a : b;
}

void lead_verdict(replay* rp, int item, const char* format, int seat, int card) {
  trace_append(rp->trace, format, seat_letter(seat), get_card_text(card));
  apply_verdict(rp, 0, item);
}

// Declarer's side leads early in notrump a suit in which it is short (the
// defenders hold more than half the cards): a sound lead there is a high
// card from strength or a card towards the partner's honours.
bool short_suit_unlikely(const suit_positions* sp, int leader, int pos) {
  int partner = partner_of(leader);
  int P = sp->count[leader], Q = sp->count[partner], D = sp->total - P - Q;
  if (P + Q >= D || long_of(sp, side_of(leader)) >= (D + 1) / 2) return false;
  auto ours = [&](int k) { return k < sp->total && side_of(sp->owner[k]) == side_of(leader); };
  if (Q == 0) return !(sp->owner[0] == leader && sp->total > 1 && sp->owner[1] == leader);
  if (ours(0) && ours(1) && ours(2)) return false;
  if (P < Q) return sp->top[partner] > 3 || pos > sp->top[leader] + 1;
  return pos < 2 || pos < sp->top[partner];
}

// Declarer's side leads a suit in which the leader's partner holds a single
// card: with the top card and trumps in the partner's hand it would cash or
// ruff, not lead the suit under a defender's card; and declarer's singleton
// top card is not led to by the second highest card.
bool opp_single_unlikely(const replay* rp, const suit_positions* sp, int leader, int suit, int pos) {
  int partner = partner_of(leader), strain = get_contract_strain();
  int side = side_of(leader);
  if (strain < NOTRUMP && suit != strain && rp->hands.suits[partner][strain].length > 0 && sp->owner[0] == leader) {
    int k = 0;
    while (k < sp->total && side_of(sp->owner[k]) == side) k++;
    if (k < sp->total && k <= sp->top[partner] && k <= pos) return true;
  }
  bool top_two = (pos == 0 && sp->top[partner] == 1) || (pos == 1 && sp->top[partner] == 0);
  return top_two && partner == rp->declarer && sp->count[leader] >= 2 && long_of(sp, 1 - side) >= 2 &&
         sp->total > 2 && side_of(sp->owner[2]) != side;
}

// The lower card of a two-card holding with a gap to the top one, led from
// the top card of the suit: a player holding the ace (or the top card) and one
// small card cashes it or leads it unless the partner can win the return.
bool underlead_unlikely(const replay* rp, const suit_positions* sp, int seat, int pos) {
  int t = sp->top[seat];
  if (t > 2 || pos == t + 1 || t != 0) return false;
  int partner = partner_of(seat), next = next_seat(seat), strain = get_contract_strain();
  int q = sp->count[partner];
  bool defender = side_of(seat) != side_of(rp->declarer);
  if (q == 0) return strain == NOTRUMP || rp->hands.suits[partner][strain].length == 0;
  if (q <= 2) {
    if (sp->top[partner] == 1) return false;
    if (!defender) return true;
    bool partner_behind = q == 2 && sp->top[partner] == 2 && sp->owner[1] == next && sp->count[next] > 1;
    bool next_ruffs = strain < NOTRUMP && sp->count[next] == 0 && rp->hands.suits[next][strain].length > 0;
    return !partner_behind && !next_ruffs;
  }
  return sp->top[partner] != 1 && long_of(sp, 1 - side_of(seat)) == 1;
}

// Leads after the first trick by a judged player.
void check_leads(replay* rp, int seat, int slot, int trick, int card, const int first_leader[4]) {
  int suit = card_suit(card), rank = card_rank(card);
  int item = get_trick_play_item(slot, trick);
  bool viewer_defends = side_of(rp->viewer) != side_of(rp->declarer);
  if (trick < 1 || !is_item_active(item) || !viewer_defends) return;
  suit_positions sp;
  build_positions(&rp->hands, suit, &sp);
  int pos = position_of(&rp->hands, suit, rank);
  bool declaring_side = side_of(seat) == side_of(rp->declarer);
  if (declaring_side && trick < 3 && get_contract_strain() == NOTRUMP &&
      !(valid_seat(first_leader[suit]) && side_of(first_leader[suit]) == side_of(rp->declarer)) &&
      short_suit_unlikely(&sp, seat, pos)) {
    lead_verdict(rp, item, "- %c unlikely play of short suit %s\n", seat, card);
    return;
  }
  if (declaring_side && sp.count[partner_of(seat)] == 1 && opp_single_unlikely(rp, &sp, seat, suit, pos)) {
    trace_append(rp->trace, "- %c unlikely (%d) dcl play opp single of %s\n", seat_letter(seat), 0, get_card_text(card));
    apply_verdict(rp, 0, item);
    return;
  }
  const hand_suit& h = rp->hands.suits[seat][suit];
  if (h.length == 2 && rank < 12) {
    int other = NONE;
    for (int r = 12; r > rank; r--)
      if (h.held[r]) other = r;
    if (other != NONE && other - rank > 1 && underlead_unlikely(rp, &sp, seat, pos))
      lead_verdict(rp, item, "- %c unlikely underlead by %s\n", seat, card);
  }
}

void remove_card(replay* rp, int seat, int card) {
  hand_suit& h = rp->hands.suits[seat][card_suit(card)];
  if (!h.held[card_rank(card)]) return;
  h.held[card_rank(card)] = 0;
  h.length--;
}

}  // namespace

int check_lead_plausibility(const hand_suit* hand, int viewer, int leader, int card, char* reason) {
  reason[0] = 0;
  bool own = viewer == leader;
  int led = card_suit(card), rank = card_rank(card);
  const pb_view* view = get_active_view();
  int slot = own ? -1 : get_hidden_slot(viewer, leader);
  const pb_suit* S = slot == 0 || slot == 1 ? &view->hidden[slot][led] : nullptr;
  lead_summary summary;
  build_lead_summary(viewer, own, &summary);
  int result = 100;
  char note[LEAD_REASON_SIZE];
  static const int order[4] = {SPADES, HEARTS, DIAMONDS, CLUBS};
  for (int t : order) {
    if (t == led) continue;
    if (S && S->settled && view->hidden[slot][t].settled) continue;
    int d = rate_lead_suit(hand, &summary, leader, card, t, note);
    if (100 - d < result) {
      result = 100 - d;
      snprintf(reason, PLAUSI_REASON_SIZE, "suit %c is better (%s)", strain_letter(t), note);
    }
  }
  int ret = 100;
  char why[PLAUSI_REASON_SIZE] = "";
  if (S && result > 0 && led != get_contract_strain() && !S->settled) {
    bool higher_excluded = rank >= RJ && rank <= RK && S->prob[rank + 1] == 0;
    if (leader == partner_of(viewer)) {
      int16_t meaning[13], pref[13];
      mark_suit_conv(leader, led, 0, 0, &hand[led], meaning, pref, nullptr);
      // The opening-lead marks advise against a card with -1: never led so.
      if (pref[rank] < 0 && !higher_excluded) {
        snprintf(why, sizeof why, "does not follow lead conventions");
        ret = 0;
      }
    } else if ((rank == RJ || rank == RQ) && S->prob[rank + 1] != 0 && hand[led].held[rank + 1]) {
      snprintf(why, sizeof why, "not the higher honour");
      ret = 0;
    }
  }
  if (ret < result) {
    snprintf(reason, PLAUSI_REASON_SIZE, "%s", why);
    return ret;
  }
  return result;
}

int check_play_plausibility(const hand_set* full, int viewer, deal_trace* trace) {
  replay rp;
  rp.hands = *full;
  rp.viewer = viewer;
  rp.declarer = get_declarer();
  rp.dummy = get_dummy();
  rp.weight = 100;
  rp.trace = trace;
  const TrickRecord* first = get_trick_record(0);
  if (!first || !valid_seat(first->leader) || !is_card_code(first->card[first->leader])) return rp.weight;
  int leader = first->leader;
  int slot = judged_slot(&rp, leader);
  if (slot >= 0 && is_item_active(get_trick_play_item(slot, 0))) {
    char reason[PLAUSI_REASON_SIZE];
    int card = first->card[leader];
    int f = check_lead_plausibility(full->suits[leader], viewer, leader, card, reason);
    if (f < 100) {
      trace_append(trace, "- %c unlikely (%d) first lead %s (%s)\n", seat_letter(leader), f, get_card_text(card),
                   reason);
      rp.weight = f;
      if (f < 50) count_item_failure(get_trick_play_item(slot, 0));
    }
  }
  int first_leader[4] = {NONE, NONE, NONE, NONE};
  int current = get_trick_number();
  for (int trick = 0; trick <= current && trick < 13; trick++) {
    const TrickRecord* r = get_trick_record(trick);
    if (!r || !valid_seat(r->leader)) break;
    hand_set start = rp.hands;
    int seat = r->leader;
    int cards = 0;
    int winning = r->card[seat];
    for (int k = 0; k < 4; k++, seat = next_seat(seat)) {
      int card = r->card[seat];
      if (!is_card_code(card)) break;
      cards++;
      int s = judged_slot(&rp, seat);
      bool judged = s >= 0 && !get_active_view()->hidden[s][card_suit(card)].settled;
      bool defender = side_of(seat) != side_of(rp.declarer);
      if (judged && defender) check_signal(&rp, seat, s, r, trick, card);
      if (judged) check_follow(&rp, seat, s, r, k, trick, card, winning);
      if (judged && k == 0 && trick > 0) {
        check_leads(&rp, seat, s, trick, card, first_leader);
        check_later_lead(&rp, seat, s, trick, card);
      }
      if (k > 0 && card_beats(winning, card)) winning = card;
      remove_card(&rp, seat, card);
      if (k == 0 && !valid_seat(first_leader[card_suit(card)])) first_leader[card_suit(card)] = seat;
    }
    if (cards == 4) check_top_win(&rp, &start, r, trick);
  }
  return rp.weight;
}
