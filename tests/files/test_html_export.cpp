// The HTML export of a played deal and the GIF writer of its hand pictures.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/wait.h>
#include "core/fileutil.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "files/gif_writer.h"
#include "files/html_export.h"
#include "tests/files/files_fixture.h"
#include "tests/files/played_deal.h"

namespace {

// The LZW codes of a GIF's image data, read back 5 bits at a time.
std::vector<int> gif_codes(const std::vector<uint8_t>& gif) {
  std::vector<uint8_t> data;
  // 6 bytes of header, 7 of screen, 48 of colour table (16 colours of 3 bytes), 10 of image
  // descriptor and 1 of code size make 72.
  size_t at = 72;  // header, screen, colour table, image descriptor, minimum code size
  // Each sub-block is a length byte and that many data bytes; a length of 0 ends the data. They
  // are joined first because a code may run across two blocks.
  while (at < gif.size() && gif[at] != 0) {
    data.insert(data.end(), gif.begin() + at + 1, gif.begin() + at + 1 + gif[at]);
    at += gif[at] + 1;
  }
  std::vector<int> codes;
  for (size_t bit = 0; bit + 5 <= data.size() * 8; bit += 5) {
    int code = 0;
    // Codes are packed from the lowest bit up: 16 followed by 1 begins with the byte 0x30.
    for (int i = 0; i < 5; i++) code |= ((data[(bit + i) / 8] >> ((bit + i) % 8)) & 1) << i;
    codes.push_back(code);
    // 17 ends the image; the bits left in the last byte are padding and must not be read as a
    // code.
    if (code == 17) break;
  }
  return codes;
}

// 16 is the clear code. Sent after every eight pixels, it empties the decoder's table before its
// entries, which start at 18, reach the point where codes grow to six bits.
TEST(GifWriter, LiteralCodesWithClearCodesKeepFiveBits) {
  const uint8_t three[3] = {1, 10, 15};
  std::vector<uint8_t> gif = encode_gif(3, 1, three);
  // Five codes of 5 bits are 25 bits, hence 4 data bytes: 72 + 1 length + 4 + 1 closing zero + 1
  // trailer = 79.
  ASSERT_EQ(gif.size(), 79u);
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
  // The top bit announces a global colour table, and the low three bits hold 3, for 2 to the power
  // 4 = 16 entries.
  EXPECT_EQ(gif[10], 0xB3);
  EXPECT_EQ(gif[71], 4);  // minimum code size
  EXPECT_EQ(gif[72], 4);  // one sub-block of 4 bytes
  EXPECT_EQ(gif[77], 0);
  EXPECT_EQ(gif[78], ';');
  // Lime stays lime: index 10 is written as itself.
  EXPECT_EQ(gif_codes(gif), (std::vector<int>{16, 1, 10, 15, 17}));
  // The colour table starts at byte 13, so this is the green part of entry 10.
  EXPECT_EQ(gif[13 + 3 * 10 + 1], 255);

  const uint8_t eight[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  // A clear code follows the eighth pixel even when the end code comes next.
  EXPECT_EQ(gif_codes(encode_gif(8, 1, eight)),
            (std::vector<int>{16, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17}));

  // A picture larger than one sub-block: blocks of 236 bytes, all codes intact.
  std::vector<uint8_t> many(1000);
  for (size_t i = 0; i < many.size(); i++) many[i] = uint8_t(i * 7 % 16);
  gif = encode_gif(100, 10, many.data());
  EXPECT_EQ(gif[72], 236);
  std::vector<int> codes = gif_codes(gif);
  // The first clear, 1000 pixels, 1000 / 8 = 125 further clears and the end code.
  ASSERT_EQ(codes.size(), 1u + 1000 + 125 + 1);
  // i counts pixels and k codes; k runs ahead by one more at each clear code.
  for (size_t i = 0, k = 1; i < many.size(); i++, k++) {
    if (i > 0 && i % 8 == 0) {
      EXPECT_EQ(codes[k], 16);
      k++;
    }
    ASSERT_EQ(codes[k], many[i]) << i;
  }
  EXPECT_TRUE(encode_gif(0, 5, many.data()).empty());
  EXPECT_EQ(nearest_vga_index(250, 250, 250), 15);
  EXPECT_EQ(nearest_vga_index(200, 190, 190), 7);
  EXPECT_EQ(nearest_vga_index(0, 200, 0), 10);
}

class HtmlExport : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    reset_game_state();
    reset_score_state();
    // The title and remarks set below carry markup characters, colour codes and suit codes, so a
    // page that copies them raw fails.
    set_scoring_kind(SCORING_IMP, 'P');
    played_deal::deal_hands();
    set_deal_title("05-12-07-A/1 Tom & \"Jerry\" <i>", false);
    played_deal::bid();
    played_deal::play(52);
    set_gstat(GSTAT_OVER);
    played_deal::set_remarks("Lead a \\cRred\\cx card & then \\eh\r\nsecond <line>", "Well \\S played");
  }
  void TearDown() override { clear_remark_list(); }

  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string Export(int style, int parts) {
    // Each export overwrites the same page, so its text is read before the next one. The name
    // D-page also shows up in the names of the pictures.
    std::string path = install.dir() + "/D-page.htm";
    EXPECT_EQ(write_html_export(path.c_str(), style, parts), 1);
    return Read(path);
  }
};

TEST_F(HtmlExport, PageEscapesTheDealsTextsAndMarksTheTricks) {
  std::string page = Export(HTML_SYMBOLS, HTML_BIDDING | HTML_PLAY | HTML_REMARKS);
  EXPECT_NE(page.find("05-12-07-A/1 Tom &amp; &quot;Jerry&quot; &lt;i&gt;"), std::string::npos);
  // The title is the one source of this tag, so finding it would mean the title went in unescaped.
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("<font color=\"#ff0000\">red</font> card &amp; then "
                      "<font color=\"#FF0000\">&hearts;</font>"),
            std::string::npos);
  EXPECT_NE(page.find("second &lt;line&gt;"), std::string::npos);
  EXPECT_NE(page.find("Well &spades; played"), std::string::npos);
  EXPECT_NE(page.find("<tt>~</tt>"), std::string::npos);  // the alerted opening
  int defenders = count_defender_tricks();
  ASSERT_GT(defenders, 0);
  EXPECT_NE(page.find("bgcolor=\"#f0c033\""), std::string::npos);
  // The declarer's colour must appear exactly when the declarer took a trick, so the check holds
  // whatever the play gave.
  EXPECT_EQ(page.find("bgcolor=\"#a0a0a0\"") != std::string::npos, count_declarer_tricks() > 0);

  // Any validator found on the system reports no errors.
  std::string tidy = "/usr/bin/tidy";
  // The checks above have already run by now; just the validator's part is skipped.
  if (access(tidy.c_str(), X_OK) != 0) GTEST_SKIP() << "tidy not installed";
  std::string command = tidy + " -errors -q " + install.dir() + "/D-page.htm 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  std::string report;
  char line[512];
  while (fgets(line, sizeof line, p)) report += line;
  int rc = pclose(p);
  EXPECT_EQ(report.find("Error:"), std::string::npos) << report;
  // tidy exits with 1 for warnings, which are accepted, and 2 for errors.
  EXPECT_LT(WEXITSTATUS(rc), 2) << report;
}

// The deal as the score table keeps it, read back from the game log, gives
// the page of the deal played on the table; in the middle of a trick too.
// The log is read without its remarks: the record gets the deal's own.
TEST_F(HtmlExport, StoredDealGivesTheSamePageAsTheTable) {
  // 52 cards use the play from SetUp; 30 are seven whole tricks and two cards of the eighth.
  for (int cards : {52, 30}) {
    if (cards < 52) {
      played_deal::deal_hands();
      played_deal::bid();
      played_deal::play(cards);
    }
    set_deal_title("05-12-07-A/1", false);
    std::string log_name = "stored" + std::to_string(cards);
    ASSERT_TRUE(open_game_log(log_name.c_str()));
    log_deal();
    log_auction();
    log_play_result();
    log_remarks();
    // Line and path are asked for while the log is open; the file is read after it is closed.
    int line = get_log_board_line();
    char log_path[PATH_MAX_LEN];
    make_game_log_path(log_path);
    close_game_log();

    // Holds the record's remarks, so it must last as long as the record is used; both rounds reuse
    // it.
    static char remark_buffer[4096];
    full_deal record;
    init_full_deal(&record);
    record.remarks = init_remark_list(remark_buffer, sizeof remark_buffer);
    ASSERT_TRUE(read_deal_at_line(log_path, &line, &record));
    ASSERT_EQ(record.played_count, cards);
    EXPECT_FALSE(find_remark(REMARK_DEALT, record.remarks));
    // An unfinished play logs no score; the score table gives its board's.
    EXPECT_EQ(record.score_given != 0, cards == 52);
    if (cards < 52) {
      record.score_given = 1;
      record.score = -350;
    }
    // With a null list find_remark looks in the current deal's remarks, which are copied phase by
    // phase into the record.
    for (int phase = 0; phase < 6; phase++)
      if (const remark_entry* r = find_remark(phase, nullptr)) add_remark_text(record.remarks, phase, r->text, false);
    HtmlDeal stored;
    fill_html_deal_from_record(&stored, &record);
    for (int style : {HTML_SYMBOLS, HTML_LETTERS}) {
      std::string live = Export(style, HTML_BIDDING | HTML_PLAY | HTML_REMARKS);
      std::string path = install.dir() + "/stored.htm";
      ASSERT_EQ(write_html_deal(path.c_str(), &stored, style, HTML_BIDDING | HTML_PLAY | HTML_REMARKS), 1);
      EXPECT_EQ(Read(path), live) << cards << " cards, style " << style;
    }
  }
}

TEST_F(HtmlExport, LetterStyleWritesNoSuitEntities) {
  std::string page = Export(HTML_LETTERS, HTML_BIDDING | HTML_PLAY | HTML_REMARKS);
  for (const char* entity : {"&clubs;", "&diams;", "&hearts;", "&spades;"})
    EXPECT_EQ(page.find(entity), std::string::npos) << entity;
  // The defenders' trick colour belongs to the symbol style.
  EXPECT_EQ(page.find("bgcolor=\"#f0c033\""), std::string::npos);
  EXPECT_NE(page.find("WIDTH=\"10%\""), std::string::npos);
  // West's void in spades.
  EXPECT_NE(page.find("&nbsp;"), std::string::npos);
}

TEST_F(HtmlExport, PicturesAndNames) {
  // Static because a lambda passed as a plain function pointer cannot capture a local; cleared
  // since it outlives the test.
  static std::vector<std::string> pictures;
  pictures.clear();
  set_hand_picture_writer([](int, const char* path) {
    pictures.push_back(path);
    return true;
  });
  std::string page = Export(HTML_PICTURES, 0);
  // The writer is global and would otherwise stay set for later tests.
  set_hand_picture_writer(nullptr);
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0], install.dir() + "/D-page-N.gif");
  EXPECT_NE(page.find("<img src=\"D-page-W.gif\""), std::string::npos);
  // With no parts chosen, no separator may be left before an empty section.
  EXPECT_EQ(page.find("<hr>\n<br>"), std::string::npos);

  char name[64];
  // The name is cut at the slash, which would otherwise start a folder; a space, as in Board 7,
  // stays.
  EXPECT_STREQ(make_html_export_name(name, sizeof name, "05-12-07-A/1"), "D-05-12-07-A.htm");
  EXPECT_STREQ(make_html_export_name(name, sizeof name, "Board 7"), "D-Board 7.htm");
  // A folder that does not exist gives 0 and no file.
  EXPECT_EQ(write_html_export((install.dir() + "/no/such/folder/x.htm").c_str(), 1, 7), 0);
  EXPECT_FALSE(file_exists((install.dir() + "/no/such/folder/x.htm").c_str()));
}

}  // namespace
