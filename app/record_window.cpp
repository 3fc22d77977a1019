/*
 * Builds the auction and the tricks of the running deal as one formatted text and shows it in the
 * record window. The text lives in one shared buffer: update_bidding_record() writes it from the
 * start and notes where the auction ends, and update_play_record() cuts back to that point and
 * writes the tricks anew. The auction therefore has to be written before the tricks.
 * build_record_text() uses the same two part writers on a caller's buffer and leaves the shared
 * state alone. The card-evaluation windows are separate and get their text from a registered
 * builder.
 */
#include "app/record_window.h"

#include <algorithm>
#include <cstdio>

#include "app/deal_text.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/pools.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "platform/frame.h"
#include "scores/score_child.h"
#include "winkit/bounded_text.h"
#include "winkit/layout.h"
#include "winkit/text_window.h"

namespace {

CardEvalTextBuilder card_eval_builder = nullptr;

// Allocated at the first update and reused from then on; it must outlive the window's use of it,
// as the window shows it in place.
char* record_text = nullptr;
// Length of the auction part in record_text, which is the offset where the trick part begins.
int record_bidding_length = 0;
// The frame of the record window while it is open.
owl::TWindow* record_child = nullptr;

void make_record_text() {
  if (record_text) return;
  record_text = (char*)mem_alloc(RECORD_TEXT_SIZE, "RT");
  record_text[0] = 0;
  record_bidding_length = 0;
}

// The low four bits of a call: 35 is 2 * 16 + 3 and gives 3.
int call_strain_of(int call) { return call & 15; }

// Writes the seat row, a rule and then calls 0..n in rows of four. first is the seat of the left
// column and empty the number of blank cells before the dealer's first call. With dealer 2 and
// West (3) first, the columns are 3, 0, 1, 2 and empty is 3, so the first call lands in the last
// column. Without either preference the dealer's own column is first and nothing is skipped. A
// negative n writes no calls.
void bidding_part(BoundedText& text, int n) {
  int dealer = get_dealer() & 3, first = dealer, empty = 0;
  if (is_pref_flag(0, PF_BIDDING_START_WEST)) {
    first = 3;
    empty = (dealer + 1) % 4;
  } else if (is_pref_flag(0, PF_BIDDING_START_SOUTH)) {
    first = 2;
    empty = (dealer + 2) % 4;
  }
  for (int k = 0, s = first; k < 4; k++, s = next_seat(s)) text.add("%s\\b\\b%c   ", column_tab(), lang_seat_letter(s));
  text.add("\n\\ff\\3%s\\fn\n", repeat_char('-', 22));
  for (int k = 0; k < empty; k++) text.add("%s\\b\\b        ", column_tab());
  for (int i = 0; i <= n; i++) {
    int call = get_call(i);
    text.add("%s\\b\\b", column_tab());
    if (get_game_mode() == 2) {
      // In this mode the declarer's seat letter is put in front of the fifth call.
      if (i == 4) text.add("  %c:  ", lang_seat_letter(get_declarer()));
      text.put(get_call_text(call, 's'));
    } else {
      if (call >= 16 && call_strain_of(call) <= 4) text.put("\\b");
      text.add("%s%s", get_call_text(call, 'f'), is_call_alerted(i) ? "~  " : "   ");
    }
    // The blank cells count as well: with empty 3 the row already ends after call 0.
    if ((empty + i) % 4 == 3) text.put("\n");
  }
  // A full last row has ended its line already; only a partly filled one needs the newline.
  if (!text.ends_with_newline()) text.put("\n");
}

// Writes tricks 0..t, one to a line, and stops early at the first trick without a record. A
// negative t writes only the leading newline.
void play_part(BoundedText& text, int t) {
  text.put("\n");
  if (t == 13) t = get_trick_number();
  for (int i = 0; i <= t && i < 13; i++) {
    const TrickRecord* trick = get_trick_record(i);
    if (!trick) break;
    // A dot marks every fourth trick (indexes 3, 7 and 11).
    text.add("%c  ", i % 4 == 3 ? '.' : ' ');
    format_trick_line(text, *trick, get_declarer(), false);
    text.put("\n");
  }
}

}  // namespace

const char* get_record_text() { return record_text ? record_text : ""; }

// out must have room for RECORD_TEXT_SIZE characters, as that size is assumed and not passed in.
void build_record_text(char* out, int last_call, int trick) {
  BoundedText text(out, RECORD_TEXT_SIZE);
  bidding_part(text, last_call);
  play_part(text, trick);
}

// Rewriting from the start drops the trick part too; it returns with the next
// update_play_record(). Does nothing while no record window is set.
void update_bidding_record(int n) {
  TMultiTextWindow* record_window = get_record_window();
  if (!record_window) return;
  // Before the first call the record shows its seat row.
  if (get_gstat() == GSTAT_NO_DEAL) {
    record_window->SetText(nullptr, false);
    return;
  }
  make_record_text();
  BoundedText text(record_text, RECORD_TEXT_SIZE);
  bidding_part(text, n);
  record_bidding_length = text.used;
  record_window->SetText(record_text, true);
}

void update_play_record(int t) {
  TMultiTextWindow* record_window = get_record_window();
  if (!record_window) return;
  if (t < 0) {
    update_bidding_record(get_last_call_index());
    return;
  }
  make_record_text();
  BoundedText text(record_text, RECORD_TEXT_SIZE, true);
  // Drops the old tricks and keeps the auction: if that takes 300 characters, the new trick part
  // starts at offset 300.
  text.cut(record_bidding_length);
  play_part(text, t);
  record_window->SetText(record_text, true);
}

// Empties the window only; the text in record_text remains.
void clear_record_window() {
  if (TMultiTextWindow* record_window = get_record_window()) record_window->SetText(nullptr, false);
}

void open_record_window() {
  // A frame closed by the window manager keeps its objects but no longer has
  // a native window: the next opening makes new ones.
  if (record_child && !record_child->IsWindow()) {
    set_record_window(nullptr);
    record_child = nullptr;
  }
  if (get_record_window() && record_child) {
    record_child->Show(SW_RESTORE);
    record_child->SetFocus();
    return;
  }
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return;
  TMultiTextWindow* record_window = create_text_window(TW_RECORD, false, nullptr, nullptr);
  // The window has to be registered before the two updates at the end, because they find it
  // through get_record_window() and return if there is none.
  set_record_window(record_window);
  char title[80];
  snprintf(title, sizeof title, "%s (%s)", get_text_by_id(3), get_fixed_text(50));
  auto* child = new owl::TMDIChild(*client, title, record_window, true);
  child->Attr.Style &= ~WS_MAXIMIZEBOX;
  child->Attr.X = std::max(0, layout_main().table_rect.left - 10);
  child->Attr.Y = 12;
  child->SetIconFile("LIB/ICON-2.png");
  child->Create();
  record_child = child;
  // The auction goes first, since it sets the offset at which the trick part is added.
  update_bidding_record(get_last_call_index());
  update_play_record(13);
}

// Does nothing unless the window slot is free, so an open evaluation window is not replaced here.
void open_card_eval_window(int seat, int mode) {
  if (!card_eval_window_slot_free()) return;
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return;
  TMultiTextWindow* window = create_card_eval_window();
  const char* tr = get_fixed_text(10);
  char title[80];
  // tr[1] is read only if tr[0] is not the terminator, so an empty text is not read past its end.
  // Tricks count from 0, hence the + 1.
  snprintf(title, sizeof title, "%s - %c%c.%d - %c", get_text_by_id(112), tr[0], tr[0] ? tr[1] : ' ',
           get_trick_number() + 1, lang_seat_letter(seat));
  auto* child = new owl::TMDIChild(*client, title, window, true);
  child->Attr.Style &= ~WS_MAXIMIZEBOX;
  child->Attr.X = std::max(0, layout_main().table_rect.right - 10);
  child->Attr.Y = 12;
  child->Create();
  // Starts empty, so that without a builder the window gets a valid empty text.
  char text[2048] = "";
  if (card_eval_builder) card_eval_builder(seat, mode, text, sizeof text);
  window->SetText(text, false);
  child->Show(SW_RESTORE);
}

void set_card_eval_text_builder(CardEvalTextBuilder builder) { card_eval_builder = builder; }

void update_whole_play_record() { update_play_record(13); }
