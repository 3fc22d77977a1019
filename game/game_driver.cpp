/*
 * Carries a deal through its turning points, changing the game state and telling the seats about
 * it. A contract goes from end_bidding to start_card_play, which may lend a player kind between
 * declarer and dummy, and then to end_play or end_by_claim, which give the kinds back and enter
 * the score. Messages are routed by the kind a seat has at that moment, so lending must come
 * before any message that depends on it. Silent replay runs the same state changes but leaves out
 * windows and logs. The only data kept here are the kinds saved for the all-computer mode.
 */
#include "game/game_driver.h"

#include <cctype>
#include <cstring>

#include "bidding/bid_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/network_hooks.h"
#include "core/play_start.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_writer.h"
#include "files/game_log.h"
#include "files/lessons.h"
#include "game/deal_source.h"
#include "game/extern_engine.h"
#include "game/player_messages.h"
#include "game/result_entry.h"
#include "play/play_services.h"
#include "search/search.h"

namespace {

// The kinds the seats had before the all-computer mode.
int saved_kinds[4];

// Longest call token handed to a seat; longer tokens are refused.
const size_t CALL_TOKEN_MAX = 15;

// Enters the result from declarer's side, with 1 or 0 for vulnerable or not and then declarer's
// tricks.
void score_board() {
  int declarer = get_declarer();
  enter_deal_result(is_seat_vulnerable(declarer) ? 1 : 0, count_declarer_tricks());
}

void enter_passed_out_board() { enter_deal_result(0, 0); }

// True means declarer gets dummy's kind; false leaves the choice to the later branches of
// start_card_play. With a computer declarer and a human dummy outside the network, in a mode other
// than 1, the answer is true and the human plays both hands. A human declarer always gives false.
bool declarer_takes_dummy_kind(int declarer, int declarer_kind, int dummy_kind) {
  if (get_game_mode() == 1 || declarer_kind == KIND_HUMAN) return false;
  if (dummy_kind != KIND_HUMAN && dummy_kind != KIND_EXTERN) return false;
  if (!net_play::in_network_game()) return true;
  if (net_play::online_session_open()) return false;
  // In a network game the server gives way only for a computer declarer, while a client goes by
  // the kind the network reports for that seat, not by the kind passed in.
  if (is_net_server() && declarer_kind == KIND_COMPUTER) return true;
  return is_net_client_session() && net_play::network_player_kind(declarer) == KIND_COMPUTER;
}

}  // namespace

// The state is set before the messages go out, so a handler that reads it sees the new one. Other
// states are entered without any message.
void enter_gstat(int s) {
  set_gstat(s);
  if (s == GSTAT_LEAD_DUE) send_player_msg_all(MSG_PLAY_SETUP, "");
  if (s == GSTAT_AUCTION) send_player_msg_all(MSG_NEW_DEAL, "");
}

void enter_game_mode(int mode) {
  set_game_mode(mode);
  if (mode == 1) set_deal_source_user();
}

void reset_deal(bool clear_cards, bool advance, bool redraw) {
  bool silent = is_silent_replay();
  // Without a deal the state stays as it is, and the advance of dealer and vulnerability below is
  // skipped as well.
  if (get_gstat() != GSTAT_NO_DEAL) enter_gstat(GSTAT_DEAL_SHOWN);
  if (!silent) {
    finish_log_deal();
    if (redraw) refresh_all_windows();
  }
  // A deal may be dropped in mid-play, so lent kinds go back here too; otherwise a seat would
  // carry its partner's kind into the next deal.
  restore_lent_player_types();
  reset_card_status();
  close_position_tables(0);
  clear_play_views();
  wb5_reset();
  reset_engine_state(2);
  if (advance && get_gstat() != GSTAT_NO_DEAL) {
    advance_dealer();
    advance_vulnerability();
  }
  // Drawn after the advance, so the mark is at the new dealer.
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

void end_bidding(char result) {
  bool silent = is_silent_replay();
  int declarer = get_declarer();
  bool contract = result == 'Y';
  // A contract without a valid declarer is turned into a pass-out, so the seat arithmetic below
  // never starts from an invalid seat.
  if (contract && !valid_seat(declarer)) {
    log_message(LOG_SYSERR, "end_bidding: contract without declarer, passed out\n");
    contract = false;
  }
  int mark;
  if (contract) {
    check_have_bidding_info();
    reset_engine_state(1);
    update_known_hands();
    enter_gstat(GSTAT_LEAD_DUE);
    set_first_leader(next_seat(declarer));
    // Read after the first leader is set, because the mark belongs to the seat that must now lead.
    mark = get_seat_to_play();
    if (silent) return;
    redraw_seat_hook(declarer);
    redraw_seat_hook(partner_of(declarer));
  } else {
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
  // Reached only when passed out. Silent replay also enters the zero result and skips just the
  // drawing and logging.
  enter_gstat(GSTAT_OVER);
  if (!silent) redraw_all_hands(HOOK_TRICK_CURRENT, false);
  enter_passed_out_board();
  if (!silent) {
    open_remark_window(4);
    log_play_result();
  }
}

// Returns false without a declarer, when the table manager has not delivered dummy's cards, or
// when mode 1 has a dummy that is not external and no table manager. The state is already
// GSTAT_PLAY in the first two cases; the third resets the deal.
bool start_card_play() {
  bool silent = is_silent_replay();
  update_known_hands();
  enter_gstat(GSTAT_PLAY);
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
  // An external dummy's cards must be obtained before play: from the table manager if it is open,
  // or by entry when there is no network game.
  if (mode == 1 && get_player_type(dummy) == KIND_EXTERN) {
    if (net_play::table_manager_open()) {
      if (!net_play::has_sent_dummy_cards()) {
        log_message(LOG_SYSERR, "Dummy's hand not received !");
        return false;
      }
      net_play::take_sent_dummy_hand(net_play::sent_dummy_cards());
      // Once taken, the hand is forgotten so that it cannot pass for the dummy of a later deal.
      net_play::forget_sent_dummy_cards();
    } else if (!net_play::in_network_game()) {
      enter_dummy_hand();
    }
    if (!silent) {
      refresh_hand_windows(true);
      redraw_hand(HOOK_TRICK_CURRENT, dummy, false);
    }
  }
  int dummy_kind = get_player_type(dummy);
  int declarer_kind = get_player_type(declarer);
  if (declarer_takes_dummy_kind(declarer, declarer_kind, dummy_kind)) {
    lend_declarer_player_type(declarer, dummy_kind, declarer_kind);
    if (!silent) {
      set_declarer_as_dummy_view();
      redraw_seat_hook(declarer);
      redraw_hand(HOOK_TRICK_CURRENT, declarer, false);
      redraw_seat_hook(dummy);
    }
  } else if (mode == 1 && net_play::table_manager_open()) {
    // With the table manager no kind is lent locally; only the network's kind for dummy changes.
    // It becomes external if this program sits as dummy, or declarer's kind if it is declarer. A
    // defender changes nothing.
    int own = net_play::own_network_seat();
    if (own == dummy)
      net_play::give_dummy_kind(KIND_EXTERN);
    else if (own == declarer)
      net_play::give_dummy_kind(declarer_kind);
  } else if (mode == 1 && dummy_kind != KIND_EXTERN) {
    // The cards, dealer and vulnerability are kept; only the play is reset.
    reset_deal(false, false, true);
    return false;
  } else {
    // The usual direction: dummy takes declarer's kind, so a human declarer also plays dummy's
    // cards.
    lend_dummy_player_type(dummy, declarer_kind, dummy_kind);
    if (!silent) {
      redraw_seat_hook(dummy);
      if ((net_play::local_network_open() || net_play::online_session_open()) && dummy_kind == KIND_HUMAN &&
          declarer_kind == KIND_EXTERN) {
        set_declarer_as_dummy_view();
        redraw_hand(HOOK_TRICK_CURRENT, declarer, false);
        redraw_seat_hook(declarer);
        update_control_line(false);
      }
    }
  }
  // Sent after the lending, so declarer's message goes to the handler of the kind that now plays
  // the hand. Dummy gets none.
  for (int seat = 0; seat < 4; seat++)
    if (seat != dummy) send_player_msg(seat, MSG_LEAD_MADE, "");
  if (!silent) open_remark_window(3);
  return true;
}

void end_play() {
  bool silent = is_silent_replay();
  check_last_trick(!silent);
  restore_lent_player_types();
  // The score is entered only on the change to GSTAT_OVER, so a board already ended by a claim is
  // not scored again.
  if (get_gstat() != GSTAT_OVER) {
    enter_gstat(GSTAT_OVER);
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
    // The result has been entered by now, so the match is saved after the board was scored.
    save_match_state('0');
    redraw_all_hands(255, false);
    open_remark_window(4);
  }
  give_back_temporary_kinds();
}

// Ends the board at its present trick counts and, unlike end_play, scores it whatever the state
// was. Without redraw the table and result display stay untouched, but the result is still logged.
void end_by_claim(bool redraw) {
  bool silent = is_silent_replay();
  restore_lent_player_types();
  if (get_gstat() <= GSTAT_PLAY) enter_gstat(GSTAT_OVER);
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
  // Trick 0 at position 0 means that no card has been played, so there is nothing to undo.
  if (trick < 0 || (trick == 0 && get_trick_position() == 0)) {
    log_message(LOG_SYSERR, "take_back_card: no card played\n");
    return;
  }
  restore_card_undo();
  undo_trick();
  if (get_trick_number() != 0) {
    send_player_msg_all(MSG_TAKE_BACK, "");
  } else {
    // Back in trick 0 the play returns to the point before the opening lead. The lent kinds go
    // back because start_card_play will lend them again, and enter_gstat sends the set-up message
    // in place of the take-back one.
    close_position_tables(0);
    restore_lent_player_types();
    enter_gstat(GSTAT_LEAD_DUE);
    int declarer = get_declarer();
    if (valid_seat(declarer)) {
      set_first_leader(next_seat(declarer));
      if (!is_silent_replay() && get_hand_display(partner_of(declarer)) != VIEW_UP)
        repaint_hand_window(partner_of(declarer));
    }
  }
  if (!is_silent_replay()) {
    redraw_all_hands(HOOK_TRICK_CURRENT, false);
    redraw_table_trick(get_seat_to_play());
    update_trick_counts();
  }
}

// Human and external seats share one handler. The current kind decides, so a lent kind redirects
// the seat's messages until it is given back.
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
  // Silence is switched on first, so that setting up the deal and the messages of the new state
  // already run under it.
  begin_silent_replay();
  if (with_deal) {
    restart_deal(0);
    enter_gstat(GSTAT_AUCTION);
  }
}

// Pair this with restore_saved_player_types: a second call in between would save the computer
// kinds over the real ones.
void make_all_seats_computer() {
  for (int seat = 0; seat < 4; seat++) {
    saved_kinds[seat] = get_player_type(seat);
    if (saved_kinds[seat] != KIND_COMPUTER) set_player_type(seat, KIND_COMPUTER, 'T');
  }
}

void restore_saved_player_types() {
  for (int seat = 0; seat < 4; seat++) {
    // KIND_COMPUTER in the table means nothing to restore. Each restored entry is set back to it,
    // so a repeated call changes no seat.
    if (saved_kinds[seat] == KIND_COMPUTER) continue;
    set_player_type(seat, saved_kinds[seat], 'T');
    saved_kinds[seat] = KIND_COMPUTER;
  }
}

void format_auction_calls(char* out, int size, int last) {
  if (size <= 0) return;
  out[0] = 0;
  if (last > get_last_call_index()) last = get_last_call_index();
  if (last < 0) return;
  // The language is switched back only if it was switched here, so a caller already using the file
  // language keeps it.
  bool switched = !is_file_language_active();
  if (switched) begin_file_language();
  int used = 0;
  for (int i = 0; i <= last; i++) {
    const char* cell = get_call_cell(get_call(i), 'p', is_call_alerted(i));
    int n = static_cast<int>(strlen(cell));
    // Room is needed for the cell, its blank and the final zero, and a cell is never cut. With
    // four-character cells and size 12, the second needs 5 + 4 + 2 = 11 and fits; the third needs
    // 16 and ends the loop.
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
  if (net_play::in_network_game() && !is_net_client_session()) net_play::send_auction_start(text);
  const char* p = text;
  while (*p) {
    while (*p == ' ') p++;
    if (!*p) break;
    size_t n = strcspn(p, " ");
    // An overlong token is skipped whole, so the following calls are still handed out. Fifteen
    // characters plus the zero just fill the buffer.
    if (n > CALL_TOKEN_MAX) {
      log_message(LOG_SYSERR, "call token too long, refused: %.*s\n", static_cast<int>(n), p);
      p += n;
      continue;
    }
    char token[CALL_TOKEN_MAX + 1];
    memcpy(token, p, n);
    token[n] = 0;
    p += n;
    // Asked anew for each token, since handling the previous call can move the turn on.
    int seat = get_bidder();
    send_player_msg(seat, MSG_CALL_TEXT, token);
    if (!is_silent_replay()) refresh_bid_info_window(seat);
  }
}

char get_bidsys_family_letter(const char* name) {
  // The empty name must be caught first, because strchr would also match the zero that ends its
  // letter list. A name such as "acol" gives 'A', while one starting with 'C' gives 'V'.
  if (!name || !name[0]) return 'V';
  char c = static_cast<char>(toupper(static_cast<unsigned char>(name[0])));
  return strchr("ABDFHINP", c) ? c : 'V';
}

void reset_game_driver_state() {
  for (int& k : saved_kinds) k = KIND_COMPUTER;
}

namespace {
// Fills the table at program start, so a restore before any save leaves the seats alone.
struct DriverInit {
  DriverInit() { reset_game_driver_state(); }
} driver_init;
}  // namespace
