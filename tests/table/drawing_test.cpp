/*
 * Draws cards, suit symbols, bids, formatted lines, labels and logos, and checks them by the sizes
 * the calls return and by the pixels they leave. Most tests paint into a memory bitmap filled with
 * a known background; the label and logo tests open a small host window or a dialog and read its
 * child's buffer. The drawing calls depend on global state such as the screen layout, the language
 * and the loaded card sets. The fixture resets colours, fonts, language and the printing flag, but
 * not the layout, so a test sets the layout fields it relies on. Several pictures are also saved
 * for a person to look at.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/types.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "table/draw_calls.h"
#include "table/logo.h"
#include "table/static_text.h"
#include "tests/support/screenshots.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/printing.h"

namespace {


// Compares channel by channel, with the tolerance included: at 40 a difference of 40 in red still
// passes and 41 fails. Drawn cards and pictures are tested this way where an exact shade is not
// the point.
bool near(owl::TColor a, owl::TColor b, int tol = 40) {
  return abs(a.Red() - b.Red()) <= tol && abs(a.Green() - b.Green()) <= tol && abs(a.Blue() - b.Blue()) <= tol;
}

// The screen layout and the card sets keep what the previous test left, so a test that needs a
// certain screen class or step has to set it before drawing.
struct Drawing : ::testing::Test {
  void SetUp() override {
    owl::platform_init_for_tests();
    set_install_dir(ZB_ROOT_DIR);
    reset_named_colors();
    reset_text_fonts();
    reset_language_state();
    clear_printing_flag();
  }
};

TEST_F(Drawing, HandOfEverySetSize) {
  const owl::TColor green(0, 128, 112);
  for (int sc = 0; sc < 6; sc++) {
    edit_screen_layout().screen_class = sc;
    // The sets are chosen by screen class when they are loaded, so the old ones go and new ones
    // are loaded after each change of class.
    free_card_sets();
    load_card_sets();
    const card_size& s = main_card_size();
    // A third of the card's width leaves a strip of each covered card in sight.
    edit_screen_layout().layout_main.card_step_ns = s.card_width / 3;
    int step = layout_main().card_step_ns;
    // Room for twelve steps and one whole card, with a margin of 20 on either side.
    owl::TBitmap bmp(20 + 12 * step + s.card_width + 20, s.card_height + 40);
    {
      // This context ends with its block, before the bitmap is saved and then opened by a second
      // context for reading.
      owl::TMemoryDC dc(bmp);
      dc.FillSolidRect(owl::TRect(0, 0, bmp.Width(), bmp.Height()), green);
      const int hand[13] = {card_code(12, SPADES), card_code(11, SPADES), card_code(8, SPADES),
                            card_code(10, HEARTS), card_code(9, HEARTS), card_code(0, HEARTS),
                            card_code(12, CLUBS), card_code(5, CLUBS), card_code(1, CLUBS),
                            card_code(11, DIAMONDS), card_code(7, DIAMONDS), card_code(3, DIAMONDS),
                            card_code(2, DIAMONDS)};
      // The last argument is true just for the thirteenth card, the one that no other card
      // overlaps.
      for (int i = 0; i < 13; i++)
        draw_card(dc, hand[i], owl::TPoint(20 + i * step, 20), 1, i == 12);
      draw_card(dc, -4, owl::TPoint(0, 0), 0, true);  // no card: nothing drawn
      draw_card(dc, 52, owl::TPoint(0, 0), 0, true);
    }
    ASSERT_TRUE(bmp.SavePng((shot_dir() + "/hand-class" + std::to_string(sc) + ".png").c_str()));
    owl::TMemoryDC dc(bmp);
    // This corner would be covered if the calls with -4 and 52 at 0, 0 had drawn a card.
    EXPECT_TRUE(near(dc.GetPixel(3, 3), green)) << "class " << sc;
    EXPECT_TRUE(near(dc.GetPixel(bmp.Width() - 3, 5), green));
    // The card face is light in the middle of the last card and at a strip's edge.
    EXPECT_GT(dc.GetPixel(20 + 12 * step + s.card_width - 6, 20 + s.card_height / 2).Red(), 150);
    // Two pixels before the second card begins, so this is the visible strip of the first card
    // near its bottom edge.
    EXPECT_GT(dc.GetPixel(20 + step - 2, 20 + s.card_height - 4).Green(), 150);
    EXPECT_GE(s.card_width, 30);
    EXPECT_LE(s.card_width, s.card_max_width);
    EXPECT_LE(s.card_height, s.card_max_height);
  }
}

TEST_F(Drawing, SmallPicturesAreRaisedTo30By40) {
  std::string root = shot_dir() + "/../tiny-cards";
  std::string dir = root + "/LIB/32/TINY-E";
  // mkdir makes one level at a time, so the parents come first. Folders left by an earlier run
  // just make it fail, which is why the results are not looked at.
  mkdir(root.c_str(), 0755);
  mkdir((root + "/LIB").c_str(), 0755);
  mkdir((root + "/LIB/32").c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  owl::TBitmap tiny(20, 24);
  // Pictures of 20 x 24 lie below the least size in both directions, so width and height must both
  // be raised.
  for (int id = 1; id <= 52; id++) ASSERT_TRUE(tiny.SavePng((dir + "/" + std::to_string(id) + ".png").c_str()));
  set_install_dir(root.c_str());
  card_set set;
  load_card_set(set, "TINY-E", 1, 0);
  EXPECT_EQ(view_card_size().card_width, 30);
  EXPECT_EQ(view_card_size().card_height, 40);
  // The back has the raised width too, although the folder holds just the 52 faces.
  EXPECT_EQ(set.back->Width(), 30);
}

TEST_F(Drawing, FontKindsAndFormattedLine) {
  // Kinds outside the table, whether negative or too large, share the font of kind 0.
  EXPECT_EQ(get_text_font(28), get_text_font(0));
  EXPECT_EQ(get_text_font(-1), get_text_font(0));
  EXPECT_EQ(get_text_font(255), get_text_font(0));
  EXPECT_NE(get_text_font(22), get_text_font(23));
  owl::TBitmap bmp(400, 60);
  owl::TMemoryDC dc(bmp);
  dc.FillSolidRect(owl::TRect(0, 0, 400, 60), owl::TColor::White);
  dc.SetBkMode(owl::TRANSPARENT);
  select_text_font(dc, 9, KIND_UNKNOWN);
  select_text_color(dc, 0, KIND_UNKNOWN);
  // The result is the x where the line ends, not its width; as this one starts at 0, the two are
  // the same.
  int plain = draw_formatted_line(dc, 1, "Hearts", 9, 0, 0, 400, 0);
  // The code \cr switches to red and \sh draws a heart. The line starts at 10 and holds more than
  // the plain word, so it must end beyond 10 + plain.
  int x = draw_formatted_line(dc, 1, "Red \\crHearts\\sh", 9, 0, 10, 400, 20);
  EXPECT_GT(x, 10 + plain);
  // Some pixels of the second segment are red.
  int red = 0;
  for (int yy = 20; yy < 40; yy++)
    for (int xx = 10; xx < x; xx++) {
      owl::TColor c = dc.GetPixel(xx, yy);
      if (c.Red() > 150 && c.Green() < 80) red++;
    }
  EXPECT_GT(red, 10);
  std::string long_line(200, 'm');
  // A line is cut at 127 characters: 200 letters end at the same x as 127.
  int w127 = draw_formatted_line(dc, 1, std::string(127, 'm').c_str(), 9, 0, 0, 400, 40);
  EXPECT_EQ(draw_formatted_line(dc, 1, long_line.c_str(), 9, 0, 0, 400, 40), w127);
  // With 2 as the second argument an empty line ends at the right edge, here 400.
  EXPECT_EQ(draw_formatted_line(dc, 2, "", 9, 0, 0, 400, 40), 400);
}

// The symbol kind's arrow codes draw the Unicode arrows.
TEST_F(Drawing, SymbolArrowsAreUnicodeArrows) {
  owl::TBitmap a(200, 40), b(200, 40);
  owl::TMemoryDC da(a), db(b);
  for (owl::TMemoryDC* d : {&da, &db}) {
    d->FillSolidRect(owl::TRect(0, 0, 200, 40), owl::TColor::White);
    d->SetBkMode(owl::TRANSPARENT);
  }
  // One side goes through the program's font selection with the symbol kind's byte codes, the
  // other takes the same font and writes the arrows as wide characters. The two pictures must
  // agree pixel by pixel.
  select_text_font(da, 27, KIND_UNKNOWN);
  da.TextOut(5, 5, "\xEF\xF1\xF0\xF2");
  db.SelectObject(*get_text_font(27));
  db.TextOutW(5, 5, L"\u21E6\u21E7\u21E8\u21E9");  // left, up, right, down
  // Two blank pictures would agree as well, so black pixels are counted to prove that something
  // was drawn.
  int dark = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 200; x++) {
      ASSERT_EQ(da.GetPixel(x, y).Rgb(), db.GetPixel(x, y).Rgb()) << x << "," << y;
      if (da.GetPixel(x, y).Rgb() == 0) dark++;
    }
  EXPECT_GT(dark, 40);
}

TEST_F(Drawing, BidStylesEndWithTheCallersKinds) {
  edit_screen_layout().screen_class = 2;
  edit_screen_layout().height_step = 4;
  owl::TBitmap bmp(300, 40);
  owl::TMemoryDC dc(bmp);
  dc.FillSolidRect(owl::TRect(0, 0, 300, 40), owl::TColor::White);
  select_text_font(dc, 0, KIND_UNKNOWN);
  // draw_bid returns the width it used, not the x where it ended, which is why the scan below runs
  // from 100 to 100 + w2.
  int w1 = draw_bid(dc, make_call(3, HEARTS), 0, 0, 0, 0, ' ');
  int w2 = draw_bid(dc, make_call(1, NOTRUMP), 100, 0, 0, 0, '~');
  int w3 = draw_bid(dc, CALL_PASS, 200, 0, 0, 0, 'L');
  EXPECT_GT(w1, char_width() + 2 * screen_class());
  EXPECT_GT(w2, w1 / 2);
  EXPECT_GT(w3, 0);
  bmp.SavePng((shot_dir() + "/bids.png").c_str());
  // Looks for blue within the notrump bid alone, whose box starts at x 100.
  int nt_blue = 0;
  for (int yy = 0; yy < 40; yy++)
    for (int xx = 100; xx < 100 + w2; xx++) {
      owl::TColor c = dc.GetPixel(xx, yy);
      if (c.Blue() > 90 && c.Red() < 60) nt_blue++;
    }
  EXPECT_GT(nt_blue, 5);
}

TEST_F(Drawing, TextCallWidths) {
  edit_screen_layout().screen_class = 2;
  edit_screen_layout().height_step = 4;
  edit_screen_layout().expl_pos = 2;
  owl::TBitmap bmp(300, 40);
  owl::TMemoryDC dc(bmp);
  select_text_font(dc, 0, KIND_UNKNOWN);
  auto width = [&](const std::string& t) { return dc.GetTextExtent(t.c_str()).cx; };
  // S stands for the screen class set above; the offsets and gaps of the text styles grow with it,
  // so 2S + 1 is 5 and S + 2 is 4.
  const int S = 2;
  // Pass in the list style: offset 2S + 1, " " + the call text, then S + 2 and a blank.
  int pass_l = draw_bid(dc, CALL_PASS, 0, 0, 0, 0, 'L');
  EXPECT_EQ(pass_l, 2 * S + 1 + width(std::string(" ") + get_call_text(CALL_PASS, 'Q')) + S + 2 + width(" "));
  // 255 is no call and shows as a question mark with the same offset and gap as a pass.
  int unknown = draw_bid(dc, 255, 0, 0, 0, 0, 'B');
  EXPECT_EQ(unknown, 2 * S + 1 + width(" ? ") + S + 2 + width(" "));
  // Twelve points in a box: offset 0, the text with " P".
  int points = draw_bid(dc, 204, 0, 0, 0, 0, 'B');
  EXPECT_EQ(points, width(std::string(" ") + get_call_text(204, 's') + " P") + S + 2 + width(" "));
  // The table style ends with its own character, and nothing for 0.
  int with_tilde = draw_bid(dc, make_call(1, NOTRUMP), 0, 0, 0, 0, '~');
  int with_none = draw_bid(dc, make_call(1, NOTRUMP), 0, 0, 0, 0, 0);
  EXPECT_GT(with_tilde, with_none);
}

TEST_F(Drawing, PrintingFlag) {
  EXPECT_FALSE(is_printing());
  set_printing_flag();
  EXPECT_TRUE(is_printing());
  clear_printing_flag();
  EXPECT_FALSE(is_printing());
}

}  // namespace

namespace {

// A window without a parent that gives labels and logos a place to be created and painted in. Its
// children are made before Create, which then creates them along with it.
class Host : public owl::TWindow {
 public:
  Host() : owl::TWindow(nullptr, "host") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 20;
    Attr.Y = 20;
    Attr.W = 400;
    Attr.H = 200;
    SetBkgndColor(owl::TColor(224, 224, 224));
  }
};

TEST_F(Drawing, StaticTextPlacementAndCodes) {
  edit_screen_layout().char_height = 16;
  // The arguments are the top and bottom edges. From 10 to 26 is 16 pixels, the character height,
  // so the text stays at the top; from 10 to 32 is 22, 6 more than needed, and moves it down by 1.
  EXPECT_EQ(TMStatic::TextTop(10, 26), 10);   // as tall as the system text
  EXPECT_EQ(TMStatic::TextTop(10, 46), 14);   // 20 taller: 4 down at most
  EXPECT_EQ(TMStatic::TextTop(10, 32), 11);
  Host host;
  auto* label = new TMStatic(&host, 100, "Open \\crred\\cn \\sh", 10, 10, 300, 30, 9);
  ASSERT_TRUE(host.Create());
  label->Invalidate(true);
  label->UpdateWindow();
  // Lets pending window messages run before the buffer is read.
  owl::pump_for(100);
  // The code \cr in the label's text must have turned into colour; codes shown as plain letters
  // would leave no red.
  int red = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 300; x++) {
      owl::TColor c = label->GetBufferPixel(x, y);
      if (c.Red() > 150 && c.Green() < 60) red++;
    }
  EXPECT_GT(red, 10);
  // The child goes first, as the host ends with this scope.
  delete label;
}

// A label for a template's static control takes its place and its text.
TEST_F(Drawing, StaticTextTakesTheTemplateControlsPlace) {
  owl::TModule library((std::string(ZB_SOURCE_DIR_PATH) + "/tests/platform/data/LIB/ENG").c_str());
  owl::TDialog dlg(nullptr, 120, &library);
  // This form takes an id and a font kind but no text or place; both are filled in from the
  // template's control of that id when the dialog is created.
  auto* label = new TMStatic(&dlg, 1210, 9);
  auto* extra = new TMStatic(&dlg, 1299, 9);  // no such control in the template
  ASSERT_TRUE(dlg.Create());
  owl::TRect place;
  ASSERT_TRUE(dlg.GetTemplateItemRect(1210, place));
  EXPECT_EQ(label->GetText(), "Caption");
  EXPECT_EQ(label->GetPosition(), place.TopLeft());
  EXPECT_EQ(label->GetClientRect().Size(), place.Size());
  // For an id the template does not hold there is nothing to show, and the call says so.
  EXPECT_FALSE(dlg.ShowTemplateItem(1299, SW_SHOW));
  EXPECT_EQ(extra->GetText(), "");
  dlg.Destroy();
}

TEST_F(Drawing, LogoNamesAndPicture) {
  Host host;
  auto* logo = new TLogo(&host, 101, "ZBLOGO");
  auto* same = new TLogo(&host, 102, "ZBLOGO.bMp");
  auto* shortname = new TLogo(&host, 103, "ab");
  // A bare name gets the extension added, a name that already ends in it keeps it in whatever case
  // it is written, and the two-letter name is left as it stands.
  EXPECT_STREQ(logo->GetBitmapPath(), "LIB\\BITMAPS\\ZBLOGO.BMP");
  EXPECT_STREQ(same->GetBitmapPath(), "LIB\\BITMAPS\\ZBLOGO.bMp");
  EXPECT_STREQ(shortname->GetBitmapPath(), "LIB\\BITMAPS\\ab");
  EXPECT_EQ(logo->GetColorCount(), 0);  // 24-bit picture: no colour table
  // A negative count is what the two-letter name yields, so it can be told from the 0 of a picture
  // without a colour table.
  EXPECT_EQ(shortname->GetColorCount(), -9);
  logo->Attr.X = 0;
  logo->Attr.Y = 0;
  logo->Attr.W = 300;
  logo->Attr.H = 120;
  ASSERT_TRUE(host.Create());
  logo->Invalidate(true);
  logo->UpdateWindow();
  owl::pump_for(100);
  // Centred: the table green shows in the middle.
  owl::TColor mid = logo->GetBufferPixel(150, 60 - 30);
  EXPECT_TRUE(near(mid, owl::TColor(0, 128, 112)) || near(mid, owl::TColor(255, 255, 224), 60));
  EXPECT_TRUE(near(logo->GetBufferPixel(42, 95), owl::TColor(0, 128, 112)));
  delete logo;
  delete same;
  delete shortname;
}

}  // namespace

// Declared outside the unnamed namespace on purpose: inside it this would name a different
// variable, and the tests would not link to the real one.
extern char fake_cards_pref;

namespace {

TEST_F(Drawing, SelfDrawnFacesAndBacks) {
  edit_screen_layout().screen_class = 2;
  edit_screen_layout().screen_height = 1024;
  edit_screen_layout().expl_pos = 1;
  // The preference is set before the sets are loaded, because loading decides whether the faces
  // are painted or taken from pictures.
  fake_cards_pref = 'C';
  free_card_sets();
  load_card_sets();
  // Whole number arithmetic: 78 * 3 / 4 is 234 / 4, which gives 58.
  EXPECT_EQ(main_card_size().card_width, 78 * 3 / 4);
  EXPECT_EQ(main_card_size().rank_height_2, 25);
  EXPECT_EQ(view_card_size().rank_top, 6);
  EXPECT_EQ(print_card_size().card_width, 78);  // the print set keeps its pictures
  edit_screen_layout().layout_main.card_step_ns = 18;
  owl::TBitmap bmp(360, 130);
  {
    owl::TMemoryDC dc(bmp);
    dc.FillSolidRect(owl::TRect(0, 0, 360, 130), owl::TColor(0, 128, 112));
    // Ace, king, queen, jack and ten in changing suits, 18 pixels apart, so the painted corners
    // can be seen on overlapped cards.
    for (int i = 0; i < 5; i++)
      draw_card(dc, card_code(12 - i, i % 4), owl::TPoint(10 + i * 18, 10), 1, i == 4);
    draw_card(dc, card_code(8, HEARTS), owl::TPoint(160, 10), 0, true);
    draw_card_back(dc, owl::TPoint(250, 10), 0, true);
  }
  bmp.SavePng((shot_dir() + "/self-drawn.png").c_str());
  owl::TMemoryDC dc(bmp);
  // The painted face is white; the back carries its frame colour.
  EXPECT_TRUE(near(dc.GetPixel(160 + 40, 10 + 90), owl::TColor::White, 10));
  EXPECT_TRUE(near(dc.GetPixel(250 + 1, 10 + 20), owl::TColor(192, 192, 192), 10));
  // The role pictures follow the preference at once; the sets are not loaded again before the
  // sizes are asked for.
  fake_cards_pref = 'A';
  int w, h;
  get_role_picture_size(13, &w, &h);
  EXPECT_EQ(w, 20);
  get_role_picture_size(12, &w, &h);
  EXPECT_EQ(h, 28);  // a screen above 800 pixels: ROLE-28
  EXPECT_EQ(main_card_size().role_height, 28);
}

TEST_F(Drawing, SuitSymbolPlacement) {
  owl::TBitmap bmp(100, 60);
  owl::TMemoryDC dc(bmp);
  dc.FillSolidRect(owl::TRect(0, 0, 100, 60), owl::TColor::White);
  select_text_font(dc, 9, KIND_UNKNOWN);
  select_text_color(dc, 2, KIND_UNKNOWN);
  // The last argument asks for the width alone. It must equal the width returned by the real
  // drawing, since callers could otherwise not place what follows.
  int measured = draw_suit_symbol(dc, HEARTS, 10, 10, 9, 2, false, 0, true);
  EXPECT_GT(measured, 0);
  EXPECT_EQ(dc.GetPixel(12, 20).Rgb(), RGB(255, 255, 255));  // measuring draws nothing
  EXPECT_EQ(draw_suit_symbol(dc, HEARTS, 10, 10, 9, 2, false, 0, false), measured);
  // The colour kind chosen above is 2, so red here shows that the heart brings its own colour.
  int red = 0;
  for (int y = 0; y < 60; y++)
    for (int x = 10; x < 10 + measured; x++) {
      owl::TColor c = dc.GetPixel(x, y);
      if (c.Red() > 150 && c.Green() < 60) red++;
    }
  EXPECT_GT(red, 10);
  // The caller's colour is back: a following text is green.
  dc.TextOut(50, 10, "W");
  // The W at 50 is written without choosing a colour again, so green pixels prove that the symbol
  // put the caller's colour back.
  int green = 0;
  for (int y = 10; y < 30; y++)
    for (int x = 50; x < 70; x++) {
      owl::TColor c = dc.GetPixel(x, y);
      if (c.Green() > 90 && c.Red() < 60) green++;
    }
  EXPECT_GT(green, 5);
}

}  // namespace
