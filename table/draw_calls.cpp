/*
 * Draws single calls and lines with embedded colour and suit codes, and returns how far the
 * drawing reached. A formatted line is first split into pieces, then measured, then drawn from the
 * aligned start. Callers pass the font kind and colour in effect; the drawing functions switch as
 * needed and select those again before returning.
 */
#include "table/draw_calls.h"
#include <cstring>
#include <string>
#include "core/letters.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

namespace {

int text_width(owl::TDC& dc, const std::string& s) {
  return s.empty() ? 0 : dc.GetTextExtent(s.c_str(), (int)s.size()).cx;
}

int colour_code_kind(int letter) {
  switch (letter) {
    case 'b': case 'B': return 3;
    case 'g': case 'G': return 2;
    case 'r': case 'R': return 1;
    case 'y': case 'Y': return 8;
    default: return 0;
  }
}

// One step of a formatted line: a text segment, a colour code or a symbol.
struct Piece {
  enum Kind { TEXT, COLOUR, SYMBOL } kind;
  std::string text;
  int value;
};

// Cuts the line into text, colour and symbol pieces, reading at most FORMATTED_LINE_MAX
// characters. "a\cRb" gives the text "a", colour 1 and the text "b".
std::vector<Piece> split_formatted_line(const char* text) {
  std::vector<Piece> out;
  int n = (int)strnlen(text, FORMATTED_LINE_MAX);
  std::string seg;
  auto flush = [&] {
    if (!seg.empty()) out.push_back({Piece::TEXT, seg, 0});
    seg.clear();
  };
  for (int i = 0; i < n;) {
    if (text[i] != '\\') {
      seg += text[i++];
      continue;
    }
    char code = text[i + 1];
    // Tested before the letter counts for anything: a code character is present from here on, so
    // the index two places on is at worst the terminator.
    if (code == 0) break;  // a backslash at the end is dropped
    char letter = text[i + 2];
    if (code == 'c') {
      flush();
      out.push_back({Piece::COLOUR, "", colour_code_kind(letter)});
      i += letter ? 3 : 2;
    } else if (code == 's') {
      flush();
      int strain = letter ? lang_strain_letter_to_index(letter) : 255;
      // An unknown suit letter draws nothing, but its code is still skipped.
      if (strain <= 7) out.push_back({Piece::SYMBOL, "", strain});
      i += letter ? 3 : 2;
    } else {
      // Other codes vanish with their backslash, and the text around them stays one segment.
      i += 2;
    }
  }
  flush();
  return out;
}

}  // namespace

int draw_bid(owl::TDC& dc, int c, int x, int y, int k, int q, char style) {
  const int S = screen_class(), W = char_width(), F = height_step(), E = expl_pos();
  bool plain = style == 'L' || style == 'B';
  int own = plain ? 0 : 3;
  char letter = style == 'L' ? 'Q' : 's';
  int h = plain ? 0 : F / 2;
  char tc = plain ? ' ' : style;
  select_text_font(dc, own, k);
  int t;
  bool points = is_points_call_code(c);
  // The code holds the level in the high four bits and the strain in the low four: 0x43 is level
  // 4, strain 3. Codes that don't fit this, and points calls, are written as text.
  if (c == 255 || (c & 15) > 4 || points) {
    std::string T = " ";
    T += c == 255 ? "? " : get_call_text(c, letter);
    int d = 2 * S + 1 - h;
    if (points) {
      T += " P";
      d -= S;
      if (E != 1) d -= 1;
      if (c > 201) d -= S + 1;
    }
    if (d < 0) d = 0;
    dc.TextOut(x + d, y, T.c_str(), (int)T.size());
    t = d + text_width(dc, T);
  } else {
    int strain = c & 15;
    int d = strain <= 3 ? 2 * S - h : S;
    if (d < 0) d = 0;
    char digit[2] = {(char)('0' + (c >> 4)), 0};
    dc.TextOut(x + d, y, digit, 1);
    t = d + W + S;
    if (strain <= 3) {
      t += draw_suit_symbol(dc, strain, x + t, y, own, q, false, plain ? 0 : 5, false);
    } else {
      // No trump is written in colour 3; the caller's colour comes back before the trailing
      // character is drawn.
      if (q != 3) select_text_color(dc, 3, q);
      std::string nt = get_strain_text(4);
      dc.TextOut(x + t, y, nt.c_str(), (int)nt.size());
      t += text_width(dc, nt);
      select_text_color(dc, q, 3);
    }
  }
  int t2 = t + S + 2;
  std::string trail = tc ? std::string(1, tc) : std::string();
  if (!trail.empty()) dc.TextOut(x + t2, y, trail.c_str(), 1);
  int result = t2 + text_width(dc, trail);
  select_text_font(dc, k, own);
  return result;
}

int draw_formatted_line(owl::TDC& dc, int align, const char* text, int k, int q, int left,
                        int right, int y) {
  std::vector<Piece> pieces = split_formatted_line(text ? text : "");
  int total = 0;
  for (const Piece& p : pieces) {
    if (p.kind == Piece::TEXT) total += text_width(dc, p.text);
    // The last argument is true in this measuring pass and false when the symbol is really drawn.
    if (p.kind == Piece::SYMBOL) total += draw_suit_symbol(dc, p.value, 0, y, k, q, false, 0, true);
  }
  // With left 10, right 110 and a total of 40, the line starts at 10, at 70 or, centred, at 40.
  int x = align == 1 ? left : align == 2 ? right - total : (left + right - total) / 2;
  int cur = q;
  for (const Piece& p : pieces) {
    if (p.kind == Piece::TEXT) {
      dc.TextOut(x, y, p.text.c_str(), (int)p.text.size());
      x += text_width(dc, p.text);
    } else if (p.kind == Piece::COLOUR) {
      select_text_color(dc, p.value, cur);
      cur = p.value;
    } else {
      x += draw_suit_symbol(dc, p.value, x, y, k, cur, false, 0, false);
    }
  }
  // A colour code holds to the end of the line, so the caller's colour is put back here.
  select_text_color(dc, q, cur);
  return x;
}

void fill_rect_named_color(owl::TDC& dc, const owl::TRect& r, int index) {
  dc.FillSolidRect(r, owl::TColor(get_named_color(index)));
}

// The display is true-colour: named colours need no palette selection.
void select_program_palette(owl::TDC&) {}
void restore_default_palette(owl::TDC&) {}
