// The main frame's status bar: three panes that describe the game set-up
// (network role and deal source, the pairs' bidding systems, memory and
// playing strength) and the progress field of long computations.
#pragma once
#include <cstddef>

namespace owl {
class TControlBar;
class TDecoratedFrame;
}

enum StatusPaneId { PANE_FIRST = 1101, PANE_SOURCE = 1102, PANE_SYSTEMS = 1103, PANE_STRENGTH = 1104,
                    PANE_PROGRESS = 1121 };

// The bar on the main frame (null before the set-up and after the frame).
owl::TControlBar* get_status_bar();

// Creates the bar on the frame, inserts it at the bottom and fills it.
void setup_status_bar(owl::TDecoratedFrame& frame, int frame_width);
// Rewrites the three panes (nothing before the set-up).
void update_status_panes();
// Opens (true) or closes a progress run.
void reset_progress_pane(bool start);
// Shows the progress of a run: stars by percent, or " a / b" when b >= a.
void update_progress_pane(int percent, int a, int b);
// Forgets the bar (the frame deletes it).
void forget_status_bar();

// Widths in characters of panes 1102, 1103 and 1104 for the frame's width.
void status_pane_widths(int frame_width, int out[3]);
// The text of pane 1102, 1103 or 1104.
void format_status_pane(int id, char* out, size_t size);
// The progress text for (percent, a, b) and the stars last shown; false
// when nothing is to be redrawn (out is left alone).
bool format_progress_text(int percent, int a, int b, int* stars_shown, char* out, size_t size);
