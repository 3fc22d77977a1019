/*
 * Runs whole rule texts through the interpreter and checks the candidates, variables and log lines
 * they leave behind. Each pass picks a memory slot and a context, loads the text, walks it with
 * do_sit and lets the fake candidate store name the winning call. Builtins with fixed or counted
 * results steer which situations and loops are entered. Texts that end the process run in child
 * processes and are judged by exit code, up to a run of randomly damaged texts at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "bidding/candidates.h"
#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/log.h"
#include "tests/bidding/rule_fixture.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"

// Sanitizer failures must be told apart from the rule errors' exit codes.
extern "C" const char* __asan_default_options() { return "exitcode=86"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }
// A rule error ends the process with its trees still allocated: no leak check
// in the children that are expected to end that way.
static int ends_with_rule_error = 0;
// LeakSanitizer asks this hook before its check, and 1 turns the check off. The flag is set inside
// child processes, so the parent keeps its own 0.
extern "C" int __lsan_is_turned_off() { return ends_with_rule_error; }

namespace {

int16_t hcp_value = 16;
int g_calls = 0;
void hcp_handler() { fake_args.result = hcp_value; }
// Becomes true at the third call, which ends the repeat loop of the fixture text after three
// rounds.
void g_handler() { fake_args.result = ++g_calls >= 3 ? 1 : 0; }

class InterpTest : public RuleTest {
 protected:
  // Handlers are looked up by identifier number, so the list has to be loaded before they are
  // registered. Their values are reset because they are globals that earlier tests have changed.
  void SetUp() override {
    RuleTest::SetUp();
    load_ids(kStandardIds);
    fake_add_builtin(id("hcp"), hcp_handler, T_POINT);
    fake_add_builtin(id("g"), g_handler, T_BOOL);
    hcp_value = 16;
    g_calls = 0;
  }
  // The fixture rule text: declarations, definitions, situations, bids.
  std::string fixture() {
    auto X = [&](const char* name) { return Id(id(name)); };
    RuleAsm a;
    // The mark behind "@*" points past the declarations, to the definition list on the next line.
    a << "@*";
    a.mark("decl0");
    a << "@ " << X("v") << "," << T(T_INT);
    a << "@!" << X("s") << "," << T(T_SUIT);
    a << "@$" << X("strong") << "(" << X("hcp") << "Q" << I(15) << ")";
    // f(p1, p2) is p1 * 10 + p2, which makes the order of its arguments visible in the result.
    a << "@%" << X("f") << "," << T(T_INT) << "(" << "@<" << X("p1") << "#" << X("p2") << ","
      << T(T_INT) << "@@" << X("p1") << "I" << I(10) << "G" << X("p2") << ")";
    a << "@#" << X("st") << "U" << X("sub1") << "#" << X("sub2") << "V";
    a.nl().at("decl0");
    // The inner call gives 2 * 10 + 3 = 23 and the outer one 1 * 10 + 23 = 33, so v shows whether
    // nested calls keep their parameters apart.
    a << "@(" << "," << X("v") << "&" << X("f") << "(" << I(1) << "#" << X("f") << "(" << I(2)
      << "#" << I(3) << ")" << ")";
    a.nl() << "A";
    // The situation's mark leads to the start of the next one, so a false condition skips its bids
    // and definitions together.
    a.mark("s1") << X("strong");
    a << "C" << I(1) << X("opening") << "," << B(3) << "E";
    a.mark("h1") << "," << X("hcp") << "Q" << I(12);
    a.at("h1") << "@&" << "," << "@V" << I(40) << "F";
    a.mark("d1") << "," << X("st") << "X" << X("sub2");
    a.at("d1") << "!" << "B";
    a.nl().at("s1") << "A";
    // Needs fewer than 10 points, which neither 16 nor 13 satisfies, so bid 5 never becomes a
    // candidate in the tests that run this text undamaged.
    a.mark("s2") << X("hcp") << "P" << I(10) << "C" << I(5) << "," << B(4) << "B";
    a.at("s2").nl() << "C" << I(2) << "," << B(35);
    // Bid 4 is repeated until g is true; each round proposes 2NT again with a higher ranking
    // count.
    a.nl() << "@," << "C" << I(4) << "," << B(9) << "@-" << X("g");
    a.nl() << "C" << I(6) << "," << I(2) << "W" << X("s") << "E";
    // The condition holds for s = 3 and s = 0, so one computed bid yields a candidate for each of
    // the two suits.
    a.mark("h2") << "," << "@9" << X("s") << "(" << X("s") << "N" << I(3) << "M" << X("s") << "N"
                 << I(0) << ")";
    a.at("h2").nl() << "@)" << X("v") << "$";
    return a.text();
  }
  // Clearing the candidates and the call counter makes passes independent of each other, while
  // variables and stored declarations live on. Slot and context are set before do_sit because the
  // text is evaluated as it is read. A level of 0 afterwards shows that the opened situations were
  // closed again.
  int pass(int bidder, int viewpoint, int relation, int mode, int call) {
    fake_reset_candidates();
    g_calls = 0;
    select_rule_slot(viewpoint, bidder, 0, true);
    set_rule_context(bidder, viewpoint, relation, mode, call);
    load_text(text_);
    do_sit(0, 0, 0);
    EXPECT_EQ(0, get_sit_level());
    return fake_process_possbids();
  }
  std::vector<std::vector<int>> summary() {
    std::vector<std::vector<int>> out;
    for (auto& c : fake_candidates)
      out.push_back({c.def.b_number, c.def.call, c.def.priority, c.sit_level, c.def.count, c.owner});
    return out;
  }
  std::string text_;
};

TEST_F(InterpTest, ChoosingPassProposesTheExpectedCandidates) {
  text_ = fixture();
  // Bid 1 wins with priority 40. Bid 6 appears twice: 0x20 comes from the bound witness with
  // priority 10, and 0x23 from the next witness with 9.
  EXPECT_EQ(0x13, pass(0, 0, 0, 0, 0));
  const std::vector<std::vector<int>> expected = {
      // B-number, call, priority, situation level, ranking count, owner
      {1, 0x13, 40, 10, 0, 1}, {2, 7, 0, 0, 0, 1},     {4, 0x24, 0, 0, 1, 1},
      {4, 0x24, 0, 0, 2, 1},   {4, 0x24, 0, 0, 3, 1},  {6, 0x20, 10, 0, 0, 1},
      {6, 0x23, 9, 0, 0, 0}};
  EXPECT_EQ(expected, summary());
  const gebot& first = fake_candidates[0].def;
  EXPECT_EQ(id("opening"), first.meaning_id);
  EXPECT_EQ(0x13, first.flags);   // priority, 'S' and its implied 'C'
  EXPECT_EQ(1, first.naming);
  ASSERT_NE(nullptr, first.defs);
  EXPECT_EQ('z', first.defs->art);
  EXPECT_EQ(33, get_var_value(make_var_ref(id("v"), 0)));   // f(1, f(2, 3))
  // Listed calls: 1S once, pass once, 2NT each round, 2S..2C.
  ASSERT_EQ(9u, fake_listed_calls.size());
  // Entry 5 is the first of the four suit calls of bid 6, after 1S, pass and three times 2NT.
  EXPECT_EQ(0x23, fake_listed_calls[5].call);
  EXPECT_EQ(20, fake_listed_calls[5].priority);
  // Without the strong hand the first situation is jumped over.
  hcp_value = 13;
  // 13 points fail the test for 15, so bid 1 is gone and 0x20 with priority 10 is the best of the
  // six that remain.
  EXPECT_EQ(0x20, pass(0, 0, 0, 0, 0));
  EXPECT_EQ(6u, fake_candidates.size());
  EXPECT_EQ(2, fake_candidates[0].def.b_number);
}

// The declarations are stored in the first pass and must be taken from there in the second: the
// stored count stays at 1, nothing is logged and the candidates are the same.
TEST_F(InterpTest, SecondPassReusesStoredDeclarationsAndCaches) {
  text_ = fixture();
  pass(0, 0, 0, 0, 0);
  auto first = summary();
  EXPECT_EQ(1, get_stored_sit_count());
  pass(0, 0, 0, 0, 0);
  EXPECT_EQ(first, summary());
  EXPECT_EQ(1, get_stored_sit_count());
  EXPECT_EQ("", take_log());
}

// With a given call, only bids that can produce it are kept. 0x13 fits bid 1, now rated 50 for the
// exact match instead of its own 40. 0x14 is named only by bid 5, whose situation is not entered
// with 16 points, so the list stays empty and the result is a pass.
TEST_F(InterpTest, InterpretingPassMatchesTheCallMade) {
  text_ = fixture();
  EXPECT_EQ(0x13, pass(2, 0, 2, 2, 0x13));
  const std::vector<std::vector<int>> expected = {{1, 0x13, 50, 10, 0, 1}};
  EXPECT_EQ(expected, summary());
  EXPECT_EQ(7, pass(2, 0, 2, 2, 0x14));
  EXPECT_TRUE(fake_candidates.empty());
}

TEST_F(InterpTest, ProtocolLineShowsNameAndValue) {
  text_ = fixture();
  set_log_channel_flags(LOG_BID_PROT, 2, true, false, false);
  pass(0, 0, 0, 0, 0);
  EXPECT_NE(std::string::npos, take_log().find(" x N (N): v 33\n"));
}

// The end condition "@A" is constantly false, so only the cap can stop the loop. The ranking count
// starts at 1, and the last candidate therefore carries the cap itself.
TEST_F(InterpTest, RepeatLoopStopsAtItsCap) {
  RuleAsm a;
  a << "@," << "C" << I(4) << "," << B(9) << "@-" << "@A" << "$";
  text_ = a.text();
  pass(0, 0, 0, 0, 0);
  EXPECT_EQ((size_t)REPEAT_ROUNDS_MAX, fake_candidates.size());
  EXPECT_EQ(REPEAT_ROUNDS_MAX, fake_candidates.back().def.count);
  EXPECT_NE(std::string::npos, take_log().find("repeat loop stopped after 100 rounds"));
}

TEST_F(InterpTest, MalformedTextsEndWithARuleError) {
  struct Case {
    std::string text;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"K", 9, "do_sit_body unexpected in file bas line 1 :"},
      {"C" + I(1) + "K", 9, "do_gebot unexpected"},
      {"A", 9, "invalid jump mark"},
      {"@*" + D(0) + D(1) + D(0) + D(0) + D(0) + D(0) + "@.x A" + D(0) + D(1) + D(0) + D(0) +
           D(0) + D(0) + "@B@'$",
       1, "asymetric sitlevel"},
      {"@(" + std::string(",") + Id(id("v")) + "&" + Id(id("sym")), 9,
       "do_faktor: Id sym undeclared"},
      {"@\"" + Id(id("sym")) + "N" + "K", 9, "do_symbol unexpected"},
  };
  for (const Case& c : cases) {
    // The empty pattern accepts whatever the child prints, so the exit code decides; the message
    // only labels the case when an expectation fails.
    text_ = c.text;
    EXPECT_EXIT(pass(0, 0, 0, 0, 0), ::testing::ExitedWithCode(c.code), "") << c.message;
  }
}

TEST_F(InterpTest, DeclarationsAndTheirLimits) {
  auto X = [&](const char* name) { return Id(id(name)); };
  // A symbol is a constant; an undeclared predicate evaluates to false.
  RuleAsm a;
  a << "@\"" << X("sym") << "N" << I(8) << "@(" << "," << X("v") << "&" << X("sym");
  a.nl() << "A";   // conditions are cached by line: one situation per line
  // strong is declared inside the first situation and vanishes when it closes. The second
  // situation then asks for an unknown predicate, which counts as false, so bid 1 is not proposed.
  a.mark("s1") << "@B" << "@$" << X("strong") << "(" << "@B" << ")" << "B";
  a.at("s1").nl() << "A";
  a.mark("s2") << X("strong") << "C" << I(1) << "," << B(3) << "B";
  a.at("s2") << "$";
  text_ = a.text();
  pass(0, 0, 0, 0, 0);
  EXPECT_EQ(8, get_var_value(make_var_ref(id("v"), 0)));
  EXPECT_TRUE(fake_candidates.empty());
  EXPECT_NE(std::string::npos, take_log().find("predicate strong not declared"));
  // Fifty identifiers in one list; the rest are left out with a message.
  text_ = "@ ";
  for (int i = 0; i < 51; i++) text_ += (i ? "#" : "") + X("v");
  text_ += "," + T(T_INT) + "$";
  pass(0, 0, 0, 0, 0);
  EXPECT_NE(std::string::npos, take_log().find("do_id_liste more than 50 id's in a list!"));

  // Eight parameters are the limit for a function, so nine end the run with code 9. Calling a
  // function of three with two arguments gives code 3 instead.
  std::string params9 = "@%" + X("f") + "," + T(T_INT) + "(" + "@<";
  const char* nine[] = {"p1", "p2", "p3", "q", "k", "w", "t", "arr", "g"};
  for (int i = 0; i < 9; i++) params9 += (i ? "#" : "") + X(nine[i]);
  params9 += "," + T(T_INT) + "@@" + I(1) + ")";
  std::string too_few = "@%" + X("f") + "," + T(T_INT) + "(" + "@<" + X("p1") + "#" + X("p2") +
                        "#" + X("p3") + "," + T(T_INT) + "@@" + X("p3") + ")" + "@(" + "," +
                        X("v") + "&" + X("f") + "(" + I(1) + "#" + I(2) + ")";
  // A state path has room for four names, and this one uses five.
  std::string path5 = "@#" + X("st") + "#" + X("sub1") + "#" + X("sub2") + "#" + X("other") +
                      "#" + X("p1") + "@(" + "," + X("st") + "X" + X("sub1") + "X" + X("sub2") +
                      "X" + X("other") + "X" + X("p1");
  std::string void_value = "@%" + X("f") + "," + T(T_VOID) + "(" + "@@" + I(1) + ")";
  const std::pair<std::string, int> fatal[] = {
      {params9, 9}, {too_few, 3}, {path5, 9}, {void_value, 9}};
  for (auto& c : fatal) {
    text_ = c.first;
    EXPECT_EXIT(pass(0, 0, 0, 0, 0), ::testing::ExitedWithCode(c.second), "") << c.first;
  }
}

// Thirty entries of 25 characters would need about 750. The line is cut to fit its buffer but must
// still end with a line feed; the variable was never set and shows as INV.
TEST_F(InterpTest, LongProtocolLinesAreCut) {
  auto X = [&](const char* name) { return Id(id(name)); };
  text_ = "@ " + X("minimum-contract") + "," + T(T_INT) + "@)";
  for (int i = 0; i < 30; i++) text_ += (i ? "#" : "") + X("minimum-contract");
  text_ += "$";
  set_log_channel_flags(LOG_BID_PROT, 2, true, false, false);
  pass(0, 0, 0, 0, 0);
  std::string log = take_log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ('\n', log.back());
  EXPECT_LE(log.size(), (size_t)PROTOCOL_LINE_MAX);
  EXPECT_EQ(0u, log.find(" x N (N): minimum-contract INV     minimum-contract INV "));
}

// Calls of functions with eight parameters, each calling the one declared
// before it: eight frames fill the 64-value argument stack, nine overflow it.
class ArgumentStackTest : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    std::vector<std::string> ids;
    // The texts below use the list positions directly as identifier numbers: 0 to 9 for functions,
    // 10 to 17 for parameters, and 20 for the variable that takes the result.
    for (int i = 0; i < 30; i++) ids.push_back((i == 20 ? "x 2 n" : "x 0 n") + std::to_string(i));
    load_ids(ids);
  }
  // Function 0 returns its first parameter, and each later one passes its eight parameters on to
  // the one before it. The outer call passes 7 to 14, so the 7 has to come back through the whole
  // chain.
  std::string chain(int functions) {
    std::string params;
    for (int i = 0; i < 8; i++) params += (i ? "#" : "") + Id(10 + i);
    std::string text;
    for (int k = 0; k < functions; k++) {
      std::string body = k == 0 ? Id(10) : Id(k - 1) + "(" + params + ")";
      text += "@%" + Id(k) + "," + T(T_INT) + "(" + "@<" + params + "," + T(T_INT) + "@@" + body + ")";
    }
    std::string args;
    for (int i = 0; i < 8; i++) args += (i ? "#" : "") + I(7 + i);
    return text + "@(" + "," + Id(20) + "&" + Id(functions - 1) + "(" + args + ")" + "$";
  }
  void run(const std::string& text) {
    select_rule_slot(0, 0, 0, false);
    set_rule_context(0, 0, 0, 0, 0);
    load_text(text);
    do_sit(0, 0, 0);
  }
};

TEST_F(ArgumentStackTest, SixtyFourValuesFitAndMoreEndTheRun) {
  // Eight nested calls hold 8 * 8 = 64 argument values at once, and a ninth would need 72.
  run(chain(8));
  EXPECT_EQ(7, get_var_value(make_var_ref(20, 0)));
  EXPECT_EXIT(
      {
        ends_with_rule_error = 1;
        run(chain(9));
      },
      ::testing::ExitedWithCode(9), "");
}

// Mutated fixture texts: every run ends normally or with a rule error, never
// with a crash or a sanitizer report.
TEST_F(InterpTest, MutatedRuleTextsNeverCrash) {
  std::string base = fixture();
  // The fixed seed makes each run produce the same damaged texts, so a reported round can be
  // repeated.
  std::mt19937 rng(20261214);
  for (int round = 0; round < 300; round++) {
    std::string t = base;
    int edits = 1 + rng() % 4;
    for (int e = 0; e < edits; e++) {
      size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0: t[at] = (char)(32 + rng() % 96); break;
        case 1: t.erase(at, 1 + rng() % 3); break;
        default: t.resize(at); break;
      }
      // An empty text would make the next edit take a remainder by zero, so it becomes a bare end
      // mark.
      if (t.empty()) t = "$";
    }
    // Output still buffered at the fork would be copied into the child and could be written twice.
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      ends_with_rule_error = 1;
      text_ = t;
      pass(0, 0, 0, 0, 0);
      // Choosing and interpreting passes share one child, so the second also meets whatever the
      // first has stored.
      pass(2, 0, 2, 2, 0x13);
      // Leaves without exit handlers or destructors, which belong to the parent's test run.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "round " << round << " signal " << WTERMSIG(status);
    int code = WEXITSTATUS(status);
    // These are a normal end and the codes of the rule errors; a sanitizer report ends with 86 and
    // fails here.
    ASSERT_TRUE(code == 0 || code == 1 || code == 3 || code == 9)
        << "round " << round << " exit " << code;
  }
}

}  // namespace
