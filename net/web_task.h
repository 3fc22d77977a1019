// A web request run on a worker thread while the window's event loop goes on:
// the wait cursor shows, the window takes no input, and the result comes back
// to the window's thread. The request has its own time-out (web_request.h).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace owl {
class TWindow;
}

class WebTask {
 public:
  // The message the worker posts to the window when the request has ended.
  static const unsigned DONE_MESSAGE;
  explicit WebTask(owl::TWindow* window);
  ~WebTask();
  // Starts the request (which fills the message and answers the code); done
  // gets both in the window's thread. False while another one runs.
  bool Launch(std::function<int(std::string*)> request, std::function<void(int, const std::string&)> done);
  bool Busy() const;

 private:
  struct State;
  void Finish();
  owl::TWindow* window_;
  std::shared_ptr<State> state_;
  bool pending_ = false;
};
