/*
 * Draws one line of marked-up text per call. The loop in draw_formatted_text gathers plain
 * characters into a run held by a LineDrawer, and an escape that draws, moves or changes the look
 * flushes that run first, so the text before it appears in the old font and colour at the right
 * place. Font kind, colour kind and the button count live in one static record and carry on from
 * line to line. A caller therefore sets them with set_formatted_text_state before the first line
 * and can read the kinds back afterwards.
 */
#include "winkit/formatted_text.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/letters.h"
#include "platform/dc.h"
#include "winkit/cards.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/printing.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

struct RendererState {
  int base_kind = 255;
  int font_kind = 255;
  int colour_kind = 255;
  TMultiTextWindow* button_window = nullptr;
  // Numbers the \q buttons in order of appearance across the lines of a text; control-character
  // buttons carry their own number and leave it alone.
  int button_counter = 0;
  int line_right = 0;
} state;

const int RUN_MAX = 255;

bool line_end(char c) { return c == 0 || c == 10 || c == 13; }

// Reads up to n argument characters behind p, stopping at a line end.
std::string args(const char* p, int n) {
  std::string s;
  for (int i = 0; i < n && !line_end(p[i]); i++) s += p[i];
  return s;
}

// Text that does not parse gives 63, which as a character is a question mark; \p and \v get the
// same 63 as a number.
int scan_number(const std::string& s, const char* format) {
  int v;
  return sscanf(s.c_str(), format, &v) == 1 ? v : 63;
}

int colour_letter_kind(char c) {
  switch (c) {
    case 'R': case 'r': return 1;
    case 'G': case 'g': return 2;
    case 'B': case 'b': return 3;
    case 'D': case 'd': return 5;
    case 'Y': case 'y': return 8;
    default: return 0;
  }
}

int font_letter_kind(char c) {
  bool p = is_printing();
  int k;
  switch (c) {
    case 'B': case 'b': k = p ? 25 : 6; break;
    case 'D': case 'd': k = 9; break;
    case 'F': case 'f': k = p ? 21 : 1; break;
    case 'I': case 'i': k = p ? 24 : 5; break;
    case 'S': case 's': k = 2; break;
    case 'U': case 'u': k = p ? 22 : 7; break;
    case 'W': case 'w': k = 27; break;
    default: k = p ? 21 : 0; break;
  }
  return k == 0 || k == 21 ? state.base_kind : k;
}

int english_suit(char c) {
  switch (c) {
    case 'C': case 'c': return 0;
    case 'D': case 'd': return 1;
    case 'H': case 'h': return 2;
    case 'S': case 's': return 3;
    default: return 255;
  }
}

int column_width() { return char_width() + (font_step() > 0 ? 1 : 0) + (font_step() > 1 ? 1 : 0); }

// x_ counts only what is already drawn, so a step that uses or moves x_ must flush first. The dc
// is held by reference and must outlive the drawer.
class LineDrawer {
 public:
  LineDrawer(owl::TDC& dc, int x, int y) : dc_(dc), x_(x), start_x_(x), y_(y) {}

  void add(char c) {
    if ((int)run_.size() >= RUN_MAX) flush();
    run_ += c;
  }
  // Draws and measures the pending run before a drawing step.
  void flush() {
    if (run_.empty()) return;
    dc_.TextOut(x_, y_, run_.c_str(), (int)run_.size());
    x_ += dc_.GetTextExtent(run_.c_str(), (int)run_.size()).cx;
    run_.clear();
  }
  // Draws the run that ends the line; answers where the line ends.
  int finish() {
    if (run_.empty()) return x_;
    // Kinds 7 and 22, the two that font letter U gives, put this last run two units higher; runs
    // drawn by flush stay at y_.
    int dy = state.font_kind == 7 || state.font_kind == 22 ? -2 : 0;
    dc_.TextOut(x_, y_ + dy, run_.c_str(), (int)run_.size());
    return x_ + dc_.GetTextExtent(run_.c_str(), (int)run_.size()).cx;
  }
  void tab(int n) {
    flush();
    int w = char_width() > 0 ? char_width() : 1;
    // Stops count from x 0, not from the start of the line, and a position on a stop moves to the
    // next: with w 8 and n 4, x 50 gives 64 and x 64 gives 96.
    x_ = w * n * ((x_ / w) / n + 1);
  }
  void suit(int strain) {
    flush();
    x_ += draw_suit_symbol(dc_, strain, x_, y_, state.font_kind, state.colour_kind, false, 0, false);
  }
  void box(const std::string& layout) {
    flush();
    // n packs two numbers, the width times 1000 and the height in tenths of a line: "w200h15"
    // gives 200015, which is 20 columns wide and one and a half lines high.
    int n = 0, o = 0, b = 0;
    char a = 0;
    for (size_t i = 0; i < layout.size(); i++) {
      char c = layout[i];
      auto digits = [&](size_t first, size_t count) {
        std::string d;
        for (size_t k = first; k < layout.size() && k < first + count; k++) d += layout[k];
        int v = 0;
        return sscanf(d.c_str(), "%d", &v) == 1 ? v : 0;
      };
      if (c == 'a') {
        if (i + 1 < layout.size()) a = layout[++i];
        b = 1;
      } else if (c == 'b') {
        b = i + 1 < layout.size() ? (unsigned char)layout[++i] : 0;
      } else if (c == 'h') {
        n += digits(i + 1, 3);
      } else if (c == 'w') {
        n += 1000 * digits(i + 1, 3);
      } else if (c == 'o') {
        o = digits(i + 1, 2);
      } else if (c != '-') {
        b = 1;
      }
    }
    int L = get_text_line_height(), W = char_width();
    // Without a width from w, n stays within 999 and a default applies; a zero height means one
    // full line. x_ is not moved, so the text that follows is drawn over the box.
    int width = n >= -999 && n <= 999 ? (W <= 9 ? 44 * W : 35 * W) : column_width() * (n / 1000) / 10;
    int tenths = n % 1000;
    if (tenths == 0) tenths = 10;
    fill_coloured_box(dc_, x_, y_ - o * L / 10, width, tenths * L / 10, b != 0, a);
  }
  void picture() {
    flush();
    int w, h;
    get_role_picture_size(12, &w, &h);
    fill_coloured_box(dc_, x_, y_, w, h, false, 'b');
    draw_role_picture(dc_, 12, x_, y_);
    x_ += 4 * char_width();
  }
  void button(int index) {
    flush();
    // Without a button window 40 units stay free; only control characters get here then, because
    // \q checks the window itself.
    x_ += state.button_window ? state.button_window->PlaceButton(index, x_, y_ + 3) : 40;
  }
  void column(int n) {
    flush();
    // Columns count from the line's start, so this can also move left: start 10, column width 9
    // and n 20 give 185.
    x_ = start_x_ - 5 + n * column_width();
    if (x_ < 0) x_ = 0;
  }
  void advance(int dx) {
    flush();
    x_ += dx;
  }
  owl::TDC& target_dc() { return dc_; }

 private:
  owl::TDC& dc_;
  int x_, start_x_, y_;
  std::string run_;
};

}  // namespace

void set_formatted_text_state(int base_kind, int font_kind, int colour_kind, TMultiTextWindow* w) {
  state.base_kind = base_kind;
  state.font_kind = font_kind;
  state.colour_kind = colour_kind;
  state.button_window = w;
  state.button_counter = 0;
}

int get_formatted_font_kind() { return state.font_kind; }
int get_formatted_colour_kind() { return state.colour_kind; }
int get_formatted_line_right() { return state.line_right; }

int draw_formatted_text(owl::TDC& dc, int x, int y, const char* text, bool interpret, int* factor) {
  *factor = 10;
  LineDrawer d(dc, x, y);
  int i = 0;
  for (;;) {
    char c = text[i];
    if (line_end(c)) {
      state.line_right = d.finish();
      return c == 0 ? i : i + 1;
    }
    // Raw text keeps tabs and backslashes as characters. In markup, codes 18 to 25 also stay plain
    // text.
    if (!interpret || (c != 9 && c != '\\' && !((c >= 1 && c <= 8) || c == 11 || c == 12 ||
                                                (c >= 14 && c <= 17) || (c >= 26 && c <= 31)))) {
      d.add(c);
      i++;
      continue;
    }
    if (c == 9) {
      d.tab(4);
      i++;
      continue;
    }
    if (c != '\\') {  // control characters of older texts: the button of that number
      // Codes 1 to 17 give buttons 0 to 16, codes 26 to 31 give 17 to 22.
      d.button(c <= 17 ? c - 1 : c - 26 + 17);
      i++;
      continue;
    }
    char e = text[i + 1];
    if (line_end(e)) {  // a backslash that ends the line is dropped
      i++;
      continue;
    }
    if (e >= 'A' && e <= 'Z' && lang_strain_letter_to_index((unsigned char)e) != 255) {
      d.suit(lang_strain_letter_to_index((unsigned char)e));
      i += 2;
      continue;
    }
    std::string a = args(text + i + 2, 3);
    char a0 = a.empty() ? 0 : a[0];
    // An argument missing at the line end is not counted, so i does not step over the terminator.
    int used = 2 + (int)std::min<size_t>(a.size(), 1);  // escape and one argument
    switch (e) {
      case 's': d.suit(a0 ? lang_strain_letter_to_index((unsigned char)a0) : 255); i += used; break;
      case 'e': d.suit(english_suit(a0)); i += used; break;
      case 'c': {
        d.flush();
        int k = colour_letter_kind(a0);
        select_text_color(d.target_dc(), k, state.colour_kind);
        state.colour_kind = k;
        i += used;
        break;
      }
      case 'f': {
        d.flush();
        int k = font_letter_kind(a0);
        select_text_font(d.target_dc(), k, state.font_kind);
        state.font_kind = k;
        i += used;
        break;
      }
      case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        d.tab(e - '0');
        i += 2;
        break;
      case 'b': d.advance(-char_width()); i += 2; break;
      case ' ': d.advance(char_width() / 2); i += 2; break;
      case 'p': d.column(scan_number(a.substr(0, 2), "%d")); i += 2 + (int)std::min<size_t>(a.size(), 2); break;
      case 'v': d.flush(); *factor = scan_number(a.substr(0, 2), "%d"); i += 2 + (int)std::min<size_t>(a.size(), 2); break;
      case 'x': d.add((char)scan_number(a.substr(0, 2), "%x")); i += 2 + (int)std::min<size_t>(a.size(), 2); break;
      // Three octal digits reach 511, so the mask keeps one byte: \o101 is 65, the letter A.
      case 'o': d.add((char)(scan_number(a.substr(0, 3), "%o") & 255)); i += 2 + (int)a.size(); break;
      case 'r': {
        if (a0 == '{') {
          int k = i + 3;
          std::string layout;
          while (!line_end(text[k]) && text[k] != '}' && layout.size() < 30) layout += text[k++];
          if (text[k] == '}') k++;
          d.box(layout);
          i = k;
        } else {
          d.box("");
          i += used;
        }
        break;
      }
      case 'y': d.picture(); i += used; break;
      case 'q': {
        if (!state.button_window) {  // the label stays as text
          i += 2;
          break;
        }
        int k = i + 2;
        while (!line_end(text[k]) && text[k] != '{') k++;
        while (!line_end(text[k]) && text[k] != '}') k++;
        if (text[k] == '}') k++;
        d.button(state.button_counter++);
        i = k;
        break;
      }
      default: d.add(e); i += 2; break;
    }
  }
}
