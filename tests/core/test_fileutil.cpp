/*
 * Exercises text and path helpers: a tokenizer driven by a state variable, bounded path joining
 * and string appending, file lookup below an install folder, and small string edits. The tokenizer
 * keeps its place between calls, so its tests reset the shared state, hand over the line once and
 * then pass null to go on. Tests that need real files build a TempInstall, write through it, and
 * reach the same files through the library with other case and separators. Table rows hold the
 * exact text and the fit result expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/log.h"
#include "tests/support/temp_install.h"

namespace {

// State is both request and answer: the line goes in once with TOK_FIRST, later calls pass null
// with TOK_NEXT, and the tokenizer sets TOK_END when nothing is left. The loop tests it before
// pushing, so the pointer that comes with TOK_END is not stored.
std::vector<std::string> tokens(const char* line, const char* seps = nullptr) {
  std::vector<std::string> out;
  int state = TOK_FIRST;
  const char* t = get_token(line, seps, &state);
  while (state != TOK_END) {
    out.push_back(t);
    state = TOK_NEXT;
    t = get_token(nullptr, seps, &state);
  }
  return out;
}

TEST(Tokenizer, SplitsQuotedAndBlankRuns) {
  reset_fileutil_state();
  EXPECT_EQ(tokens("a  \"b c\"  d"), (std::vector<std::string>{"a", "b c", "d"}));
  // A leading blank ends an empty first token, while a run of blanks between two tokens counts as
  // one separator, as in the line above.
  EXPECT_EQ(tokens(" x"), (std::vector<std::string>{"", "x"}));
  EXPECT_EQ(tokens("k = \"v\"\r\n"), (std::vector<std::string>{"k", "=", "v"}));
  EXPECT_EQ(tokens("a.b.c", "."), (std::vector<std::string>{"a", "b", "c"}));
  // Without a closing quote the token runs to the end of the line.
  EXPECT_EQ(tokens("\"open quote"), (std::vector<std::string>{"open quote"}));
  EXPECT_TRUE(tokens("\n").empty());
}

TEST(Tokenizer, PushBackAndRest) {
  reset_fileutil_state();
  int state = TOK_FIRST;
  EXPECT_STREQ(get_token("one two three", nullptr, &state), "one");
  // Pushing back makes the last token come again, so the next request repeats "one" instead of
  // moving on to "two".
  state = TOK_PUSH_BACK;
  get_token(nullptr, nullptr, &state);
  state = TOK_NEXT;
  EXPECT_STREQ(get_token(nullptr, nullptr, &state), "one");
  // TOK_REST returns what is left without consuming it, which is why the following TOK_NEXT still
  // yields "two".
  state = TOK_REST;
  EXPECT_STREQ(get_token(nullptr, nullptr, &state), "two three");
  state = TOK_NEXT;
  EXPECT_STREQ(get_token(nullptr, nullptr, &state), "two");
  // A pure query whose answer arrives in state: "three" is still unread, so it turns to TOK_NEXT.
  state = TOK_AT_END;
  get_token(nullptr, nullptr, &state);
  EXPECT_EQ(state, TOK_NEXT);
}

// Each case writes into a buffer of exactly `size` bytes, so that a write
// past it shows under the address sanitizer.
TEST(Paths, JoinPath) {
  // ".." drops the last folder but leaves a lone one, "." adds nothing, and slashes come out as
  // backslashes. "C\D\E" is five characters plus the end mark, so size 6 just fits; "EF" is cut to
  // the same text and reports false.
  struct {
    const char *base, *name;
    size_t size;
    const char* expect;
    bool fits;
  } cases[] = {{"DATA/LOG", "..", 256, "DATA", true},   {"DATA\\", "X", 256, "DATA\\X", true},
               {"", "X", 256, "X", true},               {"A/B", ".", 256, "A\\B", true},
               {"A", "..", 256, "A", true},             {"C/D", "E", 256, "C\\D\\E", true},
               {"C/D", "E", 6, "C\\D\\E", true},        {"C/D", "EF", 6, "C\\D\\E", false},
               {"LONGBASE", "N", 4, "LON", false},      {"A", "B", 1, "", false}};
  for (auto& c : cases) {
    // The filler makes a missing end mark visible, since the text would then not compare equal.
    std::vector<char> out(c.size, 'x');
    EXPECT_EQ(join_path(out.data(), c.size, c.base, c.name), c.fits) << c.base << " " << c.size;
    EXPECT_STREQ(out.data(), c.expect) << c.base << " " << c.size;
  }
  EXPECT_FALSE(join_path(nullptr, 0, "A", "B"));
}

TEST(Strings, AppendStringsStayInTheirBuffer) {
  // The six texts make "abbcddef", eight characters: size 9 holds them with the end mark, size 8
  // loses the "f" and reports false. "xyz" in 5 bytes has room for one more character, so only "a"
  // arrives.
  struct {
    const char* start;
    size_t size;
    int count;  // texts appended: 2..6 of "a", "bb", "c", "dd", "e", "f"
    const char* expect;
    bool fits;
  } cases[] = {{"", 16, 2, "abb", true},         {"x", 16, 3, "xabbc", true},
               {"", 16, 4, "abbcdd", true},      {"", 16, 5, "abbcdde", true},
               {"", 16, 6, "abbcddef", true},    {"", 9, 6, "abbcddef", true},
               {"", 8, 6, "abbcdde", false},     {"xyz", 5, 2, "xyza", false},
               {"", 1, 2, "", false}};
  for (auto& c : cases) {
    std::vector<char> buf(c.size, 'x');
    snprintf(buf.data(), c.size, "%s", c.start);
    char* b = buf.data();
    bool fits = false;
    switch (c.count) {
      case 2: fits = append_strings2(b, c.size, "a", "bb"); break;
      case 3: fits = append_strings3(b, c.size, "a", "bb", "c"); break;
      case 4: fits = append_strings4(b, c.size, "a", "bb", "c", "dd"); break;
      case 5: fits = append_strings5(b, c.size, "a", "bb", "c", "dd", "e"); break;
      default: fits = append_strings6(b, c.size, "a", "bb", "c", "dd", "e", "f"); break;
    }
    EXPECT_EQ(fits, c.fits) << c.count << " " << c.size;
    EXPECT_STREQ(b, c.expect) << c.count << " " << c.size;
  }
  // A buffer without its end mark is cut within its size first.
  char full[4] = {'a', 'b', 'c', 'd'};
  // The last byte becomes the end mark, leaving "abc" and no room for "e", hence the false.
  EXPECT_FALSE(append_strings2(full, sizeof full, "e", "f"));
  EXPECT_STREQ(full, "abc");
}

// A leading slash, a leading backslash or neither leads to the same install folder, and the case
// of the name on disk doesn't matter.
TEST(Paths, ProgramPathsLieBelowInstallFolderWithAnyCase) {
  TempInstall install;
  install.write("CONFIG/B-Init.cfb", "x=1\n");
  EXPECT_TRUE(file_exists("/CONFIG/B-INIT.CFB"));
  EXPECT_TRUE(file_exists("\\config\\b-init.CFB"));
  EXPECT_TRUE(is_directory("config"));
  EXPECT_EQ(get_file_size("CONFIG\\B-INIT.CFB"), 4);
  EXPECT_FALSE(file_exists("/CONFIG/missing"));
  // A real absolute path stays as it is.
  std::string absolute = install.dir() + "/CONFIG/B-Init.cfb";
  EXPECT_TRUE(file_exists(absolute.c_str()));
  FILE* f = nullptr;
  EXPECT_FALSE(open_file(&f, "/nothing/here.txt", "r", false));
}

TEST(Paths, AtomicWriteReplacesWholeFile) {
  TempInstall install;
  install.write("DATA/x.txt", "old contents");
  // The target is spelled in another case than the file on disk, so this also shows that the
  // existing file is replaced rather than a second one created beside it.
  ASSERT_TRUE(write_file_atomic("/DATA/X.TXT", "new", 3));
  EXPECT_EQ(install.read("DATA/x.txt"), "new");
  EXPECT_FALSE(install.exists("DATA/x.txt.tmp"));
  // Missing folders are not created; the write fails instead.
  EXPECT_FALSE(write_file_atomic("/NOFOLDER/deeper/y.txt", "a", 1));
}

TEST(Paths, DirectorySearch) {
  TempInstall install;
  install.write("CONFIG/FILTER/a.flt", "");
  install.write("CONFIG/FILTER/b.FLT", "");
  install.write("CONFIG/FILTER/c.txt", "");
  install.write("CONFIG/FILTER/sub/d.flt", "");
  // State 1 starts a search; the loop ends on null, when state has become 5. The pattern ignores
  // case and doesn't descend, so d.flt in the subfolder stays out.
  int state = 1;
  std::vector<std::string> names;
  while (const char* n = find_file_next("/CONFIG/FILTER/*.flt", &state)) names.push_back(n);
  // Directory order isn't fixed, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.flt", "b.FLT"}));
  EXPECT_EQ(state, 5);
  state = 1;
  EXPECT_STREQ(find_dir_next("CONFIG/FILTER/*", &state), "sub");
}

TEST(Strings, InPlaceFunctions) {
  // Arrays, not literals, because the functions edit the text in place. Only spaces are trimmed:
  // the tab stops the cut at the end.
  char a[] = "  a b \t ";
  EXPECT_STREQ(trim_blanks(a), "a b \t");
  char b[] = "\tx \t y";
  EXPECT_STREQ(collapse_blanks(b), " x y");
  char c[] = "a b\tc";
  EXPECT_TRUE(blanks_to_dashes(c));
  EXPECT_STREQ(c, "a-b-c");
  EXPECT_STREQ(repeat_char('-', 3), "---");
  EXPECT_STREQ(repeat_char('-', -1), "");
  // The result is limited to 80 characters, and a negative count gives an empty text.
  EXPECT_EQ(strlen(repeat_char('x', 200)), 80u);
  EXPECT_EQ(compare_nocase("abc", "ABD"), -1);
  EXPECT_EQ(compare_nocase("ab", "ABC"), -1);
  // Null compares like an empty text.
  EXPECT_EQ(compare_nocase(nullptr, ""), 0);
  EXPECT_EQ(compare_nocase("a", nullptr), 1);
  EXPECT_EQ(compare_nocase("Straße", "STRAßE"), 0);
}

TEST(Strings, EstimateTextWidth) {
  // Wide letters count 2, so "Mw" is 4, while narrow ones share a unit: "iii" is 1, and a single
  // "i" isn't rounded down to 0.
  struct {
    const char* text;
    int width;
  } cases[] = {{"", 0}, {"i", 1}, {"ab", 2}, {"Mw", 4}, {"a\\sS", 3}, {"\\i", 1}, {"I l", 1}, {"iii", 1}};
  for (auto& c : cases) EXPECT_EQ(estimate_text_width(c.text), c.width) << c.text;
}

TEST(Strings, StripTextEscapes) {
  char out[64];
  // The text is taken from between the quotes; "\b" goes as two characters and "\cX" as three,
  // because its letter belongs to it.
  char l1[] = "  = \"Hello \\bworld\\cXok\" tail";
  EXPECT_STREQ(strip_text_escapes(l1, out, false), "Hello worldok");
  char l2[] = "key \"quoted text\"";
  EXPECT_STREQ(strip_text_escapes(l2, out, true), "quoted text");
  // A line starting with a dot leaves the output untouched, so the old content must survive.
  strcpy(out, "kept");
  char l3[] = " .dot";
  EXPECT_STREQ(strip_text_escapes(l3, out, false), "kept");
}

TEST(Time, DateStampLetterCountsFromSixOClock) {
  // The stamp depends on the clock, so only its shape can be checked: a minimum length and a last
  // letter within the 24 from A to X.
  char stamp[32];
  make_date_stamp(stamp);
  ASSERT_GE(strlen(stamp), 12u);
  char letter = stamp[strlen(stamp) - 1];
  EXPECT_GE(letter, 'A');
  EXPECT_LE(letter, 'X');
}

}  // namespace
