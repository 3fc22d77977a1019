/*
 * Turns text-kind numbers into fonts and colours on a device context and draws suit symbols with
 * them. get_text_font_spec gives the values for a kind, make_font builds the font and
 * get_text_font caches it; select_kind picks between that cache and two stock fonts. A cached font
 * keeps the sizes in force at its first use until reset_text_fonts. The public select functions do
 * nothing when the wanted kind or colour equals the one said to be in effect, so callers must pass
 * the true state of the DC.
 */
#include "winkit/fonts.h"
#include <memory>
#include "core/letters.h"
#include "winkit/card_size.h"
#include "winkit/colors.h"
#include "winkit/layout.h"
#include "winkit/printing.h"

namespace {

std::unique_ptr<owl::TFont> font_cache[TEXT_KIND_COUNT];
std::unique_ptr<owl::TFont> stock_system, stock_fixed;

const int WINDOWS_KIND = 5;  // the program always runs as on the NT family

bool polish() { return get_language() == LANG_POLISH; }
int cs() { return polish() ? 238 : 1; }

// Height S of the symbol kinds 2 and 27, without the Windows-kind test.
int symbol_base_height() {
  if (char_width() < 10) return nt_tall_screen() ? -17 : -15;
  return nt_tall_screen() ? -19 : -17;
}

// The sign of the height is dropped here, so -17 and 17 give the same size. The spec's width is
// not used, and charset matters only for a height of 0: 17 for charset 2, else 16.
owl::TFont make_font(const text_font_spec& s) {
  int h = s.height < 0 ? -s.height : s.height;
  if (h == 0) h = s.charset == 2 ? 17 : 16;  // the faces' default sizes
  return owl::TFont(map_font_face(s.face, s.fixed_pitch), h, s.weight, s.italic);
}

owl::TFont& stock_font(bool fixed) {
  std::unique_ptr<owl::TFont>& f = fixed ? stock_fixed : stock_system;
  if (!f) f.reset(new owl::TFont(map_font_face(fixed ? "Fixedsys" : "System", fixed), 15));
  return *f;
}

// Steps 2 to 4 of selecting a kind.
void select_kind(owl::TDC& dc, int kind) {
  // With no height step, kind 4 has the same height as kind 2 and kind 3 that of the Polish kind
  // 0, so the base kinds stand in for them.
  if (height_step() == 0) {
    if (kind == 3) kind = 0;
    if (kind == 4) kind = 2;
  }
  if (!polish() && (kind == 0 || kind == 1)) {
    dc.SelectObject(stock_font(kind == 1));
    return;
  }
  owl::TFont* f = get_text_font(kind);
  dc.SelectObject(f ? *f : stock_font(false));
}

// Indexed by suit: club, diamond, heart, spade. draw_suit_symbol relies on 1 and 2 being the red
// ones.
const wchar_t SUIT_CHARS[4] = {L'\u2663', L'\u2666', L'\u2665', L'\u2660'};

// The symbol kind 27 draws its arrow codes as Unicode arrows; its other
// codes stay code-page letters.
const wchar_t* symbol_arrow_chars() {
  static wchar_t map[256] = {};
  map[0xEF] = L'\u21E6';  // ⇦ left
  map[0xF0] = L'\u21E8';  // ⇨ right
  map[0xF1] = L'\u21E7';  // ⇧ up
  map[0xF2] = L'\u21E9';  // ⇩ down
  return map;
}

}  // namespace

const char* map_font_face(const char* face, bool fixed_pitch) {
  // The null test must come before the std::string is built from face. The pitch flag wins over
  // the name, so even "Arial" becomes monospaced with it.
  if (fixed_pitch || !face || !*face) return "DejaVu Sans Mono";
  std::string f = face;
  if (f == "Courier New" || f == "Fixedsys") return "DejaVu Sans Mono";
  return "DejaVu Sans";  // Arial, System, Symbol, Wingdings
}

text_font_spec get_text_font_spec(int kind) {
  if (kind < 0 || kind >= TEXT_KIND_COUNT) kind = 0;
  const int N = owl::FW_NORMAL, B = owl::FW_BOLD;
  int std_h = char_width() < 10 ? -15 : -17;
  int s_h = WINDOWS_KIND == 4 || WINDOWS_KIND == 5 ? symbol_base_height() : 0;
  switch (kind) {
    case 0: return polish() ? text_font_spec{"Arial", std_h, 0, B, false, false, 238}
                            : text_font_spec{"System", 0, 0, N, false, false, 1};
    case 1: return polish() ? text_font_spec{"Courier New", -13, 0, N, false, false, 238}
                            : text_font_spec{"Fixedsys", 0, 0, N, false, false, 1};
    case 2: return {"Symbol", s_h, 0, N, false, false, 2};
    // For kinds 3 and 4 the step is subtracted from a negative height, which enlarges the font:
    // -15 with a step of 2 becomes -17.
    case 3: return {"Arial", std_h - height_step(), 0, B, false, false, cs()};
    case 4: return {"Symbol", symbol_base_height() - height_step(), 0, N, false, false, 2};
    case 5: return {"System", 0, 0, N, true, false, cs()};
    case 6: return {"System", 0, 0, B, false, false, cs()};
    case 7: return {"Arial", font_step() == 0 ? -11 : -13, 0, B, false, false, cs()};
    case 8: return {"Arial", char_width() < 10 ? -11 : -13, 0, B, false, false, cs()};
    case 9: return {"Arial", -13, 0, B, false, false, cs()};
    case 10: return {"Arial", -15, 0, B, false, false, cs()};
    case 11: return {"Arial", -18, 0, N, false, false, cs()};
    case 12: return {"Arial", char_width() < 10 ? -11 : -13, 0, N, false, false, cs()};
    case 13: return {"Arial", -main_card_size().rank_height_1, 0, B, false, false, cs()};
    case 14: return {"Arial", -main_card_size().rank_height_2, 0, B, false, false, cs()};
    case 15: return {"Arial", -view_card_size().rank_height_1, 0, B, false, false, cs()};
    case 16: return {"Arial", -view_card_size().rank_height_2, 0, B, false, false, cs()};
    case 17: return {"Symbol", -main_card_size().symbol_height_1, 0, N, false, false, 2};
    case 18: return {"Symbol", -main_card_size().symbol_height_2, 0, N, false, false, 2};
    case 19: return {"Symbol", -view_card_size().symbol_height_1, 0, N, false, false, 2};
    case 20: return {"Symbol", -view_card_size().symbol_height_2, 0, N, false, false, 2};
    case 21: return {"", 16, 8, N, false, true, cs()};
    case 22: case 23: return {"", 15, 7, N, false, true, cs()};
    case 24: return {"", 16, 8, N, true, true, cs()};
    case 25: return {"", 16, 8, B, false, true, cs()};
    case 26: return {"Symbol", 16, 8, N, false, false, 1};
    default: return {"Wingdings", s_h, 0, N, false, false, 1};
  }
}

// The cache owns the font: callers must not delete it, and the pointer is good only until
// reset_text_fonts.
owl::TFont* get_text_font(int kind) {
  if (kind < 0 || kind >= TEXT_KIND_COUNT) kind = 0;
  if (!font_cache[kind]) {
    font_cache[kind].reset(new owl::TFont(make_font(get_text_font_spec(kind))));
    if (kind == 27) font_cache[kind]->SetCharMap(symbol_arrow_chars());
  }
  return font_cache[kind].get();
}

void select_text_font(owl::TDC& dc, int kind, int kind_in_effect) {
  if (kind == kind_in_effect) return;
  select_kind(dc, kind);
}

// Kinds 1 to 3 follow the colour scheme and the other listed ones are fixed. Kind 6 is not listed
// and so is black, which draw_suit_symbol uses for clubs and spades.
COLORREF get_text_color(int colour_kind) {
  switch (colour_kind) {
    case 1: return get_named_color(HELP_RED);
    case 2: return get_named_color(HELP_GREEN);
    case 3: return get_named_color(NOTRUMP_COLOR);
    case 4: return RGB(128, 128, 128);
    case 5: return RGB(96, 96, 96);
    case 7: return RGB(255, 255, 255);
    case 8: return RGB(255, 255, 0);
    default: return 0;
  }
}

void select_text_color(owl::TDC& dc, int colour_kind, int colour_in_effect) {
  if (colour_kind == colour_in_effect) return;
  dc.SetTextColor(owl::TColor(get_text_color(colour_kind)));
}

int draw_suit_symbol(owl::TDC& dc, int suit, int x, int y, int kind_in_effect,
                     int colour_in_effect, bool grey, int symbol_size, bool measure_only) {
  const wchar_t ch[2] = {suit >= 0 && suit <= 3 ? SUIT_CHARS[suit] : L'0', 0};
  // Sizes 1 to 4 lead to the card symbol kinds 17 to 20, so size 3 gives kind 19; size 5 is kind 4
  // and other sizes kind 2. While printing, kind 26 replaces them all.
  int kind = symbol_size >= 1 && symbol_size <= 4 ? 16 + symbol_size : symbol_size == 5 ? 4 : 2;
  if (is_printing()) kind = 26;
  // The height of the caller's font must be measured before the symbol font is selected; -1 means
  // drawing at y without centring.
  int ref = -1;
  if (!measure_only && kind_in_effect != KIND_UNKNOWN && (symbol_size == 0 || symbol_size == 5))
    ref = dc.GetTextExtent("1").cy;
  if (kind != kind_in_effect) select_kind(dc, kind);
  int colour = grey ? 4 : (suit == 1 || suit == 2) ? 1 : 6;
  if (!measure_only) select_text_color(dc, colour, colour_in_effect);
  owl::TSize size = dc.GetTextExtentW(ch);
  if (!measure_only) {
    // Centres the symbol on the text line, then lifts it one pixel: with ref 20 and size.cy 16 the
    // row is y + 1.
    int row = ref >= 0 ? y + (ref - size.cy) / 2 - 1 : y;
    dc.TextOutW(x, row, ch);
    select_text_color(dc, colour_in_effect, colour);
  }
  // Needed after measuring too, since the symbol font was selected for that. With KIND_UNKNOWN the
  // former font is not known, and the DC is left with kind 0's cached font.
  if (kind != kind_in_effect) select_kind(dc, kind_in_effect);
  return size.cx;
}

void reset_text_fonts() {
  for (auto& f : font_cache) f.reset();
  stock_system.reset();
  stock_fixed.reset();
}
