// Fonts by text kind (0..27), text colours by colour kind (1..8, others
// black) and suit symbols. Windows faces are mapped to DejaVu faces; suit
// symbols are the Unicode characters.
#pragma once
#include "platform/dc.h"

const int TEXT_KIND_COUNT = 28;
const int KIND_UNKNOWN = 255;  // the caller does not know the kind in effect

// Creation values of a text kind (before the face mapping).
struct text_font_spec {
  const char* face;  // Windows face name; "" for the fixed-pitch default face
  int height;        // negative: character height, positive: cell height, 0: default
  int width;
  int weight;
  bool italic;
  bool fixed_pitch;
  int charset;       // 1 default, 2 symbol, 238 East European
};
text_font_spec get_text_font_spec(int kind);
// The DejaVu face that stands for a Windows face.
const char* map_font_face(const char* windows_face, bool fixed_pitch);

// The cached font of the kind; kinds outside 0..27 give kind 0's font.
owl::TFont* get_text_font(int kind);
void select_text_font(owl::TDC& dc, int kind, int kind_in_effect);
void select_text_color(owl::TDC& dc, int colour_kind, int colour_in_effect);
COLORREF get_text_color(int colour_kind);
// Draws suit 0..3 (others: '0') with its top-left at (x, y); returns the width.
int draw_suit_symbol(owl::TDC& dc, int suit, int x, int y, int kind_in_effect,
                     int colour_in_effect, bool grey, int symbol_size, bool measure_only);

// Empties the font cache (tests).
void reset_text_fonts();
