// The deal sheet: the printed record of the deal on the table (header, the
// four hands, and as chosen the auction with the contract, the play record
// with the result and the remarks), drawn on an open print document.
#pragma once
#include <string>
#include <vector>
#include "platform/printer.h"

// Forms of the hands and sections of a sheet.
enum SheetHandForm { SHEET_PICTURES = 0, SHEET_SYMBOLS = 1, SHEET_PLAIN = 2 };
enum SheetSections { SHEET_AUCTION = 1, SHEET_PLAY = 2, SHEET_REMARKS = 4 };

// The sheet's layout values (logical units), recomputed for every sheet.
struct print_layout_values {
  int page_width, page_height;
  int char_width, char_height;
  int left_margin, top_margin, line_height;
  int north_row_y, side_row_y, south_row_y;
  int west_picture_x, east_picture_x;
  int text_x[4], text_y[4];
  int next_section_y, play_record_x, remarks_y;
};
// The values for the logical page of the card set (W x H) and the print
// card size; the pictures' widths come from the hand windows when they exist.
void compute_print_layout();
// The values of the last sheet (or of the last compute_print_layout).
const print_layout_values& sheet_layout();

// The logical extent the sheet is drawn in: the card set's page, wide
// enough for the play record beside the auction in the sheet's font.
owl::TSize get_sheet_extent(owl::TDC& dc);
// The viewport for the sheet: the extent mapped onto the printable area,
// then the PAGEZOOM percentage.
owl::TSize get_sheet_page_size(owl::TDC& dc);
void set_sheet_mapping(owl::TDC& dc, int cx, int cy);
// The logical y of the printable area's bottom under that mapping.
int get_sheet_bottom(owl::TDC& dc, int cx, int cy);

// Prints one sheet into the open document (its first page started and the
// sheet's mapping set); false when a page could not be ended or begun.
bool print_deal_sheet(owl::TPrintDC& dc, int hand_form, int sections, int cx, int cy);
void print_hands_as_text(owl::TDC& dc, bool with_symbols);

// The remark lines are drawn by the formatted-text renderer of the shell,
// which hands it in; without one a line is drawn as it stands.
typedef void (*SheetLineDrawer)(owl::TDC& dc, int x, int y, const char* line);
void set_sheet_line_drawer(SheetLineDrawer drawer);

// Tests record what the sheet draws: page, place and text; a suit symbol is
// recorded as "\\s" and the suit's letter, a hand picture as "[hand N]".
struct sheet_item {
  int page, x, y;
  std::string text;
};
void set_deal_sheet_recorder(std::vector<sheet_item>* record);
