// TBCBConnectDlg: the Table Manager window. Step (1) connects the program to
// a Table Manager (address, port), step (2) takes a seat there (team name,
// seat, join options); the list shows the network module's messages. The
// window also paces the lines the Table Manager client sends (its timer).
#pragma once
#include "platform/dialog.h"

enum {
  IDD_TABLE_MANAGER = 44,
  IDC_BC_MESSAGES = 99,
  IDC_BC_PORT = 162,
  IDC_BC_CONNECT = 201,
  IDC_BC_DISCONNECT = 202,
  IDC_BC_JOIN = 206,
  IDC_BC_AS_COMPUTER = 207,
  IDC_BC_MANUAL_NEXT = 209,
  IDC_BC_HOST = 211,
  IDC_BC_TEAM = 212,
  IDC_BC_SEAT = 213,
  IDC_BC_CLOSE = 200,
  IDC_BC_HELP = 9,
};

class TBCBConnectDlg : public owl::TDialog {
 public:
  explicit TBCBConnectDlg(owl::TWindow* parent);
  ~TBCBConnectDlg() override;
  void SetupWindow() override;
  bool CanClose() override;
  void CleanupWindow() override;

  // Response table: 201 CmConnect, 202 CmDisconnect, 206 CmJoin, 9 help,
  // 200 close, 1 nothing; the network events 103-105 and 120; the pacing
  // timer.
  void CmConnect();
  void CmDisconnect();
  void CmJoin();
  void UpdateControls();

 private:
  void ResponseTable();
  void Enable(int id, bool on);
  bool saved_counts_on_ = false;
};

void open_bc_connect_window(owl::TWindow* parent);
// True when closed or nothing was open; without force the window may refuse.
bool close_bc_connect_window(bool force);
bool is_bc_connect_window_open();
TBCBConnectDlg* get_bc_connect_window();
