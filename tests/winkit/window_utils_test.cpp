// Remembered window positions and two-column list items.
#include <gtest/gtest.h>
#include <cstring>
#include "platform/window.h"
#include "winkit/window_utils.h"

namespace {

// A window that is never shown: its rectangle is its creation attributes.
struct Placed : owl::TWindow {
  // Only the attributes are filled in and no real window is created, so positions can be checked
  // without a display.
  Placed(int x, int y, int w, int h) : owl::TWindow(nullptr) {
    Attr.Style = WS_POPUP;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
  }
};

class WindowPosTest : public ::testing::Test {
 protected:
  // The table of places is global; each test starts with the default placement for each kind.
  void SetUp() override { reset_window_pos_table(); }
};

TEST_F(WindowPosTest, MovedWindowReopensWhereItWasClosed) {
  Placed first(100, 50, 300, 200);
  restore_window_pos(&first, 7);
  EXPECT_EQ(first.GetWindowRect(), owl::TRect(100, 50, 400, 250));  // its own place
  first.MoveWindow(220, 130, 300, 200);  // the user moves it
  save_window_pos(&first, 7);
  EXPECT_EQ(window_pos_of(7).use_default, 0);

  Placed second(100, 50, 180, 90);  // another size
  restore_window_pos(&second, 7);
  // The saved corner is taken over but not the size: 220 + 180 = 400 and 130 + 90 = 220.
  EXPECT_EQ(second.GetWindowRect(), owl::TRect(220, 130, 400, 220));

  // Another kind is not affected.
  Placed other(5, 6, 10, 10);
  restore_window_pos(&other, 8);
  EXPECT_EQ(other.GetWindowRect(), owl::TRect(5, 6, 15, 16));
}

TEST_F(WindowPosTest, ClosedWhereOpenedKeepsDefaultPlacement) {
  Placed w(40, 60, 100, 100);
  restore_window_pos(&w, 0);
  save_window_pos(&w, 0);
  // It was saved at the place where it opened, so nothing is remembered, and the next window of
  // this kind keeps its own 300, 10.
  EXPECT_EQ(window_pos_of(0).use_default, 1);
  Placed next(300, 10, 100, 100);
  restore_window_pos(&next, 0);
  EXPECT_EQ(next.GetWindowRect().TopLeft(), owl::TPoint(300, 10));
}

TEST_F(WindowPosTest, KindsOutsideTheTableDoNothing) {
  for (int kind : {13, -1, 100}) {
    Placed w(10, 10, 50, 50);
    w.MoveWindow(70, 80, 50, 50);
    save_window_pos(&w, kind);
    restore_window_pos(&w, kind);
    // Neither call touched the window, which is still where it was moved. The loop below shows
    // that no entry of the table was written by mistake either.
    EXPECT_EQ(w.GetWindowRect().TopLeft(), owl::TPoint(70, 80));
  }
  for (int kind = 0; kind < WINDOW_POS_KINDS; kind++) {
    const window_pos_entry& e = window_pos_of(kind);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.use_default, 1);
  }
  // A null window must be accepted quietly, also with a valid kind.
  save_window_pos(nullptr, 3);
  restore_window_pos(nullptr, 3);
}

TEST(ListColumns, JoinAndCopy) {
  char out[32];
  join_list_columns_padded(out, "N", "2");
  // Three blanks come between the tab and the value: 1 + 1 + 3 + 1 = 6 characters.
  EXPECT_STREQ(out, "N\t   2");
  EXPECT_EQ(strlen(out), 6u);
  join_list_columns(out, "Pass", "0");
  EXPECT_STREQ(out, "Pass\t0");

  copy_list_column("1NT\tstrong", out);
  EXPECT_STREQ(out, "1NT");
  copy_list_column("no tab here", out);
  EXPECT_STREQ(out, "no tab here");
  // A null item empties the target, so no old text stays in it.
  copy_list_column(nullptr, out);
  EXPECT_STREQ(out, "");
  copy_list_column_to_tab("a\tb\tc", out);
  EXPECT_STREQ(out, "a");

  // Results are cut to the array: five bytes hold four letters and the closing zero, so here even
  // the tab is lost.
  char small[5];
  join_list_columns(small, "North", "x");
  EXPECT_STREQ(small, "Nort");
  copy_list_column("abcdefgh\t1", small);
  EXPECT_STREQ(small, "abcd");
}

}  // namespace
