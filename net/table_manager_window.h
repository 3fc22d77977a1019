// TBCBConnectDlg: the Table Manager window. Step (1) connects the program to
// a Table Manager (address, port), step (2) takes a seat there (team name,
// seat, join options); the list shows the network module's messages. The
// window also paces the lines the Table Manager client sends (its timer).
#pragma once
#include "net/link_dialog.h"

enum {
  IDD_TABLE_MANAGER = 44,
  IDC_BC_MESSAGES = 99,
  IDC_BC_PORT = 162,
  IDC_BC_CONNECT = IDC_LINK_CONNECT,
  IDC_BC_DISCONNECT = IDC_LINK_DISCONNECT,
  IDC_BC_JOIN = IDC_LINK_JOIN,
  IDC_BC_AS_COMPUTER = 207,
  IDC_BC_MANUAL_NEXT = 209,
  IDC_BC_HOST = 211,
  IDC_BC_TEAM = 212,
  IDC_BC_SEAT = 213,
  IDC_BC_CLOSE = 200,
  IDC_BC_HELP = IDC_LINK_HELP,
};

class TBCBConnectDlg : public TNetLinkDlg {
 public:
  explicit TBCBConnectDlg(owl::TWindow* parent);
  ~TBCBConnectDlg() override;
  void SetupWindow() override;
  bool CanClose() override;
  void CleanupWindow() override;

  // Response table (besides the shared one): 200 close, 1 nothing; the
  // network events 104, 105 and 120; the pacing timer.
  void CmConnect() override;
  void CmDisconnect() override;
  void CmJoin() override;
  void UpdateControls() override;

 private:
  void ResponseTable();
  bool saved_counts_on_ = false;
};

void open_bc_connect_window(owl::TWindow* parent);
// True when closed or nothing was open; without force the window may refuse.
bool close_bc_connect_window(bool force);
bool is_bc_connect_window_open();
TBCBConnectDlg* get_bc_connect_window();
