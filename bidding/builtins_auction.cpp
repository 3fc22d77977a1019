// Built-ins about the auction as it stands at the evaluating seat's turn, the
// seats, the scoring, small suit helpers and the rule pass itself.
#include "bidding/builtin_table.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_interp.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/score.h"

namespace {

// A call holds its level times 16 plus its strain. 255 and calls whose low four bits are 7 do not
// count as bids.
bool is_bid(int call) { return call != 255 && (call & 15) != 7; }
// The offset counts seats from the evaluating one: 0 own, 1 left-hand opponent, 2 partner, 3
// right-hand opponent.
int round_call(int offset) { return get_round_call(bseat(), offset); }
void flag(bool b) { bresult(b ? 1 : 0); }

void bid_round() { bresult(get_bid_round(bseat())); }
void bid_round_after_passes() { bresult(get_bid_round_after_passes(bseat())); }
void rho_bid_round_after_passes() { bresult(get_bid_round_after_passes((bseat() + 3) & 3)); }
// Counts places from the dealer, who is 1. The 8 keeps the sum from going negative before the
// mask: seat 1, argument 2 (partner) and dealer 3 give 8, masked to 0, so position 1.
void bid_position() { bresult(((bseat() + barg(0) - get_dealer() + 8) & 3) + 1); }
void level_in_force() { bresult(get_level_at_turn(bseat())); }
// Call 35 is level 2 (35 / 16) and strain 3 (35 % 16).
void level_of() { bresult(barg(0) / 16); }
void strain_of() { bresult(barg(0) % 16); }
void seat_number() { bresult(bseat()); }
void strain_in_force() { bresult(get_strain_at_turn(bseat())); }
// The answer is relative to the evaluating seat: declarer 1 seen from seat 3 gives 2, the partner.
void declarer() { bresult((get_declarer_at_turn(bseat()) + 4 - bseat()) & 3); }
// The remainder is taken without an is_bid test, so a call of 255 yields strain 15 and other
// non-bids yield 7.
void round_strain() { bresult(round_call(builtin_block().variant) % 16); }
void this_round_call() { bresult(round_call(builtin_block().variant)); }
// Taking 4 off the offset names the same seat one round earlier, so the variant can stay the plain
// seat offset.
void previous_call() { bresult(round_call(builtin_block().variant - 4)); }
// The right-hand opponent's call, or the left-hand opponent's when that
// seat has not bid.
int opponent_call() {
  // The left-hand opponent's call is returned even when it is no bid either, so callers may still
  // get 255 or a non-bid.
  int rho = round_call(3);
  return is_bid(rho) ? rho : round_call(1);
}
void opponent_strain() { bresult(opponent_call() % 16); }
void opponent_round_call() { bresult(opponent_call()); }
void call_kind() { bresult(get_call_kind(bvseat())); }
void opponent_call_kind() {
  // Repeats the choice made in opponent_call, but as a seat offset (3 or 1), so that kind and call
  // describe the same opponent. Change both together.
  bresult(get_call_kind((bseat() + (is_bid(round_call(3)) ? 3 : 1)) & 3));
}
void bid_before_partner() { flag(has_bid_before_partner(bseat()) & 0xff); }
void has_round_bid() { flag(is_bid(round_call(builtin_block().variant))); }
void opponent_has_bid() { flag(is_bid(round_call(1)) || is_bid(round_call(3))); }
void opener() { flag(is_opener(bseat(), barg(0)) & 0xff); }
// Rules count from 1 and has_seat_bid_since from 0: 3 becomes 2, while 1, 0 and negative numbers
// become 0, the start that has_bid passes.
int since(int n) { return n > 0 ? n - 1 : 0; }
void bid_since() { flag(has_seat_bid_since(bseat(), barg(0), since(barg(1)), false) & 0xff); }
void bid_since_no_doubles() {
  flag(has_seat_bid_since(bseat(), barg(0), since(barg(1)), true) & 0xff);
}
void has_bid() { flag(has_seat_bid_since(bseat(), barg(0), 0, false) & 0xff); }
void has_bid_no_doubles() { flag(has_seat_bid_since(bseat(), barg(0), 0, true) & 0xff); }
void first_to_name() { flag(is_first_to_name_strain(bseat(), barg(0), barg(1)) & 0xff); }
// Call sequences: at most the first 16 calls are compared; the variant holds
// the three flags (opponents, same-side order, up to the last call).
void sequence() {
  int calls[16];
  // The sequence rows may bring up to 31 argument words, so the count is cut to what calls can
  // hold.
  int n = builtin_block().count < 16 ? builtin_block().count : 16;
  for (int i = 0; i < n; i++) calls[i] = barg(i);
  int v = builtin_block().variant;
  // Variant 5, for example, sets the first and last flags and leaves the middle one clear.
  flag(match_call_sequence(bseat(), n, calls, v & 4, v & 2, v & 1) & 0xff);
}
void vulnerable() {
  int s = bseat();
  // Argument 1 asks about the own side; otherwise a neighbouring seat stands for the opponents.
  // Seat 3 takes 2 instead of wrapping to 0, which is the same pair.
  flag(is_seat_vulnerable(barg(0) == 1 ? s : s == 3 ? 2 : s + 1));
}
void scoring() {
  int k = get_scoring_kind();
  bresult(k == SCORING_MP ? 3 : k == SCORING_IMP ? 4 : 1);
}
void scores_game() {
  int b = barg(1);
  // Strains above 4 are no contract; returning here leaves the preset result 0, which means no.
  if (b % 16 > 4) return;
  int side = barg(0) == 1 ? bseat() % 2 : (bseat() + 1) % 2;
  // A part score of 40 and a trick score of 60 reach 100, so the answer is yes.
  flag(get_partscore(side) + get_trick_score(b / 16, b % 16, 1) >= 100);
}
void other_major() { bresult(barg(0) == 2 ? 3 : 2); }
void other_minor() { bresult(barg(0) == 0 ? 1 : 0); }
// Suits 0 to 3 form a ring here and in the next two helpers: below 0 comes 3, and above 3 comes 0.
void suit_below() { bresult(barg(0) == 0 ? 3 : barg(0) - 1); }
// On a ring of four, two steps up and two steps down meet at the same suit, so positions 53 and 55
// share this handler.
void suit_two_away() { bresult(barg(0) == 0 ? 2 : barg(0) == 1 ? 3 : barg(0) - 2); }
void suit_above() { bresult(barg(0) == 3 ? 0 : barg(0) + 1); }
// Tells whether x lies strictly between y and z going upwards, with a wrap when z is below y. For
// y 3 and z 1, x 0 passes and x 2 fails; equal ends give no.
void between_cyclic() {
  int x = barg(0), y = barg(1), z = barg(2);
  flag((y < x && x < z) || (z < y && (y < x || x < z)));
}
void protocol_on() { flag(is_log_channel_on(LOG_BID_PROT)); }
void rule_relation() { bresult(get_rule_relation()); }
void repeat_count() { bresult(get_repeat_count()); }
void current_strain() { bresult(get_rule_call_strain()); }
void current_level() { bresult(get_rule_call_level()); }
// The force flag stays set for later built-in calls until overwrite_off or another
// clear_builtin_overwrite call.
void overwrite_on() { force_builtin_overwrite(); }
void overwrite_off() { clear_builtin_overwrite(); }
void candidate_in_path() { flag(has_active_candidate_in_path(barg(0))); }
// Path 0 stands for the current place, so this is candidate_in_path with a fixed argument.
void candidate_here() { flag(has_active_candidate_in_path(0)); }
void no_candidate_in_path() { flag(!has_active_candidate_in_path(barg(0))); }
void no_candidate_here() { flag(!has_active_candidate_in_path(0)); }
void best_call() { bresult(best_candidate_call(bseat())); }

}  // namespace

// Columns are position, handler, variant, kind, result type, parameter count and parameter types.
// The position alone decides where a row lands, and it must match the name's index in
// kBuiltinNames. For the round-call rows the variant is the seat offset, which runs 0, 2, 1, 3
// because the names go own, partner, left, right.
const builtin_row kAuctionRows[] = {
    {0, bid_round, 0, 1, T_BIDROUND, 0, {}},
    {1, bid_round_after_passes, 0, 1, T_BIDROUND, 0, {}},
    {2, rho_bid_round_after_passes, 0, 1, T_BIDROUND, 0, {}},
    {3, bid_position, 0, 1, T_BIDPOSITION, 1, {T_PLAYER}},
    {4, level_in_force, 0, 1, T_LEVEL, 0, {}},
    {5, level_of, 0, 1, T_LEVEL, 1, {T_BID}},
    {6, strain_of, 0, 1, T_TRUMP, 1, {T_BID}},
    {7, seat_number, 0, 1, T_PLAYER, 0, {}},
    {8, strain_in_force, 0, 1, T_TRUMP, 0, {}},
    {9, declarer, 0, 1, T_PLAYER, 0, {}},
    {10, round_strain, 0, 1, T_TRUMP, 0, {}},
    {11, this_round_call, 0, 1, T_BID, 0, {}},
    {12, previous_call, 0, 1, T_BID, 0, {}},
    {13, round_strain, 2, 1, T_TRUMP, 0, {}},
    {14, this_round_call, 2, 1, T_BID, 0, {}},
    {15, previous_call, 2, 1, T_BID, 0, {}},
    {16, round_strain, 1, 1, T_TRUMP, 0, {}},
    {17, this_round_call, 1, 1, T_BID, 0, {}},
    {18, previous_call, 1, 1, T_BID, 0, {}},
    {19, round_strain, 3, 1, T_TRUMP, 0, {}},
    {20, this_round_call, 3, 1, T_BID, 0, {}},
    {21, previous_call, 3, 1, T_BID, 0, {}},
    {22, opponent_strain, 0, 1, T_TRUMP, 0, {}},
    {23, opponent_round_call, 0, 1, T_BID, 0, {}},
    {24, call_kind, 0, 4, T_BIDKIND, 0, {}},
    {25, call_kind, 2, 4, T_BIDKIND, 0, {}},
    {26, call_kind, 1, 4, T_BIDKIND, 0, {}},
    {27, call_kind, 3, 4, T_BIDKIND, 0, {}},
    {28, opponent_call_kind, 0, 4, T_BIDKIND, 0, {}},
    {29, bid_before_partner, 0, 1, T_BOOL, 0, {}},
    {30, has_round_bid, 0, 1, T_BOOL, 0, {}},
    {31, has_round_bid, 2, 1, T_BOOL, 0, {}},
    {32, has_round_bid, 1, 1, T_BOOL, 0, {}},
    {33, has_round_bid, 3, 1, T_BOOL, 0, {}},
    {34, opponent_has_bid, 0, 1, T_BOOL, 0, {}},
    {35, opener, 0, 1, T_BOOL, 1, {T_PLAYER}},
    {36, bid_since, 1, 1, T_BOOL, 2, {T_PLAYER, T_INT}},
    {37, bid_since_no_doubles, 1, 1, T_BOOL, 2, {T_PLAYER, T_INT}},
    {38, has_bid, 0, 1, T_BOOL, 1, {T_PLAYER}},
    {39, has_bid_no_doubles, 0, 1, T_BOOL, 1, {T_PLAYER}},
    {40, first_to_name, 0, 1, T_BOOL, 2, {T_PLAYER, T_BID}},
    {41, sequence, 0, 1, T_BOOL, 101, {T_BID}},
    {42, sequence, 1, 1, T_BOOL, 101, {T_BID}},
    {43, sequence, 2, 1, T_BOOL, 101, {T_BID}},
    {44, sequence, 3, 1, T_BOOL, 101, {T_BID}},
    {45, sequence, 4, 1, T_BOOL, 101, {T_BID}},
    {46, sequence, 5, 1, T_BOOL, 101, {T_BID}},
    {47, vulnerable, 0, 1, T_BOOL, 1, {T_TEAM}},
    {48, scoring, 0, 1, T_SCORING, 0, {}},
    {49, scores_game, 0, 1, T_BOOL, 2, {T_TEAM, T_BID}},
    {50, other_major, 0, 1, T_MAJOR, 1, {T_MAJOR}},
    {51, other_minor, 0, 1, T_MINOR, 1, {T_MINOR}},
    {52, suit_below, 0, 1, T_SUIT, 1, {T_SUIT}},
    {53, suit_two_away, 0, 1, T_SUIT, 1, {T_SUIT}},
    {54, suit_above, 0, 1, T_SUIT, 1, {T_SUIT}},
    {55, suit_two_away, 0, 1, T_SUIT, 1, {T_SUIT}},
    {56, between_cyclic, 0, 1, T_BOOL, 3, {T_TRUMP, T_TRUMP, T_TRUMP}},
    {57, protocol_on, 0, 1, T_BOOL, 0, {}},
    {58, rule_relation, 0, 1, T_PLAYER, 0, {}},
    {59, repeat_count, 0, 1, T_INT, 0, {}},
    {60, current_strain, 0, 1, T_SUIT, 0, {}},
    {61, current_level, 0, 1, T_LEVEL, 0, {}},
    {62, overwrite_on, 0, 1, T_VOID, 0, {}},
    {63, overwrite_off, 0, 1, T_VOID, 0, {}},
    {64, candidate_in_path, 0, 1, T_BOOL, 1, {T_INT}},
    {65, candidate_here, 0, 1, T_BOOL, 0, {}},
    {66, no_candidate_in_path, 0, 1, T_BOOL, 1, {T_INT}},
    {67, no_candidate_here, 0, 1, T_BOOL, 0, {}},
    {68, best_call, 0, 1, T_BID, 0, {}},
};
// Derived from the array, so fill_table picks up an added row without a second edit.
const int kAuctionRowCount = sizeof kAuctionRows / sizeof kAuctionRows[0];
