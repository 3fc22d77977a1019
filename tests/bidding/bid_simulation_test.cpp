// The call choice by simulation on the engine started from the compiled
// sample rules: simulated deals, budgets, the selection's corrections and
// whole auctions among four computer seats.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_context.h"
#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "game/bid_simulation.h"
#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/contract_judgement.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/know_updates.h"
#include "bidding/selection.h"
#include "game/call_choice.h"
#include "game/simulated_deals.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/preferences.h"
#include "bidding/hand_eval.h"
#include "tests/bidding/bid_sim_fixture.h"
#include "tests/bidding/pair_conventions.h"
#include "tests/support/temp_install.h"
#include "tests/support/file_text.h"

namespace {

const int PASS = 7, DOUBLE = 5;
int bid(int level, int strain) { return level * 16 + strain; }

// Four hands by text ("SKT742 H62 DK952 C72"), in seat order, as the card
// codes the fixture deals.
std::vector<int> card_order(const char* const (&hands)[4]) {
  std::vector<int> order;
  for (const char* h : hands) {
    int suit = 0;
    for (const char* c = h; *c; c++) {
      if (*c == ' ') continue;
      if (strchr("CDHS", *c)) suit = (int)(strchr("CDHS", *c) - "CDHS");
      else order.push_back((int)(strchr("23456789TJQKA", *c) - "23456789TJQKA") * 4 + suit);
    }
  }
  return order;
}

// --- Simulated deals ---

TEST_F(BidSimulationTest, TheGeneratorReseedsFromThePrimesAndRepeatsItsDeals) {
  simul_random r{};
  const int attempts[] = {0, 100, 200, 29900};
  const uint32_t seeds[] = {101, 103, 107, 2153};
  for (int i = 0; i < 4; i++) {
    r.reseed(attempts[i]);
    EXPECT_EQ(seeds[i], r.state) << attempts[i];
  }
  r.reseed(0);
  uint32_t state = 101 * 214013u + 2531011u;
  EXPECT_EQ((int)((state >> 16) & 32767) % 23, r.next());

  // The same knowledge gives the same deals.
  std::mt19937 rng(7);
  random_deal(rng);
  auto draw = [] {
    prepare_simul_deals(0, 400, 0);
    std::vector<hand_set> out(5);
    for (hand_set& h : out) EXPECT_GT(generate_simul_deal(&h), 33);
    return out;
  };
  std::vector<hand_set> a = draw(), b = draw();
  for (int i = 0; i < 5; i++) EXPECT_EQ(0, memcmp(&a[i], &b[i], sizeof(hand_set))) << i;
  // Every deal holds the simulating seat's own hand and 13 cards a seat.
  hand_set real;
  deal_from_card_table(&real);
  for (const hand_set& h : a) {
    EXPECT_EQ(0, memcmp(h.suits[0], real.suits[0], sizeof real.suits[0]));
    for (int p = 0; p < 4; p++) {
      int n = 0;
      for (int s = 0; s < 4; s++) n += h.suits[p][s].length;
      EXPECT_EQ(13, n) << p;
    }
  }
}

TEST_F(BidSimulationTest, AHandShorterThanTheShownMinimumWeighsNothing) {
  std::mt19937 rng(3);
  random_deal(rng);
  player_know record;
  init_player_know(&record);
  hand_suit hand[4];
  memset(hand, 0, sizeof hand);
  const int lengths[4] = {3, 3, 3, 4};   // four spades
  for (int s = 0; s < 4; s++) {
    hand[s].length = (byte)lengths[s];
    for (int r = 0; r < lengths[s]; r++) hand[s].held[r] = 1;
  }
  hand_eval eval;
  evaluate_hand_suits(hand, nullptr, &eval);
  struct Case {
    int min_len;
    bool fits;
  } cases[] = {{50, false}, {45, true}, {0, true}};
  for (const Case& c : cases) {
    record.suits[3].min_len = (int16_t)c.min_len;
    int w = check_simul_hand(1, 0, hand, &eval, &record, &record, 1, nullptr, 1);
    EXPECT_EQ(c.fits, w > 0) << c.min_len << " weight " << w;
  }
  hand[3].length = 3;   // 12 cards
  record.suits[3].min_len = 0;
  char text[4096] = "";
  EXPECT_EQ(0, check_simul_hand(1, 0, hand, &eval, &record, &record, 1, text, 0));
  EXPECT_NE(nullptr, strstr(text, "12 cards!"));
}

// --- Budgets ---

TEST_F(BidSimulationTest, BudgetsFollowModeLevelAndContract) {
  EXPECT_EQ(21, bid_sim_budget(30, 0, 1));
  EXPECT_EQ(45, bid_sim_budget(30, 2, 5));
  EXPECT_EQ(24, bid_sim_budget(30, 0, 3));
  EXPECT_EQ(1020, bid_sim_budget(5000, 0, 7));
  EXPECT_EQ(70, lead_sim_budget(30, 0, 6, 4));
  EXPECT_EQ(30, lead_sim_budget(30, 0, 4, 2));
  EXPECT_EQ(1, parse_bidsimul_mode("off"));
  EXPECT_EQ(2, parse_bidsimul_mode("ext"));
  EXPECT_EQ(0, parse_bidsimul_mode("auto"));
}

// --- Selection ---

class SelectionTest : public BidSimulationTest {
 protected:
  // North to bid after 1S (N) 2H (E) 2S (S) 4H (W): level 4, South's
  // last meaning a natural 2S.
  void SetUp() override {
    BidSimulationTest::SetUp();
    std::mt19937 rng(11);
    random_deal(rng);
    set_dealer_seat(0);
    reset_auction();
    for (int call : {bid(1, 3), bid(2, 2), bid(2, 3), bid(4, 2)}) add_call(call / 16, call % 16, 0);
    player_mem* partner = get_player_mem(0, 2, 0);
    partner->call = bid(2, 3);
    clear_selectable_calls();
  }
  static selectable_call* add(int call, char state, int alert = 2) {
    selectable_call* r = append_selectable_call();
    r->def.call = (uint16_t)call;
    r->def.alert = (uint16_t)alert;
    r->meaning.call = call;
    r->state = state;
    return r;
  }
  // Orders and stores the results as the simulation would.
  static int simulate(const std::vector<sim_result>& results) {
    int k = order_selectable_calls(0, 0, 60, 255);
    push_selectable_calls();
    for (size_t i = 0; i < results.size(); i++) store_sim_result((int)i, &results[i]);
    pop_selectable_calls();
    return k;
  }
};

TEST_F(SelectionTest, ASacrificeAtFourSpadesLosesTwoTenths) {
  player_know* partner = get_best_know(0, 2);
  partner->suits[3].min_len = 20;
  partner->suits[3].exp_len = 30;
  add(PASS, '+');
  selectable_call* sac = add(bid(4, 3), '?');
  sac->shown.suits[3].exp_len = 50;
  ASSERT_EQ(2, simulate({{0, 0, 100, 0, 20, 20, 0}, {40, 12, 100, 0, 20, 20, 0}}));
  select_simulated_call(0, nullptr, 2, 20);
  EXPECT_EQ(10, get_selectable_call(1)->result.i);
}

TEST_F(SelectionTest, APenaltyDoubleWithoutComputedDealsGetsDistance) {
  add(PASS, '+');
  selectable_call* dbl = add(DOUBLE, '?');
  dbl->meaning.flags = 0x08;
  ASSERT_EQ(2, simulate({{0, 0, 100, 0, 20, 20, 0}, {0, 0, 100, 0, 20, 0, 20}}));
  select_simulated_call(0, nullptr, 2, 20);
  EXPECT_EQ(350, get_selectable_call(1)->mark);
  EXPECT_EQ(0, get_selectable_call(1)->result.i);
}

TEST_F(SelectionTest, WithExtraCallsTheHighestImpsWinTiesTheEarlier) {
  const int extras[] = {bid(4, 3), bid(5, 2)};
  struct Case {
    int16_t spades, hearts;
    int chosen;
  } cases[] = {{25, 30, bid(5, 2)}, {30, 30, bid(4, 3)}};
  for (const Case& c : cases) {
    set_extra_sim_candidates(40, 2, extras);
    clear_selectable_calls();
    add(PASS, '+');
    add(bid(4, 3), '=');
    add(bid(5, 2), '=')->distance = 900;   // far from the rules' meaning: no matter
    ASSERT_EQ(3, simulate({{0, 0, 100, 0, 40, 30, 0}, {100, c.spades, 120, 0, 40, 30, 0},
                           {90, c.hearts, 110, 0, 40, 30, 0}}));
    int alert = 0;
    EXPECT_EQ(c.chosen, select_simulated_call(0, &alert, 3, 40)) << c.spades << " " << c.hearts;
    ASSERT_NE(nullptr, get_best_sim_result());
    EXPECT_EQ(c.chosen, get_best_sim_result()->call);
    EXPECT_EQ(c.hearts, find_sim_result(bid(5, 2))->result.i);
  }
}

TEST_F(SelectionTest, WithoutARulesChoiceNoSimulationRuns) {
  add(PASS, '=');
  add(bid(4, 3), '=');
  EXPECT_EQ(1, order_selectable_calls(0, 0, 60, 255));
  EXPECT_NE(std::string::npos, captured.find("order selectbid inconsistency"));
  EXPECT_EQ(1, order_selectable_calls(0, 1, 60, 255));   // "off"
}

TEST_F(SelectionTest, ACallReplacesTheRulesChoiceOnlyByAClearMargin) {
  // The rules chose 4S; the pass is ahead in the simulated IMPs by the
  // tenths given. Half an IMP a deal over 40 deals is noise, two IMPs are not.
  // A 4S far from the hand (its distance given) does not let a pass with
  // less than the margin's lead through.
  struct Case {
    int16_t lead;
    int distance;
    int chosen;
  } cases[] = {{5, 0, bid(4, 3)}, {8, 0, bid(4, 3)}, {20, 0, PASS}, {5, 300, bid(4, 3)}, {20, 300, PASS}};
  for (const Case& c : cases) {
    clear_selectable_calls();
    add(bid(4, 3), '+')->distance = c.distance;
    add(PASS, '=');
    ASSERT_EQ(2, simulate({{420, 0, 100, 0, 40, 40, 0}, {400, c.lead, 100, 0, 40, 40, 0}}));
    EXPECT_EQ(c.chosen, select_simulated_call(0, nullptr, 2, 40)) << c.lead << " " << c.distance;
  }
}

TEST(OldContractCapTest, BiddingOverTheirContractLosesAtMostItsScoreAndGainsNothingFromItsFailure) {
  // The bidder's view; limit: what the other pair's contract would have
  // scored for the pair that held it.
  struct Case {
    int value, limit;
    bool bidder_declares;
    int capped;
  } cases[] = {
      {-500, 140, true, -140},   // our sacrifice costs no more than their part-score
      {-100, 140, true, -100},
      {-300, -100, true, -300},  // their contract fails: our minus stands, no +100
      {110, -100, true, 110},
      {500, 420, false, 420},    // their sacrifice over our game
      {300, -100, false, 300},   // over our failing contract: their minus stands
      {-200, SIM_NO_LIMIT, true, -200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.capped, cap_by_old_contract(c.value, c.limit, c.bidder_declares))
        << c.value << " " << c.limit << " " << c.bidder_declares;
}

// --- Contract judgement ---

TEST(ContractJudgementTest, ALowerSuitNeedsTwentyMorePointsFromTheThreeLevel) {
  // Diamonds and spades equally good; the pair holds 62 cards of each.
  player_know own, partner;
  memset(&own, 0, sizeof own);
  memset(&partner, 0, sizeof partner);
  for (int s : {1, 3}) {
    own.suits[s].exp_len = 32;
    partner.suits[s].exp_len = 30;
    partner.suits[s].min_len = 20;
    partner.suits[s].max_len = 60;
    own.suits[s].total_points = partner.suits[s].total_points = 100;
  }
  struct Case {
    int call, points;
    bool poor;
  } cases[] = {{bid(2, 1), 210, true}, {bid(3, 1), 210, false}, {bid(3, 1), 230, true}};
  for (const Case& c : cases) {
    own.dyn_points = partner.dyn_points = (int16_t)(c.points / 2);
    EXPECT_EQ(c.poor, judge_poor_contract(&own, &partner, c.call, false, 0)) << c.call << " " << c.points;
  }
}

// --- Whole auctions ---

TEST_F(BidSimulationTest, SimulationOffDealsNothing) {
  set_bidsimul_mode(0, 1, 'T');
  set_bidsimul_mode(1, 1, 'T');
  std::mt19937 rng(5);
  long before = get_sim_count();
  for (int d = 0; d < 10; d++) {
    random_deal(rng);
    set_dealer_seat(d & 3);
    reset_auction();
    while (!is_bidding_complete()) ASSERT_TRUE(next_call());
  }
  EXPECT_EQ(before, get_sim_count());
}

TEST_F(BidSimulationTest, FourComputerSeatsBidWholeAuctionsWithSimulation) {
  // Every choice the grading leaves open is simulated: a few seconds a deal
  // here, many times that under the address sanitizer;
  // ZB_SIM_AUCTION_DEALS=200 runs the long form.
#ifdef __SANITIZE_ADDRESS__
  const int default_deals = 2;
#else
  const int default_deals = 20;
#endif
  const char* env = getenv("ZB_SIM_AUCTION_DEALS");
  int deals = env ? atoi(env) : default_deals;
  std::mt19937 rng(2026);
  long before = get_sim_count();
  int stops = 0;
  set_sim_progress_hook([](int, int done, int) { return done >= 1000; });
  for (int d = 0; d < deals; d++) {
    random_deal(rng);
    set_dealer_seat(d & 3);
    reset_auction();
    int calls = 0;
    while (!is_bidding_complete()) {
      ASSERT_TRUE(next_call()) << "deal " << d << " call " << calls;
      ASSERT_LT(++calls, 100) << "deal " << d;
    }
    stops += get_last_call_index() >= 3 ? 0 : 1;
    reset_engine_state(2);
  }
  EXPECT_EQ(0, stops);
  EXPECT_GT(get_sim_count(), before) << "no call was simulated";
}

// --- Calls beside the rules' choice, known cards, the bid information ---

class KnownHandTest : public BidSimulationTest {
 protected:
  // Cards by text such as "SAKJ74 HK62 DJ53 C84" to North (and East), the
  // rest round the other seats.
  static void deal_north(const std::string& north, const std::string& east = "") {
    const char* suits = "CDHS";
    const char* ranks = "23456789TJQKA";
    std::vector<int> seats[4];
    std::vector<bool> taken(52, false);
    for (int seat = 0; seat < 2; seat++) {
      int suit = 0;
      for (char ch : seat == 0 ? north : east) {
        if (ch == ' ') continue;
        if (strchr(suits, ch)) {
          suit = (int)(strchr(suits, ch) - suits);
        } else {
          int c = (int)(strchr(ranks, ch) - ranks) * 4 + suit;
          seats[seat].push_back(c);
          taken[c] = true;
        }
      }
    }
    for (int c = 0, seat = 0; c < 52; c++) {
      if (taken[c]) continue;
      while (seats[seat].size() == 13) seat++;
      seats[seat].push_back(c);
    }
    std::vector<int> order;
    for (const std::vector<int>& hand : seats) order.insert(order.end(), hand.begin(), hand.end());
    deal(order);
  }
};

TEST_F(KnownHandTest, AUsersExtraCallTheRulesDoNotProposeIsSimulated) {
  deal_north("SAK3 HKQ4 DQJ52 C872");
  const int three_nt = bid(3, 4);
  set_extra_sim_candidates(0, 1, &three_nt);
  find_bid(0, 0, 1, 255);
  const extra_sim_entry* mine = find_sim_result(three_nt);
  ASSERT_NE(nullptr, mine) << "the extra call was not simulated";
  EXPECT_GT(mine->result.total, 0);
  const extra_sim_entry* best = get_best_sim_result();
  ASSERT_NE(nullptr, best);
  EXPECT_NE(nullptr, find_sim_result(bid(1, 4))) << "the rules' own choice was not simulated beside it";
}

TEST_F(KnownHandTest, APassInFourthSeatScoresThePassedOutDealAsNothing) {
  deal_north("SK83 HQ74 DKJ52 C872");
  set_dealer_seat(1);
  reset_auction();
  for (int i = 0; i < 3; i++) add_call(0, PASS, 0);
  const int calls[] = {PASS, bid(1, 4)};
  set_extra_sim_candidates(0, 2, calls);
  find_bid(0, 0, 1, 255);
  const extra_sim_entry* pass = find_sim_result(PASS);
  ASSERT_NE(nullptr, pass) << "the pass was not simulated";
  EXPECT_GT(pass->result.total, 0);
  EXPECT_EQ(0, pass->result.p);
  int deals = get_last_sim_deals(), checked = 0, scored = 0;
  ASSERT_GT(deals, 0);
  for (int c = 0; c < SIM_CANDIDATES_MAX; c++) {
    if (get_ordered_call(c, nullptr) != PASS) continue;
    for (int n = 0; n < deals; n++) {
      // A deal left out (the passed opponents coming in late over the 1NT
      // candidate makes it unlikely) scores neither candidate.
      checked++;
      if (get_sim_deal_record(n)->state == 1 || get_sim_deal_record(n)->state == 2) continue;
      scored++;
      const sim_candidate_result& r = get_sim_deal_record(n)->results[c];
      EXPECT_EQ(1, r.entries) << n;
      EXPECT_EQ(0, r.value) << n;
      EXPECT_EQ(100, r.lead[0].weight) << n;
    }
    break;
  }
  EXPECT_EQ(deals, checked);
  EXPECT_GT(scored, 0);
}

TEST_F(BidSimulationTest, AStepToAnAskIsNotWeighed) {
  // 1S X 3S X P 4H P P X P P: the rules leave East's pass of partner's
  // doubled 4H. Stepping on, 4NT would be read as an ask (partner answers
  // it and the pair climbs to six), so it is not weighed; 5C, natural, is.
  const char* hands[] = {"SKT742 H62 DK952 C72", "S65 HK43 DQJ864 CQ54", "SAQ983 HAJ98 D7 C986",
                         "SJ HQT75 DAT3 CAKJT3"};
  std::vector<int> order = card_order(hands);
  deal(order);
  set_dealer_seat(2);
  reset_auction();
  for (int call : {bid(1, 3), DOUBLE, bid(3, 3), DOUBLE, PASS, bid(4, 2), PASS, PASS, DOUBLE, PASS, PASS}) {
    int seat = get_bidder();
    ASSERT_TRUE(add_call(call / 16, call % 16, 0));
    run_bid_rules(seat, seat, 2);
    for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  }
  ASSERT_EQ(1, get_bidder());
  run_bid_rules(1, 1, 0);
  vary_bidhand(1, 0);
  bool ask = false, natural = false;
  for (int i = 0; i < get_selectable_count(); i++) {
    const selectable_call* r = get_selectable_call(i);
    int call = r->meaning.call ? r->meaning.call : r->def.call;
    ask = ask || call == bid(4, 4);
    natural = natural || call == bid(5, 0);
  }
  EXPECT_FALSE(ask) << "4NT weighed";
  EXPECT_TRUE(natural) << "the natural step to 5C is weighed still";
}

TEST_F(BidSimulationTest, TheGrandSlamIsWeighedOnDealsWherePartnerHoldsTheKeyCardsHeShowed) {
  // 1C P 2H P 3C P 4NT P 5S P: West's 5S shows two key cards and the queen
  // of clubs, so he holds the ace of spades and the king of clubs, and 7C
  // makes. Dealt by the knowledge alone, four simulated partners in ten
  // lacked one of them and the grand slam looked worse than 6C.
  const char* hands[] = {"SQ98763 HKJ42 DQ84 C", "SKJ2 HAQ953 DA3 CAJ9", "ST4 H876 DKJ65 C8432",
                         "SA5 HT DT972 CKQT765"};
  std::vector<int> order = card_order(hands);
  // Both pairs on the sample system's conventions (key-card answers).
  std::string system = read_file(std::string(ZB_SOURCE_DIR_PATH) + "/data/CONFIG/BIDRULE/A-SAYC-I.RCE");
  ASSERT_FALSE(system.empty());
  play_conventions_both_pairs(system);
  deal(order);
  set_dealer_seat(3);
  reset_auction();
  while (get_last_call_index() < 9) ASSERT_TRUE(next_call());
  std::string auction;
  for (int i = 0; i <= get_last_call_index(); i++) auction += std::string(get_call_text(get_call(i), 'q')) + " ";
  ASSERT_EQ(bid(5, 3), get_call(8)) << auction;
  EXPECT_EQ(bid(7, 0), find_bid(1, 1, 1, 255)) << auction;
}

TEST_F(KnownHandTest, OpeningAndOvercallTestsReadTheKnownCards) {
  const int two_spades = bid(2, 3);
  struct Case {
    const char* hand;
    bool opens;
  } cases[] = {{"SKQJ952 H84 D752 C93", true}, {"S98765 H842 D752 C93", false}};
  for (const Case& c : cases) {
    deal_north(c.hand);
    get_bid_context(0)->weak_2MA = 1;  // after the deal's own context
    aktiv_adv_know(0);
    EXPECT_EQ(c.opens, check_know_open(0, two_spades, 1)) << c.hand;
    // East knows none of North's cards: no suit to preempt in.
    aktiv_adv_know(1);
    EXPECT_FALSE(check_know_open(0, two_spades, 1)) << c.hand;
  }
  aktiv_adv_know(0);
  EXPECT_TRUE(check_know_open(0, PASS, 1));
  EXPECT_TRUE(check_know_overcall(0, bid(1, 3), bid(1, 2), 255, 2));
}

TEST_F(KnownHandTest, AShownControlAndAPenaltyMarkChangeTheKnowledge) {
  // East holds the ace and king of hearts: North's second-round control
  // there is shortness.
  deal_north("SAKQ2 H2 DKQJ2 CQJ32", "S543 HAK5 D543 C9876");
  aktiv_adv_know(1);
  ASSERT_EQ(100, get_best_know(1, 1)->suits[2].card_prob[12]);
  ASSERT_EQ(100, get_best_know(1, 1)->suits[2].card_prob[11]);
  set_know_control(0, 2, 2);
  EXPECT_LE(get_best_know(1, 0)->suits[2].max_len, 10);
  set_know_stopper(0, 3, ',', false);
  EXPECT_EQ(3, get_mirr_record(1, 0)->penalty_suit);
  EXPECT_NE(nullptr, get_mirr_record(1, 0)->scene);
}

TEST_F(KnownHandTest, BidInformationOfTheAuctionsCalls) {
  set_pref_flag(1, PF2_BIDINFO_ALL, true);
  set_player_type(2, KIND_HUMAN, 'I');
  deal_north("SAK3 HKQ4 DQJ52 C872");
  ASSERT_TRUE(next_call());
  ASSERT_EQ(bid(1, 4), get_call(0));
  static bid_info_entries list;
  list.count = 0;
  EXPECT_EQ(0, add_bid_info_entry(&list, 0));
  const bid_info_entry& e = list.entries[0];
  EXPECT_EQ(bid(1, 4), e.call);
  EXPECT_EQ(BID_INFO_LOCAL_SIDE, list.flags[0]);
  EXPECT_NE(nullptr, strstr(e.points, "15")) << e.points;
  EXPECT_NE(nullptr, strstr(e.points, "17")) << e.points;
  EXPECT_EQ(0, next_bid_info_entry(&list, true));
  EXPECT_EQ(-1, next_bid_info_entry(&list, false));
  EXPECT_EQ(-1, add_bid_info_entry(&list, 255));

  // Suits with the same text form one group; in rule-file style the lines
  // are quoted.
  char lines[4][BID_INFO_LINE];
  int lengths[4];
  const char* texts[4] = {"2/ /4", "", "2/ /4", "5+ "};
  set_bid_info_style(1);
  ASSERT_EQ(2, format_suit_groups(lines, lengths, 3, texts));
  EXPECT_STREQ("\\S 5+ ", lines[0]);
  EXPECT_STREQ("\\H,\\C 2/ /4\"", lines[1]);
  EXPECT_EQ((int)strlen(lines[1]), lengths[1]);
  set_bid_info_style(0);
  set_pref_flag(1, PF2_BIDINFO_ALL, false);
}

TEST_F(KnownHandTest, TheTablesCallHelpTakesTheTopicAndStrainsOfTheCall) {
  deal_north("SAK3 HKQ4 DQJ52 C872");
  add_call(1, 3, 0);
  const int16_t words[EXPLANATION_WORDS] = {3, 255, 3, 255, 255, 255, 255, 255};
  ASSERT_EQ(1, set_call_explanation("one-major", words, 0));
  add_call(0, 7, 0);
  HelpRecord record;
  ASSERT_TRUE(fill_call_help_record(0, &record));
  EXPECT_STREQ("one-major", record.topic);
  EXPECT_EQ(3, record.strains[HELP_TRUMP]);
  EXPECT_EQ(255, record.strains[HELP_OPP_TRUMP]);
  EXPECT_FALSE(fill_call_help_record(1, &record));
}

}  // namespace
