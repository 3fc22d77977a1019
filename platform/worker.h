// Worker threads: a thread's own message queue (what PostThreadMessage and
// GetMessage give a worker thread with a message loop), and posting a
// message to a window from any thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include "platform/winapi.h"

namespace owl {

// Posts to the window with this serial (TWindow::GetSerial) from any thread;
// the message is delivered in the GUI thread in posting order, as
// PostMessage delivers it. False when the toolkit does not run. A message
// whose window is gone by then is dropped.
bool PostMessageFromThread(uint64_t window_serial, UINT msg, WPARAM wp = 0, LPARAM lp = 0);

// A message queue that one thread reads and any thread posts to.
class TThreadQueue {
 public:
  struct Message {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  void Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  // Waits for the next message (timeout_ms < 0: without end); false on time-out.
  bool Get(Message* out, int timeout_ms = -1);
  void Clear();

 private:
  std::mutex lock_;
  std::condition_variable signal_;
  std::deque<Message> queue_;
};

}  // namespace owl
