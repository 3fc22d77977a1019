// The application object: it starts the toolkit, builds the main window and
// runs the message loop until PostQuitMessage; and, for tests, the toolkit
// started without a loop of its own with a pump that runs it.
#include <cstdio>
#include <cstdlib>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include "platform/application.h"
#include "platform/native.h"
#include "platform/system.h"

namespace owl {

namespace {

// Names the application built last: each constructor overwrites it, and a destructor clears it
// only while it still names that same object.
TApplication* current_app = nullptr;
int quit_code = 0;

class ZbApp : public wxApp {
 public:
  explicit ZbApp(TApplication* app) : app_(app) {}
  bool OnInit() override {
    app_->InitMainWindow();
    TWindow* mw = app_->GetMainWindow();
    if (!mw) return false;
    // InitMainWindow may have created the window already, so Create runs only when there is none
    // yet. Returning false here keeps the toolkit from entering its loop.
    if (!mw->IsWindow() && !mw->Create()) return false;
    mw->Show(app_->GetCmdShow());
    return true;
  }
  int OnExit() override { return quit_code; }
 private:
  TApplication* app_;
};
}  // namespace

TApplication::TApplication(const char* name) : name_(name ? name : "") { current_app = this; }

TApplication::~TApplication() {
  if (current_app == this) current_app = nullptr;
}

TApplication* TApplication::Current() { return current_app; }

int TApplication::Run(int argc, char** argv) {
  select_x11_backend();
  // The toolkit takes ownership of this object and uses it in wxEntry, so it has to be set before
  // that call.
  wxApp::SetInstance(new ZbApp(this));
  quit_code = 0;
  int rc = wxEntry(argc, argv);
  // ExitMainLoop ends the loop with 0, so the code given to PostQuitMessage comes back through
  // quit_code. A nonzero toolkit result, such as a failed start, wins.
  return rc != 0 ? rc : quit_code;
}

void TApplication::InitMainWindow() {}

bool TApplication::CanClose() { return !main_window_ || main_window_->CanClose(); }

bool TApplication::DispatchCommand(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  // A copy is called, so a handler may replace its own entry in commands_ while it runs.
  auto fn = it->second;
  fn();
  return true;
}

bool TApplication::DispatchCommandEnable(TCommandEnabler& ce) {
  auto it = enablers_.find(ce.GetId());
  if (it == enablers_.end()) return false;
  it->second(ce);
  return true;
}

void PostQuitMessage(int code) {
  quit_code = code;
  // Deferred, so the handler that asks to quit finishes before the loop is told to end.
  if (wxTheApp) wxTheApp->CallAfter([] {
    if (wxTheApp) wxTheApp->ExitMainLoop();
  });
}

// --- test support ----------------------------------------------------------------

namespace {
wxEventLoopBase* test_loop = nullptr;
}

void platform_init_for_tests() {
  if (wxTheApp) return;
  select_x11_backend();
  wxApp::SetInstance(new wxApp);
  static int argc = 1;
  static char name[] = "zb-test";
  static char* argv[] = {name, nullptr};
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the toolkit (no display?)\n");
    exit(1);
  }
  test_loop = new wxEventLoop;
  wxEventLoopBase::SetActive(test_loop);
}

bool pump_until(const std::function<bool()>& done, int timeout_ms) {
  wxStopWatch sw;
  while (!done()) {
    if (sw.Time() > timeout_ms) return false;
    while (test_loop->Pending()) test_loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    if (!done()) {
      // Waits at most 5 ms for an event, so the condition is tested again soon without spinning.
      test_loop->DispatchTimeout(5);
      wxTheApp->ProcessIdle();
    }
  }
  return true;
}

void pump_for(int ms) {
  wxStopWatch sw;
  // The extra second lets the condition end the wait, not the limit: for 50 ms the limit is 1050.
  pump_until([&] { return sw.Time() >= ms; }, ms + 1000);
}

}  // namespace owl
