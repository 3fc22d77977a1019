// Synthetic mouse and keyboard input through the X server, as a user's.
#pragma once
#include "platform/window.h"

// Left click in the middle of a window (or of the template control id of a
// dialog when id is not 0); false when it is not on screen.
bool click_window(owl::TWindow& w, int id = 0);
// A left or right click sent to a point of a window (client coordinates;
// -1: the middle) without waiting for it: the window sees it when the
// running loop next takes its events (for steps run inside a modal window's
// loop). False when the window is not on screen.
bool send_click_to_window(owl::TWindow& w, bool right, int x = -1, int y = -1);
// Types the text into the window that has the focus; then Enter when asked.
void type_text(const char* text, bool enter);
// Left click at a screen point.
void click_screen(int x, int y);
// Holds Escape down (true) or lets it go, as a user's key on the keyboard.
void hold_escape(bool down);
