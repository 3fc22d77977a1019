// Waiting on file descriptors in the window thread's loop: a watch calls its
// function there when the descriptor can be read (or was closed or failed),
// or written when asked, so a program with sockets sleeps until something
// happens instead of polling on a timer.
#pragma once
#include <functional>
#include <memory>

namespace owl {

class FdWatch {
 public:
  // The function may delete this watch and make new ones.
  FdWatch(int fd, bool writable, const std::function<void()>& on_ready);
  ~FdWatch();
  FdWatch(const FdWatch&) = delete;
  FdWatch& operator=(const FdWatch&) = delete;
  bool IsWatching() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace owl
