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
#include "play/plausibility_replay.h"
#include "play/views.h"

namespace {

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
// that lost it held the top cards of the suit (read in the suit's state at
// the start of the trick).
void check_top_win(replay* rp, const TrickRecord* r, int trick) {
  int led = r->card[r->leader];
  int suit = card_suit(led);
  int winner = r->winner;
  int fourth = previous_seat(r->leader);
  int item = get_top_win_item(trick);
  if (winner == fourth || !card_in_suit(r->card[winner], suit) || !is_item_active(item)) return;
  const pb_view* view = get_active_view();
  if (view->hidden[0][suit].settled || view->hidden[1][suit].settled) return;
  const suit_positions* s = &rp->state[suit];
  int losers = 1 - side_of(winner);
  if (s->total == 0 || side_of(owner_at(s, 0)) != losers) return;
  // The winners' fourth hand out of the suit with a trump ruffs the losers'
  // top cards: kept back, they lose nothing.
  int strain = get_contract_strain();
  if (side_of(fourth) != losers && strain < NOTRUMP && suit != strain && count_of(s, fourth) == 0 &&
      (card_suit(r->card[fourth]) == strain || rp->hands.suits[fourth][strain].length > 0))
    return;
  int high = 0;
  bool hidden_card = false, one_player = true;
  for (int owner = owner_at(s, 0); owner != NONE && side_of(owner) == losers; owner = owner_at(s, ++high)) {
    if (owner != rp->viewer && owner != rp->dummy) hidden_card = true;
    if (owner != owner_at(s, 0)) one_player = false;
  }
  if (!hidden_card) high = 0;
  int a = count_of(s, winner), b = count_of(s, partner_of(winner));
  int opp = a + b;
  bool split = !one_player && (a < b ? a : b) == 2;
  int verdict = top_win_verdict(high, opp, split);
  if (verdict >= 100) return;
  trace_append(rp->trace, "- unlikely below top win %s (high %d opp %d) = pb %d\n", get_card_text(r->card[winner]),
               high, opp, verdict);
  apply_verdict(rp, verdict, item);
}

// The suits played in the trick before, from the replay deal.
void rebuild_suit_states(replay* rp) {
  for (int suit = 0; suit < 4; suit++)
    if (rp->stale[suit]) build_suit_positions(&rp->hands, suit, &rp->state[suit]), rp->stale[suit] = false;
}

// The lowest rank the promise of a high card needs, or the rank from which
// a denial is broken.
int promise_limit(const replay* rp, int suit, bool following, int led) {
  if (following) {
    bool dummy_short = !holds(rp, rp->dummy, suit, RANK_KING) || !holds(rp, rp->dummy, suit, RANK_QUEEN);
    return card_rank(led) == 12 && dummy_short ? RANK_QUEEN : RANK_JACK;
  }
  return in_any_hand(rp, suit, 12) && in_any_hand(rp, suit, RANK_KING) ? RANK_KING : RANK_QUEEN;
}

int denial_limit(const replay* rp, int seat, int suit, bool following, int led, int trick) {
  if (following) {
    int r = card_rank(led);
    if (r == RANK_JACK || r == RANK_KING) return RANK_QUEEN;
    return holds(rp, rp->dummy, suit, RANK_KING) ? 12 : RANK_KING;
  }
  if (!in_any_hand(rp, suit, 12)) return in_any_hand(rp, suit, RANK_KING) ? RANK_KING : RANK_QUEEN;
  bool dummy_ace = holds(rp, rp->dummy, suit, 12);
  if (seat == next_seat(rp->dummy) && dummy_ace) return RANK_KING;
  if (seat == previous_seat(rp->dummy) && !dummy_ace) return RANK_KING;
  return is_natural_lead_suit(suit, trick, seat) ? RANK_KING : 12;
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
      // The count is of the cards dealt, as the defenders give it: those
      // the player discarded from the suit before count too.
      for (int t = 0; t < trick; t++) {
        const TrickRecord* before = get_trick_record(t);
        if (before && is_card_code(before->card[seat]) && card_suit(before->card[seat]) == suit) n++;
      }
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
      bool viewer_top = holds(rp, rp->viewer, suit, 12) || holds(rp, rp->viewer, suit, RANK_KING);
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

void remove_card(replay* rp, int seat, int card) {
  hand_suit& h = rp->hands.suits[seat][card_suit(card)];
  if (!h.held[card_rank(card)]) return;
  h.held[card_rank(card)] = 0;
  h.length--;
}

}  // namespace

void apply_verdict(replay* rp, int verdict, int item) {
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

// A suit the comparison rates the better lead only makes the lead less
// likely: leaders weigh more than the comparison does (the program's own
// lead among them), so a lead of the lesser suit keeps the deal, at the
// lowest weight a generated deal is still analysed with.
constexpr int kLesserSuitLeadWeight = LOWEST_ANALYSED_WEIGHT;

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
    int f = 100 - d < kLesserSuitLeadWeight ? kLesserSuitLeadWeight : 100 - d;
    if (f < result) {
      result = f;
      snprintf(reason, PLAUSI_REASON_SIZE, "suit %c is better (%s)", strain_letter(t), note);
    }
  }
  int ret = 100;
  char why[PLAUSI_REASON_SIZE] = "";
  if (S && result > 0 && led != get_contract_strain() && !S->settled) {
    bool higher_excluded = rank >= RANK_JACK && rank <= RANK_KING && S->prob[rank + 1] == 0;
    if (leader == partner_of(viewer)) {
      int16_t meaning[13], pref[13];
      mark_suit_conv(leader, led, 0, 0, &hand[led], meaning, pref, nullptr);
      // The opening-lead marks advise against a card with -1: never led so.
      if (pref[rank] < 0 && !higher_excluded) {
        snprintf(why, sizeof why, "does not follow lead conventions");
        ret = 0;
      }
    } else if ((rank == RANK_JACK || rank == RANK_QUEEN) && S->prob[rank + 1] != 0 && hand[led].held[rank + 1]) {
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

int check_play_plausibility(const hand_set* full, int viewer, deal_trace* trace, int* lesser_lead) {
  if (lesser_lead) *lesser_lead = 100;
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
      // Every factor above 0 is the suit comparison's; the lead conventions
      // and the higher honour rule a lead out with 0. The caller that asks
      // for the comparison's factor applies it itself, to the weight of the
      // other readings in full (rounded after each of them, the two would
      // lose the deal a single reading of 25 keeps).
      if (f > 0 && lesser_lead) *lesser_lead = f;
      else rp.weight = f;
      if (f < 50) count_item_failure(get_trick_play_item(slot, 0));
    }
    if (rp.weight == 0) trace_append(trace, "- weight 0 at %s\n", get_card_text(card));
  }
  for (int suit = 0; suit < 4; suit++) rp.stale[suit] = true, rp.first_leader[suit] = NONE, rp.rounds[suit] = 0;
  int current = get_trick_number();
  for (int trick = 0; trick <= current && trick < 13; trick++) {
    const TrickRecord* r = get_trick_record(trick);
    if (!r || !valid_seat(r->leader)) break;
    rebuild_suit_states(&rp);
    int seat = r->leader;
    int cards = 0;
    int winning = r->card[seat];
    for (int k = 0; k < 4; k++, seat = next_seat(seat)) {
      int card = r->card[seat];
      if (!is_card_code(card)) break;
      cards++;
      int s = judged_slot(&rp, seat);
      bool weighed = rp.weight > 0;
      if (s >= 0 && !get_active_view()->hidden[s][card_suit(card)].settled) {
        replay_card c{r, trick, k, seat, s, card, winning};
        if (side_of(seat) != side_of(rp.declarer)) check_signal(&rp, seat, s, r, trick, card);
        check_follow(&rp, c);
        check_discard(&rp, c);
        if (k == 0 && trick > 0) {
          check_leads(&rp, c);
          check_later_lead(&rp, c);
        }
        check_before_singleton(&rp, c);
      }
      // The card that ruled the deal out closes the trace lines of its rules.
      if (weighed && rp.weight == 0) trace_append(trace, "- weight 0 at %s\n", get_card_text(card));
      if (k > 0 && card_beats(winning, card)) winning = card;
      remove_card(&rp, seat, card);
      rp.stale[card_suit(card)] = true;
      if (k == 0 && !valid_seat(rp.first_leader[card_suit(card)])) rp.first_leader[card_suit(card)] = seat;
    }
    if (cards == 4) check_top_win(&rp, r, trick);
    rp.rounds[card_suit(r->card[r->leader])]++;
  }
  return rp.weight;
}
