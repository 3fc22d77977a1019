/*
 * Ties the shared buttons and the connect-failed message to handlers in the constructor. The
 * handlers call the virtual Cm methods, so the derived window decides what happens.
 */
#include "net/link_dialog.h"

#include "core/help.h"
#include "net/net_events.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"

namespace {
const int TEXT_CONNECT_FAILED = 316;
}

TNetLinkDlg::TNetLinkDlg(owl::TWindow* parent, int template_id, owl::TModule* module, const char* help_topic)
    : owl::TDialog(parent, template_id, module) {
  OnCommand(IDC_LINK_CONNECT, [this] { CmConnect(); });
  OnCommand(IDC_LINK_DISCONNECT, [this] { CmDisconnect(); });
  OnCommand(IDC_LINK_JOIN, [this] { CmJoin(); });
  // The lambda keeps the bare pointer, so the topic string must outlive the dialog.
  OnCommand(IDC_LINK_HELP, [this, help_topic] {
    set_help_dialog(this);
    show_help_topic(help_topic, nullptr);
  });
  OnMessage(WM_NET_CONNECT_FAILED, [this](WPARAM, LPARAM) -> LRESULT {
    show_message_box(this, 4, MB_OK, TEXT_CONNECT_FAILED);
    CmDisconnect();
    return 1;
  });
}

// A control the template lacks is passed over.
void TNetLinkDlg::Enable(int id, bool on) {
  if (owl::TWindow* w = ChildWithId(id)) w->EnableWindow(on);
}
