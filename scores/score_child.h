// TScoreMDIChild: the frame of a score window, an MDI child of the main
// frame's client centred over the play window; and the functions that open,
// raise and redraw the two score windows.
#pragma once
#include "platform/frame.h"

class TScoreWindow;

class TScoreMDIChild : public owl::TMDIChild {
 public:
  TScoreMDIChild(owl::TMDIClient& parent, const char* title, TScoreWindow* client);
};

// The frame of the main or the second score window (null before the first
// opening; it may outlive its native window).
TScoreMDIChild* score_child(bool second);

// Opens the main score window, or restores and raises it when it is open.
void open_score_window();
// Opens the second score window over the second score table; name is the
// table's name for the title (may be empty).
void open_second_score_window(const char* name);
// Redraws the main score window when it is open.
void invalidate_score_window();
// The main frame's MDI client (null before the main frame exists).
owl::TMDIClient* find_mdi_client();
