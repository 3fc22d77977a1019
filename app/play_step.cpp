// The card play, card by card: NextCard asks the seat on turn for a card,
// and DoFollowPlay is the one continuation after any card (whoever played
// it): the other seats are told, a full trick closes, the play ends after
// the thirteenth trick, and the next step is scheduled. Take-back and claim.
#include "app/game_controller.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "core/network_hooks.h"

void GameController::NextCard() {
  // A step asked for while the last trick is still shown makes the wait moot.
  port_.kill_timer(TIMER_TRICK_SHOWN);
  if (get_gstat() == GSTAT_OVER) return;
  port_.clear_review_flag();
  if (get_gstat() != GSTAT_LEAD_DUE && get_gstat() != GSTAT_PLAY) return;
  advance_trick_turn(true);
  int s = get_seat_to_play();
  if (!valid_seat(s)) return;
  if (get_trick_number() == 0 && get_trick_position() == 0 && get_gstat() == GSTAT_LEAD_DUE) {
    if (get_game_mode() == 1 && get_player_type(next_seat(s)) == KIND_COMPUTER && !net_play::table_manager_open()) {
      port_.message(88);
      port_.show_turn_mark(255, 1);
      return;
    }
    port_.begin_play_display();
    if (play_begun_by_net)
      play_begun_by_net = false;
    else
      net_play::begin_network_play();
    if (get_player_type(s) == KIND_HUMAN) send_player_msg(s, MSG_PROPOSE_CARD, "U");
  }
  log_message(LOG_DEBUG, "- NextCard: tr %d m %d g %d p %s ii%d\n", get_trick_number(), get_trick_position(),
              get_gstat(), get_seat_name_padded(s), step_from_net ? 0 : 1);
  if (!auto_play) reveal_hand(13, s);
  int kind = get_player_type(s);
  if (kind == KIND_COMPUTER) {
    port_.wait_cursor(true);
    mark_play_delay_start();
    start_progress();
    send_player_msg(s, MSG_CHOOSE_CARD, "");
    port_.wait_cursor(false);
    end_progress();
    net_play::send_network_card(s, get_current_trick_card(s));
    bool own_lead_by_table_manager =
        get_trick_number() == 0 && get_trick_position() == 0 && net_play::table_manager_open() && s == net_play::own_network_seat();
    if (!own_lead_by_table_manager) DoFollowPlay(s, true);
  } else if (kind == KIND_HUMAN && is_take_forced()) {
    int card;
    if (find_forced_card(s, &card) && play_card(card, true)) {
      net_play::send_network_card(s, card);
      port_.pause(play_delay_wait_ms(5));
      DoFollowPlay(s, true);
    }
  }
  // A card laid at the real table is entered in the seat's window.
  if (kind == KIND_EXTERN && !net_play::in_network_game() && get_hand_display(s) != 0) port_.open_card_entry(s);
  // A remote seat's card arrives from the network; a human's from the hands.
  if (kind == KIND_EXTERN && net_play::in_network_game()) {
    net_play::wait_network_card(s);
    if (!step_from_net && net_play::network_client_connected() && get_trick_position() == 0) {
      net_play::next_network_card();
      port_.make_control_line("NCCC", true);
    }
  }
  if (auto_play && get_gstat() != GSTAT_PLAY) StopAutoPlay(false);
}

void GameController::DoFollowPlay(int seat, bool start_next) {
  log_message(LOG_DEBUG, "- DoFollowPlay: last %s start_next %d, trick %d move %d\n", get_seat_name_padded(seat),
              start_next ? 1 : 0, get_trick_number(), get_trick_position());
  if (get_trick_number() == 0 && get_trick_position() == 0) {
    if (!start_card_play()) {
      if (!net_play::table_manager_open()) {
        port_.message(88);
        port_.close_card_entries();
        port_.show_turn_mark(255, 1);
      }
      return;
    }
    redraw_hand(HOOK_TRICK_CURRENT, get_dummy(), false);
  }
  hide_revealed_hand(seat);
  port_.wait_cursor(true);
  for (int i = 0, s = seat; i < 4; i++, s = next_seat(s))
    if (s != get_dummy()) send_player_msg(s, MSG_CARD_PLAYED, "");
  port_.wait_cursor(false);
  if (get_trick_number() == 0 && get_trick_position() == 1) port_.make_control_line("MST0", true);
  if (get_trick_position() == 3) {
    close_trick();
    update_trick_counts();
    if (get_trick_number() == 12) {
      if (auto_play) StopAutoPlay(false);
      port_.close_card_entries();
      end_play();
      net_play::network_deal_over();
      port_.show_turn_mark(255, 1);
      if (deals_left > 0) {
        port_.wait_cursor(true);
        port_.invalidate_play_window();
        port_.pause(PAUSE_END_OF_RUN_DEAL);
        port_.wait_cursor(false);
      }
      return;
    }
    net_play::network_trick_closed();
    int card;
    int w = get_trick_winner(get_trick_number(), &card);
    redraw_table_trick(w);
    if (valid_seat(w) && get_player_type(w) == KIND_HUMAN) {
      open_trick(w, true);
      send_player_msg(w, MSG_PROPOSE_CARD, "U");
      open_trick(w, false);
    }
    // The next trick's lead: a computer's once the trick was seen (or by
    // auto play's timer), a remote seat's at once, a human's by a click.
    if (valid_seat(w) && get_player_type(w) == KIND_COMPUTER && !auto_play)
      port_.set_timer(TIMER_TRICK_SHOWN, (int)trick_shown_ms());
    else if (valid_seat(w) && get_player_type(w) == KIND_EXTERN && !auto_play)
      port_.post_command(CM_NEXT_CARD);
  } else {
    if (!start_next || get_gstat() != GSTAT_PLAY) return;
    advance_trick_turn(true);
    int s = get_seat_to_play();
    int kind = get_player_type(s);
    if (kind == KIND_EXTERN) {
      port_.send_command(CM_NEXT_CARD);
    } else if (kind == KIND_COMPUTER) {
      if (!auto_play) port_.post_command(CM_NEXT_CARD);
    } else {
      if (!auto_play) reveal_hand(13, s);
      redraw_table_trick(s);
      send_player_msg(s, MSG_PROPOSE_CARD, "U");
      int card;
      if (is_take_forced() && !auto_play && find_forced_card(s, &card)) port_.post_command(CM_NEXT_CARD);
    }
  }
  if (net_play::in_network_game()) port_.make_control_line("FPN", true);
}

void GameController::CmCardPlayed(int card, int sender) {
  log_message(LOG_DEBUG, "# CmCardPlayed, m %d\n", get_trick_position());
  if (get_gstat() != GSTAT_LEAD_DUE && get_gstat() != GSTAT_PLAY) return;
  if (card == 255) {
    // Dummy's cards came from the Table Manager after this program's own
    // opening lead: the play goes on from the lead on the table.
    if (net_play::table_manager_open() && get_trick_number() == 0 && get_trick_position() == 0 && get_seat_to_play() == sender &&
        get_current_trick_card(sender) != 255)
      DoFollowPlay(sender, true);
    return;
  }
  if (get_trick_position() == 3) {
    step_from_net = true;
    NextCard();
    step_from_net = false;
  }
  advance_trick_turn(false);
  int s = get_seat_to_play();
  // A remote seat's card names that seat (the server lets the declarer's
  // connection speak for dummy).
  if (!valid_seat(s) || get_player_type(s) != KIND_EXTERN || sender != s) {
    log_message(LOG_DEBUG, "- net: card from %d for %d dropped\n", sender, s);
    return;
  }
  net_play::close_network_wait();
  if (!is_card_code(card)) return;
  int status = get_card_status(card);
  if (status != 'P' && status != 'T' && play_card(card, true)) DoFollowPlay(s, true);
}

void GameController::CmUndo() {
  log_message(LOG_DEBUG, "- CmUndo\n");
  bool networked = net_play::local_network_open() || net_play::online_session_open();
  if (get_gstat() == GSTAT_AUCTION) {
    if (networked && is_net_client_session()) {
      // The server takes the call back and replays the auction.
      net_play::undo_network_card(get_bidder());
      reset_auction();
      clear_table_trick();
    } else {
      DoUndoBidRound();
    }
  } else if (get_gstat() == GSTAT_PLAY || get_gstat() == GSTAT_LEAD_DUE) {
    log_message(LOG_DEBUG, "- before: trick=%d, move=%d, player=%d\n", get_trick_number(), get_trick_position(),
                get_seat_to_play());
    if (networked) net_play::undo_network_card(get_seat_to_play());
    take_back_card();
    if (networked) net_play::network_card_taken_back();
    log_message(LOG_DEBUG, "- after: trick=%d, move=%d, player=%d\n", get_trick_number(), get_trick_position(),
                get_seat_to_play());
  }
  port_.make_control_line("Undo", true);
}

void GameController::NetUndoCard(int trick) {
  if (get_gstat() == GSTAT_AUCTION) {
    log_message(LOG_DEBUG, "- NetUndoCard (bid)\n");
    DoUndoBidRound();
  } else if (get_gstat() == GSTAT_PLAY) {
    log_message(LOG_DEBUG, "- NetUndoCard tr=%d, curr=%d move=%d\n", trick, get_trick_number(),
                get_trick_position());
    if (trick == 255) {
      take_back_card();
    } else if (get_trick_number() + 1 >= trick) {
      take_back_card();
      if (get_trick_number() >= trick) take_back_card();
    }
    net_play::network_card_taken_back();
  }
  port_.make_control_line("NUC", true);
}

void GameController::NetBeginPlay() {
  play_begun_by_net = true;
  step_from_net = true;
  NextCard();
  step_from_net = false;
}

void GameController::NetNextCard() {
  step_from_net = true;
  NextCard();
  step_from_net = false;
}

void GameController::ClaimTricks(int tricks) {
  port_.close_card_entries();
  claim_remaining_tricks(tricks);
  end_by_claim(true);
  net_play::network_deal_over();
  port_.show_turn_mark(255, 1);
}

void GameController::NetClaim(int tricks) {
  log_message(LOG_DEBUG, "- NetClaim tr:%d, gstat:%d\n", tricks, get_gstat());
  if (get_gstat() == GSTAT_OVER) return;
  int had = is_trick_complete() ? count_declarer_tricks() : count_declarer_tricks_before();
  ClaimTricks(tricks - had);
}
