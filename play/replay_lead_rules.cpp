// Leads after the first trick in the replay of a generated deal: a short
// suit, a lead towards the partner's singleton, an underlead, an unsupported
// honour and a lead the conventions never make.
#include "core/auction.h"
#include "core/letters.h"
#include "play/card_meanings.h"
#include "play/plausibility_replay.h"
#include "play/views.h"

namespace {

void lead_verdict(replay* rp, int item, const char* format, int seat, int card) {
  trace_append(rp->trace, format, seat_letter(seat), get_card_text(card));
  apply_verdict(rp, 0, item);
}

// Declarer's side leads early in notrump a suit in which it is short (the
// defenders hold more than half the cards): a sound lead there is a high
// card from strength or a card towards the partner's honours.
bool short_suit_unlikely(const suit_positions* s, int leader, int pos) {
  int partner = partner_of(leader), side = side_of(leader);
  int P = count_of(s, leader), Q = count_of(s, partner), D = s->total - P - Q;
  if (P + Q >= D || long_of(s, side) >= (D + 1) / 2) return false;
  auto ours = [&](int k) { return owner_at(s, k) != NONE && side_of(owner_at(s, k)) == side; };
  if (Q == 0) return !(owner_at(s, 0) == leader && owner_at(s, 1) == leader);
  if (ours(0) && ours(1) && ours(2)) return false;
  if (P < Q) return top_of(s, partner) > 3 || pos > top_of(s, leader) + 1;
  return pos < 2 || pos < top_of(s, partner);
}

// Declarer's side leads a suit in which the leader's partner holds a single
// card: with the top card and trumps in the partner's hand it would cash or
// ruff, not lead the suit under a defender's card; and declarer's singleton
// top card is not led to by the second highest card.
bool opp_single_unlikely(const replay* rp, const suit_positions* s, int leader, int suit, int pos) {
  int partner = partner_of(leader), strain = get_contract_strain();
  int side = side_of(leader);
  if (strain < NOTRUMP && suit != strain && rp->hands.suits[partner][strain].length > 0 && owner_at(s, 0) == leader) {
    int k = 0;
    while (k < s->total && side_of(s->owner[k]) == side) k++;
    if (k < s->total && k <= top_of(s, partner) && k <= pos) return true;
  }
  bool top_two = (pos == 0 && top_of(s, partner) == 1) || (pos == 1 && top_of(s, partner) == 0);
  return top_two && partner == rp->declarer && count_of(s, leader) >= 2 && long_of(s, 1 - side) >= 2 &&
         owner_at(s, 2) != NONE && side_of(owner_at(s, 2)) != side;
}

// The lower card of a two-card holding with a gap to the top one, led from
// the top card of the suit: a player holding the ace (or the top card) and one
// small card cashes it or leads it unless the partner can win the return.
bool underlead_unlikely(const replay* rp, const suit_positions* s, int seat, int pos) {
  if (top_of(s, seat) != 0 || pos == 1) return false;
  int partner = partner_of(seat), next = next_seat(seat), strain = get_contract_strain();
  int q = count_of(s, partner);
  bool defender = side_of(seat) != side_of(rp->declarer);
  if (q == 0) return strain == NOTRUMP || rp->hands.suits[partner][strain].length == 0;
  if (q <= 2) {
    if (top_of(s, partner) == 1) return false;
    if (!defender) return true;
    bool partner_behind = q == 2 && top_of(s, partner) == 2 && owner_at(s, 1) == next && count_of(s, next) > 1;
    bool next_ruffs = strain < NOTRUMP && count_of(s, next) == 0 && rp->hands.suits[next][strain].length > 0;
    return !partner_behind && !next_ruffs;
  }
  return top_of(s, partner) != 1 && long_of(s, 1 - side_of(seat)) == 1;
}

// A lone jack, queen or king led early in a new suit (neither neighbouring
// card in the leader's hand) while the view still places a neighbour with
// the other side: such a lead gives a trick away unless the partner
// supports it or the layout asks for it.
bool unsupported_unlikely(const replay* rp, int seat, int suit, int rank) {
  int partner = partner_of(seat), strain = get_contract_strain();
  int n = rp->hands.suits[seat][suit].length, q = rp->hands.suits[partner][suit].length;
  bool partner_supports = holds(rp, partner, suit, rank + 1) || holds(rp, partner, suit, rank - 1);
  if (side_of(seat) == side_of(rp->declarer)) {
    if (partner_supports) return false;
    int next = next_seat(seat), prev = previous_seat(seat);
    if (rank == RANK_QUEEN && holds(rp, partner, suit, RANK_ACE) && q >= 2 && rp->hands.suits[next][suit].length >= 1 &&
        rp->hands.suits[next][suit].length + rp->hands.suits[prev][suit].length < 5)
      return false;
    auto long_or_no_trumps = [&](int p) {
      return rp->hands.suits[p][suit].length > 2 || strain >= NOTRUMP || rp->hands.suits[p][strain].length == 0;
    };
    return strain == NOTRUMP || suit == strain || (long_or_no_trumps(seat) && long_or_no_trumps(partner));
  }
  int dummy = rp->dummy, dcl = rp->declarer;
  // (0) the honour falls under the declaring side's higher cards whatever
  // the leader does (all of them theirs, as many as his cards): it has no
  // trick to give away.
  int over = 0;
  bool all_over_theirs = true;
  for (int r = rank + 1; r <= RANK_ACE; r++) {
    if (holds(rp, dummy, suit, r) || holds(rp, dcl, suit, r)) over++;
    else if (in_any_hand(rp, suit, r)) all_over_theirs = false;
  }
  if (all_over_theirs && over >= n) return false;
  const hand_suit& d = rp->hands.suits[dummy][suit];
  int dummy_single = NONE;
  for (int r = 0; d.length == 1 && r < 13; r++)
    if (d.held[r]) dummy_single = r;
  // (1) dummy's singleton is not the card one or two ranks below the led one.
  bool no_single_below = dummy_single == NONE || (dummy_single != rank - 1 && dummy_single != rank - 2);
  // (2) the partner's length does not make the lead a way to reach him.
  bool king_through = rank == RANK_KING && strain < NOTRUMP && suit != strain && !d.held[RANK_ACE] &&
                      rp->hands.suits[seat][strain].length > 0;
  bool partner_longest = q > d.length && q > rp->hands.suits[dcl][suit].length;
  bool no_reach = n != 2 || q < 3 || (!partner_longest && !king_through);
  // (3) not the suit to lead, or a partner no longer than the leader without
  // honours that the lead through dummy would set up.
  bool through_dummy = dummy == next_seat(seat) && d.length >= 3 &&
                       ((rank == RANK_QUEEN && d.held[RANK_KING] && holds(rp, partner, suit, RANK_ACE)) ||
                        (rank == RANK_JACK && d.held[RANK_QUEEN] &&
                         (holds(rp, partner, suit, RANK_KING) || holds(rp, partner, suit, RANK_ACE))) ||
                        (rank == RANK_JACK && d.held[RANK_KING] && holds(rp, partner, suit, RANK_ACE) &&
                         holds(rp, partner, suit, RANK_QUEEN)));
  // A nonzero trick tells the natural-lead test to read dummy's cards.
  bool not_natural = !is_natural_lead_suit(suit, 1, seat) || (q <= n && !through_dummy);
  return no_single_below && no_reach && not_natural;
}

void check_unsupported_lead(replay* rp, const replay_card& c, int item) {
  int suit = card_suit(c.card), rank = card_rank(c.card);
  bool viewer_defends = side_of(rp->viewer) != side_of(rp->declarer);
  if (rank < RANK_JACK || rank > RANK_KING || valid_seat(rp->first_leader[suit]) || c.trick >= (viewer_defends ? 6 : 4))
    return;
  int n = rp->hands.suits[c.seat][suit].length;
  if (n < 2 || (rank == RANK_JACK && n == 2)) return;
  if (holds(rp, c.seat, suit, rank + 1) || holds(rp, c.seat, suit, rank - 1)) return;
  const pb_suit& view = get_active_view()->hidden[c.slot][suit];
  if (view.prob[rank + 1] == 0 && view.prob[rank - 1] == 0) return;
  if (unsupported_unlikely(rp, c.seat, suit, rank))
    lead_verdict(rp, item, "- %c unlikely unsupported lead %s\n", c.seat, c.card);
}

}  // namespace

void check_leads(replay* rp, const replay_card& c) {
  int suit = card_suit(c.card), rank = card_rank(c.card);
  int item = get_trick_play_item(c.slot, c.trick);
  if (c.trick < 1 || !is_item_active(item)) return;
  bool viewer_defends = side_of(rp->viewer) != side_of(rp->declarer);
  if (!viewer_defends) {
    check_unsupported_lead(rp, c, item);
    return;
  }
  const suit_positions* s = &rp->state[suit];
  int pos = s->pos_of_rank[rank];
  bool declaring_side = side_of(c.seat) == side_of(rp->declarer);
  int first = rp->first_leader[suit];
  if (declaring_side && c.trick < 3 && get_contract_strain() == NOTRUMP &&
      !(valid_seat(first) && side_of(first) == side_of(rp->declarer)) && short_suit_unlikely(s, c.seat, pos)) {
    lead_verdict(rp, item, "- %c unlikely play of short suit %s\n", c.seat, c.card);
    return;
  }
  if (declaring_side && count_of(s, partner_of(c.seat)) == 1 && opp_single_unlikely(rp, s, c.seat, suit, pos)) {
    trace_append(rp->trace, "- %c unlikely (%d) dcl play opp single of %s\n", seat_letter(c.seat), 0,
                 get_card_text(c.card));
    apply_verdict(rp, 0, item);
    return;
  }
  const hand_suit& h = rp->hands.suits[c.seat][suit];
  if (h.length == 2 && rank < RANK_ACE) {
    int other = NONE;
    for (int r = RANK_ACE; r > rank; r--)
      if (h.held[r]) other = r;
    if (other != NONE && other - rank > 1 && underlead_unlikely(rp, s, c.seat, pos)) {
      lead_verdict(rp, item, "- %c unlikely underlead by %s\n", c.seat, c.card);
      return;
    }
  }
  check_unsupported_lead(rp, c, item);
}

// Later lead by the viewer's partner that the lead conventions never make.
void check_later_lead(replay* rp, const replay_card& c) {
  int suit = card_suit(c.card), rank = card_rank(c.card);
  if (c.trick < 1 || c.seat != partner_of(rp->viewer) || suit == get_contract_strain()) return;
  int item = get_trick_play_item(c.slot, c.trick);
  if (!is_item_active(item)) return;
  int16_t meaning[13], pref[13];
  mark_suit_conv(c.seat, suit, c.trick, 0, &rp->hands.suits[c.seat][suit], meaning, pref, nullptr);
  if (pref[rank] >= -1) return;
  const pb_view* view = get_active_view();
  if (rank < RANK_JACK) {
    const signal_marks& marks = view->signals[c.slot];
    for (int k = 0; k < 3; k++) {
      int kind = marks.slot[suit][k][0];
      if ((kind == 65 || kind == 68) && marks.slot[suit][k][1] == c.card) return;
    }
  } else if (rank <= RANK_KING && view->hidden[c.slot][suit].prob[rank + 1] == 0) {
    return;
  }
  lead_verdict(rp, item, "- %c unlikely later lead %s\n", c.seat, c.card);
}
