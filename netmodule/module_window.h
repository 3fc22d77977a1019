// The module's window: a hidden list of its status and error lines, with a
// tray icon whose menu shows or hides it, switches file logging and ends
// the program. It sleeps until a socket, the serial port or a peer's time
// to take a seat needs it.
#pragma once
#include <poll.h>

#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/fd_watch.h"
#include "platform/frame.h"
#include "platform/tray_icon.h"

class TModuleWindow : public owl::TFrameWindow {
 public:
  enum {
    CM_CLEAR_LOG = 51682,
    CM_EXIT = 51683,
    CM_HIDE = 51684,
    CM_ERROR_TO_FILE = 51685,
    CM_STATUS_TO_FILE = 51686,
    CM_TRACE_TO_FILE = 51687,
  };
  enum : UINT { WM_TRAY_NOTIFY = WM_USER + 100 };

  TModuleWindow();
  ~TModuleWindow() override;
  void SetupWindow() override;
  void CleanupWindow() override;
  // Asks unless the bridge program asked the module to exit.
  bool CanClose() override;
  void AppendLine(const char* line);
  bool IsShownByUser() const { return window_visible_; }
  owl::TListBox* GetList() const { return list_; }
  // The popup menu as it stands (checks and the Show/Hide text).
  std::unique_ptr<owl::TMenu> BuildPopupMenu() const;
  // Watches what the peer links wait on now (after each command and event).
  void WatchSockets();

  // Response table: CM_CLEAR_LOG, CM_EXIT, CM_HIDE, the three file-log
  // commands, WM_TRAY_NOTIFY, the seat timer.
 private:
  void ResponseTable();
  void CmClearLog();
  void CmExit();
  void CmToggleWindow();
  LRESULT EvTrayNotify(WPARAM wp, LPARAM lp);
  void EvTimer(UINT id) override;
  void ShowPopup();
  void ServeSockets();

  owl::TListBox* list_;
  std::unique_ptr<owl::TTrayIcon> tray_;
  bool window_visible_ = false;
  std::vector<std::unique_ptr<owl::FdWatch>> watches_;
  std::vector<pollfd> watched_;
};
