/*
 * Holds the named colours in one table that starts from built-in values and is overwritten row by
 * row from a scheme file. load_color_scheme passes each line to apply_color_line, then
 * build_palette copies the finished table into the palette and calls the repaint hook. Colours are
 * computed from the table at each lookup, so a value or brush obtained before a load keeps the old
 * colour. reset_named_colors puts the table, palette, scheme name and hook back to their starting
 * state. The bitmap colour-table reader stands apart and touches none of these.
 */
#include "winkit/colors.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/fileutil.h"
#include "core/log.h"

namespace {

// Row order must follow enum NamedColor: lookups use the enum value as the index, while scheme
// files use the string. NOTRUMP_COLOR is 23 and reaches the row a file calls "NOTRUMP". A row left
// out would still compile, with later colours shifted by one and the array's tail zero-filled.
#define NAMED_COLOR_DEFAULTS \
  {"BG_CLIENTW", 160, 160, 160}, {"BG_PLAYW", 32, 64, 128}, {"BG_TABLE", 0, 128, 112}, \
  {"BG_BOX", 64, 128, 160}, {"BG_CONTROL", 32, 64, 96}, {"BG_TABLE_BID", 192, 192, 224}, \
  {"FG_PLAYER_ADV", 192, 192, 224}, {"FG_PLAYER_EXT", 128, 128, 255}, \
  {"FG_PLAYER_HUMAN", 0, 255, 255}, {"FG_PLAYER_REMOTE", 255, 192, 128}, \
  {"FG_DECLARER", 0, 0, 64}, {"FG_CONTROL", 255, 255, 224}, {"BG_HELP", 192, 224, 192}, \
  {"BG_RECORD", 192, 192, 224}, {"BG_REMARK", 224, 224, 224}, {"BG_SCORE", 64, 96, 128}, \
  {"BG_MATCH_A", 160, 160, 192}, {"BG_MATCH_B", 96, 128, 128}, {"BG_MATCH_C", 96, 160, 128}, \
  {"BG_MONITOR", 128, 192, 255}, {"BG_EXPLANATION", 192, 192, 128}, {"HELP_GREEN", 0, 128, 0}, \
  {"HELP_RED", 192, 0, 0}, {"NOTRUMP", 0, 0, 128}, {"BLUE", 0, 0, 128}, \
  {"VULN_WHITE", 224, 224, 224}, {"VULN_RED", 224, 0, 0}, {"VULN_ARROW_RED", 224, 128, 128}, \
  {"CARD_WIN_BLACK", 224, 224, 0}, {"CARD_WIN_RED", 224, 224, 0}, \
  {"FRAME_WIN_BLACK", 0, 0, 192}, {"FRAME_WIN_RED", 192, 192, 0}, \
  {"CARD_TABLE_BLACK", 255, 255, 255}, {"CARD_TABLE_RED", 255, 255, 255}, \
  {"FRAME_TABLE_BLACK", 0, 0, 0}, {"FRAME_TABLE_RED", 255, 0, 0}, \
  {"CARD_SEL_BLACK", 255, 255, 255}, {"CARD_SEL_RED", 255, 255, 255}, \
  {"FRAME_SEL_BLACK", 0, 0, 192}, {"FRAME_SEL_RED", 192, 192, 0}, \
  {"CARD_NORM_BLACK", 192, 192, 192}, {"CARD_NORM_RED", 192, 192, 192}, \
  {"CARD_NORM2_BLACK", 160, 160, 160}, {"CARD_NORM2_RED", 160, 160, 160}, \
  {"BKCARD_FRAME", 192, 192, 192}, {"BKCARD_COLOR1", 32, 32, 96}, {"BKCARD_COLOR2", 0, 0, 0}, \
  {"NWLINE_COLOR", 192, 224, 192}, {"SELINE_COLOR", 0, 64, 32}, \
  {"BG_LOGIN_NORM", 192, 192, 255}, {"BG_LOGIN_CHECK", 0, 32, 96}, \
  {"BG_LOGIN_EDIT_NORM", 192, 192, 255}, {"FG_LOGIN_EDIT_NORM", 0, 0, 64}, \
  {"BG_LOGIN_EDIT_CHECK", 192, 192, 64}, {"FG_LOGIN_EDIT_CHECK", 0, 0, 64}, \
  {"FG_LOGIN_STATIC_NORM", 0, 32, 96}, {"FG_LOGIN_STATIC_CHECK", 192, 192, 64}, \
  {"BG_LOGIN_BUTTON", 192, 192, 192}, {"FG_LOGIN_BUTTON", 64, 64, 64}, \
  {"TAB_HEADING", 128, 192, 255}, {"TAB_ELEM_1", 192, 255, 192}, {"TAB_ELEM_2", 192, 192, 192}, \
  {"LEVEL_1", 192, 192, 192}, {"LEVEL_2", 128, 255, 128}, {"LEVEL_3", 128, 128, 255}, \
  {"LEVEL_4", 255, 255, 128}, {"LEVEL_5", 255, 128, 128}, {"PROZ_25", 255, 0, 0}, \
  {"PROZ_55", 192, 0, 64}, {"PROZ_65", 128, 0, 128}, {"PROZ_75", 64, 0, 192}, \
  {"PROZ_85", 0, 0, 255}, {"PROZ_95", 0, 128, 128}, {"PROZ_100", 0, 255, 0}, \
  {nullptr, 0, 0, 0}, \

const named_color_entry DEFAULT_COLORS[NAMED_COLOR_COUNT] = {NAMED_COLOR_DEFAULTS};
// The table in use, set by the colour-scheme files.
named_color_entry named_color_table[NAMED_COLOR_COUNT] = {NAMED_COLOR_DEFAULTS};

const size_t SCHEME_NAME_MAX = 31;

std::vector<COLORREF> program_palette;
bool palette_built = false;
char color_scheme_name[SCHEME_NAME_MAX + 1];
PaletteRepaintHook repaint_hook = nullptr;

// Applies one line of a colour file; line_no counts from 1.
void apply_color_line(const char* line, int line_no) {
  // These marks count only in the first column; an indented '#' is taken as a colour name and
  // logged as unknown.
  if (line[0] == '\n' || line[0] == '#' || line[0] == '*' || line[0] == '.') return;
  const char* p = line;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') p++;
  const char* start = p;
  while (*p && !(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')) p++;
  if (p == start) return;
  std::string name(start, p - start);
  // Numbers that are not read stay 0: "BLUE 10,20" stores 10, 20, 0. sscanf itself skips the
  // blanks between the name and the first number.
  int rgb[3] = {0, 0, 0};
  sscanf(p, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]);
  // Stops short of the closing row, whose null name must not be compared with a std::string.
  for (int i = 0; i < NAMED_COLOR_COUNT - 1; i++) {
    if (name == named_color_table[i].name) {
      named_color_table[i].red = (uint16_t)rgb[0];
      named_color_table[i].green = (uint16_t)rgb[1];
      named_color_table[i].blue = (uint16_t)rgb[2];
      return;
    }
  }
  log_message(LOG_SYSERR, "Unknown color <%s> (l %d), ignored\n", name.c_str(), line_no);
}

}  // namespace

const named_color_entry& named_color_entry_at(int index) { return named_color_table[index]; }

// The parts are cut to their low 8 bits, so a file value of 300 shows as 44. An index outside 0 to
// 74 gives plain 0, without the PALETTE_RELATIVE flag.
COLORREF get_named_color(int index) {
  if (index < 0 || index >= NAMED_COLOR_COUNT) return 0;
  const named_color_entry& e = named_color_table[index];
  return PALETTE_RELATIVE | RGB(e.red & 255, e.green & 255, e.blue & 255);
}

owl::TBrush* make_named_color_brush(int index) {
  return new owl::TBrush(owl::TColor(get_named_color(index)));
}

bool has_program_palette() { return palette_built; }
const std::vector<COLORREF>& get_program_palette() { return program_palette; }
void set_palette_repaint_hook(PaletteRepaintHook hook) { repaint_hook = hook; }

void build_palette() {
  program_palette.assign(NAMED_COLOR_COUNT, 0);
  // The mask takes off the PALETTE_RELATIVE flag and leaves the bare RGB value: BG_TABLE's default
  // 0, 128, 112 becomes 0x708000.
  for (int i = 0; i < NAMED_COLOR_COUNT; i++) program_palette[i] = get_named_color(i) & 0xffffff;
  palette_built = true;
  // Called last, so that a repaint done by the hook already finds the new palette.
  if (repaint_hook) repaint_hook();
}

bool load_color_scheme(const char* scheme_name) {
  // A name of 31 characters and its closing zero just fill color_scheme_name, so the copy below is
  // not cut short.
  if (!scheme_name || strlen(scheme_name) > SCHEME_NAME_MAX) {
    log_message(LOG_SYSERR, "Color scheme name too long, not loaded\n");
    return false;
  }
  std::string path = std::string("./CONFIG/COLOR/") + scheme_name + ".COL";
  FILE* f = nullptr;
  if (!open_file(&f, path.c_str(), "r", false) || !f) {
    log_message(LOG_SYSERR, "Color scheme %s not found (%s)\n", scheme_name, path.c_str());
    return false;
  }
  snprintf(color_scheme_name, sizeof color_scheme_name, "%s", scheme_name);
  char line[160];
  int line_no = 0;
  while (fgets(line, sizeof line, f)) apply_color_line(line, ++line_no);
  fclose(f);
  // Rows the file does not mention keep the values they had before the load, not the defaults; the
  // palette is built from that mix.
  build_palette();
  return true;
}

void load_color_file(const char* scheme_name) { load_color_scheme(scheme_name); }

int set_color_scheme(const char* scheme_name) {
  load_color_file(scheme_name);
  return 1;
}

const char* get_color_scheme_name() { return color_scheme_name; }

std::vector<COLORREF> create_dib_palette(const char* path, int* count) {
  std::vector<COLORREF> out;
  *count = 0;
  char full[PATH_MAX_LEN];
  FILE* f = fopen(resolve_path(full, path), "rb");
  if (!f) return out;
  unsigned char h[54];
  if (fread(h, 1, sizeof h, f) == sizeof h && h[0] == 'B' && h[1] == 'M') {
    auto u32 = [&](int o) { return (unsigned)(h[o] | h[o + 1] << 8 | h[o + 2] << 16 | h[o + 3] << 24); };
    unsigned header = u32(14), used = u32(46);
    int bits = h[28] | h[29] << 8;
    // An entry count of 0 in the header means the full table for the bit depth: 8 bits give 256
    // entries, 24 bits none.
    int n = used ? (int)used : bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (n > 256) n = 256;
    // The table follows the info header, whose own size was read at offset 14, so a header longer
    // than 40 bytes is stepped over as well.
    fseek(f, 14 + (long)header, SEEK_SET);
    for (int i = 0; i < n; i++) {
      unsigned char q[4];
      if (fread(q, 1, 4, f) != 4) break;
      out.push_back(RGB(q[2], q[1], q[0]));
    }
    *count = n;
  }
  fclose(f);
  return out;
}

// Drops the repaint hook too, without calling it, so it must be installed again before
// build_palette can ask for a repaint.
void reset_named_colors() {
  memcpy(named_color_table, DEFAULT_COLORS, sizeof named_color_table);
  program_palette.clear();
  palette_built = false;
  color_scheme_name[0] = 0;
  repaint_hook = nullptr;
}
