// Answers the first modal dialog of type D that opens below an owner window:
// a small popup's timer looks for it and hands it to the test's function,
// which decides (posting its command or closing it).
#pragma once
#include <functional>
#include "platform/window.h"

class DialogAnswerer : public owl::TWindow {
 public:
  DialogAnswerer() : owl::TWindow(nullptr, "answerer") {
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
