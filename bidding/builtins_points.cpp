// Built-ins for points, strain points and suit lengths in the bidding
// knowledge: the evaluating seat's values and actions, other seats' values
// and the partnership's totals and shares. Values in tenths.
#include "bidding/builtin_table.h"
#include "bidding/know_queries.h"
#include "bidding/know_updates.h"

namespace {

// Access modes of the knowledge queries: 0 best block, 1 shown or known,
// 2 mirror block.
int points(int p, int mode) {
  // Starts at 0 so that a query which leaves it untouched reports its value as not sure.
  // set_builtin_sure then passes the flag to the block, where our_points looks at it.
  int flag = 0;
  int v = know_dyn_points(p, mode, &flag);
  set_builtin_sure(flag);
  return v;
}
int strain_points(int p, int strain, int mode) {
  // Same handling of the sure flag as in points, here for the benefit of our_strain_points.
  int flag = 0;
  int v = know_strain_points(p, strain, mode, &flag);
  set_builtin_sure(flag);
  return v;
}
// The seat a row reads: the evaluating seat, or seat + variant for the rows
// about other seats.
int who() { return bvseat(); }

// The evaluating seat's values and actions.
void own_points() { bresult(points(bseat(), 0)); }
// The variant is a switch here, not a seat: row 72 passes 1 and so sets the last argument, row 70
// passes 0. set_suit_hcp, set_strain_points and set_length use it the same way.
void set_points() { set_know_points(bseat(), barg(0), false, builtin_block().variant != 0); }
void unshown_points() { bresult(know_dyn_points_gap(bseat())); }
void set_min_points() { raise_know_min_points(bseat(), barg(0), bforce()); }
void set_max_points() { lower_know_max_points(bseat(), barg(0), bforce()); }
void set_points_range() {
  int s = who();
  raise_know_min_points(s, barg(0), bforce());
  lower_know_max_points(s, barg(2), bforce());
  set_know_points(s, barg(1), false, false);
}
// Uses mode 1 even when the variant is 0, so for the evaluating seat it gives the bound shown or
// known, while own_points reads the best block.
void min_points() { bresult(know_min_points(who(), 1)); }
void max_points() { bresult(know_max_points(who(), 1)); }
void own_suit_hcp() { bresult(know_suit_points(bseat(), barg(0), 0)); }
void suit_points() { bresult(know_suit_strength(bseat(), barg(0))); }
void set_suit_hcp() { set_know_suit_hcp(bseat(), barg(0), barg(1), builtin_block().variant != 0); }
void unshown_suit_hcp() { bresult(know_suit_points_gap(bseat(), barg(0))); }
void own_strain_points() { bresult(strain_points(bseat(), barg(0), 0)); }
void set_strain_points() {
  set_know_total_points(bseat(), barg(0), barg(1), false, builtin_block().variant != 0);
}
void unshown_strain_points() { bresult(know_strain_points_gap(bseat(), barg(0))); }
void set_min_strain_points() { raise_know_total_min(bseat(), barg(0), barg(1), bforce()); }
void set_max_strain_points() { lower_know_total_max(bseat(), barg(0), barg(1), bforce()); }
// The strain takes the first place, which shifts the rest by one against set_points_range: minimum
// in 1, value in 2, maximum in 3.
void set_strain_points_range() {
  int s = bseat(), x = barg(0);
  raise_know_total_min(s, x, barg(1), bforce());
  lower_know_total_max(s, x, barg(3), bforce());
  set_know_total_points(s, x, barg(2), false, false);
}
void min_strain_points() { bresult(know_strain_min(who(), barg(0), 1)); }
void max_strain_points() { bresult(know_strain_max(who(), barg(0), 1)); }
void no_nt_range() { widen_know_no_nt(bseat(), barg(0), barg(1), barg(2), false); }
void no_2nt() { lower_know_no_2nt(bseat(), barg(0), false); }
void own_length() { bresult(know_exp_len(bseat(), barg(0), 0)); }
void set_length() { set_know_length(bseat(), barg(0), barg(1), builtin_block().variant != 0); }
void unshown_length() { bresult(know_exp_len_gap(bseat(), barg(0))); }
// The closing false marks a bound on the seat's own length; the setters that work from a
// partnership total pass true.
void set_min_length() { raise_know_length_min(bseat(), barg(0), barg(1), bforce(), false); }
void set_max_length() { lower_know_length_max(bseat(), barg(0), barg(1), bforce(), false); }
// Takes the seat as a parameter so that set_length_range can use it for the evaluating seat and
// seat_length_range for the others.
void length_range(int s) {
  int x = barg(0);
  raise_know_length_min(s, x, barg(1), bforce(), false);
  lower_know_length_max(s, x, barg(3), bforce(), false);
  set_know_length(s, x, barg(2), false);
}
void set_length_range() {
  // A minimum of 130 (13 cards) with a maximum of 0 cannot be a real range and serves as a marker:
  // only the middle value is passed on, and no bounds are moved. The form for other seats does not
  // look for this marker.
  if (barg(1) == 130 && barg(3) == 0) set_know_length_open(bseat(), barg(0), barg(2));
  else length_range(bseat());
}
void seat_length_range() { length_range(who()); }
void min_length() { bresult(know_min_len(who(), barg(0), 1)); }
void max_length() { bresult(know_max_len(who(), barg(0), 1)); }
void set_any0() { set_know_first_alt(bseat(), 1); }
void set_any1() { set_know_second_alt(bseat(), 1); }
int own_len(int suit) { return know_exp_len(bseat(), suit, 0); }
// Equal lengths give the lower suit here and the higher in longer_major, so the two never name the
// same suit: with 40 in each major the answers are 2 and 3.
void shorter_major() { bresult(own_len(3) < own_len(2) ? 3 : 2); }
void longer_major() { bresult(own_len(3) >= own_len(2) ? 3 : 2); }
// Ties are split as for the majors: 0 for the shorter and 1 for the longer.
void shorter_minor() { bresult(own_len(1) < own_len(0) ? 1 : 0); }
void longer_minor() { bresult(own_len(1) >= own_len(0) ? 1 : 0); }

// Other seats' values, shown or known (mode 1).
void seat_points() { bresult(points(who(), 1)); }
void seat_suit_hcp() { bresult(know_suit_points(who(), barg(0), 1)); }
void seat_strain_points() { bresult(strain_points(who(), barg(0), 1)); }
void seat_length() { bresult(know_exp_len(who(), barg(0), 1)); }

// The partnership: totals, and the seat's share of a total once the
// partner's shown value (mirror block) is taken off.
int pa() { return bpartner(); }
// Adds the seat's best value to the partner's shown or known one, then corrects the sum by a few
// tenths for how evenly the strength is divided.
void our_points() {
  int a = points(bseat(), 0);
  int b = points(pa(), 1);
  // The sure flag is filled in by the points calls above, so it must not be read before them. When
  // it is set, the plain sum stands without correction.
  if (builtin_block().sure) {
    bresult(a + b);
    return;
  }
  int hi = a > b ? a : b, lo = a > b ? b : a, d = hi - lo;
  // The gap between the hands counts only so far as it exceeds a third of the weaker hand.
  int e = d - lo / 3;
  // Without this floor, two hands of 150 would give e = -50, the division would yield -1 and the
  // total would gain an extra tenth.
  if (e < 0) e = 0;
  // Even hands gain and lopsided ones lose. For 100 and 100: 200 + 1 + 1 - 0 = 202. For 150 and
  // 30: d = 120, e = 110, 125 / 30 = 4, so 180 + 0 + 1 - 4 = 177.
  bresult(a + b + (d < 30 ? 1 : 0) + 1 - (e + 15) / 30);
}
// Mode 2, where our_points reads the partner with mode 1: the setters subtract what the mirror
// block holds.
int partner_shown_points() { return points(pa(), 2); }
// A total of 250 with 120 from the partner leaves 130 for this seat. The first flag is true here
// and false in set_points, which keeps a share of a total apart from a direct value.
void set_our_points() { set_know_points(bseat(), barg(0) - partner_shown_points(), true, false); }
// Only the partner's side is a bound; the seat's own side is its single best value, since the
// answer is meant from its own point of view.
void our_min_points() { bresult(points(bseat(), 0) + know_min_points(pa(), 1)); }
void our_max_points() { bresult(points(bseat(), 0) + know_max_points(pa(), 1)); }
void set_our_min_points() {
  raise_know_min_points(bseat(), barg(0) - partner_shown_points(), bforce());
}
void set_our_max_points() {
  lower_know_max_points(bseat(), barg(0) - partner_shown_points(), bforce());
}
void set_our_points_range() {
  // The partner's value is read once, before any update, so the floor, ceiling and value all have
  // the same amount taken off.
  int q = partner_shown_points(), s = bseat();
  raise_know_min_points(s, barg(0) - q, bforce());
  lower_know_max_points(s, barg(2) - q, bforce());
  set_know_points(s, barg(1) - q, true, false);
}
void our_suit_hcp() {
  bresult(know_suit_points(bseat(), barg(0), 0) + know_suit_points(pa(), barg(0), 1));
}
void set_our_suit_hcp() {
  // Reads the partner with mode 2, unlike the sum in our_suit_hcp, which uses mode 1.
  set_know_suit_hcp(bseat(), barg(0), barg(1) - know_suit_points(pa(), barg(0), 2), false);
}
void our_strain_points() {
  int x = barg(0), s = bseat(), p = pa();
  // Only strains 0 to 3 have a length to look up; for anything else both lengths stay 0 and the
  // length correction drops out.
  bool suit = x >= 0 && x <= 3;
  int a = strain_points(s, x, 0);
  int ls = suit ? know_exp_len(s, x, 0) : 0;
  int b = strain_points(p, x, 1);
  int lp = suit ? know_exp_len(p, x, 1) : 0;
  // As in our_points, the flag counts only after both strain_points calls, and a sure result is
  // left as the plain sum.
  if (builtin_block().sure) {
    bresult(a + b);
    return;
  }
  int hi = a > b ? a : b, lo = a > b ? b : a;
  // Picks the trump length of the weaker hand; when the values are equal, the evaluating seat
  // counts as the weaker.
  int l = suit ? (a > b ? lp : ls) : 0;
  // Beyond three cards, each further card in the weaker hand takes 30 off the gap: 40 gives -30
  // and 50 gives -60. Length there makes up for missing strength.
  int adj = l > 30 ? 90 - 3 * l : 0;
  int d = hi - lo + adj;
  // The correction can push d below zero, so its size is tested: equal hands with a length of 50
  // give d = -60 and no bonus.
  int small = (d < 0 ? -d : d) < 30 ? 1 : 0;
  int e = d - lo / 3;
  if (e < 0) e = 0;
  // For 150 and 60 with 40 in the weaker hand: d = 90 - 30 = 60, e = 60 - 20 = 40, 50 / 25 = 2, so
  // 210 + 0 + 1 - 2 = 209. A suit contract is charged in steps of 25, other strains in steps of
  // 30.
  bresult(a + b + small + 1 - (suit ? (e + 10) / 25 : (e + 15) / 30));
}
int partner_shown_strain(int x) { return strain_points(pa(), x, 2); }
void set_our_strain_points() {
  // The strain is needed twice, to look up the partner's value and to store the share under the
  // same strain.
  set_know_total_points(bseat(), barg(0), barg(1) - partner_shown_strain(barg(0)), true, false);
}
void our_min_strain_points() {
  bresult(strain_points(bseat(), barg(0), 0) + know_strain_min(pa(), barg(0), 1));
}
void our_max_strain_points() {
  bresult(strain_points(bseat(), barg(0), 0) + know_strain_max(pa(), barg(0), 1));
}
void set_our_min_strain_points() {
  raise_know_total_min(bseat(), barg(0), barg(1) - partner_shown_strain(barg(0)), bforce());
}
void set_our_max_strain_points() {
  lower_know_total_max(bseat(), barg(0), barg(1) - partner_shown_strain(barg(0)), bforce());
}
void set_our_strain_points_range() {
  // One reading of the partner's value serves all three updates; the arguments are strain,
  // minimum, value, maximum.
  int x = barg(0), s = bseat(), q = partner_shown_strain(x);
  raise_know_total_min(s, x, barg(1) - q, bforce());
  lower_know_total_max(s, x, barg(3) - q, bforce());
  set_know_total_points(s, x, barg(2) - q, true, false);
}
void our_length() { bresult(own_len(barg(0)) + know_exp_len(pa(), barg(0), 1)); }
// The seat's own length is taken as it is, and only the partner's part is a minimum.
void our_min_length() { bresult(own_len(barg(0)) + know_min_len(pa(), barg(0), 1)); }
void our_max_length() { bresult(own_len(barg(0)) + know_max_len(pa(), barg(0), 1)); }
int partner_shown_length(int x) { return know_exp_len(pa(), x, 2); }
void set_our_length() {
  set_know_length(bseat(), barg(0), barg(1) - partner_shown_length(barg(0)), false);
}
void set_our_min_length() {
  // With a total of 80 and 50 shown by the partner, this seat's floor becomes 30, or three cards.
  // The closing true tells the update that the bound comes from a total.
  raise_know_length_min(bseat(), barg(0), barg(1) - partner_shown_length(barg(0)), bforce(), true);
}
void set_our_max_length() {
  lower_know_length_max(bseat(), barg(0), barg(1) - partner_shown_length(barg(0)), bforce(), true);
}
void set_our_length_range() {
  // For totals 70, 80, 90 and a partner length of 50, the updates receive floor 20, ceiling 40 and
  // value 30.
  int x = barg(0), s = bseat(), q = partner_shown_length(x);
  raise_know_length_min(s, x, barg(1) - q, bforce(), true);
  lower_know_length_max(s, x, barg(3) - q, bforce(), true);
  set_know_length(s, x, barg(2) - q, false);
}

const uint8_t P = T_POINT, L = T_LENGTH, S = T_SUIT, X = T_TRUMP, V = T_VOID;

}  // namespace

// What the variant means depends on the function. Where who() is used it is a seat offset, so 1 in
// a seat_points row is the left-hand opponent; in a set_points row, 1 is only a switch. Check
// which one a function reads before reusing it in a new row.
const builtin_row kPointRows[] = {
    {69, own_points, 0, 2, P, 0, {}},
    {70, set_points, 0, 3, V, 1, {P}},
    {71, unshown_points, 0, 2, P, 0, {}},
    {72, set_points, 1, 3, V, 1, {P}},
    {73, set_min_points, 0, 3, V, 1, {P}},
    {74, set_max_points, 0, 3, V, 1, {P}},
    {75, set_points_range, 0, 3, V, 3, {P, P, P}},
    {76, min_points, 0, 4, P, 0, {}},
    {77, max_points, 0, 4, P, 0, {}},
    {78, own_suit_hcp, 0, 2, P, 1, {S}},
    {79, suit_points, 0, 2, P, 1, {S}},
    {80, set_suit_hcp, 0, 3, V, 2, {S, P}},
    {81, unshown_suit_hcp, 0, 2, P, 1, {S}},
    {82, set_suit_hcp, 1, 3, V, 2, {S, P}},
    {83, own_strain_points, 0, 2, P, 1, {X}},
    {84, set_strain_points, 0, 3, V, 2, {X, P}},
    {85, unshown_strain_points, 0, 2, P, 1, {X}},
    {86, set_strain_points, 1, 3, V, 2, {X, P}},
    {87, set_min_strain_points, 0, 3, V, 2, {X, P}},
    {88, set_max_strain_points, 0, 3, V, 2, {X, P}},
    {89, set_strain_points_range, 0, 3, V, 4, {X, P, P, P}},
    {90, min_strain_points, 0, 2, P, 1, {X}},
    {91, max_strain_points, 0, 2, P, 1, {X}},
    {92, no_nt_range, 0, 3, V, 3, {P, P, T_INT}},
    {93, no_2nt, 0, 3, V, 1, {P}},
    {94, own_length, 0, 2, L, 1, {S}},
    {95, set_length, 0, 3, V, 2, {S, L}},
    {96, unshown_length, 0, 4, L, 1, {S}},
    {97, set_length, 1, 3, V, 2, {S, L}},
    {98, set_min_length, 0, 3, V, 2, {S, L}},
    {99, set_max_length, 0, 3, V, 2, {S, L}},
    {100, set_length_range, 0, 3, V, 4, {S, L, L, L}},
    {101, seat_length_range, 3, 3, V, 4, {S, L, L, L}},
    {102, seat_length_range, 2, 3, V, 4, {S, L, L, L}},
    {103, seat_length_range, 1, 3, V, 4, {S, L, L, L}},
    {104, min_length, 0, 4, L, 1, {S}},
    {105, max_length, 0, 4, L, 1, {S}},
    {106, set_any0, 0, 3, V, 0, {}},
    {107, set_any1, 0, 3, V, 0, {}},
    {108, shorter_major, 0, 2, S, 0, {}},
    {109, longer_major, 0, 2, S, 0, {}},
    {110, shorter_minor, 0, 2, S, 0, {}},
    {111, longer_minor, 0, 2, S, 0, {}},
    // partner
    {112, seat_points, 2, 4, P, 0, {}},
    {113, min_points, 2, 4, P, 0, {}},
    {114, max_points, 2, 4, P, 0, {}},
    {115, set_points_range, 2, 3, V, 3, {P, P, P}},
    {116, seat_suit_hcp, 2, 4, P, 1, {S}},
    {117, seat_strain_points, 2, 4, P, 1, {X}},
    {118, min_strain_points, 2, 4, P, 1, {X}},
    {119, max_strain_points, 2, 4, P, 1, {X}},
    {120, seat_length, 2, 4, L, 1, {S}},
    {121, min_length, 2, 4, L, 1, {S}},
    {122, max_length, 2, 4, L, 1, {S}},
    // partnership
    {123, our_points, 0, 4, P, 0, {}},
    {124, set_our_points, 0, 3, V, 1, {P}},
    {125, our_min_points, 0, 4, P, 0, {}},
    {126, our_max_points, 0, 4, P, 0, {}},
    {127, set_our_min_points, 0, 3, V, 1, {P}},
    {128, set_our_max_points, 0, 3, V, 1, {P}},
    {129, set_our_points_range, 0, 3, V, 3, {P, P, P}},
    {130, our_suit_hcp, 0, 4, P, 1, {S}},
    {131, set_our_suit_hcp, 0, 3, V, 2, {S, P}},
    {132, our_strain_points, 0, 4, P, 1, {X}},
    {133, set_our_strain_points, 0, 3, V, 2, {X, P}},
    {134, our_min_strain_points, 0, 4, P, 1, {X}},
    {135, our_max_strain_points, 0, 4, P, 1, {X}},
    {136, set_our_min_strain_points, 0, 3, V, 2, {X, P}},
    {137, set_our_max_strain_points, 0, 3, V, 2, {X, P}},
    {138, set_our_strain_points_range, 0, 3, V, 4, {X, P, P, P}},
    {139, our_length, 0, 4, L, 1, {S}},
    {140, our_min_length, 0, 4, L, 1, {S}},
    {141, our_max_length, 0, 4, L, 1, {S}},
    {142, set_our_length, 0, 3, V, 2, {S, L}},
    {143, set_our_min_length, 0, 3, V, 2, {S, L}},
    {144, set_our_max_length, 0, 3, V, 2, {S, L}},
    {145, set_our_length_range, 0, 3, V, 4, {S, L, L, L}},
    // left-hand opponent
    {146, seat_points, 1, 4, P, 0, {}},
    {147, min_points, 1, 4, P, 0, {}},
    {148, max_points, 1, 4, P, 0, {}},
    {149, seat_suit_hcp, 1, 4, P, 1, {S}},
    {150, seat_strain_points, 1, 4, P, 1, {X}},
    {151, seat_length, 1, 4, L, 1, {S}},
    {152, min_length, 1, 4, L, 1, {S}},
    {153, max_length, 1, 4, L, 1, {S}},
    // right-hand opponent
    {154, seat_points, 3, 4, P, 0, {}},
    {155, min_points, 3, 4, P, 0, {}},
    {156, max_points, 3, 4, P, 0, {}},
    {157, seat_suit_hcp, 3, 4, P, 1, {S}},
    {158, seat_strain_points, 3, 4, P, 1, {X}},
    {159, seat_length, 3, 4, L, 1, {S}},
    {160, min_length, 3, 4, L, 1, {S}},
    {161, max_length, 3, 4, L, 1, {S}},
};
// Follows the initialiser, so rows can be added or removed without touching a number.
const int kPointRowCount = sizeof kPointRows / sizeof kPointRows[0];
