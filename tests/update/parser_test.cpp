// The line lists of the update configuration and the description file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_install.h"
#include "tests/update/test_clock.h"
#include "update/parser.h"

namespace {

// The stream reads directly from text's buffer, so it is closed before the function returns. The
// list belongs to the caller, who must pass it to ParserDestroy. A failed read is reported by
// EXPECT but does not end the calling test.
config_list* read_text(const std::string& text) {
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  config_list* list = ParserInit();
  EXPECT_EQ(ParserReadFromHandle(list, f), PARSER_OK);
  fclose(f);
  return list;
}

// Copies the texts, so the result stays valid after the list is destroyed. The list is a pointer
// to its first line, and null there gives an empty vector.
std::vector<std::string> lines_of(config_list* list) {
  std::vector<std::string> out;
  for (config_line_struct* l = *list; l; l = l->next) out.push_back(l->text);
  return out;
}

// Returns the value as text and, when rc is given, the parser's code too. The "?" gives the buffer
// defined contents for the tests that look only at the code.
std::string key(const std::string& text, const char* name, int* rc = nullptr) {
  config_list* list = read_text(text);
  char value[255] = "?";
  int r = ParserGetKey(list, name, value, sizeof value);
  if (rc) *rc = r;
  ParserDestroy(list);
  return value;
}

struct Entry {
  std::string path, date, checksum;
};
// Callback for ParserFileEntries, with the test's vector passed through user. A line without a
// checksum may arrive as null, which is stored as "" because std::string cannot be built from
// null.
void collect(const char* path, const char* date, const char* checksum, void* user) {
  static_cast<std::vector<Entry>*>(user)->push_back({path, date, checksum ? checksum : ""});
}

}  // namespace

TEST(UpdateParser, KeysWithAndWithoutBlanksAndAsPrefix) {
  EXPECT_EQ(key("application=zb\n", "application"), "zb");
  EXPECT_EQ(key("# x\napplication  =   zb  \n", "application"), "zb");
  // The key is a prefix: the first line that begins with it counts.
  EXPECT_EQ(key("applications = many\napplication = zb\n", "application"), "many");
  // Two different failures: a line that begins with the key but has no "=", and no line that
  // begins with the key at all.
  int rc = 0;
  key("date 2011-01-01\n", "date", &rc);
  EXPECT_EQ(rc, PARSER_NO_EQUALS);
  key("other = 1\n", "date", &rc);
  EXPECT_EQ(rc, PARSER_NO_KEY);
  // The value is cut to the destination's size.
  config_list* list = read_text("server = 127.0.0.1:8080\n");
  // Five bytes hold four characters and the terminator, so the server's address is cut to "127."
  // and the call still reports success.
  char small[5];
  EXPECT_EQ(ParserGetKey(list, "server", small, sizeof small), PARSER_OK);
  EXPECT_STREQ(small, "127.");
  ParserDestroy(list);
}

TEST(UpdateParser, FileLinesAndTheirEnumeration) {
  const char *path, *date, *sum;
  // Runs of blanks count as one separator, and a word after the checksum is ignored.
  EXPECT_EQ(ParseFileLine("file   lib/a/b.dat    2011-03-10   abc  more", &path, &date, &sum), 1);
  EXPECT_STREQ(path, "lib/a/b.dat");
  EXPECT_STREQ(date, "2011-03-10");
  EXPECT_STREQ(sum, "abc");
  // Unlike a key, "file" must be a whole word here, so "files" is no file line. A bare "file" is
  // one, though it lacks path and date.
  EXPECT_EQ(isFileLine("files a b"), 0);
  EXPECT_EQ(isFileLine("file"), 1);
  EXPECT_EQ(ParseFileLine("files a b", &path, &date, &sum), 0);
  EXPECT_EQ(path, nullptr);

  config_list* list = read_text("file a 2011-01-01 s1\nfiles x y\nfile b 2011-01-02\nfile c\nfile d 2011-01-04\n");
  std::vector<Entry> entries;
  // "files x y" is passed over, but "file c" has no date and ends the enumeration, so the valid
  // line for d is never reported.
  EXPECT_EQ(ParserFileEntries(list, collect, &entries), PARSER_BAD_FILE_LINE);
  ASSERT_EQ(entries.size(), 2u);  // the ones before the line without a date
  EXPECT_EQ(entries[0].checksum, "s1");
  EXPECT_EQ(entries[1].path, "b");
  EXPECT_EQ(entries[1].checksum, "");
  ParserDestroy(list);
}

// Only lines that begin with a blank are text, and only below a language line inside the section.
// The "deu" block above "explanation" is ignored. The "file" line ends the German block, so the
// indented line after it is dropped, yet a later "eng" still adds to the English text.
TEST(UpdateParser, ExplanationOnlyInsideItsSection) {
  const char* text =
      " stray text\n"
      "deu\n"
      " vor dem Abschnitt\n"
      "explanation\n"
      "eng\n"
      " First line\n"
      " \n"
      "deu\n"
      " Erste Zeile\n"
      "file x 2011-01-01\n"
      " not text any more\n"
      "eng\n"
      " Second block\n";
  config_list* list = read_text(text);
  char out[4096];
  EXPECT_EQ(ParserGetExplanation(list, "eng", out, sizeof out), PARSER_OK);
  // The line holding a single blank becomes an empty line, and the two English blocks are joined
  // in file order.
  EXPECT_STREQ(out, "First line\r\n\r\nSecond block\r\n");
  EXPECT_EQ(ParserGetExplanation(list, "deu", out, sizeof out), PARSER_OK);
  EXPECT_STREQ(out, "Erste Zeile\r\n");
  EXPECT_EQ(ParserGetExplanation(list, "fra", out, sizeof out), PARSER_NO_EXPLANATION);
  // Eight bytes leave room for seven characters and the terminator.
  char small[8];
  EXPECT_EQ(ParserGetExplanation(list, "eng", small, sizeof small), PARSER_OK);
  EXPECT_STREQ(small, "First l");
  ParserDestroy(list);
  // Text before any "explanation" line is not found.
  list = read_text("eng\n text\n");
  EXPECT_EQ(ParserGetExplanation(list, "eng", out, sizeof out), PARSER_NO_EXPLANATION);
  ParserDestroy(list);
}

TEST(UpdateParser, ReadingCutsBlanksLineEndsAndLongLines) {
  // 300 characters do not fit one list line: they are split into 254 and 46, which makes seven
  // entries out of six lines of input.
  std::string long_line(300, 'x');
  config_list* list = read_text("a  \r\nb\n   \n\n" + long_line + "\nlast   ");
  std::vector<std::string> lines = lines_of(list);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], " ");  // the first character stays
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4].size(), 254u);
  EXPECT_EQ(lines[5].size(), 46u);
  EXPECT_EQ(lines[6], "last");
  // A list that holds lines is not read into.
  FILE* f = fmemopen(const_cast<char*>("x\n"), 2, "r");
  EXPECT_EQ(ParserReadFromHandle(list, f), PARSER_NOT_EMPTY);
  fclose(f);
  ParserDestroy(list);
  EXPECT_EQ(ParserDestroy(nullptr), PARSER_NO_LIST);
}

TEST(UpdateParser, DateLineEntriesAndAtomicRewrite) {
  set_update_clock(march_15_2011);
  config_list* list = read_text("application = zb\ndate = 2009-01-02\nfile a 2009-01-01\n# note\n");
  EXPECT_EQ(ParserUpdateConfigDate(list), PARSER_OK);
  // The list already has a line for a, which gets the new date in its place; lib/b has none and is
  // added at the end, after the note.
  EXPECT_EQ(ParserAddEntry(list, "a", "2011-03-10"), PARSER_OK);
  EXPECT_EQ(ParserAddEntry(list, "lib/b", "2011-03-11"), PARSER_OK);
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"application = zb", "date = 2011-03-15",
                                                      "file a 2011-03-10", "# note",
                                                      "file lib/b 2011-03-11"}));
  TempInstall dir;
  std::string path = dir.dir() + "/update.cfg";
  dir.write("update.cfg", "old\n");
  EXPECT_EQ(ParserWriteToFile(list, path.c_str()), PARSER_OK);
  EXPECT_EQ(dir.read("update.cfg"),
            "application = zb\ndate = 2011-03-15\nfile a 2011-03-10\n# note\nfile lib/b 2011-03-11\n");
  // A successful write must leave no temporary file beside the target.
  EXPECT_FALSE(dir.exists("update.cfg.tmp"));
  // A folder that does not exist: the write fails and nothing is left.
  EXPECT_EQ(ParserWriteToFile(list, (dir.dir() + "/none/update.cfg").c_str()), PARSER_CANNOT_WRITE);
  ParserDestroy(list);

  // Without a date line nothing is added.
  list = read_text("application = zb\n");
  ParserUpdateConfigDate(list);
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"application = zb"}));
  ParserDestroy(list);
  // Takes the fixed clock out again, so that it is not left set for later tests.
  set_update_clock(nullptr);
}
