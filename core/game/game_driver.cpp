/*
 * Takes a deal through its stages: end_bidding makes the lead due or closes a passed-out board,
 * start_card_play opens the play, and end_play or end_by_claim closes and scores it, while
 * take_back_card and reset_deal go backwards. For the play, one hand of the declaring side is
 * usually lent the other's player kind, so that one player handles both; the loan is kept in the
 * static record driver and must be given back when the play ends. send_player_msg routes by the
 * current kind, so a loan also redirects messages. During a silent replay the same state changes
 * run, but the steps for windows and the game log are skipped.
 */
#include "core/game/game_driver.h"

#include <cctype>
#include <cstring>

#include "bidding/bid_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/game/extern_engine.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/game/player_messages.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_writer.h"
#include "core/game/deal_source.h"
#include "files/game_log.h"
#include "net/net_services.h"
#include "play/play_services.h"
#include "search/search_services.h"

namespace {

// start_card_play fills both saved kinds, whichever seat is lent afterwards; the two lent flags
// tell which of them has to be given back.
struct DriverRecord {
  bool silent_replay;
  bool dummy_lent;
  int dummy_lent_seat;
  int dummy_saved_kind;
  bool declarer_lent;
  int declarer_lent_seat;
  int declarer_saved_kind;
  // KIND_COMPUTER in an entry means that restore_saved_player_types has nothing to do for that
  // seat.
  int saved_kinds[4];
  int engine_playing[2];
  int engine_bidding[2];
  int conv_log_flag;
};

DriverRecord driver;

// Longest call token handed to a seat; longer tokens are refused.
const size_t CALL_TOKEN_MAX = 15;

bool valid_side(int side) { return side == 0 || side == 1; }

void score_board() {
  int declarer = get_declarer();
  enter_to_match_table(is_seat_vulnerable(declarer) ? 1 : 0, count_declarer_tricks(), false);
}

void enter_passed_out_board() { enter_to_match_table(0, 0, false); }

// Lends one seat the other's kind for the play.
void lend_kind(int seat, int kind, bool* lent, int* lent_seat) {
  set_player_type(seat, kind, 'T');
  *lent_seat = seat;
  *lent = true;
}

// Decides the direction of the loan: true gives the declarer the dummy's kind. Reads both saved
// kinds, so they must be set before. Outside a net game and outside mode 1, a computer declarer
// with a human dummy gives true, and the human plays both hands.
bool declarer_takes_dummy_kind(int declarer) {
  int dummy_kind = driver.dummy_saved_kind;
  if (get_game_mode() == 1 || driver.declarer_saved_kind == KIND_HUMAN) return false;
  if (dummy_kind != KIND_HUMAN && dummy_kind != KIND_EXTERN) return false;
  if (!is_net_game()) return true;
  if (is_online_active()) return false;
  // In a net game the declarer must be a computer: by its own saved kind on the server, by the
  // kind the net reports in a client session.
  if (is_net_server() && driver.declarer_saved_kind == KIND_COMPUTER) return true;
  return is_net_client_session() && get_net_player_type(declarer) == KIND_COMPUTER;
}

}  // namespace

// Step R: gives back both lent kinds, dummy first.
void restore_lent_player_types() {
  // Clearing the flag makes a second call harmless, which matters because several ways of ending
  // or resetting a deal come through here.
  if (driver.dummy_lent) {
    set_player_type(driver.dummy_lent_seat, driver.dummy_saved_kind, 'T');
    driver.dummy_lent = false;
  }
  if (driver.declarer_lent) {
    set_player_type(driver.declarer_lent_seat, driver.declarer_saved_kind, 'T');
    driver.declarer_lent = false;
  }
}

bool is_declarer_type_lent() { return driver.declarer_lent; }
int get_lent_type_seat() { return driver.declarer_lent ? driver.declarer_lent_seat : NONE; }

void reset_deal(bool clear_cards, bool advance, bool redraw) {
  bool silent = driver.silent_replay;
  if (get_gstat() != GSTAT_NO_DEAL) set_gstat(GSTAT_DEAL_SHOWN);
  if (!silent) {
    finish_log_deal();
    if (redraw) refresh_all_windows();
  }
  restore_lent_player_types();
  reset_card_status();
  close_position_tables(0);
  clear_play_views();
  wb5_reset();
  reset_engine_state(2);
  // Without a deal the dealer and the vulnerability stay. The step comes before the redraw below,
  // so that the trick is drawn for the new dealer.
  if (advance && get_gstat() != GSTAT_NO_DEAL) {
    advance_dealer();
    advance_vulnerability();
  }
  if (redraw && !silent) redraw_table_trick(get_dealer());
  if (clear_cards) {
    reset_cards(false, NONE);
    if (!silent) {
      clear_remark_list();
      open_remark_window(255);
      reload_remark_window();
      reset_instruct_position();
    }
  }
}

// Only 'Y' stands for a contract; any other result is handled as passed out.
void end_bidding(char result) {
  bool silent = driver.silent_replay;
  int declarer = get_declarer();
  bool contract = result == 'Y';
  // The steps for a contract work out the leader and the dummy from the declarer's seat, so
  // without a valid seat the board is closed as passed out.
  if (contract && !valid_seat(declarer)) {
    log_message(LOG_SYSERR, "end_bidding: contract without declarer, passed out\n");
    contract = false;
  }
  int mark;
  if (contract) {
    check_have_bidding_info();
    reset_engine_state(1);
    update_known_hands();
    set_gstat(GSTAT_LEAD_DUE);
    set_first_leader(next_seat(declarer));
    // Read after set_first_leader, so that the mark goes to the seat that leads.
    mark = get_seat_to_play();
    // For a contract the silent replay is done here; a passed-out board goes on, because it still
    // has to be closed and entered.
    if (silent) return;
    redraw_seat_hook(declarer);
    redraw_seat_hook(partner_of(declarer));
  } else {
    // Nobody leads on a passed-out board, so the dealer gets the mark.
    mark = get_dealer();
  }
  if (!silent) {
    if (!has_play_start()) log_auction();
    redraw_table_trick(mark);
    forward_play_window_hook();
    update_player_boxes();
    if (contract) {
      rearrange_hand_windows();
      open_remark_window(2);
    }
  }
  if (contract) return;
  set_gstat(GSTAT_OVER);
  if (!silent) redraw_all_hands(HOOK_TRICK_CURRENT, false);
  enter_passed_out_board();
  if (!silent) {
    open_remark_window(4);
    log_play_result();
  }
}

// True means that the play has begun and MSG_LEAD_MADE went to the three seats other than the
// dummy; on false no seat was told.
bool start_card_play() {
  bool silent = driver.silent_replay;
  update_known_hands();
  set_gstat(GSTAT_PLAY);
  int declarer = get_declarer();
  if (!valid_seat(declarer)) {
    log_message(LOG_SYSERR, "start_card_play: no declarer\n");
    return false;
  }
  int dummy = partner_of(declarer);
  if (!silent) {
    redraw_hand(HOOK_TRICK_CURRENT, dummy, false);
    redraw_hand(HOOK_TRICK_CURRENT, declarer, false);
  }
  int mode = get_game_mode();
  // In mode 1 the cards of an external dummy have to come from outside: from the bc functions if
  // active, otherwise by entry, but not in a net game.
  if (mode == 1 && get_player_type(dummy) == KIND_EXTERN) {
    if (is_bc_active()) {
      if (!bc_has_dummy_cards()) {
        log_message(LOG_SYSERR, "Dummy's hand not received !");
        return false;
      }
      bc_set_dummy_hand(bc_get_dummy_cards());
      bc_free_dummy_cards();
    } else if (!is_net_game()) {
      enter_dummy_hand();
    }
    if (!silent) {
      refresh_hand_windows(true);
      redraw_hand(HOOK_TRICK_CURRENT, dummy, false);
    }
  }
  // Both kinds are taken before any loan, because lend_kind replaces the seat's type and the test
  // below needs the real ones.
  driver.dummy_saved_kind = get_player_type(dummy);
  driver.declarer_saved_kind = get_player_type(declarer);
  if (declarer_takes_dummy_kind(declarer)) {
    lend_kind(declarer, driver.dummy_saved_kind, &driver.declarer_lent, &driver.declarer_lent_seat);
    if (!silent) {
      set_declarer_as_dummy_view();
      redraw_seat_hook(declarer);
      redraw_hand(HOOK_TRICK_CURRENT, declarer, false);
      redraw_seat_hook(dummy);
    }
  } else if (mode == 1 && is_bc_active()) {
    // No loan in this case: the kinds of both seats stay, and only the bc functions are told what
    // the dummy plays as.
    int own = get_net_own_seat();
    if (own == dummy)
      bc_set_dummy_player_type(KIND_EXTERN);
    else if (own == declarer)
      bc_set_dummy_player_type(driver.declarer_saved_kind);
  } else if (mode == 1 && driver.dummy_saved_kind != KIND_EXTERN) {
    // Gives up the play but keeps the cards and the dealer; the stage goes back to
    // GSTAT_DEAL_SHOWN.
    reset_deal(false, false, true);
    return false;
  } else {
    // The usual direction: the dummy gets the declarer's kind. With a human declarer and a
    // computer partner, messages for the dummy now go to ext_player_msg too.
    lend_kind(dummy, driver.declarer_saved_kind, &driver.dummy_lent, &driver.dummy_lent_seat);
    if (!silent) {
      redraw_seat_hook(dummy);
      if ((is_local_net_active() || is_online_active()) && driver.dummy_saved_kind == KIND_HUMAN &&
          driver.declarer_saved_kind == KIND_EXTERN) {
        set_declarer_as_dummy_view();
        redraw_hand(HOOK_TRICK_CURRENT, declarer, false);
        redraw_seat_hook(declarer);
        update_control_line(false);
      }
    }
  }
  for (int seat = 0; seat < 4; seat++)
    if (seat != dummy) send_player_msg(seat, MSG_LEAD_MADE, "");
  if (!silent) open_remark_window(3);
  return true;
}

void end_play() {
  bool silent = driver.silent_replay;
  check_last_trick(!silent);
  restore_lent_player_types();
  // A deal that is already over has its score, so the board is entered only once.
  if (get_gstat() != GSTAT_OVER) {
    set_gstat(GSTAT_OVER);
    score_board();
  }
  if (!silent) {
    reset_table_trick();
    update_result_display();
    log_play_result();
    if (get_game_mode() == 1) {
      log_deal();
      refresh_hand_windows(true);
    }
    save_match_state('0');
    redraw_all_hands(255, false);
    open_remark_window(4);
  }
  give_back_temporary_kinds();
}

// Enters the score at each call, without the test for a finished deal that end_play makes, so call
// it once for a deal.
void end_by_claim(bool redraw) {
  bool silent = driver.silent_replay;
  restore_lent_player_types();
  if (get_gstat() <= GSTAT_PLAY) set_gstat(GSTAT_OVER);
  if (!silent) update_play_record_text_all();
  score_board();
  if (!silent) {
    if (redraw) {
      update_trick_counts();
      clear_table_trick();
      update_result_display();
    }
    log_play_result();
    if (get_game_mode() == 1) {
      log_deal();
      refresh_hand_windows(true);
    }
    if (redraw) redraw_all_hands(255, false);
    open_remark_window(4);
  }
  give_back_temporary_kinds();
}

void take_back_card() {
  if (!is_undo_allowed_by_play_start()) return;
  int trick = get_trick_number();
  // Position 0 of trick 0 means that no card is on the table, so there is nothing to undo.
  if (trick < 0 || (trick == 0 && get_trick_position() == 0)) {
    log_message(LOG_SYSERR, "take_back_card: no card played\n");
    return;
  }
  restore_card_undo();
  undo_trick();
  // The trick number is read again after the undo. In trick 0 the deal returns to the stage before
  // start_card_play: loans given back, lead due, first leader set anew. In later tricks the seats
  // just get a message.
  if (get_trick_number() != 0) {
    send_player_msg_all(MSG_TAKE_BACK, "");
  } else {
    close_position_tables(0);
    restore_lent_player_types();
    set_gstat(GSTAT_LEAD_DUE);
    int declarer = get_declarer();
    if (valid_seat(declarer)) {
      set_first_leader(next_seat(declarer));
      if (!driver.silent_replay && get_hand_display(partner_of(declarer)) != VIEW_UP)
        repaint_hand_window(partner_of(declarer));
    }
  }
  if (!driver.silent_replay) {
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
    redraw_table_trick(get_seat_to_play());
    update_trick_counts();
  }
}

// Uses the seat's kind at this moment, so a lent kind decides who gets the message. An unknown
// kind is logged and answered with '^'.
char send_player_msg(int seat, int message, const char* text) {
  int kind = get_player_type(seat);
  if (kind == KIND_HUMAN || kind == KIND_EXTERN) return ext_player_msg(seat, message, text);
  if (kind == KIND_COMPUTER) return adv_player_msg(seat, message, text);
  log_message(LOG_SYSERR, "unknown who <%d>\n", kind);
  return '^';
}

void send_player_msg_all(int message, const char* text) {
  for (int seat = 0; seat < 4; seat++) send_player_msg(seat, message, text);
}

void start_silent_replay(bool with_deal) {
  // Set first, so that restart_deal and what it calls already find the replay silent.
  driver.silent_replay = true;
  if (with_deal) {
    restart_deal(0);
    set_gstat(GSTAT_AUCTION);
  }
}

void end_silent_replay() { driver.silent_replay = false; }
bool is_silent_replay() { return driver.silent_replay; }

// Must be paired with restore_saved_player_types: a second call in between would save
// KIND_COMPUTER over the real kinds.
void make_all_seats_computer() {
  for (int seat = 0; seat < 4; seat++) {
    driver.saved_kinds[seat] = get_player_type(seat);
    if (driver.saved_kinds[seat] != KIND_COMPUTER) set_player_type(seat, KIND_COMPUTER, 'T');
  }
}

void restore_saved_player_types() {
  for (int seat = 0; seat < 4; seat++) {
    if (driver.saved_kinds[seat] == KIND_COMPUTER) continue;
    set_player_type(seat, driver.saved_kinds[seat], 'T');
    // Marks the entry as done, so that restoring twice does not undo a later change of kind.
    driver.saved_kinds[seat] = KIND_COMPUTER;
  }
}

void format_auction_calls(char* out, int size, int last) {
  if (size <= 0) return;
  out[0] = 0;
  if (last > get_last_call_index()) last = get_last_call_index();
  if (last < 0) return;
  bool switched = !is_file_language_active();
  if (switched) begin_file_language();
  int used = 0;
  for (int i = 0; i <= last; i++) {
    const char* cell = get_call_cell(get_call(i), 'p', is_call_alerted(i));
    int n = static_cast<int>(strlen(cell));
    // Room is needed for the cell, a blank and the terminating 0. With size 8 and cells of two
    // characters, two fit (6 used), and the third would need 6 + 2 + 2 = 10. Calls are left out
    // whole, and the loop is left by break so that the language is still switched back.
    if (used + n + 2 > size) break;
    memcpy(out + used, cell, n);
    used += n;
    out[used++] = ' ';
    out[used] = 0;
  }
  if (switched) end_file_language();
}

void feed_call_text_to_bidders(const char* text) {
  if (!text) return;
  if (is_net_game() && !is_net_client_session()) net_start_bidding(text);
  const char* p = text;
  while (*p) {
    while (*p == ' ') p++;
    if (!*p) break;
    size_t n = strcspn(p, " ");
    // A long token is skipped whole, since a cut one could read as another call; the turn does not
    // move, and the next token goes to the same seat.
    if (n > CALL_TOKEN_MAX) {
      log_message(LOG_SYSERR, "call token too long, refused: %.*s\n", static_cast<int>(n), p);
      p += n;
      continue;
    }
    char token[CALL_TOKEN_MAX + 1];
    memcpy(token, p, n);
    token[n] = 0;
    p += n;
    // Asked anew for each token, because a call that is made passes the turn on; seat keeps the
    // caller's number for the refresh afterwards.
    int seat = get_bidder();
    send_player_msg(seat, MSG_CALL_TEXT, token);
    if (!driver.silent_replay) refresh_bid_info_window(seat);
  }
}

void set_engine_playing(int side, int kind) {
  if (valid_side(side)) driver.engine_playing[side] = kind;
}

void set_engine_bidding(int side, int kind) {
  if (valid_side(side)) driver.engine_bidding[side] = kind;
}

// A side other than 0 or 1 reads as 0, just as the setters ignore it.
int get_engine_playing(int side) { return valid_side(side) ? driver.engine_playing[side] : 0; }
int get_engine_bidding(int side) { return valid_side(side) ? driver.engine_bidding[side] : 0; }

const char* get_engine_tag(int kind) {
  if (kind == 0) return "ZTR";
  if (kind == 1) return "WB5";
  return "E??";
}

int swap_conv_log_flag(int value) {
  int old = driver.conv_log_flag;
  driver.conv_log_flag = value;
  return old;
}

char get_bidsys_family_letter(const char* name) {
  if (!name || !name[0]) return 'V';
  char c = static_cast<char>(toupper(static_cast<unsigned char>(name[0])));
  // Only these first letters have a family, in either case: "acol" gives 'A', "Standard" gives
  // 'V'. The empty name is sorted out above, because strchr would find its 0.
  return strchr("ABDFHINP", c) ? c : 'V';
}

void reset_game_driver_state() {
  driver = DriverRecord{};
  driver.dummy_lent_seat = NONE;
  driver.declarer_lent_seat = NONE;
  // With all entries at KIND_COMPUTER, a restore without a save before it changes no seat.
  for (int& k : driver.saved_kinds) k = KIND_COMPUTER;
  driver.conv_log_flag = 1;
}

namespace {
// driver_init is defined after driver in the same file, so driver exists when this constructor
// fills it at program start.
struct DriverInit {
  DriverInit() { reset_game_driver_state(); }
} driver_init;
}  // namespace
