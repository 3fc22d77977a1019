/*
 * Turns each step of a deal into a message for the active network kind and passes arriving steps
 * to the game. Kind 1 sends line commands, kind 2 talks to the Table Manager, and kind 3 posts to
 * the web server and also starts or stops the polling for the partner's next move. Arriving deals
 * and dealers are written into the game state directly; the other steps go through net_game_hooks.
 */
#include "net/net_game_steps.h"

#include <cstdio>
#include <string>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/tricks.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "net/line_protocol.h"
#include "net/local_server.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_services.h"
#include "net/online_moves.h"
#include "net/online_states.h"
#include "net/table_manager.h"

NetGameHooks net_game_hooks = {};

namespace {

const int SAVED_NAME_SIZE = 28;

int net_own_seat = 255;

struct SavedPlayer {
  char name[SAVED_NAME_SIZE] = "";
  int kind = KIND_COMPUTER;
};
SavedPlayer saved_players[4];

bool local_kind_active() { return get_net_kind() == 1 && is_local_net_active(); }
bool online_kind_active() { return get_net_kind() == 3 && is_online_partner_connected(); }
// Session 2 is the side that posts deals and scores to the web server; session 1 polls for them in
// net_deal_over.
bool online_host() { return online_kind_active() && get_net_session() == 2; }

// The order of a card in the deal: 1 for the opening lead .. 52.
int played_card_number() {
  // Counts the cards whose status is P or T, so a card has to be marked before net_send_card runs:
  // with five cards marked, the fifth goes out as number 5.
  int played = 0;
  for (int c = 0; c < 52; c++) played += get_card_status(c) == 'P' || get_card_status(c) == 'T';
  return played;
}

std::string file_language_text(std::string (*text_of)(int), int value) {
  begin_file_language();
  std::string t = text_of(value);
  end_file_language();
  return t;
}

}  // namespace

// --- what the game core asks ---

int get_net_own_seat() { return net_own_seat; }
void set_net_own_seat(int seat) { net_own_seat = seat; }

bool is_local_net_active() {
  return get_net_kind() == 1 && (get_client_state() > CLIENT_CONNECTING || server_has_remote_player());
}
// For kind 1 this looks at the client state alone, so a server with remote players but no client
// connection answers false here, unlike is_local_net_active.
bool is_net_client_connected() {
  switch (get_net_kind()) {
    case 1: return get_client_state() > CLIENT_CONNECTING;
    case 2: return get_bc_state() > BC_CONNECTING;
    case 3: return is_online_partner_connected();
    default: return false;
  }
}
bool is_bc_active() { return get_net_kind() == 2 && get_bc_state() > BC_CONNECTING; }
bool is_online_active() { return online_kind_active(); }
bool is_net_game() { return is_local_net_active() || is_online_active() || is_bc_active(); }

void net_start_bidding(const char* calls) {
  const char* text = calls && calls[0] ? calls : "-";
  if (local_kind_active()) send_net_command("start_bidding", {text});
  if (get_net_kind() == 3) {
    stop_wait_for_start_bidding();
    std::string message;
    put_server_start_bidding(text, &message);
  }
}

void score_to_clients(int mode, const char* text) {
  char number[16];
  snprintf(number, sizeof number, "%d", mode);
  // The report travels as a single argument of a line command, so its line breaks are turned into
  // semicolons first.
  std::string flat = newlines_to_semicolons(text);
  log_message(LOG_DEBUG, "..score_to_clients %s: %s\n", number, flat.c_str());
  if (get_net_kind() == 1 && is_server_running()) send_client_command(NET_TO_CLIENTS, "report_score", {number, flat.c_str()});
  if (online_host()) {
    std::string message;
    put_server_score(number, flat.c_str(), &message);
  }
}

// --- saved seats ---

void save_net_player_names() {
  for (int s = 0; s < 4; s++) {
    // A name longer than 27 characters is cut here, and the cut name is what a restore brings
    // back.
    snprintf(saved_players[s].name, SAVED_NAME_SIZE, "%s", get_player_name(s, false));
    saved_players[s].kind = get_player_type(s);
  }
}

void clear_saved_net_player_names() {
  // Emptying the name is enough, because restore_net_player_names skips a seat without one and
  // then does not read its kind either.
  for (SavedPlayer& p : saved_players) p.name[0] = 0;
}

void restore_net_player_names() {
  for (int s = 0; s < 4; s++) {
    if (!saved_players[s].name[0]) continue;
    set_player_name(s, saved_players[s].name, 'P');
    set_player_type(s, saved_players[s].kind, 'U');
    // Makes the restore a one-time step: a second call changes nothing until the names are saved
    // again.
    saved_players[s].name[0] = 0;
  }
}

// --- sending ---

void net_next_deal() {
  if (is_bc_active()) {
    // The Table Manager deals when every seat is ready.
    bc_send_ready_for_deal();
    show_net_wait_for_deal();
    return;
  }
  if (is_net_game() && get_net_kind() != 3) send_net_command("next_deal");
}

void net_send_new_deal() {
  if (!is_net_game()) return;
  char reference[512] = "";
  get_deal_source(reference, sizeof reference);
  char deal[DEAL_LINE_SIZE];
  format_deal_line(deal, nullptr);
  std::string scoring = get_scoring_name(get_scoring_kind(), true);
  if (online_host()) {
    static char conventions[8192];
    begin_file_language();
    build_conv_config_text(conventions, sizeof conventions, false);
    end_file_language();
    std::string config = newlines_to_semicolons(conventions);
    std::string message;
    // Polling for the start of the bidding begins only on answer 100. If the auction of this deal
    // is already under way, net_start_bidding further down stops that poll again and posts the
    // calls made so far.
    if (put_server_deal(config.c_str(), reference, scoring.c_str(), get_deal_title(), deal, &message) == 100)
      wait_for_start_bidding();
  } else {
    send_net_command("new_deal_pbn", {reference, scoring.c_str(), get_deal_title(), deal});
  }
  if (get_gstat() >= GSTAT_AUCTION) {
    static char calls[8192];
    // The buffer is static and still holds the calls of an earlier deal. With no call yet the
    // index is below 0 and nothing is formatted, so without this line the old calls would be sent.
    calls[0] = 0;
    if (get_last_call_index() >= 0) format_auction_calls(calls, sizeof calls, get_last_call_index());
    net_start_bidding(calls);
  }
  if (get_gstat() >= GSTAT_PLAY) {
    net_begin_play();
    for (int t = 0; t <= get_trick_number() && t < 13; t++) {
      const TrickRecord* r = get_trick_record(t);
      if (!r || r->leader > 3) break;
      // Goes round the table from the leader so the cards leave in playing order: leader 2 gives
      // seats 2, 3, 0, 1. In the current trick a seat that has not played holds 255 and is
      // skipped.
      for (int i = 0, s = r->leader; i < 4; i++, s = (s + 1) % 4)
        if (r->card[s] != 255) net_send_card(s, r->card[s]);
    }
  }
}

void net_set_dealer(int seat, int vulnerability) {
  if (!is_net_game()) return;
  // The partner's connection needs no second test here, since for kind 3 is_net_game above is true
  // only while the partner is connected.
  if (get_net_session() == 2 && get_net_kind() == 3) {
    std::string message;
    put_server_dealer(net_seat_word(seat), get_vulnerability_name(vulnerability, true), &message);
    return;
  }
  send_net_command("set_dealer", {net_seat_word(seat), get_vulnerability_name(vulnerability, true)});
}

void net_send_bid(int seat, int call) {
  if (call == 255 || !is_net_game()) return;
  switch (get_net_kind()) {
    case 1: send_net_command("bid", {net_seat_word(seat), net_call_text(call).c_str()}); break;
    case 2: {
      char line[BC_LINE_SIZE];
      bc_format_call(call, line, sizeof line);
      bc_send_net_command("%s", line);
      bc_note_call_made();
      break;
    }
    case 3: {
      std::string message;
      // The number is the index of the last recorded call plus one, so after the first call, index
      // 0, it is 1.
      put_server_bid(get_last_call_index() + 1, file_language_text(net_call_text, call).c_str(), &message);
      break;
    }
    default: net_log_error("Invalid client type"); break;
  }
}

void net_begin_play() {
  log_message(LOG_DEBUG, "# net_begin_play\n");
  if (local_kind_active()) send_net_command("begin_play");
  if (get_net_kind() == 3) {
    stop_wait_for_start_trick();
    std::string message;
    put_server_start_trick(get_trick_number() + 1, &message);
  }
}

void net_end_bidding() {
  if (is_online_active()) wait_for_start_strick();
}

void net_send_card(int seat, int card) {
  if (card == 255 || !is_net_game()) return;
  switch (get_net_kind()) {
    case 1: send_net_command("card", {net_seat_word(seat), net_card_text(card).c_str()}); break;
    case 2: {
      char line[BC_LINE_SIZE];
      bc_format_card(seat, card, line, sizeof line);
      bc_send_net_command("%s", line);
      bc_note_card_sent(seat);
      break;
    }
    case 3: {
      std::string message;
      put_server_card(played_card_number(), file_language_text(net_card_text, card).c_str(), &message);
      break;
    }
    default: net_log_error("Invalid client type"); break;
  }
}

void net_undo_card(int seat) {
  log_message(LOG_DEBUG, "# net_undo_card, p %d\n", seat);
  if (seat == 255) return;
  if (local_kind_active()) send_net_command("undo_card", {net_seat_word(seat)});
  if (online_kind_active()) {
    std::string message;
    if (get_gstat() == GSTAT_AUCTION) {
      put_server_undo_bid(seat, &message);
      wait_for_next_deal(true);
    } else if (get_gstat() == GSTAT_PLAY) {
      // The web server counts tricks from 1, the game from 0. With trick index 3 and cards on the
      // table, the fourth trick is undone, so 4 is sent; with the table empty the last finished
      // trick is meant, and 3 is sent.
      put_server_undo_trick(get_trick_number() + (get_trick_position() > 0 ? 1 : 0), &message);
    }
  }
}

void net_next_card() {
  log_message(LOG_DEBUG, "# net_next_card\n");
  if (local_kind_active()) send_net_command("next_card");
  if (online_kind_active()) {
    stop_wait_for_start_trick();
    int s = get_seat_to_play();
    std::string message;
    // The two online players hold the seats 0 and 2, so a trick start is posted from here only
    // when seat 1 or 3 is due to play.
    if (s == 1 || s == 3) put_server_start_trick(get_trick_number() + 1, &message);
  }
}

void net_set_claim() {
  int tricks = count_declarer_tricks();
  log_message(LOG_DEBUG, "# net_set_claim, tr=%d\n", tricks);
  char text[16];
  snprintf(text, sizeof text, "%d", tricks);
  if (local_kind_active()) send_net_command("claim", {text});
  if (online_kind_active()) {
    stop_wait_for_start_trick();
    std::string message;
    put_server_set_claim(tricks, &message);
  }
}

void net_trick_closed() {
  if (online_kind_active()) wait_for_start_strick();
}

void net_card_taken_back() {
  if (!online_kind_active() || (get_gstat() != GSTAT_PLAY && get_gstat() != GSTAT_LEAD_DUE)) return;
  int s = get_seat_to_play();
  // The seat now due decides what to poll for: a single card if a remote player holds it,
  // otherwise the start of a trick. The range test comes first so that get_player_type is not
  // asked about a value above 3.
  if (s <= 3 && get_player_type(s) == KIND_EXTERN)
    wait_for_next_card(0);
  else
    wait_for_start_strick();
}

// The dealing side makes the next deal itself; polling for it would only
// bring its own deal back.
void net_deal_over() {
  if (online_kind_active() && get_net_session() == 1) wait_for_next_deal(false);
}

// --- receiving ---

void net_receive_dealer(int seat, int vulnerability) {
  if (seat <= 3) set_dealer_seat(seat);
  // The two values are applied separately: a vulnerability outside 0 to 3 keeps the present one
  // even when the dealer was changed.
  if (vulnerability >= 0 && vulnerability <= 3) set_vulnerability(vulnerability);
}

void net_set_new_deal_pbn(const char* reference, int scoring, const char* title, const char* deal_line) {
  reset_deal(true, true, true);
  if (scoring >= 0 && scoring <= 2) set_scoring_kind(scoring, 'P');
  // A peer's reference names a deal, never a file elsewhere: the deal
  // source takes plain names inside the data folder only.
  set_default_next_deal(reference, 0, 0);
  set_deal_title(title, true);
  int rc = parse_deal_line(deal_line, nullptr);
  if (rc != 0) net_log_error("net_set_new_deal_pbn : rc %d", rc);
  show_new_deal(false);
  if (net_game_hooks.close_deal_windows) net_game_hooks.close_deal_windows();
  if (net_game_hooks.redraw_play_window) net_game_hooks.redraw_play_window();
}

void net_receive_start_bidding(const char* calls) {
  if (net_game_hooks.start_bidding) net_game_hooks.start_bidding(calls);
}
void net_receive_begin_play() {
  if (net_game_hooks.begin_play) net_game_hooks.begin_play();
}
void net_receive_undo(int trick) {
  if (net_game_hooks.undo_card) net_game_hooks.undo_card(trick);
}
void net_receive_next_card() {
  if (net_game_hooks.next_card) net_game_hooks.next_card();
}
void net_receive_claim(int tricks) {
  if (net_game_hooks.claim) net_game_hooks.claim(tricks);
}
