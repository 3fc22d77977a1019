// The real built-in table, candidate calls and mini-bridge call choice on the
// engine started from the compiled sample rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/builtin_names.h"
#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "bidding/contract_optimiser.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/window_hooks.h"
#include "tests/support/temp_install.h"
#include "tests/support/file_text.h"

namespace {

// Log text gathered by capture() since SetUp emptied it. A death test's child process fills only
// its own copy, so tests that expect an exit match the error stream instead of this string.
std::string captured;
void capture(const char* text, bool) {
  captured += text;
  if (getenv("ZB_LOG_STDERR")) fputs(text, stderr);
}

// Resumes one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) n++;
  return n;
}

// Cannot collide with a bid, because the lowest one, bid(1, 0), is already 16.
const int PASS = 7;
// Strains run clubs 0, diamonds 1, hearts 2, spades 3, notrump 4, so 1S is 1 * 16 + 3 = 19.
// add_call takes the same level and strain as two separate arguments.
int bid(int level, int strain) { return level * 16 + strain; }

// Gives each test its own temporary install directory and resets the process-wide engine state
// around it. SetUp does not start the engine: a test either calls start() for the sample rules or
// load_names() for an identifier list of its own.
class CallChoiceTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    // Death tests read the log lines from the error stream.
    setenv("ZB_LOG_STDERR", "1", 1);
    captured.clear();
    set_log_monitor_sink(capture);
    set_install_dir(install_.dir().c_str());
    // The binding ties table rows to identifier numbers, and those depend on the list a test
    // loads, so it must not carry over from the test before.
    reset_builtin_binding();
    set_game_mode(1);
    reset_auction();
  }
  // Engine state is released first and the log sink is removed last, so messages logged during the
  // clean-up still reach capture().
  void TearDown() override {
    reset_candidates();
    free_know_blocks();
    stop_bidding_engine();
    reset_pool_state();
    set_log_monitor_sink(nullptr);
  }

  void start() {
    // The rule files have to be in the temporary install before the engine starts, since SetUp has
    // pointed the install directory there.
    for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
      install_.write(std::string("BIDRULE/CMP/") + f,
                     read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
    // ASSERT_EQ leaves only this helper, which must return void for it, so player memory is
    // allocated only after a successful start.
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    alloc_player_mem();
  }
  // An identifier list of the given names (built-ins, type 6).
  void load_names(const std::vector<std::string>& names) {
    // Writes one line per name in the given order. That order decides the identifier numbers,
    // which find_builtin and call_row treat as a contiguous run.
    std::string text;
    for (const std::string& n : names) text += "b 6 " + n + "\n";
    install_.write("BIDRULE/CMP/bas.idx", text);
    ASSERT_EQ(1, load_id_table(1));
  }
  static std::vector<std::string> all_names() {
    return std::vector<std::string>(kBuiltinNames, kBuiltinNames + BUILTIN_COUNT);
  }

  // Deals `cards` (codes) to seat 0 and the rest round the other seats.
  static void deal(const std::vector<int>& cards) {
    // The card state must be empty before the first card is placed, and fill_adv_know runs only
    // once all four hands are complete.
    init_card_state();
    std::vector<bool> taken(52, false);
    for (int c : cards) {
      put_card_in_hand(0, c, false);
      taken[c] = true;
    }
    int next = 0;
    // With thirteen cards given, 39 remain and next / 13 runs through 0, 1 and 2, so seats 1, 2
    // and 3 get thirteen each in ascending card code.
    for (int c = 0; c < 52; c++)
      if (!taken[c]) put_card_in_hand(1 + next++ / 13, c, false);
    for (int v = 0; v < 4; v++) fill_adv_know(v);
  }
  // Cards by text such as "SAKJ74 HK62 DJ53 C84".
  static std::vector<int> hand(const std::string& text) {
    // A card code is rank * 4 + suit, with both indexes taken from these strings: C2 is 0 and SA
    // is 12 * 4 + 3 = 51. No letter occurs in both strings, so a suit letter can simply switch the
    // suit for the ranks that follow it.
    const char* suits = "CDHS";
    const char* ranks = "23456789TJQKA";
    std::vector<int> out;
    int suit = 0;
    for (char ch : text) {
      if (ch == ' ') continue;
      if (strchr(suits, ch)) suit = (int)(strchr(suits, ch) - suits);
      else out.push_back((int)(strchr(ranks, ch) - ranks) * 4 + suit);
    }
    return out;
  }

  // Calls a built-in the way a rule would, without parsing rule text: pos is the row's offset from
  // "bidround", the first name, and each argument becomes a constant expression of the given type.
  static rule_value call_row(int pos, const std::vector<int>& args, int seat, int type = T_INT) {
    int id = find_id_by_name(nullptr, nullptr, "bidround") + pos;
    builtin_call call{};
    call.row = find_builtin(id);
    call.form = 2;
    // Sized once and never grown, because params keeps pointers to the elements and a reallocation
    // would leave them dangling.
    std::vector<ausdruck> nodes(args.size());
    std::vector<ausdruck*> params;
    for (size_t i = 0; i < args.size(); i++) {
      nodes[i].op = OP_SINGLE;
      nodes[i].type = (uint8_t)type;
      nodes[i].fak = make_const_faktor(type, args[i]);
      params.push_back(&nodes[i]);
    }
    // The parameter list ends with a null pointer, so a call without arguments still passes a
    // list, one holding just this terminator.
    params.push_back(nullptr);
    call.params = params.data();
    rule_value out;
    eval_funktion(&out, seat, &call);
    return out;
  }
  static int row(int pos, const std::vector<int>& args = {}, int seat = 0) {
    return call_row(pos, args, seat).value;
  }
};

// --- The table and its binding ---

TEST_F(CallChoiceTest, TheSampleIdentifierListIsTheSharedListOfBuiltinNames) {
  start();
  int first = find_id_by_name(nullptr, nullptr, "bidround");
  // Every name must sit at its own offset from the first. call_row relies on this when it turns a
  // position into an identifier.
  for (int i = 0; i < BUILTIN_COUNT; i++)
    ASSERT_EQ(first + i, find_id_by_name(nullptr, nullptr, kBuiltinNames[i])) << kBuiltinNames[i];
  EXPECT_STREQ("optim", kBuiltinNames[258]);
  EXPECT_STREQ("LEN", kBuiltinNames[238]);
  EXPECT_STREQ("nr-AKQJT9", kBuiltinNames[248]);
  // Rows with and without handlers; the identifier is bound by position.
  EXPECT_EQ(nullptr, find_builtin(first + 238)->handler);
  EXPECT_NE(nullptr, find_builtin(first + 258)->handler);
  EXPECT_EQ(first + 100, find_builtin(first + 100)->id);
  EXPECT_EQ(T_BID, find_builtin(first + 258)->result_type);
}

TEST_F(CallChoiceTest, BindingAndCallsThatCannotRunEndWithARuleError) {
  // Drops the last name, then the first as well. With both missing the error names bidround, so
  // the first gap is the one reported.
  std::vector<std::string> names = all_names();
  names.pop_back();
  load_names(names);
  // EXPECT_EXIT runs its statement in a child process, so the exit with code 9 does not end the
  // test and the parent goes on with its state unchanged.
  EXPECT_EXIT(bind_builtins(), ::testing::ExitedWithCode(9), "base function <optim> missing");
  names.erase(names.begin());
  load_names(names);
  EXPECT_EXIT(bind_builtins(), ::testing::ExitedWithCode(9), "base function <bidround> missing");

  load_names(all_names());
  bind_builtins();
  int first = find_id_by_name(nullptr, nullptr, "bidround");
  // The last row is 258, optim, so offset 259 is the first identifier past the table.
  EXPECT_EXIT(find_builtin(first + 259), ::testing::ExitedWithCode(9), "unknown function called");
  EXPECT_EXIT(row(238, {3}), ::testing::ExitedWithCode(9), "eval_funktion call NULL LEN");
  // Tests both sides of the argument limit for row 250: 32 arguments end the program, while 31 are
  // evaluated and give 1. The limit is not the same for every row, as row 258 takes 36 further
  // down.
  std::vector<int> args(32, 1);
  EXPECT_EXIT(row(250, args), ::testing::ExitedWithCode(9), "systemerror ParamTab");
  args.pop_back();
  EXPECT_EQ(1, row(250, args));
}

TEST_F(CallChoiceTest, AnUndefinedArgumentLeavesTheHandlerUncalled) {
  start();
  // Row 62 switches the overwrite mode on; with an undefined argument it never runs.
  rule_value v = call_row(62, {1, RULE_UNDEF}, 0);
  EXPECT_EQ(RULE_UNDEF, v.value);
  EXPECT_EQ(T_VOID, v.type);
  int first = find_id_by_name(nullptr, nullptr, "bidround");
  // A null list differs from the empty list call_row builds. The value stays undefined here, yet
  // the result still carries the type T_INT.
  builtin_call no_list{find_builtin(first + 250), 2, nullptr};
  rule_value w;
  eval_funktion(&w, 0, &no_list);
  EXPECT_EQ(RULE_UNDEF, w.value);
  EXPECT_EQ(T_INT, w.type);
}

// --- Rows over a fixed auction and knowledge ---

TEST_F(CallChoiceTest, AuctionRows) {
  start();
  set_dealer_seat(1);
  reset_auction();
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ((3 - seat + 4) % 4, row(9, {}, seat)) << seat;
  // East, South and West pass: North sees both opponents passing.
  for (int i = 0; i < 3; i++) add_call(0, PASS, 0);
  EXPECT_EQ(7, row(22, {}, 0));
  EXPECT_EQ(PASS, row(23, {}, 0));
  EXPECT_EQ(4, row(3, {0}, 0));      // North is fourth in hand
  EXPECT_EQ(1, row(3, {1}, 0));      // East dealt
  // Rows 5 and 6 split a bid again: bid(3, 2) is 50, giving level 3 and strain 2. The row 56 cases
  // test the edges of 1 to 3, where 2 and 3 give 0 while 0 and 4 give 1.
  struct Case {
    int pos;
    std::vector<int> args;
    int expected;
  } cases[] = {
      {5, {bid(3, 2)}, 3},           {6, {bid(3, 2)}, 2},
      {50, {2}, 3},                  {51, {0}, 1},
      {52, {0}, 3},                  {53, {1}, 3},
      {54, {3}, 0},                  {56, {1, 2, 3}, 0},
      {56, {1, 0, 3}, 1},            {56, {1, 4, 3}, 1},
      {56, {1, 3, 3}, 0},            {49, {1, PASS}, 0},
      {49, {1, bid(4, 3)}, 1},       {49, {1, bid(2, 3)}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, row(c.pos, c.args)) << c.pos;
  // The first 16 calls of a sequence are compared, the rest ignored.
  std::vector<int> calls(20, bid(7, 4));
  EXPECT_EQ(row(41, std::vector<int>(calls.begin(), calls.begin() + 16)), row(41, calls));
}

TEST_F(CallChoiceTest, PartnershipPointsAndShapeRows) {
  start();
  deal(hand("SAKQ2 HAKQ DAK2 CAK2"));
  // Seat 0 evaluated from viewpoint 1, whose best records the test writes.
  aktiv_adv_know(1);
  // Seats 0 and 2 are partners. Both pointers lead into the engine's own records, so the values
  // written below are what the rows read.
  player_know* me = get_best_know(1, 0);
  player_know* pa = get_best_know(1, 2);
  // Balanced points gain a little and lopsided ones lose: 100 + 100 gives 202, 150 + 30 gives 177
  // instead of 180. With partner's dyn_flag set, the plain sum of 200 is returned.
  struct PointCase {
    int a, b, sure, expected;
  } points[] = {{100, 100, 0, 202}, {150, 30, 0, 177}, {100, 100, 1, 200}};
  for (const PointCase& c : points) {
    me->dyn_points = (int16_t)c.a;
    pa->dyn_points = (int16_t)c.b;
    pa->dyn_flag = (uint8_t)c.sure;
    EXPECT_EQ(c.expected, row(123)) << c.a << " " << c.b;
  }
  // The last case above left the flag set, which would carry over into the rows below.
  pa->dyn_flag = 0;
  // Spade points 150 and 80; the weaker hand's trump length lowers the gap.
  me->total_strain = pa->total_strain = 4;
  me->suits[3].total_points = 150;
  pa->suits[3].total_points = 80;
  pa->suits[3].exp_len = 50;
  // The plain sum is 150 + 80 = 230. An expected length of 50 in the weaker hand turns the
  // adjustment into +2, and a length of 30 makes it -1.
  EXPECT_EQ(232, row(132, {3}));
  pa->suits[3].exp_len = 30;
  EXPECT_EQ(229, row(132, {3}));

  const int lengths[4] = {35, 44, 31, 20};   // clubs .. spades
  for (int s = 0; s < 4; s++) me->suits[s].exp_len = (int16_t)lengths[s];
  // One hex digit per suit with spades highest, lengths being in tenths of a card and rounded: 20,
  // 31, 44 and 35 become 2, 3, 4 and 4.
  EXPECT_EQ(0x2344, row(174));
  // The same four lengths sorted from longest to shortest, without regard to suit.
  EXPECT_EQ(0x4432, row(169));
}

TEST_F(CallChoiceTest, ContractOptimisationTakesEightGroups) {
  start();
  std::vector<int> words;
  OptimCandidate groups[8];
  for (int i = 0; i < 9; i++) {
    OptimCandidate g{i % 2 ? 1 : 2, bid(1 + i % 7, i % 5), 60 + 5 * i, 10};
    // Only eight groups go into the array for the direct call, while the row gets the words of all
    // nine. Equal results therefore show that the ninth was ignored.
    if (i < 8) groups[i] = g;
    words.insert(words.end(), {g.side, g.call, g.tricks, g.spread});
  }
  EXPECT_EQ(optim_contract(0, 8, groups), row(258, words));
  EXPECT_EQ(1, count_of(captured, "exec_optim: Too many contracts"));
  // Six words are one full group of four and two left over.
  words.resize(6);
  EXPECT_EXIT(row(258, words), ::testing::ExitedWithCode(9),
              "exec_optim: wrong parameter grouping \\(4 1\\) in file");
  // Row 258 accepted 36 words above, so 37 is one too many. The argument limit is reported before
  // the incomplete group is.
  words.resize(37, 1);
  EXPECT_EXIT(row(258, words), ::testing::ExitedWithCode(9), "systemerror ParamTab");
}

// --- Candidate calls ---

class CandidateTest : public CallChoiceTest {
 protected:
  void SetUp() override {
    CallChoiceTest::SetUp();
    start();
    reset_candidates();
    set_rule_context(0, 0, 0, 0, 0);
  }
  // Both priority fields get the same value, so a test controls the ranking with a single number.
  static void add(int call, int priority, int16_t b_number = 1) {
    gebot g{};
    g.b_number = b_number;
    g.call = (uint16_t)call;
    g.priority = g.list_priority = (int16_t)priority;
    g.meaning_id = -1;
    g.target_id = -1;
    g.call1 = g.call2 = 255;
    add_candidate(0, "bas", 1, &g, 1);
  }
};

TEST_F(CandidateTest, TheHighestPriorityWinsTheLaterOnATie) {
  add(bid(1, 0), 3);
  add(bid(1, 1), 3);
  // A negative priority keeps a call out of the choice even though it was added last.
  add(bid(1, 2), -1);
  EXPECT_EQ(bid(1, 1), process_possbids(0, 0));
  // Choosing also empties the list, so the next choice starts without leftovers.
  EXPECT_EQ(0, get_candidate_count());
}

TEST_F(CandidateTest, OnlyNegativePrioritiesPassWithoutEndingTheProgram) {
  add(bid(1, 0), -2);
  add(bid(1, 3), -1);
  EXPECT_EQ(PASS, process_possbids(0, 0));
  EXPECT_NE(std::string::npos, captured.find("no candidate")) << captured;
}

TEST_F(CandidateTest, TheSeventeenthCandidateIsDropped) {
  // Priorities rise from 0 to 16, so the seventeenth call, 4D, would win if it were kept. The
  // answer 4C shows that the list refuses late entries instead of replacing weaker ones.
  for (int i = 0; i < 17; i++) add(bid(1 + i / 5, i % 5), i);
  EXPECT_EQ(16, get_candidate_count());
  EXPECT_EQ(1, count_of(captured, "too many possible bids (16)!"));
  EXPECT_EQ(bid(4, 0), process_possbids(0, 0));   // the 16th, priority 15
}

TEST_F(CandidateTest, ListedCallsOverruleLowerCandidatesOfTheSameCall) {
  add(bid(1, 3), 5);
  // A listed call takes no candidate slot, which is why the next add() below has index 1. It marks
  // candidates of the same call already present, even at equal priority.
  add_listed_call("bas", 2, bid(1, 3), 5, 0);
  EXPECT_EQ('o', get_candidate_state(0));
  add(bid(1, 3), 5);   // added after the listed call of equal priority: stays
  EXPECT_EQ('=', get_candidate_state(1));
  add_listed_call("bas", 3, PASS, 9, 0);   // a listed pass of another kind: no effect
  add(PASS, 1);
  EXPECT_EQ('=', get_candidate_state(2));
}

TEST_F(CandidateTest, AnInterpretedOpeningIsRecordedAndNamedByItsPath) {
  // North passes, East opens 1S; East interprets its own call.
  set_dealer_seat(0);
  reset_auction();
  deal(hand("S2345 H2345 D2345 C2"));
  // Both calls must be in the auction before the interpretation, because the explanation is
  // attached to the last call, here East's 1S.
  add_call(0, PASS, 0);
  add_call(1, 3, 0);
  aktiv_adv_know(1);
  select_player_mem(1, 1, 0, true);
  select_rule_slot(1, 1, 0, true);
  set_rule_context(1, 1, 0, 2, bid(1, 3));
  reset_candidates();
  gebot g{};
  g.b_number = 12;
  g.naming = 1;
  g.call = (uint16_t)bid(1, 3);
  g.priority = 1;
  g.meaning_id = -1;
  g.target_id = -1;
  g.alert = 2;
  // Proposed inside situation 1 of situation 3.
  open_sit(0, 0);
  // The candidate takes its name from the situations open when it is added: 3, then 1, then B and
  // its b_number 12 give "-3-1-B12". The outermost situation 0 adds no part. Situations close in
  // reverse order.
  open_sit(3, 0);
  open_sit(1, 0);
  add_candidate(1, "bas", 1, &g, 1);
  close_sit(1);
  close_sit(3);
  close_sit(0);
  EXPECT_EQ(bid(1, 3), process_possbids(1, 0));
  EXPECT_EQ(bid(1, 3), get_mirr_record(1, 1)->ovc.open_call);
  // North passed as dealer, so East opens in second position.
  EXPECT_EQ(2, get_mirr_record(1, 1)->ovc.open_position);
  EXPECT_STREQ("-3-1-B12", get_call_explanation(get_last_call_index()));
}

// --- A choosing pass over the sample system ---

TEST_F(CallChoiceTest, TheSampleSystemOpensSensibly) {
  start();
  struct Case {
    const char* hand;
    int call;
  } cases[] = {
      {"SAK3 HKQ4 DQJ52 C872", bid(1, 4)},     // 15 balanced
      {"SAKQ74 HK62 D953 C84", bid(1, 3)},     // 12 with five spades
      {"SQ84 HK73 DJ652 C984", PASS},          // 6 points
  };
  // Each hand needs the whole sequence again: new auction and cards, then the viewpoint, player
  // memory and rule slot, then an empty candidate list and the context. do_sit runs the loaded
  // rules and fills the candidates from which process_possbids chooses.
  for (const Case& c : cases) {
    set_dealer_seat(0);
    reset_auction();
    deal(hand(c.hand));
    aktiv_adv_know(0);
    select_player_mem(0, 0, 0, true);
    select_rule_slot(0, 0, 0, true);
    reset_candidates();
    set_rule_context(0, 0, 0, 0, 0);
    load_rule_text();
    do_sit(0, 0, 0);
    EXPECT_EQ(c.call, process_possbids(0, 0)) << c.hand << " points " << row(69) << " spades "
                                               << row(94, {3});
    free_rule_text();
  }
}

// --- Mini bridge ---

class MiniBridgeTest : public CallChoiceTest {
 protected:
  // Mini bridge mode is set after the engine has started, and the auction is then reset under that
  // mode.
  void SetUp() override {
    CallChoiceTest::SetUp();
    start();
    set_game_mode(2);
    set_dealer_seat(0);
    reset_auction();
  }
  void TearDown() override {
    // Normal mode is restored before the shared clean-up runs.
    set_game_mode(1);
    CallChoiceTest::TearDown();
  }
  // After four point statements North names the contract; viewpoint 1's
  // best records of North and South hold the values.
  int contract(const int fit_n[4], const int fit_s[4], const int total[5]) {
    deal(hand("S2345 H2345 D2345 C2"));
    // The four statements put North, the dealer, on turn again for the contract.
    for (int i = 0; i < 4; i++) add_call(12, 10, 0);
    aktiv_adv_know(1);
    player_know* n = get_best_know(1, 0);
    player_know* s = get_best_know(1, 2);
    n->total_strain = s->total_strain = 5;
    for (int x = 0; x < 4; x++) {
      n->suits[x].exp_len = (int16_t)fit_n[x];
      s->suits[x].exp_len = (int16_t)fit_s[x];
      // South gets the remainder of the division, so odd totals survive: 259 is split into 129 and
      // 130. The contract cases need this, as they test values one below a threshold.
      n->suits[x].total_points = (int16_t)(total[x] / 2);
      s->suits[x].total_points = (int16_t)(total[x] - total[x] / 2);
    }
    n->nt_sum = (int16_t)(total[4] / 2);
    s->nt_sum = (int16_t)(total[4] - total[4] / 2);
    // With 255 as the last argument mini_exec_bid chooses a call and returns it. The last test
    // passes a call already made and reads what it shows.
    return mini_exec_bid(0, 1, 1, 255);
  }
};

TEST_F(MiniBridgeTest, PointStatementCountsTheSureHonours) {
  deal(hand("SAKQJ H2345 D234 C2"));
  // The result is encoded like a bid: 12 * 16 + 10 = 202, where 10 is the ace, king, queen and
  // jack as 4 + 3 + 2 + 1.
  EXPECT_EQ(202, mini_exec_bid(0, 0, 1, 255));
  EXPECT_EQ(202, get_proposed_bid());
}

TEST_F(MiniBridgeTest, ContractFromFitsAndPoints) {
  // Spades with 50 + 40 = 90 reach game at 260 points but stay at 1S with 259; notrump does so at
  // 250 against 249. Hearts at 80 are preferred to clubs at 90, but clubs at 100 beside the same
  // hearts lead to 1NT.
  struct Case {
    int n[4], s[4], total[5];
    int call;
  } cases[] = {
      {{20, 20, 40, 50}, {30, 30, 30, 40}, {0, 0, 0, 260, 200}, bid(4, 3)},
      {{20, 20, 40, 50}, {30, 30, 30, 40}, {0, 0, 0, 259, 200}, bid(1, 3)},
      {{50, 20, 40, 20}, {40, 30, 40, 30}, {200, 0, 200, 0, 200}, bid(1, 2)},
      {{60, 20, 40, 10}, {40, 30, 40, 20}, {200, 0, 200, 0, 200}, bid(1, 4)},
      {{30, 30, 30, 30}, {30, 30, 30, 30}, {0, 0, 0, 0, 250}, bid(3, 4)},
      {{30, 30, 30, 30}, {30, 30, 30, 30}, {0, 0, 0, 0, 249}, bid(1, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call, contract(c.n, c.s, c.total)) << c.call;
}

TEST_F(MiniBridgeTest, AContractCallShowsLengthAndASuitRelation) {
  deal(hand("S2345 H2345 D2345 C2"));
  for (int i = 0; i < 4; i++) add_call(12, 10, 0);
  add_call(1, 3, 0);
  // Read before the call is interpreted, so the expected value rests on what was known beforehand.
  int partner_spades = get_best_know(1, 2)->suits[3].exp_len;
  mini_exec_bid(0, 1, 4, bid(1, 3));
  // The contract promises 80 in spades between the two hands, so North shows what partner's
  // expected length leaves open: 30 opposite would mean at least 50.
  EXPECT_EQ(80 - partner_spades, get_mirr_record(1, 0)->suits[3].min_len);
  int relations = 0;
  for (rel_item* r = get_mirr_record(1, 0)->relations; r; r = r->next) relations++;
  EXPECT_EQ(1, relations);
}

}  // namespace
