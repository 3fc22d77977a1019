/*
 * Plays the client's part in a text line protocol for a bridge table. The client_ calls send
 * commands and move client_state forward, and the server's answers, read by client_handle_line,
 * confirm or undo those moves. That dispatcher takes a line apart and passes the result on, either
 * straight to the net_receive_ functions or as a notification to the network windows.
 * install_line_protocol connects it to the module link and has to run before lines can arrive.
 */
#include "net/net_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/tricks.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "net/line_protocol.h"
#include "net/link_message.h"
#include "net/local_server.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/net_windows.h"
#include "net/online_moves.h"
#include "net/online_search.h"
#include "net/online_states.h"
#include "net/table_manager.h"

namespace {

int client_state = CLIENT_NONE;
// 255 means no seat. The range checks before leave_game rely on that.
int joined_seat = 255;
// The type last announced for each seat. reset_net_client repeats these start values, so change
// both together.
int net_player_types[4] = {KIND_HUMAN, KIND_EXTERN, KIND_COMPUTER, KIND_COMPUTER};
// Lets exactly one set_config answer through per request; without it a server could change the
// conventions unasked.
bool config_requested = false;

// Reads the seat argument of "bid"/"BN" and "card"/"CN": a seat word, or
// the n-th seat counted from a base seat ('#' or another first character).
int read_seat_argument(const char* arg, bool two_letters, int base) {
  if (!two_letters) return parse_seat_word(arg);
  if (!arg[0]) return 255;
  int n = atoi(arg + 1);
  // Counting starts at 1 with the base seat itself: base 2 and "#3" give (2 + 3 - 1) % 4 = 0. A
  // count below 1 or an unset base seat gives 255.
  return n <= 0 || base > 3 ? 255 : (base + n - 1) % 4;
}

bool handle_player_info(const char* line, int pos) {
  char seat_word[NET_LINE_SIZE], name[NET_LINE_SIZE], type[NET_LINE_SIZE], status[NET_LINE_SIZE];
  if (!extract_line_argument(line, &pos, seat_word, sizeof seat_word)) return false;
  int seat = parse_seat_word(seat_word);
  if (seat == 255) {
    net_log_error("NET_CMD_SET_PLAYER_INFO - invalid player name");
    return false;
  }
  // All arguments are read before anything is stored, so a line that is too short changes nothing.
  if (!extract_line_argument(line, &pos, name, sizeof name) || !extract_line_argument(line, &pos, type, sizeof type) ||
      !extract_line_argument(line, &pos, status, sizeof status))
    return false;
  int kind = parse_net_type_word(type);
  // An unknown type word leaves the stored type as it was, but the name is still taken over below.
  if (kind != 255) net_player_types[seat] = kind;
  if (kind != KIND_COMPUTER) set_player_name(seat, name, 'P');
  std::string text = std::string(name) + "|" + type;
  // The connection status rides above the seat number: seat 2 with "connected" is sent as 0x202,
  // with "not_connected" as 0x102. Another status word adds nothing.
  int flag = strcmp(status, "not_connected") == 0 ? 0x100 : strcmp(status, "connected") == 0 ? 0x200 : 0;
  // The message carries a pointer into a local string, which is valid only until this function
  // returns.
  notify_net_windows(WM_NET_PLAYER_INFO, seat + flag, (LPARAM)text.c_str());
  return true;
}

bool handle_new_deal(const char* line, int pos) {
  char a[NET_LINE_SIZE], scoring[NET_LINE_SIZE], title[NET_LINE_SIZE], deal[NET_LINE_SIZE];
  if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
  // A leading "#n" is an optional deal number. It is stored only for network kind 3 but skipped
  // for every kind, so that the next argument takes its place in a.
  if (a[0] == '#') {
    if (get_net_kind() == 3) set_server_deal_nr(atoi(a + 1));
    if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
  }
  if (!extract_line_argument(line, &pos, scoring, sizeof scoring) ||
      !extract_line_argument(line, &pos, title, sizeof title) || !extract_line_argument(line, &pos, deal, sizeof deal))
    return false;
  net_set_new_deal_pbn(a, parse_scoring_letter((unsigned char)scoring[0], true), title, deal);
  return true;
}

}  // namespace

void client_open() {
  clear_saved_net_player_names();
  set_net_session(1);
  // Kind 1 makes the module link route received client lines to this client; after client_close
  // sets 0 they are dropped there.
  set_net_kind(1);
}

void client_close() {
  set_net_session(0);
  set_net_kind(0);
}

void client_connect(int transport, const char* host) {
  log_message(LOG_DEBUG, "- client_connect t%d a%s\n", transport, host ? host : "");
  save_net_player_names();
  // A connection is opened only from the idle state, so a second call cannot send another connect
  // command.
  if (client_state != CLIENT_NONE) return;
  net_link_send(DDE_CMD_CONNECT, transport, transport == 1 ? get_modem_device() : 0, host ? host : "");
  // Says only that the command was issued; client_connected makes it CLIENT_CONNECTED.
  client_state = CLIENT_CONNECTING;
  joined_seat = 255;
}

void client_connected() {
  log_message(LOG_DEBUG, "- client_connected\n");
  client_state = CLIENT_CONNECTED;
  set_net_session(1);
}

void client_disconnected() {
  log_message(LOG_DEBUG, "- client_disconnected\n");
  client_state = CLIENT_NONE;
  config_requested = false;
  set_net_session(0);
}

// Sets up the seats at once, without waiting for the server. The later player_accepted line makes
// the client seated, while player_refused gives the seat up and restores the names.
void client_join_game(int seat, const char* name) {
  log_message(LOG_DEBUG, "- client_join_game p%c\n", lang_seat_letter(seat));
  send_net_command("join_game", {net_seat_word(seat), name});
  client_state = CLIENT_JOINING;
  joined_seat = seat;
  set_net_own_seat(seat);
  // Joining seat 2 makes seat 2 human and seats 0, 1 and 3 external, whatever they were before.
  for (int s = 0; s < 4; s++) set_player_type(s, s == seat ? KIND_HUMAN : KIND_EXTERN, 'U');
}

// Gives up the seat but keeps the connection, so another join can follow. The names are restored
// even if no seat was held.
void client_leave_game() {
  if (joined_seat >= 0 && joined_seat < 4) {
    send_net_command("leave_game", {net_seat_word(joined_seat)});
    joined_seat = 255;
  }
  client_state = CLIENT_CONNECTED;
  restore_net_player_names();
}

// The order matters: leave the seat, say good-bye, then close, since the first two are lines that
// need the open connection. A client still waiting for its join answer sends no leave_game.
void client_disconnect() {
  log_message(LOG_DEBUG, "- client_disconnect\n");
  if (client_state == CLIENT_NONE) return;
  if (client_state == CLIENT_SEATED) {
    if (joined_seat >= 0 && joined_seat < 4) send_net_command("leave_game", {net_seat_word(joined_seat)});
    joined_seat = 255;
    client_state = CLIENT_CONNECTED;
    restore_net_player_names();
  }
  // The own protocol's good-bye; the module only closes the connection.
  send_net_command("abort_connection");
  net_link_send(DDE_CMD_DISCONNECT, 0, 0, nullptr);
  // Set at once, without waiting for client_disconnected, so a repeated call returns early.
  client_state = CLIENT_NONE;
  config_requested = false;
  restore_net_player_names();
}

void client_request_config() {
  // Noted only if the request went out; otherwise an unasked answer would be accepted later.
  if (send_net_command("request_config")) config_requested = true;
}

int get_client_state() { return client_state; }
int get_joined_seat() { return joined_seat; }

int get_net_player_type(int seat) { return seat >= 0 && seat < 4 ? net_player_types[seat] : 255; }

// Tries the commands one after another and returns from the branch that fits. False means an
// unknown command or a missing argument. A line that is understood but refused, such as a move for
// the wrong seat, is logged and still gives true.
bool client_handle_line(const char* line) {
  log_message(LOG_DEBUG, "- client msg: <%s>\n", line);
  char command[NET_COMMAND_SIZE];
  int pos = 0;
  if (!extract_line_command(line, command, &pos)) return false;
  char a[NET_LINE_SIZE], b[NET_LINE_SIZE];
  if (command_matches(command, "chat_msg", "CH")) {
    if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
    // The short form comes from an online partner and packs the side and the chat count into one
    // argument: "S12" is seat 2 with count 12. Another first letter means seat 0. The long form
    // has a seat word instead.
    const bool online = strcmp(command, "CH") == 0;
    // An online partner's line carries its chat count: the polls ask from past it.
    if (online && a[0]) set_partner_chat_nr(atoi(a + 1));
    int seat = online ? (a[0] == 'S' ? 2 : 0) : parse_seat_word(a);
    if (!extract_line_argument(line, &pos, b, sizeof b)) return false;
    show_chat_line(seat, b);
    return true;
  }
  if (strcmp(command, "set_player_info") == 0) return handle_player_info(line, pos);
  if (strcmp(command, "player_accepted") == 0) {
    client_state = CLIENT_SEATED;
    notify_net_windows(WM_NET_PLAYER_ACCEPTED, 0, 0);
    return true;
  }
  if (strcmp(command, "player_refused") == 0) {
    client_state = CLIENT_CONNECTED;
    joined_seat = 255;
    restore_net_player_names();
    notify_net_windows(WM_NET_PLAYER_REFUSED, 0, 0);
    return true;
  }
  if (command_matches(command, "set_config", "CF")) {
    // Static keeps 16 KB off the stack. The next set_config line overwrites it, so this branch
    // must not be entered again while it runs.
    static char text[16384];
    if (!extract_line_argument(line, &pos, text, sizeof text)) return false;
    if (!config_requested) {
      net_log_error("configuration not asked for, ignored");
      return true;
    }
    config_requested = false;
    apply_config_text(semicolons_to_newlines(text).c_str(), CONFIG_NETWORK);
    return true;
  }
  if (command_matches(command, "report_score", "SC")) {
    if (!extract_line_argument(line, &pos, a, sizeof a) || !extract_line_argument(line, &pos, b, sizeof b)) return false;
    add_net_score_report(atoi(a), semicolons_to_newlines(b).c_str(), true);
    return true;
  }
  // Has to stand before the two deal branches below, which would otherwise take the line.
  if ((command_matches(command, "set_dealer", "DV") || command_matches(command, "new_deal_pbn", "DD")) &&
      get_net_kind() == 3 && get_net_session() == 2) {
    // The online host deals itself; its partner's deal lines are not taken.
    net_log_error("deal from the online partner ignored");
    return true;
  }
  if (command_matches(command, "set_dealer", "DV")) {
    if (!extract_line_argument(line, &pos, a, sizeof a) || !extract_line_argument(line, &pos, b, sizeof b)) return false;
    net_receive_dealer(parse_seat_word(a), parse_vulnerability(b, false));
    return true;
  }
  if (command_matches(command, "new_deal_pbn", "DD")) return handle_new_deal(line, pos);
  if (command_matches(command, "start_bidding", "BS")) {
    if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
    net_receive_start_bidding(a);
    return true;
  }
  if (command_matches(command, "bid", "BN")) {
    if (!extract_line_argument(line, &pos, a, sizeof a) || !extract_line_argument(line, &pos, b, sizeof b)) return false;
    // "BN" numbers the calls from the dealer on: with dealer 1, "#2" is seat 2 and "#5" is seat 1
    // again. The long form names the seat.
    int seat = read_seat_argument(a, strcmp(command, "BN") == 0, get_dealer());
    int level = 0, strain = 255, alert = 0;
    // No return may come between this and end_file_language, or the setting would stay on for
    // later code.
    begin_file_language();
    int call = parse_call_text(b, false, &level, &strain, &alert);
    end_file_language();
    if (seat == 255 || call == 255 || strain == 255 || b[0] == '?')
      net_log_error("NET_CMD_BID - invalid bid received");
    else if (!online_move_is_partners(seat))
      net_log_error("NET_CMD_BID - call for a seat the partner does not play, ignored");
    else
      notify_net_windows(WM_NET_CALL, call, seat);
    return true;
  }
  if (strcmp(command, "begin_play") == 0) {
    net_receive_begin_play();
    return true;
  }
  if (command_matches(command, "card", "CN")) {
    if (!extract_line_argument(line, &pos, a, sizeof a) || !extract_line_argument(line, &pos, b, sizeof b)) return false;
    // "CN" counts from the leader of the trick: with leader 3, "#2" gives (3 + 2 - 1) % 4 = 0.
    int seat = read_seat_argument(a, strcmp(command, "CN") == 0, get_trick_leader());
    int card = parse_net_card_text(b);
    if (seat == 255 || card == 255) {
      net_log_error("NET_CMD_CARD - invalid card received");
    } else if (!online_move_is_partners(seat)) {
      net_log_error("NET_CMD_CARD - card for a seat the partner does not play, ignored");
    } else {
      int status = get_card_status(card);
      // A card that already has one of these two states is passed over without a log entry, so a
      // repeated line does not announce it twice.
      if (status != 'P' && status != 'T') notify_net_windows(WM_NET_CARD, card, seat);
    }
    return true;
  }
  if (strcmp(command, "undo_card") == 0 || strcmp(command, "BU") == 0) {
    if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
    int seat = strcmp(command, "BU") == 0 ? seat_letter_to_index((unsigned char)a[0]) : parse_seat_word(a);
    // Also catches 255, the value for an unreadable seat word.
    if (seat > 3) {
      net_log_error("NET_CMD_UNDO_CARD - incomplete command received");
      return false;
    }
    if (!online_move_is_partners(seat)) {
      net_log_error("NET_CMD_UNDO_CARD - take-back for a seat the partner does not play, ignored");
      return true;
    }
    // The seat serves only for the check above; 255 is passed where "TU" below passes its trick
    // number.
    net_receive_undo(255);
    return true;
  }
  if (strcmp(command, "TU") == 0) {
    // The second argument must be there, although it is only logged.
    if (!extract_line_argument(line, &pos, a, sizeof a) || !extract_line_argument(line, &pos, b, sizeof b)) return false;
    log_message(LOG_DEBUG, "- undo tr %d, undoline %d\n", atoi(a), atoi(b));
    net_receive_undo(atoi(a));
    return true;
  }
  if (command_matches(command, "claim", "TC")) {
    if (!extract_line_argument(line, &pos, a, sizeof a)) return false;
    log_message(LOG_DEBUG, "- claim tr %d\n", atoi(a));
    net_receive_claim(atoi(a));
    return true;
  }
  if (command_matches(command, "next_card", "TS")) {
    net_receive_next_card();
    return true;
  }
  if (strcmp(command, "QU") == 0) {
    // The online partner has left.
    note_online_partner_disconnect();
    return true;
  }
  if (strcmp(command, "server_stopped") == 0) {
    notify_net_windows(WM_NET_SERVER_STOPPED, 0, 0);
    return true;
  }
  // A test line counts as understood but has no effect; whatever else gets this far is unknown.
  return strcmp(command, "test_message") == 0;
}

void reset_net_client() {
  client_state = CLIENT_NONE;
  joined_seat = 255;
  config_requested = false;
  int start[4] = {KIND_HUMAN, KIND_EXTERN, KIND_COMPUTER, KIND_COMPUTER};
  for (int s = 0; s < 4; s++) net_player_types[s] = start[s];
}

void install_line_protocol() {
  // The result of client_handle_line is dropped, so a line that is not understood gets no answer.
  // Until these handlers are set, the link logs such lines as having no handler.
  set_client_line_handler([](const char* line, int) { client_handle_line(line); });
  set_server_line_handler(server_handle_line);
  install_table_manager();
}
