// Discard evaluation of a suit.
#include <gtest/gtest.h>
#include <cstring>
#include "search/base/discard_eval.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "tests/search/search_fixture.h"

namespace {

uint16_t suit_of(const char* n, const char* e, const char* s, const char* w) {
  card_layout l = layout_from_text(n, e, s, w);
  search_deal d = deal_from_layout(l);
  const hand_row* rows[4] = {&d.row[0][SPADES], &d.row[1][SPADES], &d.row[2][SPADES], &d.row[3][SPADES]};
  return psuit_from_hands(SPADES, rows, nullptr, 0);
}

disc_request request(int seat) {
  disc_request r;
  memset(&r, 0, sizeof(r));
  r.seat = (byte)seat;
  r.m = 3;
  return r;
}

class DiscardTest : public ::testing::Test {
 protected:
  void SetUp() override { setup_search(HEARTS, SOUTH); }
};

}  // namespace

TEST_F(DiscardTest, SingletonsAndTopCards) {
  struct { const char *n, *e, *s, *w; int cost; const char* reason; } cases[] = {
      // Singleton tops in both hands, partner's value 0: base 10.
      {"A", "54", "K", "32", 10 + 6 - 0, ""},
      {"K", "54", "A", "32", 10 + 6 - 1, ""},
      // A small singleton with the ace elsewhere: no loss.
      {"2", "A", "3", "4", -1, "no loss 1 "},
      // The singleton ace.
      {"A", "KQ", "2", "J3", -1, "throw tt "},
  };
  for (auto& c : cases) {
    uint16_t i = suit_of(c.n, c.e, c.s, c.w);
    disc_request r = request(NORTH);
    int cost = eval_psuit_discard(i, &r);
    const suit_state* s = get_psuit_suit_state(i);
    EXPECT_EQ(s->holder_at[r.pos], NORTH) << c.n;   // a singleton always yields its card
    if (c.cost >= 0) {
      EXPECT_EQ(cost, c.cost) << c.n;
    }
    EXPECT_STREQ(last_disc_reason(), c.reason) << c.n;
    release_psuit(i);
  }
}

TEST_F(DiscardTest, AceQueenOppositeKingJack) {
  uint16_t i = suit_of("AQ", "54", "KJ2", "63");
  disc_request r = request(NORTH);
  int cost = eval_psuit_discard(i, &r);
  EXPECT_STREQ(last_disc_reason(), "throw of 1324");
  EXPECT_EQ(r.pos, 0);
  EXPECT_EQ(cost, 900 + 9 - 2);
  release_psuit(i);
}

TEST_F(DiscardTest, IdleLowCardsAreCheaperThanWinners) {
  uint16_t weak = suit_of("432", "AK", "5", "QJ");   // only small cards
  uint16_t strong = suit_of("AK", "65", "2", "43");  // two winners
  disc_request a = request(NORTH), b = request(NORTH);
  EXPECT_LT(eval_psuit_discard(weak, &a), eval_psuit_discard(strong, &b));
  release_psuit(weak);
  release_psuit(strong);
}

TEST_F(DiscardTest, LongHoldingCacheKeepsFourRequests) {
  uint16_t i = suit_of("9876", "A2", "KQJT", "54");
  for (int w = 0; w < 5; w++) {
    disc_request r = request(NORTH);
    r.w = (byte)w;
    eval_psuit_discard(i, &r);
  }
  const disc_cache& c = get_psuit(i)->discards;
  EXPECT_EQ(c.count, 4);
  EXPECT_EQ(c.entry[c.recent].key[1], 4);   // byte 3 of the newest request
  bool has_first = false;
  for (int k = 0; k < 4; k++) has_first |= c.entry[k].key[1] == 0;
  EXPECT_FALSE(has_first);
  // A request that differs only in wildcard bytes is answered from the cache.
  disc_request again = request(NORTH);
  again.w = 4;
  again.first[EAST] = 1;
  again.tf[0] = 9;
  int before_recent = c.recent;
  int cost = eval_psuit_discard(i, &again);
  EXPECT_EQ(cost, c.entry[before_recent].cost);
  EXPECT_EQ(c.count, 4);
  EXPECT_STREQ(last_disc_reason(), "");
  release_psuit(i);
}

#include "search/schemes/finesse.h"

TEST_F(DiscardTest, FinesseCases) {
  struct { const char *n, *e, *s, *w; bool found; int seat; } cases[] = {
      // Ace-queen over the king: lead from South towards the tenace.
      {"AQ2", "765", "843", "KJ9", true, SOUTH},
      // Each side's longer holding a single card: never a finesse.
      {"A", "2", "Q", "K", false, 255},
      // The opponents hold unbroken runs: nothing to finesse against.
      {"A32", "KQJ", "654", "987", false, 255},
  };
  for (auto& c : cases) {
    uint16_t i = suit_of(c.n, c.e, c.s, c.w);
    int seat = 255, px = 15, py = 15, kind = 0;
    bool found = check_finesse(NORTH, SOUTH, get_psuit_suit_state(i), get_psuit_lohi(i), &seat, &px, &py, &kind);
    EXPECT_EQ(found, c.found) << c.n;
    if (found) {
      EXPECT_EQ(seat, c.seat) << c.n;
      EXPECT_TRUE(kind == 3 || kind == 5);
    }
    release_psuit(i);
  }
}

#include "search/pq/trick_plan.h"

TEST_F(DiscardTest, TrickPlans) {
  setup_search(NOTRUMP, SOUTH);
  card_layout l = layout_from_text("AKQ.-.-.-", "5432.-.-.-", "876.-.-.-", "T9J.-.-.-");
  push_deal(deal_from_layout(l));
  trick_plan p;
  uint64_t before = plan_computations();
  plan_suit_tricks(&p, 3, 0, 0, SPADES, NOTRUMP);
  EXPECT_EQ(p.row[0].c[NORTH][PC_T], 3);
  EXPECT_EQ(p.row[0].plus, 3);
  EXPECT_EQ(p.row[0].minus, 0);
  EXPECT_EQ(p.row[0].s, 0);
  EXPECT_EQ(p.row[0].n, 12);
  trick_plan q;
  plan_suit_tricks(&q, 3, 0, 0, SPADES, NOTRUMP);
  EXPECT_EQ(plan_computations(), before + 1);   // the second call is cached
  EXPECT_EQ(memcmp(&p, &q, sizeof(p)), 0);
  pop_deal();
  // Both opponents void in the suit with trumps: only one of them ruffs.
  setup_search(HEARTS, SOUTH);
  card_layout m = layout_from_text("AK32.-.-.-", "-.32.-.-", "54.-.-.-", "-.54.-.-");
  m.holder[card_from_text("S6")] = EAST;
  m.holder[card_from_text("S7")] = WEST;
  push_deal(deal_from_layout(m));
  plan_suit_tricks(&p, 3, 0, 0, SPADES, HEARTS);
  int ruffs = 0, total_t = 0;
  for (int j = 0; j < 4; j++)
    for (int q2 = 0; q2 < 4; q2++) {
      if (side_of(q2) == 1) ruffs += p.row[j].c[q2][PC_R] + p.row[j].c[q2][PC_S];
      total_t += p.row[j].c[q2][PC_T];
    }
  EXPECT_EQ(total_t, 4);
  EXPECT_GE(ruffs, 1);
  EXPECT_LE(ruffs, 3);
  pop_deal();
  close_position_tables(0);
  EXPECT_EQ(psuit_used(), 0);   // the plan cache gave its references back
}
