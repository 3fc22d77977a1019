// Hand variation for the call choice: the single changes with their costs,
// the combinations of a variation step and their application to the records
// the rules read.
#include "bidding/hand_variation.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "bidding/hand_model.h"
#include "bidding/know_blocks.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// One change to the records. For the point types, from and to are not used and are passed as 255.
// The cost is fixed when the single is registered, not when it is applied.
struct vh_single {
  int32_t type, amount, from, to, cost;
};

// Copy of the record given to set_vh_base. Its suit length limits decide in build_vh_actions
// whether an own card may move, so it has to be set before building.
player_know base;
vh_single singles[VH_SINGLES_MAX];
// Each row holds up to four indexes into singles, padded with VH_NONE. The rows are valid only
// until build_vh_actions resets both counts.
int16_t combs[VH_COMBS_MAX][4];
int single_count = 0, comb_count = 0;

void add_comb(int a, int b = VH_NONE, int c = VH_NONE, int d = VH_NONE) {
  if (comb_count >= VH_COMBS_MAX) {
    log_message(LOG_SYSERR, "too many vh comb actions\n");
    return;
  }
  int16_t* k = combs[comb_count++];
  k[0] = (int16_t)a;
  k[1] = (int16_t)b;
  k[2] = (int16_t)c;
  k[3] = (int16_t)d;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int at_least0(int v) { return v < 0 ? 0 : v; }
bool is_major(int suit) { return suit == HEARTS || suit == SPADES; }

// The two changes cancel out, so the expected lengths keep their sum. No length limit is tested
// here; build_vh_actions does that before it registers the move.
void move_card(player_know* r, int amount, int from, int to) {
  r->suits[from].exp_len = (int16_t)(r->suits[from].exp_len - amount);
  r->suits[to].exp_len = (int16_t)(r->suits[to].exp_len + amount);
}

}  // namespace

void save_vh_base(int viewpoint) { set_vh_base(get_mirr_record(viewpoint, viewpoint)); }

// A null record leaves the earlier base in place. The relations pointer is cleared so that the
// stored copy does not refer to data owned elsewhere.
void set_vh_base(const player_know* record) {
  if (!record) return;
  base = *record;
  base.relations = nullptr;
}

// Point costs grow faster than the amount, because every further 10 adds the excess again: 15
// costs 15 + 5 = 20, and 25 costs 25 + 15 + 5 = 45. Card costs weigh a major 4 and a minor 2, so
// 10 from clubs to hearts costs 20 + 40 = 60. Changes in partner's hand cost half. The result is
// the index for add_comb.
int add_vh_single(int type, int amount, int from, int to) {
  if (single_count >= VH_SINGLES_MAX) {
    // The step goes on without this change.
    log_message(LOG_SYSERR, "too many vh single actions\n");
    return VH_NONE;
  }
  int cost;
  if (type == VH_OWN_POINTS || type == VH_PARTNER_POINTS) {
    int x = abs(amount);
    cost = x;
    for (int k = 1; k <= 5; k++) cost += at_least0(x - 10 * k);
    if (type == VH_PARTNER_POINTS) cost /= 2;
  } else {
    cost = amount * (is_major(from) ? 4 : 2) + amount * (is_major(to) ? 4 : 2);
    if (type == VH_PARTNER_CARD) cost /= 2;
  }
  singles[single_count] = vh_single{type, amount, from, to, cost};
  return single_count++;
}

int get_vh_single_cost(int index) { return index >= 0 && index < single_count ? singles[index].cost : 0; }
int get_vh_comb_count() { return comb_count; }

void get_vh_comb(int index, int out[4]) {
  for (int i = 0; i < 4; i++) out[i] = index >= 0 && index < comb_count ? combs[index][i] : VH_NONE;
}

// Rebuilds both lists for step a, which makes earlier indexes invalid, and returns the number of
// combinations. Step 1 varies points only, step 2 adds partner's card, step 3 offers only
// combinations with an own card, and step 4 can use all of them.
int build_vh_actions(const vh_context* c, int a) {
  single_count = comb_count = 0;
  if (a < 1 || a > 4) return 0;
  const int* gap = c->len_gap;
  int f = CLUBS, g = CLUBS;
  // Finds the suit f to lengthen (largest gap) and g to shorten (smallest gap). On ties f stays at
  // the lowest suit and g goes to the highest.
  for (int s = CLUBS; s <= SPADES; s++) {
    if (gap[s] > gap[f]) f = s;
    if (gap[s] <= gap[g]) g = s;
  }
  if (f == g) {
    f = CLUBS;
    g = SPADES;
  }
  int flags = c->flags, kind = c->kind, b = c->point_gap;
  bool strong = a > 1 && (flags & 0x80);
  // With a score above 1999 the point gap counts as at least 20, so even a negative gap then asks
  // for more points, not fewer.
  int o = c->score > 1999 && b < 20 ? 20 : b;
  int p_minus = VH_NONE, o_minus = VH_NONE, p_plus = VH_NONE, o_plus = VH_NONE;
  bool extra_minus = false;

  // Fewer points.
  if ((!strong && o < -9) || (flags & 0x40) || ((flags & 0x20) && kind != 5) || (a == 1 && kind != 5) ||
      (a == 2 && o < 0 && (flags & 0x50))) {
    int x = a == 4 ? -15 : a == 1 ? -5 : -10;
    p_minus = add_vh_single(VH_PARTNER_POINTS, x, 255, 255);
    o_minus = add_vh_single(VH_OWN_POINTS, x, 255, 255);
    // Step 3 registers the point singles without pairing them here; they are used only together
    // with an own card further down.
    if (a != 3) add_comb(p_minus, o_minus);
    if ((a == 2 || a == 4) && o <= -30) {
      // A large gap puts about half of itself on the own hand: o = -30 gives -15 in step 2 and -15
      // - 10 = -25 in step 4.
      int n = o / 2 - (a == 4 ? 10 : 0);
      int s1 = add_vh_single(VH_PARTNER_POINTS, a == 4 ? -10 : -5, 255, 255);
      int s2 = add_vh_single(VH_OWN_POINTS, n, 255, 255);
      add_comb(s1, s2);
      extra_minus = true;
    }
  }
  // More points.
  bool more = extra_minus ? ((flags & 0x20) && kind != 6)
                          : ((!strong && o >= 10) || ((flags & 0x20) && kind != 6) || (a == 1 && kind != 6) ||
                             (a == 2 && o >= 0 && (flags & 0x50)));
  if (!more) {
    if (a == 1) return comb_count;
  } else {
    int y = a == 4 ? 15 : a == 1 ? 5 : 10;
    p_plus = add_vh_single(VH_PARTNER_POINTS, y, 255, 255);
    o_plus = add_vh_single(VH_OWN_POINTS, y, 255, 255);
    if (a != 3) {
      add_comb(p_plus, o_plus);
      if ((a == 2 || a == 4) && o >= 30) {
        int n = o / 2 + (a == 4 ? 10 : 0);
        int s1 = add_vh_single(VH_PARTNER_POINTS, a == 4 ? 10 : 5, 255, 255);
        int s2 = add_vh_single(VH_OWN_POINTS, n, 255, 255);
        add_comb(s1, s2);
      }
      if (a == 1) return comb_count;
    }
  }
  // One of partner's cards.
  if (a != 3 && (gap[f] > 19 || gap[g] <= -15)) {
    const suit_know& grow = c->partner->suits[f];
    const suit_know& shrink = c->partner->suits[g];
    int room_f = grow.max_len - grow.exp_len, room_g = shrink.exp_len - shrink.min_len;
    if (room_f > 0 && room_g > 0) {
      // The move is cut to the room left within partner's length limits. In step 4, rooms of 7 and
      // 4 reduce the 10 to 4.
      int amount = a == 4 ? 10 : 5;
      if (room_f < amount) amount = room_f;
      if (room_g < amount) amount = room_g;
      int m = add_vh_single(VH_PARTNER_CARD, amount, g, f);
      add_comb(m);
      if (p_minus != VH_NONE) add_comb(p_minus, m, o_minus);
      if (p_plus != VH_NONE) add_comb(p_plus, m, o_plus);
    }
  }
  if (a == 2) return comb_count;
  // One of the own cards.
  const player_know* own = c->own;
  // The limits come from the saved base, not from the current own record. Testing with 8 while
  // moving 10 lets the new length pass a limit by up to 2.
  if (own->suits[g].exp_len > 10 && (gap[f] > 39 || gap[g] <= -30) &&
      own->suits[f].exp_len + 8 <= base.suits[f].max_len && own->suits[g].exp_len - 8 >= base.suits[g].min_len) {
    int card = add_vh_single(VH_OWN_CARD, 10, g, f);
    add_comb(card);
    if (p_minus != VH_NONE) add_comb(p_minus, card, o_minus);
    if (p_plus != VH_NONE) add_comb(p_plus, card, o_plus);
  }
  return comb_count;
}

// Shifts all point fields of a record by a; the fine fields hold ten times the unit.
void vary_know_points(player_know* r, int a) {
  r->points = (int16_t)at_least0(r->points + a);
  r->dyn_points = (int16_t)at_least0(r->dyn_points + a);
  r->dyn_points_fine = (int16_t)at_least0(r->dyn_points_fine + 10 * a);
  r->total_points = (int16_t)at_least0(r->total_points + a);
  r->nt_sum = (int16_t)at_least0(r->nt_sum + a);
  for (suit_know& s : r->suits) {
    s.total_points = (int16_t)(s.total_points + a);
    s.suit_points = (int16_t)clamp(s.suit_points + a / 4, 0, 100);
    s.suit_dyn_points = (int16_t)clamp(s.suit_dyn_points + a / 4, 0, 100);
    // The division comes before the factor 10 so that the fine value moves in step with
    // suit_dyn_points: a = 15 gives 3 and 30, not 37.
    s.suit_dyn_fine = (int16_t)clamp(s.suit_dyn_fine + 10 * (a / 4), 0, 1000);
    // Only uncertain cards, with a probability from 20 to 80, are shifted; nearly settled ones
    // keep their value.
    for (int rank : {11, 12})
      if (s.card_prob[rank] >= 20 && s.card_prob[rank] <= 80) s.card_prob[rank] = (byte)(s.card_prob[rank] + a / 4);
  }
}

// Changes the context's records in place and returns the cost, so applying an index twice adds up.
// VH_NONE and indexes outside the list change nothing and cost 0.
int apply_vh_single(const vh_context* c, int index) {
  if (index == VH_NONE || index < 0 || index >= single_count) return 0;
  const vh_single& v = singles[index];
  bool log = c->log_amount >= 2;
  const char* indent = c->indent ? c->indent : "";
  switch (v.type) {
    case VH_OWN_POINTS:
      if (log) log_message(LOG_BID_EXPL, "%s_e vary own points %d\n", indent, v.amount);
      vary_know_points(c->own, v.amount);
      break;
    case VH_PARTNER_POINTS:
      if (log) log_message(LOG_BID_EXPL, "%s_e vary pa points %d\n", indent, v.amount);
      vary_know_points(c->partner, v.amount);
      // Both pointers may name the same record, which must not be shifted twice.
      if (c->partner2 && c->partner2 != c->partner) vary_know_points(c->partner2, v.amount);
      break;
    case VH_OWN_CARD:
      if (log)
        log_message(LOG_BID_EXPL, "%s_e move own card (%d) from %c to %c\n", indent, v.amount, strain_letter(v.from),
                    strain_letter(v.to));
      move_card(c->own, v.amount, v.from, v.to);
      break;
    case VH_PARTNER_CARD:
      if (log)
        log_message(LOG_BID_EXPL, "%s_e move pa card (%d) from %c to %c\n", indent, v.amount, strain_letter(v.from),
                    strain_letter(v.to));
      move_card(c->partner, v.amount, v.from, v.to);
      if (c->partner2 && c->partner2 != c->partner) move_card(c->partner2, v.amount, v.from, v.to);
      break;
  }
  return v.cost;
}

// Applies all singles of a combination first, then derives the own totals from the changed
// records, and returns the summed cost. An invalid k leaves the records untouched.
int apply_vh_combination(const vh_context* c, int k) {
  if (k < 0 || k >= comb_count) return 0;
  int cost = 0;
  for (int i = 0; i < 4; i++) cost += apply_vh_single(c, combs[k][i]);
  // The own totals follow the varied records, unclamped by the point ranges.
  int seat = c->seat & 3;
  // strain_adjustment expects the four hands indexed by seat, with partner two seats on. The
  // copies are taken after the singles, so they contain the changes, and the writes to own below
  // do not affect later strains.
  player_know block[4];
  block[seat] = *c->own;
  block[(seat + 2) & 3] = *c->partner;
  block[(seat + 1) & 3] = *c->lho;
  block[(seat + 3) & 3] = *c->rho;
  player_know* own = c->own;
  int g = own->dyn_points_fine;
  // Replaces the nt_sum set by vary_know_points. Adding 5 before dividing by 10 rounds to the
  // nearest unit: 1234 with an adjustment of 21 gives 1260 / 10 = 126.
  own->nt_sum = (int16_t)((g + 5 + strain_adjustment(NOTRUMP, block, seat)) / 10);
  for (int s = SPADES; s >= CLUBS; s--) {
    own->suits[s].total_points = (int16_t)((strain_adjustment(s, block, seat) + g + 5) / 10);
    // The own record keeps a copy of partner's lengths, which would be out of date after a partner
    // card has moved.
    own->suits[s].partner_min_len = c->partner->suits[s].min_len;
    own->suits[s].partner_exp_len = c->partner->suits[s].exp_len;
  }
  return cost;
}
