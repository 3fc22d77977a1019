/*
 * Loads the main, deal view and print card sets from picture folders and draws cards, card backs
 * and role pictures from them. load_card_sets picks a library and size class for each set;
 * load_card_set fills the pictures and the measures, which live in one static record per usage
 * that the set points to. Card drawing for the three sets meets in draw_card_of_set, which splits
 * the value into card and mark, chooses colours and passes on to paint_card. Before loading and
 * after free_card_sets the sets are null and drawing does nothing.
 */
#include "winkit/cards.h"
#include <cstdio>
#include <cstring>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/config_record.h"
#include "files/config_services.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/printing.h"

namespace {

// The measures of the three card sets by usage (0 main, 1 deal view, 2 print),
// written only when a set loads.
card_size sizes_of_sets[3] = {};

PrintCardLayout print_layout_of_cards = {};

// The loaded card sets of the main window, the deal view and printing.
std::unique_ptr<card_set> main_card_set, view_card_set, print_card_set;

// Tested with is_pref_flag(0, ...): the first puts a checkered tint under the picture, the second
// gives unmarked hand cards the NORM2 colours, the third takes the frame from the named colours
// instead of plain red or black.
const uint32_t ENHANCE_COLOR = 0x2000000, ENHANCE_CONTRAST = 0x4000000, ENHANCE_FRAME = 0x8000000;
const COLORREF PLAIN_BLACK = RGB(0, 0, 0), PLAIN_RED = RGB(255, 0, 0);
bool exporting_bitmap = false;

// The order is fixed: name r is loaded as picture 52 + r and is the role number callers pass, so
// r-info is role 12 in pictures[64].
const char* const ROLE_NAMES[13] = {"r-hum", "r-hum-d", "r-cmp", "r-cmp-d", "r-ext", "r-ext-d",
                                    "r-c-hum", "r-c-hum-d", "r-c-cmp", "r-c-cmp-d", "r-book",
                                    "r-book-d", "r-info"};
const char* const SET_NAMES[6] = {"C-54A", "C-60", "C-72", "C-84B", "C-119B", "C-141B"};
// Indexed by size class, then 0 for expl_pos() 1 and 1 for other positions. load_card_set copies
// the five numbers by position: rank_height_1, symbol_height_1, rank_height_2, symbol_height_2,
// rank_top.
const int FACE_HEIGHTS[6][2][5] = {
  {{15, 19, 17, 21, 5}, {13, 15, 15, 17, 4}}, {{21, 25, 23, 27, 6}, {15, 19, 17, 21, 5}},
  {{23, 29, 25, 31, 8}, {19, 23, 21, 25, 6}}, {{29, 37, 31, 39, 9}, {23, 29, 25, 31, 8}},
  {{35, 45, 37, 47, 10}, {27, 35, 29, 37, 10}}, {{41, 53, 43, 55, 11}, {33, 43, 35, 45, 11}},
};

card_size& size_of_usage(int usage) { return sizes_of_sets[usage == 0 ? 0 : usage == 1 ? 1 : 2]; }

std::string install_path(const std::string& rel) {
  char full[PATH_MAX_LEN];
  return resolve_path(full, rel.c_str());
}

// The planned space depends on size class and screen, not on the loaded pictures; class 2 at
// height 720 gets 106. Classes 1 and 3 change arc_height by a relative step, so the caller must
// set it afresh first or repeated loads would add up.
void max_sizes(int size_class, card_size& s) {
  const int H = screen_height();
  switch (size_class) {
    case 0: s.card_max_width = 54; s.card_max_height = 72; break;
    case 1:
      s.card_max_width = expl_pos() == 3 ? 70 : 68;
      s.card_max_height = H > 580 ? 88 : H > 560 ? 86 : 84;
      if (char_height() >= 20) s.arc_height += 5;
      break;
    case 2:
      s.card_max_width = expl_pos() == 3 && screen_width() <= 999 ? 78 : 81;
      s.card_max_height = H > 739 ? 108 : H > 699 ? 106 : H > 649 ? 102 : char_height() < 20 ? 100 : 98;
      break;
    case 3:
      s.card_max_width = 96;
      s.card_max_height = H > 899 ? 128 : 124;
      if (H <= 800) s.arc_height -= 2;
      break;
    case 4: s.card_max_width = 124; s.card_max_height = 160; break;
    default: s.card_max_width = 144; s.card_max_height = 190; break;
  }
}

void copy_metrics(const card_size& s, card_metrics& m) {
  m.max_width = s.card_max_width;
  m.max_height = s.card_max_height;
  m.real_width = s.card_width;
  m.real_height = s.card_height;
  m.arc_offset = s.arc_height;
  m.role_size = s.role_height;
}

// Redraws the back in place from the current named colours. The design uses card_width, which for
// self-drawn faces is narrower than the bitmap; the black fill covers the remainder and the
// corners.
void paint_card_back_design(card_set& set) {
  if (!set.back) return;
  int w = set.size->card_width, h = set.size->card_height;
  owl::TMemoryDC dc(*set.back);
  dc.FillSolidRect(owl::TRect(0, 0, set.back->Width(), set.back->Height()), owl::TColor::Black);
  owl::TPen pen(owl::TColor::Black);
  dc.SelectObject(pen);
  owl::TBrush frame(owl::TColor(get_named_color(BKCARD_FRAME)));
  dc.SelectObject(frame);
  dc.RoundRect(0, 0, w, h, 10, 10);
  owl::TBrush pattern(owl::TColor(get_named_color(BKCARD_COLOR1)), owl::HS_BDIAGONAL,
                      owl::TColor(get_named_color(BKCARD_COLOR2)));
  dc.SelectObject(pattern);
  dc.RoundRect(3, 3, w - 3, h - 3, 10, 10);
  dc.RestoreObjects();
}

// Paints over the card's own bitmap in the set, so the loaded picture is lost until the next load.
// The arrangement follows the placement: rank above symbol for table and N/S, side by side for
// E/W. paint_card therefore repaints before it copies the picture.
void paint_self_drawn_face(card_set& set, int card, int placement, int width) {
  owl::TBitmap& bmp = *set.pictures[card];
  owl::TMemoryDC dc(bmp);
  owl::TBrush white(owl::TColor::White);
  owl::TPen pen(owl::TColor::Black);
  dc.SelectObject(white);
  dc.SelectObject(pen);
  dc.Rectangle(0, 0, width, set.size->card_height);
  dc.SetBkMode(owl::TRANSPARENT);
  int suit = card & 3, rank = card >> 2;
  select_text_color(dc, suit == 1 || suit == 2 ? 1 : 0, KIND_UNKNOWN);
  std::string rt = rank == 8 ? "10" : std::string(1, lang_rank_letter(rank));
  const card_size& s = *set.size;
  bool main = set.usage == 0;
  if (placement == 0 || placement == 1) {
    int kind = main ? 14 : 16;
    select_text_font(dc, kind, KIND_UNKNOWN);
    int x0 = placement == 0 ? s.rank_height_2 / 2 : s.rank_height_2 / 3;
    dc.TextOut(x0, s.rank_top, rt.c_str(), (int)rt.size());
    // Centres the symbol under the rank, taking it as a Q plus 4 pixels wide. With a rank 12 wide,
    // a Q 14 wide and x0 = 5 this gives (12 - 4 - 14) / 2 + 5 = 2.
    int sx = (dc.GetTextExtent(rt.c_str()).cx - 4 - dc.GetTextExtent("Q").cx) / 2 + x0;
    if (sx < 1) sx = 1;
    draw_suit_symbol(dc, suit, sx, s.rank_height_2, KIND_UNKNOWN, KIND_UNKNOWN, false, main ? 2 : 4, false);
  } else if (placement == 2) {
    select_text_font(dc, main ? 13 : 15, KIND_UNKNOWN);
    dc.TextOut(3, s.rank_top, rt.c_str(), (int)rt.size());
    int sx = dc.GetTextExtent(rt.c_str()).cx + 4;
    draw_suit_symbol(dc, suit, sx, 1, KIND_UNKNOWN, KIND_UNKNOWN, false, main ? 1 : 3, false);
  }
  dc.RestoreObjects();
}

void paint_card(card_set& set, owl::TDC& dc, int card, owl::TPoint pos, int placement,
                const owl::TRect& src, owl::TBitmap& bmp, COLORREF tint, COLORREF frame) {
  if (is_printing()) {
    dc.BitBlt(pos.x, pos.y, bmp.Width(), bmp.Height(), bmp, 0, 0, owl::SRCCOPY);
    return;
  }
  owl::TRect dst = src;
  dst.Offset(pos.x, pos.y);
  DWORD rop = owl::SRCCOPY;
  // The picture is ANDed onto a checker of tint and white: its white pixels show the checker, its
  // black ones stay black. Black stands for no tint, and white would change nothing, so both take
  // the plain copy.
  if (is_pref_flag(0, ENHANCE_COLOR) && (tint & 0xffffff) != PLAIN_BLACK &&
      (tint & 0xffffff) != RGB(255, 255, 255) && !exporting_bitmap) {
    owl::TBrush checker(owl::TColor(tint), owl::HS_CHECKER, owl::TColor::White);
    dc.FillRect(dst, checker);
    rop = owl::SRCAND;
  }
  if (card != 255 && !exporting_bitmap && get_cards_pref() == 'C' && set.usage != 2)
    paint_self_drawn_face(set, card, placement, src.Width());
  dc.BitBlt(dst.left, dst.top, src.Width(), src.Height(), bmp, src.left, src.top, rop);
  if ((tint & 0xffffff) != PLAIN_BLACK) {
    owl::TPen pen{owl::TColor(frame)};
    dc.SelectObject(pen);
    dc.SelectObject(owl::TBrush::Null());
    dc.Rectangle(dst);
    dc.RoundRect(dst.left, dst.top, dst.right, dst.bottom, 6, 6);
    dc.RestorePen();
    dc.RestoreBrush();
  }
}

// An overlapped hand card shows its step plus 3 pixels: a step of 20 gives 23. The print set uses
// the main layout here, without effect while printing, since paint_card then copies the whole
// bitmap.
int visible_width(const card_set& set, int placement, bool whole) {
  const play_layout& l = set.usage == 1 ? layout_view() : layout_main();
  if (placement == 1 && !whole) return l.card_step_ns + 3;
  if (placement == 2 && !whole) return l.card_step_ew + 3;
  return set.size->card_width;
}

}  // namespace

bool is_exporting_bitmap() { return exporting_bitmap; }
void set_exporting_bitmap(bool on) { exporting_bitmap = on; }

std::string card_library_name(int size_class, char variant, char language) {
  char name[32];
  if (size_class == 1 || size_class == 2)
    snprintf(name, sizeof name, "%s%c-%c", SET_NAMES[size_class], variant, language);
  else
    snprintf(name, sizeof name, "%s-%c", SET_NAMES[size_class < 0 || size_class > 5 ? 0 : size_class],
             language);
  return name;
}

// Clamps the screen class to 0..5. For classes 1 to 4 the view set is one class smaller than the
// main set; class 5 gives 5 and 3. A usage other than 0 or 1 gets class 2.
int card_size_class(int sc, int usage) {
  static const int MAIN[6] = {0, 1, 2, 3, 4, 5}, VIEW[6] = {0, 0, 1, 2, 3, 3};
  if (sc < 0) sc = 0;
  if (sc > 5) sc = 5;
  return usage == 0 ? MAIN[sc] : usage == 1 ? VIEW[sc] : 2;
}

// The ace is the highest rank in the card code but the first picture of its block. In block 0 the
// ace (rank 12) is picture 1, the two (rank 0) 2 and the king (rank 11) 13.
int card_picture_id(const card_set& set, int card) {
  int rank = card >> 2, suit = card & 3;
  return set.block_of_suit[suit] * 13 + (rank == 12 ? 1 : rank + 2);
}

// A letter's position is the block, the suit it names is the index: "S-H-D-C" makes block_of_suit
// {3, 2, 1, 0}. The defaults go in first, so a null, short or unreadable text still leaves a
// complete order, and a letter with an index above 3 changes nothing.
void apply_suit_order(card_set& set, const char* text) {
  static const int DEFAULT_BLOCKS[4] = {1, 2, 0, 3};  // clubs 1, diamonds 2, hearts 0, spades 3
  memcpy(set.block_of_suit, DEFAULT_BLOCKS, sizeof set.block_of_suit);
  if (!text || strnlen(text, 60) < 7) return;
  char letters[4];
  if (sscanf(text, "%c-%c-%c-%c", &letters[0], &letters[1], &letters[2], &letters[3]) != 4) return;
  for (int i = 0; i < 4; i++) {
    int suit = lang_strain_letter_to_index((unsigned char)letters[i]);
    if (suit <= 3) set.block_of_suit[suit] = i;
  }
}

// SUITS.TXT must be read before the pictures, since card_picture_id needs the blocks, and the
// measures must be complete before the back is painted from them. A missing folder ends the
// program; a picture that cannot be loaded is replaced by a new bitmap, so drawing always finds
// one.
void load_card_set(card_set& set, const char* library, int usage, int size_class) {
  set.usage = usage;
  for (auto& p : set.pictures) p.reset();
  memset(set.role_width, 0, sizeof set.role_width);
  memset(set.role_height, 0, sizeof set.role_height);
  std::string dir = std::string("LIB/32/") + library;
  if (!is_directory(dir.c_str())) {
    log_message(LOG_SYSERR, "Card dll %s not loaded\n", dir.c_str());
    exit_program(8);
  }
  char order[61] = "";
  FILE* f = nullptr;
  if (open_file(&f, (dir + "/SUITS.TXT").c_str(), "r", false) && f) {
    if (!fgets(order, sizeof order, f)) order[0] = 0;
    fclose(f);
  }
  apply_suit_order(set, order);
  for (int card = 0; card < 52; card++) {
    std::string path = install_path(dir + "/" + std::to_string(card_picture_id(set, card)) + ".png");
    set.pictures[card].reset(new owl::TBitmap(path.c_str()));
    if (!set.pictures[card]->IsOk()) set.pictures[card].reset(new owl::TBitmap(50, 80));
  }
  // Card 44 is the king of clubs (44 >> 2 = 11, 44 & 3 = 0); its size stands for the whole set.
  int w = std::max(30, set.pictures[44]->Width()), h = std::max(40, set.pictures[44]->Height());
  card_size& s = size_of_usage(usage);
  set.size = &s;
  const char* role_dir = screen_height() <= 700 ? "LIB/BITMAPS/ROLE-20/"
                         : screen_height() <= 800 ? "LIB/BITMAPS/ROLE-24/" : "LIB/BITMAPS/ROLE-28/";
  for (int r = 0; r < 13; r++) {
    std::string path = install_path(std::string(role_dir) + ROLE_NAMES[r] + ".BMP");
    set.pictures[52 + r].reset(new owl::TBitmap(path.c_str()));
    if (!set.pictures[52 + r]->IsOk()) set.pictures[52 + r].reset(new owl::TBitmap(16, 20));
    set.role_width[r] = set.pictures[52 + r]->Width();
    set.role_height[r] = set.pictures[52 + r]->Height();
    s.role_height = set.role_height[r];
  }
  s.card_height = h;
  s.card_width = w;
  s.arc_height = h * 3 / 10;
  max_sizes(size_class, s);
  // Only the recorded card width shrinks for self-drawn faces, for example from 72 to 54 or 48. w
  // keeps the picture width, and the back bitmap below is made with it.
  if (usage != 2 && get_cards_pref() == 'C') {
    s.card_width = expl_pos() == 1 ? s.card_width * 3 / 4 : s.card_width * 2 / 3;
    const int* v = FACE_HEIGHTS[size_class][expl_pos() == 1 ? 0 : 1];
    s.rank_height_1 = v[0];
    s.symbol_height_1 = v[1];
    s.rank_height_2 = v[2];
    s.symbol_height_2 = v[3];
    s.rank_top = v[4];
  }
  set.back.reset(new owl::TBitmap(w, h));
  if (!set.back->IsOk()) {
    log_message(LOG_SYSERR, "Cannot allocate BkCard\n");
    exit_program(7);
  }
  paint_card_back_design(set);
}

// On a repeated call a new main or view set replaces the old one only once it is loaded. The print
// set is loaded once and keeps its library until free_card_sets.
void load_card_sets() {
  char l = get_language_letter(get_language());
  char v = get_cards_pref() == 'B' ? 'B' : 'A';
  int mc = card_size_class(screen_class(), 0), vc = card_size_class(screen_class(), 1);
  std::unique_ptr<card_set> m(new card_set);
  load_card_set(*m, card_library_name(mc, v, l).c_str(), 0, mc);
  main_card_set = std::move(m);
  std::unique_ptr<card_set> w(new card_set);
  load_card_set(*w, card_library_name(vc, v, l).c_str(), 1, vc);
  view_card_set = std::move(w);
  if (!print_card_set) {
    print_card_set.reset(new card_set);
    load_card_set(*print_card_set, card_library_name(2, v, l).c_str(), 2, 2);
  }
  copy_metrics(main_card_size(), edit_screen_layout().card_metrics_main);
  copy_metrics(view_card_size(), edit_screen_layout().card_metrics_view);
  PrintCardLayout& p = print_layout_of_cards;
  p.page_width = 530;
  p.page_height = 750;
  p.step_ns = print_card_size().card_width / 3;
  p.step_ew = print_card_size().card_width / 2;
  p.suit_gap = print_card_size().card_width / 6;
  p.line_step = print_card_size().card_height / 2;
}

const PrintCardLayout& print_card_layout() { return print_layout_of_cards; }
const card_size& main_card_size() { return sizes_of_sets[0]; }
const card_size& view_card_size() { return sizes_of_sets[1]; }
const card_size& print_card_size() { return sizes_of_sets[2]; }

void free_card_sets() {
  main_card_set.reset();
  view_card_set.reset();
  print_card_set.reset();
}

// The back bitmaps hold the colours of the moment they were painted, so a change of the named
// colours shows only after this call. The print set keeps the back from its load.
void repaint_card_backs() {
  if (main_card_set) paint_card_back_design(*main_card_set);
  if (view_card_set) paint_card_back_design(*view_card_set);
}

void draw_card_of_set(card_set* set, owl::TDC& dc, int value, owl::TPoint pos, int placement,
                      bool whole) {
  if (!set) return;
  // 0x2002C, for example, is card 44 with mark 2. The cast turns a low word of 0xFFFF into -1,
  // which the next check rejects.
  int card = (int16_t)(value & 0xffff), mark = (value >> 16) & 0xffff;
  if (card < 0 || card > 51) return;  // only real card codes
  bool red = (card & 3) == 1 || (card & 3) == 2;
  int tint, frame;
  // The order of the tests decides: winning beats the placement, and the table beats the
  // selection, so a selected card on the table gets the ordinary table colours. A frame of -1
  // keeps plain red or black.
  if (mark == 1) {
    tint = red ? CARD_WIN_RED : CARD_WIN_BLACK;
    frame = red ? FRAME_WIN_RED : FRAME_WIN_BLACK;
  } else if (placement == 0) {
    tint = red ? CARD_TABLE_RED : CARD_TABLE_BLACK;
    frame = red ? FRAME_TABLE_RED : FRAME_TABLE_BLACK;
  } else if (mark == 2) {
    tint = red ? CARD_SEL_RED : CARD_SEL_BLACK;
    frame = red ? FRAME_SEL_RED : FRAME_SEL_BLACK;
  } else {
    bool contrast = is_pref_flag(0, ENHANCE_CONTRAST);
    tint = red ? (contrast ? CARD_NORM2_RED : CARD_NORM_RED) : (contrast ? CARD_NORM2_BLACK : CARD_NORM_BLACK);
    frame = -1;
  }
  COLORREF frame_colour = red ? PLAIN_RED : PLAIN_BLACK;
  if (is_pref_flag(0, ENHANCE_FRAME) && frame >= 0) frame_colour = get_named_color(frame);
  owl::TRect src(0, 0, visible_width(*set, placement, whole), set->size->card_height);
  paint_card(*set, dc, card, pos, placement, src, *set->pictures[card], get_named_color(tint),
             frame_colour);
  // A selected card in a hand gets a wide frame of the selection colour, so
  // that the narrow strip of an overlapped card stands out as well.
  if (mark == 2 && placement != 0 && !is_printing()) {
    const owl::TColor c(get_named_color(red ? FRAME_SEL_RED : FRAME_SEL_BLACK));
    const int x = pos.x, y = pos.y, w = src.Width(), h = src.Height(), t = SELECTION_FRAME_WIDTH;
    dc.FillSolidRect(owl::TRect(x, y, x + w, y + t), c);
    dc.FillSolidRect(owl::TRect(x, y + h - t, x + w, y + h), c);
    dc.FillSolidRect(owl::TRect(x, y, x + t, y + h), c);
    dc.FillSolidRect(owl::TRect(x + w - t, y, x + w, y + h), c);
  }
}

void draw_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole) {
  draw_card_of_set(main_card_set.get(), dc, value, pos, placement, whole);
}
void draw_view_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole) {
  draw_card_of_set(view_card_set.get(), dc, value, pos, placement, whole);
}
void draw_print_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole) {
  draw_card_of_set(print_card_set.get(), dc, value, pos, placement, whole);
}

void draw_card_back(owl::TDC& dc, owl::TPoint pos, int placement, bool whole) {
  if (!main_card_set || !main_card_set->back) return;
  owl::TRect src(0, 0, visible_width(*main_card_set, placement, whole), main_card_size().card_height);
  paint_card(*main_card_set, dc, 255, pos, placement, src, *main_card_set->back, PLAIN_BLACK, PLAIN_BLACK);
}

// SRCPAINT ORs the picture onto the window, so its black pixels leave the background as it is. The
// role is unsigned, so the test against 12 catches negative numbers too.
static void draw_role_of(card_set* set, owl::TDC& dc, unsigned role, int x, int y) {
  if (!set || role > 12 || !set->pictures[52 + role]) return;
  dc.BitBlt(x, y, set->role_width[role], set->role_height[role], *set->pictures[52 + role], 0, 0,
            owl::SRCPAINT);
}

static void role_size_of(card_set* set, unsigned role, int* w, int* h) {
  *w = *h = 20;
  if (!set || role > 12) return;
  *w = set->role_width[role];
  *h = set->role_height[role];
}

void draw_role_picture(owl::TDC& dc, unsigned role, int x, int y) { draw_role_of(view_card_set.get(), dc, role, x, y); }
void get_role_picture_size(unsigned role, int* w, int* h) { role_size_of(view_card_set.get(), role, w, h); }
void draw_role_picture_main(owl::TDC& dc, unsigned role, int x, int y) { draw_role_of(main_card_set.get(), dc, role, x, y); }
void get_role_picture_size_main(unsigned role, int* w, int* h) { role_size_of(main_card_set.get(), role, w, h); }
