/*
 * Shows prepared actions as owner-drawn rows. Fill collects the entries into the Entries array and
 * gives each row a pointer to its entry; measuring, drawing and comparing then work from that
 * pointer alone. Row height and drawing use the same line spacing, so a change to one must be made
 * in the other.
 */
#include "dialogs/action_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/letters.h"
#include "platform/dc.h"
#include "table/draw_calls.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

using namespace owl;

namespace {

const int LINE_MAX = 127;

// Counts the newlines, plus one for a last line without its own: "a\nb" gives 2 and "a\n" gives 1.
int comment_lines(const char* text) {
  if (!text || !*text) return 0;
  int n = 0;
  for (const char* p = text; *p; p++)
    if (*p == '\n') n++;
  if (text[strlen(text) - 1] != '\n') n++;
  return n;
}

// A backslash before a strain letter becomes a suit code of the drawing kit.
std::string with_suit_codes(const std::string& part) {
  // Where H is a strain letter, "\H" becomes "\sH". The lookup ignores case but the letter is
  // copied as typed. A backslash at the end or before another letter stays as it is.
  std::string out;
  for (size_t i = 0; i < part.size(); i++) {
    if (part[i] == '\\' && i + 1 < part.size()) {
      int strain = lang_strain_letter_to_index(toupper((unsigned char)part[i + 1]));
      if (strain >= 0 && strain <= 4) {
        out += "\\s";
        out += part[i + 1];
        i++;
        continue;
      }
    }
    out += part[i];
  }
  return out;
}

}  // namespace

TActionList::TActionList(TWindow* parent, int id, int kind) : TListBox(parent, id), Kind(kind) {
  memset(Entries, 0, sizeof Entries);
}

TActionList::~TActionList() = default;

int TActionList::Fill(instruction_case* head) {
  // The old rows point into Entries, so they go before the array is refilled.
  ClearList();
  int rows = collect_action_rows(head, Entries);
  for (int i = 0; i < rows; i++) AddItem(reinterpret_cast<LPARAM>(&Entries[i]));
  return rows;
}

const action_entry* TActionList::Entry(int row) const {
  if (row < 0 || row >= GetCount()) return nullptr;
  return reinterpret_cast<const action_entry*>(GetItemData(row));
}

void TActionList::MeasureItem(TMeasureItem& mi) {
  auto* e = reinterpret_cast<const action_entry*>(mi.itemData);
  int lines = e ? comment_lines(e->text) : 0;
  mi.itemHeight = char_height() + 10;
  // With a character height of 16, one line takes 26 and three lines take 2 * 18 + 16 + 10 = 62.
  if (lines >= 2) mi.itemHeight = (lines - 1) * (char_height() + 2) + char_height() + 10;
}

void TActionList::ODADrawEntire(TDrawItem& di) {
  auto* e = reinterpret_cast<const action_entry*>(di.itemData);
  TDC& dc = *di.dc;
  const TRect& r = di.rcItem;
  TBrush back(di.selected ? TColor(200, 215, 240) : TColor(255, 255, 255));
  dc.FillRect(TRect(r.left, r.top + 1, r.right, r.bottom - 1), back);
  TPen line(TColor(0, 0, 0));
  dc.SelectObject(line);
  dc.MoveTo(r.left, r.bottom - 1);
  dc.LineTo(r.right, r.bottom - 1);
  dc.RestorePen();
  if (!e || !e->action) return;
  const instruction_case* a = e->action;
  const char* word = classification_text(a->verdict);
  if (Kind == INSTRUCT_BIDS) {
    select_text_font(dc, 0, 0);
    draw_bid(dc, a->call, r.left + 2, r.top + 4, 0, 0, 'B');
    select_text_font(dc, 0, 0);
    draw_formatted_line(dc, 1, word ? word : "", 0, 0, r.left + 2 + 5 * char_width(), r.right - 2, r.top + 4);
  } else {
    char text[64];
    const card_range& range = a->range;
    // Suit 4 stands for no particular suit here, so the row shows X without ranks.
    if (range.suit == 4)
      snprintf(text, sizeof text, "X  %s", word ? word : "");
    else if (range.low_rank == range.high_rank)
      snprintf(text, sizeof text, "\\s%.2s%c  %s", get_strain_text(range.suit), lang_rank_letter(range.low_rank),
               word ? word : "");
    else
      snprintf(text, sizeof text, "\\s%.2s[%c-%c]  %s", get_strain_text(range.suit),
               lang_rank_letter(range.low_rank), lang_rank_letter(range.high_rank), word ? word : "");
    draw_formatted_line(dc, 1, text, 0, 0, r.left + 2, r.right - 2, r.top + 4);
  }
  if (!e->text) return;
  int k = 0;
  const char* p = e->text;
  while (*p) {
    // Stopping at either character makes "\r\n" one break: the empty piece between them is
    // skipped. Blank lines likewise take no row, as k grows only for drawn pieces.
    size_t n = strcspn(p, "\r\n");
    if (n > 0) {
      // The cut to LINE_MAX comes before the suit codes are put in, so the drawn string may be
      // longer.
      std::string part(p, n > (size_t)LINE_MAX ? (size_t)LINE_MAX : n);
      draw_formatted_line(dc, 1, with_suit_codes(part).c_str(), 0, 0, r.left + 2 + 13 * char_width(), r.right - 2,
                          r.top + 4 + (char_height() + 2) * k);
      k++;
    }
    p += n;
    if (*p) p++;
  }
}

void TActionList::ODAFocus(TDrawItem& di) {
  TDC& dc = *di.dc;
  TPen frame(TColor(64, 32, 32));
  dc.SelectObject(frame);
  // Without the null brush, Rectangle would fill the row and cover its text.
  TBrush none = TBrush::Null();
  dc.SelectObject(none);
  dc.Rectangle(di.rcItem);
  dc.RestoreBrush();
  dc.RestorePen();
}

// Orders rows by their address in Entries, which keeps the order in which they were collected.
// Fill adds each entry once, so no two rows compare equal.
int TActionList::CompareItem(TCompareItem& ci) {
  return reinterpret_cast<const action_entry*>(ci.itemData2) < reinterpret_cast<const action_entry*>(ci.itemData1)
             ? 1
             : -1;
}
