// Events offered to the registered windows, the network log list and the
// network error log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "net/net_events.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

std::vector<std::string> error_lines;
void monitor(const char* text, bool) { error_lines.push_back(text); }

// A window that answers events with a fixed value and counts them.
struct EventWindow : owl::TWindow {
  int answer;
  std::vector<UINT> got;
  explicit EventWindow(int a) : owl::TWindow(nullptr, ""), answer(a) {
    OnMessage(WM_NET_CALL, [this](WPARAM, LPARAM) {
      got.push_back(WM_NET_CALL);
      return (LRESULT)answer;
    });
  }
};

}  // namespace

TEST(NetEvents, OfferedInSlotOrderUntilTaken) {
  EventWindow w[6] = {EventWindow(0), EventWindow(1), EventWindow(1), EventWindow(1), EventWindow(1),
                      EventWindow(1)};
  for (EventWindow& x : w) register_net_window(&x);
  register_net_window(&w[0]);  // already there
  notify_net_windows(WM_NET_CALL, 12, 0);
  EXPECT_EQ(w[0].got.size(), 1u);
  EXPECT_EQ(w[1].got.size(), 1u);
  EXPECT_TRUE(w[2].got.empty());
  // The sixth was not registered; it gets a slot once one is free.
  unregister_net_window(&w[1]);
  unregister_net_window(&w[2]);
  unregister_net_window(&w[3]);
  unregister_net_window(&w[4]);
  notify_net_windows(WM_NET_CALL, 12, 0);
  EXPECT_TRUE(w[5].got.empty());
  register_net_window(&w[5]);
  notify_net_windows(WM_NET_CALL, 12, 0);
  EXPECT_EQ(w[5].got.size(), 1u);
  for (EventWindow& x : w) unregister_net_window(&x);
}

TEST(NetEvents, UntakenEventAndErrorsAreLoggedAsTheyStand) {
  set_log_monitor_sink(monitor);
  notify_net_windows(WM_NET_CARD, 33, 3);  // the seat is a number, not a text
  ASSERT_FALSE(error_lines.empty());
  EXPECT_EQ(error_lines[0], "DDE : message 1139 (3) not processed\n");
  error_lines.clear();
  net_log_error("%s", "50% done");
  ASSERT_FALSE(error_lines.empty());
  EXPECT_EQ(error_lines[0], "DDE : 50% done\n");
}

TEST(NetEvents, StatusLinesGoToTheLogListWhenThereIsOne) {
  owl::platform_init_for_tests();
  net_log_list_append(" nowhere");
  owl::TWindow parent(nullptr, "net");
  parent.Attr.Style = WS_OVERLAPPEDWINDOW;
  parent.Attr.W = 300;
  parent.Attr.H = 100;
  auto* list = new owl::TListBox(&parent, 101, 0, 0, 300, 60);
  ASSERT_TRUE(parent.Create());
  set_net_log_list(list);
  for (int k = 0; k < 40; k++) net_log_list_append(k == 39 ? "" : " LOG line");
  EXPECT_EQ(list->GetCount(), 40);
  EXPECT_EQ(list->GetString(39), "");
  set_net_log_list(nullptr);
  parent.Destroy();
}
