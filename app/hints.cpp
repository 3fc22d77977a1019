// The hint of the next call or card for the seat on turn, and the general
// help's topic for the situation of the game.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/game_controller.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/lessons.h"
#include "core/network_hooks.h"

// States outside 1 to 8 leave the topic empty. With game state 3, game mode 2 and the tag "x" the
// result is "ht-bid-m-x"; without a tag it is "ht-bid-m". A result longer than the buffer is cut
// to fit.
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
  // The empty topic is tested before the tag, else a state without help would give "-x", which
  // CmSituationHelp would take for a topic.
  if (!topic[0] || !tag || !tag[0])
    snprintf(out, size, "%s", topic);
  else
    snprintf(out, size, "%s-%s", topic, tag);
}

bool general_help_has_topic(const char* topic) {
  char path[PATH_MAX_LEN];
  snprintf(path, sizeof path, "%s/%s/%s/BRIDGE.HLZ", get_install_dir(), get_help_dir(),
           get_language_folder(get_language()));
  FILE* f = fopen(path, "r");
  if (!f) return false;
  size_t n = strlen(topic);
  char line[256];
  bool found = false;
  // The character after the name must end it, so "ht-bid" does not match a line ".ht-bid-m".
  // strchr also finds the terminating zero, so a last line without a newline still counts. That
  // character is read only after the whole name matched, which keeps the index inside the string.
  while (!found && fgets(line, sizeof line, f))
    found = line[0] == '.' && strncasecmp(line + 1, topic, n) == 0 && strchr(" \t\r\n=", line[1 + n]);
  fclose(f);
  return found;
}

void GameController::CmSituationHelp() {
  char topic[80];
  situation_help_topic(get_gstat(), get_game_mode(), port_.is_review(), port_.control_line_tag(), topic, sizeof topic);
  // A state of the control line without a topic of its own shows the situation's topic.
  if (topic[0] && !port_.has_help_topic(topic))
    situation_help_topic(get_gstat(), get_game_mode(), port_.is_review(), "", topic, sizeof topic);
  if (topic[0]) port_.show_help(topic);
}

// Finds the hint in two steps, in the auction as in the play: the lesson's instruction first, and
// the engine's proposal when the lesson has none. A lesson answer of 255 counts as none.
void GameController::CmHint() {
  bool remote_game = net_play::in_network_game() || get_game_mode() == 1;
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
      // The proposal is read back directly after the message, so the order of these two lines
      // matters.
      adv_player_msg(b, MSG_EVALUATE_CALL, "");
      call = get_proposed_bid();
      end_progress();
      port_.wait_cursor(false);
    }
    // With the box closed the call found is dropped.
    if (port_.is_bidding_box_open()) port_.show_hint_call(call);
    return;
  }
  if (get_gstat() < GSTAT_LEAD_DUE || get_gstat() > GSTAT_PLAY) return;
  // The seat is read after this step, so that the hint goes to the seat due once the trick has
  // moved on.
  advance_trick_turn(true);
  int s = get_seat_to_play();
  if (get_trick_number() == 0 && get_trick_position() == 0) port_.clear_trick_cards();
  // A computer's seat gets no card hint in any game, while in the auction a computer's seat is
  // refused only in a remote game.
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
    adv_player_msg(s, MSG_PROPOSE_CARD, "S");
    port_.wait_cursor(false);
    end_progress();
    card = get_proposed_card();
  }
  port_.show_hint_card(s, card);
}

// Bars seats, asks the user, then opens one window: the bid evaluation before the play, else the
// card evaluation or a hand.
void GameController::CmEvaluate() {
  EvaluationChoice e;
  int count = 0;
  int gstat = get_gstat();
  if (gstat == GSTAT_PLAY) {
    // Before the first card all four seats are barred as the first, so a hand choice ends without
    // a window and the card evaluation remains.
    if (get_trick_number() == 0 && get_trick_position() == 0) {
      for (int s = 0; s < 4; s++) e.barred_first[s] = s;
      count = 4;
    } else {
      e.barred_first[0] = e.barred_second[0] = get_dummy();
      count = 1;
    }
  }
  // In a tournament the remote seats are not evaluated first.
  if (get_game_mode() == 1)
    for (int s = 0; s < 4 && count <= 3; s++)
      if (get_player_type(s) == KIND_EXTERN && e.barred_first[count] == 255) e.barred_first[count++] = s;
  // Mini bridge before the lead: only the declarer is evaluated second.
  if (gstat == GSTAT_LEAD_DUE && get_game_mode() == 2)
    for (int s = 0, n = 0; s < 4; s++)
      if (s != get_declarer()) e.barred_second[n++] = s;
  if (gstat >= GSTAT_PLAY) {
    advance_trick_turn(true);
    e.seat_to_play = get_seat_to_play();
  }
  e.auction = gstat < GSTAT_LEAD_DUE;
  if (!port_.choose_evaluation(&e)) return;
  // Unused entries hold 255, so 255 itself counts as barred while an entry is free.
  auto barred = [&e](int seat) {
    for (int s : e.barred_first)
      if (s == seat) return true;
    return false;
  };
  if (gstat < GSTAT_PLAY) {
    if (e.first == 255 || e.second == 255) e.first = e.second = get_bidder();
    if (barred(e.first)) return;
    port_.open_bid_evaluation(e.first, e.second, e.best != 0);
    return;
  }
  if (e.choice != 0) {
    port_.open_card_evaluation(e.seat_to_play, e.choice);
    return;
  }
  // Without a full choice the seat to play is paired with its partner. When that partner is the
  // dummy, nothing opens.
  if (e.first == 255 || e.second == 255) {
    e.first = e.seat_to_play;
    e.second = valid_seat(e.first) ? partner_of(e.first) : 255;
    if (e.second == get_dummy()) return;
  }
  if (barred(e.first)) return;
  port_.open_hand_evaluation(e.first, e.second);
}

void GameController::CmCardList() {
  advance_trick_turn(true);
  int s = get_seat_to_play();
  if (get_gstat() == GSTAT_LEAD_DUE) port_.close_bid_info();
  int kind = 0;
  if (port_.choose_card_list(s, &kind) && kind != 0) port_.open_card_evaluation(s, kind);
}
