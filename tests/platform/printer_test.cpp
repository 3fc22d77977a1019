// Printer DCs writing PostScript and PDF files, device mapping, symbol
// fonts, and the hooks that stand in for the print dialog and popup menus.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <wx/dc.h>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/printer.h"
#include "tests/support/file_text.h"

using namespace owl;

namespace {

int count_of(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
  return n;
}

std::string out_path(const char* name) {
  mkdir("tests", 0755);
  return std::string("tests/") + name;
}

// Two pages with text and a rectangle; answers the file's contents.
std::string print_two_pages(const std::string& path) {
  unlink(path.c_str());
  TPrintDialogData data;
  data.file = path;
  TPrintDC dc(data);
  EXPECT_GT(dc.StartDoc("zbridge"), 0);
  dc.StartPage();
  TFont font("DejaVu Sans", 16);
  dc.SelectObject(font);
  dc.TextOut(10, 10, "First page");
  dc.Rectangle(10, 40, 200, 80);
  dc.EndPage();
  dc.StartPage();
  dc.TextOut(10, 10, "Second page");
  EXPECT_EQ(dc.GetPageCount(), 2);
  EXPECT_GT(dc.EndDoc(), 0);
  return read_file(path);
}

TEST(Printer, PostScriptAndPdfFilesWithPages) {
  platform_init_for_tests();
  std::string ps = print_two_pages(out_path("print-test.ps"));
  ASSERT_EQ(ps.compare(0, 4, "%!PS"), 0);
  EXPECT_EQ(count_of(ps, "%%Page: "), 2);
  std::string pdf = print_two_pages(out_path("print-test.pdf"));
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(count_of(pdf, "/Type /Page\n") + count_of(pdf, "/Type /Page ") +
                count_of(pdf, "/Type /Page%") + count_of(pdf, "/Type /Page>"),
            2);
}

TEST(Printer, PageSizeAbandonedAndFailedDocuments) {
  platform_init_for_tests();
  TPrintDialogData data;
  data.file = out_path("abandoned.pdf");
  {
    TPrintDC dc(data);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 595);  // A4 in points
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 841);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 72);
    ASSERT_GT(dc.StartDoc("zbridge"), 0);
    dc.StartPage();
  }
  struct stat st;
  EXPECT_NE(stat(data.file.c_str(), &st), 0);  // never ended: removed
  data.landscape = true;
  TPrintDC wide(data);
  EXPECT_EQ(wide.GetDeviceCaps(HORZRES), 841);
  data.file = "/nonexistent-folder/x.pdf";
  TPrintDC bad(data);
  EXPECT_LT(bad.StartDoc("zbridge"), 0);
  EXPECT_LT(bad.EndDoc(), 0);
}

TEST(Printer, IsotropicMappingAndWindowOrigin) {
  platform_init_for_tests();
  TBitmap bmp(100, 100);
  TMemoryDC dc(bmp);
  dc.FillSolidRect(TRect(0, 0, 100, 100), TColor::White);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetViewportExt(40, 60);
  dc.SetWindowExt(20, 20);  // scale 2 in both directions (the smaller one)
  dc.SetWindowOrg(-5, 0);   // logical (0, 0) lands 10 pixels right
  dc.FillSolidRect(TRect(10, 10, 15, 15), TColor::Black);
  dc.SetMapMode(MM_TEXT);
  dc.SetWindowOrg(0, 0);
  EXPECT_EQ(dc.GetPixel(31, 21).Rgb(), 0u);
  EXPECT_EQ(dc.GetPixel(38, 28).Rgb(), 0u);
  EXPECT_EQ(dc.GetPixel(41, 21).Rgb(), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(21, 21).Rgb(), RGB(255, 255, 255));
}

TEST(Printer, SymbolFontDrawsItsMappedCharacters) {
  platform_init_for_tests();
  static wchar_t map[256] = {};
  map[0xF0] = L'\u21E8';
  TFont plain("DejaVu Sans", 20);
  TFont symbol(plain);
  symbol.SetCharMap(map);
  TBitmap a(60, 30), b(60, 30);
  TMemoryDC da(a), db(b);
  for (TMemoryDC* d : {&da, &db}) d->FillSolidRect(TRect(0, 0, 60, 30), TColor::White);
  da.SelectObject(symbol);
  da.TextOut(5, 2, "\xF0");
  db.SelectObject(plain);
  db.Wx().DrawText(wxString(L"\u21E8"), 5, 2);
  int dark = 0;
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 60; x++) {
      ASSERT_EQ(da.GetPixel(x, y).Rgb(), db.GetPixel(x, y).Rgb()) << x << "," << y;
      if (da.GetPixel(x, y).Rgb() == 0) dark++;
    }
  EXPECT_GT(dark, 10);
  EXPECT_EQ(da.GetTextExtent("\xF0").cx, db.Wx().GetTextExtent(wxString(L"\u21E8")).x);
}

bool confirm_to_file(TPrintDialogData* data) {
  data->file = "chosen.pdf";
  return true;
}
int second_item(const TMenu& menu, int x, int y) { return x == 7 && y == 9 ? menu.GetItemId(1) : 0; }

TEST(Printer, DialogAndPopupHooks) {
  platform_init_for_tests();
  set_print_dialog_hook(confirm_to_file);
  TPrintDialogData data;
  EXPECT_TRUE(run_print_dialog(nullptr, &data));
  EXPECT_EQ(data.file, "chosen.pdf");
  set_print_dialog_hook(nullptr);
  set_popup_menu_hook(second_item);
  TWindow w(nullptr, "popup");
  w.Create();
  TMenu menu;
  menu.AppendMenu(MF_STRING, 100, "One");
  menu.AppendMenu(MF_STRING, 101, "Two");
  EXPECT_EQ(menu.TrackPopup(w, 7, 9), 101);
  EXPECT_EQ(menu.TrackPopup(w, 0, 0), 0);
  set_popup_menu_hook(nullptr);
}

// The dialog itself: confirmed with its defaults it names the default queue.
TEST(Printer, DialogConfirmedWithItsDefaults) {
  platform_init_for_tests();
  // The dialog asks for the print queues before it shows, and that program
  // run waits in an event loop of its own: a check queued once may run
  // there, before the dialog is modal. The check polls instead; a dialog
  // first modal after 20 s is closed unconfirmed, and the test fails.
  bool seen = false;
  int ticks = 0;
  wxTimer poll;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    bool late = ++ticks > 400;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxDialog*>(w))
        if (d->IsModal()) {
          seen = !late;
          poll.Stop();
          d->EndModal(late ? wxID_CANCEL : wxID_OK);
          return;
        }
  });
  poll.Start(50);
  TPrintDialogData data;
  data.copies = 3;
  EXPECT_TRUE(run_print_dialog(nullptr, &data));
  EXPECT_TRUE(seen);
  EXPECT_TRUE(data.printer.empty());
  EXPECT_TRUE(data.file.empty());
  EXPECT_EQ(data.copies, 3);
  EXPECT_EQ(data.paper_width_mm, 210);
}

}  // namespace
