/*
 * Opens one MDI child around a given window and keeps a pointer to it, through which it is later
 * minimized and restored. Before open_main_child both calls do nothing.
 */
#include "app/mdi_child.h"

namespace {
TMyMDIChild* main_mdi_child = nullptr;
}  // namespace

TMyMDIChild::TMyMDIChild(owl::TMDIClient& parent, const char* title, owl::TWindow* client)
    : owl::TMDIChild(parent, title, client, true) {
  SetIconId(2);
  SetIconFile("LIB/ICON-2.png");
  // Clears the maximize box alone.
  Attr.Style &= ~WS_MAXIMIZEBOX;
}

// The child stays for the whole run; it ends with the frame.
bool TMyMDIChild::CanClose() { return false; }

void open_main_child(owl::TMDIClient& client, const char* title, owl::TWindow* window) {
  main_mdi_child = new TMyMDIChild(client, title, window);
  main_mdi_child->Create();
}

void minimize_main_child() {
  if (main_mdi_child) main_mdi_child->Show(SW_MINIMIZE);
}

void restore_main_child() {
  if (main_mdi_child) main_mdi_child->Show(SW_RESTORE);
}
