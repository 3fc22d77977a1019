// Decision store: block memory, results, choices from results, card scores,
// decision keys and the first-run identification with its later lookup.
#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "search/r/decision_store.h"
#include "search/r/suit_memory.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "tests/search/search_fixture.h"


namespace {

std::string g_logged;
void capture(const char* text, bool) { g_logged += text; }

int C(const char* text) { return card_from_text(text); }

class DecisionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_search(NOTRUMP, SOUTH);
    reset_ds_store();
    analysis_settings* a = get_analysis_settings();
    memset(a, 0, sizeof(*a));
    a->deals = 4;
    a->r_run = 1;
    a->store_mode = 3;
    trick_view* v = get_trick_view();
    memset(v, 0, sizeof(*v));
    v->declarer = SOUTH;
    v->declaring_side = 0;
    v->trump = NOTRUMP;
    for (int d = 0; d < 4; d++) get_deal_result_row(d)->weight = 2;
    for (int k = 0; k < 14; k++) current_request().tricks_score[k] = k * 10;
    set_ds_horizon(5, 12);
  }
  void TearDown() override {
    reset_ds_store();
    reset_q_suit_memory();
  }

  ds_entry entry() {
    ds_entry e;
    memset(&e, 0, sizeof(e));
    e.kind = DS_FULLHAND_ENTRY;
    e.seat = SOUTH;
    return e;
  }
  // One result of the card in the deal and run.
  void add(ds_entry* e, int card, int deal, int run, int ns) {
    get_analysis_settings()->deal_index = deal;
    get_analysis_settings()->r_run = run;
    ds_add_result(card, tp_make(ns, 5 - ns), e);
  }
  void pattern(main_suit_pattern* p, int seat, int suit, const char* n, const char* e,
               const char* s, const char* w) {
    suit_state st = build_suit_state(suit, n, e, s, w);
    int ours = 0;
    memset(p, 0, sizeof(*p));
    make_main_suit_pattern(p, &ours, seat, &st);
  }
};

}  // namespace

TEST_F(DecisionStoreTest, AllocationRoundsToEightBytesWithinBlocks) {
  ASSERT_EQ(ds_alloc_alignment(), sizeof(void*) >= 8 ? 8u : 4u);
  char* a = (char*)ds_alloc(5);
  char* b = (char*)ds_alloc(1);
  EXPECT_EQ(b - a, (ptrdiff_t)ds_alloc_alignment());
  EXPECT_EQ((uintptr_t)a % ds_alloc_alignment(), 0u);
  EXPECT_EQ(ds_block_count(), 1);
  // One-byte requests fill a block in blocksize / alignment steps.
  int per_block = kDsBlockSize / (int)ds_alloc_alignment();
  for (int i = 2; i < per_block; i++) ds_alloc(1);
  EXPECT_EQ(ds_block_count(), 1);
  ds_alloc(1);
  EXPECT_EQ(ds_block_count(), 2);
  // Zero closes the block; a whole block still fits into a new one.
  EXPECT_EQ(ds_alloc(0), nullptr);
  ds_alloc(8);
  EXPECT_EQ(ds_block_count(), 3);
  EXPECT_NE(ds_alloc(kDsBlockSize), nullptr);
  EXPECT_EQ(ds_block_count(), 4);
  EXPECT_FALSE(is_search_abandoned());
  EXPECT_EQ(ds_alloc(kDsBlockSize + 1), nullptr);
  EXPECT_TRUE(is_search_abandoned());
  clear_ds_tables();
  EXPECT_EQ(ds_block_count(), 0);
}

TEST_F(DecisionStoreTest, BlockListGrowsInsteadOfLosingBlocks) {
  reset_ds_store();
  set_ds_block_list_size(3);
  for (int i = 0; i < 7; i++) {
    ds_alloc(0);
    ds_alloc(16);
  }
  EXPECT_EQ(ds_block_count(), 7);
  clear_ds_tables();   // frees all seven (the leak check of the sanitizer build)
  EXPECT_EQ(ds_block_count(), 0);
  set_ds_block_list_size(0);
}

TEST_F(DecisionStoreTest, DepthAndHorizon) {
  set_ds_horizon(2, 5);
  EXPECT_TRUE(ds_may_decide(5));
  EXPECT_FALSE(ds_may_decide(6));
  enter_ds_decision();
  enter_ds_decision();
  EXPECT_FALSE(ds_may_decide(3));
  leave_ds_decision();
  enter_ds_decision();
  EXPECT_EQ(get_ds_decision_count(), 2);
  leave_ds_decision();
  leave_ds_decision();
  leave_ds_decision();   // never below zero
  enter_ds_decision();
  EXPECT_EQ(get_ds_decision_count(), 2);
  leave_ds_decision();
  set_ds_horizon(2, 5);
  EXPECT_EQ(get_ds_decision_count(), 0);
}

TEST_F(DecisionStoreTest, ResultsAreKeptOncePerDealRunAndCounts) {
  ds_entry e = entry();
  EXPECT_NE(ds_add_result(C("SA"), tp_make(3, 2), &e), nullptr);
  EXPECT_EQ(ds_add_result(C("SA"), tp_make(3, 2), &e), nullptr);
  EXPECT_NE(ds_add_result(C("SA"), tp_make(2, 3), &e), nullptr);
  get_analysis_settings()->deal_index = 1;
  EXPECT_NE(ds_add_result(C("SA"), tp_make(3, 2), &e), nullptr);
  get_analysis_settings()->r_run = 2;
  EXPECT_NE(ds_add_result(C("SA"), tp_make(3, 2), &e), nullptr);
  EXPECT_NE(ds_add_result(C("S2"), tp_make(3, 2), &e), nullptr);
  ASSERT_NE(e.cards, nullptr);
  EXPECT_EQ(e.cards->card, C("SA"));
  ASSERT_NE(e.cards->next, nullptr);
  EXPECT_EQ(e.cards->next->card, C("S2"));
  int n = 0;
  for (ds_result* r = e.cards->first; r; r = r->next) n++;
  EXPECT_EQ(n, 4);

  // Later runs only report cards that already have a node.
  get_analysis_settings()->store_mode = 4;
  ds_fh_entry fh;
  memset(&fh, 0, sizeof(fh));
  fh.e = e;
  EXPECT_EQ(ds_report_fh_results(SOUTH, &fh, C("SK"), tp_make(1, 4), 0), nullptr);
  EXPECT_NE(ds_report_fh_results(SOUTH, &fh, C("S2"), tp_make(1, 4), 0), nullptr);
  EXPECT_EQ(fh.e.run_flag[2], 1);
  EXPECT_EQ(ds_report_fh_results(SOUTH, &fh, C("S2"), tp_make(1, 4), 0), nullptr);
}

TEST_F(DecisionStoreTest, UnscoredChoicesFollowTheDealCounts) {
  struct Case {
    int counts[3];
    int expect;
    int hints[3];
  } cases[] = {
      {{20, 9, 4}, 3, {0, 1, 2}},
      {{20, 2, 0}, 1, {0}},
      {{9, 9, 9}, 0, {}},
      {{4, 12, 0}, 2, {0, 1}},
  };
  const int cards[3] = {C("SA"), C("SK"), C("S2")};
  for (const Case& c : cases) {
    reset_ds_store();
    ds_entry e = entry();
    for (int k = 0; k < 3; k++)
      for (int d = 0; d < c.counts[k]; d++) {
        add(&e, cards[k], d, 1, 3);
        add(&e, cards[k], d, 1, 4);   // a second result of a deal counts once
      }
    get_analysis_settings()->deal_index = 0;
    int out[13], hints[13];
    int n = ds_get_unscored_choices(1, &e, out, hints);
    ASSERT_EQ(n, c.expect) << c.counts[0] << " " << c.counts[1];
    for (int i = 0; i < n; i++) EXPECT_EQ(hints[i], c.hints[i]);
    if (c.counts[1] > c.counts[0] && n) {
      EXPECT_EQ(out[0], C("SK"));
    }
  }
  // Only when the current deal has a result.
  reset_ds_store();
  ds_entry e = entry();
  for (int d = 0; d < 12; d++) {
    add(&e, cards[0], d, 1, 3);
    add(&e, cards[1], d, 1, 3);
  }
  int out[13], hints[13];
  get_analysis_settings()->deal_index = 40;
  EXPECT_EQ(ds_get_unscored_choices(1, &e, out, hints), 0);
  get_analysis_settings()->deal_index = 3;
  EXPECT_EQ(ds_get_unscored_choices(1, &e, out, hints), 2);   // two cards: count * 4
  EXPECT_EQ(ds_get_unscored_choices(2, &e, out, hints), 0);   // another run
}

TEST_F(DecisionStoreTest, ScoredChoicesNeedTenDeals) {
  get_analysis_settings()->deals = 12;
  for (int d = 0; d < 12; d++) get_deal_result_row(d)->weight = 2;
  ds_entry e = entry();
  e.kind = DS_SIDE_ENTRY;
  for (int d = 0; d < 9; d++) {
    add(&e, C("SA"), d, 1, 4);
    add(&e, C("SK"), d, 1, 3);
  }
  int out[13], hints[13];
  EXPECT_EQ(ds_get_scored_choices(1, 3, &e, out, hints), 0);
  add(&e, C("SK"), 9, 1, 3);   // the ace gets its lowest result, a trick less
  e.calc->run = 0;             // recompute
  int n = ds_get_scored_choices(1, 3, &e, out, hints);
  ASSERT_EQ(n, 1);             // one card per suit for a main-suit decision
  EXPECT_EQ(out[0], C("SA"));
  EXPECT_EQ(e.calc->deals, 10);
  EXPECT_EQ(e.calc->tr[0], 380);   // (9 x 4 + 2) / 10 tricks
  EXPECT_EQ(e.calc->tr[1], 300);
  EXPECT_EQ(e.calc->sc[0], 38);
  EXPECT_EQ(e.calc->h[1], 999);
}

TEST_F(DecisionStoreTest, ScoredChoicesKeepCardsCloseToTheBest) {
  get_analysis_settings()->deals = 20;
  for (int d = 0; d < 20; d++) get_deal_result_row(d)->weight = 1;
  ds_fh_entry fh;
  memset(&fh, 0, sizeof(fh));
  fh.e = entry();
  ds_entry& e = fh.e;
  // Hearts ace best; the king loses a trick in one deal of twenty (5 per
  // deal on average, within the limit 35 - 20/2 = 25); the two in every deal.
  for (int d = 0; d < 20; d++) {
    add(&e, C("HA"), d, 1, 4);
    add(&e, C("HK"), d, 1, d == 0 ? 3 : 4);
    add(&e, C("D2"), d, 1, 3);
  }
  int out[13], hints[13];
  int n = ds_get_scored_choices(1, 1, &e, out, hints);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(out[0], C("HA"));   // equal scores: the higher card of a suit first
  EXPECT_EQ(hints[0], 0);
  EXPECT_EQ(out[1], C("HK"));
  EXPECT_EQ(hints[1], 1);
  EXPECT_EQ(e.calc->td[1], 5);
  EXPECT_EQ(e.calc->tv[2], 100);
  EXPECT_EQ(e.calc->h[2], 999);
}

TEST_F(DecisionStoreTest, FullHandSuitAdjustmentsAtNotrump) {
  get_analysis_settings()->deals = 10;
  for (int d = 0; d < 10; d++) get_deal_result_row(d)->weight = 1;
  struct Case { int trick, mod; } cases[] = {{1, 20}, {6, 10}};
  for (const Case& c : cases) {
    reset_ds_store();
    ds_fh_entry fh;
    memset(&fh, 0, sizeof(fh));
    fh.e.kind = DS_FULLHAND_ENTRY;
    fh.e.seat = SOUTH;
    // Spades: South five, North two, the opponents four (r = 4/2 + 1 = 3).
    pattern(&fh.pattern[SPADES], SOUTH, SPADES, "32", "KQ", "AJT98", "54");
    for (int s = 0; s < 3; s++) pattern(&fh.pattern[s], SOUTH, s, "", "", "", "");
    for (int d = 0; d < 10; d++) {
      add(&fh.e, C("SA"), d, 1, 4);
      add(&fh.e, C("S8"), d, 1, 3);
      add(&fh.e, C("H2"), d, 1, 3);
    }
    ds_calc_card_scores(SOUTH, c.trick, &fh.e, 1);
    EXPECT_EQ(fh.e.calc->mod[SPADES], c.mod) << "trick " << c.trick;
    EXPECT_EQ(fh.e.calc->mod[HEARTS], 0);
  }
}

TEST_F(DecisionStoreTest, MainSuitIndexOfDeclarerAndDummy) {
  main_suit_pattern p;
  // South leads from A K J x, North three small, the queen outside.
  pattern(&p, SOUTH, SPADES, "432", "Q5", "AKJ6", "T987");
  EXPECT_EQ(ds_main_suit_index(SOUTH, 0, &p), 411);
  pattern(&p, NORTH, SPADES, "AKJ6", "Q5", "432", "T987");
  EXPECT_EQ(ds_main_suit_index(NORTH, 0, &p), 2430 + 411);
  EXPECT_EQ(ds_main_suit_index(NORTH, 2, &p), 2430 + 2 * 810 + 411);
  pattern(&p, SOUTH, SPADES, "AKQJT98", "765", "432", "");
  p.ours = 60;   // beyond the table
  EXPECT_EQ(ds_main_suit_index(SOUTH, 2, &p), -1);
}

TEST_F(DecisionStoreTest, SideAndFullHandIndexes) {
  main_suit_pattern p[4];
  // Diamonds entry: ours 3 clubs, 3 hearts, 2 spades: a clubs, b hearts.
  pattern(&p[CLUBS], SOUTH, CLUBS, "A32", "", "", "K");
  pattern(&p[DIAMONDS], SOUTH, DIAMONDS, "", "", "", "");
  pattern(&p[HEARTS], SOUTH, HEARTS, "", "A", "432", "");
  pattern(&p[SPADES], SOUTH, SPADES, "", "", "32", "A");
  // clubs: North holds the ace (kind 1); hearts: an opponent (kind 2).
  EXPECT_EQ(ds_side_suit_index(2, DIAMONDS, p), 16 * 2 + 4 * 1 + 2);
  pattern(&p[CLUBS], SOUTH, CLUBS, "32", "", "", "A");
  pattern(&p[SPADES], SOUTH, SPADES, "", "", "432", "A");
  // Now hearts (kind 2) and spades (kind 2): 4 * 2 + 2.
  EXPECT_EQ(ds_side_suit_index(2, DIAMONDS, p), 32 + 4 * 2 + 2);
  pattern(&p[SPADES], SOUTH, SPADES, "", "", "A32", "");
  EXPECT_EQ(ds_side_suit_index(2, DIAMONDS, p), 32 + 4 * 2 + 0);   // hearts first: lower suit
  EXPECT_EQ(ds_side_suit_index(12, DIAMONDS, p), -1);

  EXPECT_LT(ds_fullhand_index(11, p), 3072);
  EXPECT_GE(ds_fullhand_index(11, p), 0);
  EXPECT_EQ(ds_fullhand_index(0, p), -1);
}

// First run: the store adds the alternatives to the scheme's card and files
// the decision; the second run finds it and hands out the cards of run 1.
TEST_F(DecisionStoreTest, IdentifiedDecisionIsFoundInTheNextRun) {
  set_memory_model(1, 'T');
  reset_q_suit_memory();
  init_q_suit_memory();
  // North A T 4, South K J 3 2: South leads, the king or low.
  suit_state sp = build_suit_state(SPADES, "AT4", "Q985", "KJ32", "76", nullptr, 0);
  suit_state h = build_suit_state(HEARTS, "AK2", "Q43", "765", "JT98", nullptr, 0);
  suit_state d = build_suit_state(DIAMONDS, "", "", "", "", nullptr, 0);
  suit_state c = build_suit_state(CLUBS, "", "", "", "", nullptr, 0);
  q_suit_from_state(SPADES, 3, &sp);
  q_suit_from_state(HEARTS, 3, &h);
  q_suit_from_state(DIAMONDS, 3, &d);
  q_suit_from_state(CLUBS, 3, &c);
  const suit_state* s = get_q_suit_state(get_q_suit_index(SPADES, 3, 0));
  get_analysis_settings()->deals = 12;
  for (int dl = 0; dl < 12; dl++) get_deal_result_row(dl)->weight = 1;

  int cards[13], hints[13];
  ds_side_entry* e = nullptr;
  for (int dl = 0; dl < 12; dl++) {
    get_analysis_settings()->deal_index = dl;
    cards[0] = C("SK");
    hints[0] = 0;
    int n = ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &e, cards, hints);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(cards[1], C("S2"));
    EXPECT_EQ(hints[1], 1);
    ASSERT_NE(e, nullptr);
    ds_report_ms_results(SOUTH, e, C("SK"), tp_make(3, 7), 0);
    ds_report_ms_results(SOUTH, e, C("S2"), tp_make(4, 6), 0);
  }
  // Dummy's view of the same suit is another decision.
  cards[0] = C("SA");
  ds_side_entry* dummy = nullptr;
  EXPECT_EQ(ds_get_ms_choices(NORTH, s, nullptr, 3, 0, 0, &dummy, cards, hints), 2);
  EXPECT_EQ(cards[1], C("S4"));
  EXPECT_NE(dummy, e);

  get_analysis_settings()->store_mode = 4;
  get_analysis_settings()->r_run = 2;
  get_analysis_settings()->deal_index = 5;
  ds_side_entry* found = nullptr;
  int n = ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &found, cards, hints);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found, e);
  EXPECT_EQ(cards[0], C("SK"));
  // Another holding in hearts is another side entry: no decision.
  h = build_suit_state(HEARTS, "AK", "Q43", "7652", "JT98", nullptr, 0);
  q_suit_from_state(HEARTS, 3, &h);
  EXPECT_EQ(ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &found, cards, hints), 0);

  // Beyond the last trick of decisions, or when cleared, nothing.
  h = build_suit_state(HEARTS, "AK2", "Q43", "765", "JT98", nullptr, 0);
  q_suit_from_state(HEARTS, 3, &h);
  EXPECT_EQ(ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &found, cards, hints), 2);
  set_ds_horizon(5, 2);
  EXPECT_EQ(ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &found, cards, hints), 0);
  set_ds_horizon(5, 12);
  log_ds_tables(LOG_DEBUG);
  clear_ds_tables();
  EXPECT_EQ(ds_get_ms_choices(SOUTH, s, nullptr, 3, 0, 0, &found, cards, hints), 0);
}

TEST_F(DecisionStoreTest, ThreeCardSuitGivesNoDecision) {
  set_memory_model(1, 'T');
  reset_q_suit_memory();
  init_q_suit_memory();
  suit_state sp = build_suit_state(SPADES, "A", "Q", "K", "", nullptr, 0);
  int cards[13] = {C("SK")}, hints[13] = {0};
  ds_side_entry* e = nullptr;
  EXPECT_EQ(ds_get_ms_choices(SOUTH, &sp, nullptr, 3, 0, 0, &e, cards, hints), 0);
  EXPECT_EQ(e, nullptr);
}

TEST_F(DecisionStoreTest, FullHandResultsGiveChoicesInLaterRuns) {
  set_memory_model(1, 'T');
  reset_q_suit_memory();
  init_q_suit_memory();
  const char* hands[4][4] = {{"AK2", "Q43", "765", "JT98"},
                             {"AT4", "Q985", "KJ32", "76"},
                             {"", "", "", ""},
                             {"K2", "A", "Q43", "J"}};
  const int suits[4] = {HEARTS, SPADES, DIAMONDS, CLUBS};
  for (int i = 0; i < 4; i++) {
    suit_state st = build_suit_state(suits[i], hands[i][0], hands[i][1], hands[i][2],
                                     hands[i][3], nullptr, 0);
    q_suit_from_state(suits[i], 4, &st);
  }
  get_analysis_settings()->deals = 12;
  for (int d = 0; d < 12; d++) {
    get_deal_result_row(d)->weight = 1;
    get_analysis_settings()->deal_index = d;
    ds_add_fh_result(SOUTH, C("SK"), 4, tp_make(2, 2), tp_make(5, 4), 0);
    ds_add_fh_result(SOUTH, C("H7"), 4, tp_make(2, 2), tp_make(6, 3), 0);
  }
  int cards[13], hints[13];
  ds_fh_entry* e = nullptr;
  // The first run has no choices; other side tricks are another entry.
  EXPECT_EQ(ds_get_fh_choices(SOUTH, 4, tp_make(2, 2), 0, &e, cards, hints), 0);
  get_analysis_settings()->r_run = 2;
  get_analysis_settings()->store_mode = 4;
  EXPECT_EQ(ds_get_fh_choices(SOUTH, 4, tp_make(3, 1), 0, &e, cards, hints), 0);
  int n = ds_get_fh_choices(SOUTH, 4, tp_make(2, 2), 0, &e, cards, hints);
  EXPECT_EQ(n, 2);
  EXPECT_NE(e, nullptr);
  // Near the horizon the scores decide: the heart gives a trick more.
  set_ds_horizon(1, 12);
  n = ds_get_fh_choices(SOUTH, 4, tp_make(2, 2), 0, &e, cards, hints);
  ASSERT_GE(n, 1);
  EXPECT_EQ(cards[0], C("H7"));
  get_analysis_settings()->store_mode = 5;
  set_ds_horizon(5, 12);
  n = ds_get_fh_choices(SOUTH, 4, tp_make(2, 2), 0, &e, cards, hints);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(e, nullptr);   // nothing is reported in the last run

  g_logged.clear();
  set_log_monitor_sink(capture);
  set_log_channel_flags(LOG_PLAY_GENER, 4, true, false, false);
  log_ds_tables(LOG_PLAY_GENER);
  reset_log_state();
  EXPECT_NE(g_logged.find("- ### full hands:\n- fh "), std::string::npos) << g_logged;
  EXPECT_NE(g_logged.find("--- card SK: d00 r1=t:5-4"), std::string::npos) << g_logged;
  EXPECT_NE(g_logged.find("= #main-suit 0 (t 0 all-s 0), #fullhand 1 (t 1)"), std::string::npos)
      << g_logged;
}

// Third hand after partner's low lead: the finesse card gets the ace as an
// alternative, and equivalent small cards of the right-hand opponent give
// one decision.
TEST_F(DecisionStoreTest, ThirdHandDecisionFoldsSmallCardsOfTheOpponent) {
  set_memory_model(1, 'T');
  reset_q_suit_memory();
  init_q_suit_memory();
  suit_state sp = build_suit_state(SPADES, "J54", "K76", "AQ3", "T982", nullptr, 0);
  suit_state e = build_suit_state(HEARTS, "", "", "", "", nullptr, 0);
  q_suit_from_state(SPADES, 2, &sp);
  for (int s = 0; s < 3; s++) {
    e.suit = (byte)s;
    q_suit_from_state(s, 2, &e);
  }
  simtr trick;
  memset(&trick, 255, sizeof(trick));
  trick.leader = NORTH;
  trick.winner = EAST;
  trick.played = 2;
  trick.card[NORTH] = (byte)C("S4");
  ds_side_entry* first = nullptr;
  for (const char* rho : {"S6", "S7"}) {
    trick.card[EAST] = (byte)C(rho);
    int cards[13] = {C("SQ")}, hints[13] = {0};
    ds_side_entry* got = nullptr;
    ASSERT_EQ(ds_get_ms_choices(SOUTH, &sp, &trick, 2, 2, 0, &got, cards, hints), 2) << rho;
    EXPECT_EQ(cards[1], C("SA"));
    ASSERT_NE(got, nullptr);
    if (!first) first = got;
    EXPECT_EQ(got, first) << rho;
  }
  // A high card from the right-hand opponent leaves no decision.
  trick.card[EAST] = (byte)C("SK");
  int cards[13] = {C("SA")}, hints[13] = {0};
  ds_side_entry* got = nullptr;
  EXPECT_EQ(ds_get_ms_choices(SOUTH, &sp, &trick, 2, 2, 0, &got, cards, hints), 0);
  EXPECT_EQ(got, nullptr);
}

// Near the horizon the scores decide; a single card for the holder of the top
// card against the opponents' second card is stored as a scheme decision.
TEST_F(DecisionStoreTest, ScoredSingleCardBecomesASchemeDecision) {
  set_memory_model(1, 'T');
  reset_q_suit_memory();
  init_q_suit_memory();
  get_trick_view()->sees_all_hands = 1;
  get_trick_view()->trick = 2;
  search_deal deal;
  memset(&deal, 0, sizeof(deal));
  const suit_state* none[4] = {nullptr, nullptr, nullptr, nullptr};
  comp_scheme(&deal, 1, none, 0);
  suit_state sp = build_suit_state(SPADES, "J54", "K76", "AQ3", "T982", nullptr, 0);
  suit_state e = build_suit_state(HEARTS, "", "", "", "", nullptr, 0);
  q_suit_from_state(SPADES, 2, &sp);
  for (int s = 0; s < 3; s++) {
    e.suit = (byte)s;
    q_suit_from_state(s, 2, &e);
  }
  simtr trick;
  memset(&trick, 255, sizeof(trick));
  trick.leader = NORTH;
  trick.winner = EAST;
  trick.played = 2;
  trick.card[NORTH] = (byte)C("S4");
  trick.card[EAST] = (byte)C("S6");
  get_analysis_settings()->deals = 12;
  int cards[13], hints[13];
  for (int d = 0; d < 12; d++) {
    get_deal_result_row(d)->weight = 1;
    get_analysis_settings()->deal_index = d;
    cards[0] = C("SQ");
    ds_side_entry* got = nullptr;
    ASSERT_EQ(ds_get_ms_choices(SOUTH, &sp, &trick, 2, 2, 0, &got, cards, hints), 2);
    ds_report_ms_results(SOUTH, got, C("SQ"), tp_make(2, 9), 0);
    ds_report_ms_results(SOUTH, got, C("SA"), tp_make(3, 8), 0);
  }
  get_analysis_settings()->store_mode = 4;
  get_analysis_settings()->r_run = 2;
  set_ds_horizon(1, 12);
  ds_side_entry* got = nullptr;
  ASSERT_EQ(ds_get_ms_choices(SOUTH, &sp, &trick, 2, 2, 0, &got, cards, hints), 1);
  EXPECT_EQ(cards[0], C("SA"));
  EXPECT_EQ(got, nullptr);
  const scheme_decision& d = get_scheme_record(2)->decisions[SOUTH][SPADES][0];
  EXPECT_EQ(d.from, 3);
  EXPECT_EQ(d.card, 0);
  EXPECT_EQ(d.next_card, 15);
  reset_scheme_tab();
}
