/*
 * Feeds mouse and key events through wxUIActionSimulator; the clicks and typed text, except the
 * click that is only sent, then pump the event loop so windows can react before the call returns.
 */
#include "tests/platform/ui_input.h"

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "platform/application.h"

bool click_window(owl::TWindow& w, int id) {
  wxWindow* target = w.GetWx();
  if (target && id) target = target->FindWindow(id);
  if (!target || !target->IsShownOnScreen()) return false;
  wxSize size = target->GetSize();
  wxPoint p = target->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
  wxUIActionSimulator sim;
  sim.MouseMove(p);
  // Lets the window handle the pointer's move before the button goes down.
  owl::pump_for(50);
  sim.MouseClick();
  owl::pump_for(100);
  return true;
}

bool send_click_to_window(owl::TWindow& w, bool right, int x, int y) {
  wxWindow* target = w.GetWx();
  if (!target || !target->IsShownOnScreen()) return false;
  wxSize size = target->GetSize();
  // Each negative coordinate takes the middle of its own axis: (-1, 5) in a window 200 wide gives
  // (100, 5).
  wxPoint p(x < 0 ? size.x / 2 : x, y < 0 ? size.y / 2 : y);
  wxUIActionSimulator sim;
  sim.MouseMove(target->ClientToScreen(p));
  sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
  return true;
}

void type_text(const char* text, bool enter) {
  wxUIActionSimulator sim;
  sim.Text(text);
  if (enter) sim.Char(WXK_RETURN);
  owl::pump_for(100);
}

void click_screen(int x, int y) {
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  owl::pump_for(50);
  sim.MouseClick();
  owl::pump_for(100);
}

void hold_escape(bool down) {
  wxUIActionSimulator sim;
  if (down) sim.KeyDown(WXK_ESCAPE);
  else sim.KeyUp(WXK_ESCAPE);
}
