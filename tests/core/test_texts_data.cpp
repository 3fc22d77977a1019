// The installed texts of all six languages against their catalogue, and the
// compiled-in tables of built-in texts and help words against their data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"

namespace {

const char* const LANGUAGE_CODES[6] = {"EN", "DE", "FR", "IT", "DA", "PO"};

std::vector<std::string> logged;

// The data rows of a tab-separated file of the source tree ('#' lines skipped).
std::vector<std::vector<std::string>> read_tsv(const char* name) {
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/STRINGS/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// UTF-8 to the program's code page: Windows-1252, or Windows-1250 for Polish
// (the letters the texts use). Unknown letters give '?'.
std::string to_8bit(const std::string& utf8, bool polish) {
  static const std::map<unsigned, unsigned char> cp1250 = {
      {0x104, 0xA5}, {0x105, 0xB9}, {0x106, 0xC6}, {0x107, 0xE6}, {0x118, 0xCA}, {0x119, 0xEA},
      {0x141, 0xA3}, {0x142, 0xB3}, {0x143, 0xD1}, {0x144, 0xF1}, {0xD3, 0xD3},  {0xF3, 0xF3},
      {0x15A, 0x8C}, {0x15B, 0x9C}, {0x179, 0x8F}, {0x17A, 0x9F}, {0x17B, 0xAF}, {0x17C, 0xBF}};
  static const std::map<unsigned, unsigned char> cp1252 = {
      {0x152, 0x8C}, {0x153, 0x9C}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94},
      {0x2013, 0x96}, {0x2026, 0x85}, {0x20AC, 0x80}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = (unsigned char)utf8[i];
    unsigned code = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) code = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); k++)
      code = (code << 6) | ((unsigned char)utf8[i + k] & 0x3F);
    i += 1 + extra;
    if (code < 0x80) {
      out += (char)code;
    } else if (polish) {
      auto it = cp1250.find(code);
      out += it != cp1250.end() ? (char)it->second : '?';
    } else if (code >= 0xA0 && code <= 0xFF) {
      out += (char)code;
    } else {
      auto it = cp1252.find(code);
      out += it != cp1252.end() ? (char)it->second : '?';
    }
  }
  return out;
}

class TextsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_log_state();
    logged.clear();
    set_log_monitor_sink([](const char* text, bool) { logged.push_back(text); });
    reset_language_state();
    reset_texts_state();
  }
  void TearDown() override {
    reset_texts_state();
    reset_language_state();
  }

  static void use_language(int language) {
    reset_language_state();
    set_language(LANGUAGE_CODES[language], nullptr);
    end_file_language();
    ASSERT_EQ(get_language(), language);
  }
};

TEST_F(TextsDataTest, CompiledCatalogueMatchesTheData) {
  std::set<int> numbers;
  for (const auto& row : read_tsv("catalogue.tsv")) {
    ASSERT_GE(row.size(), 2u);
    int n = std::stoi(row[0]);
    EXPECT_TRUE(numbers.insert(n).second) << "number " << n << " twice";
    const char* format = get_catalogued_format(n);
    ASSERT_NE(format, nullptr) << n;
    EXPECT_EQ(format, row[1]) << n;
  }
  int catalogued = 0;
  for (int n = -1; n <= TEXT_FILE_COUNT + 1; n++)
    if (get_catalogued_format(n)) catalogued++;
  EXPECT_EQ(catalogued, (int)numbers.size());
}

// Every language's installed file, read by the loader: each catalogued number
// has a text with the catalogue's conversions and its '&' mnemonic where the
// catalogue asks for one, no line is refused, and the file holds no number
// that the program does not use.
TEST_F(TextsDataTest, EveryLanguageHasEveryCataloguedText) {
  std::set<int> with_mnemonic;
  for (const auto& row : read_tsv("catalogue.tsv"))
    if (row.size() > 2 && row[2] == "y") with_mnemonic.insert(std::stoi(row[0]));
  ASSERT_FALSE(with_mnemonic.empty());
  // The staged files in a folder of the test's own, which also takes the
  // loader's start-up log: the staged tree stays untouched.
  TempInstall install;
  for (int language = 0; language < 6; language++) {
    std::string file = std::string("LIB/STRINGS/ZT-S-") + get_language_letter(language) + ".INP";
    install.write(file, read_file(std::string(ZB_ROOT_PATH) + "/" + file));
  }
  for (int language = 0; language < 6; language++) {
    SCOPED_TRACE(LANGUAGE_CODES[language]);
    use_language(language);
    reset_texts_state();
    logged.clear();
    ASSERT_EQ(load_text_files(), 0);
    for (const std::string& line : logged)
      EXPECT_EQ(line.find("ZT-S-"), std::string::npos) << line;
    for (int n = 1; n <= TEXT_FILE_COUNT; n++) {
      char text[1024];
      copy_text_by_id(n, text, sizeof text - 1);
      char fallback[64];
      snprintf(fallback, sizeof fallback, "text %d ", n);
      bool missing = strncmp(text, fallback, strlen(fallback)) == 0;
      const char* format = get_catalogued_format(n);
      if (!format) {
        EXPECT_TRUE(missing) << "uncatalogued text " << n << ": " << text;
        continue;
      }
      if (missing) {
        ADD_FAILURE() << text;
        continue;
      }
      char found[64];
      char wanted[64];
      ASSERT_TRUE(get_text_conversions(format, wanted, sizeof wanted));
      ASSERT_TRUE(get_text_conversions(text, found, sizeof found)) << n;
      EXPECT_STREQ(found, wanted) << "text " << n << ": " << text;
      std::string single(text);
      for (size_t at; (at = single.find("&&")) != std::string::npos;) single.erase(at, 2);
      EXPECT_EQ(single.find('&') != std::string::npos, with_mnemonic.count(n) == 1)
          << "mnemonic of text " << n << ": " << text;
    }
  }
}

TEST_F(TextsDataTest, LoaderRefusesTextsWithOtherConversions) {
  TempInstall install;
  set_install_dir(install.dir().c_str());
  ASSERT_STREQ(get_catalogued_format(8), "%d %s %s");
  ASSERT_STREQ(get_catalogued_format(11), "%d");
  ASSERT_STREQ(get_catalogued_format(1), "");
  ASSERT_EQ(get_catalogued_format(15), nullptr);
  install.write("LIB/STRINGS/ZT-S-E.INP",
                "8, \"%s %d %s\"\n"       // order swapped
                "9, \"%s %s\"\n"          // one too few
                "10, \"%d %s %s %s\"\n"   // one too many
                "1, \"Table %d\"\n"       // none expected
                "11, \"Board %3i\"\n"     // %i reads the same int
                "15, \"free %s\"\n");     // no caller: any plain text
  EXPECT_EQ(load_text_files(), 0);
  for (int n : {8, 9, 10, 1}) {
    std::string fallback = "text " + std::to_string(n) + " Missing!";
    EXPECT_EQ(get_text_by_id(n), fallback);
    bool refused = false;
    for (const std::string& line : logged)
      refused |= line.find("placeholders in string id (" + std::to_string(n) + ")") !=
                 std::string::npos;
    EXPECT_TRUE(refused) << n;
  }
  EXPECT_STREQ(get_text_by_id(11), "Board %3i");
  EXPECT_STREQ(get_text_by_id(15), "free %s");
}

// The built-in table holds the data's text in every cell, except the cells
// that stay empty and fall back to English.
TEST_F(TextsDataTest, BuiltInTableHasEveryLanguage) {
  std::set<std::pair<int, int>> empty_cells;  // (row, language)
  for (int row : {37, 107, 204, 205, 210}) {
    empty_cells.insert({row, 3});
    empty_cells.insert({row, 4});
  }
  for (int row : {37, 107, 207, 210}) empty_cells.insert({row, 5});
  for (int row = 161; row <= 205; row++) empty_cells.insert({row, 5});
  for (int row : {204, 205, 210}) empty_cells.insert({row, 2});
  empty_cells.insert({210, 1});
  ASSERT_EQ(empty_cells.size(), 5u * 2 + 49 + 3 + 1);

  auto rows = read_tsv("fixed-texts.tsv");
  ASSERT_EQ((int)rows.size(), FIXED_TEXT_COUNT);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 7u);
    int n = std::stoi(row[0]);
    bool unused = n >= 152 && n <= 157;
    for (int language = 0; language < 6; language++) {
      SCOPED_TRACE("row " + row[0] + " language " + LANGUAGE_CODES[language]);
      const std::string& cell = row[1 + language];
      bool stays_empty = unused || empty_cells.count({n, language});
      EXPECT_EQ(cell.empty(), stays_empty);
      use_language(language);
      std::string wanted = to_8bit(stays_empty ? row[1] : cell, language == 5);
      if (cell.find('?') == std::string::npos) {
        EXPECT_EQ(wanted.find('?'), std::string::npos) << "letter outside the code page";
      }
      EXPECT_EQ(get_fixed_text(n), wanted);
    }
  }
}

TEST_F(TextsDataTest, HelpWordsInEveryLanguage) {
  auto rows = read_tsv("help-words.tsv");
  ASSERT_EQ(rows.size(), 151u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 7u);
    for (int language = 0; language < 6; language++) {
      SCOPED_TRACE(row[0] + " " + LANGUAGE_CODES[language]);
      use_language(language);
      // Only the two forms of "to bid" are empty, each in the language that
      // places the verb elsewhere.
      bool may_be_empty = row[0] == "to_bid9" ? language != 1 : row[0] == "to_bid1" && language == 1;
      EXPECT_EQ(row[1 + language].empty(), may_be_empty);
      char out[256];
      std::string text = "[%" + row[0] + "]";
      expand_help_vars(out, sizeof out, text.c_str());
      EXPECT_EQ(out, "[" + to_8bit(row[1 + language], language == 5) + "]");
    }
  }
}

}  // namespace
