// Reads what the X server shows, with a connection of its own (the
// toolkit's screen DC may answer from a stale copy).
#pragma once
#include <vector>

// RGB triples of the rectangle, row by row; empty without a display.
std::vector<unsigned char> grab_screen_rgb(int x, int y, int w, int h);
