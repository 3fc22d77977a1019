#include "bidding/contract_optimiser.h"
#include "tests/game/game_fixture.h"

namespace {

using OptimiserTest = GameTest;

TEST_F(OptimiserTest, TrickWeights) {
  struct Row { int tricks, spread; std::vector<std::pair<int, int>> weights; };
  const Row rows[] = {
      {100, 0, {{10, 300}}},
      {95, 0, {{9, 150}, {10, 150}}},
      {20, 30, {{0, 100}, {3, 100}, {6, 100}}},  // the first point limited first
      {125, 10, {{11, 50}, {12, 100}, {13, 150}}},
  };
  for (const Row& r : rows) {
    int w[14];
    optim_trick_weights(r.tricks, r.spread, w);
    int expected[14] = {};
    for (auto [j, v] : r.weights) expected[j] = v;
    for (int j = 0; j < 14; j++) EXPECT_EQ(w[j], expected[j]) << r.tricks << " " << j;
  }
}

TEST_F(OptimiserTest, ChoosesBetweenOwnAndOpponentsContracts) {
  set_vulnerability(0);
  const int four_hearts = make_call(4, HEARTS);
  OptimCandidate own = {1, four_hearts, 100, 0};
  EXPECT_EQ(optim_contract(NORTH, 1, &own), four_hearts);
  EXPECT_EQ(optim_contract(NORTH, 0, &own), CALL_PASS);
  // Opponents making 4S: pass; opponents three down in 4S: double.
  OptimCandidate making = {0, make_call(4, SPADES), 100, 0};
  OptimCandidate down = {0, make_call(4, SPADES), 70, 0};
  EXPECT_EQ(optim_contract(NORTH, 1, &making), CALL_PASS);
  EXPECT_EQ(optim_contract(NORTH, 1, &down), CALL_DOUBLE);
  // Own 4H making beats defending their 4S; their 4S going down beats own 4H
  // going one off.
  OptimCandidate both[2] = {own, making};
  EXPECT_EQ(optim_contract(NORTH, 2, both), four_hearts);
  OptimCandidate worse[2] = {{1, four_hearts, 90, 0}, down};
  EXPECT_EQ(optim_contract(NORTH, 2, worse), CALL_DOUBLE);
  // The auction's contract is left as it was.
  EXPECT_EQ(get_declarer(), NONE);
  EXPECT_EQ(get_double_state(), 1);
}

TEST_F(OptimiserTest, OwnDoubledPenaltyCountsWorse) {
  // Own 3NT four down doubled (-800 counts as -1000: 250 in IMP value)
  // against passing their 6C made (920: 232): pass wins; unadjusted 3NT
  // (200) would have won.
  set_vulnerability(0);
  OptimCandidate candidates[2] = {{1, make_call(3, NOTRUMP), 50, 0}, {0, make_call(6, CLUBS), 120, 0}};
  EXPECT_EQ(optim_contract(NORTH, 2, candidates), CALL_PASS);
  // Their 6C one down instead: defending (50) beats 3NT doubled.
  candidates[1].tricks = 110;
  EXPECT_EQ(optim_contract(NORTH, 2, candidates), CALL_DOUBLE);
  // Under matchpoints the simulation variant holds only for the choice.
  set_scoring_kind(SCORING_MP, 'P');
  optim_contract(NORTH, 2, candidates);
  EXPECT_EQ(get_score_table()->sim_variant, 0);
}

}  // namespace
