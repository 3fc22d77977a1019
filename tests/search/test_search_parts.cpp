// Bound stack, position tables, search control and the per-trick analysis.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/alpha_search.h"
#include "search/base/bound_stack.h"
#include "search/base/position_tables.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "tests/search/search_fixture.h"

// An entry is opened by push_tm_select for one side, and set_tm_min records a result already
// secured at it. The window read by get_tm_bounds combines the entries below the top, so the order
// of pushes and minimums decides the numbers checked here.
TEST(BoundStack, WindowsCutWithTheirMarks) {
  reset_search_control();
  reset_tm_select(5);
  push_tm_select(0);
  int side, low, high;
  get_tm_bounds(&side, &low, &high);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 5);
  trick_pair out = tp_make(0, 0);
  EXPECT_FALSE(test_tm_bounds(2, tp_make(3, 0), &out));
  ASSERT_TRUE(test_tm_bounds(2, tp_make(5, 0), &out));
  // With five tricks N/S have reached the upper edge. The two tricks left are credited to E/W, so
  // the cut reports the least N/S can end with.
  EXPECT_EQ(out.ns, 0);
  EXPECT_EQ(out.ew, 2);
  EXPECT_EQ(out.marks, 1);
  // Window 4..6 for N/S: one trick so far and three left cannot reach it.
  set_tm_min(tp_make(0, 0), tp_make(4, 3));
  push_tm_select(1);
  // This result is recorded at an entry for side 1, so for side 0 it limits from above. Together
  // with the earlier 4-3 it gives side 0 the window 4..6.
  set_tm_min(tp_make(0, 0), tp_make(6, 1));
  push_tm_select(0);
  get_tm_bounds(&side, &low, &high);
  EXPECT_EQ(low, 4);
  EXPECT_EQ(high, 6);
  // One trick plus three left makes 4, which merely equals the lower edge, and that is enough to
  // cut. Here the tricks left are credited to N/S, the most they could still take.
  ASSERT_TRUE(test_tm_bounds(3, tp_make(1, 0), &out));
  EXPECT_EQ(out.ns, 3);
  EXPECT_EQ(out.ew, 0);
  EXPECT_EQ(out.marks & 4, 4);
  // Empty window: always cut low.
  set_tm_min(tp_make(0, 0), tp_make(7, 0));
  get_tm_bounds(&side, &low, &high);
  // Side 0 is still on top, yet the three tricks go to E/W, unlike the ordinary low cut above that
  // gave them to N/S.
  ASSERT_TRUE(test_tm_bounds(3, tp_make(2, 0), &out));
  EXPECT_EQ(out.ew, 3);
  pop_tm_select();
  EXPECT_EQ(get_tm_top_side(), 1);
}

TEST(BoundStack, DepthLimitIsAFault) {
  clear_search_abandoned();
  reset_tm_select(13);
  // After a reset there is room for 47 pushes; the next one raises the abandoned flag.
  for (int k = 0; k < 47; k++) push_tm_select(k & 1);
  EXPECT_FALSE(is_search_abandoned());
  push_tm_select(0);
  EXPECT_TRUE(is_search_abandoned());
  clear_search_abandoned();
  // Exactly 47 pops succeed, which shows that the refused push did not count towards the depth.
  // The pop after them would go below the base entry and raises the flag too.
  for (int k = 0; k < 47; k++) pop_tm_select();
  EXPECT_FALSE(is_search_abandoned());
  pop_tm_select();
  EXPECT_TRUE(is_search_abandoned());
}

TEST(BoundStack, TestAfterAddsTheCutToThePartialResult) {
  reset_tm_select(6);
  push_tm_select(1);
  set_tm_min(tp_make(0, 0), tp_make(2, 4));
  int side, low, high;
  get_tm_bounds(&side, &low, &high);
  trick_pair io = tp_make(1, 0);   // N/S sure of one trick of four
  // E/W have one trick and can add three, since N/S are sure of one of the four. That makes 4, no
  // more than the 2-4 result already gives them, so it cuts and io becomes 1-3: the sure trick is
  // kept and the other three are added.
  EXPECT_TRUE(test_tm_bounds_after(4, tp_make(1, 1), &io));
  EXPECT_EQ(io.ns, 1);
  EXPECT_EQ(io.ew, 3);
  EXPECT_EQ(io.marks, 8);
}

TEST(SearchControl, ChoiceLimits) {
  reset_search_control();
  set_trick_rm_alpha(3, 0);
  set_first_choices(2);
  // With the horizon at 3, four is close enough to leave the choice open, as 13 covers any hand.
  // Larger numbers get tighter limits, and at 9 the two limits differ.
  struct { int n; int follow, other; } cases[] = {{13, 1, 1}, {4, 13, 13}, {9, 1, 2}, {7, 3, 3}};
  for (auto& c : cases) {
    set_nr_choices(c.n, 0);
    EXPECT_EQ(search_state().follow_limit, c.follow) << c.n;
    EXPECT_EQ(search_state().other_limit, c.other) << c.n;
  }
  // The same 13 with the second argument set allows 2 following cards instead of 1, the number
  // handed to set_first_choices.
  set_nr_choices(13, 1);
  EXPECT_EQ(search_state().follow_limit, 2);
  EXPECT_EQ(search_state().one_suit, 1);
}

TEST(SearchControl, LoweringTheHorizonOncePerDeal) {
  reset_search_control();
  set_trick_rm_alpha(4, 0);
  // A work count of 100 against the limit of 50 is what makes the lowering due.
  search_state().alpha_work_count = 100;
  lower_trick_rm_alpha(50);
  EXPECT_EQ(get_trick_rm_alpha(), 3);
  lower_trick_rm_alpha(50);
  EXPECT_EQ(get_trick_rm_alpha(), 3);
  // Clearing the mark allows another lowering in this deal, so what holds the horizon now is its
  // floor.
  search_state().lowered = 0;
  lower_trick_rm_alpha(50);
  EXPECT_EQ(get_trick_rm_alpha(), 3);   // never below 3
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory model fixes the size of the tables; the purge test relies on the 10000 entries it
    // gives.
    set_memory_model(1, 'T');
    setup_search(NOTRUMP, SOUTH);
    std::mt19937 rng(3);
    push_deal(deal_from_layout(random_layout(rng, 5)));
  }
  // Balances the push_deal in SetUp, so that no deal is left for the next test.
  void TearDown() override { pop_deal(); }
};

TEST_F(TableTest, WindowsDecideWhetherAStoredResultFits) {
  // The result 3-2 was found for side 0 in the window 3..7, so it answers side 0 for windows
  // inside that one: 4..6 fits, while 2..6 and 3..8 each stick out at one end.
  insert_phand(NORTH, tp_make(1, 0), tp_make(3, 2), 0, 3, 7, 10);
  // Side 255 with the window 0..13 marks a result that holds without bounds, so it serves a
  // question from any side.
  insert_phand(EAST, tp_make(1, 0), tp_make(1, 4), 255, 0, 13, 10);
  struct { int leader, side, low, high; bool hit; } cases[] = {
      {NORTH, 0, 4, 6, true}, {NORTH, 0, 2, 6, false}, {NORTH, 1, 4, 6, false},
      {NORTH, 0, 3, 8, false}, {EAST, 1, 5, 6, true}, {EAST, 255, 0, 13, true}};
  for (auto& c : cases) {
    trick_pair out = tp_make(0, 0);
    uint64_t work = 0;
    EXPECT_EQ(find_phand(c.leader, tp_make(1, 0), &out, c.side, c.low, c.high, &work), c.hit)
        << c.leader << " " << c.low << ".." << c.high;
    if (c.hit) {
      EXPECT_EQ(work, 10u);
    }
  }
  trick_pair out;
  uint64_t work;
  // The tricks taken so far are part of the key: 0-1 finds nothing although leader, side and
  // window would fit.
  EXPECT_FALSE(find_phand(NORTH, tp_make(0, 1), &out, 0, 4, 6, &work));
}

TEST_F(TableTest, FullTablePurgesOldEntriesOrClears) {
  position_table_stats st = get_phand_stats();
  ASSERT_EQ(st.capacity, 10000);
  // The keys repeat after 252 inserts, yet the count reaches 9999: a repeated key takes a new
  // entry rather than replacing the old one. That leaves the table one short of its capacity.
  for (int k = 0; k < 9999; k++) insert_phand(k & 3, tp_make(k % 7, k / 7 % 9), tp_make(0, 0), 255, 0, 13, 1);
  EXPECT_EQ(get_phand_stats().filled, 9999);
  trick_pair out;
  uint64_t work;
  // Hit entries survive the purge that the next insert makes; the rest go.
  for (int k = 0; k < 8; k++)
    ASSERT_TRUE(find_phand(9998 & 3, tp_make(9998 % 7, 9998 / 7 % 9), &out, 255, 0, 13, &work));
  // Tricks 8-8 cannot come from the loop above, where the first number stays below 7, so this
  // insert is a new position.
  insert_phand(0, tp_make(8, 8), tp_make(0, 0), 255, 0, 13, 1);
  EXPECT_LT(get_phand_stats().filled, 100);
  // For k = 9998 the key is leader 2 with tricks 2-6, the one the eight lookups kept in use.
  EXPECT_TRUE(find_phand(9998 & 3, tp_make(9998 % 7, 9998 / 7 % 9), &out, 255, 0, 13, &work));
  // Nothing old enough to go: the cache starts afresh instead of ending the program.
  for (int k = 0; k < 30000; k++) insert_phand(1, tp_make(3, 3), tp_make(0, 0), 255, 0, 13, 1);
  EXPECT_FALSE(is_search_abandoned());
  EXPECT_GT(get_phand_stats().filled, 0);
}

TEST(ExactSearch, LastTrickAndEqualCards) {
  card_layout l = layout_from_text("A", "K", "2", "3");
  setup_search(NOTRUMP, SOUTH);
  push_deal(deal_from_layout(l));
  do_init_alpha(1);
  // East leads the king, and North's ace takes the only trick.
  trick_pair r = alpha_search(EAST, 1, tp_make(0, 0), 0);
  EXPECT_EQ(r.ns, 1);
  EXPECT_EQ(r.ew, 0);
  pop_deal();
  // With AK in one hand only the king is tried: the work is that of one line.
  card_layout m = layout_from_text("AK", "32", "54", "76");
  setup_search(NOTRUMP, SOUTH);
  push_deal(deal_from_layout(m));
  reset_tm_select(2);
  trick_pair out = tp_make(0, 0);
  calc_scen_tricks(NORTH, 2, tp_make(0, -1), &out, 0);
  EXPECT_EQ(out.ns, 2);
  EXPECT_EQ(out.ew, 0);
  pop_deal();
  // Starting from 5-5 shows that a call with no tricks left overwrites the result with zeros
  // instead of leaving it alone.
  trick_pair zero = tp_make(5, 5);
  calc_scen_tricks(NORTH, 0, tp_make(0, 0), &zero, 0);
  EXPECT_EQ(zero.ns, 0);
  EXPECT_EQ(zero.ew, 0);
}

TEST(Results, BetterResultRules) {
  set_suit_context(SPADES, NORTH);   // N/S declare
  search_result a = {7, 6, 1, 0, 255, 0, 0}, b = {6, 7, 3, 0, 255, 0, 0};
  // The sums decide, 7 against 6, although b has the higher local count. For East the same
  // comparison turns round.
  EXPECT_TRUE(is_better_result(1, NORTH, 0, card_code(3, HEARTS), a, card_code(4, HEARTS), b));
  EXPECT_FALSE(is_better_result(1, EAST, 0, card_code(3, HEARTS), a, card_code(4, HEARTS), b));
  // Equal sums: same suit with a trick in progress compares 4 x sum + local.
  search_result c = {7, 6, 2, 0, 255, 0, 0};
  // c gives 4 x 7 + 2 = 30 against 4 x 7 + 1 = 29 for a, so the local trick breaks the tie.
  EXPECT_TRUE(is_better_result(1, NORTH, 1, card_code(3, HEARTS), c, card_code(4, HEARTS), a));
  // Different suits fall through to the score.
  search_result d = {7, 6, 0, 0, 255, 420, 0}, e = {7, 6, 5, 0, 255, 400, 0};
  // By sum and local e would lead with 33 to 28, but the suits differ and the score 420 beats 400.
  // East, defending, prefers the lower score.
  EXPECT_TRUE(is_better_result(1, NORTH, 1, card_code(3, HEARTS), d, card_code(4, CLUBS), e));
  EXPECT_FALSE(is_better_result(1, EAST, 1, card_code(3, HEARTS), d, card_code(4, CLUBS), e));
  EXPECT_STREQ(format_search_result(d), "s 420  sum 07 06  loc 0 0  ");
  // A score of 0 drops the "s" part, and a winner of 255, as in d, drops the "w" part.
  search_result w = {3, 1, 1, 0, 2, 0, 0};
  EXPECT_STREQ(format_search_result(w), "sum 03 01  loc 1 0  w S ");
}

TEST(Results, TraceTexts) {
  reset_search_control();
  search_state().trace_depth = -3;
  EXPECT_STREQ(get_trace_indent(), "");
  // The indent is clamped at both ends: a negative depth gives no blanks and a large one stops at
  // 40.
  search_state().trace_depth = 55;
  EXPECT_EQ(strlen(get_trace_indent()), 40u);
  // Both texts are compared after the second call, so successive calls must not share one buffer.
  // Marks are printed when they are not zero.
  const char* a = format_trick_move(tp_make(3, 2));
  trick_pair m = tp_make(1, 4);
  m.marks = 5;
  const char* b = format_trick_move(m);
  EXPECT_STREQ(a, "t:3-2");
  EXPECT_STREQ(b, "t:1-4,m5");
  const byte holders[] = {NORTH, EAST, SOUTH, WEST};
  // Each group is an index into holders followed by the owners allowed there; 254 ends a group and
  // 255 the list. Here entry 0 may be North or South and entry 1 must be East.
  const byte ok[] = {0, NORTH, SOUTH, 254, 1, EAST, 255};
  // Entry 0 is North but only East is allowed. The second group fits, so one failing group is
  // enough to refuse the list.
  const byte bad[] = {0, EAST, 254, 1, EAST, 255};
  EXPECT_TRUE(match_owner_lists(holders, ok));
  EXPECT_FALSE(match_owner_lists(holders, bad));
}

namespace {
std::string g_logged;
// Appends, so g_logged has to be cleared before each text that is checked.
void capture_log(const char* text, bool) { g_logged += text; }
}  // namespace

TEST(Results, TrickLinesAndDynamicStates) {
  // Seat pairs alternate between two buffers.
  const char* p1 = format_seat_pair(NORTH | EAST << 8);
  const char* p2 = format_seat_pair(SOUTH | WEST << 8);
  EXPECT_STREQ(p1, "N~E ");
  EXPECT_STREQ(p2, "S~W ");
  // The values are packed a byte each, lowest first: four codes in the first word, then the two
  // "tf" numbers and the four "no" numbers, which run over into the third word.
  EXPECT_STREQ(format_dyna_state(3 | EAST << 8 | 2 << 16 | 1 << 24, 1 | 2 << 8 | 3 << 16 | 4 << 24, 5 | 6 << 8),
               "DB E QUI TRI  tf N 1 E 2 ; no 3 4 5 6");
  // Codes without a text, here 9 and 5, print question marks instead of failing.
  EXPECT_STREQ(format_dyna_state(9 | 5 << 16, 0, 0), "?? N ?O? 000  tf N 0 E 0 ; no 0 0 0 0");
  reset_log_state();
  set_log_channel_flags(LOG_PLAY_GENER, 4, true, false, false);
  set_log_monitor_sink(capture_log);
  g_logged.clear();
  reset_search_control();
  // Cards are stored by seat but printed from the leader on: West, North, East, South. The star
  // follows the winner's card, and 255 for South, who has not played, prints as XX.
  search_trick t = {{(byte)card_from_text("SA"), (byte)card_from_text("S2"), 255, (byte)card_from_text("S3")},
                    {0, 0, 0, 2}, WEST, NORTH, 3, (uint16_t)(255 | WEST << 8), (uint16_t)(WEST | NORTH << 8)};
  log_search_trick(LOG_PLAY_GENER, &t, 1);
  EXPECT_NE(g_logged.find(" W: S3 equal SA* S2 XX tm N/S  n ?~W  p W~N \n"), std::string::npos) << g_logged;
  g_logged.clear();
  t.played = 0;
  log_search_trick(LOG_PLAY_GENER, &t, 0);
  EXPECT_NE(g_logged.find(" NEW\n"), std::string::npos) << g_logged;
  // Takes the sink out again so that later tests do not write into g_logged.
  set_log_monitor_sink(nullptr);
  reset_log_state();
}

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { set_memory_model(1, 'T'); }
};

TEST_F(AnalysisTest, EqualCardsAreCopiedFromTheEntryBefore) {
  card_layout l = layout_from_text("AK2.-.-.-", "QJ3.-.-.-", "-.AKQ.-.-", "-.JT9.-.-");
  setup_search(NOTRUMP, NORTH);
  prepare_analysis(l, NOTRUMP, NORTH, NORTH, nullptr, 0);
  search_deal d = deal_from_layout(l);
  ASSERT_EQ(analyse_trick_p_q(&d), 0);
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  EXPECT_EQ(pc->entry[0].card, card_from_text("SA"));
  EXPECT_EQ(pc->entry[1].equal_mark, 2);
  // The king is equal to the ace beside it, so its slot is a copy of the ace's, marked 10; the two
  // results must match byte for byte.
  EXPECT_EQ(row->slot[1].copy_mark, 10);
  EXPECT_EQ(memcmp(&row->slot[1].result, &row->slot[0].result, sizeof(search_result)), 0);
  EXPECT_EQ(pc->entry[2].equal_mark, 0);
  // North cashes the ace and king, then loses the two to East's remaining spade, so N/S take 2 of
  // 3.
  EXPECT_EQ(row->slot[0].result.sum_ns, 2);
  EXPECT_EQ(row->slot[0].result.winner, NORTH);
  EXPECT_EQ(pc->entry[0].winner_count[NORTH], 1);
  EXPECT_GT(row->work_count, 0u);
  EXPECT_EQ(row->analysed, 1);
}

TEST_F(AnalysisTest, FourthHandSlotHoldsTheTrick) {
  // North led the five, East the six, South the seven; West wins with the ace.
  int played[3] = {card_from_text("S5"), card_from_text("S6"), card_from_text("S7")};
  card_layout now = layout_from_text("2.-.-.-", "3.-.-.-", "4.-.-.-", "AK.-.-.-");
  // The three cards on the table have left their hands, but West has still to play to this trick.
  // Two tricks therefore remain, as many as West has cards.
  now.cards_per_hand = 2;
  setup_search(NOTRUMP, NORTH);
  prepare_analysis(now, NOTRUMP, NORTH, NORTH, played, 3);
  search_deal d = deal_from_layout(now);
  ASSERT_EQ(analyse_trick_p_q(&d), 0);
  const deal_result_row* row = get_deal_result_row(0);
  const possible_cards* pc = get_possible_cards();
  EXPECT_EQ(row->slot[0].result.winner, WEST);
  // Both tricks count: the one in progress, won by the ace, and the last, won by the king.
  EXPECT_EQ(row->slot[0].result.sum_ew, 2);
  EXPECT_EQ(row->slot[0].result.sum_ns, 0);
  EXPECT_EQ(pc->entry[1].card, card_from_text("SK"));
  EXPECT_EQ(row->slot[1].copy_mark, 10);
  // West has just two candidates; 255 marks an unused entry.
  EXPECT_EQ(pc->entry[2].card, 255);
  EXPECT_EQ(pc->entry[0].winner_count[WEST], 1);
}

#include "search/pq/scenarios.h"
#include "search/pq/trick_estimates.h"

TEST_F(AnalysisTest, TrickEstimates) {
  // Notrump: out stays, the table is cleared.
  card_layout l = layout_from_text("AKQ.AK.-.-", "432.32.-.-", "765.54.-.-", "T98.76.-.-");
  setup_search(NOTRUMP, NORTH);
  prepare_analysis(l, NOTRUMP, NORTH, NORTH, nullptr, 0);
  first_trick().declaring_side = 0;
  first_trick().tricks_needed = 9;
  push_deal(deal_from_layout(l));
  // A value planted beforehand, so that the zero below proves the clearing.
  estimate_table().tops_i[0] = 9;
  trick_pair out = tp_make(2, 1);
  trump_tricks(NORTH, 5, &out);
  EXPECT_EQ(out.ns, 2);
  EXPECT_EQ(out.ew, 1);
  EXPECT_EQ(estimate_table().tops_i[0], 0);
  // North holds every top card: the estimate decides with all tricks.
  trick_pair est = tp_make(0, 0);
  EXPECT_EQ(via_tt(NORTH, 5, 0, &est), 1);
  // Three spades and two hearts, all top cards in North's own hand, make the five.
  EXPECT_EQ(est.ns, 5);
  // Within the exact horizon the deal is never rejected and the requests say so.
  get_trick_view()->last_dcl_lead = (byte)card_from_text("SA");
  EXPECT_EQ(old_dcl_tops(1, 5, 0), 0);
  for (int suit = 0; suit < 4; suit++) {
    EXPECT_EQ(suit_scenarios(suit).flags[2], 1);
    EXPECT_EQ(suit_scenarios(suit).flags[3], 1);
    for (int b = 6; b <= 9; b++) EXPECT_EQ(suit_scenarios(suit).flags[b], 0);
  }
  pop_deal();
}
