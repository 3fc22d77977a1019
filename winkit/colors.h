// The named colour table, colour-scheme files and the program palette.
// get_named_color is declared in winkit/named_colors.h.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/dc.h"
#include "winkit/named_colors.h"

const int NAMED_COLOR_COUNT = 75;  // 74 named rows and the closing black one

struct named_color_entry {
  const char* name;  // null for the closing row
  uint16_t red, green, blue;
};
// The table by NamedColor, kept by colors.cpp: set by the colour-scheme files
// and reset_named_colors.
const named_color_entry& named_color_entry_at(int index);

enum NamedColor {
  BG_CLIENTW = 0, BG_PLAYW, BG_TABLE, BG_BOX, BG_CONTROL, BG_TABLE_BID, FG_PLAYER_ADV,
  FG_PLAYER_EXT, FG_PLAYER_HUMAN, FG_PLAYER_REMOTE, FG_DECLARER, FG_CONTROL, BG_HELP, BG_RECORD,
  BG_REMARK, BG_SCORE, BG_MATCH_A, BG_MATCH_B, BG_MATCH_C, BG_MONITOR, BG_EXPLANATION, HELP_GREEN,
  HELP_RED, NOTRUMP_COLOR, BLUE, VULN_WHITE, VULN_RED, VULN_ARROW_RED, CARD_WIN_BLACK,
  CARD_WIN_RED, FRAME_WIN_BLACK, FRAME_WIN_RED, CARD_TABLE_BLACK, CARD_TABLE_RED,
  FRAME_TABLE_BLACK, FRAME_TABLE_RED, CARD_SEL_BLACK, CARD_SEL_RED, FRAME_SEL_BLACK,
  FRAME_SEL_RED, CARD_NORM_BLACK, CARD_NORM_RED, CARD_NORM2_BLACK, CARD_NORM2_RED, BKCARD_FRAME,
  BKCARD_COLOR1, BKCARD_COLOR2, NWLINE_COLOR, SELINE_COLOR, BG_LOGIN_NORM, BG_LOGIN_CHECK,
  BG_LOGIN_EDIT_NORM, FG_LOGIN_EDIT_NORM, BG_LOGIN_EDIT_CHECK, FG_LOGIN_EDIT_CHECK,
  FG_LOGIN_STATIC_NORM, FG_LOGIN_STATIC_CHECK, BG_LOGIN_BUTTON, FG_LOGIN_BUTTON, TAB_HEADING,
  TAB_ELEM_1, TAB_ELEM_2, LEVEL_1, LEVEL_2, LEVEL_3, LEVEL_4, LEVEL_5, PROZ_25, PROZ_55, PROZ_65,
  PROZ_75, PROZ_85, PROZ_95, PROZ_100
};

// A solid brush of the named colour; the caller owns it.
owl::TBrush* make_named_color_brush(int index);

// The program palette: the 75 table colours in table order. The display is
// true-colour, so selecting it changes nothing; it is kept for callers that
// ask for it.
bool has_program_palette();
const std::vector<COLORREF>& get_program_palette();
// Rebuilds the palette from the table and asks for a repaint of the main
// windows through the hook the shell installs.
void build_palette();
typedef void (*PaletteRepaintHook)();
void set_palette_repaint_hook(PaletteRepaintHook hook);

// The colour scheme of the configuration and the preferences: loads it by
// name (as load_color_scheme, without the answer); set_color_scheme always
// answers 1; the name of the current scheme (empty when none).
void load_color_file(const char* name);
int set_color_scheme(const char* name);
const char* get_color_scheme_name();

// Loads "./CONFIG/COLOR/<name>.COL". False (and a Syserr line) when the
// scheme does not exist or its name is too long; the table then stays.
bool load_color_scheme(const char* scheme_name);

// The colour table of a bitmap file (BMP): its entries, and their count in
// *count (0 for bitmaps without one, such as 24-bit pictures).
std::vector<COLORREF> create_dib_palette(const char* path, int* count);

// Defaults, no palette, no scheme (tests).
void reset_named_colors();
