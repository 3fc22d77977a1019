/*
 * Decides what the windows show and hands finished results to the entries of window_hooks. A
 * redraw goes from all seats to one hand to one suit row, and a flag in hook_state tells the rows
 * whether to repaint at once. The message functions share one formatter, so the window code
 * receives text that is ready to show. Proposed values and progress also live in hook_state, and
 * nothing here locks it.
 */
#include "core/window_hooks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"

WindowHooks window_hooks = {};

namespace {

struct HookState {
  int proposed_card;
  int proposed_bid;
  bool hands_redrawing;
  int progress_value;
  bool progress_counts_on;
};

// NONE marks the absence of a proposal because 0 is itself a card code, the lowest club.
const HookState initial_state = {NONE, NONE, false, 0, false};
HookState hook_state = initial_state;

// During play the dummy's hand is revealed and hidden with the declarer's.
int seat_for_reveal(int seat) {
  // Outside play, or without a valid declarer, the seat comes back unchanged. With South (2)
  // declaring, partner_of gives (2 + 2) & 3 = 0, so a request for North becomes one for South.
  int declarer = get_declarer();
  if (get_gstat() == GSTAT_PLAY && valid_seat(declarer) && seat == partner_of(declarer)) return declarer;
  return seat;
}

// Shows the box of text n formatted with the arguments. The text comes from
// the text file: it is formatted only when its conversions are the expected
// ones, else shown as it stands.
bool message_box(int kind, int buttons, int n, const char* conversions, ...) {
  if (!window_hooks.ask_message_box) return false;
  char format[512];
  copy_text_by_id(n, format, sizeof format - 1);
  char found[32];
  char text[1024];
  // vsnprintf fetches its arguments as the format dictates, so a text with other conversions would
  // read arguments of the wrong type or number. Text 97, for example, must yield exactly "ss".
  if (get_text_conversions(format, found, sizeof found) && strcmp(found, conversions) == 0) {
    va_list args;
    va_start(args, conversions);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
  } else {
    log_message(LOG_DEBUG, "message box text %d: unexpected conversions, shown unformatted\n", n);
    // Passing the text through "%s" keeps its percent signs from being taken as conversions.
    snprintf(text, sizeof text, "%s", format);
  }
  return window_hooks.ask_message_box(kind, buttons, n, text);
}

}  // namespace

void reset_window_hooks() {
  window_hooks = WindowHooks{};
  hook_state = initial_state;
}

// --- hands ---

void redraw_hand_suit(int trick, int seat, int suit, bool mark) {
  if (!window_hooks.update_suit_row || is_closed_room_instance()) return;
  if (!valid_seat(seat) || suit < 0 || suit > 3) return;
  int views[13];
  get_suit_view(trick, seat, suit, views);
  bool over = get_gstat() == GSTAT_OVER;
  SuitRowEntry row[13];
  int n = 0;
  for (int i = 0; i < 13; i++) {
    // The views run from the highest rank down: in spades, index 0 is card 12 * 4 + 3 = 51 and
    // index 12 is card 3. Hidden cards leave no gap, since n advances only for cards that go into
    // the row.
    int card = card_code(12 - i, suit);
    int view = views[i];
    int state = -1;
    if (view == 'H') {
      const CardEntry* e = get_card_entry(card);
      // The range check matters for the special trick arguments: with 255 or HOOK_TRICK_CURRENT a
      // held card stays 0 even when mark is set.
      state = (over && mark && trick >= 0 && trick <= 12 && e->trick == trick) ? 2 : 0;
    } else if (over && trick == 255 && (view == 'W' || view == 'T' || view == 'P')) {
      // Played cards join the row only in the end view. A winner gets 1, the other two marks get 0
      // like a held card.
      state = view == 'W' ? 1 : 0;
    }
    if (state >= 0) row[n++] = {(int16_t)card, (int16_t)state};
  }
  // The hook is given all 13 entries, so the unused ones are filled too. A suit of 13 cards has no
  // end marker.
  if (n < 13) row[n] = {(int16_t)NONE, 0};
  for (int i = n + 1; i < 13; i++) row[i] = {(int16_t)NONE, 0};
  window_hooks.update_suit_row(seat, suit, row, !hook_state.hands_redrawing);
}

void redraw_hand(int trick, int seat, bool mark) {
  for (int suit = SPADES; suit >= CLUBS; suit--) redraw_hand_suit(trick, seat, suit, mark);
}

void redraw_all_hands(int trick, bool mark) {
  for (int seat = 0; seat < 4; seat++) {
    redraw_seat_hook(seat);
    redraw_hand(trick, seat, mark);
  }
}

void reveal_hand(int trick, int seat) {
  seat = seat_for_reveal(seat);
  if (!valid_seat(seat) || is_closed_room_instance()) return;
  if (get_hand_display(seat) != VIEW_WHEN_NEEDED) return;
  // The box comes before the seat is marked, so the cards are rebuilt face up only after it
  // returns. Its answer is not used: without a box hook the reveal still goes on.
  message_box(1, BOX_OK, 172, "s", get_seat_name(seat));
  set_revealed_seat(seat);
  redraw_hand(trick, seat, true);
}

void hide_revealed_hand(int seat) {
  seat = seat_for_reveal(seat);
  if (!valid_seat(seat) || is_closed_room_instance()) return;
  // Cleared whatever the seat's display setting, and before the repaint, so that the repaint no
  // longer finds a revealed seat.
  set_revealed_seat(NONE);
  if (get_hand_display(seat) == VIEW_WHEN_NEEDED) repaint_hand_window(seat);
}

void repaint_hand_window(int seat) {
  if (window_hooks.repaint_hand_window && !is_closed_room_instance()) window_hooks.repaint_hand_window(seat);
}

// The rows go in first, without repainting each: the hands are then placed
// for their suits' lengths and repainted whole (placed before, the suits of
// a new deal or of the hands shown at its end would sit where the old
// lengths put them, on top of each other).
void refresh_hand_windows(bool full) {
  set_hands_redrawing(true);
  // The end view needs both a full refresh and a finished deal; otherwise the current position is
  // shown.
  redraw_all_hands(full && get_gstat() == GSTAT_OVER ? 255 : HOOK_TRICK_CURRENT, false);
  if (window_hooks.place_hand_windows) window_hooks.place_hand_windows();
  if (full) {
    if (window_hooks.refresh_player_boxes) window_hooks.refresh_player_boxes();
  } else {
    if (window_hooks.reset_result_and_boxes) window_hooks.reset_result_and_boxes();
  }
  // If the flag stayed set, later updates of single rows would not be repainted. It is a plain
  // flag, not a count, so a nested call would clear it for the outer one too.
  set_hands_redrawing(false);
}

void update_control_line(bool force) {
  if (window_hooks.update_control_line && !is_closed_room_instance()) window_hooks.update_control_line(force);
}

// --- progress ---

void start_progress() {
  hook_state.progress_value = 0;
  if (window_hooks.show_progress_pane) window_hooks.show_progress_pane(true);
}

void end_progress() {
  hook_state.progress_value = 0;
  if (window_hooks.show_progress_pane) window_hooks.show_progress_pane(false);
}

void set_progress(int percent, int count_a, int count_b) {
  // Stored even when no pane exists, so get_progress_value works without windows.
  hook_state.progress_value = percent;
  if (window_hooks.draw_progress_pane)
    window_hooks.draw_progress_pane(percent, count_a, count_b, hook_state.progress_counts_on);
}

void set_progress_counts_on(bool on) { hook_state.progress_counts_on = on; }
bool is_progress_counts_on() { return hook_state.progress_counts_on; }
int get_progress_value() { return hook_state.progress_value; }

// --- message boxes ---

bool ask_continue_count(int number) {
  if (is_closed_room_instance()) return false;
  return message_box(2, BOX_YES_NO, 93, "d", number);
}

void report_count(int number) { message_box(0, BOX_OK, 95, "d", number); }

void report_seat(int seat) { message_box(0, BOX_OK, 96, "s", get_seat_name_padded(seat)); }

void report_card_already_held(int card, int seat) {
  char card_text[4];
  // Room for three characters and the terminator; a longer card text is cut.
  snprintf(card_text, sizeof card_text, "%s", get_card_text(card));
  message_box(3, BOX_OK, 97, "ss", card_text, get_seat_name(seat));
}

void report_card_held_by_other(int card, int seat) {
  char card_text[4];
  snprintf(card_text, sizeof card_text, "%s", get_card_text(card));
  message_box(3, BOX_OK, 98, "ss", card_text, get_seat_name(seat));
}

// The conversions are compared in order, so the text must name the number before the seat.
void report_hand_count(int seat, int number) { message_box(3, BOX_OK, 99, "ds", number, get_seat_name(seat)); }

void report_cannot_open(const char* path) { message_box(4, BOX_OK, 77, "s", path ? path : ""); }

// --- proposed values ---

void set_proposed_card(int card) { hook_state.proposed_card = card; }
int get_proposed_card() { return hook_state.proposed_card; }
void set_proposed_bid(int call) { hook_state.proposed_bid = call; }
int get_proposed_bid() { return hook_state.proposed_bid; }
void set_hands_redrawing(bool on) { hook_state.hands_redrawing = on; }
bool is_hands_redrawing() { return hook_state.hands_redrawing; }
