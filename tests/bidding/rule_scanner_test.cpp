/*
 * Checks how compact rule text turns into tokens, and how the identifier files behind the
 * identifier tokens are found and loaded. The scanner tests put a text in place with load_text,
 * step through it with next_token and compare the current token and its origin; pushing back,
 * jumping and skipping change where the next read comes from. Scanner state lives outside the
 * fixture class, so each check depends on the calls before it. Fatal errors run in a child process
 * whose exit code is compared. The file tests write lists into the install folder, then load table
 * 1 for names and table 2 for display texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bidding/rule_files.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_tokens.h"
#include "tests/bidding/rule_fixture.h"

namespace {

class ScannerTest : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    load_ids(kStandardIds);
  }
  rule_token read(const std::string& bytes) {
    load_text(bytes);
    next_token();
    return current_token();
  }
  long line_now() {
    long line;
    get_rule_origin(nullptr, nullptr, &line);
    return line;
  }
};

struct TokenCase {
  const char* bytes;
  int cls;
  int value;
};

TEST_F(ScannerTest, BytesBecomeTokens) {
  // A digit is one character, worth its code minus 32, so a blank is 0 and 'o' is 79, and two
  // digits count in base 80. "2)0" gives 9 * 80 + 16 = 736. In identifiers the letter is the high
  // digit, counted from 'a': "w7" gives 22 * 80 + 23 = 1783. The last row has only blanks and line
  // marks before its K, and they yield no token.
  const TokenCase cases[] = {
      {"2)0", TK_INTC, 736},          {"1#", TK_INTC, 30},       {"0o", TK_INTC, 79},
      {"a ", TK_ID, 0},               {"b!", TK_ID, 81},         {"w7", TK_ID, 1783},
      {"7#", TK_BIDC, 19},            {"7F", TK_BIDC, 255},      {"7C", TK_BIDC, 7},
      {"6,", TK_TYPEC, 12},           {"5#", TK_RELFACT, 3},     {"A      ", TK_CNTRL, 1},
      {"C", TK_CNTRL, 9},             {"Z", TK_CONSEQ, 2},       {"@ ", TK_CNTRL, 3},
      {"@/", TK_STATEMENT, 1},        {"@C", TK_TRUMPC, 3},      {"@\\", TK_RESVAR, 5},
      {"@j", TK_TRICKKIND, 6},        {",", TK_COLON, 0},        {"#", TK_COMMA, 0},
      {"$", TK_EOF, 0},               {"", TK_EOF, 0},           {"\t", TK_UNKNOWN, 0},
      {"@k", TK_UNKNOWN, 0},          {"3", TK_UNKNOWN, 0},      {"  \n:;%<! K", TK_BOOLOP, 1},
  };
  for (const TokenCase& c : cases) {
    rule_token t = read(c.bytes);
    EXPECT_EQ(c.cls, t.cls) << "bytes '" << c.bytes << "'";
    EXPECT_EQ(c.value, t.val) << "bytes '" << c.bytes << "'";
  }
  // The log is first taken here, after the whole table has run; this message comes from the tab
  // row.
  EXPECT_NE(std::string::npos, take_log().find("scan file bas line 1 : \t unexpected"));
}

// The rule compiler writes tokens with the shared tables; each must read back.
TEST_F(ScannerTest, EveryFixedTokenReadsBackFromItsBytes) {
  std::vector<rule_token> tokens;
  for (const token_def& d : kTokenTable1) tokens.push_back({d.cls, d.val});
  for (const token_def& d : kTokenTable2) tokens.push_back({d.cls, d.val});
  for (int cls : {TK_HELP, TK_COMMA, TK_ASSIGN, TK_LPAREN, TK_RPAREN, TK_SEMI, TK_COLON})
    tokens.push_back({(int16_t)cls, 0});
  for (const rule_token& t : tokens) {
    // A token may fill both bytes, which leaves no room for a closing zero, so the strings below
    // are built with the length n.
    char bytes[2];
    int n = encode_fixed_token(t.cls, t.val, bytes);
    ASSERT_GT(n, 0) << (char)t.cls << t.val;
    // the marks after CNTRL 1 and 19 are blanks here: line 0, offset 0
    rule_token got = read(std::string(bytes, n) + "      ");
    EXPECT_EQ(t.cls, got.cls) << std::string(bytes, n);
    EXPECT_EQ(t.val, got.val) << std::string(bytes, n);
  }
  char bytes[2];
  EXPECT_EQ(0, encode_fixed_token(TK_CNTRL, 14, bytes));
  EXPECT_EQ(0, encode_fixed_token(TK_INTC, 1, bytes));
}

TEST(JumpMarkTest, MarksKeepLineAndOffsetToTheLimits) {
  const long cases[][2] = {{0, 0}, {1, 79}, {80, 6400}, {RULE_TWO_DIGIT_MAX, JUMP_OFFSET_LIMIT - 1}};
  for (auto& c : cases) {
    char m[JUMP_MARK_SIZE];
    encode_jump_mark((int)c[0], c[1], m);
    long line = -1, offset = -1;
    ASSERT_TRUE(decode_jump_mark(m, &line, &offset));
    EXPECT_EQ(c[0], line);
    EXPECT_EQ(c[1], offset);
  }
  long line, offset;
  // One character outside the digit range spoils the whole mark: 0x1f lies just below the blank,
  // and 'p' would be digit 80.
  EXPECT_FALSE(decode_jump_mark("  \x1f   ", &line, &offset));
  EXPECT_FALSE(decode_jump_mark("     p", &line, &offset));
}

TEST_F(ScannerTest, LineMarksCountLines) {
  load_text(";%K<! K\n:K");
  next_token();
  EXPECT_EQ(6, line_now());
  next_token();
  EXPECT_EQ(86, line_now());
  next_token();
  EXPECT_EQ(88, line_now());
  EXPECT_STREQ("file bas line 88 ", format_rule_pos());
}

TEST_F(ScannerTest, EndOfTextRepeatsAndCutDigitsReadZero) {
  load_text("2)");
  next_token();
  EXPECT_EQ(TK_INTC, current_token().cls);
  EXPECT_EQ(9 * 80, current_token().val);
  for (int i = 0; i < 3; i++) {
    next_token();
    EXPECT_EQ(TK_EOF, current_token().cls);
  }
}

TEST_F(ScannerTest, IncludeReturnsToItsParentAndReusesItsEntry) {
  // Line 1: include "inc" holding one token; back in bas at line 2.
  load_text("\n@.inc K\nL$M\n@.inc K$N");
  // Includes are not yet allowed, so the include mark comes back as a plain token. Once it is
  // pushed back and allowed, the next read opens inc and returns the first token inside it.
  next_token();
  EXPECT_TRUE(is_token(TK_CNTRL, 31));
  push_token();
  allow_include_after_pushback();
  next_token();
  EXPECT_TRUE(is_token(TK_BOOLOP, 1));
  const char* file;
  long seq1, line;
  get_rule_origin(&file, &seq1, &line);
  EXPECT_STREQ("inc", file);
  EXPECT_EQ(1, line);
  next_token();  // L on line 2 of inc
  next_token();  // $ closes it: M in bas at line 2
  EXPECT_TRUE(is_token(TK_BOOLOP, 3));
  get_rule_origin(&file, nullptr, &line);
  EXPECT_STREQ("bas", file);
  EXPECT_EQ(2, line);
  // This permits an include mark still to be read, where the earlier call served one already
  // pushed back. Its $ has closed inc, so it can be opened again, and it keeps its sequence
  // number.
  allow_include_next();
  next_token();
  EXPECT_TRUE(is_token(TK_BOOLOP, 1));
  long seq2;
  get_rule_origin(&file, &seq2, nullptr);
  EXPECT_EQ(seq1, seq2);
  next_token();
  EXPECT_TRUE(is_token(TK_RELOP, 5));
}

// The second "@.a" arrives while a is still open, unlike the repeated inc above, which was closed
// first.
TEST_F(ScannerTest, IncludeRecursionIsFatal) {
  EXPECT_EXIT(
      {
        load_text("@.a K@.a K$$");
        allow_include_next();
        next_token();
        allow_include_next();
        next_token();
        next_token();
      },
      ::testing::ExitedWithCode(9), "");
}

TEST_F(ScannerTest, ThirtyOpenIncludesAreFatal) {
  std::string text29;
  // No $ follows a K, so the includes stay nested, and the differing names keep this apart from
  // recursion.
  for (int i = 0; i < 29; i++) text29 += "@.f" + std::to_string(i) + " K";
  load_text(text29);
  for (int i = 0; i < 29; i++) {
    allow_include_next();
    next_token();
    ASSERT_TRUE(is_token(TK_BOOLOP, 1));
  }
  std::string text;
  for (int i = 0; i < 30; i++) text += "@.f" + std::to_string(i) + " K";
  EXPECT_EXIT(
      {
        load_text(text);
        for (int i = 0; i < 30; i++) {
          allow_include_next();
          next_token();
        }
      },
      ::testing::ExitedWithCode(9), "");
}

TEST_F(ScannerTest, PushBackHoldsTenTokens) {
  load_text("K");
  next_token();
  // Each push stores the same current token. The complaint is in the log once ten are held, yet
  // all ten still come back before reading returns to the text.
  for (int i = 0; i < PUSH_BACK_MAX; i++) push_token();
  EXPECT_NE(std::string::npos, take_log().find("too many push operations"));
  for (int i = 0; i < PUSH_BACK_MAX; i++) {
    next_token();
    EXPECT_TRUE(is_token(TK_BOOLOP, 1));
  }
  next_token();
  EXPECT_EQ(TK_EOF, current_token().cls);
  EXPECT_EXIT(
      {
        for (int i = 0; i <= PUSH_BACK_MAX; i++) push_token();
      },
      ::testing::ExitedWithCode(9), "");
}

TEST_F(ScannerTest, JumpMarksLeadToTheirPosition) {
  RuleAsm a;
  a << "A" << "" ;
  a.mark("end") << "K" << "A";
  a.mark("end2") << "L";
  a.nl().at("end") << "M";
  a.nl().at("end2") << "N";
  load_text(a.text());
  next_token();  // CNTRL 1
  next_token();  // K
  next_token();  // CNTRL 1 again
  push_token();
  goto_sit_mark();  // the pushed CNTRL 1 replaced the mark: the first one is used
  next_token();
  EXPECT_TRUE(is_token(TK_BOOLOP, 3));
  EXPECT_EQ(2, line_now());
}

TEST_F(ScannerTest, CorruptJumpMarksEndWithARuleError) {
  const std::string marks[] = {
      "A" + D(0) + D(1) + D(79) + D(79) + D(79) + D(79),   // far beyond the text
      "A" + D(0) + D(1) + D(0) + D(0),                     // cut off by the end
      std::string("A") + D(0) + D(1) + "\x01\x01\x01\x01", // not digits
  };
  for (const std::string& m : marks) {
    // The appended K passes for a digit, so the cut mark has five of its six characters. Each mark
    // gets its own child process, which lets the loop continue after an exit.
    EXPECT_EXIT(
        {
          load_text(m + "K");
          next_token();
          goto_sit_mark();
        },
        ::testing::ExitedWithCode(9), "") << m;
  }
}

TEST_F(ScannerTest, SkipToControlStopsAtTheEnd) {
  load_text("KLM");
  skip_to_control();
  EXPECT_EQ(TK_EOF, current_token().cls);
  load_text("KLBM");
  next_token();
  push_token();
  // The pushed K is passed over like a token from the text. The control token found is left to be
  // read again, so the next next_token returns it once more.
  skip_to_control();
  EXPECT_TRUE(is_token(TK_CNTRL, 2));
  next_token();
  EXPECT_TRUE(is_token(TK_CNTRL, 2));
}

class RuleFilesTest : public RuleTest {};

TEST_F(RuleFilesTest, IdentifierListLoadsWithPredefinedNames) {
  install_.write("BIDRULE/CMP/bas.idx",
                 "x 3 LEN\n\n\r\nm 2 dup\nx 0 forcing\nm 4 dup\nx 0 forcing\n");
  // Blank lines take no index: LEN is 0, the dup entries are 1 and 3, the forcing entries 2 and 4.
  ASSERT_EQ(1, load_id_table(1));
  EXPECT_EQ(5, get_id_count());
  EXPECT_EQ(0, predef_ids().LEN);
  EXPECT_EQ(4, predef_ids().forcing);   // the last equal name
  int kind, type;
  EXPECT_EQ(1, find_id_by_name(&kind, &type, "dup"));   // the first equal name
  EXPECT_EQ('m', kind);
  EXPECT_EQ(2, type);
  EXPECT_EQ(2, id_get_type(0));   // bit 0 is a flag
  // The return value is the type being replaced. Index 5 is one past the last identifier, so the
  // later call returns 0 and logs an error.
  EXPECT_EQ(2, id_set_type(0, 8));
  EXPECT_EQ(8, id_get_type(0));
  EXPECT_EQ(-1, find_id_by_name(nullptr, nullptr, "missing"));
  EXPECT_EQ(0, id_set_type(5, 8));
  EXPECT_NE(std::string::npos, take_log().find("id_set_type error: id_index 5"));
  EXPECT_EXIT(get_id(1783), ::testing::ExitedWithCode(3), "");
}

TEST_F(RuleFilesTest, DisplayTextsReloadWithoutChangingTheList) {
  install_.write("BIDRULE/CMP/bas.idx", "x 0 a\nx 0 b\nx 0 c\n");
  // Texts belong to identifiers by position in the list, and "-" gives an empty text.
  install_.write("BIDRULE/CMP/bas.ide", "x 0 Alpha\nx 0 -\nx 0 Gamma\n");
  ASSERT_EQ(1, load_id_table(1));
  ASSERT_EQ(1, load_id_table(2));
  EXPECT_STREQ("Alpha", get_id2(0));
  EXPECT_STREQ("", get_id2(1));
  EXPECT_STREQ("Gamma", get_id2(2));
  // A shorter file: the list keeps its three identifiers, old texts go.
  install_.write("BIDRULE/CMP/bas.ide", "x 0 Beta\n");
  for (int i = 0; i < 100; i++) ASSERT_EQ(1, load_id_table(2));
  EXPECT_EQ(3, get_id_count());
  EXPECT_STREQ("Beta", get_id2(0));
  EXPECT_STREQ("", get_id2(2));
  EXPECT_STREQ("c", get_id(2));
}

TEST_F(RuleFilesTest, SuffixAndLanguageChooseTheFolderAndFile) {
  char dir[64];
  EXPECT_TRUE(get_rule_dir(dir));
  EXPECT_STREQ("BIDRULE/CMP", dir);
  set_bidrule_suffix("2", 0);
  EXPECT_FALSE(get_rule_dir(dir));
  EXPECT_STREQ("BIDRULE/CMP.2", dir);
  set_bidrule_suffix(".2", 0);
  get_rule_dir(dir);
  EXPECT_STREQ("BIDRULE/CMP.2", dir);
  set_bidrule_suffix("abcdefghijklmnopqrstuvwxyz", 0);
  get_rule_dir(dir);
  EXPECT_STREQ("BIDRULE/CMP.abcdefghijklmnop", dir);   // 17 characters with the dot
  set_bidrule_suffix("2", 0);
  install_.write("BIDRULE/CMP.2/bas.idx", "x 0 a\n");
  install_.write("BIDRULE/CMP.2/bas.idd", "x 0 Text\n");
  set_lang_bidid('d');
  ASSERT_EQ(1, load_id_table(1));
  ASSERT_EQ(1, load_id_table(2));
  EXPECT_STREQ("Text", get_id2(0));
  // An unknown kind or an absent identifier list returns nullptr, so the caller can carry on, but
  // an absent rule text ends the process with code 9.
  EXPECT_EQ(nullptr, open_rule_file("bas", 5));
  EXPECT_EQ(nullptr, open_rule_file("none", RULE_FILE_IDS));
  EXPECT_NE(std::string::npos, take_log().find("cannot open rule_file"));
  EXPECT_EXIT(open_rule_file("none", RULE_FILE_TEXT), ::testing::ExitedWithCode(9), "");
}

TEST_F(RuleFilesTest, LongPathsAreNotCut) {
  // Folder, name and extension come to 24 + 230 + 4 = 258 characters, even before the install
  // folder. The string is static, so the pointer handed over stays valid after the test body.
  static std::string name(230, 'r');
  set_rule_file_name(name.c_str());
  set_bidrule_suffix("long-suffix", 0);
  install_.write("BIDRULE/CMP.long-suffix/" + name + ".idx", "x 0 a\n");
  EXPECT_EQ(1, load_id_table(1));
  EXPECT_STREQ("a", get_id(0));
  set_rule_file_name("bas");
}

TEST_F(RuleFilesTest, FullTableRefusesTheList) {
  std::string text;
  for (int i = 0; i <= ID_TAB_SIZE; i++) text += "x 0 n" + std::to_string(i) + "\n";
  install_.write("BIDRULE/CMP/bas.idx", text);
  EXPECT_EQ(0, load_id_table(1));
  EXPECT_NE(std::string::npos, take_log().find("id: Too many identifier 1783, fatal"));
}

}  // namespace
