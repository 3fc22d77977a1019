// Posted and sent messages, timers and command routing.
#include <gtest/gtest.h>
#include <string>
#include <wx/utils.h>
#include "platform/application.h"
#include "platform/window.h"

using namespace owl;

namespace {

const UINT MSG_STEP = WM_USER + 1;
const UINT MSG_SENT = WM_USER + 2;
const UINT MSG_LAST = WM_USER + 3;

class Recorder : public TWindow {
 public:
  Recorder() : TWindow(nullptr, "recorder") {
    Attr.Style = WS_POPUP;
    Attr.W = 50;
    Attr.H = 50;
  }
  std::string log;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform_init_for_tests(); }
};

TEST_F(MessagesTest, PostedMessagesKeepOrderAndSendRunsNested) {
  Recorder w;
  w.OnMessage(MSG_STEP, [&](WPARAM wp, LPARAM) -> LRESULT {
    w.log += "P" + std::to_string(wp) + "(";
    if (wp == 1) {
      w.PostMessage(MSG_LAST, 9);
      EXPECT_EQ(w.SendMessage(MSG_SENT, 5), 42);
    }
    w.log += ")";
    return 0;
  });
  w.OnMessage(MSG_SENT, [&](WPARAM wp, LPARAM) -> LRESULT {
    w.log += "S" + std::to_string(wp);
    return 42;
  });
  w.OnMessage(MSG_LAST, [&](WPARAM wp, LPARAM) -> LRESULT {
    w.log += "L" + std::to_string(wp);
    return 0;
  });
  w.PostMessage(MSG_STEP, 1);
  w.PostMessage(MSG_STEP, 2);
  w.PostMessage(MSG_STEP, 3);
  EXPECT_EQ(w.log, "");  // nothing runs before the loop does
  ASSERT_TRUE(pump_until([&] { return w.log.find("L9") != std::string::npos; }, 2000));
  // The message posted from inside the first handler comes after those already queued.
  EXPECT_EQ(w.log, "P1(S5)P2()P3()L9");
}

TEST_F(MessagesTest, MessagesToADeletedWindowAreDropped) {
  int handled = 0;
  auto* w = new Recorder;
  w->OnMessage(MSG_STEP, [&](WPARAM, LPARAM) -> LRESULT { return ++handled; });
  w->PostMessage(MSG_STEP);
  delete w;
  Recorder other;
  bool done = false;
  other.OnMessage(MSG_STEP, [&](WPARAM, LPARAM) -> LRESULT { return done = true; });
  other.PostMessage(MSG_STEP);
  ASSERT_TRUE(pump_until([&] { return done; }, 2000));
  EXPECT_EQ(handled, 0);
}

// A timer fires only when no posted message waits: a chain of messages that
// each post the next one is never interrupted, and the held timer is then
// delivered once.
TEST_F(MessagesTest, TimerWaitsForPostedMessages) {
  Recorder w;
  ASSERT_TRUE(w.Create());
  int steps = 0;
  w.OnMessage(MSG_STEP, [&](WPARAM, LPARAM) -> LRESULT {
    w.log += "M";
    wxMilliSleep(3);  // longer than the timer's period
    if (++steps < 20) w.PostMessage(MSG_STEP);
    return 0;
  });
  int ticks = 0;
  w.OnMessage(WM_TIMER, [&](WPARAM id, LPARAM) -> LRESULT {
    EXPECT_EQ(id, 7u);
    w.log += "T";
    if (++ticks == 2) w.KillTimer(7);
    return 0;
  });
  ASSERT_TRUE(w.SetTimer(7, 1));
  w.PostMessage(MSG_STEP);
  ASSERT_TRUE(pump_until([&] { return ticks >= 2; }, 3000));
  EXPECT_EQ(w.log.substr(0, 22), std::string(20, 'M') + "TT");
  size_t len = w.log.size();
  pump_for(30);
  EXPECT_EQ(w.log.size(), len);  // killed: no more ticks
}

TEST_F(MessagesTest, TimerWithoutMessagesTicksAndStopsWithItsWindow) {
  int ticks = 0;
  {
    Recorder w;
    ASSERT_TRUE(w.Create());
    w.OnMessage(WM_TIMER, [&](WPARAM, LPARAM) -> LRESULT { return ++ticks; });
    w.SetTimer(1, 5);
    ASSERT_TRUE(pump_until([&] { return ticks >= 3; }, 2000));
  }
  int seen = ticks;
  pump_for(40);
  EXPECT_EQ(ticks, seen);
}

// Commands go up the parent chain to the application; the first handler ends it.
TEST_F(MessagesTest, CommandStopsAtFirstHandler) {
  TApplication app("test");
  int app_hits = 0, parent_hits = 0, child_hits = 0;
  app.OnCommand(1203, [&] { app_hits++; });
  app.OnCommand(1401, [&] { app_hits++; });
  Recorder parent;
  TWindow& child = *new TWindow(&parent);
  parent.OnCommand(1203, [&] { parent_hits++; });
  child.OnCommand(1203, [&] { child_hits++; });

  child.SendMessage(WM_COMMAND, 1203, 0);
  EXPECT_EQ(child_hits, 1);
  EXPECT_EQ(parent_hits, 0);
  EXPECT_EQ(app_hits, 0);

  child.SendMessage(WM_COMMAND, 1401, 0);  // nobody below the application
  EXPECT_EQ(app_hits, 1);

  // A control's notification stays with the control's parent.
  TWindow& other = *new TWindow(&parent);
  other.SendMessage(WM_COMMAND, MAKEWPARAM(1401, BN_CLICKED), 1);
  EXPECT_EQ(app_hits, 1);

  // Posted commands route the same way, later.
  child.PostMessage(WM_COMMAND, 1203, 0);
  EXPECT_EQ(child_hits, 1);
  ASSERT_TRUE(pump_until([&] { return child_hits == 2; }, 2000));
  EXPECT_EQ(parent_hits, 0);
}

}  // namespace
