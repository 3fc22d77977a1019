// Back-buffer drawing, and a screenshot of a real frame with a status bar.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/wx.h>
#include "screen_grab.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/frame.h"

using namespace owl;

namespace {

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    wxInitAllImageHandlers();
  }
};

// What the X server shows, read with a connection of its own (the
// toolkit's screen DC may answer from a stale copy).
wxImage grab_screen(int x, int y, int w, int h) {
  std::vector<unsigned char> rgb = grab_screen_rgb(x, y, w, h);
  wxImage img(w, h);
  if (rgb.size() == size_t(3 * w * h)) memcpy(img.GetData(), rgb.data(), rgb.size());
  return img;
}

TColor screen_pixel(TWindow& w, int x, int y) {
  wxPoint p = w.GetDrawWx()->ClientToScreen(wxPoint(x, y));
  wxImage img = grab_screen(p.x, p.y, 1, 1);
  return TColor(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0));
}

bool shown_and_drawn(TWindow& w) {
  return w.GetWx() && w.GetDrawWx()->IsShownOnScreen() && w.GetBackBuffer() != nullptr;
}

class PaintedWindow : public TWindow {
 public:
  PaintedWindow() : TWindow(nullptr, "paint") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 40;
    Attr.Y = 40;
    Attr.W = 200;
    Attr.H = 120;
    SetBkgndColor(TColor(0, 128, 0));
  }
  void Paint(TDC& dc, bool, TRect&) override {
    paints++;
    dc.FillSolidRect(TRect(10, 10, 60, 40), TColor(0, 0, 255));
  }
  int paints = 0;
};

TEST_F(DrawingTest, PaintAndClientDrawingGoToTheBackBuffer) {
  PaintedWindow w;
  ASSERT_TRUE(w.Create());
  ASSERT_TRUE(pump_until([&] { return shown_and_drawn(w) && w.paints > 0; }, 3000));
  EXPECT_EQ(w.GetBufferPixel(20, 20), TColor(0, 0, 255));   // Paint
  EXPECT_EQ(w.GetBufferPixel(150, 100), TColor(0, 128, 0)); // erased background

  // Drawing outside Paint (as a card flight or a turn mark does) stays and can be read back.
  {
    TClientDC dc(w);
    dc.FillSolidRect(TRect(100, 50, 140, 90), TColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(120, 70), TColor(255, 0, 0));
  }
  EXPECT_EQ(w.GetBufferPixel(120, 70), TColor(255, 0, 0));
  int paints = w.paints;
  ASSERT_TRUE(pump_until([&] { return screen_pixel(w, 120, 70) == TColor(255, 0, 0); }, 3000));
  EXPECT_EQ(w.paints, paints);  // shown without a new Paint
  EXPECT_EQ(screen_pixel(w, 20, 20), TColor(0, 0, 255));

  // Invalidate runs Paint again over an erased buffer.
  w.Invalidate(true);
  w.UpdateWindow();
  EXPECT_EQ(w.paints, paints + 1);
  EXPECT_EQ(w.GetBufferPixel(120, 70), TColor(0, 128, 0));
}

TEST_F(DrawingTest, MemoryDcShapesAndText) {
  TBitmap bmp(60, 40);
  {
    TMemoryDC dc(bmp);
    dc.FillSolidRect(TRect(0, 0, 60, 40), TColor::White);
    TPen pen(TColor(0, 0, 0));
    TBrush brush(TColor(255, 255, 0));
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    dc.Rectangle(5, 5, 25, 25);  // right and bottom edges lie outside
    dc.RestoreObjects();
    dc.Rectangle(30, 5, 40, 15);  // the DC's own white brush again
    EXPECT_EQ(dc.GetPixel(35, 10), TColor::White);
    dc.SetPixel(50, 30, TColor(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(5, 5), TColor(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(24, 24), TColor(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(25, 25), TColor::White);
    EXPECT_EQ(dc.GetPixel(15, 15), TColor(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(50, 30), TColor(1, 2, 3));
    TSize s = dc.GetTextExtent("1abc");
    EXPECT_GT(s.cx, 8);
    EXPECT_GT(s.cy, 5);
  }
}

// Blits copy a part of a bitmap or of another DC's surface.
TEST_F(DrawingTest, BitBltFromBitmapAndDc) {
  TBitmap src(4, 2), dst(12, 2);
  const TColor cyan(0, 255, 255), yellow(255, 255, 0), blue(0, 0, 200);
  {
    TMemoryDC s(src);
    s.FillSolidRect(TRect(0, 0, 4, 2), cyan);
    s.SetPixel(3, 1, blue);
  }
  TMemoryDC d(dst);
  d.FillSolidRect(TRect(0, 0, 12, 2), yellow);
  d.BitBlt(0, 0, 4, 2, src, 0, 0, SRCCOPY);
  d.BitBlt(4, 0, 2, 1, src, 2, 1);  // from (2, 1): cyan, blue
  EXPECT_EQ(d.GetPixel(1, 1), cyan);
  EXPECT_EQ(d.GetPixel(3, 1), blue);
  EXPECT_EQ(d.GetPixel(4, 0), cyan);
  EXPECT_EQ(d.GetPixel(5, 0), blue);
  EXPECT_EQ(d.GetPixel(4, 1), yellow);  // outside the height
  EXPECT_EQ(d.GetPixel(6, 0), yellow);  // outside the width
  TBitmap other(2, 1);
  TMemoryDC o(other);
  o.FillSolidRect(TRect(0, 0, 2, 1), blue);
  d.BitBlt(10, 1, 2, 1, o, 0, 0);
  EXPECT_EQ(d.GetPixel(11, 1), blue);
  EXPECT_EQ(d.GetPixel(11, 0), yellow);
}

// Unicode text goes past the font's character map; its extent is the one
// of the same letters as 8-bit text.
TEST_F(DrawingTest, UnicodeTextAndExtent) {
  TBitmap bmp(60, 30);
  TMemoryDC dc(bmp);
  dc.FillSolidRect(TRect(0, 0, 60, 30), TColor::White);
  EXPECT_EQ(dc.GetTextExtentW(L"abc"), dc.GetTextExtent("abc"));
  EXPECT_EQ(dc.GetTextExtentW(L"abcdef", 3), dc.GetTextExtent("abc"));
  TSize spade = dc.GetTextExtentW(L"\u2660");
  EXPECT_GT(spade.cx, 3);
  EXPECT_GT(spade.cy, 5);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOutW(5, 5, L"\u2660");
  int dark = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 60; x++)
      if (dc.GetPixel(x, y).Rgb() == 0) dark++;
  EXPECT_GT(dark, 10);
}

// Twenty-pixel bands of the document, coloured by their index.
class Bands : public TWindow {
 public:
  Bands() : TWindow(nullptr, "bands") {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_VSCROLL;
    Attr.X = 300;
    Attr.Y = 40;
    Attr.W = 150;
    Attr.H = 100;
  }
  static TColor Colour(int band) { return TColor(band * 8, 255 - band * 8, 100); }
  void Paint(TDC& dc, bool, TRect& r) override {
    rect = r;
    for (int i = 0; i < 30; i++) dc.FillSolidRect(TRect(0, i * 20, 400, i * 20 + 20), Colour(i));
  }
  TRect rect;
};

TEST_F(DrawingTest, ScrollerShowsThePartAtItsPosition) {
  Bands w;
  ASSERT_TRUE(w.Create());
  w.Scroller = new TScroller(&w, 0, 20, 0, 10);
  ASSERT_TRUE(pump_until([&] { return shown_and_drawn(w) && screen_pixel(w, 5, 5) == Bands::Colour(0); }, 3000));
  w.Scroller->ScrollTo(0, 3);
  EXPECT_EQ(w.Scroller->YPos, 3);
  ASSERT_TRUE(pump_until([&] { return screen_pixel(w, 5, 5) == Bands::Colour(3); }, 3000));
  EXPECT_EQ(w.rect.top, 60);  // Paint sees the document's coordinates
  w.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(w.Scroller->YPos, 4);
  w.SendMessage(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(w.Scroller->YPos, 10);
  w.Scroller->ScrollBy(0, 5);
  EXPECT_EQ(w.Scroller->YPos, 10);  // the range holds
  w.Scroller->SetRange(0, 2);
  EXPECT_EQ(w.Scroller->YPos, 2);
  w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1));
  EXPECT_EQ(w.Scroller->YPos, 1);
  ASSERT_TRUE(pump_until([&] { return screen_pixel(w, 5, 5) == Bands::Colour(1); }, 3000));
}

class TableView : public TWindow {
 public:
  TableView() : TWindow(nullptr) {
    Attr.W = 320;
    Attr.H = 200;
    SetBkgndColor(TColor(0, 100, 0));
  }
  void Paint(TDC& dc, bool, TRect&) override {
    painted = true;
    dc.FillSolidRect(TRect(20, 20, 100, 80), TColor(255, 255, 255));
    dc.FillSolidRect(TRect(30, 30, 50, 50), TColor(200, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor(255, 255, 0));
    dc.TextOut(120, 30, "Z Bridge");
  }
  bool painted = false;
};

// A field of a status bar widens to show its whole text on its one line
// (blanks at the end do not count).
TEST_F(DrawingTest, StatusFieldWidensToItsText) {
  auto* frame = new TDecoratedFrame(nullptr, "Status", new TWindow(nullptr));
  frame->Attr.W = 900;
  frame->Attr.H = 200;
  auto* bar = new TControlBar;
  auto* gadget = new TTextGadget(1102, TTextGadget::Recessed, TTextGadget::Left, 6);
  bar->Insert(gadget);
  frame->Insert(*bar);
  ASSERT_TRUE(frame->Create());
  frame->Show(SW_SHOWNORMAL);
  pump_for(100);
  wxWindow* field = bar->GetWx()->FindWindow(1102);
  ASSERT_NE(field, nullptr);
  for (const char* text : {" 650 / 6400", "Deals of the Tuesday pairs, first session", " 7 / 9          "}) {
    gadget->SetText(text);
    pump_for(50);
    wxString shown = wxString(text).Strip(wxString::trailing);
    EXPECT_GE(field->GetSize().GetWidth(), field->GetTextExtent(shown).GetWidth()) << text;
    EXPECT_LT(field->GetSize().GetHeight(), 2 * field->GetCharHeight()) << text;
  }
  delete frame;  // with its client and bar
}

// A frame with a drawn client and a status bar, shown on the X server and
// saved as a PNG; the pixels of the picture are checked.
TEST_F(DrawingTest, ScreenshotOfAFrame) {
  auto* view = new TableView;
  auto* frame = new TDecoratedFrame(nullptr, "Screenshot", view);
  frame->Attr.X = 10;
  frame->Attr.Y = 10;
  frame->Attr.W = 360;
  frame->Attr.H = 260;
  auto* bar = new TControlBar;
  bar->Insert(new TTextGadget(1101, TTextGadget::Recessed, TTextGadget::Left, 12, "Ready"));
  frame->Insert(*bar);
  ASSERT_TRUE(frame->Create());
  frame->Show(SW_SHOWNORMAL);
  ASSERT_TRUE(pump_until([&] { return shown_and_drawn(*view) && view->painted; }, 3000));
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*view, 40, 40) == TColor(200, 0, 0); }, 3000));

  wxRect r = frame->GetWx()->GetScreenRect();
  // Below the build folder unless the run names another.
  const char* dir = getenv("ZB_TEST_OUTPUT");
  std::string build = ZB_ROOT_PATH;
  build = build.substr(0, build.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  std::string path = (dir ? std::string(dir) : build + "/tests/screenshots") + "/platform-screenshot.png";
  wxImage img = grab_screen(r.x, r.y, r.width, r.height);
  ASSERT_TRUE(img.SaveFile(path, wxBITMAP_TYPE_PNG));

  wxImage back;
  ASSERT_TRUE(back.LoadFile(path, wxBITMAP_TYPE_PNG));
  wxPoint origin = view->GetWx()->ClientToScreen(wxPoint(0, 0)) - r.GetPosition();
  auto at = [&](int x, int y) {
    return TColor(back.GetRed(origin.x + x, origin.y + y), back.GetGreen(origin.x + x, origin.y + y),
                  back.GetBlue(origin.x + x, origin.y + y));
  };
  EXPECT_EQ(at(40, 40), TColor(200, 0, 0));
  EXPECT_EQ(at(25, 25), TColor(255, 255, 255));
  EXPECT_EQ(at(5, 5), TColor(0, 100, 0));
  EXPECT_EQ(at(300, 150), TColor(0, 100, 0));
  // Some yellow text was drawn.
  int yellow = 0;
  for (int y = 25; y < 60; y++)
    for (int x = 115; x < 220; x++)
      if (at(x, y) == TColor(255, 255, 0)) yellow++;
  EXPECT_GT(yellow, 10);
  // The status bar lies below the client.
  EXPECT_EQ(bar->GetWx()->GetPosition().y, view->GetWx()->GetSize().y);
  delete frame;  // with its client and bar
}

}  // namespace
