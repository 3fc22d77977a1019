// Worker threads: thread queues and posting to windows across threads.
#include "platform/worker.h"
#include <chrono>
#include "platform/native.h"

namespace owl {

bool PostMessageFromThread(uint64_t window_serial, UINT msg, WPARAM wp, LPARAM lp) {
  if (!wxTheApp) return false;
  // The toolkit queues the call thread-safely and runs it in the GUI thread.
  wxTheApp->CallAfter([window_serial, msg, wp, lp] {
    if (TWindow* w = TWindow::FromSerial(window_serial)) w->PostMessage(msg, wp, lp);
  });
  return true;
}

void TThreadQueue::Post(UINT msg, WPARAM wp, LPARAM lp) {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.push_back(Message{msg, wp, lp});
  signal_.notify_one();
}

bool TThreadQueue::Get(Message* out, int timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  auto ready = [this] { return !queue_.empty(); };
  if (timeout_ms < 0)
    signal_.wait(hold, ready);
  else if (!signal_.wait_for(hold, std::chrono::milliseconds(timeout_ms), ready))
    return false;
  *out = queue_.front();
  queue_.pop_front();
  return true;
}

void TThreadQueue::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.clear();
}

}  // namespace owl
