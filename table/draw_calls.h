// Drawn calls, formatted lines with colour and suit codes, named-colour
// fills and the palette brackets around painting.
#pragma once
#include "platform/dc.h"

// One call at (x, y) in style 'L' (lists), 'B' (boxes) or another character
// (the table's auction, which draws that character behind the call).
// Returns the width used.
int draw_bid(owl::TDC& dc, int call_code, int x, int y, int kind_in_effect, int colour_in_effect,
             char style);
// A line with "\c<letter>" colour codes and "\s<letter>" suit codes, aligned
// 1 left, 2 right, else centred between left and right. Returns the x behind
// the last segment.
int draw_formatted_line(owl::TDC& dc, int align, const char* text, int kind_in_effect,
                        int colour_in_effect, int left, int right, int y);
const int FORMATTED_LINE_MAX = 127;
void fill_rect_named_color(owl::TDC& dc, const owl::TRect& r, int index);
void select_program_palette(owl::TDC& dc);
void restore_default_palette(owl::TDC& dc);
