// The formatted-text markup and its renderer: one line per call, with
// backslash escapes for suit symbols (\S \sX \eX), colours (\cX), fonts (\fX),
// tab stops (\2..\9, TAB), columns (\pNN), line height (\vNN), characters
// (\xHH \oOOO), boxes (\r{...}), the information picture (\y) and choice
// buttons (\q...{label}).
#pragma once

namespace owl { class TDC; }
class TMultiTextWindow;

void set_formatted_text_state(int base_kind, int font_kind, int colour_kind,
                              TMultiTextWindow* button_window);
// Draws the line at text with its top at y; returns the index where the next
// line begins (0 at the end of the text). *factor: tenths of a line to move down.
int draw_formatted_text(owl::TDC& dc, int x, int y, const char* text, bool interpret, int* factor);

// State read back by tests and by text windows that size themselves.
int get_formatted_font_kind();
int get_formatted_colour_kind();
// Where the last line drawn ends, in pixels from the drawing's left edge.
int get_formatted_line_right();
