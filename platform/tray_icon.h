// An icon in the desktop's notification area. Mouse clicks on it reach the
// owner window as the callback message with the mouse message
// (WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN) in lparam.
#pragma once
#include <memory>
#include "platform/frame.h"

namespace owl {

class TTrayIcon {
 public:
  TTrayIcon(TWindow* owner, UINT callback_msg);
  ~TTrayIcon();
  // Shows the icon with its tip; false when the desktop has no tray.
  bool Add(const char* tip);
  void Remove();
  bool IsShown() const;
  // Shows the menu at the icon; the chosen item reaches the owner as a
  // posted WM_COMMAND. The menu's native form is made for this popup only,
  // so pass a menu built for it.
  void PopupMenu(TMenu& menu);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace owl
