#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "play/hidden_hands.h"
#include "tests/play/views_fixture.h"

// Every allocation of the test program is counted.
namespace {
long allocations = 0;
}
void* operator new(std::size_t n) {
  allocations++;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class GeneratorTest : public ViewsTest {
 protected:
  std::vector<byte> unknown;
  search_deal known{}, deal{}, start_known{}, start_deal{};

  void SetUp() override {
    ViewsTest::SetUp();
    declarer_view();
    for (int card = 0; card < 52; card++)
      if (get_slot0_card_prob(card) == 50) unknown.push_back((byte)card);
  }
  // One attempt as the driver runs it: the view restored afterwards.
  const char* trace = nullptr;
  void attempt(int a) {
    save_current_view();
    distr(a, unknown.data(), (int)unknown.size(), WEST, EAST, false, &known, &deal, &start_known, &start_deal,
          &trace);
    restore_current_view();
    end_silent();
  }
  bool west_has(int card) const { return deal.row[WEST][card_suit(card)].has[card_rank(card)] != 0; }
};

uint32_t lcg_after(uint32_t seed) {
  for (int i = 0; i < 25; i++) seed = seed * 214013u + 2531011u;
  return seed;
}

TEST_F(GeneratorTest, FirstAttemptDealsInOrderByDither) {
  ASSERT_EQ(unknown.size(), 26u);
  attempt(0);
  for (size_t i = 0; i < unknown.size(); i++) EXPECT_EQ(west_has(unknown[i]), i % 2 == 1) << i;
  int west = 0, east = 0;
  for (int suit = 0; suit < 4; suit++) west += deal.row[WEST][suit].len, east += deal.row[EAST][suit].len;
  EXPECT_EQ(west, 13);
  EXPECT_EQ(east, 13);
  EXPECT_EQ(memcmp(&deal, &start_deal, sizeof deal), 0);
}

TEST_F(GeneratorTest, AttemptsReseedFromThePrimes) {
  struct Case {
    int attempt;
    uint32_t seed;
  } cases[] = {{1, 101}, {101, 103}, {201, 107}, {19901, 1427}};
  for (const Case& c : cases) {
    attempt(c.attempt);
    EXPECT_EQ(get_generator_state(), lcg_after(c.seed)) << c.attempt;
  }
  // Between the seeds the generator runs on: attempt 2 continues attempt 1.
  attempt(1);
  attempt(2);
  EXPECT_EQ(get_generator_state(), lcg_after(lcg_after(101)));
}

TEST_F(GeneratorTest, ImpossibleCardNeverReachesTheHand) {
  int card = unknown[3];
  set_pb_prob(WEST, card_suit(card), card_rank(card), 0, 0, "t");
  for (int a = 0; a < 64; a++) {
    attempt(a);
    EXPECT_FALSE(west_has(card)) << a;
    EXPECT_TRUE(deal.row[EAST][card_suit(card)].has[card_rank(card)]) << a;
  }
}

TEST_F(GeneratorTest, StatisticsOnlyFromTwentyDeals) {
  reset_deal_statistics();
  for (int a = 0; a < 19; a++) {
    attempt(a);
    add_deal_statistics(&deal, SOUTH);
  }
  EXPECT_EQ(get_deal_statistics(), nullptr);
  attempt(0);  // West: 13 cards at the odd positions
  add_deal_statistics(&deal, SOUTH);
  const deal_statistics* s = get_deal_statistics();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->deals, 20);
  EXPECT_EQ(s->percentages, 1);
  int spades = 0;
  for (int rank = 0; rank < 13; rank++) spades += s->slot[0][SPADES].card[rank] > 0;
  EXPECT_GT(spades, 0);
  int lengths = 0;
  for (int l = 0; l < 6; l++) lengths += s->slot[0][SPADES].length[l];
  EXPECT_NEAR(lengths, 100, 3);
  EXPECT_EQ(get_deal_statistics(), s);  // turned into percentages once
}

// A deal counted in ahead of its analysis and then not taken is counted out
// again: the statistics, and the percentages made of them, are those of the
// deals taken, also where a percentage table of the same count was made
// while the deal was in.
// Attempts generated ahead and then not taken: the snapshot taken before
// them puts the generator back, so that the attempts after the rollback
// deal what they would have dealt had the others never run (with the
// statistics of 30 deals, so that the steering by forcing and by the
// per-card counts is on).
TEST_F(GeneratorTest, SnapshotPutsTheGeneratorBack) {
  reset_deal_statistics();
  for (int a = 0; a < 30; a++) {
    attempt(a);
    add_deal_statistics(&deal, SOUTH);
  }
  generator_snapshot snapshot;
  save_generator(&snapshot);
  std::vector<search_deal> first;
  for (int a = 30; a < 38; a++) {
    attempt(a);
    first.push_back(deal);
  }
  restore_generator(snapshot);
  for (int a = 30; a < 38; a++) {
    attempt(a);
    EXPECT_EQ(memcmp(&deal, &first[(size_t)(a - 30)], sizeof deal), 0) << a;
  }
}

TEST_F(GeneratorTest, DealCountedOutLeavesTheStatisticsOfTheDealsTaken) {
  reset_deal_statistics();
  for (int a = 0; a < 24; a++) attempt(a), add_deal_statistics(&deal, SOUTH);
  attempt(40);
  search_deal taken = deal;
  attempt(41);
  search_deal dropped = deal;
  // Only the taken deal.
  add_deal_statistics(&taken, SOUTH);
  deal_statistics expected = *get_deal_statistics();
  // The same count, reached with the dropped deal counted in and out again.
  reset_deal_statistics();
  for (int a = 0; a < 24; a++) attempt(a), add_deal_statistics(&deal, SOUTH);
  add_deal_statistics(&dropped, SOUTH);
  ASSERT_NE(get_deal_statistics(), nullptr);  // percentages of 25 deals made
  remove_deal_statistics(&dropped, SOUTH);
  add_deal_statistics(&taken, SOUTH);
  const deal_statistics* s = get_deal_statistics();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->deals, 25);
  EXPECT_EQ(memcmp(s->slot, expected.slot, sizeof expected.slot), 0);
}

TEST_F(GeneratorTest, SteeringStepsTraceOnlyWhenAsked) {
  reset_deal_statistics();
  for (int a = 0; a < 25; a++) attempt(a), add_deal_statistics(&deal, SOUTH);
  attempt(25);
  EXPECT_STREQ(trace, "");
  set_generation_trace(2);
  attempt(29);
  EXPECT_NE(strstr(trace, "* predeal-cards "), nullptr) << trace;
  EXPECT_NE(strstr(trace, " = sum 0\n"), nullptr) << trace;
  attempt(30);  // preassignment runs at every fourth attempt
  EXPECT_STREQ(trace, "");
}

// The driver runs up to 20,000 attempts per decision: dealing, the card
// updates and their consistency passes allocate nothing.
TEST_F(GeneratorTest, AttemptsAllocateNothing) {
  reset_deal_statistics();
  for (int a = 0; a < 40; a++) attempt(a), add_deal_statistics(&deal, SOUTH);
  long before = allocations;
  for (int a = 40; a < 240; a++) {
    attempt(a);
    add_deal_statistics(&deal, SOUTH);
    get_deal_statistics();
  }
  EXPECT_EQ(allocations, before);
}

TEST_F(GeneratorTest, SteeringKeepsEveryCardNearItsProbability) {
  reset_deal_statistics();
  int card = unknown[0];
  set_pb_prob(WEST, card_suit(card), card_rank(card), 80, 0, "t");
  set_pb_prob(EAST, card_suit(card), card_rank(card), 20, 0, "t");
  int west = 0;
  const int kAttempts = 400;
  for (int a = 0; a < kAttempts; a++) {
    attempt(a);
    west += west_has(card);
    add_deal_statistics(&deal, SOUTH);
  }
  EXPECT_NEAR(west * 100 / kAttempts, 80, 8);
}

}  // namespace
