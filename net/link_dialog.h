// TNetLinkDlg: what the windows that connect this program to a table share
// (the connect window and the Table Manager window): the buttons Connect,
// Disconnect and Join, the help button with the window's topic, the notice
// that the network module could not connect, and the controls enabled by
// the state of the link.
#pragma once
#include "platform/dialog.h"

enum { IDC_LINK_CONNECT = 201, IDC_LINK_DISCONNECT = 202, IDC_LINK_JOIN = 206, IDC_LINK_HELP = 9 };

class TNetLinkDlg : public owl::TDialog {
 public:
  TNetLinkDlg(owl::TWindow* parent, int template_id, owl::TModule* module, const char* help_topic);

  virtual void CmConnect() = 0;
  virtual void CmDisconnect() = 0;
  virtual void CmJoin() = 0;
  virtual void UpdateControls() = 0;

 protected:
  void Enable(int id, bool on);
};
