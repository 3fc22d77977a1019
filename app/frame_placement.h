// Where the shell puts its main frame on the screen.
#pragma once
#include <cstdint>

// {X, Y, W, H} of the main frame from the screen values (winkit/layout.h).
void compute_main_frame_placement(int32_t* x, int32_t* y, int32_t* w, int32_t* h);
