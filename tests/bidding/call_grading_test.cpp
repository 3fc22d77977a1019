// The grading of a user's call: the same call as the engine's, the pass of a
// forcing call, answers and stoppers, the underbid, the simulation's verdict
// and the poor-contract judgement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "game/call_grading.h"
#include "bidding/contract_judgement.h"
#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/window_hooks.h"
#include "tests/fakes/fake_journal.h"

namespace {

int bid(int level, int strain) { return make_call(level, strain); }

TEST(CallGrading, SameCallAsTheEngineIsGradeOneOtherwiseTheBaseRises) {
  use_fake_call_choice();  // the engine's call is the proposed one
  set_dealer_seat(NORTH);
  reset_auction();
  set_proposed_bid(bid(1, SPADES));
  char text[GRADE_TEXT_SIZE];
  int engine = 255;
  EXPECT_EQ(1, check_user_bid(bid(1, SPADES), 2, true, &engine, text));
  EXPECT_EQ(bid(1, SPADES), engine);
  EXPECT_STREQ("", text);
  EXPECT_EQ(3, check_user_bid(bid(2, SPADES), 2, false, &engine, text));
}

// A record of the user's call over zeroed knowledge.
struct Evaluation {
  player_know own{}, partner{}, lho{}, rho{}, mirror{}, shown{};
  player_mem partner_call{}, rho_call{}, user_meaning{};
  char text[GRADE_TEXT_SIZE] = "";
  bid_eval r{};
  Evaluation(int seat, int user_call) {
    r.seat = seat;
    r.text = text;
    r.own_best = &own;
    r.partner = &partner;
    r.lho = &lho;
    r.rho = &rho;
    r.own_mirror = &mirror;
    r.partner_call = &partner_call;
    r.rho_call = &rho_call;
    r.engine_call = 255;
    r.user_call = user_call;
    r.user_shown = &shown;
    r.user_meaning = &user_meaning;
  }
};

TEST(CallGrading, PassOfPartnersForcingCallIsTheWorstClass) {
  set_dealer_seat(NORTH);
  reset_auction();
  add_call(2, CLUBS, 0);
  add_call(0, CALL_PASS, 0);  // East
  Evaluation e(SOUTH, CALL_PASS);
  e.partner_call.forcing = 1;
  eval_bid(&e.r, 1, false, 1);
  EXPECT_EQ(GRADE_FORCING_PASS, e.r.eclass);
  EXPECT_EQ(5000, e.r.value);
  EXPECT_STREQ("pass of a forcing bid", e.text);
  EXPECT_EQ(5, grade_user_call(1, &e.r, nullptr, e.text));
  // Not forcing: the pass is no error of that class.
  Evaluation quiet(SOUTH, CALL_PASS);
  eval_bid(&quiet.r, 1, false, 1);
  EXPECT_NE(GRADE_FORCING_PASS, quiet.r.eclass);
}

TEST(CallGrading, StoppersControlsAndAnswersTheHandDoesNotHold) {
  set_dealer_seat(NORTH);
  reset_auction();
  int now = get_know_stamp();
  struct Case {
    int call;
    std::vector<int> hearts;  // ranks held
    int eclass, value;
  } cases[] = {
      {bid(1, NOTRUMP), {0, 1}, 13, 1000},   // "++" with two small cards
      {bid(1, NOTRUMP), {11}, 12, 500},      // "++" with a singleton king: half a stopper
      {bid(1, NOTRUMP), {11, 0}, 0, 0},      // king and another: stopped
  };
  for (const Case& c : cases) {
    Evaluation e(SOUTH, c.call);
    for (int rank : c.hearts) e.own.suits[HEARTS].card_prob[rank] = 100;
    e.shown.suits[HEARTS].stopper = 40;
    e.shown.suits[HEARTS].stopper_stamp = (int16_t)now;
    eval_bid(&e.r, 1, false, 1);
    EXPECT_EQ(c.eclass, e.r.eclass) << c.hearts.size();
    EXPECT_EQ(c.value, e.r.value) << c.hearts.size();
  }
  // A first-round control of spades shown by four hearts without one.
  Evaluation control(SOUTH, bid(4, HEARTS));
  control.shown.suits[SPADES].controls = 20;
  control.shown.suits[SPADES].controls_cert = 80;
  control.shown.suits[SPADES].controls_stamp = (int16_t)now;
  eval_bid(&control.r, 1, false, 1);
  EXPECT_EQ(10, control.r.eclass);
  EXPECT_EQ(1000, control.r.value);
  // Two aces answered with one: a wrong response; the strict evaluation
  // leaves it alone.
  Evaluation answer(SOUTH, bid(5, HEARTS));
  answer.own.aces = 10;
  answer.shown.ace_response = honour_response{20, 20, {4, 4}, 4};
  answer.shown.ace_response_cert = 80;
  answer.shown.ace_response_stamp = (int16_t)now;
  eval_bid(&answer.r, 1, false, 1);
  EXPECT_EQ(14, answer.r.eclass);
  EXPECT_EQ(2000, answer.r.value);
  EXPECT_NE(nullptr, strstr(answer.text, "wrong response")) << answer.text;
  eval_bid(&answer.r, 1, true, 1);
  EXPECT_NE(14, answer.r.eclass);
}

TEST(CallGrading, QueenOfTrumpsInKeyCardAndQueenAnswers) {
  set_dealer_seat(NORTH);
  reset_auction();
  int now = get_know_stamp();
  // Hearts agreed; the hand holds the ace of spades and the king of hearts:
  // two key cards, as answered.
  struct Case {
    const char* name;
    bool answered_now;  // else a later answer to the queen ask
    int shown_queen;    // per cent the answer gave the queen of hearts
    bool holds_queen;
    int hearts;         // tenths, the real length (four shown)
    const char* text;   // expected in the criticism, null: no error
  } cases[] = {
      {"count right, queen left open", true, 50, false, 40, nullptr},
      {"queen shown, not held", true, 100, false, 40, "shows \\sHQ"},
      {"queen shown, not held, long trumps", true, 100, false, 60, nullptr},
      {"queen denied, held", true, 0, true, 40, "denies \\sHQ"},
      {"queen ask answered with it, not held", false, 100, false, 40, "shows \\sHQ"},
      {"queen ask answered without it, not held", false, 0, false, 40, nullptr},
  };
  for (const Case& c : cases) {
    Evaluation e(SOUTH, bid(5, HEARTS));
    e.own.aces = 10;
    e.own.suits[HEARTS].card_prob[11] = 100;
    e.own.suits[HEARTS].exp_len = (int16_t)c.hearts;
    if (c.holds_queen) e.own.suits[HEARTS].card_prob[10] = 100;
    e.shown.ace_response = honour_response{20, 20, {HEARTS, 4}, 4};
    e.shown.ace_response_cert = 80;
    e.shown.ace_response_stamp = (int16_t)(c.answered_now ? now : now + 1);
    e.shown.suits[HEARTS].exp_len = 40;
    e.shown.suits[HEARTS].card_prob[10] = (uint8_t)c.shown_queen;
    e.shown.suits[HEARTS].card_stamp = (int16_t)(c.answered_now ? now + 1 : now);
    eval_bid(&e.r, 1, false, 1);
    if (!c.text) {
      EXPECT_NE(14, e.r.eclass) << c.name;
      continue;
    }
    EXPECT_EQ(14, e.r.eclass) << c.name;
    EXPECT_NE(nullptr, strstr(e.text, c.text)) << c.name << ": " << e.text;
  }
}

// Partner opened 1H, East passed; South's call shows less than the hand.
TEST(CallGrading, UnderbidWhenTheCallShowsLessThanTheHand) {
  set_dealer_seat(NORTH);
  reset_auction();
  add_call(1, HEARTS, 0);
  add_call(0, CALL_PASS, 0);
  struct Case {
    const char* name;
    int call, own_points, shown_points, partner_max;
    int own_hearts, shown_hearts;  // total points of hearts
    bool forcing;
    int points;  // tenths printed, 0: no underbid
  } cases[] = {
      // Without an engine call: 3 points short of a weak threshold, 1 more
      // when even the partner's maximum reaches no game.
      {"4 points more", bid(2, HEARTS), 120, 80, 0, 0, 0, false, 25},
      {"3 points more, no game in reach", bid(2, HEARTS), 110, 80, 0, 0, 0, false, 0},
      {"3 points more, game in reach", bid(2, HEARTS), 110, 80, 150, 0, 0, false, 15},
      {"the suit's total points", bid(2, HEARTS), 80, 80, 0, 200, 140, false, 35},
      {"a forcing call", bid(2, HEARTS), 160, 80, 0, 0, 0, true, 0},
      {"a double", CALL_DOUBLE, 160, 80, 0, 0, 0, false, 0},
      {"a pass of partner's opening", CALL_PASS, 130, 0, 0, 0, 0, false, 115},
  };
  for (const Case& c : cases) {
    Evaluation e(SOUTH, c.call);
    e.own.dyn_points = (int16_t)c.own_points;
    e.shown.dyn_points = (int16_t)c.shown_points;
    e.partner.max_points = (int16_t)c.partner_max;
    e.own.suits[HEARTS].total_points = (int16_t)c.own_hearts;
    e.shown.suits[HEARTS].total_points = (int16_t)c.shown_hearts;
    e.user_meaning.forcing = c.forcing ? 1 : 0;
    eval_bid(&e.r, 1, false, 1);
    if (!c.points) {
      EXPECT_NE(GRADE_UNDERBID, e.r.eclass) << c.name;
      continue;
    }
    EXPECT_EQ(GRADE_UNDERBID, e.r.eclass) << c.name;
    EXPECT_EQ(500, e.r.value) << c.name;
    EXPECT_EQ(c.points, e.r.points) << c.name;
    EXPECT_EQ("underbid by about " + std::to_string((c.points + 5) / 10) + " points", std::string(e.text)) << c.name;
  }
  // With the engine's call: its record must show clearly more than the
  // user's, and the shown maximum bounds the points printed.
  for (int engine_points : {150, 90}) {
    Evaluation e(SOUTH, bid(2, HEARTS));
    player_know engine{};
    player_mem engine_meaning{};
    e.own.dyn_points = 160;
    e.own.suits[HEARTS].total_points = 160;
    e.shown.dyn_points = 80;
    e.shown.max_points = 120;
    e.shown.suits[HEARTS].total_points = 80;
    engine.dyn_points = (int16_t)engine_points;
    engine.suits[HEARTS].total_points = 150;
    e.r.engine_call = bid(4, HEARTS);
    e.r.engine_shown = &engine;
    e.r.engine_meaning = &engine_meaning;
    eval_bid(&e.r, 1, false, 1);
    if (engine_points == 90) {
      EXPECT_NE(GRADE_UNDERBID, e.r.eclass);
      continue;
    }
    EXPECT_EQ(GRADE_UNDERBID, e.r.eclass);
    EXPECT_EQ(50, e.r.points);  // 9 points short, less the half range and 2
  }
}

TEST(CallGrading, SimulationVerdictAddsItsTextAndGrade) {
  set_dealer_seat(NORTH);
  reset_auction();
  Evaluation e(SOUTH, bid(3, SPADES));
  sim_verdict better;
  judge_by_simulation(0, 45, bid(4, SPADES), &better);
  EXPECT_EQ(1000, better.better_value);
  int grade = grade_user_call(1, &e.r, &better, e.text);
  EXPECT_GE(grade, 4);
  EXPECT_NE(nullptr, strstr(e.text, "better"));
  EXPECT_NE(nullptr, strstr(e.text, "4.5 IMPs"));
  // A gain below one IMP confirms the user's call, whatever the rules said.
  Evaluation wrong(SOUTH, bid(3, SPADES));
  wrong.r.eclass = GRADE_OVERBID;
  wrong.r.value = 500;
  strcpy(wrong.text, "overbid by about 3 points");
  sim_verdict confirming;
  judge_by_simulation(20, 25, bid(4, SPADES), &confirming);
  EXPECT_EQ(1, grade_user_call(3, &wrong.r, &confirming, wrong.text));
  EXPECT_STREQ("", wrong.text);
}

TEST(CallGrading, PoorSuitContractWhenTheOtherFitIsBetter) {
  // Spades are the better fit by points, hearts the contract's suit with 6.5
  // cards together: poor once the pair holds level x 30 + 110 points, and 20
  // more from the three level on.
  struct Case {
    int level, points, poor;
  } cases[] = {{3, 220, 1}, {3, 200, 0}, {2, 170, 1}, {2, 160, 0}};
  for (const Case& c : cases) {
    Evaluation e(SOUTH, bid(c.level, HEARTS));
    for (player_know* k : {&e.own, &e.partner}) {
      k->suits[SPADES].exp_len = 30;
      k->suits[SPADES].min_len = 20;
      k->suits[SPADES].total_points = 200;
      k->suits[HEARTS].min_len = 20;
      k->suits[HEARTS].total_points = 100;
      k->dyn_points = (int16_t)(c.points / 2);
    }
    e.own.suits[HEARTS].exp_len = 40;
    e.partner.suits[HEARTS].exp_len = 25;
    EXPECT_EQ(c.poor != 0, judge_poor_contract(&e.own, &e.partner, bid(c.level, HEARTS), false, 0)) << c.level << " " << c.points;
  }
}

}  // namespace
