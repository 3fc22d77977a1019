// Built-ins for a seat's suits and shape, trick and loser estimates, card
// probabilities, honours, controls and stoppers, and the opening and
// overcall records.
#include "bidding/bid_context.h"
#include "bidding/builtin_table.h"
#include "bidding/know_estimates.h"
#include "bidding/know_updates.h"
#include "core/auction.h"
#include "core/log.h"

namespace {

// Answers rule conditions about a seat's hand and records what a call tells about it. Each
// function is a thin adapter: it takes its arguments with barg, picks a seat, calls one query or
// update elsewhere, and hands an answer back through bresult, while the recording functions give
// no result. The current argument block is shared state, so it must describe the row being run
// before the function starts. The table at the end ties ids to functions, and its variant lets one
// function serve several rows.
const int SUIT_NONE = 255;

// Adds the row's variant to the evaluating seat: 0 is the seat itself and 2 its partner. Functions
// that call bseat instead leave the variant free for another use, such as the kind of control.
int who() { return bvseat(); }
// Folds every nonzero answer to 1, so a query that returns a count or level still gives a plain
// truth value.
void flag(int b) { bresult(b ? 1 : 0); }

void longest() { bresult(longest_suit(bseat(), 0)); }
void second_longest() { bresult(second_longest_suit(bseat(), 0)); }
void shortest() { bresult(shortest_suit(bseat(), 0)); }
void second_shortest() { bresult(second_shortest_suit(bseat(), 0)); }
// The last argument is 1 here and in the partner queries below, and 0 where the evaluating seat's
// own cards are asked about.
void seat_longest() { bresult(longest_suit(who(), 1)); }
void shape() { bresult(get_shape(who(), true)); }
void pattern() { bresult(get_shape(who(), false)); }
// The four arguments go on in row order as one pattern, so a caller must supply all four lengths
// together.
void set_shape() { set_know_pattern(bseat(), barg(0), barg(1), barg(2), barg(3)); }

void tricks() { bresult(hand_tricks(bseat(), barg(0), barg(1))); }
void tricks_in_suit() { bresult(suit_tricks(bseat(), barg(0), barg(1))); }
void side_tricks() { bresult(pair_tricks(bseat(), barg(0), barg(1))); }
void side_suit_tricks() { bresult(pair_suit_tricks(bseat(), barg(0), barg(1))); }
void losers() { bresult(hand_losers(who(), barg(0), barg(1) != 0)); }
void suit_losers() { bresult(hand_suit_losers(who(), barg(0), barg(1))); }
void side_losers() { bresult(pair_losers(bseat(), barg(0), barg(1))); }
void side_suit_losers() { bresult(pair_suit_losers(bseat(), barg(0), barg(1))); }

// A card code's suit (the suit test of card codes) and rank.
int code_suit(int card) { return card & 0xc3; }
// The low two bits of a code are the suit and the bits above them the rank: 51 gives suit 51 &
// 0xc3 = 3 and rank 51 / 4 = 12. The mask 0xc3 also keeps bits 6 and 7, so codes 64 to 255 yield a
// suit above 3.
int code_rank(int card) { return (card & 0xff) / 4; }
void card_prob() { bresult(get_card_prob(who(), code_suit(barg(0)), code_rank(barg(0)))); }
void set_card_prob() {
  int suit = code_suit(barg(0));
  // Code 64, for instance, gives suit 64, which is no real suit; such a code records nothing and
  // raises no error.
  if (suit > 3) return;
  set_know_card_prob(bseat(), suit, code_rank(barg(0)), barg(1));
}

// The variant is the kind of control asked for, not a seat offset, which is why the seat comes
// from bseat and partner_control names bpartner outright.
void has_control() { flag(has_suit_control(bseat(), barg(0), builtin_block().variant, 0)); }
void set_control() { set_know_control(bseat(), barg(0), builtin_block().variant); }
void partner_control() { flag(has_suit_control(bpartner(), barg(0), builtin_block().variant, 1)); }
void cue_control() {
  int s = bseat();
  flag(may_cue_suit(s, get_strain_at_turn(s), barg(0), barg(1), builtin_block().variant));
}
void set_cue_controls() {
  int s = bseat();
  int rho = get_round_call(s, 3);
  // A call's strain is its code modulo 16, and only 0 to 4 are strains: code 35 gives 3. The call
  // at offset 3 decides if there is one (255 means none) and it names a strain; after a call with
  // remainder 5 or more, the strain is taken from the call at offset 2.
  int t = rho != 255 && rho % 16 < 5 ? rho % 16 : get_round_call(s, 2) % 16;
  set_know_cue_controls(s, barg(0), barg(1), t, builtin_block().variant);
}

void top_cards() { bresult(count_top_honours(bseat(), barg(0), barg(1), 0)); }
void set_honour_range() { set_know_honours(bseat(), barg(0), barg(1), barg(2), barg(3)); }
void rank_count() { bresult(count_rank(bseat(), barg(0), 0)); }
void partner_rank_count() { bresult(count_rank(bpartner(), barg(0), 1)); }
// One count serves as both lower and upper bound, which makes it exact; the _range forms pass two.
// Counts are in tenths, so 20 means two cards. SUIT_NONE fills the suit place when the count is
// for the whole hand.
void set_rank_count() { set_know_aces_kings(bseat(), barg(0), barg(1), barg(1), SUIT_NONE); }
void set_rank_count_range() { set_know_aces_kings(bseat(), barg(0), barg(1), barg(2), SUIT_NONE); }
void set_suit_rank_count() { set_know_aces_kings(bseat(), barg(0), barg(1), barg(1), barg(2)); }
void set_suit_rank_count_range() {
  set_know_aces_kings(bseat(), barg(0), barg(1), barg(2), barg(3));
}
// Here too the single count is passed twice, as minimum and maximum. SUIT_NONE marks the second
// suit place as unused.
void set_holding() { set_know_key_cards(bseat(), barg(0), barg(1), barg(1), barg(2), SUIT_NONE); }
void set_holding_range() {
  set_know_key_cards(bseat(), barg(0), barg(1), barg(2), barg(3), SUIT_NONE);
}
void set_holding_second() {
  set_know_key_cards(bseat(), barg(0), barg(1), barg(1), barg(2), barg(2));
}
void set_holding_range_second() {
  set_know_key_cards(bseat(), barg(0), barg(1), barg(2), barg(3), barg(3));
}
// Suit pairs of a key-card answer: at most six are counted; the answer sets
// the aces (variant 12) or kings (11) to exactly two.
void set_value_roman() {
  // Only the number of pairs is tracked. With no arguments the loop does not run, yet the update
  // after it is still made.
  int pairs = 0;
  for (int i = 0; i < builtin_block().count; i += 2) {
    // Tested before the grouping check, so each pair from the seventh on is logged and skipped
    // without being examined further.
    if (pairs == 6) {
      log_message(LOG_SYSERR, "%s: Too many suit_pairs\n", "exec_set_value_roman");
      continue;
    }
    // Catches an odd argument count: with 5 words the third pass has i = 4, and 4 + 1 >= 5 shows
    // that the pair lacks its second suit.
    if (i + 1 >= builtin_block().count) builtin_grouping_error("exec_set_value_roman", i, pairs);
    pairs++;
  }
  // The variant goes in as the rank, and 20 as both bounds gives exactly two in tenths, whichever
  // suits were listed.
  set_know_aces_kings(bseat(), builtin_block().variant, 20, 20, SUIT_NONE);
}
void controls() { bresult(count_controls(bseat(), 0)); }
// Minimum and maximum are moved by separate updates, so a rule may tighten one side and leave the
// other alone; bforce is handed on with each.
void set_min_controls() { raise_know_controls_min(bseat(), barg(0), bforce()); }
void set_max_controls() { lower_know_controls_max(bseat(), barg(0), bforce()); }
void controls_with_shortness() { bresult(count_controls_short(bseat(), barg(0), 0)); }
void set_min_suit_controls() { raise_know_min_ctrls(bseat(), barg(0), barg(1), bforce()); }
void set_stopper() { set_know_stopper(bseat(), barg(0), barg(1), false); }
void set_strict_flags() { set_know_range_flags(bseat(), barg(0), barg(1)); }

// Whether the seat's known cards would have opened or overcalled with the call.
void would_open() { flag(check_know_open(bseat(), barg(0), barg(1))); }
// Takes the same three calls and position as set_overcall and no_overcall, so one description can
// be tested, recorded or excluded.
void would_overcall() { flag(check_know_overcall(bseat(), barg(0), barg(1), barg(2), barg(3))); }
void set_open_call() { set_know_open_call(bseat(), barg(0), barg(1)); }
void set_overcall() { set_know_overcall(bseat(), barg(0), barg(1), barg(2), barg(3)); }
void no_overcall() { add_know_no_overcall(bseat(), barg(0), barg(1), barg(2), barg(3)); }

// Short names keep a table row on one line. They sit in the unnamed namespace, so the other
// built-in files can define their own S or V without a clash.
const uint8_t S = T_SUIT, X = T_TRUMP, K = T_TRICKKIND, I = T_INT, R = T_VALUE, V = T_VOID,
              B = T_BID, D = T_DISTRIB, TR = T_TRICKS;

}  // namespace

// The argument count and types of a row must match the barg indexes its function reads: set_shape
// reads 0 to 3 and so lists four. Ids jump from 222 to 233 because 223 to 232 belong to the choice
// table, so check both before giving out a new id.
const builtin_row kHandRows[] = {
    {162, longest, 0, 2, S, 0, {}},
    {163, second_longest, 0, 2, S, 0, {}},
    {164, shortest, 0, 2, S, 0, {}},
    {165, second_shortest, 0, 2, S, 0, {}},
    {166, seat_longest, 2, 4, S, 0, {}},
    {167, seat_longest, 1, 4, S, 0, {}},
    {168, seat_longest, 3, 4, S, 0, {}},
    {169, shape, 0, 2, D, 0, {}},
    {170, shape, 2, 4, D, 0, {}},
    {171, shape, 1, 4, D, 0, {}},
    {172, shape, 3, 4, D, 0, {}},
    {173, set_shape, 0, 3, V, 4, {I, I, I, I}},
    {174, pattern, 0, 2, D, 0, {}},
    {175, pattern, 2, 4, D, 0, {}},
    {176, pattern, 1, 4, D, 0, {}},
    {177, pattern, 3, 4, D, 0, {}},
    {178, tricks, 0, 2, TR, 2, {K, X}},
    {179, tricks_in_suit, 0, 2, TR, 2, {K, S}},
    {180, side_tricks, 0, 4, TR, 2, {K, X}},
    {181, side_suit_tricks, 0, 4, TR, 2, {K, S}},
    {182, losers, 0, 2, TR, 2, {K, X}},
    {183, losers, 2, 4, TR, 2, {K, X}},
    {184, suit_losers, 0, 2, TR, 2, {K, S}},
    {185, suit_losers, 2, 4, TR, 2, {K, S}},
    {186, side_losers, 0, 4, TR, 2, {K, X}},
    {187, side_suit_losers, 0, 4, TR, 2, {K, S}},
    {188, card_prob, 0, 2, I, 1, {T_CARD}},
    {189, card_prob, 2, 4, I, 1, {T_CARD}},
    {190, set_card_prob, 0, 3, V, 2, {T_CARD, I}},
    {191, has_control, 1, 2, T_BOOL, 1, {S}},
    {192, set_control, 1, 3, V, 1, {S}},
    {193, partner_control, 1, 4, T_BOOL, 1, {S}},
    {194, has_control, 2, 2, T_BOOL, 1, {S}},
    {195, set_control, 2, 3, V, 1, {S}},
    {196, partner_control, 2, 2, T_BOOL, 1, {S}},
    {197, set_control, 9, 3, V, 1, {S}},
    {198, cue_control, 1, 2, T_BOOL, 2, {S, S}},
    {199, set_cue_controls, 1, 3, V, 2, {S, S}},
    {200, cue_control, 2, 2, T_BOOL, 2, {S, S}},
    {201, set_cue_controls, 2, 3, V, 2, {S, S}},
    {202, top_cards, 0, 2, I, 2, {S, R}},
    {203, set_honour_range, 0, 3, V, 4, {S, R, I, I}},
    {204, rank_count, 0, 2, I, 1, {R}},
    {205, partner_rank_count, 0, 4, I, 1, {R}},
    {206, set_rank_count, 0, 3, V, 2, {R, I}},
    {207, set_rank_count_range, 0, 3, V, 3, {R, I, I}},
    {208, set_suit_rank_count, 0, 3, V, 3, {R, I, S}},
    {209, set_suit_rank_count_range, 0, 3, V, 4, {R, I, I, S}},
    {210, set_holding, 0, 3, V, 3, {R, I, S}},
    {211, set_holding_range, 0, 3, V, 4, {R, I, I, S}},
    {212, set_holding_second, 0, 3, V, 3, {R, I, S}},
    {213, set_holding_range_second, 0, 3, V, 4, {R, I, I, S}},
    {214, set_value_roman, 12, 3, V, 102, {S, S}},
    {215, set_value_roman, 11, 3, V, 102, {S, S}},
    {216, controls, 0, 2, I, 0, {}},
    {217, set_min_controls, 0, 3, V, 1, {I}},
    {218, set_max_controls, 0, 3, V, 1, {I}},
    {219, controls_with_shortness, 0, 2, I, 1, {S}},
    {220, set_min_suit_controls, 0, 3, V, 2, {S, I}},
    {221, set_stopper, 0, 3, V, 2, {S, T_SYMBOL}},
    {222, set_strict_flags, 0, 3, V, 2, {X, T_SYMBOL}},
    {233, would_open, 0, 4, T_BOOL, 2, {B, T_BIDPOSITION}},
    {234, would_overcall, 0, 4, T_BOOL, 4, {B, B, B, T_BIDPOSITION}},
    {235, set_open_call, 0, 3, V, 2, {B, T_BIDPOSITION}},
    {236, set_overcall, 0, 3, V, 4, {B, B, B, T_BIDPOSITION}},
    {237, no_overcall, 0, 3, V, 4, {B, B, B, T_BIDPOSITION}},
};
// Taken from the array itself, so an added row is counted without another edit.
const int kHandRowCount = sizeof kHandRows / sizeof kHandRows[0];
