#include "platform/fd_watch.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <vector>

namespace owl {

namespace {

// The toolkit calls the handler after the watch's own call may have deleted
// the watch, so handlers live as long as the program.
class ReadyHandler : public wxEventLoopSourceHandler {
 public:
  explicit ReadyHandler(const std::function<void()>& on_ready) : on_ready_(on_ready) {}
  void OnReadWaiting() override { Fire(); }
  void OnWriteWaiting() override { Fire(); }
  void OnExceptionWaiting() override { Fire(); }
  void Arm(const std::function<void()>& on_ready) { on_ready_ = on_ready; }
  void Disarm() { on_ready_ = nullptr; }

 private:
  void Fire() {
    std::function<void()> call = on_ready_;
    if (call) call();
  }
  std::function<void()> on_ready_;
};

// Handlers of deleted watches, handed out again.
std::vector<ReadyHandler*>& spare_handlers() {
  static std::vector<ReadyHandler*> spare;
  return spare;
}

}  // namespace

struct FdWatch::Impl {
  ReadyHandler* handler = nullptr;
  wxEventLoopSource* source = nullptr;
};

FdWatch::FdWatch(int fd, bool writable, const std::function<void()>& on_ready) : impl_(new Impl) {
  std::vector<ReadyHandler*>& spare = spare_handlers();
  if (spare.empty()) {
    impl_->handler = new ReadyHandler(on_ready);
  } else {
    impl_->handler = spare.back();
    spare.pop_back();
    impl_->handler->Arm(on_ready);
  }
  int flags = wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION | (writable ? wxEVENT_SOURCE_OUTPUT : 0);
  impl_->source = wxEventLoopBase::AddSourceForFD(fd, impl_->handler, flags);
}

FdWatch::~FdWatch() {
  delete impl_->source;
  impl_->handler->Disarm();
  spare_handlers().push_back(impl_->handler);
}

bool FdWatch::IsWatching() const { return impl_->source != nullptr; }

}  // namespace owl
