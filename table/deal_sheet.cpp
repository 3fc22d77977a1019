/*
 * Draws the printed record of a deal from the current game state onto a print device.
 * print_deal_sheet runs the steps in a fixed order: layout, header, hands, then the chosen
 * sections. They share print_layout, in which a step leaves the place where a later one starts, so
 * the order matters. Text and suit symbols go through small helpers that also note them for a
 * recorder when one is set. The mapping functions scale one logical page to the printer, and the
 * remarks are the part that can run on to further pages.
 */
#include "table/deal_sheet.h"
#include <cstdio>
#include <cstring>
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/fonts.h"
#include "winkit/printing.h"

namespace {

print_layout_values print_layout;

const int TEXT_DEAL = 0, TEXT_DEALER = 5, TEXT_VULN = 6, TEXT_CONTRACT = 8, TEXT_TRICKS = 10,
          TEXT_RESULT = 14, TEXT_BIDS = 23, TEXT_REMARK = 25;
const int SHEET_KIND = 21, SHEET_COLOUR = 0;
// The widest line of the sheet: the play record beside the auction reaches
// 84 characters from the left margin.
const int SHEET_COLUMNS = 84;

SheetLineDrawer line_drawer = nullptr;
std::vector<sheet_item>* recorder = nullptr;
int recorded_page = 1;

// Without a positive size from the card layout the page counts as 530 by 750, so the layout and
// the sheet's extent stay above zero.
int page_width() { return print_card_layout().page_width > 0 ? print_card_layout().page_width : 530; }
int page_height() { return print_card_layout().page_height > 0 ? print_card_layout().page_height : 750; }

void put_text(owl::TDC& dc, int x, int y, const char* text) {
  if (recorder) recorder->push_back({recorded_page, x, y, text});
  dc.TextOut(x, y, text);
}

int blank_width(owl::TDC& dc) { return dc.GetTextExtent(" ").cx; }
int text_width(owl::TDC& dc, const char* text) { return dc.GetTextExtent(text).cx; }

// The suit symbol at (x, y), then the sheet's font again; answers its width.
int symbol(owl::TDC& dc, int suit, int x, int y) {
  if (recorder) {
    char mark[4] = {'\\', 's', strain_letter(suit), 0};
    recorder->push_back({recorded_page, x, y, mark});
  }
  int w = draw_suit_symbol(dc, suit, x, y, SHEET_KIND, SHEET_COLOUR, false, 0, false);
  select_text_font(dc, SHEET_KIND, 255);
  return w;
}

// A contract text: in the symbol forms a suit contract is drawn as its level
// digit, the suit symbol and the text from its third character on.
int contract_text(owl::TDC& dc, int x, int y, const char* text, bool symbols) {
  int strain = get_contract_strain();
  // Symbols need a declarer, a strain from 0 to 3 and at least two characters of text. Otherwise
  // the text is drawn whole and x comes back unchanged, which is how print_play_record tells the
  // two forms apart.
  bool suit = symbols && get_declarer() != NONE && strain >= 0 && strain <= 3 && strlen(text) >= 2;
  if (!suit) {
    put_text(dc, x, y, text);
    return x;
  }
  char level[2] = {text[0], 0};
  put_text(dc, x, y, level);
  int w = blank_width(dc);
  // The symbol takes the place of the text's second character: "4H x" becomes "4", the symbol one
  // blank width to the right, then " x" behind it. The result is where that last part starts.
  int after = x + w + symbol(dc, strain, x + w, y);
  put_text(dc, after, y, text + 2);
  return after;
}

const char* padded(int n, int width) { return get_fixed_text_padded(n, width); }

// Odd seats are the side hands, East and West, and take their widest row; North and South take the
// total of their rows. Without a hand window the width is 0.
int hand_width(int seat) {
  TPlayer* hand = get_hand_window(seat);
  if (!hand) return 0;
  return (seat & 1) ? hand->GetMaxRowWidth(true) : hand->GetTotalRowWidth(true);
}

void print_header(owl::TDC& dc) {
  const print_layout_values& l = print_layout;
  char line[256];
  int y = l.top_margin;
  snprintf(line, sizeof line, "%s:   %s", padded(TEXT_DEAL, 13), get_deal_title());
  put_text(dc, l.left_margin, y, line);
  y += l.line_height;
  snprintf(line, sizeof line, "%s:   %s", padded(TEXT_DEALER, 13), get_seat_name(get_dealer()));
  put_text(dc, l.left_margin, y, line);
  y += l.line_height;
  snprintf(line, sizeof line, "%s:   %s", padded(TEXT_VULN, 13),
           get_vulnerability_name(get_vulnerability(), false));
  put_text(dc, l.left_margin, y, line);
}

void print_hand_pictures(owl::TDC& dc) {
  print_layout_values& l = print_layout;
  const card_size& c = print_card_size();
  // Indexed by seat in the order North, East, South, West. North and South start one card width in
  // from the margin, which leaves West's pictures at the margin itself.
  const owl::TPoint places[4] = {{l.left_margin + c.card_width, l.north_row_y},
                                 {l.east_picture_x, l.side_row_y},
                                 {l.left_margin + c.card_width, l.south_row_y},
                                 {l.west_picture_x, l.side_row_y}};
  for (int seat = 0; seat < 4; seat++) {
    const char* name = get_seat_name(seat);
    // The name ends at the middle of the hand's width; for North and South it then moves right by
    // three suit gaps. It is printed even when the seat has no hand window.
    int x = places[seat].x + hand_width(seat) / 2 - text_width(dc, name);
    if (!(seat & 1)) x += 3 * print_card_layout().suit_gap;
    put_text(dc, x, places[seat].y - l.line_height, name);
    if (TPlayer* hand = get_hand_window(seat)) {
      if (recorder) {
        char mark[16];
        snprintf(mark, sizeof mark, "[hand %c]", seat_letter(seat));
        recorder->push_back({recorded_page, places[seat].x, places[seat].y, mark});
      }
      owl::TPoint offset = places[seat];
      hand->DrawHand(dc, &offset);
      // DrawHand may leave its own font and colour selected, and the next seat's name is measured
      // and drawn with the sheet's.
      select_text_font(dc, SHEET_KIND, 255);
      select_text_color(dc, SHEET_COLOUR, 255);
    }
  }
  // Both places are set here, so the remarks have a start below South's cards even when neither
  // the auction nor the play record is printed.
  l.next_section_y = l.remarks_y = l.south_row_y + c.card_height + 2 * l.line_height;
}

// Prints the calls in four columns beginning with the dealer, then the contract. It sets
// play_record_x and remarks_y outright, so it has to run before print_play_record, which reads the
// one and can only move the other down.
void print_auction(owl::TDC& dc, bool symbols) {
  print_layout_values& l = print_layout;
  int y0 = l.next_section_y, w = blank_width(dc), L = l.line_height;
  char text[64];
  snprintf(text, sizeof text, "%s :", padded(TEXT_BIDS, 10));
  put_text(dc, l.left_margin, y0, text);
  // Columns are counted in blank widths, 13 for the heading and 4 for each seat. They line up as
  // long as a character is as wide as a blank.
  int c0 = l.left_margin + 13 * w;
  int seat = get_dealer();
  for (int i = 0; i < 4; i++, seat = next_seat(seat)) {
    snprintf(text, sizeof text, " %c", lang_seat_letter(seat));
    put_text(dc, c0 + i * 4 * w, y0, text);
  }
  put_text(dc, c0, y0 + L, "---------------");
  int last = get_last_call_index();
  // In game mode 2 the sheet shows no more than the first four calls, which is one row.
  if (get_game_mode() == 2 && last > 3) last = 3;
  int y = y0 + 2 * L;
  for (int i = 0; i <= last; i++) {
    // A new row starts at every fourth call: call index 5 lands in the second row, second column,
    // at c0 + 4 * w. With no calls y stays on the first row, and the closing rule still goes one
    // line below it.
    if (i > 0 && i % 4 == 0) y += L;
    int x = c0 + (i % 4) * 4 * w;
    int call = get_call(i);
    int level = call_level(call), strain = call_strain(call);
    bool alerted = is_call_alerted(i);
    // Suit bids get the digit and a drawn symbol. No trump, and calls without a level from 1 to 7,
    // fall through to the text form.
    if (symbols && level >= 1 && level <= 7 && strain <= 3) {
      snprintf(text, sizeof text, "%d", level);
      put_text(dc, x, y, text);
      int after = x + w + symbol(dc, strain, x + w, y);
      if (alerted) put_text(dc, after, y, "~");
    } else {
      snprintf(text, sizeof text, "%s%s", get_call_text(call, 'q'), alerted ? "~" : "");
      put_text(dc, x, y, text);
    }
  }
  put_text(dc, c0, y + L, "===============");
  int yc = y + 2 * L;
  snprintf(text, sizeof text, "%s : ", padded(TEXT_CONTRACT, 10));
  put_text(dc, l.left_margin, yc, text);
  contract_text(dc, l.left_margin + (int)strlen(text) * w, yc, format_contract_text(1, nullptr), symbols);
  l.play_record_x = l.left_margin + 32 * w;
  l.remarks_y = yc + 2 * L;
}

// Prints 13 trick rows, played or not, then the result line. It starts level with the auction, at
// play_record_x, which is still the left margin when no auction was printed.
void print_play_record(owl::TDC& dc, bool symbols) {
  print_layout_values& l = print_layout;
  int px = l.play_record_x, y = l.next_section_y, w = blank_width(dc), L = l.line_height;
  int declarer = get_declarer();
  int declaring_side = declarer == NONE ? NONE : side_of(declarer);
  // Without a declarer the score is worked out for no tricks and not vulnerable.
  int tricks = declarer == NONE ? 0 : count_declarer_tricks();
  int score = enter_to_match_table(declarer != NONE && is_seat_vulnerable(declarer), tricks, false);
  char text[300];
  snprintf(text, sizeof text, "%s: ", padded(TEXT_TRICKS, 10));
  put_text(dc, px, y, text);
  for (int t = 0; t < 13; t++, y += L) {
    const TrickRecord& r = *get_trick_record(t);
    char leader = valid_seat(r.leader) ? lang_seat_letter(r.leader) : '?';
    // This text is 9 characters wide, so from 13 blanks it ends at 22, where the first card column
    // begins. Four card columns of 6 then end at 46, where the trick's winner is marked. A change
    // to one width has to be carried through the others.
    snprintf(text, sizeof text, "%2d  %c    ", t + 1, leader);
    put_text(dc, px + 13 * w, y, text);
    // A trick without a valid leader still needs its four columns, so the loop starts at North and
    // fills them with the empty form.
    int seat = valid_seat(r.leader) ? r.leader : NORTH;
    for (int i = 0; i < 4; i++, seat = next_seat(seat)) {
      int x = px + 22 * w + i * 6 * w;
      int card = valid_seat(r.leader) ? r.card[seat] : NONE;
      char mark = ' ';
      // Just the winning card is marked: "+" when the declaring side took the trick, "-" when the
      // defenders did.
      if (valid_seat(r.winner) && r.winner == seat) mark = side_of(seat) == declaring_side ? '+' : '-';
      if (!is_card_code(card)) {
        put_text(dc, x, y, "  :  ");
      } else if (symbols) {
        int after = x + symbol(dc, card_suit(card), x, y);
        snprintf(text, sizeof text, "%c%c", lang_rank_letter(card_rank(card)), mark);
        put_text(dc, after, y, text);
      } else {
        snprintf(text, sizeof text, "%s%c  ", get_card_text(card), mark);
        put_text(dc, x, y, text);
      }
    }
    bool declarers = valid_seat(r.winner) && side_of(r.winner) == declaring_side;
    int win_card = valid_seat(r.winner) ? r.card[r.winner] : NONE;
    // The suit of the winning card stands at the left for the declaring side and four blanks
    // further in for the other side. A trick with no valid leader or winning card shows "+" in
    // place of the suit.
    snprintf(text, sizeof text, "%s%s", declarers ? "" : "    ",
             !valid_seat(r.leader) || !is_card_code(win_card) ? "+" : get_strain_text(card_suit(win_card)));
    put_text(dc, px + 46 * w, y, text);
  }
  // The loop leaves y 13 lines down, so this adds one empty line before the result.
  y += L;
  snprintf(text, sizeof text, "%s:  ", padded(TEXT_RESULT, 10));
  put_text(dc, px, y, text);
  char result[300];
  snprintf(result, sizeof result, "%s    %+5d", format_contract_text(2, nullptr), score);
  int x = px + (int)strlen(text) * w;
  int last = contract_text(dc, x, y, result, symbols);
  // The end of the result is reckoned from the part drawn last: the whole text, or what follows
  // the suit symbol. The deal title goes six blanks behind it.
  const char* last_part = last == x ? result : result + 2;
  put_text(dc, last + ((int)strlen(last_part) + 6) * w, y, get_deal_title());
  // The remarks start below the lower of the auction and the play record.
  if (y + 2 * L > l.remarks_y) l.remarks_y = y + 2 * L;
}

// Ends the page and begins the next with the sheet's mapping; false when
// the printer refuses either.
bool next_page(owl::TPrintDC& dc, int cx, int cy) {
  if (dc.EndPage() <= 0 || dc.StartPage() <= 0) return false;
  // Counted up once the new page has really begun, so that recorded items carry the page they are
  // drawn on. Mapping, font and colour are then set as on the first page, because the remaining
  // lines are placed by them.
  recorded_page++;
  set_sheet_mapping(dc, cx, cy);
  select_text_font(dc, SHEET_KIND, 255);
  select_text_color(dc, SHEET_COLOUR, 255);
  return true;
}

// Prints the remarks of phases 0 to 5 that have text, each under its own heading. This is the one
// section that turns pages; a refused page ends it at once, and the false result goes back through
// print_deal_sheet.
bool print_remarks(owl::TPrintDC& dc, int cx, int cy) {
  print_layout_values& l = print_layout;
  int y = l.remarks_y, w = blank_width(dc), L = l.line_height;
  // A line goes on a new page when it would reach below the printable area
  // less the bottom margin.
  int limit = get_sheet_bottom(dc, cx, cy) - l.top_margin - L;
  // Moves down one line, or to the top margin of a new page once the next line would pass the
  // limit. It runs after a line is drawn, so y is a usable place whenever the next one is due.
  auto advance = [&]() {
    y += L;
    if (y <= limit) return true;
    if (!next_page(dc, cx, cy)) return false;
    y = l.top_margin;
    return true;
  };
  for (int phase = 0; phase <= 5; phase++) {
    const remark_entry* r = find_remark(phase, nullptr);
    if (!r || !r->text || !r->text[0]) continue;
    char head[256];
    snprintf(head, sizeof head, "%s - %s", get_fixed_text(TEXT_REMARK), get_remark_phase_name(phase));
    put_text(dc, l.left_margin, y, head);
    if (!advance()) return false;
    const char* p = r->text;
    while (*p) {
      size_t n = strcspn(p, "\r\n");
      char line[1024];
      snprintf(line, sizeof line, "%.*s", (int)n, p);
      // Recorded here and not through put_text, since the line drawer may do the drawing. The item
      // holds the line as written, with its format codes.
      if (recorder) recorder->push_back({recorded_page, l.left_margin + 10 * w, y, line});
      if (line_drawer)
        line_drawer(dc, l.left_margin + 10 * w, y, line);
      else
        dc.TextOut(l.left_margin + 10 * w, y, line);
      if (!advance()) return false;
      p += n;
      // A line end is one CR or LF, with one more CR or LF after it.
      if (*p == '\r' || *p == '\n') p++;
      if (*p == '\r' || *p == '\n') p++;
    }
  }
  return true;
}

}  // namespace

const print_layout_values& sheet_layout() { return print_layout; }

// Fills in the fixed places of the sheet. Sections read them, so this runs first; the hand widths
// it uses come from the hand windows as they are at this moment.
void compute_print_layout() {
  print_layout_values& l = print_layout;
  const card_size& c = print_card_size();
  l.page_width = page_width();
  l.page_height = page_height();
  l.char_width = 8;
  l.char_height = 16;
  l.left_margin = (int)(0.1 * l.page_width);
  l.top_margin = get_print_top_margin();
  l.line_height = 19;
  l.north_row_y = (int)(0.2 * l.page_height);
  // Each picture row builds on the one above, so the three have to be computed in this order.
  l.side_row_y = (int)(l.north_row_y + 0.03 * l.page_height + c.card_height);
  l.south_row_y = (int)(c.card_height + 0.03 * l.page_height + l.side_row_y + 3 * print_card_layout().line_step);
  l.west_picture_x = l.left_margin;
  // Aligns East's right edge, not its left: it ends one card width and three suit gaps beyond
  // North's hand, however wide East is.
  l.east_picture_x = l.left_margin + hand_width(NORTH) + 2 * c.card_width + 3 * print_card_layout().suit_gap -
                     hand_width(EAST);
  int north_x = (int)(l.left_margin + 0.4 * l.page_width), north_y = (int)(0.2 * l.page_height);
  // For the text form with a page of 530 by 750: the margin is 53, North is at (265, 150), East at
  // (477, 278), South at (265, 406) and West at (53, 278). The 8 * 16 = 128 units between rows
  // hold a hand's six lines of 19, which need 114.
  int east_x = (int)(0.4 * l.page_width + north_x), east_y = north_y + 8 * l.char_height;
  l.text_x[NORTH] = north_x;
  l.text_y[NORTH] = north_y;
  l.text_x[EAST] = east_x;
  l.text_y[EAST] = east_y;
  l.text_x[SOUTH] = north_x;
  l.text_y[SOUTH] = east_y + 8 * l.char_height;
  l.text_x[WEST] = l.left_margin;
  l.text_y[WEST] = east_y;
  // Placeholders until the hands are printed; the hands set the real values for the sections below
  // them.
  l.next_section_y = l.remarks_y = 0;
  l.play_record_x = l.left_margin;
}

// Selects the sheet's font first, because the width is 84 blanks of that font plus a margin on
// both sides. With a margin of 53 and a blank of 8 that is 106 + 672 = 778. The font stays
// selected afterwards.
owl::TSize get_sheet_extent(owl::TDC& dc) {
  select_text_font(dc, SHEET_KIND, 255);
  int left = (int)(0.1 * page_width());
  return owl::TSize(2 * left + SHEET_COLUMNS * blank_width(dc), page_height());
}

owl::TSize get_sheet_page_size(owl::TDC& dc) {
  int cx = dc.GetDeviceCaps(owl::HORZRES), cy = dc.GetDeviceCaps(owl::VERTRES);
  apply_page_zoom(&cx, &cy);
  return owl::TSize(cx, cy);
}

void set_sheet_mapping(owl::TDC& dc, int cx, int cy) {
  owl::TSize extent = get_sheet_extent(dc);
  dc.SetMapMode(owl::MM_ISOTROPIC);
  dc.SetViewportExt(cx, cy);
  dc.SetWindowExt(extent.cx, extent.cy);
}

int get_sheet_bottom(owl::TDC& dc, int cx, int cy) {
  owl::TSize extent = get_sheet_extent(dc);
  // Isotropic mapping uses one scale for both directions, the smaller ratio. With an extent of 778
  // by 750 on a viewport of 1556 by 2250 the ratios are 2 and 3, so the scale is 2, and a
  // printable height of 2250 reaches down to logical 1125.
  double scale = std::min((double)cx / extent.cx, (double)cy / extent.cy);
  if (scale <= 0) return extent.cy;
  return (int)(dc.GetDeviceCaps(owl::VERTRES) / scale);
}

void print_hands_as_text(owl::TDC& dc, bool with_symbols) {
  print_layout_values& l = print_layout;
  for (int seat = 0; seat < 4; seat++) {
    int x = l.text_x[seat], y = l.text_y[seat];
    put_text(dc, x, y, get_seat_name(seat));
    put_text(dc, x, y + l.line_height, "-------------");
    for (int row = 0; row < 4; row++) {
      int suit = 3 - row, ry = y + (2 + row) * l.line_height;
      char line[64];
      int n = 0;
      if (!with_symbols) n = snprintf(line, sizeof line, "%s: ", get_strain_text(suit));
      int cx = x;
      bool any = false;
      // Cards run from the highest rank to the lowest, and the card table's owner decides whose
      // hand a card is printed in.
      for (int rank = 12; rank >= 0; rank--) {
        const CardEntry* e = get_card_entry(card_code(rank, suit));
        if (!e || e->owner != seat) continue;
        any = true;
        if (with_symbols) {
          // In this form each card carries its own suit symbol, so a void suit leaves its row
          // empty; the plain form prints "- " for it.
          int sw = symbol(dc, suit, cx, ry);
          char card[4];
          snprintf(card, sizeof card, "%c ", lang_rank_letter(rank));
          put_text(dc, cx + sw, ry, card);
          cx += sw + 2 * l.char_width;
        } else {
          n += snprintf(line + n, sizeof line - n, "%c ", lang_rank_letter(rank));
        }
      }
      if (!with_symbols) {
        if (!any) snprintf(line + n, sizeof line - n, "- ");
        put_text(dc, x, ry, line);
      }
    }
  }
  // Eight lines from South's name: the name, the rule, four suits and two empty lines.
  l.next_section_y = l.remarks_y = l.text_y[SOUTH] + 8 * l.line_height;
}

bool print_deal_sheet(owl::TPrintDC& dc, int hand_form, int sections, int cx, int cy) {
  recorded_page = 1;
  select_text_font(dc, SHEET_KIND, 255);
  select_text_color(dc, SHEET_COLOUR, 255);
  dc.SetBkMode(owl::TRANSPARENT);
  compute_print_layout();
  print_header(dc);
  // A value other than these two prints the pictures, and the sections then use suit symbols as
  // well.
  if (hand_form == SHEET_SYMBOLS || hand_form == SHEET_PLAIN)
    print_hands_as_text(dc, hand_form == SHEET_SYMBOLS);
  else
    print_hand_pictures(dc);
  bool symbols = hand_form != SHEET_PLAIN;
  if (sections & SHEET_AUCTION) print_auction(dc, symbols);
  if (sections & SHEET_PLAY) print_play_record(dc, symbols);
  if (sections & SHEET_REMARKS) return print_remarks(dc, cx, cy);
  return true;
}

void set_sheet_line_drawer(SheetLineDrawer drawer) { line_drawer = drawer; }
// The vector stays the caller's and has to live until another recorder or a null is set. Items are
// appended; nothing is cleared between sheets.
void set_deal_sheet_recorder(std::vector<sheet_item>* record) { recorder = record; }
