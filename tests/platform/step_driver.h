// Runs test steps one per timer tick while modal windows have the screen (no
// event loop inside a step); a step answers false to be tried again at the
// next tick. A step that pumps (a synthetic click) is not entered again by
// the ticks it lets through.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/window.h"

class StepDriver : public owl::TWindow {
 public:
  StepDriver() : owl::TWindow(nullptr, "driver") { Attr.Style = WS_POPUP; }
  void Run(std::vector<std::function<bool()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    if (!IsWindow()) Create();
    SetTimer(1, 60);
  }
  // Whether every step has answered true.
  bool Done() const { return next_ >= steps_.size(); }

 protected:
  void EvTimer(UINT) override {
    if (running_) return;
    if (next_ >= steps_.size()) {
      KillTimer(1);
      return;
    }
    running_ = true;
    if (steps_[next_]()) next_++;
    running_ = false;
  }

 private:
  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  bool running_ = false;
};
