// Decision tree: the node store, evaluation, merging two deals, and the
// correction of equivalent cards.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "tests/search/search_fixture.h"


namespace {

selnode* node(int card, int ns, int ew, selnode* next = nullptr, selnode* child = nullptr) {
  selnode* n = new_selnode();
  n->card = (uint16_t)card;
  n->result[0] = (int8_t)ns;
  n->result[1] = (int8_t)ew;
  n->next = next;
  n->child = child;
  return n;
}

class DecisionTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_memory_model(1, 'T');
    setup_search(NOTRUMP, SOUTH);
    release_select_tree_chunks();
    set_selnode_chunk_limit(0);
    for (int t = 0; t < 14; t++) current_request().tricks_score[t] = 100 * t;
  }
  void TearDown() override {
    set_selnode_chunk_limit(0);
    release_select_tree_chunks();
  }
};

// South leads; West has one card; North chooses between A and B.
const int kLead = 0;    // club two
const int kWest = 4;    // club three
const int kA = 51, kB = 47;

void prepare_lead() {
  trick_view* tv = get_trick_view();
  memset(tv, 0, sizeof(*tv));
  tv->player = SOUTH;
  tv->partner = NORTH;
  tv->declarer = SOUTH;
  tv->trump = NOTRUMP;
  tv->trick = 5;
  memset(tv->card, 255, 4);
  tv->leader = SOUTH;
  tv->winning_seat = SOUTH;
  possible_cards* pc = get_possible_cards();
  memset(pc, 0, sizeof(*pc));
  for (int i = 0; i < 13; i++) pc->entry[i].card = 255;
  pc->entry[0].card = kLead;
  pc->entry[0].tree_wish = 1;
  pc->count = 1;
}

void build_deal(int deal, int a_ns, int b_ns) {
  selnode* north = node(kA, a_ns, 8 - a_ns, node(kB, b_ns, 8 - b_ns));
  int best = a_ns > b_ns ? a_ns : b_ns;
  selnode* west = node(kWest, best, 8 - best, nullptr, north);
  deal_result_row* row = get_deal_result_row(deal);
  memset(row, 0, sizeof(*row));
  row->weight = 1;
  row->slot[0].result.tree_node = selnode_index(west);
  row->slot[0].result.sum_ns = best;
  row->slot[0].result.sum_ew = 8 - best;
}

struct merge_outcome {
  int sums[2];
  int used;
  int changed;
};

// Deal 1 analysed by the algorithm alg1 (deal 0 by the p_q search).
merge_outcome run_merge(int alg1 = 1) {
  reset_select_tree_counts();
  prepare_lead();
  build_deal(0, 7, 4);
  build_deal(1, 3, 5);
  get_deal_result_row(0)->analysed = 1;
  get_deal_result_row(1)->analysed = (uint16_t)alg1;
  for (int d = 0; d < 2; d++) {
    get_analysis_settings()->deal_index = d;
    recalc_deal_results(d, 1);
    EXPECT_EQ(get_tree_deal_kind(d), 0);
  }
  merge_outcome o;
  o.changed = recalc_tree_height(2, 2);
  o.sums[0] = get_deal_result_row(0)->slot[0].result.sum_ns;
  o.sums[1] = get_deal_result_row(1)->slot[0].result.sum_ns;
  o.used = selnode_used();
  return o;
}

}  // namespace

namespace {
// What reached the game log.
std::string g_game_log;
bool capture_game_log(const char* text) {
  g_game_log += text;
  return true;
}
}  // namespace

TEST_F(DecisionTreeTest, ExhaustedStoreAnswersNoneAndRestartsAfterReset) {
  set_selnode_chunk_limit(1);
  for (int i = 0; i < kSelnodeChunk; i++) ASSERT_NE(new_selnode(), nullptr);
  // The full store is the search's own matter: nothing of it in the player's log.
  reset_log_state();
  g_game_log.clear();
  set_log_deal_log_sink(capture_game_log);
  EXPECT_EQ(new_selnode(), nullptr);
  EXPECT_EQ(new_selnode(), nullptr);
  set_log_deal_log_sink(nullptr);
  EXPECT_EQ(g_game_log, "");
  reset_select_tree_counts();
  selnode* n = new_selnode();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(selnode_at(selnode_index(n)), n);
  EXPECT_EQ(selnode_index(n), 1);
  EXPECT_EQ(selnode_at(0), nullptr);
}

TEST_F(DecisionTreeTest, ListValueIsTheMoversBestAndEmptyListsGiveNothing) {
  prepare_lead();
  start_select_tree_moves();
  selnode* empty = node(kA, 0, 0, node(kB, 5, 3));
  trick_pair v = select_tree(0, empty, 0);
  EXPECT_EQ(v.ns, 0);
  EXPECT_EQ(v.ew, 0);

  // South to lead: the better card for N/S wins; the first node's
  // correction moves a trick.
  selnode* list = node(kA, 3, 5, node(kB, 6, 2));
  v = select_tree(0, list, 0);
  EXPECT_EQ(v.ns, 6);
  list->correction[1] = 1;
  v = select_tree(0, list, 0);
  EXPECT_EQ(v.ns, 5);
  EXPECT_EQ(v.ew, 3);

  // Stored results are recomputed from the children (verify 0).
  selnode* west = node(kWest, 1, 7, nullptr, node(kA, 2, 6, node(kB, 4, 4)));
  selnode* south = node(kLead, 1, 7, nullptr, west);
  start_select_tree_moves();
  v = select_tree(0, south, 0);
  EXPECT_EQ(west->result[0], 4);
  EXPECT_EQ(south->result[0], 4);
  EXPECT_EQ(v.ns, 4);
}

TEST_F(DecisionTreeTest, TwoDealsUseTheBetterAverageCard) {
  merge_outcome o = run_merge();
  EXPECT_EQ(get_select_tree_depth(), 2);
  EXPECT_EQ(o.changed, 1);
  EXPECT_FALSE(tree_deal_changed(0));
  EXPECT_TRUE(tree_deal_changed(1));
  EXPECT_EQ(o.sums[0], 7);   // A is the better card in deal 0 already
  EXPECT_EQ(o.sums[1], 3);   // deal 1 must play A too: 5 -> 3
  EXPECT_EQ(get_deal_result_row(1)->slot[0].result.score, 300);
}

TEST_F(DecisionTreeTest, DealsOfAnotherAlgorithmAreNotMerged) {
  merge_outcome o = run_merge(2);
  EXPECT_EQ(o.changed, 0);
  EXPECT_EQ(o.sums[0], 7);
  EXPECT_EQ(o.sums[1], 5);
}

namespace {
std::string g_syserr;
void capture_syserr(const char* text, bool) { g_syserr += text; }
}  // namespace

TEST_F(DecisionTreeTest, SequenceReachingAnotherPlayerIsNotMerged) {
  // North led the club five, East played the six; South's two is the
  // candidate and West completes the trick. In deal 0 West's king wins and
  // West leads the diamond two to North; in deal 1 West has only the three
  // (followed as the same opponent's club), East wins and leads the diamond
  // two to South.
  reset_select_tree_counts();
  prepare_lead();
  trick_view* tv = get_trick_view();
  tv->leader = NORTH;
  tv->card[NORTH] = (byte)card_from_text("C5");
  tv->card[EAST] = (byte)card_from_text("C6");
  tv->played = 2;
  tv->winning_seat = EAST;
  int d2 = card_from_text("D2");
  selnode* north = node(card_from_text("DA"), 5, 3, node(card_from_text("DK"), 4, 4));
  selnode* t0 = node(card_from_text("CK"), 5, 4, nullptr, node(d2, 5, 3, nullptr, north));
  selnode* south = node(card_from_text("DA"), 6, 2, node(card_from_text("DQ"), 5, 3));
  selnode* t1 = node(card_from_text("C3"), 6, 3, nullptr, node(d2, 6, 2, nullptr, south));
  selnode* roots[2] = {t0, t1};
  for (int d = 0; d < 2; d++) {
    deal_result_row* row = get_deal_result_row(d);
    memset(row, 0, sizeof(*row));
    row->weight = 1;
    row->analysed = 1;
    row->slot[0].result.tree_node = selnode_index(roots[d]);
    row->slot[0].result.sum_ns = roots[d]->result[0];
    row->slot[0].result.sum_ew = roots[d]->result[1];
    get_analysis_settings()->deal_index = d;
    recalc_deal_results(d, 1);
    EXPECT_EQ(get_tree_deal_kind(d), 0) << d;
  }
  EXPECT_EQ(get_select_tree_depth(), 3);
  g_syserr.clear();
  set_log_monitor_sink(capture_syserr);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
  EXPECT_EQ(recalc_tree_height(2, 2), 0);
  set_log_monitor_sink(nullptr);
  reset_log_state();
  EXPECT_NE(g_syserr.find("- insert_select_tree different player (S N) ?\n"), std::string::npos) << g_syserr;
  EXPECT_EQ(get_deal_result_row(1)->slot[0].result.sum_ns, 6);
}

TEST_F(DecisionTreeTest, SameDealsTwiceGiveIdenticalRowsAndCounts) {
  merge_outcome a = run_merge();
  release_select_tree_chunks();
  merge_outcome b = run_merge();
  EXPECT_EQ(a.sums[0], b.sums[0]);
  EXPECT_EQ(a.sums[1], b.sums[1]);
  EXPECT_EQ(a.used, b.used);
  EXPECT_EQ(a.changed, b.changed);
}

TEST_F(DecisionTreeTest, NodeOfOneDealOnlyIsNotMerged) {
  reset_select_tree_counts();
  prepare_lead();
  build_deal(0, 7, 4);
  deal_result_row* row1 = get_deal_result_row(1);
  memset(row1, 0, sizeof(*row1));
  recalc_deal_results(0, 1);
  EXPECT_EQ(recalc_tree_height(2, 2), 0);
  EXPECT_EQ(get_deal_result_row(0)->slot[0].result.sum_ns, 7);
}

TEST_F(DecisionTreeTest, KingQueenFiveCheaperWin) {
  // South led the heart four, West played the three, North's jack wins;
  // East holds K Q 5 of hearts.
  card_layout l = layout_from_text("-.-.K2.-", "-.KQ5.-.-", "-.-.-.A3", "A2.-.-.-");
  const int played[3] = {card_from_text("H4"), card_from_text("H3"), card_from_text("HJ")};
  prepare_analysis(l, NOTRUMP, SOUTH, SOUTH, played, 3);
  search_deal d = deal_from_layout(l);
  push_deal(d);
  possible_cards* pc = get_possible_cards();
  ASSERT_EQ(pc->entry[0].card, card_from_text("HK"));
  ASSERT_EQ(pc->entry[1].card, card_from_text("HQ"));
  ASSERT_EQ(pc->entry[2].card, card_from_text("H5"));
  deal_result_row* row = get_deal_result_row(0);
  const int ew[3] = {3, 2, 1};
  for (int i = 0; i < 3; i++) {
    row->slot[i].result.sum_ew = ew[i];
    row->slot[i].result.sum_ns = 3 - ew[i];
  }
  correct_equal_card_results(0, 0);
  EXPECT_EQ(row->slot[0].result.sum_ew, 2);
  EXPECT_EQ(row->slot[0].copy_mark, 11);
  EXPECT_EQ(row->slot[1].result.sum_ew, 2);
  EXPECT_EQ(row->slot[1].copy_mark, 0);
  EXPECT_EQ(row->slot[2].result.sum_ew, 1);
  EXPECT_EQ(row->slot[2].copy_mark, 0);
  pop_deal();
}

TEST_F(DecisionTreeTest, RecordedMovesFollowTheLastTrick) {
  prepare_lead();   // South analyses
  set_select_tree_context(6, 0);
  EXPECT_TRUE(is_select_tree_move(5, 2, WEST));
  EXPECT_FALSE(is_select_tree_move(7, 0, WEST));
  EXPECT_FALSE(is_select_tree_move(12, 0, WEST));
  EXPECT_TRUE(is_select_tree_move(6, 0, WEST));
  EXPECT_FALSE(is_select_tree_move(6, 2, EAST));   // East, South: the analysing player
  EXPECT_TRUE(is_select_tree_move(6, 1, NORTH));
  set_select_tree_context(6, 1);
  EXPECT_FALSE(is_select_tree_move(6, 3, NORTH));
  EXPECT_TRUE(is_select_tree_move(6, 3, EAST));
}
