// TNetWaitDlg: the small modeless box that tells what a network game waits
// for (a remote player's call or card, the Table Manager, the next deal).
#pragma once
#include <string>

#include "platform/dialog.h"

enum NetWaitKind { WAIT_CALL = 0, WAIT_CARD = 1, WAIT_TABLE_MANAGER = 2, WAIT_DEAL = 3 };
enum { IDD_NET_WAIT = 40, IDC_NET_WAIT_TEXT = 99 };

// What closing a Table Manager wait box by the user does (the Table
// Manager window sets it: it disconnects).
typedef void (*NetWaitCancelHandler)();
void set_net_wait_cancel_handler(NetWaitCancelHandler handler);

class TNetWaitDlg : public owl::TDialog {
 public:
  TNetWaitDlg(owl::TWindow* parent, int seat, int kind);
  void SetupWindow() override;
  void Destroy(int result = 0) override;
  int GetKind() const { return kind_; }
  const std::string& GetText() const { return text_; }

 private:
  int kind_;
  std::string text_;
};
