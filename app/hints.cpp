// The hint of the next call or card for the seat on turn, and the general
// help's topic for the situation of the game.
#include <cstdio>

#include "app/game_controller.h"
#include "core/auction.h"
#include "core/game/game_driver.h"
#include "core/game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/lessons.h"
#include "net/net_services.h"

void situation_help_topic(int gstat, int game_mode, bool review, const char* tag, char* out, int size) {
  const char* topic = "";
  switch (gstat) {
    case 1: topic = "ht-clean"; break;
    case 2: topic = "ht-deal"; break;
    case 3: topic = game_mode == 2 ? "ht-bid-m" : "ht-bid"; break;
    case 4: topic = "ht-endbid"; break;
    case 5: topic = "ht-lead"; break;
    case 6: topic = "ht-play"; break;
    case 7: topic = "ht-pre-over"; break;
    case 8: topic = review ? "ht-over-rev" : "ht-over-s"; break;
    default: break;
  }
  if (!topic[0] || !tag || !tag[0])
    snprintf(out, size, "%s", topic);
  else
    snprintf(out, size, "%s-%s", topic, tag);
}

void GameController::CmSituationHelp() {
  char topic[80];
  situation_help_topic(get_gstat(), get_game_mode(), port_.is_review(), port_.control_line_tag(), topic, sizeof topic);
  if (topic[0]) port_.show_help(topic);
}

void GameController::CmHint() {
  bool remote_game = is_net_game() || get_game_mode() == 1;
  if (get_gstat() == GSTAT_AUCTION) {
    int b = get_bidder();
    if (remote_game && get_player_type(b) != KIND_HUMAN) {
      port_.message(115);
      return;
    }
    // The lesson's call of the right verdict, else the engine's proposal.
    int call = 255, verdict = VERDICT_OK;
    const char* text;
    if (get_instruct_bid(&call, &verdict, &text) && call != 255) {
      log_message(LOG_BID_EXPL, "- hint bid %s from instruct\n", get_call_text(call, 'f'));
    } else {
      port_.wait_cursor(true);
      start_progress();
      send_player_msg(b, MSG_EVALUATE_CALL, "");
      call = get_proposed_bid();
      end_progress();
      port_.wait_cursor(false);
    }
    if (port_.is_bidding_box_open()) port_.show_hint_call(call);
    return;
  }
  if (get_gstat() < GSTAT_LEAD_DUE || get_gstat() > GSTAT_PLAY) return;
  advance_trick_turn(true);
  int s = get_seat_to_play();
  if (get_trick_number() == 0 && get_trick_position() == 0) port_.clear_trick_cards();
  if ((remote_game && get_player_type(s) != KIND_HUMAN) || get_player_type(s) == KIND_COMPUTER) {
    port_.message(115);
    return;
  }
  int card = 255, verdict = VERDICT_OK;
  const char* text;
  if (is_instruct_play(&card, &verdict, &text) && card != 255) {
    log_message(LOG_PLAY_CHECK, "- hint card %s from instruct\n", get_card_text(card));
  } else {
    port_.wait_cursor(true);
    start_progress();
    send_player_msg(s, MSG_PROPOSE_CARD, "S");
    port_.wait_cursor(false);
    end_progress();
    card = get_proposed_card();
  }
  port_.show_hint_card(s, card);
}
