// Owner-drawn list boxes with items of variable height, and sorting.
#include <gtest/gtest.h>
#include <cstring>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "screen_grab.h"

using namespace owl;

namespace {

// Indexed by an item's data, so the data must stay within 0 to 2: 0 is red, 1 blue, 2 yellow.
const TColor COLOURS[] = {TColor(255, 0, 0), TColor(0, 0, 255), TColor(255, 255, 0)};

class ColourList : public TListBox {
 public:
  ColourList(TWindow* parent) : TListBox(parent, 101, 0, 0, 150, 160) {}
  // The height follows the item's data: 0 gives 20 pixels, 1 gives 30, 2 gives 40.
  void MeasureItem(TMeasureItem& mi) override { mi.itemHeight = 20 + 10 * (int)mi.itemData; }
  void ODADrawEntire(TDrawItem& di) override {
    // Counts draw calls, which lets the test wait for painting before it reads the screen.
    drawn++;
    di.dc->FillSolidRect(di.rcItem, COLOURS[di.itemData]);
  }
  int CompareItem(TCompareItem& ci) override {
    // A negative result puts the first item ahead; equal data gives 0.
    return ci.itemData1 < ci.itemData2 ? -1 : ci.itemData1 > ci.itemData2 ? 1 : 0;
  }
  int drawn = 0;
};

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override { platform_init_for_tests(); }
};

TEST_F(ListTest, OwnerDrawnItemsOfVariableHeight) {
  TWindow host(nullptr, "list");
  host.Attr.Style = WS_POPUP | WS_VISIBLE;
  host.Attr.X = 30;
  host.Attr.Y = 30;
  host.Attr.W = 200;
  host.Attr.H = 200;
  auto* list = new ColourList(&host);
  list->Attr.Style |= LBS_SORT;
  ASSERT_TRUE(host.Create());
  // Added as 2, 0, 1, the items must come out as 0, 1, 2, so row 1 holds data 1 and is 30 high.
  list->AddItem(2);
  list->AddItem(0);
  list->AddItem(1);
  EXPECT_EQ(list->GetItemData(0), 0);  // sorted by CompareItem
  EXPECT_EQ(list->GetItemData(2), 2);
  EXPECT_EQ(list->GetItemHeight(1), 30);
  ASSERT_TRUE(pump_until([&] { return list->GetWx()->IsShownOnScreen() && list->drawn >= 3; }, 3000));
  pump_for(50);

  wxPoint origin = list->GetWx()->GetClientAreaOrigin();
  origin = list->GetWx()->ClientToScreen(origin);
  auto pixel = [&](int x, int y) {
    std::vector<unsigned char> rgb = grab_screen_rgb(origin.x + x, origin.y + y, 1, 1);
    // A failed grab becomes (1, 1, 1), which is none of COLOURS, so the pixel checks fail instead
    // of passing by accident.
    return rgb.size() == 3 ? TColor(rgb[0], rgb[1], rgb[2]) : TColor(1, 1, 1);
  };
  // Rows: 0..19 red, 20..49 blue, 50..89 yellow.
  EXPECT_EQ(pixel(20, 10), COLOURS[0]);
  EXPECT_EQ(pixel(20, 35), COLOURS[1]);
  EXPECT_EQ(pixel(20, 80), COLOURS[2]);

  // A click on an item notifies the parent with LBN_SELCHANGE.
  int changes = 0;
  host.OnNotify(101, LBN_SELCHANGE, [&] { changes++; });
  // The event carries the control's id and the row. ProcessWindowEvent runs its handlers before it
  // returns, so the count is checked without pumping.
  wxCommandEvent e(wxEVT_LISTBOX, 101);
  e.SetEventObject(list->GetWx());
  e.SetInt(1);
  list->GetWx()->ProcessWindowEvent(e);
  EXPECT_EQ(changes, 1);
}

TEST_F(ListTest, TextItemsSelectionAndSortByText) {
  TWindow host(nullptr, "list");
  host.Attr.Style = WS_POPUP;
  auto* list = new TListBox(&host, 5, 0, 0, 100, 100);
  list->Attr.Style |= LBS_SORT;
  ASSERT_TRUE(host.Create());
  // Sorted, the rows are East, north, south, west. Row 2 is therefore "south", and deleting row 0
  // moves it to row 1.
  for (const char* t : {"south", "East", "north", "west"}) list->AddString(t);
  EXPECT_EQ(list->GetString(0), "East");
  EXPECT_EQ(list->GetString(3), "west");
  list->SetSelIndex(2);
  EXPECT_EQ(list->GetString(list->GetSelIndex()), "south");
  list->DeleteString(0);
  EXPECT_EQ(list->GetSelIndex(), 1);  // the selection follows its item
  EXPECT_EQ(list->GetString(1), "south");
  list->SetItemData(1, 77);
  EXPECT_EQ(list->GetItemData(1), 77);
  // Three rows remain, so index 9 is past the end and must read as an empty text.
  EXPECT_EQ(list->GetString(9), "");
  list->ClearList();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelIndex(), -1);
}

}  // namespace
