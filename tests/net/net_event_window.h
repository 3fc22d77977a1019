// A window that takes every network event and keeps it, for the tests that
// follow what the network layer tells the game.
#pragma once

#include <vector>

#include "net/net_events.h"
#include "platform/window.h"

struct EventWindow : owl::TWindow {
  struct Event {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  std::vector<Event> got;
  EventWindow() : owl::TWindow(nullptr, "") {
    for (UINT m = WM_NET_CONNECT_FAILED; m <= WM_NET_NAME_REFUSED; m++)
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, wp, lp});
        return (LRESULT)1;
      });
  }
};
