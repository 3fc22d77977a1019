// TServerCfg: the local server window. The user chooses the seat he plays,
// starts and stops the server, and sees the four seats with their players
// and connection states and the network module's messages.
#pragma once
#include "platform/dialog.h"

enum {
  IDD_SERVER = 41,
  IDC_SERVER_PORT = 162,
  IDC_SERVER_SEAT_FIRST = 192,  // ..195 North..West
  IDC_SERVER_NAME_FIRST = 188,  // ..191
  IDC_SERVER_STATE_FIRST = 184, // ..187
  IDC_SERVER_START = 215,
  IDC_SERVER_STOP = 216,
  IDC_NET_MESSAGES = 99,
  IDC_NET_CLOSE = 654,
  IDC_NET_HELP = 9,
};

// The shown text of a seat's state word ("local", "connected", "not_connected").
const char* server_state_text(const char* state_word);

class TServerCfg : public owl::TDialog {
 public:
  explicit TServerCfg(owl::TWindow* parent);
  ~TServerCfg() override;
  void SetupWindow() override;
  bool CanClose() override;
  void CleanupWindow() override;

  // Response table: 215 CmStart, 216 CmStop, 192-195 CmSeat, 9 help, 654
  // close, 1 and 2 nothing; WM_NET_CONNECTED, WM_NET_DISCONNECTED.
  void CmStart();
  void CmStop();
  void CmSeat();
  void UpdateDisplay();

 private:
  void ResponseTable();
};
