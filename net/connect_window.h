// TConnectCfg: the connect window. Connects this program as a client to a
// local bridge server, shows the server's four seats and lets the user take
// a free one.
#pragma once
#include <string>

#include "net/link_dialog.h"

enum {
  IDD_CONNECT = 42,
  IDC_CONNECT_GROUP = 160,
  IDC_CONNECT_PORT_LABEL = 161,
  IDC_CONNECT_PORT = 162,
  IDC_CONNECT_HOST_LABEL = 163,
  IDC_CONNECT_HOST = 164,
  IDC_CONNECT_PLAYERS = 170,
  IDC_CONNECT_OWN = 171,
  IDC_CONNECT_SEAT_LETTER = 180,  // ..183
  IDC_CONNECT_STATE = 184,        // ..187
  IDC_CONNECT_NAME = 188,         // ..191
  IDC_CONNECT_SEAT = 192,         // ..195
  IDC_CONNECT = IDC_LINK_CONNECT,
  IDC_DISCONNECT = IDC_LINK_DISCONNECT,
  IDC_CONNECT_MESSAGES_LABEL = 204,
  IDC_CONNECT_SYNC = 205,
  IDC_CONNECT_JOIN = IDC_LINK_JOIN,
  IDC_CONNECT_NAME_LABEL = 217,
  IDC_CONNECT_PLAYER_NAME = 218,
  IDC_CONNECT_MESSAGES = 99,
  IDC_CONNECT_ABORT = 654,
  IDC_CONNECT_HELP = IDC_LINK_HELP,
};

class TConnectCfg : public TNetLinkDlg {
 public:
  explicit TConnectCfg(owl::TWindow* parent);
  ~TConnectCfg() override;
  void SetupWindow() override;
  bool CanClose() override;
  void CleanupWindow() override;

  // Response table (besides the shared one): 192-195 CmSeat, 654 abort, 1
  // and 2 nothing; the network events 104, 105 and 110-113.
  void CmConnect() override;
  void CmDisconnect() override;
  void CmJoin() override;
  void CmSeat();
  LRESULT EvPlayerInfo(WPARAM wp, LPARAM lp);
  void UpdateControls() override;
  bool IsSeatFree(int seat) const { return seat_free_[seat]; }

 private:
  void ResponseTable();
  std::string saved_join_text_;
  bool seat_free_[4] = {};
};
