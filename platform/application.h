// TApplication: the application object and its message loop. The main
// function builds the derived application and calls Run.
#pragma once
#include "platform/window.h"

namespace owl {

class TFrameWindow;

class TApplication {
 public:
  explicit TApplication(const char* name = nullptr);
  virtual ~TApplication();

  // Runs the loop: InitMainWindow, shows the main window, then dispatches
  // until PostQuitMessage or the main window ends. Returns the exit code.
  int Run(int argc, char** argv);
  virtual void InitMainWindow();
  virtual bool CanClose();
  void SetMainWindow(TWindow* w) { main_window_ = w; }
  TWindow* GetMainWindow() const { return main_window_; }
  const char* GetName() const { return name_.c_str(); }
  void SetCmdShow(int cmd) { cmd_show_ = cmd; }
  int GetCmdShow() const { return cmd_show_; }

  // The application's own commands: the end of every command route.
  void OnCommand(int id, std::function<void()> fn) { commands_[id] = std::move(fn); }
  void OnCommandEnable(int id, std::function<void(TCommandEnabler&)> fn) { enablers_[id] = std::move(fn); }
  bool DispatchCommand(int id);
  bool DispatchCommandEnable(TCommandEnabler& ce);
  bool HandlesCommand(int id) const { return commands_.count(id) != 0; }

  static TApplication* Current();

 private:
  std::string name_;
  TWindow* main_window_ = nullptr;
  int cmd_show_ = SW_SHOWNORMAL;
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void(TCommandEnabler&)>> enablers_;
};

// Ends the message loop with the exit code.
void PostQuitMessage(int code);

// For a long computation in the window thread, called often: at most every
// 100 ms the windows repaint (user input, timers and posted messages wait);
// true while the user holds Escape down to cut the computation short.
bool RepaintDuringWork();

// Test support: starts the toolkit without a loop of its own, and runs the
// loop until the condition holds or the time is up (true when it held).
void platform_init_for_tests();
bool pump_until(const std::function<bool()>& done, int timeout_ms);
void pump_for(int ms);

}  // namespace owl
