// Suit states: building, changing, sharing in the psuit table, stacks and views.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/pools.h"
#include "search/base/position_tables.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/base/trump_counts.h"
#include "tests/search/search_fixture.h"

namespace {

// One suit from four holdings such as "AKQ", "" (void).
suit_state build(int suit, const char* n, const char* e, const char* s, const char* w,
                 const current_trick* t = nullptr, int keep = 1) {
  return build_suit_state(suit, n, e, s, w, t, keep);
}

class SuitStateTest : public ::testing::Test {
 protected:
  void SetUp() override { setup_search(NOTRUMP, SOUTH); }
};

}  // namespace

TEST_F(SuitStateTest, MakeSequenceNumbersPositionsFromTheTop) {
  suit_state s = build(SPADES, "AQ", "K", "J2", "");
  EXPECT_EQ(s.total, 5);
  const byte holders[] = {NORTH, EAST, NORTH, SOUTH, SOUTH};
  for (int p = 0; p < 5; p++) EXPECT_EQ(s.holder_at[p], holders[p]) << p;
  EXPECT_EQ(s.holder_at[5], 255);
  EXPECT_EQ(s.rank_at[0], 12);
  EXPECT_EQ(s.pos_of_rank[0], 4);  // the two
  EXPECT_EQ(s.hold[WEST].count, 0);
  EXPECT_EQ(s.hold[WEST].top, 15);
  EXPECT_TRUE(s.hold[SOUTH].solid);   // J and 2 are adjacent in play
  EXPECT_FALSE(s.hold[NORTH].solid);
  EXPECT_EQ(s.longest, NORTH);        // 2-2: North's top is higher
}

TEST_F(SuitStateTest, RemovalsRenumberAndLeaveVoids) {
  suit_state s = build(HEARTS, "AQ", "K", "J", "2");
  card_del(&s, NORTH, card_code(12, HEARTS));
  summarize_suit_state(&s, 0);
  EXPECT_EQ(s.holder_at[0], EAST);
  EXPECT_EQ(s.rank_at[0], 11);
  EXPECT_EQ(s.pos_of_rank[10], 1);   // the queen moved up
  EXPECT_EQ(s.pos_of_rank[12], 15);
  card_del(&s, EAST, card_code(11, HEARTS));
  summarize_suit_state(&s, 0);
  EXPECT_EQ(s.hold[EAST].count, 0);
  EXPECT_EQ(s.hold[EAST].top, 15);
  EXPECT_EQ(s.hold[EAST].bottom, 15);
  EXPECT_EQ(s.lists[s.hold[EAST].first], 15);
  EXPECT_TRUE(s.hold[NORTH].solid);
}

// Removing one card closes only its own gap; the state must be the one the
// general renumbering of a trick's removals gives, card by card, down to an
// empty suit, and number the cards left as a suit built without it.
TEST_F(SuitStateTest, OneCardRemovalMatchesTheTrickRenumbering) {
  const char* kRanks = "23456789TJQKA";
  struct layout { const char* hands[4]; } layouts[] = {
      {{"AKQJT98765432", "", "", ""}},
      {{"AQ", "K", "J", "2"}},
      {{"A9753", "KT8", "QJ", "642"}},
      {{"", "AKJ2", "", "Q3"}},
      {{"KJ96", "AT87", "Q54", "32"}},
  };
  for (const layout& l : layouts) {
    // Always the lowest card of the seat with the most cards, then of the
    // next seat round, so that top, middle and bottom gaps all come up.
    std::string left[4];
    for (int x = 0; x < 4; x++) left[x] = l.hands[x];
    suit_state a = build(SPADES, left[0].c_str(), left[1].c_str(), left[2].c_str(), left[3].c_str());
    suit_state b = a;
    for (int step = 0, seat = 0; a.total > 0; step++, seat = next_seat(seat)) {
      while (left[seat].empty()) seat = next_seat(seat);
      size_t k = step % 3 == 0 ? left[seat].size() - 1 : step % 3 == 1 ? 0 : left[seat].size() / 2;
      int rank = (int)(strchr(kRanks, left[seat][k]) - kRanks);
      left[seat].erase(k, 1);
      int card = card_code(rank, SPADES);
      card_del(&a, seat, card);
      byte cards[4] = {255, 255, 255, 255};
      cards[seat] = (byte)card;
      trick_del(&b, cards);
      summarize_suit_state(&a, 0);
      summarize_suit_state(&b, 0);
      std::string where = std::string(l.hands[0]) + "/" + l.hands[1] + "/" + l.hands[2] + "/" +
                          l.hands[3] + " step " + std::to_string(step);
      ASSERT_EQ(memcmp(a.rank_at, b.rank_at, sizeof a.rank_at), 0) << where;
      ASSERT_EQ(memcmp(a.pos_of_rank, b.pos_of_rank, sizeof a.pos_of_rank), 0) << where;
      ASSERT_EQ(memcmp(a.holder_at, b.holder_at, sizeof a.holder_at), 0) << where;
      ASSERT_EQ(memcmp(a.lists, b.lists, sizeof a.lists), 0) << where;
      suit_state fresh = build(SPADES, left[0].c_str(), left[1].c_str(), left[2].c_str(), left[3].c_str());
      ASSERT_EQ(a.total, fresh.total) << where;
      ASSERT_EQ(memcmp(a.rank_at, fresh.rank_at, sizeof a.rank_at), 0) << where;
      ASSERT_EQ(memcmp(a.pos_of_rank, fresh.pos_of_rank, sizeof a.pos_of_rank), 0) << where;
      ASSERT_EQ(memcmp(a.holder_at, fresh.holder_at, sizeof a.holder_at), 0) << where;
      for (int x = 0; x < 4; x++) {
        ASSERT_EQ(a.hold[x].count, fresh.hold[x].count) << where;
        for (int j = 0; j < a.hold[x].count; j++)
          ASSERT_EQ(a.lists[a.hold[x].first + j], fresh.lists[fresh.hold[x].first + j]) << where;
      }
    }
  }
}

// Two lines reach the same holders with different low cards: the second
// keeps its own two, which it can still play.
TEST_F(SuitStateTest, LinesWithOtherLowCardsKeepTheirOwnRanks) {
  suit_state a = build(CLUBS, "864", "", "AK5", "");
  uint16_t a1 = create_psuit(&a);
  uint16_t a2 = psuit_after_card_del(a1, NORTH, card_code(2, CLUBS));
  suit_state b = build(CLUBS, "864", "", "AK2", "");
  uint16_t b1 = create_psuit(&b);
  uint16_t b2 = psuit_after_card_del(b1, NORTH, card_code(2, CLUBS));
  EXPECT_NE(a2, b2);
  EXPECT_EQ(get_psuit_suit_state(a2)->rank_at[4], 3);
  EXPECT_EQ(get_psuit_suit_state(b2)->rank_at[4], 0);
  uint16_t b3 = psuit_after_card_del(b2, SOUTH, card_code(0, CLUBS));
  EXPECT_FALSE(is_search_abandoned());
  EXPECT_EQ(get_psuit_suit_state(b3)->hold[SOUTH].count, 2);
  byte trick[4] = {(byte)card_code(6, CLUBS), 255, (byte)card_code(12, CLUBS), 255};
  uint16_t b4 = psuit_after_trick_del(b2, trick);
  EXPECT_FALSE(is_search_abandoned());
  EXPECT_EQ(get_psuit_suit_state(b4)->rank_at[2], 0);
}

TEST_F(SuitStateTest, CardNotHeldAbandonsTheAnalysisNotTheProgram) {
  suit_state s = build(HEARTS, "AQ", "K", "J", "2");
  card_del(&s, EAST, card_code(12, HEARTS));
  EXPECT_TRUE(is_search_abandoned());
  EXPECT_EQ(s.total, 5);
}

TEST_F(SuitStateTest, TrickUnderWayCountsPlayedCards) {
  current_trick t = {{card_code(3, SPADES), 255, 255, 255}, NORTH, NORTH, 1};
  suit_state with = build(SPADES, "A", "K", "", "", &t, 1);
  ASSERT_NE(with.trick, nullptr);
  EXPECT_EQ(with.hold[NORTH].count, 2);
  EXPECT_EQ(with.trick->leader, NORTH);
  EXPECT_EQ(with.trick->played, 1);
  suit_state without = build(SPADES, "A", "K", "", "", &t, 0);
  EXPECT_EQ(without.trick, nullptr);
  EXPECT_EQ(without.hold[NORTH].count, 2);
  // Led in another suit: the spade is ignored with keep_trick.
  current_trick other = {{card_code(3, HEARTS), card_code(4, SPADES), 255, 255}, NORTH, NORTH, 2};
  suit_state s = build(SPADES, "A", "K", "", "", &other, 1);
  EXPECT_EQ(s.trick, nullptr);
  EXPECT_EQ(s.hold[EAST].count, 1);
  pool_free_small(with.trick, sizeof(simtr));
}

TEST_F(SuitStateTest, TrickDelNotesShowOutExceptForDummy) {
  struct { int dummy; byte expect; } cases[] = {{SOUTH, 1}, {EAST, 0}};
  for (auto& c : cases) {
    set_suit_context(NOTRUMP, c.dummy);
    suit_state s = build(SPADES, "AQ3", "K", "J2", "T");
    byte cards[4] = {(byte)card_code(12, SPADES), (byte)card_code(5, HEARTS),
                     (byte)card_code(0, SPADES), (byte)card_code(8, SPADES)};
    trick_del(&s, cards);
    summarize_suit_state(&s, 0);
    EXPECT_EQ(s.shown_out, c.expect) << c.dummy;
    EXPECT_EQ(s.total, 4);
    EXPECT_EQ(s.holder_at[0], EAST);
  }
}

TEST_F(SuitStateTest, RuffAddedToTrickWins) {
  set_suit_context(HEARTS, NORTH);
  suit_state s = build(SPADES, "A", "K", "Q", "");
  simtr* t = nullptr;
  add_trick_card(&t, &s, NORTH, card_code(12, SPADES), 0);
  s.trick = t;
  simtr* t2 = nullptr;
  add_trick_card(&t2, &s, EAST, card_code(11, SPADES), 0);
  s.trick = t2;
  simtr* t3 = nullptr;
  add_trick_card(&t3, &s, SOUTH, card_code(0, HEARTS), 0);
  EXPECT_EQ(t2->winner, NORTH);
  EXPECT_EQ(t3->winner, SOUTH);
  EXPECT_EQ(t3->played, 3);
  pool_free_small(t, sizeof(simtr));
  pool_free_small(t2, sizeof(simtr));
  pool_free_small(t3, sizeof(simtr));
}

TEST_F(SuitStateTest, SharingFindsTheSameStateAndKeepsUnreferencedOnes) {
  suit_state a = build(SPADES, "AK", "", "2", "");
  uint16_t i = create_psuit(&a);
  int used = psuit_used();
  suit_state a2 = build(SPADES, "AK", "", "2", "");
  EXPECT_EQ(create_psuit(&a2), i);
  EXPECT_EQ(get_psuit(i)->refs, 2);
  EXPECT_EQ(psuit_used(), used);
  // Another low card: a psuit of its own; each keeps its ranks.
  suit_state b = build(SPADES, "AK", "", "3", "");
  uint16_t j = create_psuit(&b);
  EXPECT_NE(i, j);
  EXPECT_EQ(get_psuit_suit_state(i)->rank_at[2], 0);
  EXPECT_EQ(get_psuit_suit_state(j)->rank_at[2], 1);
  release_psuit(i);
  release_psuit(i);
  EXPECT_EQ(get_psuit(i)->refs, 0);
  suit_state c = build(SPADES, "AK", "", "2", "");
  EXPECT_EQ(create_psuit(&c), i);
  // Empty suits of different suits are different psuits; their key is the suit.
  suit_state e1 = build(HEARTS, "", "", "", "");
  suit_state e2 = build(CLUBS, "", "", "", "");
  uint16_t x = create_psuit(&e1), y = create_psuit(&e2);
  EXPECT_NE(x, y);
  EXPECT_EQ(get_psuit(x)->key, (uint32_t)HEARTS);
  // Different holders never share.
  suit_state d = build(SPADES, "A", "K", "2", "");
  EXPECT_NE(create_psuit(&d), i);
}

TEST_F(SuitStateTest, FullTableIsPurgedAndUseGoesOn) {
  set_memory_model(1, 'T');
  close_position_tables(0);
  init_position_tables();
  ASSERT_EQ(psuit_capacity(), 1000);
  std::mt19937 rng(5);
  int made = 0;
  for (int k = 0; k < 3000; k++) {
    card_layout l = random_layout(rng, 13);
    search_deal d = deal_from_layout(l);
    const hand_row* rows[4] = {&d.row[0][k & 3], &d.row[1][k & 3], &d.row[2][k & 3], &d.row[3][k & 3]};
    uint16_t i = psuit_from_hands(k & 3, rows, nullptr, 0);
    ASSERT_NE(i, 0);
    release_psuit(i);
    made++;
    ASSERT_LT(psuit_used(), 1000);
  }
  EXPECT_EQ(made, 3000);
  EXPECT_FALSE(is_search_abandoned());
  close_position_tables(0);
  EXPECT_EQ(psuit_used(), 0);
  for (int q = 0; q < 4; q++) EXPECT_EQ(psuit_quarter_mark(q), 0u);
}

// The search's set-up registers the release of its tables with the pools:
// a new memory model finds them closed before it rebuilds the pools.
TEST_F(SuitStateTest, ModelChangeClosesTheTablesFirst) {
  reset_pool_state();
  memory_model();
  set_memory_model(2, 'T');
  close_position_tables(0);
  init_position_tables();
  suit_state s = build(SPADES, "AQ", "K", "J2", "");
  release_psuit(create_psuit(&s));
  EXPECT_GT(psuit_used(), 0);
  set_memory_model(1, 'T');
  EXPECT_EQ(psuit_used(), 0);
  init_position_tables();
  EXPECT_EQ(psuit_capacity(), 1000);
}

TEST_F(SuitStateTest, StackLimitsAreFaultsNotExits) {
  suit_state a = build(SPADES, "A", "", "", "");
  uint16_t i = create_psuit(&a);
  for (int k = 0; k < 32; k++) push_psuit(i);
  EXPECT_FALSE(is_search_abandoned());
  push_psuit(i);
  EXPECT_TRUE(is_search_abandoned());
  EXPECT_EQ(psuit_stack_level(SPADES), 31);
  clear_search_abandoned();
  for (int k = 0; k < 32; k++) EXPECT_EQ(pop_psuit(SPADES), i);
  EXPECT_EQ(pop_psuit(SPADES), 0);
  EXPECT_TRUE(is_search_abandoned());
  clear_search_abandoned();
  release_psuit(i);
  release_psuit(i);  // no reference left
  EXPECT_TRUE(is_search_abandoned());
}

TEST_F(SuitStateTest, ClockLimitQuartersTheClock) {
  set_memory_model(1, 'T');
  close_position_tables(0);
  init_position_tables();
  uint32_t v = 0;
  for (int k = 0; k < 12000; k++) v = tick_psuit_clock();
  EXPECT_EQ(v, 12000u);
  EXPECT_EQ(tick_psuit_clock(), 3001u);
}

TEST_F(SuitStateTest, HighLowViewOfTopTricks) {
  suit_state s = build(CLUBS, "AKQ", "5432", "876", "T9J");
  lohi_block l;
  calc_suit_lohi(&s, &l);
  const lohi_side& v = l.side[0];
  EXPECT_EQ(v.top[0], 0);
  EXPECT_EQ(v.top[1], 1);
  EXPECT_EQ(v.top[2], 2);
  EXPECT_EQ(v.top[3], 15);
  for (int k = 0; k < 3; k++) EXPECT_EQ(v.win[k], NORTH);
  EXPECT_EQ(v.tricks[NORTH], 3);
  EXPECT_GE(l.lowest_high, 2);
  suit_state e = build(CLUBS, "", "", "", "");
  calc_suit_lohi(&e, &l);
  EXPECT_EQ(l.side[0].top[0], 15);
  EXPECT_EQ(l.side[1].top[0], 15);
  EXPECT_EQ(l.lowest_high, 0);
  EXPECT_EQ(l.length_long, 0);
}

TEST_F(SuitStateTest, TrumpRolesOfASolidSuit) {
  suit_state s = build(HEARTS, "AKQ2", "3", "54", "6");
  lohi_block l;
  calc_suit_lohi(&s, &l);
  trump_block t;
  memset(&t, 0, sizeof(t));
  calc_trump_roles(&s, &l, &t);
  EXPECT_EQ(t.side[0].roles[0], TR_DRAW);
  for (int p = 0; p < s.total; p++) EXPECT_NE(t.side[0].roles[p], TR_NONE) << p;
  EXPECT_EQ(t.side[1].ruffs[EAST], 1);
}

// North/South's run in a suit without an entry outside it ends where a hand
// wins a round with nothing more to lead; 255 where the shorter hand's cards
// fall in order under the longer hand's.
TEST_F(SuitStateTest, ShortHandLimitsTheRun) {
  struct {
    const char *n, *e, *s, *w;
    int limit;
  } cases[] = {
      {"876", "", "J9", "", 2},        // all the short hand's cards above
      {"A43", "", "T7", "K", 2},       // the ace goes on West's king
      {"Q42", "8", "97", "T", 2},      // the queen goes on West's ten
      {"A43", "", "T7", "", 3},        // the four to the ten, the seven to the ace
      {"A543", "", "K62", "", 4},      // the king wins, the two goes to the ace
      {"AK32", "JT98", "Q4", "", 255}, // the short hand's cards fall in order
      {"A5432", "K987", "Q6", "JT", 1}, // the king covers the queen
      {"AK2", "", "", "QJ", 255},      // a void short hand
      {"AJ", "T72", "Q83", "", 2},     // the queen overtakes the jack: East's ten wins the third round
  };
  for (const auto& c : cases) {
    suit_state st = build(SPADES, c.n, c.e, c.s, c.w);
    EXPECT_EQ(short_hand_limit(&st, 0), c.limit) << c.n << " " << c.s;
  }
}

TEST_F(SuitStateTest, WeightRecordsAreCachedPerRequest) {
  set_memory_model(1, 'T');
  close_position_tables(0);
  init_position_tables();
  suit_state s = build(SPADES, "AKQ2", "43", "765", "98");
  uint16_t i = create_psuit(&s);
  byte req[10] = {1, NORTH, 1, 1, 0, 0, 1, 1, 1, 1};
  weight_record* w = eval_tm(i, 0, 0, req);
  uint16_t first_use = w->use;
  EXPECT_EQ(w->request[0], 1);
  EXPECT_EQ(eval_tm(i, 0, 0, req), w);
  EXPECT_GT(w->use, first_use);
  EXPECT_EQ(w->next, nullptr);
  // Other requests move the head into the chain, which stops at the chain limit.
  for (int k = 0; k < 10; k++) {
    byte other[10] = {2, (byte)k, 1, 1, 0, 0, 1, 1, 1, 1};
    eval_tm(i, 0, 0, other);
  }
  int chain = 0;
  for (weight_record* r = w->next; r; r = r->next) chain++;
  EXPECT_EQ(chain, get_chain_limit());
  // A side without cards in the suit gets the final record.
  suit_state v = build(HEARTS, "AK", "", "2", "");
  uint16_t j = create_psuit(&v);
  EXPECT_EQ(eval_tm(j, 0, 1, req)->request[0], WK_LAST);
  release_psuit(i);
  release_psuit(j);
  close_position_tables(0);
  EXPECT_EQ(psuit_used(), 0);
}
