// TConnectCfg: the connect window. Connects this program as a client to a
// local bridge server, shows the server's four seats and lets the user take
// a free one.
#pragma once
#include <string>

#include "platform/dialog.h"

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
  IDC_CONNECT = 201,
  IDC_DISCONNECT = 202,
  IDC_CONNECT_MESSAGES_LABEL = 204,
  IDC_CONNECT_SYNC = 205,
  IDC_CONNECT_JOIN = 206,
  IDC_CONNECT_NAME_LABEL = 217,
  IDC_CONNECT_PLAYER_NAME = 218,
  IDC_CONNECT_MESSAGES = 99,
  IDC_CONNECT_ABORT = 654,
  IDC_CONNECT_HELP = 9,
};

class TConnectCfg : public owl::TDialog {
 public:
  explicit TConnectCfg(owl::TWindow* parent);
  ~TConnectCfg() override;
  void SetupWindow() override;
  bool CanClose() override;
  void CleanupWindow() override;

  // Response table: 201 CmConnect, 202 CmDisconnect, 206 CmJoin, 192-195
  // CmSeat, 9 help, 654 abort, 1 and 2 nothing; the network events 103-105
  // and 110-113.
  void CmConnect();
  void CmDisconnect();
  void CmJoin();
  void CmSeat();
  LRESULT EvPlayerInfo(WPARAM wp, LPARAM lp);
  void UpdateControls();
  bool IsSeatFree(int seat) const { return seat_free_[seat]; }

 private:
  void ResponseTable();
  void Enable(int id, bool on);
  std::string saved_join_text_;
  bool seat_free_[4] = {};
};
