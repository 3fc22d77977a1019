// The formatted-text renderer, text windows, choice buttons and the Monitor.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <unistd.h>
#include "../platform/window_pictures.h"
#include "app/monitor_window.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "tests/support/file_text.h"
#include "tests/support/screenshots.h"
#include "tests/support/temp_install.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/formatted_text.h"
#include "winkit/layout.h"
#include "winkit/printing.h"
#include "winkit/text_window.h"

namespace {

// Each test starts from a white 600 by 80 bitmap, columns of 8 pixels and lines of 20, with
// language, colours, fonts and the printing flag reset. The renderer keeps its colour and font
// from one call to the next, so without SetUp the tests would depend on their order. bmp is
// declared before dc so that it is destroyed after the DC that draws on it.
struct Render : ::testing::Test {
  owl::TBitmap bmp{600, 80};
  std::unique_ptr<owl::TMemoryDC> dc;
  void SetUp() override {
    owl::platform_init_for_tests();
    reset_language_state();
    reset_named_colors();
    reset_text_fonts();
    clear_printing_flag();
    edit_screen_layout().char_width = 8;
    edit_screen_layout().char_height = 16;
    edit_screen_layout().screen_class = 3;
    edit_screen_layout().font_step = 0;
    dc.reset(new owl::TMemoryDC(bmp));
    dc->FillSolidRect(owl::TRect(0, 0, 600, 80), owl::TColor::White);
    set_formatted_text_state(0, 0, 0, nullptr);
  }
  // Column of the black frame of a box drawn behind the text's escapes.
  int box_left(const char* text, int x) {
    // A fresh white ground, because several calls share one bitmap and the frame of an earlier box
    // could otherwise be found first.
    dc->FillSolidRect(owl::TRect(0, 0, 600, 80), owl::TColor::White);
    std::string t = std::string(text) + "\\r{a1}";
    int f;
    draw_formatted_text(*dc, x, 30, t.c_str(), true, &f);
    // Row 34 is four pixels below the y passed to the renderer, so it cuts through the box's left
    // edge rather than its top edge. The result is -1 when the row has no pure black pixel.
    for (int xx = 0; xx < 600; xx++)
      if (dc->GetPixel(xx, 34).Rgb() == 0) return xx;
    return -1;
  }
};

// The return value is the number of characters consumed, so a caller can add it to the pointer to
// reach the next line. f receives the line's height in tenths of a line: 10 for a plain line, 15
// after \v15.
TEST_F(Render, LinesAndReturns) {
  int f = 0;
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "", true, &f), 0);
  EXPECT_EQ(f, 10);
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "abc", true, &f), 3);
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "abc" + 3, true, &f), 0);
  const char* crlf = "a\r\nb";
  // The line ends with the \r, two characters in. The \n left behind is then consumed by a call of
  // its own, which returns 1.
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, crlf, true, &f), 2);
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, crlf + 2, true, &f), 1);
  // Two letters, four characters of escape, two letters and the newline make 9; the x belongs to
  // the next line.
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "ab\\v15cd\nx", true, &f), 9);
  EXPECT_EQ(f, 15);
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "\\", true, &f), 1);  // a lone backslash ends safely
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "\\p", true, &f), 2);
  EXPECT_EQ(draw_formatted_text(*dc, 0, 0, "\\r{a1", true, &f), 5);
}

TEST_F(Render, EscapeTable) {
  // \5 moves to the next multiple of five columns, 40 pixels. From 7 that is 40, and a pen already
  // standing on 40 goes on to 80 instead of staying.
  EXPECT_EQ(box_left("\\5", 7), 40);
  EXPECT_EQ(box_left("\\5", 40), 80);
  EXPECT_EQ(box_left("\t", 7), 32);
  // \b goes back one column of 8 pixels, 20 to 12, and the escaped blank goes forward half a
  // column, 20 to 24.
  EXPECT_EQ(box_left("\\b", 20), 12);
  EXPECT_EQ(box_left("\\ ", 20), 24);
  // With a font step the column position grows: 50 is expected, more than five plain columns of 8.
  // The step goes back to 0 because the checks that follow share this layout.
  edit_screen_layout().font_step = 2;
  EXPECT_EQ(box_left("\\p05", 5), 50);
  edit_screen_layout().font_step = 0;
  // The width of A depends on the font, so it is measured here and used as the reference. Hex 41
  // and octal 101 are both code 65, the letter A, and have to move the pen equally far.
  int a = box_left("A", 10);
  EXPECT_GT(a, 10);
  EXPECT_EQ(box_left("\\x41", 10), a);
  EXPECT_EQ(box_left("\\o101", 10), a);
  EXPECT_EQ(box_left("\\A", 10), a);  // no strain letter: the letter itself
  EXPECT_EQ(box_left("\\cr", 10), 10);  // colours do not move the pen
  EXPECT_EQ(box_left("\\xZZ", 10), box_left("?", 10));
  EXPECT_EQ(box_left("\\q{Ok}", 10), box_left("{Ok}", 10));  // no button window: the label as text
}

// Compares the escape's output pixel by pixel with a second bitmap, on which the same four arrows
// are drawn directly as Unicode characters in text font 27 at the same position.
TEST_F(Render, SymbolFontEscapeDrawsArrows) {
  int f;
  draw_formatted_text(*dc, 5, 5, "\\fW\xEF\xF1\xF0\xF2", true, &f);  // left, up, right, down
  owl::TBitmap ref(600, 80);
  owl::TMemoryDC rdc(ref);
  rdc.FillSolidRect(owl::TRect(0, 0, 600, 80), owl::TColor::White);
  rdc.SelectObject(*get_text_font(27));
  rdc.SetBkMode(owl::TRANSPARENT);
  rdc.TextOutW(5, 5, L"\u21E6\u21E7\u21E8\u21E9");
  // Two blank bitmaps would also be equal; counting the black pixels proves that arrows were
  // drawn.
  int dark = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 200; x++) {
      ASSERT_EQ(dc->GetPixel(x, y).Rgb(), rdc.GetPixel(x, y).Rgb()) << x << "," << y;
      if (rdc.GetPixel(x, y).Rgb() == 0) dark++;
    }
  EXPECT_GT(dark, 40);
}

TEST_F(Render, ColourAndFontCodesPersist) {
  int f;
  draw_formatted_text(*dc, 0, 0, "\\crred\\fBbold", true, &f);
  EXPECT_EQ(get_formatted_colour_kind(), 1);
  EXPECT_EQ(get_formatted_font_kind(), 6);
  draw_formatted_text(*dc, 0, 0, "\\fx", true, &f);
  EXPECT_EQ(get_formatted_font_kind(), 0);  // the base kind
  // The printing flag is shared state and takes part in choosing the font, so it is cleared right
  // after this one call.
  set_printing_flag();
  draw_formatted_text(*dc, 0, 0, "\\fb", true, &f);
  EXPECT_EQ(get_formatted_font_kind(), 25);
  clear_printing_flag();
  // The first call left the colour kind at 1. It must be back at 0 here, or the last check could
  // not tell an ignored \cr from an old colour.
  set_formatted_text_state(0, 0, 0, nullptr);
  draw_formatted_text(*dc, 0, 0, "\\cr", false, &f);  // not interpreted
  EXPECT_EQ(get_formatted_colour_kind(), 0);
}

TEST_F(Render, BoxSizes) {
  int f;
  dc->FillSolidRect(owl::TRect(0, 0, 600, 80), owl::TColor::White);
  draw_formatted_text(*dc, 10, 20, "\\r{w20h5}", true, &f);
  // 2 columns wide, half a line high (line height 3 + 16 + 1 = 20), framed.
  EXPECT_EQ(dc->GetPixel(10, 20).Rgb(), 0u);
  // w and h count tenths: w20 is 2 columns, 16 pixels, and h5 is half of 20, 10 pixels. From (10,
  // 20) the last column is therefore 25 and the last row 29, the corner tested here; column 26
  // lies outside.
  EXPECT_EQ(dc->GetPixel(10 + 15, 20 + 9).Rgb(), 0u);
  EXPECT_NE(dc->GetPixel(10 + 16, 25).Rgb(), 0u);
  dc->FillSolidRect(owl::TRect(0, 0, 600, 80), owl::TColor::White);
  draw_formatted_text(*dc, 0, 20, "\\r{}", true, &f);  // 44 columns, one line, no frame
  EXPECT_EQ(dc->GetPixel(0, 20).Rgb(), RGB(255, 255, 255));
}

TEST(ChoiceButtons, EscapeOptionsAndWidths) {
  struct Case { const char* text; int style; const char* label; int width; };
  const Case cases[] = {
    {"q{Ok}", 0, "Ok", 7},          {"q:cf{Wrong}", 1, "Wrong", 7}, {"q:co{Yes}", 2, "Yes", 7},
    {"q:cx{A}", 0, "A", 7},         {"q:co:cf{A}", 1, "A", 7},      {"q", 0, "Button???", 9},
    {"q{}", 0, "Button???", 9},     {"q{abcdefghijk}", 0, "abcdefghijk", 11},
    {"q{abcdefghijklmn}", 0, "abcdefghijklmn", 13},
    {"q{abcdefghijklmnopqrs}", 0, "abcdefghijklmnopqrs", 17}, {"q:", 0, "Button???", 9},
    {"q:c", 0, "Button???", 9},
  };
  for (const Case& c : cases) {
    choice_button_spec s;
    parse_choice_button(c.text, &s);
    EXPECT_EQ(s.colour_style, c.style) << c.text;
    EXPECT_STREQ(s.label, c.label) << c.text;
    EXPECT_EQ(s.width_chars, c.width) << c.text;
  }
  choice_button_spec s;
  parse_choice_button(("q{" + std::string(20, 'x') + "}").c_str(), &s);
  EXPECT_EQ(s.width_chars, 18);
  parse_choice_button(("q{" + std::string(40, 'x') + "}").c_str(), &s);
  EXPECT_EQ(s.width_chars, 29);
  // A label of 300 characters is cut to 127, still ended by a zero, so strlen may be used on it.
  parse_choice_button(("q{" + std::string(300, 'x') + "}").c_str(), &s);
  EXPECT_EQ(strlen(s.label), 127u);
}

TEST(TextWindows, HeightUnits) {
  EXPECT_EQ(TMultiTextWindow::TextUnits(nullptr), 10);
  EXPECT_EQ(TMultiTextWindow::TextUnits("a\nb\nc"), 30);
  // 15 units for the line holding \v15 and 10 for the empty line after the final newline.
  EXPECT_EQ(TMultiTextWindow::TextUnits("ab\\v15cd\n"), 25);
}

TEST(Monitor, Trimming) {
  // Static, because a buffer of more than 250000 bytes is too much for the stack; it also starts
  // as zeros, so the letters filled in below are followed by a terminator.
  static char buf[MONITOR_BUFFER_SIZE];
  int len = 250000;
  memset(buf, 'a', len);
  std::string line(7000, 'b');
  append_bounded_log(buf, &len, line.c_str());
  // 250000 + 7000 - 64000 = 193000: the oldest 64000 characters go and the new line stands whole
  // at the end.
  EXPECT_EQ(len, 193000);
  EXPECT_EQ(buf[len - 1], 'b');
  EXPECT_EQ(buf[len], 0);
  // Here the old text is shorter than the 64000 dropped above, so all 60000 characters go and the
  // new text starts at index 0.
  len = 60000;
  std::string big(200000, 'c');
  append_bounded_log(buf, &len, big.c_str());
  EXPECT_EQ(len, 200000);
  EXPECT_EQ(buf[0], 'c');
  len = 0;
  std::string huge(300000, 'd');
  append_bounded_log(buf, &len, huge.c_str());
  // A text too big even for an empty buffer is cut, leaving one byte for the terminating zero.
  EXPECT_EQ(len, MONITOR_BUFFER_SIZE - 1);
}

// The log sink is a plain function without an object of its own, so what it receives is collected
// in this variable. A test clears it before use.
std::string captured;
void capture_log(const char* text, bool) { captured += text; }

TEST(TextWindows, MarkupAndChoiceButtonsOnScreen) {
  owl::platform_init_for_tests();
  reset_named_colors();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;
  edit_screen_layout().main_frame_rect = {0, 0, 1200, 900};
  const char* text =
      "\\fBFormatted text\\fx with \\crred\\cn, \\cggreen\\cn and \\cbblue\\cn words\n"
      "Suits: \\sS \\sH \\sD \\sC  Tab\\5stop\\p40column\n"
      "\\r{ah}\\p02Heading box\n"
      "Choose: \\q:co{Yes} \\q:cf{No} \\q{Later}\n"
      "Monitor lines keep \\cr as text.";
  TMultiTextWindow* w = create_text_window(TW_HELP, false, "Help", text);
  ASSERT_TRUE(w->IsWindow());
  EXPECT_EQ(w->GetChoiceButtonCount(), 0);  // made before the window existed
  // The same text once more: now that the window exists, SetText can make the three buttons as its
  // children.
  w->SetText(text, false);
  ASSERT_EQ(w->GetChoiceButtonCount(), 3);
  EXPECT_STREQ(w->GetChoiceButton(0)->GetLabel(), "Yes");
  EXPECT_EQ(w->GetChoiceButton(0)->ColourStyle, 2);
  EXPECT_EQ(w->GetChoiceButton(1)->ColourStyle, 1);
  // Button ids count up from 1201 in text order, so the third one is 1203.
  EXPECT_EQ(w->GetChoiceButton(2)->GetId(), 1203);
  // The indexes run from 0 to 2, so 3 has no button behind it; the call still has to return a
  // value.
  EXPECT_EQ(w->PlaceButton(3, 0, 0), 40);
  w->Invalidate(true);
  w->UpdateWindow();
  for (int i = 0; i < 3; i++) {
    w->GetChoiceButton(i)->Invalidate(true);
    w->GetChoiceButton(i)->UpdateWindow();
  }
  owl::pump_for(200);
  // The buttons stand on line 4 (3 lines of 20 pixels below the first line), side by side.
  owl::TPoint p0 = w->GetChoiceButton(0)->GetPosition(), p1 = w->GetChoiceButton(1)->GetPosition();
  // "Choose:" is the fourth line and the text starts one line down, which gives 4 lines of 20
  // pixels plus the 3 pixels of space above the letters: 83.
  EXPECT_EQ(p0.y, 4 * 20 + 3);
  EXPECT_EQ(p1.y, p0.y);
  // A button is at least 7 columns of 8 pixels wide, so the second has to start more than 56
  // pixels to the right of the first.
  EXPECT_GT(p1.x, p0.x + 7 * 8);
  // Background of kind 0 is BG_HELP; the red word has red pixels.
  EXPECT_EQ(w->GetBufferPixel(w->GetClientRect().right - 3, w->GetClientRect().bottom - 3).Rgb(),
            RGB(192, 224, 192));
  int red = 0;
  // Rows 20 to 39 are the first text line, where the red word stands. The background cannot be
  // counted as red, since its green value is 224.
  for (int y = 20; y < 40; y++)
    for (int x = 5; x < 400; x++) {
      owl::TColor c = w->GetBufferPixel(x, y);
      if (c.Red() > 150 && c.Green() < 60 && c.Blue() < 60) red++;
    }
  EXPECT_GT(red, 10);
  // A screenshot of the window with its buttons.
  EXPECT_TRUE(back_buffer_picture(*w).SavePng(shot_dir() + "/text-window.png"));
  // Pressing the first button reaches the window as command 1201.
  reset_log_state();
  set_log_channel_flags(LOG_DEBUG, 1, true, false, false);
  set_log_monitor_sink(capture_log);
  captured.clear();
  TChoiceButton* yes = w->GetChoiceButton(0);
  // Space pressed and released is a click for a button. The command is posted to the window, so
  // the queue has to be delivered before the log is looked at.
  yes->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  yes->SendMessage(WM_KEYUP, VK_SPACE, 0);
  owl::deliver_posted_messages();
  EXPECT_NE(captured.find("- mtext button 01"), std::string::npos) << captured;
  // The sink is shared by the whole program; it is taken out so that later log lines no longer
  // reach captured.
  set_log_monitor_sink(nullptr);
  delete_text_window(w);
}

// The window as the X server shows it: frame client with the scroll bar,
// the print button and the choice buttons.
// A framed text window shown and painted, as the screen has it.
rgb_picture shown_picture(TMultiTextWindow* w) {
  // The order matters: the frame has to be on the screen before the window is painted, and the
  // pump after UpdateWindow gives the drawing time to arrive before the pixels are read back. The
  // window must have a frame, which the callers check first.
  w->GetFrame()->Show(SW_SHOW);
  owl::pump_for(400);
  w->Invalidate(true);
  w->UpdateWindow();
  owl::pump_for(300);
  return screen_picture(*w);
}

TEST(TextWindows, OnTheScreenWithScrollBarAndPrintButton) {
  owl::platform_init_for_tests();
  reset_named_colors();
  reset_text_fonts();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;
  edit_screen_layout().main_frame_rect = {0, 0, 1000, 800};
  std::string text =
      "\\fBHelp\\fx on \\crcolours\\cn and suits \\sS\\sH\\sD\\sC\n"
      "\\r{a1}\\p02A boxed line\n"
      "Answer: \\q:co{Yes} \\q:cf{No}\n";
  // With the three lines above this makes 40 lines, 800 pixels at 20 each. That is the full height
  // of the main frame, so the text cannot fit and has to scroll.
  for (int i = 4; i <= 40; i++) text += "line " + std::to_string(i) + "\n";
  reset_texts_state();
  // The staged texts in a folder of the test's own: the staged tree stays untouched.
  TempInstall install;
  // The file has to be in the temporary installation before load_text_files looks for it.
  install.write("LIB/STRINGS/ZT-S-E.INP", read_file(std::string(ZB_ROOT_PATH) + "/LIB/STRINGS/ZT-S-E.INP"));
  ASSERT_EQ(load_text_files(), 0);
  TMultiTextWindow* w = create_text_window(TW_HELP, true, "Help", text.c_str());
  w->SetText(text.c_str(), false);  // now the buttons are made
  ASSERT_NE(w->GetFrame(), nullptr);
  rgb_picture img = shown_picture(w);
  EXPECT_GT(w->Scroller->YRange, 0);
  ASSERT_GT(img.width, 0);
  EXPECT_TRUE(img.SavePng(shot_dir() + "/text-window-screen.png"));
  auto is_bg = [&](int x, int y) { return img.At(x, y) == owl::TColor(192, 224, 192); };
  EXPECT_TRUE(is_bg(img.width / 2, img.height - 10));
  // The scroll bar at the right edge, the print button left of it at the top.
  int client_w = w->GetClientRect().Width();
  EXPECT_LT(client_w, img.width);
  EXPECT_FALSE(is_bg(img.width - 3, img.height / 2));
  // The print button is 10 columns, 80 pixels, wide and ends at the client's right edge. The first
  // probe lies 10 pixels inside it, the second 4 pixels to its left.
  EXPECT_FALSE(is_bg(client_w - 10 * 8 + 10, 8));
  EXPECT_TRUE(is_bg(client_w - 10 * 8 - 4, 30));
  // The green choice button on line 3 has its green outline.
  owl::TPoint yes = w->GetChoiceButton(0)->GetPosition();
  EXPECT_EQ(yes.y, 3 * 20 + 3);
  int green = 0;
  // Follows one pixel row just below the button's top edge across its 7 columns, 56 pixels; more
  // than 20 green ones mean an outline and not a stray letter.
  for (int x = yes.x; x < yes.x + 7 * 8; x++)
    if (img.At(x, yes.y + 1).Green() > 100 && img.At(x, yes.y + 1).Red() < 80) green++;
  EXPECT_GT(green, 20);
  delete_text_window(w);
}

TEST(TextWindows, AHelpWindowIsAsWideAsItsWidestLine) {
  owl::platform_init_for_tests();
  reset_named_colors();
  reset_text_fonts();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;  // line height 20
  edit_screen_layout().screen_width = 1600;
  edit_screen_layout().main_frame_rect = {0, 0, 1000, 800};
  const std::string text =
      "Short\n"
      "A help line as the topics are written, seventy to eighty characters long: end.\n";
  TMultiTextWindow* w = create_text_window(TW_HELP, false, "Help", text.c_str());
  ASSERT_NE(w->GetFrame(), nullptr);
  rgb_picture img = shown_picture(w);
  ASSERT_GT(img.width, 0);
  EXPECT_TRUE(img.SavePng(shot_dir() + "/help-window-wide-line.png"));
  // The long line (the second, rows 40 to 59) ends inside the client area,
  // well past the width of a window of 57 characters.
  int client_w = w->GetClientRect().Width(), right = 0;
  // right becomes the last column in the second line's rows that differs from the background. It
  // has to exceed 416, so the line really needs more than the usual 456 pixels, and to stop a full
  // column short of the client's edge, so nothing is cut off.
  for (int y = 40; y < 60 && y < img.height; y++)
    for (int x = 0; x < client_w && x < img.width; x++)
      if (img.At(x, y) != owl::TColor(192, 224, 192)) right = std::max(right, x);
  EXPECT_GT(right, 57 * 8 - 40);
  EXPECT_LT(right, client_w - 8);
  delete_text_window(w);
  // A text of short lines keeps the usual width.
  TMultiTextWindow* narrow = create_text_window(TW_HELP, false, "Help", "Short\nlines");
  EXPECT_EQ(narrow->Attr.W, 57 * 8);
  delete_text_window(narrow);
}

std::string syserr_seen;

TEST(Monitor, OpensWithTheFirstLineAndNeverReenters) {
  owl::platform_init_for_tests();
  reset_log_state();
  reset_monitor();
  // The test makes no window itself. With this sink in place the first logged line has to open the
  // Monitor and also appear in it.
  install_monitor_log_sink();
  // Debug lines go to the screen too: the window's own lines must not recurse.
  set_log_channel_flags(LOG_DEBUG, 1, true, false, false);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
  log_message(LOG_SYSERR, "first error %d\n", 42);
  TMultiTextWindow* monitor = get_monitor_window();
  ASSERT_NE(monitor, nullptr);
  EXPECT_STREQ(monitor->Title, "Monitor");
  EXPECT_EQ(monitor->GetKind(), TW_MONITOR);
  EXPECT_NE(std::string(get_monitor_text()).find("first error 42"), std::string::npos) << get_monitor_text();
  log_message(LOG_DEBUG, "a \\cr line\n");
  EXPECT_NE(std::string(get_monitor_text()).find("a \\cr line"), std::string::npos);
  add_monitor_text(nullptr, true);  // a new deal empties it (the window's own lines may follow)
  EXPECT_EQ(std::string(get_monitor_text()).find("first error"), std::string::npos);
  reset_monitor();
  // An emptying call must not open a window, which the next line checks.
  add_monitor_text(nullptr, true);  // no window: nothing at all
  EXPECT_EQ(get_monitor_window(), nullptr);
  set_log_monitor_sink(nullptr);
}

}  // namespace

namespace {

TEST(TextWindows, KindsSizesAndRegistry) {
  owl::platform_init_for_tests();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;  // line height 20
  TMultiTextWindow* rec = create_text_window(TW_RECORD, false, "Record", "a\nb");
  EXPECT_FALSE(rec->IsWindow());  // for an MDI child
  // Widths are given in columns: 31 for the record, 57 for help, 35 for the card evaluation.
  // Heights are in tenths of a line, so 140 units are 14 lines or 280 pixels.
  EXPECT_EQ(rec->Attr.W, 31 * 8);
  EXPECT_EQ(rec->Attr.H, 140 * 20 / 10);
  TMultiTextWindow* help = create_text_window(TW_HELP, true, "Help", "one\ntwo\nthree");
  EXPECT_EQ(help->Attr.H, 50 * 20 / 10);  // 3 lines: 30 + 20 units
  // A framed window is on the screen at once.
  ASSERT_NE(help->GetFrame(), nullptr);
  EXPECT_TRUE(help->GetFrame()->IsWindowVisible());
  // 30 newlines make 31 lines, 310 units and 20 more for the margin. The height stops at 240
  // units, which is 480 pixels.
  std::string many(30, '\n');
  TMultiTextWindow* tall = create_text_window(TW_HELP, false, nullptr, many.c_str());
  EXPECT_EQ(tall->Attr.H, 240 * 20 / 10);
  owl::TWindow dialog(nullptr, "dialog");
  // The help dialog counts for one window: the next help window takes the dialog kind, and the one
  // after it is plain help again.
  set_help_dialog(&dialog);
  TMultiTextWindow* from_dialog = create_text_window(TW_HELP, false, "Help", "x");
  EXPECT_EQ(from_dialog->GetKind(), TW_HELP_DIALOG);
  TMultiTextWindow* again = create_text_window(TW_HELP, false, "Help", "x");
  EXPECT_EQ(again->GetKind(), TW_HELP);
  // The evaluation windows close together; the record window stays.
  set_record_window(rec);
  TMultiTextWindow* eval = create_card_eval_window();
  ASSERT_NE(eval, nullptr);
  EXPECT_EQ(eval->Attr.W, 35 * 8);
  EXPECT_EQ(count_card_eval_windows(), 1);
  close_all_text_windows();
  EXPECT_EQ(count_card_eval_windows(), 0);
  EXPECT_EQ(get_record_window(), rec);
  // rec was never created on the screen, so it is deleted directly. Its destructor has to clear
  // the registered record window, or get_record_window would return a dangling pointer.
  delete rec;
  EXPECT_EQ(get_record_window(), nullptr);
  for (TMultiTextWindow* w : {help, tall, from_dialog, again}) delete_text_window(w);
}

TEST(TextWindows, ScrollRangeFollowsTheTextAndMovesTheButtons) {
  owl::platform_init_for_tests();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;  // line height 20
  std::string text;
  // The button goes into the 41st line, index 40, far enough down to be moved by scrolling.
  for (int i = 0; i < 60; i++) text += (i == 40 ? "\\q{Here} line " : "line ") + std::to_string(i) + "\n";
  TMultiTextWindow* w = create_text_window(TW_MONITOR, false, "Monitor", nullptr);
  w->SetText(text.c_str(), false);
  owl::pump_for(50);
  ASSERT_NE(w->Scroller, nullptr);
  int visible = w->GetClientRect().Height() * 10 / 20;
  // Each of the 60 lines ends in a newline, which adds an empty 61st: 610 units. What the client
  // cannot show, rounded to whole lines, is the scroll range.
  EXPECT_EQ(w->Scroller->YRange, (610 - visible + 5) / 10);
  w->SendMessage(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(w->Scroller->YPos, w->Scroller->YRange);
  w->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(w->Scroller->YPos, w->Scroller->YRange - 1);
  w->SendMessage(WM_VSCROLL, MAKEWPARAM(owl::SB_THUMBPOSITION, 5), 0);  // the scroll bar
  EXPECT_EQ(w->Scroller->YPos, 5);
  w->UpdateWindow();
  // Kind 6 draws "\q" as text: no button. A help window places it, scrolled.
  w->SetText("short", false);  // back to the top, the range stays
  EXPECT_EQ(w->Scroller->YPos, 0);
  EXPECT_GT(w->Scroller->YRange, 0);
  // The new size is 300 by 200 pixels. 200 pixels show 100 units and the one line needs 10, so
  // there is nothing left to scroll.
  w->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 200));  // a resize takes the new text's range
  EXPECT_EQ(w->Scroller->YRange, 0);
  delete_text_window(w);
  TMultiTextWindow* h = create_text_window(TW_HELP, false, "Help", nullptr);
  h->SetText(text.c_str(), false);
  ASSERT_EQ(h->GetChoiceButtonCount(), 1);
  // The button is a child window and does not scroll with the text by itself; painting after the
  // scroll puts it in its new place.
  h->Scroller->ScrollTo(0, 10);
  h->UpdateWindow();
  // Line 41 (the first line is one line down), 10 lines scrolled away.
  EXPECT_EQ(h->GetChoiceButton(0)->GetPosition().y, (41 - 10) * 20 + 3);
  delete_text_window(h);
}

// The hooks below are plain functions, so tests pass the file name in, and read the menu's content
// back, through these variables.
std::string printed_to;
bool print_to_file(owl::TPrintDialogData* data) {
  data->file = printed_to;
  return true;
}
bool cancel_print(owl::TPrintDialogData*) { return false; }
int popup_items = 0;
std::string popup_text;
// Stands in for a user who picks the first entry: it notes what the menu offered and returns that
// entry's id.
int choose_first(const owl::TMenu& menu, int, int) {
  popup_items = menu.GetMenuItemCount();
  popup_text = menu.GetItemText(0);
  return menu.GetItemId(0);
}

// Pages of a PostScript or PDF document.
int page_count(const std::string& doc) {
  int n = 0;
  // The first mark is PostScript's page comment. The PDF marks include the character after
  // "/Page", since the page tree's own "/Type /Pages" would otherwise be counted as a page.
  for (const char* mark : {"%%Page: ", "/Type /Page\n", "/Type /Page ", "/Type /Page>"})
    for (size_t p = doc.find(mark); p != std::string::npos; p = doc.find(mark, p + 1)) n++;
  return n;
}

TEST(Printing, PageSizeZoomAndPageBreak) {
  owl::platform_init_for_tests();
  owl::TPrintDialogData a4;  // 595 x 841 points
  a4.file = shot_dir() + "/page-break.pdf";
  owl::TPrintDC dc(a4);
  // PAGEZOOM is a percentage: 150 turns 396 by 560 into 594 by 840. Text around the number is
  // ignored, and zero or a negative value counts as no zoom. The variable is read on each call, so
  // one DC serves all rows.
  const struct { const char* zoom; int cx, cy; } rows[] = {
      {nullptr, 396, 560}, {"150", 594, 840}, {"50", 198, 280}, {" 100x", 396, 560}, {"0", 396, 560},
      {"-20", 396, 560}};
  for (const auto& row : rows) {
    if (row.zoom) setenv("PAGEZOOM", row.zoom, 1);
    else unsetenv("PAGEZOOM");
    owl::TSize page = get_printer_page_size(dc);
    EXPECT_EQ(page.cx, row.cx) << (row.zoom ? row.zoom : "none");
    EXPECT_EQ(page.cy, row.cy) << (row.zoom ? row.zoom : "none");
  }
  unsetenv("PAGEZOOM");
  owl::TSize page = get_printer_page_size(dc);
  ASSERT_GT(start_print_document(dc), 0);
  EXPECT_TRUE(is_printing());
  set_print_mapping(dc, page.cx, page.cy);
  // 1020 is the last position that still stays on the page; one more starts a new page and moves y
  // back to the top.
  int y = 1020;
  print_page_break(dc, &y, page);
  EXPECT_EQ(y, 1020);
  EXPECT_EQ(dc.GetPageCount(), 1);
  y = 1021;
  print_page_break(dc, &y, page);
  EXPECT_EQ(y, 60);  // the deal sheet's top margin
  EXPECT_EQ(dc.GetPageCount(), 2);
  EXPECT_GT(end_print_document(dc), 0);
  EXPECT_FALSE(is_printing());
  // The file is read after end_print_document, when the document is complete.
  EXPECT_EQ(page_count(read_file(a4.file)), 2);
}

TEST(TextWindows, PrintingPagesAndTheContextMenu) {
  owl::platform_init_for_tests();
  reset_language_state();
  reset_text_fonts();
  clear_printing_flag();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;  // line height 20: 50 lines on the first page, 51 on the next
  shot_dir();
  std::string text = "\\fBBold\\fx line with \\sS\\sH\\sD\\sC and \\q{Ok}\n";
  // 120 lines in all. The first two pages take 50 + 51 = 101, and the other 19 need a third.
  for (int i = 1; i < 120; i++) text += "line " + std::to_string(i) + "\n";
  TMultiTextWindow* w = create_text_window(TW_HELP, true, "Printed help", text.c_str());
  printed_to = shot_dir() + "/text-window-print.pdf";
  // Removes the file of an earlier run, which could otherwise pass for this one's output.
  unlink(printed_to.c_str());
  owl::set_print_dialog_hook(print_to_file);
  w->SendMessage(WM_COMMAND, MAKEWPARAM(CM_TEXT_PRINT, 0), 0);  // the print button
  std::string ps = read_file(printed_to);
  EXPECT_EQ(page_count(ps), 3);
  EXPECT_FALSE(is_printing());
  // 101 lines fill two pages exactly: no empty third page.
  std::string two;
  for (int i = 0; i < 101; i++) two += "x\n";
  w->SetText(two.c_str(), false);
  printed_to = shot_dir() + "/text-window-print.ps";
  unlink(printed_to.c_str());
  w->CmPrint();
  EXPECT_EQ(page_count(read_file(printed_to)), 2);
  // A cancelled dialog prints nothing.
  unlink(printed_to.c_str());
  owl::set_print_dialog_hook(cancel_print);
  w->CmPrint();
  EXPECT_TRUE(read_file(printed_to).empty());
  // The context menu: one print entry; without a main window nothing opens.
  owl::set_print_dialog_hook(print_to_file);
  owl::set_popup_menu_hook(choose_first);
  printed_to = shot_dir() + "/text-window-menu.pdf";
  unlink(printed_to.c_str());
  w->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(popup_items, 0);
  owl::TApplication app("test");
  owl::TWindow main_window(nullptr, "main");
  main_window.Create();
  app.SetMainWindow(&main_window);
  // The same click as before, now with a main window: the menu opens, the hook picks its entry,
  // and the print command writes the PDF that is checked below.
  w->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(popup_items, 1);
  EXPECT_EQ(popup_text, strip_ampersands(get_text_by_id(199)));
  EXPECT_EQ(read_file(printed_to).compare(0, 5, "%PDF-"), 0);
  owl::set_popup_menu_hook(nullptr);
  owl::set_print_dialog_hook(nullptr);
  // main_window is a local object, so the application must let go of it before it is destroyed.
  app.SetMainWindow(nullptr);
  delete_text_window(w);
}

// First row with dark pixels in the window's back buffer.
int first_text_row(owl::TWindow& w) {
  owl::TRect r = w.GetClientRect();
  // The left half is enough and keeps the print button at the right edge, with its dark caption,
  // out of the search. -1 means no dark pixel was found.
  for (int y = 0; y < r.Height(); y++)
    for (int x = 0; x < r.Width() / 2; x++)
      if (w.GetBufferPixel(x, y).Red() < 80) return y;
  return -1;
}

TEST(TextWindows, PanelStartLineAndPrintButtonPlace) {
  owl::platform_init_for_tests();
  reset_text_fonts();
  edit_screen_layout().char_width = 8;
  edit_screen_layout().char_height = 16;
  edit_screen_layout().screen_class = 3;  // line height 20
  owl::TWindow host(nullptr, "host");
  host.Attr.W = 600;
  host.Attr.H = 500;
  ASSERT_TRUE(host.Create());
  auto* panel = new TMultiTextWindow(&host, TW_PANEL, true, nullptr);
  panel->Attr.H = 400;  // about 200 units
  ASSERT_TRUE(panel->Create());
  // A client about 20 lines high: 5 lines start 4 lines down, 11 lines 2
  // lines down, 17 lines at the top.
  const struct { int lines, start; } rows[] = {{5, 4}, {11, 2}, {17, 0}};
  for (const auto& row : rows) {
    std::string text;
    // The newline goes before each further word, not after it, so the text has exactly row.lines
    // lines and no empty one at the end that would shift the start.
    for (int i = 0; i < row.lines; i++) text += i ? "\nWord" : "Word";
    panel->SetText(text.c_str(), false);
    panel->UpdateWindow();
    int y = first_text_row(*panel);
    EXPECT_GE(y, row.start * 20) << row.lines;
    EXPECT_LT(y, row.start * 20 + 20) << row.lines;
  }
  panel->SendMessage(WM_SIZE, 0, MAKELPARAM(400, 300));
  owl::TWindow* print = panel->ChildWithId(CM_TEXT_PRINT);
  ASSERT_NE(print, nullptr);
  // The button follows the new width at once: 400 less its 80 pixels is 320.
  EXPECT_EQ(print->GetPosition().x, 320);
  EXPECT_EQ(print->GetPosition().y, 0);
}

TEST(TextWindows, CarriageReturnsAndBorrowedText) {
  owl::platform_init_for_tests();
  TMultiTextWindow w(nullptr, TW_PANEL, false, "a\rb\r");
  // A carriage return between characters becomes a blank, while one at the very end stays.
  EXPECT_STREQ(w.GetText(), "a b\r");
  char block[] = "borrowed";
  // With true the window keeps the caller's pointer and makes no copy, so block has to live as
  // long as the window uses it. With false it makes its own copy and leaves the block unchanged.
  w.SetText(block, true);
  EXPECT_EQ(w.GetText(), block);
  w.SetText("copy", false);
  EXPECT_NE(w.GetText(), block);
  EXPECT_STREQ(block, "borrowed");
  // Source and old text are the same memory here. SetText must not release the old copy before it
  // has taken the new one, and with true it must not release it at all.
  w.SetText(w.GetText(), false);  // its own text again
  EXPECT_STREQ(w.GetText(), "copy");
  w.SetText(w.GetText(), true);
  EXPECT_STREQ(w.GetText(), "copy");
}

}  // namespace
