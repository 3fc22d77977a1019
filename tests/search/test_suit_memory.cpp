// Suit memory of algorithm r: working entries, remembered moves, the pool.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <initializer_list>
#include "core/pools.h"
#include "search/base/trump_counts.h"
#include "search/r/suit_memory.h"
#include "tests/search/search_fixture.h"

namespace {

// Tests the per-suit memory that follows a suit through a trick. Working entries, one for each
// suit and number of cards left, hold the current state, while a pool of linked entries remembers
// the moves already made from a state. The tests load suits with start(), play cards through
// advance_q_suits() and read the entry at the next place of the trick. Places must be advanced in
// order, because each call builds on the entry at its own place. The pool and the working entries
// are global, so the fixture sets them up and resets them around each test.
const uint16_t kMany[4] = {2, 2, 2, 2};
// Choice counts by seat. With one choice everywhere a move still fills the working entry but adds
// no child to its parent.
const uint16_t kSingle[4] = {1, 1, 1, 1};

int C(const char* text) { return card_from_text(text); }

class SuitMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_search(NOTRUMP, SOUTH);
    // The tests count on the sizes that come with this setup: a pool of 1000 entries and at most
    // four children to an entry.
    set_memory_model(1, 'T');
    reset_q_suit_memory();
    init_q_suit_memory();
  }
  void TearDown() override { reset_q_suit_memory(); }

  // Spades and clubs of a position at trick 0 (hearts, diamonds empty).
  void start(const char* sn, const char* se, const char* ss, const char* sw, const char* cn,
             const char* ce, const char* cs, const char* cw) {
    suit_state s = build_suit_state(SPADES, sn, se, ss, sw, nullptr, 0);
    suit_state c = build_suit_state(CLUBS, cn, ce, cs, cw, nullptr, 0);
    suit_state e = build_suit_state(HEARTS, "", "", "", "", nullptr, 0);
    q_suit_from_state(SPADES, 0, &s);
    q_suit_from_state(CLUBS, 0, &c);
    q_suit_from_state(HEARTS, 0, &e);
    // The two empty suits differ just in the suit field, so the same state is relabelled and
    // loaded again.
    e.suit = DIAMONDS;
    q_suit_from_state(DIAMONDS, 0, &e);
  }
  const suit_state* spades(int trick, int pos) {
    return get_q_suit_state(get_q_suit_index(SPADES, trick, pos));
  }
};

// Every live pool entry names itself, and its children are live, distinct
// from it and reachable without a cycle.
int check_pool(uint16_t index, int depth) {
  const q_suit_entry* e = get_q_suit_pool_entry(index);
  EXPECT_EQ(e->pool_index, index);
  // Each move takes at least one card out of a suit of at most 13, so a sound chain of children
  // cannot get this deep.
  EXPECT_LT(depth, 14) << "cycle in the child lists";
  // EXPECT does not leave the function, so without this return a cycle would recurse without end.
  if (depth >= 14) return 1;
  int n = 1;
  for (int k = 0; k < e->child_count; k++) {
    EXPECT_NE(e->child[k].index, index) << "entry " << index << " is its own child";
    if (e->child[k].index == index) continue;
    n += check_pool(e->child[k].index, depth + 1);
  }
  return n;
}

}  // namespace

TEST_F(SuitMemoryTest, WorkingEntriesAreFoundBySuitAndCardsLeft) {
  start("AK", "QJ", "T9", "87", "A", "K", "Q", "J");
  uint16_t s = get_q_suit_index(SPADES, 0, 0);
  // Suit * 14 + cards left + 1, as a suit can have 0 to 13 cards left. The added 1 keeps index 0
  // free to mean no entry.
  EXPECT_EQ(s, 3 * 14 + 8 + 1);
  EXPECT_EQ(get_q_suit_index(CLUBS, 0, 0), 0 * 14 + 4 + 1);
  const q_suit_body* b = get_q_suit(s);
  EXPECT_EQ(b->state, 1);
  // 2 * total + shown_out, then the holders from the lowest card up.
  uint32_t key = 16u << 10;
  const int holders[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  for (int p = 7; p >= 0; p--) key = 4 * key + holders[p];
  EXPECT_EQ(b->key, key);
  EXPECT_EQ(get_q_suit(get_q_suit_index(HEARTS, 0, 0))->key, 0u);
  EXPECT_EQ(q_suit_pool_size(), 1000);
  EXPECT_EQ(q_suit_child_limit(), 4);
}

TEST_F(SuitMemoryTest, DiscardChangesOnlyItsSuitAndIsRememberedWithChoices) {
  start("AK", "QJ", "T9", "87", "A", "K", "Q", "J");
  byte cards[4] = {(byte)C("CA"), (byte)C("SQ"), 255, 255};
  uint16_t before = get_q_suit_index(SPADES, 0, 1);
  // The lead keeps the led suit's entry until the trick ends.
  advance_q_suits(cards, NORTH, 0, 0, kMany);
  EXPECT_EQ(get_q_suit_index(CLUBS, 0, 1), get_q_suit_index(CLUBS, 0, 0));
  before = get_q_suit_index(SPADES, 0, 1);
  advance_q_suits(cards, EAST, 0, 1, kMany);
  uint16_t after = get_q_suit_index(SPADES, 0, 2);
  // The index follows the number of cards left, so one discard from eight cards moves it down by
  // one.
  EXPECT_EQ(after, before - 1);
  EXPECT_EQ(get_q_suit_state(after)->total, 7);
  EXPECT_EQ(get_q_suit_state(after)->hold[EAST].count, 1);
  EXPECT_EQ(get_q_suit_index(CLUBS, 0, 2), get_q_suit_index(CLUBS, 0, 0));
  const q_suit_entry* parent = get_q_suit_entry(before);
  ASSERT_EQ(parent->child_count, 1);
  EXPECT_EQ(parent->child[0].seat, EAST);
  // A discard child names the seat and has 255 as leader; a completed trick is stored the other
  // way round, with seat 255 and the real leader.
  EXPECT_EQ(parent->child[0].leader, 255);
  EXPECT_EQ(get_q_suit_entry(after)->pool_index, parent->child[0].index);

  // The lohi block computed on the new entry comes back with the child.
  make_lohi(after);
  EXPECT_EQ(get_q_suit(after)->state, 2);
  // The call writes the entry for place 2 and leaves the parent at place 1 alone, so the same
  // discard can be played again and finds its child.
  advance_q_suits(cards, EAST, 0, 1, kMany);
  EXPECT_EQ(get_q_suit_entry(before)->child_count, 1);
  EXPECT_EQ(get_q_suit(get_q_suit_index(SPADES, 0, 2))->state, 2);

  // Where each seat had one choice nothing is remembered.
  cards[1] = (byte)C("SJ");
  advance_q_suits(cards, EAST, 0, 1, kSingle);
  EXPECT_EQ(get_q_suit_entry(before)->child_count, 1);
  // The move was made although it was not remembered: without the jack the cards are A K Q T 9 8
  // 7, and place 2 from the top is the queen.
  EXPECT_EQ(get_q_suit_state(get_q_suit_index(SPADES, 0, 2))->rank_at[2], 10);  // the queen
}

TEST_F(SuitMemoryTest, CompletedTrickRemovesTheLedCardsAndNotesShowOut) {
  start("AK", "QJ", "T9", "87", "A", "K", "Q", "J");
  byte cards[4] = {(byte)C("SA"), (byte)C("SQ"), (byte)C("CQ"), (byte)C("S8")};
  // North leads, so seat and place are the same number. The led spades go when the fourth card
  // completes the trick, 8 - 3 = 5; South's club leaves its own suit, 4 - 1 = 3.
  for (int n = 0; n < 4; n++) advance_q_suits(cards, n, 0, n, kMany);
  const suit_state* s = spades(1, 0);
  EXPECT_EQ(s->total, 5);
  EXPECT_EQ(s->shown_out, 1);
  EXPECT_EQ(get_q_suit_index(SPADES, 1, 0), q_suit_working_index(SPADES, 5));
  EXPECT_EQ(get_q_suit_state(get_q_suit_index(CLUBS, 1, 0))->total, 3);
  const q_suit_entry* p = get_q_suit_entry(get_q_suit_index(SPADES, 0, 3));
  bool trick_child = false;
  for (int k = 0; k < p->child_count; k++)
    if (p->child[k].seat == 255 && p->child[k].leader == NORTH) trick_child = true;
  EXPECT_TRUE(trick_child);

  // The same trick again takes the remembered child.
  int count = p->child_count;
  // Only the last card is replayed; the entry at place 3 is still the parent from before.
  advance_q_suits(cards, WEST, 0, 3, kMany);
  EXPECT_EQ(get_q_suit_entry(get_q_suit_index(SPADES, 0, 3))->child_count, count);
  EXPECT_EQ(spades(1, 0)->total, 5);
}

// An entry taken back from the pool over a working entry that held another
// suit state reads as one made afresh: the evaluations made on it come back,
// and those not yet made are made from its own cards, not from what the
// working entry held before.
TEST_F(SuitMemoryTest, EntryTakenBackReadsAsOneMadeAfresh) {
  start("KQ", "A2", "T9", "87", "A", "K", "Q", "J");
  byte ace[4] = {(byte)C("CA"), (byte)C("SA"), 255, 255};
  byte low[4] = {(byte)C("CA"), (byte)C("S2"), 255, 255};
  advance_q_suits(ace, NORTH, 0, 0, kMany);
  // One value for every evaluation an entry can keep, so that results from the memory and from
  // direct computation can be compared as a whole.
  struct made {
    lohi_block lohi;
    trump_block trump;
    int run[2], cash[4];
  };
  auto evaluate = [](uint16_t x) {
    made m;
    m.lohi = *make_lohi(x);
    m.trump.side[0] = *make_dtrump(x, 0);
    m.trump.side[1] = *make_dtrump(x, 1);
    for (int v = 0; v < 2; v++) m.run[v] = get_q_suit_run_limit(x, v);
    for (int seat = 0; seat < 4; seat++) m.cash[seat] = get_q_suit_own_cash(x, seat);
    return m;
  };
  auto fresh = [](const suit_state* s) {
    made m;
    // The blocks are compared with memcmp, so bytes that the calculations do not write need a
    // fixed value too.
    memset(&m, 0, sizeof(m));
    calc_suit_lohi(s, &m.lohi);
    calc_trump_roles(s, &m.lohi, &m.trump);
    for (int v = 0; v < 2; v++) m.run[v] = suit_run_limit(s, v);
    for (int seat = 0; seat < 4; seat++) m.cash[seat] = cash_from_hand(s, seat);
    return m;
  };
  auto expect_same = [](const made& a, const made& b, const char* what) {
    EXPECT_EQ(memcmp(&a.lohi, &b.lohi, sizeof(a.lohi)), 0) << what;
    EXPECT_EQ(memcmp(&a.trump, &b.trump, sizeof(a.trump)), 0) << what;
    for (int v = 0; v < 2; v++) EXPECT_EQ(a.run[v], b.run[v]) << what;
    for (int seat = 0; seat < 4; seat++) EXPECT_EQ(a.cash[seat], b.cash[seat]) << what;
  };
  // Eight spades less one discard: the ace and the two both lead to this one working entry, so
  // each overwrites the other.
  const uint16_t x = q_suit_working_index(SPADES, 7);
  for (bool made_before : {false, true}) {
    SCOPED_TRACE(made_before ? "evaluated before" : "clean");
    advance_q_suits(ace, EAST, 0, 1, kMany);
    ASSERT_EQ(get_q_suit_index(SPADES, 0, 2), x);
    // A copy, because the other discard will overwrite the entry that the pointer refers to.
    suit_state after_ace = *get_q_suit_state(x);
    made expected = fresh(&after_ace);
    if (made_before) expect_same(evaluate(x), expected, "on the new entry");
    // The other discard fills the same working entry and evaluates it.
    advance_q_suits(low, EAST, 0, 1, kMany);
    ASSERT_EQ(get_q_suit_index(SPADES, 0, 2), x);
    evaluate(x);
    advance_q_suits(ace, EAST, 0, 1, kMany);
    EXPECT_NE(get_q_suit_entry(x)->pool_index, 0);
    // State 10 shows that the evaluations came back with the ace's entry. State 1 shows that those
    // just made for the other discard were not carried over to it.
    EXPECT_EQ(get_q_suit(x)->state, made_before ? 10 : 1);
    expect_same(evaluate(x), expected, "taken back");
    // Forgets the ace's child, so that the second round starts from a newly made entry as well.
    clear_q_suit_children();
  }
}

TEST_F(SuitMemoryTest, LastCardOfASuitGivesTheEmptyTemplate) {
  start("A", "", "", "", "AK", "QJ", "T9", "87");
  byte cards[4] = {(byte)C("SA"), 255, 255, (byte)C("C8")};
  // West leads here, so seat and place differ: North's last spade is a discard at place 1.
  advance_q_suits(cards, WEST, 0, 0, kMany);
  advance_q_suits(cards, NORTH, 0, 1, kMany);
  uint16_t e = get_q_suit_index(SPADES, 0, 2);
  EXPECT_EQ(e, q_suit_working_index(SPADES, 0));
  EXPECT_EQ(get_q_suit_state(e)->total, 0);
  EXPECT_EQ(get_q_suit_state(e)->suit, SPADES);
  EXPECT_EQ(get_q_suit(e)->key, 0u);
  // The empty suit already carries state 2, the value make_lohi() leaves, without a call to it.
  EXPECT_EQ(get_q_suit(e)->state, 2);
}

TEST_F(SuitMemoryTest, FifthMoveReleasesTheChildrenAndTheirDescendants) {
  start("AK", "QJ", "T9876", "5432", "", "AKQJT", "98765", "432");
  // Later checks use the difference from this count, so entries in use before the first move do
  // not matter.
  int free0 = q_suit_pool_free_count();
  byte cards[4] = {255, (byte)C("CA"), 255, 255};
  advance_q_suits(cards, EAST, 0, 0, kMany);
  uint16_t top = get_q_suit_index(SPADES, 0, 1);
  // Two discards of South, each followed by three of West: 2 + 6 entries.
  for (const char* s : {"S7", "S6"})
    for (const char* w : {"S4", "S3", "S2"}) {
      cards[SOUTH] = (byte)C(s);
      cards[WEST] = (byte)C(w);
      // South's card is played again before each card of West. The repeats take the remembered
      // child, so six calls add two entries, while West's six different moves add six.
      advance_q_suits(cards, SOUTH, 0, 1, kMany);
      advance_q_suits(cards, WEST, 0, 2, kMany);
    }
  EXPECT_EQ(get_q_suit_entry(top)->child_count, 2);
  EXPECT_EQ(free0 - q_suit_pool_free_count(), 8);
  for (const char* s : {"S8", "S9"}) {
    cards[SOUTH] = (byte)C(s);
    advance_q_suits(cards, SOUTH, 0, 1, kMany);
  }
  EXPECT_EQ(get_q_suit_entry(top)->child_count, 4);
  EXPECT_EQ(free0 - q_suit_pool_free_count(), 10);
  // A fifth move first gives back all four with their descendants.
  cards[SOUTH] = (byte)C("ST");
  advance_q_suits(cards, SOUTH, 0, 1, kMany);
  EXPECT_EQ(get_q_suit_entry(top)->child_count, 1);
  // All ten entries, the four children and the six below them, went back to the pool before the
  // new one was taken.
  EXPECT_EQ(free0 - q_suit_pool_free_count(), 1);
}

// Exhausts the pool in a search-like walk: every move is checked against a
// fresh computation, and the child lists stay sound after the pool is emptied.
TEST_F(SuitMemoryTest, EmptyingAFullPoolLeavesNoStaleIndex) {
  // The spade discards form 4 + 16 + 64 positions in the first trick and 192 + 576 + 1728 in the
  // second. These 2580 entries cannot fit a pool of 1000.
  start("A", "KQJT", "9876", "5432", "AKQJT", "98765", "432", "");
  int fulls = 0;
  byte cards[4] = {255, 255, 255, 255};
  int hands[4][13];
  int held[4] = {0, 0, 0, 0};
  const char* spades_of[4] = {"SA", "SK SQ SJ ST", "S9 S8 S7 S6", "S5 S4 S3 S2"};
  for (int s = 0; s < 4; s++) {
    char buf[32];
    // strtok writes into its text, so it works on a copy of the literal.
    strcpy(buf, spades_of[s]);
    for (char* t = strtok(buf, " "); t; t = strtok(nullptr, " ")) hands[s][held[s]++] = C(t);
  }
  const int leads[2] = {C("CA"), C("CK")};
  bool used[4][13] = {};
  // Two tricks: North leads a club, the others discard spades.
  std::function<void(int, int)> walk = [&](int trick, int pos) {
    if (trick == 2) return;
    int seat = pos;
    if (pos == 0) {
      cards[0] = (byte)leads[trick];
      advance_q_suits(cards, NORTH, trick, 0, kMany);
      walk(trick, 1);
      return;
    }
    for (int i = 0; i < held[seat]; i++) {
      if (used[seat][i]) continue;
      // Copied before the move, as the expected state is worked out from it afterwards.
      const suit_state before = *spades(trick, pos);
      int free_before = q_suit_pool_free_count();
      cards[0] = (byte)leads[trick];   // the next trick's walk overwrote the lead
      cards[seat] = (byte)hands[seat][i];
      advance_q_suits(cards, seat, trick, pos, kMany);
      // A move normally takes entries from the pool. No seat has more than four spades to discard,
      // so the limit of four children is not passed, and a rise in the free count shows that the
      // full pool was emptied.
      if (q_suit_pool_free_count() > free_before) fulls++;
      suit_state expect = before;
      card_del(&expect, seat, hands[seat][i]);
      summarize_suit_state(&expect, 0);
      // West's card completes the trick, so its result stands at place 0 of the next trick.
      const suit_state* got = pos < 3 ? spades(trick, pos + 1) : spades(trick + 1, 0);
      EXPECT_TRUE(same_suit_state(got, &expect));
      EXPECT_EQ(got->total, expect.total);
      // Marks the card as gone for the second trick below this move; it is released on the way
      // back so that other branches can play it.
      used[seat][i] = true;
      if (pos < 3) walk(trick, pos + 1);
      else walk(trick + 1, 0);
      used[seat][i] = false;
    }
  };
  walk(0, 0);
  EXPECT_FALSE(is_search_abandoned());
  EXPECT_GT(fulls, 0);
  // Every working entry's pool index names a live entry or none.
  for (int s = 0; s < 4; s++)
    for (int t = 0; t <= 13; t++) {
      const q_suit_entry* w = get_q_suit_entry(q_suit_working_index(s, t));
      if (w->pool_index) {
        // A pool index left over from before an emptying would lead to an entry that no longer
        // carries the same number.
        EXPECT_EQ(get_q_suit_pool_entry(w->pool_index)->pool_index, w->pool_index);
      }
    }
  int live = 0;
  for (int s = 0; s < 4; s++)
    for (int t = 0; t <= 13; t++) {
      const q_suit_entry* w = get_q_suit_entry(q_suit_working_index(s, t));
      for (int k = 0; k < w->child_count; k++) live += check_pool(w->child[k].index, 0);
    }
  // Makes sure that the check of the child lists had something to look at.
  EXPECT_GT(live, 0);
}

TEST_F(SuitMemoryTest, ClearingForgetsEveryMove) {
  start("AK", "QJ", "T9", "87", "A", "K", "Q", "J");
  byte cards[4] = {(byte)C("CA"), (byte)C("SQ"), 255, 255};
  advance_q_suits(cards, NORTH, 0, 0, kMany);
  advance_q_suits(cards, EAST, 0, 1, kMany);
  uint16_t after = get_q_suit_index(SPADES, 0, 2);
  EXPECT_NE(get_q_suit_entry(after)->pool_index, 0);
  clear_q_suit_children();
  // The working entry must lose its link too, or later moves would hang their children on a freed
  // pool entry.
  EXPECT_EQ(get_q_suit_entry(after)->pool_index, 0);
  EXPECT_EQ(get_q_suit_entry(get_q_suit_index(SPADES, 0, 1))->child_count, 0);
  EXPECT_EQ(q_suit_pool_free_count(), q_suit_pool_size());
}

TEST_F(SuitMemoryTest, EvaluationOfACleanEntryIsAFault) {
  EXPECT_EQ(get_q_suit_state(0), nullptr);
  // start() was not called, so this entry holds no cards. Evaluating it abandons the search, which
  // the test can observe, instead of ending the program.
  make_lohi(q_suit_working_index(SPADES, 5));
  EXPECT_TRUE(is_search_abandoned());
}
