/*
 * Runs the module's user interface and drives its network links from the window's event loop.
 * Descriptor watches and a timer call ServeSockets, which lets net_poll handle what is ready and
 * then renews the watches, because that work may have opened or closed sockets or changed what
 * they wait for; finished commands renew them as well. Log lines arrive through a sink and land in
 * the list box. The free functions find the window by a global pointer that the constructor sets
 * and the destructor clears.
 */
#include "netmodule/module_window.h"

#include "netmodule/link_commands.h"
#include "netmodule/link_service.h"
#include "netmodule/modem_link.h"
#include "netmodule/module_log.h"
#include "netmodule/peer_tcp.h"
#include "platform/application.h"
#include "platform/fd_watch.h"
#include "platform/system.h"

#include <unistd.h>

namespace {

const char* const MODULE_TITLE = "Zentor Bridge networking module";
// Runs out when a peer's time to take a seat ends; sockets wake the window
// by their watches.
const UINT SEAT_TIMER = 1;
const int LIST_ID = 100;
// Once the bridge program asks the module to end, the module is gone within
// this time even when closing its window stalls.
const unsigned EXIT_DEADLINE_SECONDS = 5;

// The list box of the window, which opens the menu on a right click too.
class TModuleList : public owl::TListBox {
 public:
  explicit TModuleList(TModuleWindow* owner) : owl::TListBox(nullptr, LIST_ID, 0, 0, 420, 200), owner_(owner) {}
  // Takes the same path as a right click on the tray icon, so both end in EvTrayNotify and
  // ShowPopup.
  void EvRButtonDown(UINT, const owl::TPoint&) override {
    owner_->PostMessage(TModuleWindow::WM_TRAY_NOTIFY, 0, WM_RBUTTONDOWN);
  }

 private:
  TModuleWindow* owner_;
};

TModuleWindow* module_window = nullptr;

void window_sink(const char* line) {
  if (module_window) module_window->AppendLine(line);
}

void watch_after_command() {
  if (module_window) module_window->WatchSockets();
}

// The close is posted, so it runs from the message loop after this handler returns. The alarm
// needs no message loop, since SIGALRM by default ends the process.
void close_on_exit_request() {
  alarm(EXIT_DEADLINE_SECONDS);
  if (module_window) module_window->PostMessage(WM_CLOSE);
}

}  // namespace

TModuleWindow::TModuleWindow() : owl::TFrameWindow(nullptr, MODULE_TITLE, new TModuleList(this)) {
  list_ = static_cast<owl::TListBox*>(GetClientWindow());
  Attr.W = 420;
  Attr.H = 200;
  // Set before the sink and handlers below, which look the window up through this pointer.
  module_window = this;
  set_window_log_sink(window_sink);
  set_exit_handler(close_on_exit_request);
  set_command_done_handler(watch_after_command);
  ResponseTable();
}

TModuleWindow::~TModuleWindow() {
  if (module_window == this) module_window = nullptr;
  set_window_log_sink(nullptr);
  set_exit_handler(nullptr);
  set_command_done_handler(nullptr);
}

void TModuleWindow::ResponseTable() {
  OnCommand(CM_CLEAR_LOG, [this] { CmClearLog(); });
  OnCommand(CM_EXIT, [this] { CmExit(); });
  OnCommand(CM_HIDE, [this] { CmToggleWindow(); });
  OnCommand(CM_ERROR_TO_FILE, [] { toggle_file_log_level(LOG_LEVEL_ERROR); });
  OnCommand(CM_STATUS_TO_FILE, [] { toggle_file_log_level(LOG_LEVEL_STATUS); });
  OnCommand(CM_TRACE_TO_FILE, [] { toggle_file_log_level(LOG_LEVEL_TRACE); });
  OnMessage(WM_TRAY_NOTIFY, [this](WPARAM wp, LPARAM lp) { return EvTrayNotify(wp, lp); });
}

void TModuleWindow::SetupWindow() {
  owl::TFrameWindow::SetupWindow();
  tray_.reset(new owl::TTrayIcon(this, WM_TRAY_NOTIFY));
  tray_->Add(MODULE_TITLE);
  WatchSockets();
}

// Timer and watches go first, so that they call into no link that is being shut down. The log file
// closes after the links because stopping them still writes lines.
void TModuleWindow::CleanupWindow() {
  KillTimer(SEAT_TIMER);
  watches_.clear();
  tray_.reset();
  dde_server_stop();
  tcp_server_stop();
  tcp_client_disconnect();
  modem_shutdown();
  close_log_file();
  owl::TFrameWindow::CleanupWindow();
  owl::PostQuitMessage(0);
}

bool TModuleWindow::CanClose() {
  if (is_exit_requested()) return true;
  return platform_message_box(this,
                              "Networking module should not be closed while main program is active, "
                              "do you want to continue ?",
                              "Question", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TModuleWindow::AppendLine(const char* line) { list_->EnsureVisible(list_->AddString(line)); }

void TModuleWindow::CmClearLog() { list_->ClearList(); }

void TModuleWindow::CmExit() {
  if (CanClose()) Destroy(0);
}

void TModuleWindow::CmToggleWindow() {
  window_visible_ = !window_visible_;
  Show(window_visible_ ? SW_SHOW : SW_HIDE);
}

LRESULT TModuleWindow::EvTrayNotify(WPARAM, LPARAM lp) {
  if (lp == WM_LBUTTONDOWN || lp == WM_LBUTTONDBLCLK) CmToggleWindow();
  else if (lp == WM_RBUTTONDOWN) ShowPopup();
  return 0;
}

void TModuleWindow::EvTimer(UINT id) {
  if (id != SEAT_TIMER) return;
  // The timer serves once; WatchSockets sets it again if another peer is still being timed.
  KillTimer(SEAT_TIMER);
  ServeSockets();
}

void TModuleWindow::ServeSockets() {
  // Timeout 0: the watch or timer has already done the waiting, and a wait here would stall the
  // window.
  net_poll(0);
  WatchSockets();
}

void TModuleWindow::WatchSockets() {
  std::vector<pollfd> fds;
  std::vector<int> owners;
  get_net_poll_fds(&fds, &owners);
  // Watches are rebuilt only when a descriptor, its events or the order differs. A line queued for
  // a slow peer adds POLLOUT, for example, and sending it off removes it again.
  bool same = fds.size() == watched_.size();
  for (size_t k = 0; same && k < fds.size(); k++)
    same = fds[k].fd == watched_[k].fd && fds[k].events == watched_[k].events;
  if (!same) {
    watches_.clear();
    for (const pollfd& p : fds)
      watches_.emplace_back(new owl::FdWatch(p.fd, (p.events & POLLOUT) != 0, [this] { ServeSockets(); }));
    watched_ = fds;
  }
  // A seat deadline already reached gives 0, which becomes a 1 ms timer; -1 means no peer is being
  // timed, and the timer stops.
  int ms = net_poll_timeout_ms();
  if (ms >= 0) SetTimer(SEAT_TIMER, ms > 0 ? (UINT)ms : 1);
  else KillTimer(SEAT_TIMER);
}

std::unique_ptr<owl::TMenu> TModuleWindow::BuildPopupMenu() const {
  std::unique_ptr<owl::TMenu> menu(new owl::TMenu);
  int mask = get_file_log_mask();
  auto check = [mask](int level) { return (mask & level) ? owl::MF_CHECKED : owl::MF_UNCHECKED; };
  menu->AppendMenu(owl::MF_STRING | check(LOG_LEVEL_TRACE), CM_TRACE_TO_FILE, "Log &trace messages to file");
  menu->AppendMenu(owl::MF_STRING | check(LOG_LEVEL_STATUS), CM_STATUS_TO_FILE, "Log &status messages to file");
  menu->AppendMenu(owl::MF_STRING | check(LOG_LEVEL_ERROR), CM_ERROR_TO_FILE, "Log &error messages to file");
  menu->AppendMenu(owl::MF_SEPARATOR);
  menu->AppendMenu(owl::MF_STRING, CM_CLEAR_LOG, "&Clear log");
  menu->AppendMenu(owl::MF_STRING, CM_HIDE, window_visible_ ? "&Hide" : "&Show");
  menu->AppendMenu(owl::MF_SEPARATOR);
  menu->AppendMenu(owl::MF_STRING, CM_EXIT, "E&xit");
  return menu;
}

// With the window hidden the menu opens at the tray icon. Otherwise it opens at the window, and
// the chosen id is posted as WM_COMMAND to reach the OnCommand handlers; 0 means nothing was
// chosen.
void TModuleWindow::ShowPopup() {
  std::unique_ptr<owl::TMenu> menu = BuildPopupMenu();
  if (tray_ && tray_->IsShown() && !window_visible_) {
    tray_->PopupMenu(*menu);
    return;
  }
  int id = menu->TrackPopup(*this, 0, 0);
  if (id) PostMessage(WM_COMMAND, (WPARAM)id);
}
