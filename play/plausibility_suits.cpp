// Suit estimates for the plausibility rules: what the seat to play knows of
// each suit (lengths and their bounds, the top cards still out and who
// holds them, its own top cards, isolated suits, the better hand to lead
// from, the trump state), and the card probabilities the rules look through.
#include <cstring>
#include <initializer_list>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "play/hidden_hands.h"
#include "play/plausibility.h"
#include "play/views.h"
#include "search/search.h"

namespace {

// Estimates what the seat to play can know of each suit, with lengths in tenths of a card and
// probabilities in percent. card_prob and exp_len_of answer from the card table for visible hands,
// and for hidden ones from the deal statistics or the active view, depending on freq_current in
// the work area. fill_suit builds a suit's record from them, and fill_suit_estimates runs it for
// all four suits before deriving the tricks needed and, on lead, the trump flags, which read those
// records. The area should be cleared first, because some flags are only ever raised.
const play_context* ctx() { return get_play_context(); }

// Every seat counts as visible when the engine may look at all hands.
bool visible(int seat) {
  const play_context* pc = ctx();
  return pc->sees_all_hands || seat == pc->me || seat == pc->visible_hand;
}

bool played_to_trick(int seat, int suit) {
  int card = ctx()->trick_copy.card[seat & 3];
  return card != NONE && card_in_suit(card, suit);
}

// Returns null without an active view; the length functions then fall back to 0 expected cards and
// bounds of 0 and 13.
const pb_suit* view_suit(int seat, int suit) {
  const pb_view* view = get_active_view();
  if (!view) return nullptr;
  return &view->hidden[get_hidden_slot(ctx()->me, seat) & 1][suit & 3];
}

// A card already on the table no longer has status H, so it is left out here and exp_len_of adds
// it back.
int hand_count(int seat, int suit) {
  int n = 0;
  for (int r = 0; r < 13; r++) {
    int card = card_code(r, suit);
    if (get_card_status(card) == 'H' && get_card_owner(card) == seat) n++;
  }
  return n;
}

// Value of one lead-side formula term with the rank slots r1..r5.
struct lead_terms {
  int suit;
  const byte* r;
  int P(int seat, int k) const { return card_prob(seat, suit, r[k]); }
};

// Estimates what L's side gains when partner leads toward L, so that the previous seat must play
// before L. Products of percentages are scaled back to percent. A missing top place has rank 15,
// for which card_prob gives 0, so its terms vanish.
int lead_value(const suit_estimate& e, int suit, int L, int their_max_exp) {
  lead_terms t{suit, e.top_rank};
  int pa = partner_of(L), rho = previous_seat(L);
  auto P = [&](int seat, int k) { return t.P(seat, k); };
  // Chance that x holds at least one of two cards, treating them as independent: 50 and 50 give
  // 100 - 25 = 75.
  auto either = [&](int x, int a, int b) { return P(x, a) + P(x, b) - (P(x, a) * P(x, b) + 50) / 100; };
  int v = 0;
  bool long_enough = e.exp_len[L] > 24 || e.exp_len[pa] <= their_max_exp;
  if (P(L, 0) > 9) {
    // L has the first and third cards and the seat before it the second, as with ace and queen
    // over the king. With both sure and the king 50 percent likely there, the value is 50.
    v = P(L, 2) < 1 ? 0 : (P(L, 2) * P(L, 0) * P(rho, 1) + 5000) / 10000;
    if (P(L, 3) > 0)
      v += ((P(rho, 2) + P(rho, 1)) / 2 * (either(L, 3, 2) + P(pa, 2) + P(pa, 3) - (P(pa, 3) * P(pa, 2) + 50) / 100) *
                P(L, 0) +
            5000) /
           10000;
    if (P(L, 3) + P(L, 2) < 10 && long_enough)
      v += (int)(((long long)P(rho, 1) * P(L, 0) * P(pa, 2) * P(pa, 3) + 500000) / 1000000);
    if (v > 100) v = 100;
  }
  if (P(L, 0) < 10 && P(L, 1) > 9) {
    int x = (P(rho, 0) * (100 - P(L, 2) / 2) * P(L, 1) + 5000) / 10000;
    if (P(L, 3) > 0) x += (P(rho, 2) * P(L, 1) * P(L, 3) + 5000) / 10000;
    if (P(L, 4) > 0)
      x += ((P(rho, 3) + P(rho, 2)) / 2 * (either(L, 4, 3) + P(pa, 3) + P(pa, 4) - (P(pa, 4) * P(pa, 3) + 50) / 100) *
                P(L, 1) +
            5000) /
           10000;
    if (P(L, 4) + P(L, 3) < 10 && long_enough)
      x += (int)(((long long)P(rho, 2) * P(L, 1) * P(pa, 3) * P(pa, 4) + 500000) / 1000000);
    v += x > 150 ? 100 : x;
  }
  if (P(L, 2) > 9 && P(L, 0) < 10 && P(L, 1) < 10 && e.exp_len[L] > 10) {
    // L's best card is the third, so the gain is halved: both higher cards at 50 percent before a
    // sure third card give 25. Below three expected cards it shrinks with the length, so 20 tenths
    // leaves (25 * 10 + 10) / 20 = 13.
    int s = ((P(rho, 0) + P(rho, 1)) / 2 * P(L, 2)) / 200;
    if (e.exp_len[L] < 30) s = (s * (e.exp_len[L] - 10) + 10) / 20;
    v += s;
  }
  return v;
}

// Tells whether the choice of the leading hand can matter. It is refused when the two partners
// hold touching top cards, either split one in each hand or three in a row in any division,
// because those cards win or force whichever hand leads.
bool lead_side_allowed(const suit_estimate& e, int me, int pa) {
  auto pair = [&](int a, int b) {
    return (e.top_sure_holder[a] == me && e.top_sure_holder[b] == pa) ||
           (e.top_sure_holder[a] == pa && e.top_sure_holder[b] == me);
  };
  auto ours = [&](int a, int b, int c) {
    for (int k : {a, b, c})
      if (e.top_sure_holder[k] != me && e.top_sure_holder[k] != pa) return false;
    return true;
  };
  if (pair(0, 1) || ours(0, 1, 2) || pair(1, 2) || ours(1, 2, 3)) return false;
  bool top_ours = e.top_sure_holder[0] == me || e.top_sure_holder[0] == pa;
  if (!top_ours && (pair(2, 3) || ours(2, 3, 4))) return false;
  // Any of the four seats can rule the suit out by shortness. With at most one card, holding one
  // of the two top places is enough. With at most two, it must hold the second place together with
  // the first or third. Such cards fall soon without help from the leading side.
  for (int k = 0; k < 4; k++) {
    if (e.higher_len[k] > 10) {
      if (!(e.top_sure_holder[1] != k || e.higher_len[k] > 20 ||
            (e.top_sure_holder[0] != k && e.top_sure_holder[2] != k)))
        return false;
    } else if (e.top_sure_holder[0] == k || e.top_sure_holder[1] == k) {
      return false;
    }
  }
  return true;
}

void fill_suit(int s) {
  const play_context* pc = ctx();
  suit_estimate& e = get_plausi_area()->est[s];
  memset(&e, 0, sizeof e);
  int me = pc->me, my = pc->me_side, their = pc->other_side;
  // The seat's own cards include one it has already put on the table, since card_prob reports 100
  // for that too.
  for (int r = 12; r >= 0; r--)
    if (card_prob(me, s, r) == 100) {
      e.my_sure[r] = 1;
      e.my_sure_count++;
    }
  for (int q = 0; q < 4; q++) {
    e.exp_len[q] = (int16_t)exp_len_of(q, s);
    e.low_len[q] = e.lower_len[q] = e.high_len[q] = e.higher_len[q] = e.exp_len[q];
  }
  int hidden[2], h = 0;
  for (int q = 0; q < 4; q++)
    if (!visible(q) && h < 2) hidden[h++] = q;
  // The bounds spread only with exactly two hidden hands. What one of them lacks the other must
  // hold, so lowering x raises y in the same pass, and the second pass swaps the roles.
  for (int i = 0; i < h && h == 2; i++) {
    int x = hidden[i], y = hidden[1 - i];
    int ex = e.exp_len[x], m = min_len_of(x, s), ey = e.exp_len[y], M = max_len_of(y, s);
    // With x expected at 24 and at least 10, and y expected at 26, x gets low 19 and lower 14
    // while y gets high 31 and higher 36. Where half a card or a whole card less would reach zero,
    // x drops to 0 and y goes to its maximum. If the minimum is already within half a card, the
    // hard bounds are used directly.
    if (m < ex - 5) {
      if (ex < 6) {
        e.low_len[x] = e.lower_len[x] = 0;
        e.high_len[y] = e.higher_len[y] = (int16_t)M;
      } else {
        e.low_len[x] = (int16_t)(ex - 5);
        e.high_len[y] = (int16_t)(ey + 5);
        if (ex > 10) {
          e.lower_len[x] = (int16_t)(ex - 10);
          e.higher_len[y] = (int16_t)(ey + 10);
        } else {
          e.lower_len[x] = 0;
          e.higher_len[y] = (int16_t)M;
        }
      }
    } else {
      e.low_len[x] = e.lower_len[x] = (int16_t)m;
      e.high_len[y] = e.higher_len[y] = (int16_t)M;
    }
  }
  for (int side = 0; side < 2; side++) {
    int a = side, b = side + 2;
    auto mx = [](int u, int v) { return (int16_t)(u > v ? u : v); };
    auto mn = [](int u, int v) { return (int16_t)(u < v ? u : v); };
    e.side_max_exp[side] = mx(e.exp_len[a], e.exp_len[b]);
    e.side_min_exp[side] = mn(e.exp_len[a], e.exp_len[b]);
    e.side_max_high[side] = mx(e.high_len[a], e.high_len[b]);
    e.side_min_low[side] = mn(e.low_len[a], e.low_len[b]);
    e.side_max_higher[side] = mx(e.higher_len[a], e.higher_len[b]);
    e.side_min_lower[side] = mn(e.lower_len[a], e.lower_len[b]);
  }
  e.delta_exp = (int16_t)(e.side_max_exp[my] - e.side_max_exp[their]);
  e.delta_high = (int16_t)(e.side_max_high[my] - e.side_max_high[their]);
  e.delta_higher = (int16_t)(e.side_max_higher[my] - e.side_max_higher[their]);

  bool out[13] = {false};
  int slot = 0;
  for (int k = 0; k < 5; k++) {
    e.top_rank[k] = 15;
    e.top_holder[k] = e.top_sure_holder[k] = e.top_side[k] = NONE;
  }
  for (int r = 12; r >= 0; r--) {
    // Goes through the ranks from the ace down. A card belongs to the own side from 50 percent and
    // otherwise to the opponents above 44; with neither it counts as gone, as played cards do with
    // 0 on both sides.
    int ours = side_card_prob(my, s, r), theirs = side_card_prob(their, s, r);
    int side, holder;
    if (ours >= 50) {
      side = my;
      // The side's first seat is taken as holder unless its chance is below 25 percent, when its
      // partner is. For the opponents the limit is half of their joint chance.
      holder = card_prob(side, s, r) < 25 ? side + 2 : side;
    } else if (theirs > 44) {
      side = their;
      holder = card_prob(side, s, r) < theirs / 2 ? side + 2 : side;
    } else {
      continue;
    }
    out[r] = true;
    // Counted before the test for five places, so sum covers all outstanding cards while the top
    // arrays hold just the highest five.
    e.sum = (int16_t)(e.sum + 10);
    if (slot >= 5) continue;
    e.top_rank[slot] = (byte)r;
    e.top_holder[slot] = (byte)holder;
    e.top_side[slot] = (byte)side;
    if (card_prob(holder, s, r) > 79) e.top_sure_holder[slot] = (byte)holder;
    e.top_count_seat[holder]++;
    e.top_count_side[side]++;
    slot++;
  }
  e.my_high = e.my_second = e.my_low = e.h6 = e.h7 = 15;
  e.my_high_pos = e.my_second_pos = e.my_low_pos = 13;
  // Positions count outstanding cards only, so played cards leave no gap. With king, queen and
  // nine against an outstanding ace and jack, the king is at position 1, the queen at 2, and the
  // jack ends the run at seq 2. Had the jack and ten been played, seq would be 3.
  bool run = true;
  int pos = 0;
  for (int r = 12; r >= 0; r--) {
    if (!out[r]) continue;
    if (pos == 5) e.h6 = (byte)r;
    if (pos == 6) e.h7 = (byte)r;
    if (card_prob(me, s, r) >= 1) {
      if (e.my_high == 15) {
        e.my_high = (byte)r;
        e.my_high_pos = (byte)pos;
      } else if (e.my_second == 15) {
        e.my_second = (byte)r;
        e.my_second_pos = (byte)pos;
      }
      if (run) e.seq++;
      e.my_low = (byte)r;
      e.my_low_pos = (byte)pos;
    } else if (e.my_high != 15) {
      run = false;
    }
    pos++;
  }
  e.lead_seat = NONE;
  e.lead_delta = 0;
  int pa = pc->partner;
  bool tops_both = e.top_count_side[my] > 0 && e.top_count_side[their] > 0;
  // The hand to lead from is weighed only with at least five cards out, length in both own hands,
  // an opponent possibly holding more than one card, and top cards on both sides.
  if (e.sum > 40 && e.exp_len[me] > 0 && e.exp_len[pa] > 0 && e.side_max_high[their] > 10 && tops_both &&
      lead_side_allowed(e, me, pa)) {
    int vm = lead_value(e, s, me, e.side_max_exp[their]), vp = lead_value(e, s, pa, e.side_max_exp[their]);
    // A higher value for a hand means the lead should come toward it, so the partner of the better
    // hand becomes lead_seat.
    if (vm > vp) {
      e.lead_seat = (byte)pa;
      e.lead_delta = (int16_t)(vm - vp);
    } else if (vp > vm) {
      e.lead_seat = (byte)me;
      e.lead_delta = (int16_t)(vp - vm);
    }
  }
}

void fill_trump_flags() {
  const play_context* pc = ctx();
  plausi_area* a = get_plausi_area();
  int my = pc->me_side, their = pc->other_side;
  if (pc->trump == NOTRUMP) {
    a->no_opp = a->ignore = 1;
  } else {
    const suit_estimate& t = a->est[pc->trump];
    int ours = t.side_max_exp[my], theirs = t.side_max_exp[their];
    if (ours > 0) {
      // Drawing trumps is suggested when the side's longer holding is at least about one card
      // longer than the opponents' longer one.
      a->draw = theirs >= 1 && t.delta_exp > 9;
      a->avoid = theirs == 0 && t.side_min_exp[my] > 0;
      // Opposing trumps in tenths: 20 is two cards, which the two sure top trumps can draw if one
      // hand has at least two. 10 is a single trump, and the side holding the highest one decides
      // between draw and opp_highest.
      int total = t.exp_len[next_seat(pc->me)] + t.exp_len[previous_seat(pc->me)];
      auto ours_seat = [&](int q) { return q == pc->me || q == pc->partner; };
      if (total == 20 && ours_seat(t.top_sure_holder[0]) && ours_seat(t.top_sure_holder[1]) &&
          (t.exp_len[pc->me] >= 20 || t.exp_len[pc->partner] >= 20))
        a->draw = 1;
      if (total == 10) {
        if (t.top_side[0] == my)
          a->draw = 1;
        else
          a->opp_highest = 1;
      }
    }
    a->no_opp = theirs == 0;
    if (theirs > 0) {
      // With trumps left on the opposing side, the question of ignoring them depends on whether
      // theirs is the highest. The return that follows skips the isolated suits, so iso is set
      // only at notrump or once the opponents have no trumps.
      a->ignore = ours > 0 || t.side_min_exp[their] > 0 ? a->opp_highest : 1;
      return;
    }
    a->ignore = 1;
  }
  // Isolated suits: partner void, and enough sure winners in me's hand.
  for (int s = 0; s < 4; s++) {
    suit_estimate& e = a->est[s];
    if (s == pc->trump || e.exp_len[pc->me] <= 0 || e.side_min_exp[my] > 0) continue;
    int count = 0;
    // Counts sure winners from the ace down and stops at the first card an opponent might hold;
    // cards already gone are passed over. Three winners give 30, which is enough against a longest
    // opposing estimate of 26.
    for (int r = 12; r >= 0; r--) {
      bool opp = card_prob(next_seat(pc->me), s, r) > 0 || card_prob(previous_seat(pc->me), s, r) > 0;
      if (card_prob(pc->me, s, r) == 100)
        count++;
      else if (opp)
        break;
    }
    e.iso = count * 10 >= e.side_max_higher[their];
  }
}

void trace_estimates() {
  if (!get_play_trace()->check[2]) return;
  const plausi_area* a = get_plausi_area();
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = a->est[s];
    log_message(LOG_PLAY_CHECK, " %s exp ", get_strain_text(s));
    for (int q = 0; q < 4; q++)
      log_message(LOG_PLAY_CHECK, " %c %02d (%02d, %02d)", seat_letter(q), e.exp_len[q], e.high_len[q], e.higher_len[q]);
    log_message(LOG_PLAY_CHECK, "\n  sum %d", e.sum);
    for (int side = 0; side < 2; side++)
      log_message(LOG_PLAY_CHECK, "  %s %02d - %02d (%02d, %02d)", side ? "E/W" : "N/S", e.side_min_exp[side],
                  e.side_max_exp[side], e.side_max_high[side], e.side_max_higher[side]);
    log_message(LOG_PLAY_CHECK, "  delta %d (%d, %d)\n", e.delta_exp, e.delta_high, e.delta_higher);
    log_message(LOG_PLAY_CHECK, "  top ");
    for (int k = 0; k < 5; k++)
      log_message(LOG_PLAY_CHECK, " %c:%cc%d", rank_letter(e.top_rank[k]), seat_letter(e.top_holder[k]),
                  e.top_sure_holder[k] != NONE);
    log_message(LOG_PLAY_CHECK, " h6=%c h7=%c\n", rank_letter(e.h6), rank_letter(e.h7));
    log_message(LOG_PLAY_CHECK, "   my %c=%d. %c=%d. l%c, seq %d  iso %d, lead %c d %d\n", rank_letter(e.my_high),
                e.my_high_pos, rank_letter(e.my_second), e.my_second_pos, rank_letter(e.my_low), e.seq, e.iso,
                seat_letter(e.lead_seat), e.lead_delta);
  }
  log_message(LOG_PLAY_CHECK, " trump: draw %d ignore %d opp_highest %d no_opp %d avoid %d\n", a->draw, a->ignore,
              a->opp_highest, a->no_opp, a->avoid);
}

}  // namespace

int card_prob(int seat, int suit, int rank) {
  // Rank 15 for an empty place and NONE for an unknown seat both end here with 0, and callers pass
  // them in without a check.
  if (rank < 0 || rank > 12 || !valid_seat(seat)) return 0;
  int card = card_code(rank, suit);
  // A card on the table in the current trick still counts as its player's, so this must come
  // before the status test, which would reject it.
  if (ctx()->trick_copy.card[seat] == card) return 100;
  if (get_card_status(card) != 'H') return 0;
  if (visible(seat)) return get_card_owner(card) == seat ? 100 : 0;
  // A card in a visible hand cannot be in a hidden one, so the estimates below are not asked about
  // it.
  if (visible(get_card_owner(card))) return 0;
  const deal_statistics* freq = get_plausi_area()->freq_current ? get_deal_statistics() : nullptr;
  if (freq) return freq->slot[get_hidden_slot(ctx()->me, seat) & 1][suit].card[rank];
  return get_pb_card_prob(seat, suit, rank);
}

int side_card_prob(int seat, int suit, int rank) {
  return card_prob(seat, suit, rank) + card_prob(partner_of(seat), suit, rank);
}

int exp_len_of(int seat, int suit) {
  // The length is that at the start of the trick: a visible hand with three cards left and one of
  // the suit on the table gives 40.
  int played = played_to_trick(seat, suit) ? 10 : 0;
  if (visible(seat)) return hand_count(seat, suit) * 10 + played;
  const deal_statistics* freq = get_plausi_area()->freq_current ? get_deal_statistics() : nullptr;
  if (freq) return freq->slot[get_hidden_slot(ctx()->me, seat) & 1][suit].length_sum / 10 + played;
  const pb_suit* v = view_suit(seat, suit);
  return (v ? v->exp_len : 0) + played;
}

// The bounds for hidden seats come from the view even while deal statistics supply the expected
// length.
int max_len_of(int seat, int suit) {
  if (visible(seat)) return exp_len_of(seat, suit);
  const pb_suit* v = view_suit(seat, suit);
  return ((v ? v->max_len : 13) + (played_to_trick(seat, suit) ? 1 : 0)) * 10;
}

int min_len_of(int seat, int suit) {
  if (visible(seat)) return exp_len_of(seat, suit);
  const pb_suit* v = view_suit(seat, suit);
  return ((v ? v->min_len : 0) + (played_to_trick(seat, suit) ? 1 : 0)) * 10;
}

// True when each rank from the lower to the higher one, both included, is either played or may lie
// with declarer or dummy. A card with status T, one seen in a defender's hand, or one impossible
// for the declaring side makes it false, as does an empty place given as 15.
bool is_gap_out(int suit, int a, int b) {
  if (a == 15 || b == 15) return false;
  int lo = a < b ? a : b, hi = a < b ? b : a;
  int declarer = ctx()->declarer, dummy = partner_of(declarer);
  for (int r = lo; r <= hi; r++) {
    int card = card_code(r, suit);
    int status = get_card_status(card);
    if (status == 'P') continue;
    if (status == 'T') return false;
    int owner = get_card_owner(card);
    if (visible(owner) && owner != declarer && owner != dummy) return false;
    if (side_card_prob(declarer, suit, r) == 0) return false;
  }
  return true;
}

void fill_suit_estimates() {
  const play_context* pc = ctx();
  plausi_area* a = get_plausi_area();
  for (int s = 3; s >= 0; s--) fill_suit(s);
  a->open = 13 - pc->trick;
  int contract_tricks = get_tricks_needed();
  // Both sides count what they still lack. If the contract takes 10 tricks, the defenders need 14
  // - 10 = 4 to beat it, less those already won. The result can fall to zero or below.
  a->needed = pc->declaring ? contract_tricks - count_declarer_tricks()
                            : 14 - contract_tricks - count_defender_tricks();
  // Runs after the four suits because it reads the trump estimate. In other positions within the
  // trick, the flags and iso are not computed.
  if (pc->cards_in_trick == 0) fill_trump_flags();
  trace_estimates();
}

// This and the four functions after it read the search's summed record and not the work area, so
// they do not depend on fill_suit_estimates. The masks wrap an index that is out of range instead
// of rejecting it.
int ruff_plus_of(int seat) { return get_estimate_sum()->ruff_plus[seat & 3]; }
int before_opp_of(int side, int suit) { return get_estimate_sum()->before_opp[side & 1][suit & 3]; }
int tops_a_of(int seat) { return get_estimate_sum()->tops_a[seat & 3]; }
int tops_i_of(int seat) { return get_estimate_sum()->tops_i[seat & 3]; }
int suit_extra_of(int seat, int suit) { return get_estimate_sum()->count[seat & 3][suit & 3][EC_SIX]; }
