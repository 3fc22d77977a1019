// The main frame the window tests open: 1200 by 900 at the screen's corner,
// with its MDI client and a first child that holds the play window, as the
// program sets them up. Answers false when the frame cannot be created.
#pragma once
#include "platform/application.h"
#include "platform/frame.h"
#include "platform/system.h"

inline bool open_mdi_test_frame(owl::TApplication& app, owl::TMDIClient*& client,
                                owl::TDecoratedMDIFrame*& frame) {
  client = new owl::TMDIClient();
  frame = new owl::TDecoratedMDIFrame("Main", 0, *client);
  frame->Attr.X = frame->Attr.Y = 0;
  frame->Attr.W = 1200;
  frame->Attr.H = 900;
  app.SetMainWindow(frame);
  if (!frame->Create()) return false;
  frame->Show(SW_SHOW);
  auto* first = new owl::TMDIChild(*client, "Table", new owl::TWindow(nullptr, "play"));
  first->Create();
  return true;
}
