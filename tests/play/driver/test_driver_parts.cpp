// The parts of a card decision on records set by hand: the deal count, the
// averages and the best candidate, the extreme deals, the run plan of
// algorithm r, the card warning and the claim check, and the grading when
// the engine holds no analysis.
#include <chrono>
#include <cstring>
#include <thread>
#include <string>

#include "core/preferences.h"
#include "core/window_hooks.h"
#include "files/lessons.h"
#include "game/engine_calls.h"
#include "game/user_grading.h"
#include "play/config_services.h"
#include "play/driver_steps.h"
#include "play/play_context.h"
#include "play/play_hooks.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/result_summary.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "search/search.h"
#include "tests/fakes/fake_rule_calls.h"
#include "tests/play/driver/driver_fixture.h"

namespace {

class DriverPartsTest : public RealCardPlayTest {
 protected:
  void SetUp() override {
    RealCardPlayTest::SetUp();
    set_log_channel_flags(LOG_PLAY_CHECK, 1, true, false, false);
    set_log_channel_flags(LOG_PLAY_GENER, 2, true, false, false);
  }
  // One candidate per result row, as many deals as given, weight 100.
  void rows(int candidates, int deals) {
    play_context* pc = get_play_context();
    memset(pc, 0, sizeof *pc);
    pc->me = NORTH;
    pc->declaring = 1;
    candidate_table* t = get_candidate_table();
    memset(t, 0, sizeof *t);
    for (int i = 0; i < MAX_CANDIDATES; i++) t->row[i].card = 255;
    for (int i = 0; i < candidates; i++) t->row[i].card = (byte)card_code(12 - i, SPADES);
    t->count = candidates;
    for (int d = 0; d < get_deal_result_capacity(); d++) memset(get_deal_result(d), 0, sizeof(deal_result));
    for (int d = 0; d < deals; d++) get_deal_result(d)->weight = 100;
  }
  // Plays cards by the default card (all seats human) after a 1S contract
  // by South, until the trick number.
  void play_to_trick(int trick) {
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_HUMAN, 'I');
    bid_and_open({"P", "P", "1S", "P", "P", "P"});
    while (get_trick_number() < trick) play_one_card();
  }
  // The deal played to the trick at a fast strength; the seat to play
  // becomes a computer seat.
  int fast_computer_at_trick(int trick) {
    const play_strength fast = {15, 1, 0, 0, 1, 0};
    for (int side = 0; side < 2; side++) set_play_strength(side, &fast, 'P');
    play_to_trick(trick);
    int seat = get_seat_to_play();
    set_player_type(seat, KIND_COMPUTER, 'I');
    return seat;
  }
  // The stored check for the seat at the present position.
  user_play_info* record(int seat, int best) {
    user_play_info* info = make_user_play_info();
    memset(info, 0, sizeof *info);
    memset(info->cards, 255, sizeof info->cards);
    info->player = (byte)seat;
    set_user_play_info_player(seat);
    int t = get_trick_number();
    info->trick = t;
    info->sees_all = is_seat_hand_known(seat);
    info->trick_rec = *get_trick_record(t);
    if (t > 0) info->prev_trick_rec = *get_trick_record(t - 1);
    info->best = best;
    return info;
  }
};

TEST_F(DriverPartsTest, DealCountGrowsWithTheTrick) {
  const play_strength sixty = {60, -1, -1, -1, 1, 0};
  set_play_strength(0, &sixty, 'P');
  rows(1, 0);
  get_analysis_context()->one_deal = 0;
  const int want[][2] = {{0, 60}, {5, 96}, {6, 120}, {12, 180}};
  for (const auto& w : want) {
    get_play_context()->trick = w[0];
    EXPECT_EQ(decision_deal_count(), w[1]) << "trick " << w[0];
  }
  EXPECT_EQ(get_attempt_cap(), 80 * 180);
  get_play_context()->sees_all_hands = 1;
  EXPECT_EQ(decision_deal_count(), 1);
}

// Half-way through the deals a search that needed far more than its budget
// per deal is cut down: shallower, with complete choice lists for fewer
// tricks. Where the trick lies within the exact horizon the first deals were
// searched to the end, and the narrowed lists would score the later ones
// above the solver, so the search stays as it was. (In spades, dummy
// J8.T87.J.- to lead, declarer A9642.-.-.9, the defenders KT7.AQ9.-.- and
// -.KJ6.QT8.-: the solver gives declarer five tricks after a trump, four
// after a heart or the diamond; the narrowed lists gave six to those, so a
// heart looked best.) One trick further from the end the cut applies.
TEST_F(DriverPartsTest, HalfWayCutKeepsTheSearchWithinTheExactHorizon) {
  const play_strength start = {40, -1, -1, -1, 1, 0};
  set_play_strength(0, &start, 'P');
  for (int trick : {7, 6}) {
    SCOPED_TRACE(trick);
    rows(6, 0);
    play_context* pc = get_play_context();
    pc->trick = trick;
    analysis_context* ac = get_analysis_context();
    memset(ac, 0, sizeof *ac);
    ac->deep = 1;
    set_analysis_budget(0, trick, 0, 1, 0);
    ac->simul_budget = (int32_t)calc_simul_budget(trick, 0);
    ac->pq_deals = 10;
    ac->pq_ops = 10 * 8 * ac->simul_budget;
    int alpha = get_trick_rm_alpha();
    std::string depth = format_search_depth();
    bool exact = 12 - trick <= alpha;
    EXPECT_EQ(exact, trick == 7) << alpha;
    budget_middle(0, 0, 6);
    if (exact) {
      EXPECT_EQ(get_trick_rm_alpha(), alpha);
      EXPECT_EQ(format_search_depth(), depth);
    } else {
      EXPECT_LT(get_trick_rm_alpha(), alpha);
      EXPECT_NE(format_search_depth(), depth);
    }
  }
}

// Under a think budget the exact horizon never takes all the tricks after the
// one in play, where one deal could cost most of the card's time: at the
// start strength it is one trick shorter at trick 7 only. Without a budget,
// and at the tricks around it, the limits stay as they were.
TEST_F(DriverPartsTest, BudgetShortensAnExactHorizonOverAllTheTricksLeft) {
  const play_strength start = {40, -1, -1, -1, 1, 0};
  set_play_strength(0, &start, 'P');
  for (int trick : {6, 7, 8}) {
    SCOPED_TRACE(trick);
    int alpha[2];
    std::string depth[2];
    for (int k = 0; k < 2; k++) {
      set_think_budget({k ? 1000 : 0, 0});
      set_analysis_budget(0, trick, 0, 1, 0);
      alpha[k] = get_trick_rm_alpha();
      depth[k] = format_search_depth();
    }
    set_think_budget({0, 0});
    EXPECT_EQ(alpha[0], 5);
    if (trick == 7) {
      EXPECT_EQ(alpha[1], 4);
      EXPECT_NE(depth[1], depth[0]);
    } else {
      EXPECT_EQ(alpha[1], alpha[0]);
      EXPECT_EQ(depth[1], depth[0]);
    }
  }
}

int progress_calls = 0;

TEST_F(DriverPartsTest, LastTrickIsNotAnalysed) {
  play_to_trick(12);
  window_hooks.draw_progress_pane = [](int, int, int, bool) { progress_calls++; };
  int seat = get_seat_to_play(), only = pick_default_card(seat);
  set_proposed_card(255);
  find_card(seat, 1, 0);
  EXPECT_EQ(get_proposed_card(), only);
  EXPECT_EQ(progress_calls, 0);
}

TEST_F(DriverPartsTest, AveragesLeaveOutDealZeroFromNineDeals) {
  for (int deals : {8, 9}) {
    rows(1, deals);
    get_deal_result(0)->cand[0].sum_ns = 9;
    EXPECT_EQ(summarize_candidates(1, deals, true, false), 0);
    // 9 x 100 / 8 deals = 112.5, rounded away from zero; left out: 0.
    EXPECT_EQ(get_candidate_table()->row[0].result.sum_ns, deals == 8 ? 113 : 0) << deals;
  }
}

TEST_F(DriverPartsTest, WeightedScoreRoundsHalfAwayFromZero) {
  rows(1, 2);
  get_deal_result(1)->weight = 50;
  get_deal_result(0)->cand[0].score = 420;
  get_deal_result(1)->cand[0].score = -50;
  summarize_candidates(1, 2, true, false);
  EXPECT_EQ(get_candidate_table()->row[0].result.score, 263);
  EXPECT_EQ(get_candidate_table()->row[0].goal, 1);
}

TEST_F(DriverPartsTest, EqualRowsKeepTheEarlierAndTheBetterWins) {
  rows(3, 4);
  for (int d = 0; d < 4; d++) {
    get_deal_result(d)->cand[0].sum_ns = 7;
    get_deal_result(d)->cand[1].sum_ns = 8;
    get_deal_result(d)->cand[2].sum_ns = 8;
  }
  EXPECT_EQ(summarize_candidates(1, 4, true, false), 1);
}

// Three candidates alike over three deals, then one result of one deal
// changed: only a difference among the candidates still analysed, within
// the deals asked about, tells them apart.
TEST_F(DriverPartsTest, DealsAlikeOnlyWhenNoAnalysedCandidateDiffers) {
  struct change {
    const char* what;
    int deal, candidate;
    int search_result::*field;
    int eq;        // the changed candidate's equal mark
    bool removed;  // the changed candidate is no longer analysed
    bool alike;
  };
  const change cases[] = {
      {"nothing changed", -1, 0, nullptr, 0, false, true},
      {"tricks of the last deal", 2, 1, &search_result::sum_ns, 0, false, false},
      {"the other side's tricks", 0, 2, &search_result::sum_ew, 0, false, false},
      {"local tricks", 1, 0, &search_result::local_ew, 0, false, false},
      {"score", 1, 2, &search_result::score, 0, false, false},
      {"a card equal to a higher one", 1, 2, &search_result::sum_ns, 2, false, true},
      {"a dropped card", 0, 1, &search_result::sum_ns, 0, true, true},
      {"a deal after those asked about", 3, 1, &search_result::sum_ns, 0, false, true},
  };
  for (const change& c : cases) {
    rows(3, 4);
    for (int d = 0; d < 4; d++)
      for (int i = 0; i < 3; i++) {
        search_result& r = get_deal_result(d)->cand[i];
        r.sum_ns = 8 + d % 2, r.sum_ew = 5 - d % 2, r.local_ns = 1, r.score = 110;
      }
    if (c.field) {
      get_deal_result(c.deal)->cand[c.candidate].*c.field += 1;
      get_candidate_table()->row[c.candidate].eq = (int16_t)c.eq;
      if (c.removed) get_candidate_table()->row[c.candidate].card = 255;
    }
    EXPECT_EQ(is_every_deal_alike(3), c.alike) << c.what;
  }
}

// Three candidates over 17 deals (deal 0 left out): the first is one trick
// better than the third on every deal, and the second follows the first but
// for the deals changed. The first is set apart only where its lead holds
// over enough deals beside their spread and its score is not the lower.
TEST_F(DriverPartsTest, BestSetApartByItsLeadOverTheSameDeals) {
  struct row_case {
    const char* what;
    int deals;
    int worse, better;  // deals (from 1) where the second is a trick worse, better
    int score;          // the second's score on every deal beside the first's
    int eq;             // the second's equal mark
    bool apart;
  };
  const row_case cases[] = {
      {"alike on every deal", 17, 0, 0, 0, 0, true},
      {"too few deals", 15, 0, 0, 0, 0, false},
      {"worse on ten deals", 17, 10, 0, 0, 0, true},
      {"worse on three deals", 17, 3, 0, 0, 0, false},
      {"worse on ten, better on one", 17, 10, 1, 0, 0, false},
      {"worse on ten deals but a better score", 17, 10, 0, 200, 0, false},
      {"better on every deal but equal to a higher card", 17, 0, 16, 0, 2, true},
  };
  for (const row_case& c : cases) {
    rows(3, 17);
    for (int d = 0; d < 17; d++) {
      deal_result* dr = get_deal_result(d);
      dr->cand[0].sum_ns = 9, dr->cand[0].score = 140;
      dr->cand[2].sum_ns = 8, dr->cand[2].score = -50;
      dr->cand[1] = dr->cand[0];
      if (d >= 1 && d <= c.worse) dr->cand[1].sum_ns = 8, dr->cand[1].score = -50;
      if (d >= 17 - c.better) dr->cand[1].sum_ns = 10, dr->cand[1].score = 170;
      dr->cand[1].score += c.score;
    }
    get_candidate_table()->row[1].eq = (int16_t)c.eq;
    EXPECT_EQ(is_best_set_apart(c.deals), c.apart) << c.what;
  }
}

TEST_F(DriverPartsTest, NoAnalysedDealTakesTheFirstCandidate) {
  rows(3, 0);
  EXPECT_EQ(summarize_candidates(1, 0, true, false), 0);
  EXPECT_EQ(get_candidate_table()->row[0].result.sum_ns, 0);
  EXPECT_EQ(get_candidate_table()->row[0].win_pct[0], 0);
  int16_t sums[ESTIMATE_COUNTERS];
  for (auto& s : sums) s = 7;
  estimates_to_percent(0, sums);
  EXPECT_EQ(sums[0], 0);
  EXPECT_TRUE(has_error("no analysed deal"));
}

TEST_F(DriverPartsTest, EstimatesPerDealRoundSignedSumsAwayFromZero) {
  int16_t sums[ESTIMATE_COUNTERS] = {};
  sums[0] = 5;     // unsigned: (500 + 1) / 3 = 167
  sums[96] = -5;   // signed: (-500 - 1) / 3 = -167
  sums[152] = 1;   // (100 + 1) / 3 = 33
  estimates_to_percent(3, sums);
  EXPECT_EQ(sums[0], 167);
  EXPECT_EQ(sums[96], -167);
  EXPECT_EQ(sums[152], 33);
}

TEST_F(DriverPartsTest, FarDealsLoseWeight) {
  rows(1, 21);
  get_play_context()->cards_in_trick = 1;
  get_deal_result(0)->cand[0].sum_ns = 3;  // left out of the average
  for (int d = 1; d <= 20; d++) get_deal_result(d)->cand[0].sum_ns = d <= 16 ? 5 : 6;
  EXPECT_EQ(lower_extreme_weights(21), 1);  // ref 520, deal 0 is 220 away
  EXPECT_EQ(get_deal_result(0)->weight, 40);
  EXPECT_EQ(get_deal_result(20)->weight, 100);
}

TEST_F(DriverPartsTest, RunPlanOfAlgorithmR) {
  struct plan { int r, level, trick, first, last, horizon, runs; };
  const plan plans[] = {
      {1, 6, 0, 13, 13, 2, 3},  // a slam at the lead: no full-hand decisions
      {1, 4, 6, 7, 8, 4, 5},
      {1, 4, 8, 9, 11, 5, 6},
      {9, 4, 8, 13, 13, 2, 3},  // p_q only: three runs planned
  };
  for (const plan& p : plans) {
    int first, last, horizon, runs;
    plan_r_runs(p.r, p.level, p.trick, &first, &last, &horizon, &runs);
    EXPECT_EQ(first, p.first) << p.level << " " << p.trick;
    EXPECT_EQ(last, p.last) << p.level << " " << p.trick;
    EXPECT_EQ(horizon, p.horizon) << p.level << " " << p.trick;
    EXPECT_EQ(runs, p.runs) << p.level << " " << p.trick;
  }
}

TEST_F(DriverPartsTest, ClaimAgainstTheExpectedTricks) {
  play_to_trick(3);  // ten tricks left
  record(SOUTH, 880);
  int c = 0, e = 0;
  EXPECT_EQ(is_claim_ok(SOUTH, 9, 255, &c, &e), 0);  // 900 against 880: more than 15 off
  EXPECT_EQ(c, 900);
  EXPECT_EQ(e, 880);
  record(WEST, 120);
  EXPECT_EQ(is_claim_ok(WEST, 9, 255, &c, &e), 1);  // the defenders' 100 against 120
  EXPECT_EQ(c, 100);
  // Another seat's record: no analysis for this one.
  EXPECT_EQ(is_claim_ok(NORTH, 9, 255, &c, &e), 0);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(e, -1);
}

TEST_F(DriverPartsTest, WeakCardWarnsAndLateSignalDoesNot) {
  play_to_trick(8);
  int seat = get_seat_to_play();
  // A card of a suit the seat has played from already.
  int card = 255;
  for (int c = 0; c < 52 && card == 255; c++)
    if (get_card_owner(c) == seat && get_card_status(c) == 'H' &&
        count_suit_in_hands(seat, card_suit(c), false) < get_suit_length(seat, card_suit(c)))
      card = c;
  ASSERT_NE(card, 255);
  user_play_info* info = record(seat, 700);
  info->cards[0] = (byte)card;
  info->diff[0] = 55;
  info->mark[0] = 3;
  set_pref_flag(1, PF2_WARN_WEAK_CARD, true);
  int best, diff, mark;
  EXPECT_EQ(is_user_card_warn(seat, card, &best, &diff, &mark), 1);
  EXPECT_EQ(diff, 55);
  EXPECT_EQ(mark, 0);
  set_pref_flag(1, PF2_WARN_WEAK_CARD, false);
  set_pref_flag(1, PF2_WARN_WRONG_DEFENSE, true);
  info->diff[0] = 0;
  info->mark[0] = -2;
  error_lines.clear();
  EXPECT_EQ(is_user_card_warn(seat, card, &best, &diff, &mark), 0);
  EXPECT_TRUE(has_error("(LATE2)"));
}

// The analysis grades a card whoever holds the seat: the engine is asked,
// not the seat's own handler (which ignores the question for a human or a
// remote player).
TEST_F(DriverPartsTest, CardsOfHumanAndRemoteSeatsAreGraded) {
  play_to_trick(9);
  int seat = get_seat_to_play();
  for (int kind : {KIND_HUMAN, KIND_EXTERN}) {
    set_player_type(seat, kind, 'T');
    set_proposed_card(255);
    char text[320];
    int engine_card = 255;
    int mine = pick_default_card(seat);
    EXPECT_NE(check_user_card(mine, &engine_card, text), GRADE_NOT_GRADED) << kind << ": " << text;
    EXPECT_EQ(get_card_owner(engine_card), seat) << kind;
    EXPECT_NE(check_user_claim(2, text), GRADE_NOT_GRADED) << kind << ": " << text;
  }
}

// West (computer) on lead against South's 1S with a lesson's lead
// instruction for the card; answers the card West led.
int instructed_lead(int card) {
  reset_lessons();
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_HUMAN, 'I');
  set_player_type(WEST, KIND_COMPUTER, 'I');
  call_script = {"P", "P", "1S", "P", "P", "P"};
  enter_gstat(GSTAT_AUCTION);
  while (!is_bidding_complete() && !call_script.empty()) scripted_call(get_bidder());
  end_bidding('Y');
  advance_trick_turn(false);
  if (get_seat_to_play() != WEST) return -1;
  auto* d = (lead_position_detail*)alloc_instr_space(sizeof(lead_position_detail));
  d->declarer = (int16_t)get_declarer();
  d->strain = (int16_t)get_contract_strain();
  d->level = (int16_t)get_contract_level();
  d->double_state = (int16_t)get_double_state();
  d->cases = (instruction_case*)alloc_instr_space(sizeof(instruction_case));
  d->cases->verdict = VERDICT_OK;
  d->cases->range = card_range{(byte)card_suit(card), (byte)card_rank(card), (byte)card_rank(card)};
  instruction_item item{INSTRUCT_LEAD, d, nullptr};
  if (!add_instruct_item(&item)) return -1;
  clear_instruct_editor_store();
  error_lines.clear();
  send_player_msg(WEST, 41, "");
  return get_current_trick_card(WEST);
}

// The instructed lead is played when the leader holds it.
TEST_F(DriverPartsTest, InstructionLeadFromTheLeadersHand) {
  int jack = card_code(9, HEARTS);
  ASSERT_EQ(known_owner(jack), WEST);
  EXPECT_EQ(instructed_lead(jack), jack);
}

// Another seat's card is ignored: the leader makes its own lead.
TEST_F(DriverPartsTest, InstructionCardOfAnotherSeatIsIgnored) {
  int ace = card_code(12, HEARTS);
  ASSERT_EQ(known_owner(ace), SOUTH);
  int led = instructed_lead(ace);
  EXPECT_TRUE(is_card_code(led));
  EXPECT_EQ(get_card_owner(led), WEST);
  EXPECT_TRUE(has_error("not card owner"));
}

int progress_reports = 0;

// The window asks to cut the decision short at the third analysed deal: no
// further deal is analysed and the best card so far is played.
TEST_F(DriverPartsTest, DecisionCutShortPlaysTheBestCardSoFar) {
  fast_computer_at_trick(2);
  progress_reports = 0;
  window_hooks.draw_progress_pane = [](int, int done, int, bool) {
    progress_reports++;
    if (done == 3) cut_card_decision_short();
  };
  play_one_card();
  window_hooks.draw_progress_pane = nullptr;
  EXPECT_EQ(progress_reports, 3);
  EXPECT_EQ(get_trick_number() * 4 + get_trick_position(), 9);
}

// The card's time budget runs out while the second deal is reported: no
// further deal is analysed and the best card so far is proposed. Without a
// budget the same decision takes all its deals. The budget leaves the first
// two deals room on a loaded machine under the sanitizers; the report of
// the second outlasts it.
TEST_F(DriverPartsTest, SpentTimeBudgetProposesTheBestCardSoFar) {
  int seat = fast_computer_at_trick(2);
  window_hooks.draw_progress_pane = [](int, int done, int, bool) {
    progress_reports++;
    if (done == 2) std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  };
  for (int budget_ms : {0, 2000}) {
    SCOPED_TRACE(budget_ms);
    set_think_budget({budget_ms, 0});
    progress_reports = 0;
    find_card(seat, 1, 0);
    if (budget_ms) EXPECT_EQ(progress_reports, 2);
    else EXPECT_GT(progress_reports, 2);
  }
  set_think_budget({0, 0});
  window_hooks.draw_progress_pane = nullptr;
}

// A position whose deals set the best card apart early (the second card of
// trick 2, 40 deals wanted): under a budget the decision stops there, well
// within its time, and proposes the card it proposes without a budget after
// all its deals.
TEST_F(DriverPartsTest, BudgetStopsOnceTheBestCardIsSetApart) {
  const play_strength many_deals = {40, 1, 0, 0, 1, 0};
  for (int side = 0; side < 2; side++) set_play_strength(side, &many_deals, 'P');
  play_to_trick(1);
  play_one_card();
  int seat = get_seat_to_play();
  set_player_type(seat, KIND_COMPUTER, 'I');
  window_hooks.draw_progress_pane = [](int, int, int, bool) { progress_reports++; };
  int reports[2], card[2];
  for (int k = 0; k < 2; k++) {
    set_think_budget({k ? 600000 : 0, 0});
    progress_reports = 0;
    find_card(seat, 1, 0);
    reports[k] = progress_reports, card[k] = get_proposed_card();
  }
  set_think_budget({0, 0});
  window_hooks.draw_progress_pane = nullptr;
  EXPECT_EQ(reports[0], 40);
  EXPECT_GE(reports[1], SET_APART_DEALS);
  EXPECT_LT(reports[1], 30);
  EXPECT_EQ(card[1], card[0]);
}

// A budget that runs out before the first deal is done: the analysis under
// way stops at the deadline, no deal is reported and the card proposed is
// the one chosen without analysis.
TEST_F(DriverPartsTest, BudgetSpentBeforeAnyDealProposesTheCardWithoutAnalysis) {
  int seat = fast_computer_at_trick(2);
  window_hooks.draw_progress_pane = [](int, int, int, bool) { progress_reports++; };
  set_think_budget({1, 0});
  progress_reports = 0;
  find_card(seat, 1, 0);
  set_think_budget({0, 0});
  window_hooks.draw_progress_pane = nullptr;
  EXPECT_EQ(progress_reports, 0);
  EXPECT_EQ(get_proposed_card(), pick_default_card(seat));
}

// The benchmarks run the search's simulation with its compiled-in weights;
// they must be the program's own play parameters at their defaults.
TEST(SimulationWeights, MatchThePlayParameters) {
  reset_play_params();
  for (int id = 1; id <= 36; id++) {
    EXPECT_STREQ(simul_param_name(id), get_play_param_row(id)->name) << id;
    EXPECT_EQ(simul_param_default(id), get_p_param(id)) << simul_param_name(id);
  }
}

}  // namespace
