// The shared language texts and the uninstall list.
#include <gtest/gtest.h>

#include <string>

#include "inst/langtext.h"
#include "inst/texts.h"
#include "inst/uninst_list.h"
#include "tests/inst/temp_home.h"
#include "tests/update/text_tsv.h"

namespace {

// With distinct ids, equal sizes plus a hit for each id mean that neither side has a row the other
// lacks. An ASSERT that fails here leaves just this helper; the calling test goes on with its next
// table.
void expect_table(const lang_text_row* rows, int count, const char* file) {
  auto data = read_text_tsv(file);
  ASSERT_EQ((size_t)count, data.size()) << file;
  for (int i = 0; i < count; i++) {
    ASSERT_TRUE(data.count(rows[i].id)) << file << " " << rows[i].id;
    for (int language = 0; language < 6; language++)
      EXPECT_EQ(rows[i].text[language], data[rows[i].id][language]) << file << " " << rows[i].id;
  }
}

// The first row covers the escapes: $$ gives one $, $P the name and $D the folder passed to
// set_text_names, and $x gives nothing. The second row is the text expected for ids 43 and 5.
const lang_text_row test_rows[] = {
    {41, {"Price: $$5, $P in $D$x!", "", "", "", "", ""}},
    {42, {"Missing!", "", "", "", "", ""}},
};

}  // namespace

TEST(InstTexts, TablesMatchTheirDataFiles) {
  int count = 0;
  const lang_text_row* rows = common_text_rows(&count);
  expect_table(rows, count, "inst-texts.tsv");
  rows = setup_text_rows(&count);
  expect_table(rows, count, "setup-texts.tsv");
  EXPECT_EQ(rows[count - 1].id, X_MISSING);
  rows = uninst_text_rows(&count);
  expect_table(rows, count, "uninst-texts.tsv");
  EXPECT_EQ(rows[count - 1].id, U_MISSING);
}

TEST(InstTexts, EscapesMissingTextsAndTheRotatingBuffer) {
  set_own_texts(test_rows, 2);
  set_text_names("Zentor Bridge", "./");
  set_inst_language(0);
  EXPECT_STREQ(GetLangText(41), "Price: $5, Zentor Bridge in ./!");
  EXPECT_STREQ(GetLangText(43), "Missing!");
  EXPECT_STREQ(GetLangText(5), "Missing!");  // an id that holds no text
  use_uninst_texts();
  set_inst_language(1);
  EXPECT_STREQ(GetLangText(999), "Fehlt!");
  EXPECT_STREQ(GetLangText(B_OK), "&Ok");

  // 400 characters each: the third starts at the beginning again.
  std::string long_text(400, 'x');
  const lang_text_row long_rows[] = {{41, {long_text.c_str(), "", "", "", "", ""}}};
  set_own_texts(long_rows, 1);
  set_inst_language(0);
  // Earlier calls left the buffer at some unknown position. Addresses rise until a text no longer
  // fits, so the first result that is not higher lies at the beginning and gives the checks below
  // a fixed start.
  const char* previous = GetLangText(41);
  const char* start;
  while ((start = GetLangText(41)) > previous) previous = start;  // until one wraps to the beginning
  const char* second = GetLangText(41);
  // 400 characters and the closing zero.
  EXPECT_EQ(second - start, 401);
  EXPECT_EQ(std::string(start), long_text);
  EXPECT_EQ(std::string(second), long_text);
  EXPECT_EQ(GetLangText(41), start);  // 400 + 802 + 100 >= 1024: the third starts at the beginning again

  EXPECT_EQ(GetLanguageFromString("deutsch"), 1);
  EXPECT_EQ(GetLanguageFromString("DEU"), 0);
  EXPECT_EQ(GetLanguageFromString("pol"), 5);
  EXPECT_EQ(GetLanguageFromString(""), 0);
}

TEST(UninstList, ReadingRules) {
  TempHome t;
  std::string entries;
  // Three entries stand before these links, so 997 links fit under the limit of 1000 and the last
  // one kept is number 996. The PROG line behind them is still read.
  for (int i = 0; i < 1001; i++) entries += "LINK /x/link" + std::to_string(i) + ".desktop\n";
  std::string long_path = "%INSTALLDIR/" + std::string(400, 'd');
  t.write(t.home() + "/list.cfg",
          "# comment\r\nPROG First\r\nLANG deutsch\r\nDIR R " + long_path + "\r\nDIR P %INSTALLDIR/data\r\n"
          "FOLDER %INSTALLDIR-links\r\nINSTALLDIR /opt/first\r\nPROG Zentor Bridge\r\nINSTALLDIR /opt/zb\r\n"
          "UNINSTEXE z-uninst\r\n" + entries + "PROG Last Title\r\n");
  uninst_list list;
  ASSERT_TRUE(read_uninst_list((t.home() + "/list.cfg").c_str(), &list));
  EXPECT_EQ(list.prog, "Last Title");
  EXPECT_EQ(list.installdir, "/opt/zb");
  EXPECT_EQ(list.uninstexe, "z-uninst");
  EXPECT_EQ(get_inst_language(), 1);
  ASSERT_EQ(list.entries.size(), 1000u);  // the 1001st entry is ignored
  // The DIR and FOLDER lines stand before both INSTALLDIR lines, and the last of those wins, so
  // the placeholder can be replaced only after the whole list is read.
  expand_installdir(&list);
  EXPECT_EQ(list.entries[0].kind, ENTRY_DIR_RECURSIVE);
  EXPECT_EQ(list.entries[0].path, "/opt/zb/" + std::string(400, 'd'));  // whole, not cut
  EXPECT_EQ(list.entries[1].kind, ENTRY_DIR_PLAIN);
  EXPECT_EQ(list.entries[1].path, "/opt/zb/data");
  EXPECT_EQ(list.entries[2].kind, ENTRY_FOLDER);
  // The placeholder is replaced as plain text; no slash has to follow it.
  EXPECT_EQ(list.entries[2].path, "/opt/zb-links");
  EXPECT_EQ(list.entries[999].path, "/x/link996.desktop");
  uninst_list none;
  EXPECT_FALSE(read_uninst_list((t.home() + "/none.cfg").c_str(), &none));
}
