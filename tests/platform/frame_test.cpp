// The main frame: run-time menu, command route from the client, enablers,
// accelerators, and the MDI stand-in (first child fills, later ones float,
// arranged and closed together).
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/wx.h>
#include "platform/application.h"
#include "platform/frame.h"

using namespace owl;

namespace {

class Controller : public TMDIClient {
 public:
  Controller() {
    OnCommand(1401, [this] { next_deal++; });
    OnCommandEnable(1515, [this](TCommandEnabler& ce) {
      ce.Enable(allow_show_all);
      ce.SetCheck(BF_CHECKED);
    });
  }
  int next_deal = 0;
  bool allow_show_all = false;
};

TEST(FrameTest, MenuCommandsEnablersAndMdiChildren) {
  platform_init_for_tests();
  TApplication app("zb");
  int app_hits = 0;
  app.OnCommand(1211, [&] { app_hits++; });
  auto* client = new Controller;
  TDecoratedMDIFrame frame("Z Bridge", 100, *client);
  frame.Attr.X = 0;
  frame.Attr.Y = 0;
  frame.Attr.W = 600;
  frame.Attr.H = 400;
  auto* game = new TMenu;
  game->AppendMenu(MF_STRING, 1401, "&Next deal\tF2");
  game->AppendMenu(MF_SEPARATOR);
  game->AppendMenu(MF_STRING | MF_CHECKED, 1515, "Show &all hands");
  game->AppendMenu(MF_STRING, 1211, "&Preferences...");
  auto* bar = new TMenu;
  bar->AppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(game), "&Game");
  frame.SetMenu(bar);
  frame.SetAccelerators({{FVIRTKEY, VK_F2, 1401}, {FVIRTKEY | FALT, VK_F10, 1551}});
  ASSERT_TRUE(frame.Create());
  frame.Show(SW_SHOWNORMAL);

  auto menu_command = [&](int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(frame.GetWx());
    frame.GetWx()->ProcessWindowEvent(e);
  };
  menu_command(1401);
  EXPECT_EQ(client->next_deal, 1);
  menu_command(1211);  // nobody below the application takes it
  EXPECT_EQ(app_hits, 1);

  wxMenuBar* mb = static_cast<wxFrame*>(frame.GetWx())->GetMenuBar();
  ASSERT_NE(mb, nullptr);
  wxMenu* popup = mb->GetMenu(0);
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, popup);
  open.SetEventObject(frame.GetWx());
  frame.GetWx()->ProcessWindowEvent(open);
  EXPECT_FALSE(popup->IsEnabled(1515));
  EXPECT_TRUE(popup->IsChecked(1515));
  EXPECT_TRUE(popup->IsEnabled(1401));  // no enabler: as built
  client->allow_show_all = true;
  frame.GetWx()->ProcessWindowEvent(open);
  EXPECT_TRUE(popup->IsEnabled(1515));
  EXPECT_TRUE(frame.GetWx()->GetAcceleratorTable()->IsOk());

  // The first child fills the client; the next one floats on the frame.
  auto* play = new TWindow(nullptr);
  auto* main_child = new TMDIChild(*client, "Deal", play);
  ASSERT_TRUE(main_child->Create());
  EXPECT_TRUE(main_child->IsEmbedded());
  EXPECT_FALSE(main_child->GetWx()->IsTopLevel());
  ASSERT_TRUE(pump_until([&] { return play->GetWx()->IsShownOnScreen(); }, 3000));
  pump_for(30);
  wxSize cs = client->GetWx()->GetClientSize();
  EXPECT_EQ(main_child->GetWx()->GetSize(), cs);
  EXPECT_EQ(play->GetWx()->GetSize(), cs);

  auto* text = new TWindow(nullptr);
  auto* floating = new TMDIChild(*client, "Monitor", text);
  floating->Attr.W = 200;
  floating->Attr.H = 150;
  ASSERT_TRUE(floating->Create());
  EXPECT_FALSE(floating->IsEmbedded());
  EXPECT_TRUE(floating->GetWx()->IsTopLevel());
  EXPECT_EQ(floating->GetWx()->GetParent(), frame.GetWx());
  ASSERT_TRUE(pump_until([&] { return floating->GetWx()->IsShownOnScreen(); }, 3000));

  // Minimising the main child hides it; restoring shows it again.
  main_child->Show(SW_MINIMIZE);
  EXPECT_FALSE(main_child->IsWindowVisible());
  main_child->Show(SW_RESTORE);
  EXPECT_TRUE(main_child->IsWindowVisible());
  // A command from the floating child's client reaches the controller.
  text->SendMessage(WM_COMMAND, 1401, 0);
  EXPECT_EQ(client->next_deal, 2);

  // Arranging restores the iconic children and lays the floating ones out
  // from the frame's corner, each title showing; closing ends them all but
  // leaves the embedded child.
  auto* second = new TMDIChild(*client, "Record", new TWindow(nullptr));
  second->Attr.W = 200;
  second->Attr.H = 150;
  ASSERT_TRUE(second->Create());
  ASSERT_TRUE(pump_until([&] { return second->GetWx()->IsShownOnScreen(); }, 3000));
  second->Show(SW_MINIMIZE);
  client->ArrangeChildren();
  pump_for(50);
  EXPECT_FALSE(second->IsIconic());
  EXPECT_TRUE(second->IsWindowVisible());
  TRect f = frame.GetWindowRect(), a = floating->GetWindowRect(), b = second->GetWindowRect();
  EXPECT_GT(a.left, f.left);
  EXPECT_GT(b.left, a.left);
  EXPECT_GT(b.top, a.top);
  EXPECT_EQ(b.Width(), 200);
  uint64_t floating_serial = floating->GetSerial(), second_serial = second->GetSerial();
  client->CloseChildren();
  auto gone = [](uint64_t serial) {
    TWindow* w = TWindow::FromSerial(serial);
    return !w || !w->GetWx();
  };
  EXPECT_TRUE(pump_until([&] { return gone(floating_serial) && gone(second_serial); }, 3000));
  EXPECT_TRUE(main_child->IsWindowVisible());
  EXPECT_EQ(client->GetEmbeddedChild(), main_child);
}

}  // namespace
