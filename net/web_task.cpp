/*
 * Runs a request on its own thread and hands the result back on the window's thread. Launch blocks
 * the window's input and starts the thread, which works on a shared State and posts DONE_MESSAGE
 * at the end. Finish then joins the thread, writes the kept log lines, gives the window its input
 * back and calls done.
 */
#include "net/web_task.h"

#include <atomic>
#include <thread>

#include "net/web_request.h"
#include "platform/system.h"
#include "platform/window.h"
#include "platform/worker.h"

const unsigned WebTask::DONE_MESSAGE = WM_USER + 740;

struct WebTask::State {
  std::thread worker;
  std::atomic<bool> running{false};
  int code = 0;
  std::string message;
  WebLogCapture log;
  std::function<void(int, const std::string&)> done;
};

WebTask::WebTask(owl::TWindow* window) : window_(window) {
  window_->OnMessage(DONE_MESSAGE, [this](WPARAM, LPARAM) {
    Finish();
    return 0;
  });
}

WebTask::~WebTask() {
  // A request still under way ends by its time-out; nobody waits for it.
  if (state_ && state_->worker.joinable()) state_->worker.detach();
}

// Busy until the result has reached the window.
bool WebTask::Busy() const { return pending_; }

bool WebTask::Launch(std::function<int(std::string*)> request, std::function<void(int, const std::string&)> done) {
  if (Busy()) return false;
  if (state_ && state_->worker.joinable()) state_->worker.join();
  state_ = std::make_shared<State>();
  pending_ = true;
  state_->done = std::move(done);
  state_->running = true;
  begin_wait_cursor();
  window_->EnableWindow(false);
  uint64_t serial = window_->GetSerial();
  std::shared_ptr<State> state = state_;
  // The lambda holds its own reference to the State and names the window by serial, so a detached
  // thread never touches the WebTask.
  state_->worker = std::thread([state, request, serial] {
    state->log.Begin();
    state->code = request(&state->message);
    state->log.End();
    state->running = false;
    owl::PostMessageFromThread(serial, DONE_MESSAGE);
  });
  return true;
}

void WebTask::Finish() {
  if (!state_ || state_->running) return;
  if (state_->worker.joinable()) state_->worker.join();
  // done may call Launch, which replaces state_; this copy keeps the running function alive.
  std::shared_ptr<State> state = state_;
  pending_ = false;
  state->log.FlushToLog();
  end_wait_cursor();
  window_->EnableWindow(true);
  if (state->done) state->done(state->code, state->message);
}
