// Owner-drawn push buttons: the parent's WM_DRAWITEM handler, self-drawing,
// clicks and what the screen shows.
#include <gtest/gtest.h>
#include <vector>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "screen_grab.h"

using namespace owl;

namespace {

// Paints each button state in its own flat colour, so a single pixel tells which state was drawn.
// Draw requests are recorded or counted by whoever draws: a parent window, a dialog or the button
// itself. The tests send mouse and key messages straight to the button, then compare the records,
// the back buffer and the real screen. Buffer and records can be read at once, while the screen is
// polled through pump_until because it follows later.
const TColor UP(0, 0, 255), PRESSED(255, 0, 0), DISABLED(128, 128, 128);

// Disabled wins over selected. Other bits, such as ODS_FOCUS, do not change the colour, so a
// focused idle button still counts as UP.
TColor face_of(UINT state) {
  return (state & ODS_DISABLED) ? DISABLED : (state & ODS_SELECTED) ? PRESSED : UP;
}

// A failed grab gives TColor(1, 1, 1), which equals none of the three face colours, so a polling
// caller goes on waiting instead of matching by accident.
TColor screen_pixel(TWindow& w, int x, int y) {
  wxPoint p = w.GetDrawWx()->ClientToScreen(wxPoint(x, y));
  std::vector<unsigned char> rgb = grab_screen_rgb(p.x, p.y, 1, 1);
  return rgb.size() == 3 ? TColor(rgb[0], rgb[1], rgb[2]) : TColor(1, 1, 1);
}

// The values of one draw request, copied out because the tests look at them after the handler has
// returned. The id comes from the message's WPARAM, the rest from the record.
struct Drawn {
  int id;
  UINT type, action, state;
  TRect rect;
  TWindow* item;
};

// A parent that draws its owner-drawn buttons and counts their clicks.
class Host : public TWindow {
 public:
  Host() : TWindow(nullptr, "buttons") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 60;
    Attr.Y = 60;
    Attr.W = 200;
    Attr.H = 100;
    OnMessage(WM_DRAWITEM, [this](WPARAM wp, LPARAM lp) -> LRESULT {
      auto* di = reinterpret_cast<TDrawItem*>(lp);
      drawn.push_back({(int)wp, di->CtlType, di->itemAction, di->itemState, di->rcItem, di->item});
      di->dc->FillSolidRect(di->rcItem, face_of(di->itemState));
      return 1;
    });
    OnCommand(301, [this] { clicks++; });
  }
  std::vector<Drawn> drawn;
  int clicks = 0;
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { platform_init_for_tests(); }
};

TEST_F(ButtonTest, ParentDrawsEveryStateAndGetsTheClick) {
  Host host;
  auto* b = new TButton(&host, 301, "", 10, 10, 60, 30);
  // Set before Create, so the style is in place when the window is made.
  b->Attr.Style |= BS_OWNERDRAW;
  ASSERT_TRUE(host.Create());
  ASSERT_TRUE(pump_until([&] { return b->GetWx()->IsShownOnScreen() && !host.drawn.empty(); }, 3000));
  // This reference holds only until the vector grows or is cleared, so it is read before messages
  // are pumped again.
  const Drawn& first = host.drawn.front();
  EXPECT_EQ(first.id, 301);
  EXPECT_EQ(first.type, (UINT)ODT_BUTTON);
  EXPECT_EQ(first.action, (UINT)ODA_DRAWENTIRE);
  EXPECT_EQ(first.state, 0u);
  EXPECT_EQ(first.item, b);
  EXPECT_EQ(first.rect.Width(), 60);
  EXPECT_EQ(first.rect.Height(), 30);
  // (30, 15) is the middle of the 60 by 30 button. Seeing UP here first makes the later PRESSED a
  // real change on the screen.
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 30, 15) == UP; }, 3000));

  // Press: drawn selected at once, no command yet.
  host.drawn.clear();
  // SendMessage returns after the button has handled the message, so the new record can be checked
  // without pumping.
  b->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(20, 10));
  ASSERT_FALSE(host.drawn.empty());
  EXPECT_EQ(host.drawn.back().action, (UINT)ODA_SELECT);
  EXPECT_TRUE(host.drawn.back().state & ODS_SELECTED);
  EXPECT_EQ(b->GetBufferPixel(30, 15), PRESSED);
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 30, 15) == PRESSED; }, 3000));
  EXPECT_EQ(host.clicks, 0);

  // Dragged off the button it shows up; back on, pressed again.
  b->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(100, 10));
  // x = 100 lies past the button's width of 60; the move back to (25, 12) selects it again without
  // a new press.
  EXPECT_FALSE(host.drawn.back().state & ODS_SELECTED);
  b->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(25, 12));
  EXPECT_TRUE(host.drawn.back().state & ODS_SELECTED);

  // Release over the button: drawn up, one posted command for the parent.
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(25, 12));
  EXPECT_FALSE(host.drawn.back().state & ODS_SELECTED);
  EXPECT_EQ(b->GetBufferPixel(30, 15), UP);
  // The command is posted, not sent, so the count stays 0 until deliver_posted_messages runs the
  // handler.
  EXPECT_EQ(host.clicks, 0);
  EXPECT_GE(posted_message_count(), 1u);
  deliver_posted_messages();
  EXPECT_EQ(host.clicks, 1);

  // A release away from the button is no click.
  b->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(20, 10));
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 80));
  // Without this delivery a wrongly posted command would still be queued, and the unchanged count
  // would prove nothing.
  deliver_posted_messages();
  EXPECT_EQ(host.clicks, 1);

  // The space key clicks too.
  b->SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(host.drawn.back().state & ODS_SELECTED);
  b->SendMessage(WM_KEYUP, VK_SPACE, 1);
  deliver_posted_messages();
  EXPECT_EQ(host.clicks, 2);

  // Disabled: redrawn so, and the mouse does nothing.
  host.drawn.clear();
  b->EnableWindow(false);
  ASSERT_FALSE(host.drawn.empty());
  EXPECT_EQ(host.drawn.back().action, (UINT)ODA_DRAWENTIRE);
  EXPECT_TRUE(host.drawn.back().state & ODS_DISABLED);
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 30, 15) == DISABLED; }, 3000));
  b->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(20, 10));
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  deliver_posted_messages();
  EXPECT_EQ(host.clicks, 2);
  EXPECT_EQ(b->GetBufferPixel(30, 15), DISABLED);
  b->EnableWindow(true);
  // The state must be exactly 0: the press sent while disabled may leave no ODS_SELECTED behind.
  EXPECT_EQ(host.drawn.back().state, 0u);
  EXPECT_EQ(b->GetBufferPixel(30, 15), UP);
}

TEST_F(ButtonTest, FocusIsDrawnAsAFocusChange) {
  Host host;
  // Gives the focus somewhere to go. It lacks BS_OWNERDRAW, so the records are those of the other
  // button.
  auto* other = new TButton(&host, 302, "", 100, 10, 60, 30);
  auto* b = new TButton(&host, 301, "", 10, 10, 60, 30);
  b->Attr.Style |= BS_OWNERDRAW;
  ASSERT_TRUE(host.Create());
  ASSERT_TRUE(pump_until([&] { return b->GetWx()->IsShownOnScreen() && !host.drawn.empty(); }, 3000));
  host.GetWx()->Raise();
  b->SetFocus();
  ASSERT_TRUE(pump_until([&] { return !host.drawn.empty() && (host.drawn.back().state & ODS_FOCUS); }, 3000));
  EXPECT_EQ(host.drawn.back().action, (UINT)ODA_FOCUS);
  other->SetFocus();
  ASSERT_TRUE(pump_until([&] { return !(host.drawn.back().state & ODS_FOCUS); }, 3000));
  EXPECT_EQ(host.drawn.back().action, (UINT)ODA_FOCUS);
}

// Without a parent handler the button draws itself by the record's action.
class SelfDrawn : public TButton {
 public:
  SelfDrawn(TWindow* parent) : TButton(parent, 303, "", 10, 10, 60, 30) { Attr.Style |= BS_OWNERDRAW; }
  void ODADrawEntire(TDrawItem& di) override {
    entire++;
    di.dc->FillSolidRect(di.rcItem, face_of(di.itemState));
  }
  // Runs for press and release alike; itemState decides the colour, so one full click adds 2 to
  // selects.
  void ODASelect(TDrawItem& di) override {
    selects++;
    di.dc->FillSolidRect(di.rcItem, face_of(di.itemState));
  }
  int entire = 0, selects = 0;
};

TEST_F(ButtonTest, WithoutAParentHandlerTheButtonDrawsItself) {
  TWindow host(nullptr, "self");
  host.Attr.Style = WS_POPUP | WS_VISIBLE;
  host.Attr.X = 60;
  host.Attr.Y = 60;
  host.Attr.W = 200;
  host.Attr.H = 100;
  int clicks = 0;
  host.OnCommand(303, [&] { clicks++; });
  auto* b = new SelfDrawn(&host);
  ASSERT_TRUE(host.Create());
  ASSERT_TRUE(pump_until([&] { return b->GetWx()->IsShownOnScreen() && b->entire > 0; }, 3000));
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 30, 15) == UP; }, 3000));
  b->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(5, 5));
  EXPECT_EQ(b->selects, 1);
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 30, 15) == PRESSED; }, 3000));
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(b->selects, 2);
  // No explicit delivery here: the posted command reaches its handler while pump_until runs the
  // messages.
  ASSERT_TRUE(pump_until([&] { return clicks == 1 && screen_pixel(*b, 30, 15) == UP; }, 3000));
}

// A template's button becomes owner-drawn in the same place; the dialog
// draws it and gets its command.
TEST_F(ButtonTest, TemplateButtonReplacedByAnOwnerDrawnOne) {
  TModule module((std::string(ZB_SOURCE_DIR_PATH) + "/tests/platform/data/LIB/ENG").c_str());
  TDialog dlg(nullptr, 120, &module);
  std::vector<Drawn> drawn;
  dlg.OnMessage(WM_DRAWITEM, [&](WPARAM wp, LPARAM lp) -> LRESULT {
    auto* di = reinterpret_cast<TDrawItem*>(lp);
    drawn.push_back({(int)wp, di->CtlType, di->itemAction, di->itemState, di->rcItem, di->item});
    di->dc->FillSolidRect(di->rcItem, face_of(di->itemState));
    return 1;
  });
  int clicks = 0;
  dlg.OnCommand(1203, [&] { clicks++; });
  // Only the id is given; the text and size come from the template's button.
  auto* b = new TButton(&dlg, 1203);
  b->Attr.Style |= BS_OWNERDRAW;
  ASSERT_TRUE(dlg.Create());
  ASSERT_NE(b->GetWx(), nullptr);
  EXPECT_EQ(dlg.GetItem(1203), b->GetWx());
  // A null cast shows that the native button is gone and a plain drawn window has its id.
  EXPECT_EQ(dynamic_cast<wxButton*>(b->GetWx()), nullptr);
  EXPECT_EQ(b->GetText(), "Choice");
  ASSERT_TRUE(pump_until([&] { return b->GetWx()->IsShownOnScreen() && !drawn.empty(); }, 3000));
  EXPECT_EQ(drawn.front().id, 1203);
  EXPECT_GT(b->GetClientRect().Width(), 10);  // the template button's size
  // The size comes from the template and is only known to be wider than 10, so the pixel and the
  // clicks stay near the corner.
  ASSERT_TRUE(pump_until([&] { return screen_pixel(*b, 3, 3) == UP; }, 3000));
  b->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2));
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  deliver_posted_messages();
  EXPECT_EQ(clicks, 1);
  // The handlers refer to drawn and clicks, which are declared after dlg and so go out of scope
  // before it; the window is closed while they still exist.
  dlg.Destroy();
}

}  // namespace
