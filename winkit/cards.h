// Card pictures: the main, view and print card sets, the card back, and the
// role pictures beside player names. A card-picture library is a folder
// LIB/32/<set>-<language letter> with 1.png .. 52.png (four blocks of 13,
// ace, two .. king) and SUITS.TXT (the suit of each block, e.g. "S-H-D-C").
#pragma once
#include <memory>
#include <string>
#include "platform/dc.h"
#include "winkit/card_size.h"

struct card_set {
  int usage = 0;  // 0 main, 1 view, 2 print
  std::unique_ptr<owl::TBitmap> back;
  std::unique_ptr<owl::TBitmap> pictures[65];  // 0..51 cards by card code, 52..64 roles
  int role_width[13] = {}, role_height[13] = {};
  const card_size* size = nullptr;
  int block_of_suit[4] = {2, 0, 1, 3};  // hearts, clubs, diamonds, spades
};

// Library name of a size class: "C-54A", "C-60A", ... with variant and language.
std::string card_library_name(int size_class, char variant, char language_letter);
// Size class of the main (usage 0) and view (usage 1) set for a screen class.
int card_size_class(int screen_class, int usage);
// Picture number 1..52 of a card in a set.
int card_picture_id(const card_set& set, int card);
// Reads a suit-order text ("S-H-D-C" in the language's strain letters).
void apply_suit_order(card_set& set, const char* text);

void load_card_sets();
void free_card_sets();
void repaint_card_backs();
void load_card_set(card_set& set, const char* library, int usage, int size_class);

// The card value: card code in the low 16 bits, mark (0 normal, 1 winning,
// 2 selected) in the high 16 bits. Placement 0 table, 1 N/S hand, 2 E/W hand.
// Width of the frame that marks a selected card in a hand (mark 2).
const int SELECTION_FRAME_WIDTH = 3;
void draw_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole);
void draw_view_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole);
void draw_print_card(owl::TDC& dc, int value, owl::TPoint pos, int placement, bool whole);
void draw_card_back(owl::TDC& dc, owl::TPoint pos, int placement, bool whole);
void draw_card_of_set(card_set* set, owl::TDC& dc, int value, owl::TPoint pos, int placement,
                      bool whole);

void draw_role_picture(owl::TDC& dc, unsigned role, int x, int y);
void get_role_picture_size(unsigned role, int* width, int* height);
void draw_role_picture_main(owl::TDC& dc, unsigned role, int x, int y);
void get_role_picture_size_main(unsigned role, int* width, int* height);

// Print page and steps, set by load_card_sets (all 0 before).
struct PrintCardLayout {
  int page_width, page_height;
  int step_ns, step_ew, suit_gap, line_step;
};
const PrintCardLayout& print_card_layout();

// True while a window paints the picture of the HTML export.
bool is_exporting_bitmap();
void set_exporting_bitmap(bool on);
