// The rule compiler against the program's own scanner and interpreter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "bidding/rule_check.h"
#include "bidding/rule_decl.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "tests/bidding/rule_fixture.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"
#include "tests/fakes/fake_knowledge.h"
#include "tests/fakes/fake_rule_calls.h"
#include "tests/support/temp_install.h"
#include "tools/rulec/rule_compiler.h"

namespace {

// Compiles rule sources held in memory and feeds the result to the program's own scanner, rule
// check and interpreter, comparing tokens, jump positions, identifiers and chosen bids. A test
// calls load(), which compiles into out_, writes the identifier files into a temporary install and
// hands over the rule text; tokens are then pulled one at a time, or do_sit() runs the whole text.
// Scanner, identifier table and fakes are global state, so identifiers must be loaded before the
// rule text and before id() is asked for a number. Further tests check the compiler's error
// messages and the command line tool.
std::string captured;
void capture(const char* text, bool) { captured += text; }

// Looks a name up in the loaded identifier table; the null arguments leave out the kind and type
// that some tests ask for separately.
int id(const char* name) { return find_id_by_name(nullptr, nullptr, name); }

// The lambda holds its own copy of the map, so the reader stays valid when the caller passed a
// temporary. A name that is not in the map gives false, which stands for a file that does not
// exist; many tests leave out "bico" in this way and still compile.
source_reader map_reader(const std::map<std::string, std::string>& files) {
  return [files](const std::string& name, std::string* text) {
    auto it = files.find(name);
    if (it == files.end()) return false;
    *text = it->second;
    return true;
  };
}

class RulecTest : public ::testing::Test {
 protected:
  // The install directory must be set before load_output() calls load_id_table(), which finds the
  // identifier files there. The built-ins are reset here, so a derived fixture adds its own after
  // this call.
  void SetUp() override {
    captured.clear();
    set_log_monitor_sink(capture);
    set_install_dir(install_.dir().c_str());
    fake_reset_builtins();
    use_fake_rule_calls();
  }
  // The rule language keeps its state outside the fixture, so destroying the fixture's members
  // would not release it.
  void TearDown() override { free_rule_language_state(); }

  // Compiles and loads the identifier list and the rule text into the program.
  void load(const std::map<std::string, std::string>& files) {
    std::string error;
    // A fatal assertion ends only this helper and marks the test as failed; the compiler's message
    // is printed with it.
    ASSERT_TRUE(compile_rules(map_reader(files), &out_, &error)) << error;
    load_output();
  }
  // Both identifier files must be written before load_id_table(1) reads them, and the table must
  // be there before the rule text is scanned. The rule text itself is passed from memory and never
  // written to the install. Only texts[0] is stored, as bas.ide, so 'e' is the one language a test
  // can load afterwards.
  void load_output() {
    install_.write("BIDRULE/CMP/bas.idx", out_.idx);
    install_.write("BIDRULE/CMP/bas.ide", out_.texts[0]);
    ASSERT_EQ(1, load_id_table(1));
    reset_include_table();
    init_sits();
    alloc_rule_vars();
    load_rule_text_from("bas", out_.rl.data(), (long)out_.rl.size());
  }

  // Turns a token into short text that can be compared. Classes with a case of their own get a
  // readable prefix, so a type with value 12 becomes "t12"; the others show the class character
  // followed by the value, so class 'A' with value 19 becomes "A19". Marks whose value does not
  // matter, such as parentheses, show the character alone.
  static std::string render(rule_token t) {
    switch (t.cls) {
      case TK_ID: return get_id(t.val);
      case TK_INTC: return std::to_string(t.val);
      case TK_RELFACT: return "rf" + std::to_string(t.val);
      case TK_TYPEC: return "t" + std::to_string(t.val);
      case TK_BIDC: return "call" + std::to_string(t.val);
      case TK_CARDC: return "card" + std::to_string(t.val);
      case TK_VALUEC: return "val" + std::to_string(t.val);
      case TK_COMMA: return ",";
      case TK_COLON: return ":";
      case TK_SEMI: return ";";
      case TK_ASSIGN: return "<-";
      case TK_HELP: case TK_LPAREN: case TK_RPAREN: return std::string(1, (char)t.cls);
      default: return std::string(1, (char)t.cls) + std::to_string(t.val);
    }
  }
  // The whole token stream up to the end token; with_lines adds "@line".
  std::string scan_all(bool with_lines = false) {
    // Tokens are joined by single blanks, the form the expected strings are written in. Control
    // token 9, the start of a bid statement, switches mark recording on; 10 to 13, the parts
    // inside the statement, leave it as it is, and any other control token switches it off.
    std::string s;
    // The bound ends the loop even if the scanner never delivers the end token; the comparison
    // then fails instead of the test hanging.
    for (int n = 0; n < 2000; n++) {
      allow_include_next();  // the interpreter arms includes where the compiler puts them
      next_token();
      if (current_token().cls == TK_EOF) break;
      // the statement marks of a bid statement are read as the interpreter reads them
      if (current_token().cls == TK_CNTRL && current_token().val == 9) mark_recording_on();
      else if (current_token().cls == TK_CNTRL && (current_token().val < 10 || current_token().val > 13))
        mark_recording_off();
      if (!s.empty()) s += " ";
      s += render(current_token());
      if (with_lines) {
        const char* file;
        long seq, line;
        // The origin belongs to the token just read, so it has to be asked for before the next
        // next_token().
        get_rule_origin(&file, &seq, &line);
        s += "@" + std::string(file) + ":" + std::to_string(line);
      }
    }
    return s;
  }
  // Reads one token without arming includes, unlike scan_all(), so it suits texts that include
  // nothing.
  std::string next() {
    next_token();
    return render(current_token());
  }

  TempInstall install_;
  // Kept after loading because several tests pass out_.rl to the scanner again to start over from
  // the first line.
  rule_output out_;
};

// Identifiers the round-trip cases use.
const char* kDecls =
    "declare\n"
    "var a, b : INT, arr : SUIT_VECTOR of BOOL, tv : TRUMP\n"
    "range r, q : SUIT\n"
    "state st [ sa, sb [ sc ] ], sd\n"
    "symbol sy = 5\n"
    "predicate p [2] ( params x, y : INT  x > y with : set-min-points(x) )\n"
    "function f : INT ( params z : INT  result z + 1 )\n";

// What the scanner must return for kDecls, in the notation of render(). The INT of "a, b : INT"
// comes back as t12, and the brackets of the state list and of the predicate's [2] as C1 and C2.
const char* kDeclTokens =
      "A19 A3 a , b : t12 , arr : t24 B6 t7 , tv : t11 A4 r , q : t10 "
      "A5 st C1 sa , sb C1 sc C2 C2 , sd A6 sy F5 5 "
      "A7 p C1 2 C2 ( J1 x , y : t12 x F6 y A13 : set-min-points ( x ) ) "
      "A8 f : t12 ( J1 z : t12 K3 z D1 1 )";
// The source is appended to kDecls, and the tokens are those expected after kDeclTokens, so a case
// can use the identifiers declared there.
struct ConstructCase {
  const char* source;
  const char* tokens;
};
// A bid is numbered 16 times its level plus 0 to 4 for clubs, diamonds, hearts, spades and
// notrump: 1C is call16, 2C is call32 and 7NT is 7 * 16 + 4 = call116. Pass, double and redouble
// lie below these as 7, 5 and 6. A minus sign gives D2 both before an operand and between two, and
// "->" gives I1 in either of its uses.
const ConstructCase kConstructs[] = {
      {"sit {sel-8} [3] bidround = 1\nend", "A1 C3 Q8 C4 C1 3 C2 bidround F5 1 A2"},
      {"sit {sel-0} not st.sb.sc and second sd or sy <> ten\nend",
       "A1 C3 Q7 C4 E1 st G2 sb G2 sc E2 K2 sd E3 sy F10 K1 A2"},
      {"function g : VOID ( set-min-points(3) )\nfunction h : INT ( a <- 1 result a * 2 / 1 )",
       "A8 g : t1 ( set-min-points ( 3 ) ) A8 h : t12 ( a <- 1 K3 a D3 2 D4 1 )"},
      {"bid exempt 7 stayman : 2C => artificial + alerted -> tv over r <> clubs, q "
       "hand : points >= 120 options : if true then flag-10 fi ; flag-100 1C : 1D 50 "
       "with : tv <- 3 !",
       "A9 Q5 7 stayman : call32 I2 R4 D1 R1 I1 tv A10 r F10 M0 , q A11 : points F8 120 "
       "A12 : B1 L1 B2 Q11 B4 ; Q16 call16 : call17 50 A13 : tv <- 3 !"},
      {"bid exempt-2 8 : 1S options : if a = 1 then flag-02 flag-04 else flag-20 flag-40 flag-80 "
       "flag-200 a fi",
       "A9 Q6 8 : call19 A12 : B1 a F5 1 B2 Q9 Q10 B3 Q12 Q13 Q14 Q17 a B4"},
      {"do : relation 1 sy ( LEN(spades) then 3 ), for r > clubs ( tv <- r ), "
       "if true then st.sa else not st.sa fi, -> p(1, 2), => f, set-min-points(3), "
       "arr {self} <- 1, second tv <- not true",
       "A17 : B7 1 sy ( LEN ( M3 ) B2 3 ) , B5 r F6 M0 ( tv <- r ) , "
       "B1 L1 B2 st G2 sa B3 E1 st G2 sa B4 , I1 p ( 1 , 2 ) , I2 f , set-min-points ( 3 ) , "
       "arr C3 N0 C4 <- 1 , K2 tv <- E1 L1"},
      {"do : a <- - b + (a - 1) & 'SA | 'T [INT], b <- max([1, 2] & [3] -> [4]), "
       "a <- optim() + max(a, b)",
       "A17 : a <- D2 b D1 ( a D2 1 ) G1 card51 G3 val8 C1 t12 C2 , "
       "b <- max ( C1 1 , 2 C2 G1 C1 3 C2 I1 C1 4 C2 ) , a <- optim ( ) D1 max ( a , b )"},
      {"sit some r <= hearts - 1 (length(r) > 4) and all r, q (true) or none q (false) "
       "or pair r, q in spades (true)\nend",
       "A1 H2 r F9 M2 D2 1 ( length ( r ) F6 4 ) E2 H4 r , q ( L1 ) E3 H1 q ( L0 ) "
       "E3 H3 r , q F11 M3 ( L1 ) A2"},
      {"sit rho-answer sd or partner-answer sd or lho-answer sd or own-answer sd\nend",
       "A1 Q1 sd E3 Q2 sd E3 Q3 sd E3 Q4 sd A2"},
      {"do : a <- diamonds + notrump + lho + rho + partner + we + they + rubber + scoring-2 "
       "+ matchpoints + imps + natural + play + defense + top + as-trump + possible + certain "
       "+ pass + double + redouble + 7NT + DISTRIB + @RELFACT:3 + = + false",
       "A17 : a <- M1 D1 M4 D1 N1 D1 N3 D1 N2 D1 O1 D1 O2 D1 P1 D1 P2 D1 P3 D1 P4 D1 R2 "
       "D1 S1 D1 S2 D1 S3 D1 S4 D1 S5 D1 S6 D1 call7 D1 call5 D1 call6 D1 call116 D1 t13 "
       "D1 rf3 D1 F5 D1 L0"},
      {"repeat\nprotocol a, b\nuntil repeat-count >= 3\nprotocol [a] & [b]",
       "A21 A18 a , b A22 repeat-count F8 3 A18 C1 a C2 G1 C1 b C2"},
};

// The parameter is an index into kConstructs, not the case itself.
class ConstructTest : public RulecTest, public ::testing::WithParamInterface<int> {};

// One process per case: the program's identifier table is loaded once per run.
TEST_P(ConstructTest, ScansAsIntended) {
  const ConstructCase& c = kConstructs[GetParam()];
  load({{"bas", std::string(kDecls) + c.source + "\n"}});
  EXPECT_EQ(std::string(kDeclTokens) + " " + c.tokens, scan_all()) << c.source;
}
// The end of the range is exclusive and computed from the table, so a row added to kConstructs is
// run without a change here.
INSTANTIATE_TEST_SUITE_P(Rulec, ConstructTest,
                         ::testing::Range(0, (int)(sizeof kConstructs / sizeof kConstructs[0])));

TEST_F(RulecTest, LineMarksAndIncludesKeepTheSourceLines) {
  load({{"bas",
         "# sample\n"
         "sit bidround = 1\n"
         "  include inc\n"
         "\n"
         "  bid 1 : 1C\n"
         "end\n"},
        {"inc", "\n# included\nbid 2 : 1D\n"},
        {"bico", "c1 [ c2 ]"}});
  // Inside the include the origin changes to inc:3, and behind it the count goes on at bas:5, the
  // real line of "bid 1", not at the line where the included text ended.
  EXPECT_EQ(
      "A1@bas:2 bidround@bas:2 F5@bas:2 1@bas:2 A9@inc:3 2@inc:3 :@inc:3 call17@inc:3 "
      "A9@bas:5 1@bas:5 :@bas:5 call16@bas:5 A2@bas:6",
      scan_all(true));
  // the include mark and its name, the included lines, and the end mark of the include
  EXPECT_NE(std::string::npos, out_.rl.find("@.inc \n\nC0\",7!$\n\nC0!,7 \nB"));
}

TEST_F(RulecTest, JumpMarksLandAfterWhatTheySkip) {
  load({{"bas",
         "declare\n"
         "  var a : INT\n"
         "sit a = 1\n"
         "  sit a = 2\n"
         "    bid 1 : 1C hand : a > 1 with : a <- 2 !\n"
         "  end\n"
         "end\n"
         "bid 2 : 1D hand : a > 1 options : 5\n"}});
  EXPECT_EQ("A19", next());
  goto_decl_end_mark();
  EXPECT_EQ("A1", next());
  long pos, line;
  get_rule_pos(&pos, &line);
  EXPECT_EQ(3, line);
  goto_sit_mark();
  EXPECT_EQ("A9", next());
  EXPECT_EQ("2", next());
  get_rule_pos(&pos, &line);
  EXPECT_EQ(8, line);

  // a false condition whose body starts with a situation: the nested situation's
  // token is pushed back and the outer situation's mark is the one taken
  load_rule_text_from("bas", out_.rl.data(), (long)out_.rl.size());
  while (next() != "A1") {
  }
  std::string cond;
  // The fourth token read is already the nested situation's A1, which is why it has to be pushed
  // back before the jump.
  for (int i = 0; i < 4; i++) cond += next() + " ";
  EXPECT_EQ("a F5 1 A1 ", cond);
  push_token();
  goto_sit_mark();
  EXPECT_EQ("A9", next());
  EXPECT_EQ("2", next());

  // the statement marks of a bid statement (recorded while mark recording is on)
  load_rule_text_from("bas", out_.rl.data(), (long)out_.rl.size());
  // Recording must be on before the bid statement is read, since goto_list_mark() relies on the
  // marks met on the way. The loop stops at the hand part of bid 1, the first A11 in the text.
  mark_recording_on();
  while (next() != "A11") {
  }
  // The first jump leaves out "a > 1" and stops at the with part; the second leaves out "a <- 2"
  // and stops at the closing "!". The A2 after it ends the nested situation.
  goto_list_mark();
  EXPECT_EQ("A13", next());
  goto_list_mark();
  EXPECT_EQ("!", next());
  EXPECT_EQ("A2", next());
  mark_recording_off();
}

TEST_F(RulecTest, TheRuleCheckPassesDefinitionsOfPredicatesAndBids) {
  // A predicate's definitions carry no jump mark, a bid statement's do.
  std::string error;
  // p has both a condition and a with part, and it is used in both ways: as the hand condition of
  // bid 1 and as the action "-> p" of bid 2.
  ASSERT_TRUE(compile_rules(map_reader({{"bas", "declare\n"
                                                "  predicate p ( points > 100 with : set-min-points(100) )\n"
                                                "bid 1 : 1S hand : p options : 5 with : set-min-points(120)\n"
                                                "bid 2 : 1H with : -> p\n"}}),
                            &out_, &error))
      << error;
  // The index holds one line per identifier, so counting line ends gives the number of identifiers
  // the check is told about.
  int ids = 0;
  for (char c : out_.idx) ids += c == '\n';
  // Starts out empty so that the failure output is defined even if the check leaves no message.
  char message[RULE_CHECK_MESSAGE_MAX] = "";
  EXPECT_TRUE(check_rule_text("bas", out_.rl.data(), (long)out_.rl.size(), ids, message)) << message;
}

TEST_F(RulecTest, ConventionsFileFeedsTheConventionTree) {
  load({{"bas", "bid 1 : 1C\n"}, {"bico", "stayman, transfers [ jacoby, texas ], blackwood\n"}});
  // Replaces the text of "bas" that load() has just set. The identifiers stay loaded, and the
  // names of both files are found in the same table.
  load_rule_text_from("bico", out_.bico.data(), (long)out_.bico.size());
  fake_convention_steps.clear();
  do_strukt_id_dekl(12);
  // In the recorded steps -1 stands where a bracket opens and -2 where it closes; commas leave no
  // entry.
  std::vector<int> want = {id("stayman"), id("transfers"), -1, id("jacoby"), id("texas"), -2,
                           id("blackwood")};
  EXPECT_EQ(want, fake_convention_steps);
  // Starting from -1 gives the first convention of the file.
  EXPECT_EQ(id("stayman"), next_set_convention_id(-1));
}

TEST_F(RulecTest, IdentifierListHoldsBuiltinsAndPredefinedNames) {
  load({{"bas",
         "declare\nvar trump-suit : TRUMP\nstate forcing [ game, limit ]\n"
         "label trump-suit e Trump suit \xC3\xA9\nlabel forcing d Forcierend\n"},
        {"bico", "stayman"}});
  // The language is chosen before the second table is loaded, because get_id2() returns the texts
  // of that language. The label is UTF-8 in the source and comes back with the single byte E9 for
  // the accented letter.
  set_lang_bidid('e');
  ASSERT_EQ(1, load_id_table(2));
  EXPECT_STREQ("Trump\xA0suit\xA0\xE9", get_id2(id("trump-suit")));  // blanks kept as no-break spaces
  // "forcing" has a label only for 'd', so its text for 'e' is empty rather than that of the other
  // language.
  EXPECT_STREQ("", get_id2(id("forcing")));
  int kind, type;
  // The number of "bidround" serves as the base, so the checks below fix distances between
  // built-ins and not absolute numbers.
  int first = find_id_by_name(&kind, &type, "bidround");
  EXPECT_EQ(6, type);
  EXPECT_EQ(first + 258, find_id_by_name(nullptr, &type, "optim"));
  EXPECT_EQ(6, type);
  // Eleven names for the eleven numbers from 238 to 248 above the base; their order within the
  // range is not checked.
  for (const char* name : {"LEN", "MLEN", "TPS", "MSTOPS", "hcp-outside", "nr-ace", "nr-AK",
                           "nr-AKQ", "nr-AKQJ", "nr-AKQJT", "nr-AKQJT9"}) {
    int n = find_id_by_name(nullptr, &type, name);
    EXPECT_TRUE(n >= first + 238 && n <= first + 248) << name;
  }
  EXPECT_EQ(find_id_by_name(nullptr, nullptr, "LEN"), predef_ids().LEN);
  // The source declares trump-suit itself, and the predefined entry must refer to that same
  // identifier.
  EXPECT_EQ(find_id_by_name(nullptr, nullptr, "trump-suit"), predef_ids().trump_suit);
  EXPECT_EQ(find_id_by_name(nullptr, nullptr, "trump_agreed"), predef_ids().trump_agreed);
  EXPECT_EQ(find_id_by_name(nullptr, nullptr, "partner-suggestion-2"),
            predef_ids().partner_suggestion_2);
  EXPECT_NE(0, predef_ids().forcing);
  find_id_by_name(&kind, &type, "stayman");
  EXPECT_EQ('a', kind);
  EXPECT_EQ(12, type);
}

// Returns the error text, or "compiled" when the source was accepted. That word begins with no
// file and line, so a source accepted by mistake fails the checks and shows why.
std::string compile_error(const std::map<std::string, std::string>& files) {
  rule_output out;
  std::string error;
  if (compile_rules(map_reader(files), &out, &error)) return "compiled";
  return error;
}

std::string lines(int n, const std::string& text) {
  std::string s;
  for (int i = 0; i < n; i++) s += text;
  return s;
}

TEST_F(RulecTest, LimitViolationsNameFileAndLine) {
  std::string nested;
  // One situation per line, each inside the one before; the error is expected on the twelfth line.
  for (int i = 0; i < 12; i++) nested += "sit 1 = 1\n";
  std::string stored = "declare\nvar a : INT\n";
  for (int i = 0; i < 16; i++) stored += "sit 1 = 1\ndeclare\nvar a : INT\nend\n";
  std::string vars = "declare\n";
  for (int i = 0; i < 331; i++) vars += "var v" + std::to_string(i) + " : INT\n";
  std::string states = "declare\n";
  for (int i = 0; i < 41; i++) states += "state s" + std::to_string(i) + "\n";
  std::string symbols = "declare\n";
  for (int i = 0; i < 1600; i++) symbols += "symbol y" + std::to_string(i) + " = 1\n";
  struct Case {
    std::string source;
    const char* where;
    const char* what;
  } cases[] = {
      {"sit 1 = 1\r\nend\n", "bas:1: ", "carriage return"},
      {"sit 1 = 1\n\tbid 1 : 1C\nend\n", "bas:2: ", "tab byte"},
      {"sit 1 = 1\n" + lines(6400, "\n") + "end\n", "bas:6402: ", "jump target beyond line"},
      {"sit 1 = 1\nbid 1 : 1C\ninclude inc\nend\n", "bas:3: ", "include only first"},
      {"include inc\n", "bas:1: ", "include only first"},
      {"sit 1 = 1\ninclude inc\nend\n", "inc:3: ", "include only first"},
      {"sit 1 = 1 sit 2 = 2\nend\nend\n", "bas:1: ", "second situation condition"},
      {"bid 1 : 1C hand : 1 = 1 bid 2 : 1D hand : 2 = 2\n", "bas:1: ", "second hand condition"},
      {nested + lines(12, "end\n"), "bas:12: ", "nested deeper than 12"},
      {stored, "bas:64: ", "more than 16 situations with declaration parts"},
      {vars, "bas:332: ", "more than 330 variables"},
      {states, "bas:42: ", "more than 40 states"},
      {symbols, "bas:1507: ", "more than 1783 identifiers"},
      {"sit 1 = 1\n", "bas:2: ", "'end' of the situation expected"},
      {"end\n", "bas:1: ", "'end' without a situation"},
      {"bid 1 : 1C hand : undeclared > 1\n", "bas:1: ", "'undeclared' is not declared"},
      {"do : a <- 6400\n", "bas:1: ", "'a' cannot stand as a statement"},
      {"declare\nvar a : INT\ndo : a <- 6400\n", "bas:3: ", "beyond 6399"},
  };
  for (const Case& c : cases) {
    std::string error = compile_error({{"bas", c.source}, {"inc", "\nbid 1 : 1C\ninclude bas\n"}});
    // Position 0 means that the message begins with the file and line, not merely that it contains
    // them.
    EXPECT_EQ(0u, error.find(c.where)) << error;
    EXPECT_NE(std::string::npos, error.find(c.what)) << error;
  }
  // an include of itself is refused before the scanner would end the program
  std::string error = compile_error({{"bas", "sit 1 = 1\ninclude inc\nend\n"},
                                     {"inc", "sit 2 = 2\ninclude bas\nend\n"}});
  // The include of bas comes first in its situation, so its position is allowed and only the
  // recursion can be the reason for refusing it.
  EXPECT_EQ("inc:2: include of bas within itself", error);
  // the first token of an included file is read unarmed
  error = compile_error({{"bas", "sit 1 = 1\ninclude inc\nend\n"}, {"inc", "include other\n"},
                         {"other", "bid 1 : 1C\n"}});
  EXPECT_EQ(0u, error.find("inc:1: include only first")) << error;
}

TEST_F(RulecTest, ToolWritesNothingForAMalformedSource) {
  std::string tool = RULEC_TOOL;
  install_.write("good/bas.rul", "bid 1 : 1C\n");
  install_.write("bad/bas.rul", "bid 1 : 1C\nsit 1 = 1\n");
  install_.write("bad/bico.rul", "c\n");
  std::string dir = install_.dir();
  // The error output goes into the temporary install, where install_.read() can fetch it.
  std::string cmd = tool + " " + dir + "/bad " + dir + "/out 2>" + dir + "/err.txt";
  EXPECT_NE(0, system(cmd.c_str()));
  // Neither finished files nor the temporary one may remain after a failed run.
  EXPECT_FALSE(install_.exists("out/bas.rl"));
  EXPECT_FALSE(install_.exists("out/bas.idx"));
  EXPECT_FALSE(install_.exists("out/bas.rl.tmp"));
  EXPECT_NE(std::string::npos, install_.read("err.txt").find("/bad/bas:3: "));
  cmd = tool + " " + dir + "/good " + dir + "/out";
  EXPECT_EQ(0, system(cmd.c_str()));
  // The good directory has no bico.rul, yet bico.rl is written along with the identifier files.
  for (const char* f : {"bas.rl", "bico.rl", "bas.idx", "bas.ide", "bas.idd", "bas.idf",
                        "bas.idi", "bas.ida", "bas.idp"})
    EXPECT_TRUE(install_.exists(std::string("out/") + f)) << f;
  EXPECT_FALSE(install_.exists("out/bas.rl.tmp"));
}

// ---- a sample system through the interpreter

// A small system: a few openings and the answers to 1NT.
const std::map<std::string, std::string> kSample = {
    {"bas",
      "# Sample bidding system: a few openings and the answers to a 1NT opening.\n"
      "# The full natural system follows later; this one shows the notation.\n"
      "declare\n"
      "  state forcing [ game, limit ], memo-forcing\n"
      "  var trump-suit : TRUMP\n"
      "  range s : SUIT\n"
      "  predicate opening-hand ( points >= 120 )\n"
      "  predicate in-range ( params lo, hi : POINT  points >= lo and points <= hi )\n"
      "label forcing e Forcing\n"
      "label forcing d Forcierend\n"
      "\n"
      "sit bidround = 1\n"
      "  include openings\n"
      "end\n"
      "\n"
      "sit partner-round-call = 1NT\n"
      "  include nt-answers\n"
      "end\n"},
    {"openings",
      "# Openings\n"
      "bid 1 : 1NT hand : in-range(150, 170) with : set-points-range(150, 160, 170)\n"
      "bid 2 : 1S hand : opening-hand and length(spades) >= 50 with : set-min-length(spades, 50)\n"
      "bid 3 : 1H hand : opening-hand and length(hearts) >= 50 and length(spades) < 50\n"
      "bid 4 : 2S hand : not opening-hand and some s = spades (length(s) >= 60)\n"
      "bid exempt 5 : pass hand : not opening-hand\n"},
    {"nt-answers",
      "# Answers to 1NT\n"
      "sit [2] points >= 80\n"
      "  bid 10 : 2C => artificial + alerted hand : stayman and (length(hearts) >= 40 or length(spades) >= 40)\n"
      "  bid 11 : 3NT hand : points >= 100 options : if points >= 130 then flag-10 fi ; 50\n"
      "end\n"
      "bid 12 : pass hand : points < 80\n"},
    {"bico",
      "# Conventions of the sample system\n"
      "stayman, transfers [ jacoby, texas ], blackwood\n"}};

// The position the fake built-ins report. Points and lengths are in tenths, as in the rules: 160
// is 16 points and 50 is five cards. The lengths run from clubs to spades, so len[3] is the
// spades.
struct Hand {
  int round, partner_call, points, len[4];
} hand;
void h_round() { fake_args.result = (int16_t)hand.round; }
void h_partner_call() { fake_args.result = (int16_t)hand.partner_call; }
void h_points() { fake_args.result = (int16_t)hand.points; }
// The argument is the suit number, 0 for clubs to 3 for spades; the mask keeps the index inside
// len.
void h_length() { fake_args.result = (int16_t)hand.len[fake_args.args[0] & 3]; }
int set_calls = 0;
// Stands in for both set- functions of the sample, so set_calls shows whether any with part was
// run.
void h_set() { set_calls++; }

class SampleTest : public RulecTest {
 protected:
  void SetUp() override {
    // The base part comes first because it sets the install directory and clears the built-ins.
    // Those below are added only after load_output(), as id() needs the loaded table.
    RulecTest::SetUp();
    std::string error;
    ASSERT_TRUE(compile_rules(map_reader(kSample), &out_, &error)) << error;
    load_output();
    fake_add_builtin(id("bidround"), h_round, 5);
    fake_add_builtin(id("partner-round-call"), h_partner_call, 2);
    fake_add_builtin(id("points"), h_points, 17);
    fake_add_builtin(id("length"), h_length, 14);
    fake_add_builtin(id("set-points-range"), h_set, 1);
    fake_add_builtin(id("set-min-length"), h_set, 1);
    set_calls = 0;
  }
  // One rule pass; the candidates as "B-number:call".
  std::string pass(int mode, int call) {
    // Candidates, context and text position are set anew for each pass, but the situations are not
    // reset, so what an earlier pass stored about them is still there.
    fake_reset_candidates();
    set_rule_context(0, 0, 0, mode, call);
    load_rule_text_from("bas", out_.rl.data(), (long)out_.rl.size());
    do_sit(0, 0, 0);
    std::string s;
    for (auto& c : fake_candidates)
      s += (s.empty() ? "" : " ") + std::to_string(c.def.b_number) + ":" +
           std::to_string(c.def.call);
    return s;
  }
};

TEST_F(SampleTest, ChoosingAndInterpretingPasses) {
  // opener with a balanced 16 count: 1NT (call 20)
  hand = {1, 255, 160, {30, 40, 30, 30}};
  // 160 lies between the 150 and 170 of in-range, and no suit is long enough for another opening.
  // 1NT is 16 + 4 = 20.
  EXPECT_EQ("1:20", pass(0, 255));
  // 13 points and five spades: 1S; the second pass takes the situation from the cache
  hand = {1, 255, 130, {20, 30, 30, 50}};
  // 130 is enough for opening-hand but too little for 1NT, and spades of 50 satisfy bid 2.
  EXPECT_EQ("2:19", pass(0, 255));
  // a weak hand with six spades: 2S, and the pass that is never overruled
  hand = {1, 255, 60, {20, 30, 20, 60}};
  EXPECT_EQ("4:35 5:7", pass(0, 255));
  // answers to 1NT: 3NT with the priority 50 of its options; the 2C answer needs
  // the convention, which is off here
  hand = {2, 20, 110, {30, 40, 30, 30}};
  // Partner's call 20 selects the second situation, and 110 points pass both its 80 and the 100 of
  // bid 11. Bid 12 wants fewer than 80.
  EXPECT_EQ("11:52", pass(0, 255));
  EXPECT_EQ(50, fake_candidates[0].def.priority);
  // interpreting an opening: one match each, hand conditions skipped
  hand = {1, 255, 0, {0, 0, 0, 0}};
  // The hand has 0 points and still matches, which shows that in mode 2 only the situation and the
  // call decide.
  EXPECT_EQ("1:20", pass(2, 20));
  EXPECT_EQ(50, fake_candidates[0].def.priority);  // the class of a call constant
  EXPECT_EQ("4:35", pass(2, 35));
  // 3NT occurs only among the answers to 1NT. Partner's call is 255 here, so situation conditions
  // still count in this mode and nothing matches.
  EXPECT_EQ("", pass(2, 52));
  EXPECT_EQ(0, set_calls);
}

}  // namespace
