// Answers the first modal dialog of type D that opens below the owner: the
// check sees it and decides (posting its command).
#pragma once
#include <functional>

#include "platform/window.h"

class Answerer : public owl::TWindow {
 public:
  Answerer() : TWindow(nullptr, "answerer") {
    Attr.Style = WS_POPUP;
    Attr.W = Attr.H = 10;
  }
  template <class D>
  void Answer(owl::TWindow* owner, std::function<void(D&)> fn) {
    if (!IsWindow()) Create();
    check_ = [owner, fn]() {
      for (owl::TWindow* w : owner->Children()) {
        auto* d = dynamic_cast<D*>(w);
        if (d && d->IsWindow() && d->IsWindowVisible()) {
          fn(*d);
          return true;
        }
      }
      return false;
    };
    SetTimer(1, 50);
  }
  void EvTimer(UINT) override {
    if (check_ && check_()) {
      check_ = nullptr;
      KillTimer(1);
    }
  }

 private:
  std::function<bool()> check_;
};
