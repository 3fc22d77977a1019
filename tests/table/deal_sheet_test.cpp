// The deal sheet of a played deal: its layout as recorded while it prints,
// the printed PDF looked at as pictures, and the hand pictures of the HTML
// export read back by two GIF decoders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/window_hooks.h"
#include "files/gif_writer.h"
#include "platform/application.h"
#include "platform/frame.h"
#include "table/deal_sheet.h"
#include "table/hand_picture.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "tests/files/played_deal.h"
#include "tests/support/screenshots.h"
#include "tests/table/table_state.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/printing.h"

namespace {

// True only when the command could be run and ended with status 0.
bool run(const std::string& command) { return system(command.c_str()) == 0; }

// A P6 picture (pdftoppm, ImageMagick) as RGB triples.
struct ppm {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Dark means that the mean of the three channels is below 128: 200, 100, 80 add up to 380, less
  // than 384, and count as dark. There is no range check, so x and y must lie inside the picture.
  bool dark(int x, int y) const {
    const unsigned char* p = &rgb[3 * ((size_t)y * width + x)];
    return p[0] + p[1] + p[2] < 3 * 128;
  }
};
// A file that cannot be opened leaves the magic empty, and the caller gets a picture of 0 x 0,
// which its size checks then catch.
ppm read_ppm(const std::string& path) {
  ppm p;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> p.width >> p.height >> max;
  // Exactly one byte separates the 255 from the pixels. Skipping white space instead could swallow
  // pixel bytes that happen to have the value of a blank or a line end.
  in.get();
  if (magic != "P6" || max != 255) return ppm();
  p.rgb.resize((size_t)p.width * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), p.rgb.size());
  return p;
}

// Each test begins with the same finished deal, titled, bid and played for twelve tricks, with
// remarks attached. Print sends it through the real printing calls while a recorder notes every
// item with its text, place and page, so that the layout can be checked without reading the PDF.
struct DealSheet : ::testing::Test {
  void SetUp() override {
    reset_table_test_state();
    reset_score_state();
    clear_printing_flag();
    played_deal::deal_hands();
    set_deal_title("Board 7", false);
    played_deal::bid();
    played_deal::play(48);  // the last trick is claimed: never begun
    set_gstat(GSTAT_OVER);
    // Forty lines are more than the rest of the first page can hold, which forces the page break
    // the layout test looks for.
    std::string many;
    for (int i = 1; i <= 40; i++) many += "remark line " + std::to_string(i) + "\r\n";
    played_deal::set_remarks("Lead from \\cRstrength\\cx\n\nthen duck", many.c_str());
  }
  void TearDown() override {
    // The recorder points to a vector that is local to a test, so it must not outlive it.
    set_deal_sheet_recorder(nullptr);
    clear_remark_list();
  }

  // Prints one sheet into a PDF file; returns its pages.
  int Print(const std::string& file, int form, std::vector<sheet_item>* items) {
    owl::TPrintDialogData data;  // A4
    data.file = file;
    // An old file is removed first, so that a PDF left by an earlier run cannot pass for this
    // one's result.
    unlink(file.c_str());
    owl::TPrintDC dc(data);
    set_deal_sheet_recorder(items);
    // The same page size goes to the mapping and to print_deal_sheet; if they differed, the
    // recorded places would no longer match the places on paper.
    owl::TSize page = get_sheet_page_size(dc);
    EXPECT_GT(start_print_document(dc), 0);
    set_sheet_mapping(dc, page.cx, page.cy);
    EXPECT_TRUE(print_deal_sheet(dc, form, SHEET_AUCTION | SHEET_PLAY | SHEET_REMARKS, page.cx, page.cy));
    EXPECT_GT(end_print_document(dc), 0);
    set_deal_sheet_recorder(nullptr);
    return dc.GetPageCount();
  }
};

// Returns the first item whose whole text matches, or null. The pointer leads into the vector and
// is valid only as long as that is not changed.
const sheet_item* find_item(const std::vector<sheet_item>& items, const std::string& text) {
  for (const sheet_item& i : items)
    if (i.text == text) return &i;
  return nullptr;
}
// For rows whose end varies or does not matter; otherwise as find_item.
const sheet_item* find_prefix(const std::vector<sheet_item>& items, const std::string& prefix) {
  for (const sheet_item& i : items)
    if (i.text.compare(0, prefix.size(), prefix) == 0) return &i;
  return nullptr;
}

TEST_F(DealSheet, LayoutOfThePlainForm) {
  std::vector<sheet_item> items;
  EXPECT_EQ(Print(shot_dir() + "/deal-sheet-plain.pdf", SHEET_PLAIN, &items), 2);
  EXPECT_EQ(sheet_layout().left_margin, 53);
  EXPECT_EQ(sheet_layout().top_margin, 60);
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0].x, 53);
  EXPECT_EQ(items[0].y, 60);
  EXPECT_EQ(items[0].text, "Deal         :   Board 7");
  // One line step is 19 units: 60 + 19 = 79.
  EXPECT_EQ(items[1].y, 79);
  // The hands form a cross: North and South share column 265, East and West share row 278. Columns
  // are 212 apart (53, 265, 477) and rows 128 apart (150, 278, 406).
  const struct { const char* name; int x, y; } places[] = {
      {"North", 265, 150}, {"East", 477, 278}, {"South", 265, 406}, {"West", 53, 278}};
  for (const auto& p : places) {
    const sheet_item* i = find_item(items, p.name);
    ASSERT_TRUE(i) << p.name;
    EXPECT_EQ(i->x, p.x) << p.name;
    EXPECT_EQ(i->y, p.y) << p.name;
  }
  const sheet_item* void_row = find_item(items, "S : - ");  // West has no spade
  ASSERT_TRUE(void_row);
  EXPECT_EQ(void_row->x, 53);
  // The spade row stands two line steps below the seat's name: 278 + 38 = 316.
  EXPECT_EQ(void_row->y, 278 + 2 * 19);
  ASSERT_TRUE(find_item(items, "H : A 9 "));  // South's hearts
  EXPECT_TRUE(find_item(items, "1s ~"));       // the alerted opening

  // The claimed trick: its number, seat '?', empty columns and "+".
  const sheet_item* last = find_prefix(items, "13  ?");
  // Twelve tricks were played to the end, so the claimed one is number 13.
  ASSERT_TRUE(last);
  EXPECT_EQ(find_item(items, "    +")->y, last->y);

  // The remarks start below both sections, break the page and go on at the top.
  const sheet_item* result = find_prefix(items, "Result");
  const sheet_item* head = find_prefix(items, "Remark");
  ASSERT_TRUE(result && head);
  EXPECT_GE(head->y, result->y + 2 * 19);
  // Items are recorded in the order they are printed, so the first one on page 2 is the line that
  // follows the break.
  const sheet_item* next = nullptr;
  for (const sheet_item& i : items)
    if (i.page == 2) {
      next = &i;
      break;
    }
  ASSERT_TRUE(next);
  EXPECT_EQ(next->y, 60);
  // The remarks keep their column across the page break.
  EXPECT_EQ(next->x, find_item(items, "then duck")->x);
  // Two LF in a row are one line end.
  const sheet_item* lead = find_prefix(items, "Lead from");
  // The remark text has two line feeds here, yet the next line is just 19 units lower, not 38.
  EXPECT_EQ(find_item(items, "then duck")->y, lead->y + 19);
}

TEST_F(DealSheet, SymbolFormPrintsEverySectionOnThePage) {
  std::vector<sheet_item> items;
  std::string pdf = shot_dir() + "/deal-sheet.pdf";
  ASSERT_GE(Print(pdf, SHEET_SYMBOLS, &items), 2);
  // The alerted opening: level, symbol, "~" right after the symbol.
  for (size_t i = 0; i + 2 < items.size(); i++)
    if (items[i].text == "1" && items[i + 1].text == "\\sS") {
      EXPECT_EQ(items[i + 2].text, "~");
      EXPECT_GT(items[i + 2].x, items[i + 1].x);
    }
  // The plain form's row for an empty suit must not appear, as this form shows suits by symbol
  // rather than by letter.
  EXPECT_FALSE(find_item(items, "S : - "));

  // The recorded layout has been checked by now; without the tool just the look at the printed
  // page is left out.
  if (access("/usr/bin/pdftoppm", X_OK) != 0) GTEST_SKIP() << "pdftoppm not installed";
  std::string base = shot_dir() + "/deal-sheet";
  // The PNG is for a person to look at, the PPM written next is what the test reads. At 72 dots
  // per inch an A4 page comes to about 595 x 841 pixels.
  ASSERT_TRUE(run("/usr/bin/pdftoppm -r 72 -f 1 -l 1 -png " + pdf + " " + base + "-png"));
  ASSERT_TRUE(run("/usr/bin/pdftoppm -r 72 -f 1 -l 1 " + pdf + " " + base));
  ppm page = read_ppm(base + "-1.ppm");
  ASSERT_GT(page.width, 500);
  // Ink where the hands, the auction, the play record and the remarks stand.
  int page_cx = 595, page_cy = 841;
  // This printer context prints nothing; it serves to ask for the extent of the sheet.
  owl::TPrintDC measure{owl::TPrintDialogData()};
  owl::TSize extent = get_sheet_extent(measure);
  // The smaller ratio makes the sheet fit in both directions. It turns recorded sheet units into
  // pixels of the 72 dpi picture.
  double scale = std::min(double(page_cx) / extent.cx, double(page_cy) / extent.cy);
  // Counts dark pixels in the box an item should fill, taking 8 x 16 units for a character. The
  // box is cut at the page's edges because dark() does not check its range.
  auto ink = [&](const sheet_item& i) {
    int n = 0;
    for (int y = int(i.y * scale); y < int((i.y + 16) * scale) && y < page.height; y++)
      for (int x = int(i.x * scale); x < int((i.x + 8 * (int)i.text.size()) * scale) && x < page.width; x++)
        n += page.dark(x, y);
    return n;
  };
  for (const char* text : {"North", "East", "South", "West", "Bids       :", "Tricks    : ",
                           "Result    :  ", "remark line 1", "===============", " 1  E    "}) {
    const sheet_item* i = find_prefix(items, text);
    ASSERT_TRUE(i) << text;
    EXPECT_EQ(i->page, 1) << text;
    EXPECT_GT(ink(*i), 3) << text;
  }
}

// The hand pictures of the export: what the hand window paints on grey, in
// the VGA colours, read back the same by the toolkit's decoder and by
// ImageMagick.
TEST_F(DealSheet, HandPictureReadsBackByTwoDecoders) {
  // The fixture has played 48 cards, so the hands are dealt anew to have full ones to paint.
  played_deal::deal_hands();
  set_gstat(GSTAT_DEAL_SHOWN);
  // The pictures come from what the hand windows paint, so the table must be open before any is
  // captured.
  owl::TFrameWindow* frame = open_main_table_1280();
  ASSERT_NE(frame, nullptr);

  for (int seat : {NORTH, WEST}) {
    int w = 0, h = 0;
    std::vector<uint8_t> indices;
    ASSERT_TRUE(capture_hand_picture(seat, &w, &h, &indices));
    int expected_w, expected_h;
    get_hand_picture_size(seat, &expected_w, &expected_h);
    EXPECT_EQ(w, expected_w);
    EXPECT_EQ(h, expected_h);
    // In the captured indices 7 is the grey background and 15 the white of the card faces.
    int grey = 0, white = 0;
    for (uint8_t i : indices) {
      grey += i == 7;
      white += i == 15;
    }
    EXPECT_GT(white, (int)indices.size() / 5) << "card faces";
    if (seat == NORTH) {
      EXPECT_GT(grey, 0) << "background";
    }

    std::string gif = shot_dir() + "/hand-" + seat_letter(seat) + ".gif";
    // The file is written by a call of its own, so comparing it with the indices captured above
    // tests capture, palette and encoding together.
    ASSERT_TRUE(write_hand_picture(seat, gif.c_str()));
    owl::TBitmap decoded(gif.c_str());
    ASSERT_TRUE(decoded.IsOk());
    ASSERT_EQ(decoded.Width(), w);
    ASSERT_EQ(decoded.Height(), h);
    owl::TMemoryDC dc(decoded);
    // Wrong pixels are counted and judged once, since a check for each pixel would flood the
    // output on a bad picture.
    int wrong = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        owl::TColor c = dc.GetPixel(x, y);
        const uint8_t* v = vga_colors[indices[(size_t)y * w + x]];
        wrong += c.Red() != v[0] || c.Green() != v[1] || c.Blue() != v[2];
      }
    EXPECT_EQ(wrong, 0) << "toolkit decoder";

    if (access("/usr/bin/convert", X_OK) != 0) GTEST_SKIP() << "ImageMagick not installed";
    std::string ppm_path = gif + ".ppm";
    ASSERT_TRUE(run("/usr/bin/convert " + gif + " " + ppm_path));
    ASSERT_TRUE(run("/usr/bin/convert " + gif + " " + gif + ".png"));
    ppm p = read_ppm(ppm_path);
    ASSERT_EQ(p.width, w);
    ASSERT_EQ(p.height, h);
    wrong = 0;
    // The indices run row by row without padding, as do the PPM's triples, so pixel k starts at
    // byte 3 * k.
    for (size_t k = 0; k < indices.size(); k++)
      wrong += memcmp(&p.rgb[3 * k], vga_colors[indices[k]], 3) != 0;
    EXPECT_EQ(wrong, 0) << "ImageMagick";
  }

  // The sheet with the hands as card pictures: each drawn by its window,
  // with the seat's name above it.
  std::vector<sheet_item> items;
  std::string pdf = shot_dir() + "/deal-sheet-pictures.pdf";
  Print(pdf, SHEET_PICTURES, &items);
  // A hand drawn as a picture has no text of its own and is recorded under such a mark with the
  // seat's letter.
  for (const char* hand : {"[hand N]", "[hand E]", "[hand S]", "[hand W]"}) {
    const sheet_item* i = find_item(items, hand);
    ASSERT_TRUE(i) << hand;
    EXPECT_EQ(i->page, 1);
  }
  EXPECT_EQ(find_item(items, "[hand W]")->x, 53);
  EXPECT_LT(find_item(items, "North")->y, find_item(items, "[hand N]")->y);
  // The result is ignored, as this picture is just for looking at.
  run("/usr/bin/pdftoppm -r 72 -f 1 -l 1 -png " + pdf + " " + shot_dir() + "/deal-sheet-pictures");
  // The windows go last, because the sheet with pictures has them draw the hands.
  delete frame;
}

}  // namespace
