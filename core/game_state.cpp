/*
 * Holds the state of the game in progress in variables private to this unit and works out from it
 * how each hand is shown. Setters store a value and, where the screen depends on it, call redraw
 * or status hooks; a silent replay keeps set_gstat and set_player_type from doing so. A lasting
 * change of a player kind leads to a recount, which renews the default views and the play delay.
 * get_hand_display then combines those defaults with the views set per seat, the game state and
 * the position of declarer and dummy. A static object at the end sets the start values during
 * static initialisation.
 */
#include "core/game_state.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/auction.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"

namespace {

// The settings of the game as a whole. show_all is the value in force and show_all_setting the
// lasting choice it returns to. board_step counts the steps within a group of four boards for
// advance_vulnerability.
struct GameRecord {
  char title[32];
  int board_word;
  char description[80];
  int game_mode;
  int dealer;
  int vulnerability;
  int board_step;
  int cheating_mode;
  uint8_t known_hands[4];
  bool closed_room_instance;
  bool comparison_locked;
  bool show_all;
  bool show_all_setting;
  int default_view[4];
  int human_count;
  int extern_count;
  int analyse_bids;
  int analyse_cards;
  int net_session;
  int net_kind;
  int net_server;
  uintptr_t closed_room_window;
  bool closed_room_open;
  char closed_room_path[PATH_MAX_LEN];
  int closed_room_line;
};

// Four kinds are kept per seat because a change can be meant for the current play only, for the
// user's choice, or for the configuration. temp_view counts only while view is VIEW_DOWN, and
// revealed_seat only where the display comes out as VIEW_WHEN_NEEDED.
struct SeatState {
  int current_kind[4];
  int user_kind[4];
  int configured_kind[4];
  int initial_kind[4];
  int view[4];
  int temp_view[4];
  int revealed_seat;
  bool declarer_as_dummy;
};

int gstat;
GameRecord game;
SeatState seats;
int deal_counter;
int file_deal_number, file_deal_count;  // the deal's place in its deal file (0 none)
int comparison;
int comparison_param[2];
int params_log_flag;

// Copies the first max characters of text and trims blanks at both ends.
void copy_trimmed(char* out, const char* text, size_t max) {
  out[0] = 0;
  if (!text) return;
  size_t n = strnlen(text, max);
  size_t start = 0;
  while (start < n && text[start] == ' ') start++;
  while (n > start && text[n - 1] == ' ') n--;
  memcpy(out, text + start, n - start);
  out[n - start] = 0;
}

// Text that does not fit is cut without notice, and out stays terminated. out must already hold a
// terminated string, since its length is measured first.
void append_text(char* out, size_t size, const char* text) {
  size_t used = strlen(out);
  if (used + 1 < size) snprintf(out + used, size - used, "%s", text);
}

// The opening lead is on the table (or the play is beyond the first trick).
bool is_opening_lead_made() {
  int declarer = get_declarer();
  if (!valid_seat(declarer)) return false;
  if (get_trick_number() > 0) return true;
  const TrickRecord* first = get_trick_record(0);
  return first && first->card[next_seat(declarer)] != NONE;
}

int view_or_default(int seat) {
  int v = seats.view[seat];
  return v == VIEW_UNSET ? game.default_view[seat] : v;
}

int temp_view_or_down(int seat) {
  int t = seats.temp_view[seat];
  return t == VIEW_UNSET ? VIEW_DOWN : t;
}

}  // namespace

// --- state and kinds ---

void set_gstat(int s) {
  log_message(LOG_DEBUG, "-- set_gstat from %d to %d\n", gstat, s);
  gstat = s;
  seats.revealed_seat = NONE;
  bool silent = is_silent_replay();
  if (!silent) {
    if (s == GSTAT_NO_DEAL || s == GSTAT_DEAL_SHOWN) {
      for (int& t : seats.temp_view) t = VIEW_UNSET;
      seats.declarer_as_dummy = false;
    } else if (s == GSTAT_AUCTION) {
      seats.declarer_as_dummy = false;
    }
  }
  if (s == GSTAT_AUCTION && !silent) open_remark_window(1);
  if (!silent) {
    if (s != GSTAT_OVER) clear_score_entered();
    update_control_line(false);
  }
}

int get_gstat() { return gstat; }

// 'F' touches the configured kind alone. 'U' and 'I' also record the user's and the configured
// kind, and do so before the test for an unchanged current kind, so the record is right even when
// nothing else happens.
void set_player_type(int seat, int kind, char origin) {
  if (!valid_seat(seat) || kind < 0 || kind > 2) {
    log_message(LOG_SYSERR, "set_player_type: invalid seat %d or kind %d\n", seat, kind);
    return;
  }
  if (origin == 'F') {
    seats.configured_kind[seat] = kind;
    return;
  }
  if (origin == 'U' || origin == 'I') {
    seats.user_kind[seat] = kind;
    seats.configured_kind[seat] = kind;
    if (origin == 'I') {
      seats.initial_kind[seat] = kind;
      // From here on the initial configuration acts like a plain change, so the view reset for 'U'
      // below does not apply to it.
      origin = 'P';
    }
  }
  if (seats.current_kind[seat] == kind) return;
  seats.current_kind[seat] = kind;
  // Taken before the recount, which can alter the default views; the comparison at the end redraws
  // the hand only if its display differs.
  int shown = get_hand_display(seat);
  bool redraw = !is_silent_replay();
  // A temporary kind skips the recount, so the human and extern counts, the default views and the
  // play delay stay those of the lasting kinds.
  if (origin == 'T') {
    if (redraw) {
      redraw_table_trick(NONE);
      redraw_seat_hook(seat);
    }
    return;
  }
  count_player_kinds();
  // An explicit view of up or when needed is dropped so that the default for the new kind takes
  // over; a hand set face down stays down.
  if (origin == 'U' && seats.view[seat] != VIEW_DOWN) seats.view[seat] = VIEW_UNSET;
  if (!redraw) return;
  redraw_table_trick(NONE);
  redraw_seat_hook(seat);
  if (get_hand_display(seat) != shown) redraw_hand(HOOK_TRICK_CURRENT, seat, false);
}

// An invalid seat is logged and reported as Extern, so is_not_computer_seat gives true for it. The
// getters for the other kinds return NONE without a log entry.
int get_player_type(int seat) {
  if (!valid_seat(seat)) {
    log_message(LOG_SYSERR, "invalid player <%d>\n", seat);
    return KIND_EXTERN;
  }
  return seats.current_kind[seat];
}

int get_user_player_type(int seat) { return valid_seat(seat) ? seats.user_kind[seat] : NONE; }
int get_configured_player_type(int seat) {
  return valid_seat(seat) ? seats.configured_kind[seat] : NONE;
}
int get_initial_player_type(int seat) { return valid_seat(seat) ? seats.initial_kind[seat] : NONE; }

// Uses origin 'P', which changes the current kinds but leaves the user's and the configured kinds
// as they were.
void restore_config_player_types() {
  for (int s = 0; s < 4; s++)
    if (seats.configured_kind[s] <= 2) set_player_type(s, seats.configured_kind[s], 'P');
}

// Both counts must be complete before the views are chosen. One Human with three Computers gives
// the Human VIEW_UP and the Computers VIEW_DOWN; a second Human turns both Human hands to
// VIEW_WHEN_NEEDED. With no Human, Computer hands are up, and an Extern hand is up only if it is
// the sole Extern.
void count_player_kinds() {
  game.human_count = 0;
  game.extern_count = 0;
  for (int k : seats.current_kind) {
    if (k == KIND_HUMAN) game.human_count++;
    if (k == KIND_EXTERN) game.extern_count++;
  }
  bool single_remote = game.extern_count == 1 && game.human_count == 0;
  int many_humans_view = game.human_count > 1 ? VIEW_WHEN_NEEDED : VIEW_UP;
  for (int s = 0; s < 4; s++) {
    switch (seats.current_kind[s]) {
      case KIND_HUMAN: game.default_view[s] = many_humans_view; break;
      case KIND_EXTERN: game.default_view[s] = single_remote ? VIEW_UP : VIEW_DOWN; break;
      default: game.default_view[s] = game.human_count == 0 ? VIEW_UP : VIEW_DOWN; break;
    }
  }
  set_play_delay(game.human_count > 0 ? 85 : 0, 'P');
}

int get_human_count() { return game.human_count; }
int get_extern_count() { return game.extern_count; }
int get_default_view(int seat) { return valid_seat(seat) ? game.default_view[seat] : VIEW_DOWN; }

bool has_no_human_seat() {
  for (int k : seats.current_kind)
    if (k == KIND_HUMAN) return false;
  return true;
}

bool is_not_computer_seat(int seat) { return get_player_type(seat) != KIND_COMPUTER; }

// set_game_mode(1) makes every seat Extern, so this becomes true only when a seat is made Human
// afterwards.
bool is_tournament_with_human() { return game.game_mode == 1 && !has_no_human_seat(); }

bool is_tournament_with_computer() {
  if (game.game_mode != 1) return false;
  for (int k : seats.current_kind)
    if (k == KIND_COMPUTER) return true;
  return false;
}

bool is_own_net_seat_extern_only(int own) {
  return valid_seat(own) && seats.current_kind[own] == KIND_EXTERN && has_no_human_seat();
}

bool is_own_net_seat_human_declarer(int own) {
  return valid_seat(own) && own == get_declarer() && seats.current_kind[own] == KIND_HUMAN;
}

void set_game_mode(int mode) {
  if (mode < 0 || mode > 2) {
    log_message(LOG_SYSERR, "set_game_mode: invalid mode %d\n", mode);
    return;
  }
  // Runs even if the mode is already 1, which makes all seats Extern again. Leaving mode 1 does
  // not bring back the earlier kinds; that takes a call such as restore_config_player_types.
  if (mode == 1) {
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_EXTERN, 'P');
    game.comparison_locked = false;
    comparison = 2;
  }
  if (mode != game.game_mode) {
    game.game_mode = mode;
    update_status_bar();
  }
}

int get_game_mode() { return game.game_mode; }

// Writes only the seats whose user kind differs from the initial one, so an unchanged set-up gives
// an empty text. Lines beyond size are cut off.
void write_role_config_lines(const char* key, char* out, size_t size) {
  if (size == 0) return;
  out[0] = 0;
  for (int s = 0; s < 4; s++) {
    if (seats.user_kind[s] == seats.initial_kind[s]) continue;
    append_text(out, size, key);
    append_text(out, size, ".");
    append_text(out, size, get_seat_name_padded(s));
    append_text(out, size, " = ");
    append_text(out, size, get_player_type_name_padded(seats.user_kind[s]));
    append_text(out, size, "\n");
  }
}

void write_view_config_lines(const char* key, char* out, size_t size) {
  if (size == 0) return;
  out[0] = 0;
  for (int s = 0; s < 4; s++) {
    if (seats.view[s] == VIEW_UNSET) continue;
    append_text(out, size, key);
    append_text(out, size, ".");
    append_text(out, size, get_seat_name_padded(s));
    append_text(out, size, " = ");
    append_text(out, size, get_view_name(seats.view[s]));
    append_text(out, size, "\n");
  }
}

// --- display ---

int get_hand_display(int seat) {
  if (!valid_seat(seat)) return VIEW_DOWN;
  if (game.show_all || is_silent_replay()) return VIEW_UP;
  int dummy = get_dummy();
  if (game.game_mode == 2 && seat == dummy) return VIEW_UP;
  int v;
  switch (gstat) {
    case GSTAT_NO_DEAL:
      seats.declarer_as_dummy = false;
      return VIEW_DOWN;
    case GSTAT_DEAL_SHOWN:
    case GSTAT_AUCTION:
    case GSTAT_LEAD_DUE:
      seats.declarer_as_dummy = false;
      v = seats.view[seat] == VIEW_DOWN ? temp_view_or_down(seat) : view_or_default(seat);
      break;
    case GSTAT_PLAY: {
      if (seat == dummy && is_opening_lead_made()) return VIEW_UP;
      int declarer = get_declarer();
      // A seat view of VIEW_DOWN is tested before any default and gives way only to a temporary
      // view. For the declarer this holds even while his hand borrows the dummy's view.
      if (seats.view[seat] == VIEW_DOWN) {
        v = temp_view_or_down(seat);
      } else {
        int as = (seats.declarer_as_dummy && seat == declarer && valid_seat(dummy)) ? dummy : seat;
        v = view_or_default(as);
        // When the only two Humans are declarer and dummy, no Human defender could see the cards,
        // so the declarer's hand need not wait to be revealed.
        if (v == VIEW_WHEN_NEEDED && game.human_count == 2 && seat == declarer &&
            valid_seat(dummy) && seats.current_kind[declarer] == KIND_HUMAN &&
            seats.current_kind[dummy] == KIND_HUMAN &&
            seats.current_kind[next_seat(declarer)] != KIND_HUMAN &&
            seats.current_kind[previous_seat(declarer)] != KIND_HUMAN)
          return VIEW_UP;
      }
      break;
    }
    case GSTAT_OVER:
      seats.declarer_as_dummy = false;
      return VIEW_UP;
    default:
      return VIEW_DOWN;
  }
  if (v != VIEW_WHEN_NEEDED) return v;
  if (seat == seats.revealed_seat) return VIEW_UP;
  // Revealing the declarer also turns up a dummy that is face down until needed; revealing the
  // dummy does not turn up the declarer.
  if (seat == dummy && valid_seat(seats.revealed_seat) && seats.revealed_seat == get_declarer())
    return VIEW_UP;
  return VIEW_WHEN_NEEDED;
}

void set_seat_view(int seat, int view) {
  if (valid_seat(seat)) seats.view[seat] = view;
}
int get_seat_view(int seat) { return valid_seat(seat) ? seats.view[seat] : VIEW_UNSET; }

void set_temp_screen_view(int seat, int view) {
  log_message(LOG_DEBUG, "-- set_temp_screen_view p %c s %d\n", lang_seat_letter(seat), view);
  if (valid_seat(seat)) seats.temp_view[seat] = view;
}

void set_revealed_seat(int seat) { seats.revealed_seat = seat; }
int get_revealed_seat() { return seats.revealed_seat; }
void set_declarer_as_dummy_view() { seats.declarer_as_dummy = true; }
bool is_declarer_as_dummy_view() { return seats.declarer_as_dummy; }

// Changes only the value in force; reset_show_all_hands goes back to the lasting setting.
// toggle_show_all_hands changes both.
void show_all_hands(bool redraw) {
  game.show_all = true;
  if (redraw) redraw_all_hands(HOOK_TRICK_CURRENT, false);
}

void reset_show_all_hands() { game.show_all = game.show_all_setting; }

void toggle_show_all_hands() {
  game.show_all_setting = !game.show_all_setting;
  game.show_all = game.show_all_setting;
}

bool get_show_all_hands_setting() { return game.show_all_setting; }
bool is_show_all_hands() { return game.show_all; }

// --- deal and game settings ---

void set_deal_title(const char* text, bool count) {
  copy_trimmed(game.title, text, sizeof game.title - 1);
  if (count) deal_counter++;
  game.description[0] = 0;
  game.board_word = 0;
}

void set_deal_description(const char* text) {
  copy_trimmed(game.description, text, sizeof game.description - 1);
}

void set_deal_board_word(int word) { game.board_word = word; }
int get_deal_board_word() { return game.board_word; }
void set_deal_file_place(int number, int count) {
  file_deal_number = number;
  file_deal_count = count;
}
int get_deal_file_place(int* count) {
  *count = file_deal_count;
  return file_deal_number;
}
const char* get_deal_title() { return game.title; }
const char* get_deal_description() { return game.description; }
int get_deal_counter() { return deal_counter; }

// The first deal, or a title of at most two characters, gets a name from date, letter and counter.
// Otherwise the counter overwrites the end of the current title.
void make_default_deal_title(char* out, size_t size, char letter) {
  if (size == 0) return;
  if (deal_counter == 1 || strlen(game.title) <= 2) {
    time_t now = time(nullptr);
    struct tm today;
    localtime_r(&now, &today);
    snprintf(out, size, "%s-%c-%02d", format_date(&today, 'C'), letter, deal_counter);
    return;
  }
  char number[16];
  int n = snprintf(number, sizeof number, "%02d", deal_counter);
  snprintf(out, size, "%s", game.title);
  size_t len = strlen(out);
  // With the title "Match 01", counter 2 gives "Match 02", and counter 100 gives "Match100", since
  // three digits replace the last three characters. A title shorter than the number is replaced
  // entirely.
  size_t at = len > static_cast<size_t>(n) ? len - n : 0;
  snprintf(out + at, size - at, "%s", number);
}

// NONE removes the dealer and leaves the bidder as it was. Any other invalid seat is logged and
// also ends as NONE.
void set_dealer_seat(int seat) {
  game.dealer = seat;
  if (seat == NONE) return;
  if (!valid_seat(seat)) {
    log_message(LOG_SYSERR, "set_dealer_seat: invalid seat %d\n", seat);
    game.dealer = NONE;
    return;
  }
  set_bidder(seat);
  if (gstat == GSTAT_NO_DEAL || gstat == GSTAT_OVER) redraw_table_trick(seat);
  redraw_dealer_box();
}

int get_dealer() { return game.dealer; }

void advance_dealer() {
  game.dealer = valid_seat(game.dealer) ? next_seat(game.dealer) : NORTH;
  set_bidder(game.dealer);
}

void set_vulnerability(int v) {
  if (game.game_mode == 2) return;
  if (v < 0 || v > 3) {
    log_message(LOG_SYSERR, "set_vulnerability: invalid value %d\n", v);
    return;
  }
  game.vulnerability = v;
  // A value set directly starts a new group of four, so later steps of advance_vulnerability count
  // from here.
  game.board_step = 0;
  redraw_vulnerability();
}

int get_vulnerability() { return game.vulnerability; }
int get_board_step() { return game.board_step; }

bool is_seat_vulnerable(int seat) {
  int v = game.vulnerability;
  if (v == 0) return false;
  if (v == 3) return true;
  // Value 1 makes seats 0 and 2 vulnerable, value 2 seats 1 and 3. For value 2 and seat 3, (1 ^ 3)
  // & 1 is 0, so the seat is vulnerable.
  return (((v >> 1) ^ seat) & 1) == 0;
}

// Rubber scoring takes the value from the rubber and leaves board_step alone. Otherwise each
// fourth call moves on by two instead of one: from 0 with step 0 the values run 0 1 2 3, 1 2 3 0,
// 2 3 0 1, 3 0 1 2 and then repeat after 16 boards.
void advance_vulnerability() {
  if (game.game_mode == 2) return;
  if (get_scoring_kind() == SCORING_RUBBER) {
    game.vulnerability = get_rubber_vulnerability();
    return;
  }
  game.vulnerability = (game.vulnerability + 1) & 3;
  int step = game.board_step;
  game.board_step = step + 1;
  if (step == 3) {
    game.board_step = 0;
    game.vulnerability = (game.vulnerability + 1) & 3;
  }
}

void set_cheating_mode(int mode, char origin) {
  if (mode < 0 || mode > 6) {
    log_message(LOG_SYSERR, "set_cheating_mode: invalid mode %d\n", mode);
    return;
  }
  if (mode != game.cheating_mode) {
    game.cheating_mode = mode;
    // A temporary change ('T') does not raise the flag. The known hands below are renewed even for
    // an unchanged mode, as declarer or kinds may have changed since.
    if (origin != 'T') params_log_flag = 1;
  }
  update_known_hands();
}

int get_cheating_mode() { return game.cheating_mode; }

// The flags are a snapshot: set_gstat and set_player_type do not renew them, and before the
// auction the old ones stay. Modes 1 to 3 mark no hand until there is a declarer.
void update_known_hands() {
  if (gstat < GSTAT_AUCTION) return;
  int declarer = get_declarer();
  bool has_declarer = valid_seat(declarer);
  for (int s = 0; s < 4; s++) {
    bool declaring = has_declarer && side_of(s) == side_of(declarer);
    bool defending = has_declarer && !declaring;
    bool known = false;
    switch (game.cheating_mode) {
      // Marks a defender's hand only when that defender's partner is a Computer, so the two
      // defenders can differ.
      case 1: known = defending && seats.current_kind[partner_of(s)] == KIND_COMPUTER; break;
      case 2: known = defending; break;
      case 3: known = declaring; break;
      case 4: known = side_of(s) == 0; break;
      case 5: known = side_of(s) == 1; break;
      case 6: known = true; break;
      default: break;
    }
    game.known_hands[s] = known ? 1 : 0;
  }
}

uint8_t is_seat_hand_known(int seat) { return valid_seat(seat) ? game.known_hands[seat] : 0; }

// Returning the old value lets a caller test and clear the flag in one call, or put it back later.
int swap_params_log_flag(int value) {
  int old = params_log_flag;
  params_log_flag = value;
  return old;
}

// Origin 'C' locks the choice against later 'U' calls; a call with another origin unlocks it.
// Tournament mode stores 2 whatever mode is asked for.
void set_comparison(int mode, char origin) {
  if (origin == 'U' && game.comparison_locked) return;
  comparison = game.game_mode == 1 ? 2 : mode;
  game.comparison_locked = origin == 'C';
}

// The closed room instance and a network client get 2 without losing the stored choice, which
// counts again once the session ends.
int get_comparison() {
  if (game.closed_room_instance || is_net_client_session()) return 2;
  return comparison;
}

void set_comparison_params(int first, int second) {
  comparison_param[0] = first;
  comparison_param[1] = second;
}
void set_comparison_param2(int second) { comparison_param[1] = second; }
int get_comparison_param() { return comparison_param[0]; }
int get_comparison_param2() { return comparison_param[1]; }

int get_analyse_bids() { return game.analyse_bids; }
void set_analyse_bids(int level) { game.analyse_bids = level; }
int get_analyse_cards() { return game.analyse_cards; }
void set_analyse_cards(int level) { game.analyse_cards = level; }
// Tournament mode reports level 0 here and in the card variant, while the stored levels stay for
// the other modes.
int get_analyse_bids_in_mode() { return game.game_mode == 1 ? 0 : game.analyse_bids; }
int get_analyse_cards_in_mode() { return game.game_mode == 1 ? 0 : game.analyse_cards; }

// --- network and closed room ---

void set_net_session(int state) {
  game.net_session = state;
  // A network session and an open closed room do not go together, so a nonzero state closes the
  // room first.
  if (state != 0) close_closed_room_if_open();
  update_status_bar();
}

int get_net_session() { return game.net_session; }
bool is_net_session() { return game.net_session != 0; }
bool is_net_client_session() { return game.net_session == 1; }
void set_net_kind(int kind) { game.net_kind = kind; }
int get_net_kind() { return game.net_kind; }

void set_net_server(int on) {
  game.net_server = on;
  update_status_bar();
}

bool is_net_server() { return game.net_server > 0; }
void set_closed_room_mode() { game.closed_room_instance = true; }
bool is_closed_room_instance() { return game.closed_room_instance; }
void set_closed_room_window(uintptr_t window) { game.closed_room_window = window; }
uintptr_t get_closed_room_window() { return game.closed_room_window; }
bool is_closed_room_open() { return game.closed_room_open; }
const char* get_closed_room_result_path() { return game.closed_room_path; }
int get_closed_room_line() { return game.closed_room_line; }

// Without a window the room is only marked closed and no order is posted. Repeated calls do
// nothing, because the open mark is already cleared.
void close_closed_room_if_open() {
  if (!game.closed_room_open) return;
  if (game.closed_room_window) post_closed_room_order(game.closed_room_window, 1, 0);
  game.closed_room_open = false;
}

void set_closed_room_opened(const char* result_path) {
  snprintf(game.closed_room_path, sizeof game.closed_room_path, "%s", result_path);
  game.closed_room_line = 1;
  game.closed_room_open = true;
}

void set_closed_room_line(int line) { game.closed_room_line = line; }

void notify_closed_room_window(long value) {
  if (game.closed_room_open && game.closed_room_window)
    post_closed_room_order(game.closed_room_window, 2, value);
}

// Clearing the record to zero comes first, since zero is wrong for some fields: a default view of
// 0 would mean face up. The seat fields need explicit values for the same reason, as kind 0 is
// Human.
void reset_game_state() {
  gstat = GSTAT_NO_DEAL;
  game = GameRecord{};
  game.dealer = NONE;
  for (int& v : game.default_view) v = VIEW_DOWN;
  for (int s = 0; s < 4; s++) {
    seats.current_kind[s] = NONE;
    seats.user_kind[s] = NONE;
    seats.configured_kind[s] = NONE;
    seats.initial_kind[s] = NONE;
    seats.view[s] = VIEW_UNSET;
    seats.temp_view[s] = VIEW_UNSET;
  }
  seats.revealed_seat = NONE;
  seats.declarer_as_dummy = false;
  deal_counter = 1;
  file_deal_number = file_deal_count = 0;
  comparison = 2;
  comparison_param[0] = 16;
  comparison_param[1] = 16;
  params_log_flag = 1;
}

namespace {
// Its constructor runs during static initialisation, so main finds the start values in place. The
// order across source files is not fixed, so static objects elsewhere must not rely on them.
struct GameStateInit {
  GameStateInit() { reset_game_state(); }
} game_state_init;
}  // namespace
