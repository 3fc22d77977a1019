// Where the search claims to be exact it must agree with the double-dummy solver.
#include <gtest/gtest.h>
#include <random>
#include "search/base/alpha_search.h"
#include "search/base/bound_stack.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "search/r/algo_r.h"
#include "tests/search/search_fixture.h"

// Compares alpha_search alone, started with no card on the table, against the solver. The fixed
// seed repeats the same draws on each run, so a reported iter number can be reproduced.
TEST(DdsCompare, AlphaSearchAtTrickBoundary) {
  std::mt19937 rng(1234);
  int checked = 0;
  for (int iter = 0; iter < 1500; iter++) {
    int k = 1 + iter % 6;
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    // Seats count clockwise modulo 4, so leader + 3 is the seat before the leader: leader 0 gives
    // 3.
    setup_search(trump, (leader + 3) & 3);
    push_deal(deal_from_layout(l));
    reset_tm_select(k);
    do_init_alpha(k);
    // Raised for this one call and lowered again before the deal is popped, so the next iteration
    // does not start with it set.
    search_state().alpha_active = 1;
    trick_pair r = alpha_search(leader, k, tp_make(0, 0), 0);
    search_state().alpha_active = 0;
    pop_deal();
    dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
    ASSERT_GE(dd.best, 0);
    ASSERT_EQ(tp_get(r, side_of(leader)), dd.best) << "iter " << iter << " k " << k;
    // With the leader's side already matched, a total of k pins the other side too: k = 5 and best
    // = 3 leave exactly 2.
    ASSERT_EQ(r.ns + r.ew, k);
    checked++;
  }
  EXPECT_EQ(checked, 1500);
  EXPECT_FALSE(is_search_abandoned());
}

// Evaluates each ending twice on the same pushed deal, so the second pass can meet results the
// first one stored; both must give the solver's value.
TEST(DdsCompare, CalcScenTricksTwiceWithinHorizon) {
  std::mt19937 rng(99);
  for (int iter = 0; iter < 600; iter++) {
    int k = 3 + iter % 4;
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    setup_search(trump, (leader + 1) & 3);
    set_trick_rm_alpha(k, 0);
    push_deal(deal_from_layout(l));
    dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
    for (int pass = 0; pass < 2; pass++) {
      reset_tm_select(k);
      trick_pair out = tp_make(0, 0);
      // so_far counts the trick that made the leader lead: start one below.
      trick_pair so_far = tp_make(0, 0);
      // With North to lead and 4 tricks left, the count starts at -1 for North-South and 0 for
      // East-West, yet the result must still add up to 4.
      tp_add(so_far, side_of(leader), -1);
      calc_scen_tricks(leader, k, so_far, &out, 0);
      ASSERT_EQ(tp_get(out, side_of(leader)), dd.best) << "iter " << iter << " pass " << pass;
      ASSERT_EQ(out.ns + out.ew, k);
    }
    // Without a single table hit the second pass would only repeat the search and prove nothing
    // about reused results.
    position_table_stats st = get_phand_stats();
    EXPECT_GE(st.hits, 1u) << "iter " << iter;
    pop_deal();
  }
}

// Checks the value of each candidate card, not just the best one, from positions with zero to
// three cards already on the table.
TEST(DdsCompare, AnalyseTrickPerCandidateInExactRegime) {
  std::mt19937 rng(4711);
  int positions = 0;
  for (int iter = 0; iter < 700; iter++) {
    // Runs from 1 to 7. Once the current trick is over at most 6 tricks remain, the number given
    // to set_trick_rm_alpha below.
    int k = 1 + iter % 7;
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    int declarer = (int)(rng() % 4);
    int played[3];
    int pc = (int)(rng() % 4);
    play_random_cards(rng, l, leader, pc, played);
    // The seat to play, not the leader, owns the candidates and the scores: leader 2 with 3 cards
    // played gives 5 & 3 = 1.
    int player = (leader + pc) & 3;
    dd_scores dd = solve_position(l, trump, leader, played, pc);
    ASSERT_GE(dd.best, 0);
    setup_search(trump, declarer);
    set_trick_rm_alpha(6, 0);
    prepare_analysis(l, trump, declarer, leader, played, pc);
    search_deal d = deal_from_layout(l);
    ASSERT_EQ(analyse_trick_p_q(&d), 0);
    const possible_cards* cands = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      int c = cands->entry[i].card;
      // 255 marks a slot without a card. Candidate i and result slot i belong together, so the
      // index must not be compacted.
      if (c == 255) continue;
      const search_result& r = row->slot[i].result;
      int mine = side_of(player) ? r.sum_ew : r.sum_ns;
      ASSERT_EQ(mine, dd.score[c]) << "iter " << iter << " card " << card_text(c) << " k " << k
                                   << " played " << pc;
      // The trick in progress counts too, so the sum is k even when three of its cards are already
      // played.
      ASSERT_EQ(r.sum_ns + r.sum_ew, k);
      positions++;
    }
    EXPECT_EQ(row->analysed, 1);
  }
  // Keeps the test from passing on almost no comparisons if the candidate lists came back nearly
  // empty.
  EXPECT_GT(positions, 1500);
}

// The tables and the exact search's bound cache live across the deals of an
// analysis: results must not leak from one deal into another.
TEST(DdsCompare, TablesKeptAcrossDealsOfOneAnalysis) {
  std::mt19937 rng(777);
  // Set up once, outside the loop, because results stored for earlier deals have to be still there
  // for later ones.
  setup_search(SPADES, SOUTH);
  set_trick_rm_alpha(5, 0);
  int positions = 0;
  for (int iter = 0; iter < 300; iter++) {
    // Endings that share most cards: a few cards move between hands.
    card_layout l = random_layout(rng, 5 + iter % 2);
    // Iterations 0, 3, 6 are notrump and the others spades, so entries from both strains meet in
    // the same tables.
    int trump = iter % 3 == 0 ? NOTRUMP : SPADES;
    int leader = (int)(rng() % 4);
    dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
    for (int pass = 0; pass < 2; pass++) {
      // The trump changes between iterations while setup_search is not run again, so the new one
      // has to be passed on here.
      set_suit_context(trump, NORTH);
      prepare_analysis(l, trump, SOUTH, leader, nullptr, 0);
      // The deal index selects the result row: the second pass writes and reads row 1, apart from
      // the first pass's row 0.
      get_analysis_settings()->deal_index = pass;
      search_deal d = deal_from_layout(l);
      ASSERT_EQ(analyse_trick_p_q(&d), 0);
      const possible_cards* cands = get_possible_cards();
      const deal_result_row* row = get_deal_result_row(pass);
      for (int i = 0; i < 13; i++) {
        int c = cands->entry[i].card;
        if (c == 255) continue;
        const search_result& r = row->slot[i].result;
        ASSERT_EQ(side_of(leader) ? r.sum_ew : r.sum_ns, dd.score[c]) << "iter " << iter << " pass " << pass;
        positions++;
      }
    }
  }
  EXPECT_GT(positions, 1500);
  EXPECT_GT(get_phand_stats().hits, 0u);
}

// With the q flag algorithm r's exact search finishes the line; up to four
// tricks with complete choice lists it agrees with the solver.
TEST(DdsCompare, CalcScenTricksWithQFlag) {
  std::mt19937 rng(2024);
  int checked = 0;
  for (int iter = 0; iter < 60; iter++) {
    int k = 2 + iter % 3;
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    setup_search(trump, (leader + 1) & 3);
    reset_r_state();
    // 13 - k is the number of tricks already gone: an ending of 4 tricks passes 9.
    set_r_budget(6, 13 - k, 1);
    prepare_analysis(l, trump, (leader + 1) & 3, leader, nullptr, 0);
    get_trick_view()->sees_all_hands = 1;
    set_trick_rm_alpha(k, 1);
    push_deal(deal_from_layout(l));
    dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
    reset_tm_select(k);
    trick_pair out = tp_make(0, 0);
    trick_pair so_far = tp_make(0, 0);
    tp_add(so_far, side_of(leader), -1);
    // Read right before the search, so that a difference afterwards comes from this ending alone.
    uint64_t before = get_r_incomplete_lists();
    calc_scen_tricks(leader, k, so_far, &out, 0);
    pop_deal();
    ASSERT_EQ(out.ns + out.ew, k);
    // A choice list was cut during this search, so its value need not be exact. The total was
    // still checked above; only the comparison with the solver is skipped.
    if (get_r_incomplete_lists() != before) continue;
    ASSERT_EQ(tp_get(out, side_of(leader)), dd.best) << "iter " << iter;
    checked++;
  }
  // Endings with a cut list are left out: 4 of the 60 on this seed.
  EXPECT_GE(checked, 56);
  // Turns the q flag off again so that the setting does not carry over into later tests.
  set_trick_rm_alpha(6, 0);
}

// With decision-tree wishes every move is recorded: the results stay exact
// and re-evaluating the trees gives them again.
TEST(DdsCompare, TreeNodesInTheExactRegime) {
  std::mt19937 rng(31337);
  int trees = 0;
  for (int iter = 0; iter < 90; iter++) {
    int k = 2 + iter % 3;
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    int played[3];
    int pc = (int)(rng() % 3);
    play_random_cards(rng, l, leader, pc, played);
    int player = (leader + pc) & 3;
    dd_scores dd = solve_position(l, trump, leader, played, pc);
    setup_search(trump, (leader + 1) & 3);
    set_trick_rm_alpha(6, 0);
    reset_select_tree_counts();
    set_select_tree_context(11, 1);
    prepare_analysis(l, trump, (leader + 1) & 3, leader, played, pc);
    possible_cards* cands = get_possible_cards();
    // The wishes must be in place before the analysis runs. Empty slots get one as well; the loop
    // over the results skips them by their 255.
    for (int i = 0; i < 13; i++) cands->entry[i].tree_wish = 1;
    search_deal d = deal_from_layout(l);
    ASSERT_EQ(analyse_trick_p_q(&d), 0);
    deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      int c = cands->entry[i].card;
      if (c == 255) continue;
      const search_result& r = row->slot[i].result;
      ASSERT_EQ(side_of(player) ? r.sum_ew : r.sum_ns, dd.score[c]) << "iter " << iter << " " << card_text(c);
      // A result may come without a tree, so trees are counted here and only their total is
      // required at the end.
      if (r.tree_node) trees++;
    }
    // Comes after the comparison with the solver, which therefore sees the search's own sums and
    // not re-evaluated ones.
    recalc_deal_results(0, 1);
    ASSERT_EQ(get_tree_deal_kind(0), 0) << "iter " << iter;
  }
  EXPECT_GT(trees, 120);
}
