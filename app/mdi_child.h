// TMyMDIChild: the MDI child that holds the main play window for the whole
// run; it can be minimised and restored but not closed, maximised or sized.
#pragma once
#include "platform/frame.h"

class TMyMDIChild : public owl::TMDIChild {
 public:
  TMyMDIChild(owl::TMDIClient& parent, const char* title, owl::TWindow* client);
  bool CanClose() override;
};

// Makes the child that holds the window, once at the client's set-up.
void open_main_child(owl::TMDIClient& client, const char* title, owl::TWindow* window);
// Minimise and restore the child (the network dialogs do); nothing before it exists.
void minimize_main_child();
void restore_main_child();
