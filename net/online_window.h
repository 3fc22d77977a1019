// TOnlineConnectDlg: the online partner window. The user lists the players
// who look for a partner on the web server, chooses one or answers a player
// who chose him, and watches the polling of the partnership.
#pragma once
#include <string>

#include "platform/dialog.h"

enum {
  IDD_ONLINE = 43,
  IDC_ONLINE_NAME_LINE = 351,
  IDC_ONLINE_NAME_LABEL = 352,
  IDC_ONLINE_NAME_BUTTON = 353,
  IDC_ONLINE_SEAT_LABEL = 360,
  IDC_ONLINE_NORTH = 361,
  IDC_ONLINE_SOUTH = 362,
  IDC_ONLINE_ANY_SEAT = 363,
  IDC_ONLINE_PARTNER = 365,
  IDC_ONLINE_PARTNER_LABEL = 366,
  IDC_ONLINE_LIST = 371,
  IDC_ONLINE_STOP = 372,
  IDC_ONLINE_SELECT = 373,
  IDC_ONLINE_ACCEPT = 374,
  IDC_ONLINE_REJECT = 375,
  IDC_ONLINE_DISCONNECT = 376,
  IDC_ONLINE_PLAYERS_LABEL = 380,
  IDC_ONLINE_PLAYERS = 381,
  IDC_ONLINE_MESSAGES_LABEL = 385,
  IDC_ONLINE_MESSAGES = 386,
  IDC_ONLINE_CLOSE = 200,
  IDC_ONLINE_HELP = 9,
};

class TOnlineConnectDlg : public owl::TDialog {
 public:
  explicit TOnlineConnectDlg(owl::TWindow* parent);
  ~TOnlineConnectDlg() override;
  void SetupWindow() override;
  bool CanClose() override;

  void CmList();
  void CmSelect();
  void CmAccept();
  void CmReject();
  void CmStop();
  void CmDisconnect();
  // Controls and status text after the state changed.
  void Refresh();
  std::string StatusText() const;

 private:
  void ResponseTable();
  void ShowAccount();
  void Enable(int id, bool on);
};

void open_online_window(owl::TWindow* parent);
// True when closed or nothing was open; without force the window may refuse.
bool close_online_window(bool force);
bool is_online_window_open();
TOnlineConnectDlg* get_online_window();
// The list line of a player: name, three blanks, "(short name)".
std::string online_list_line(const std::string& name, const std::string& short_name);
// The parts of a list line: the name up to three blanks, the short name
// after "   (" without its ')'.
void split_online_list_line(const std::string& line, std::string* name, std::string* short_name);
