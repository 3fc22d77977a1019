/*
 * Keeps a table of the four seats and works through the lines that arrive from the network slots.
 * server_handle_line answers questions about seats and the configuration itself, changes the table
 * for join_game and leave_game, and relays remaining game lines once client_line_allowed agrees.
 * start_server saves the players' names and types in the table and stop_server puts them back.
 * Changes of a seat go to the table and to the game state together, since both are read when its
 * state is sent out.
 */
#include "net/local_server.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "net/line_protocol.h"
#include "net/link_message.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"

namespace {

const int NAME_SIZE = 24;

// state and slot belong together: slot is 0 for the local seat and 255 for a free one. The saved
// fields hold what the player was before the server started.
struct ServerSeat {
  int state = SEAT_NOT_CONNECTED;
  int slot = 255;
  char name[NAME_SIZE] = "";
  char saved_name[NAME_SIZE] = "";
  int saved_type = KIND_COMPUTER;
};

ServerSeat seats[4];
bool server_running = false;

// Lines only the server speaks; a client that sends one is refused.
const char* const SERVER_ONLY[] = {"set_player_info", "player_accepted", "player_refused", "server_stopped",
                                   "report_score",    "set_config"};

// Names longer than 23 characters are cut, and nullptr becomes an empty name.
void copy_name(char* out, const char* name) { snprintf(out, NAME_SIZE, "%s", name ? name : ""); }

// The local seat has its own state and is not found here, which is why callers treat slot 0
// separately.
int seat_of_slot(int slot) {
  for (int s = 0; s < 4; s++)
    if (seats[s].state == SEAT_CONNECTED && seats[s].slot == slot) return s;
  return 255;
}

void send_seat_info(int address, int seat) {
  send_client_command(address, "set_player_info",
                      {net_seat_word(seat), seats[seat].name, net_seat_type_word(seat), net_status_word(seats[seat].state)});
}

// The slot may speak for the seat: it holds it, or it holds the declarer
// and the seat is dummy in the play.
bool slot_may_play(int slot, int seat) {
  int held = seat_of_slot(slot);
  // Without this test a slot with no seat and an unknown seat word, both 255, would count as a
  // match.
  if (held == 255 || seat == 255) return false;
  if (held == seat) return true;
  // With South as declarer and North as dummy, the slot that holds South may also play for North,
  // but not before the opening lead is due.
  return get_gstat() >= GSTAT_LEAD_DUE && seat == get_dummy() && held == get_declarer();
}

void refuse(const char* line, int slot, const char* why) {
  net_log_error("line from slot %d refused (%s): %.60s", slot, why, line);
}

// Checks a client's game line before it is relayed; true when it may go on.
bool client_line_allowed(const char* line, const char* command, int pos, int slot) {
  // The two-letter forms come from the web server only.
  const char* quote = strchr(line, '"');
  const char* hash = strchr(line, '#');
  // The earlier mark decides the form, just as in extract_line_command; a number sign after the
  // first quote is plain text, for instance in a chat message.
  if (hash && (!quote || hash < quote)) {
    refuse(line, slot, "web form");
    return false;
  }
  for (const char* word : SERVER_ONLY)
    if (strcmp(command, word) == 0) {
      refuse(line, slot, "server command");
      return false;
    }
  char arg[NET_LINE_SIZE];
  if (strcmp(command, "bid") == 0 || strcmp(command, "chat_msg") == 0 || strcmp(command, "card") == 0 ||
      strcmp(command, "undo_card") == 0) {
    if (!extract_line_argument(line, &pos, arg, sizeof arg)) return false;
    int seat = parse_seat_word(arg);
    // Bids and chat must come from the seat's own holder, while cards and their undo may also come
    // from declarer for dummy. The test against 255 again keeps "no seat" from matching an unknown
    // word.
    bool own_seat_only = strcmp(command, "bid") == 0 || strcmp(command, "chat_msg") == 0;
    bool ok = own_seat_only ? seat_of_slot(slot) == seat && seat != 255 : slot_may_play(slot, seat);
    if (!ok) refuse(line, slot, "seat not held");
    return ok;
  }
  if (strcmp(command, "claim") == 0) {
    int held = seat_of_slot(slot);
    bool ok = held != 255 && held == get_declarer();
    if (!ok) refuse(line, slot, "not the declarer");
    return ok;
  }
  return true;
}

}  // namespace

// The first human player becomes the local seat and later ones are turned into computers: with
// humans at North and South, North stays local. When there is no human, seat 2 (South) is made
// one.
void server_init_seats() {
  int local = 255;
  for (int s = 0; s < 4; s++) {
    if (local == 255 && get_player_type(s) == KIND_HUMAN) {
      local = s;
      continue;
    }
    set_player_type(s, KIND_COMPUTER, 'P');
    seats[s].state = SEAT_NOT_CONNECTED;
    seats[s].slot = 255;
    copy_name(seats[s].name, get_seat_name(s));
  }
  if (local == 255) {
    local = 2;
    set_player_type(local, KIND_HUMAN, 'P');
  }
  seats[local].state = SEAT_LOCAL;
  seats[local].slot = 0;
  const char* shortname = get_config().exchange.shortname;
  // The configured short name is used just when it is not empty and the player has no name set.
  copy_name(seats[local].name,
            shortname && shortname[0] && !is_player_name_set(local) ? shortname : get_player_name(local, false));
}

// Frees the seats but leaves the names and the saved values in place.
void server_clear_seats() {
  for (ServerSeat& s : seats) {
    s.state = SEAT_NOT_CONNECTED;
    s.slot = 255;
  }
}

void start_server(int transport, int own_seat) {
  log_message(LOG_DEBUG, "- start_server: lp%c\n", lang_seat_letter(own_seat));
  // A second start would save the types set by the first one over the user's real ones, and
  // stop_server could no longer restore them.
  if (server_running) return;
  set_net_kind(1);
  set_net_own_seat(own_seat);
  for (int s = 0; s < 4; s++) {
    // Name and type must be saved before set_player_type changes the seat below.
    copy_name(seats[s].saved_name, get_player_name(s, false));
    seats[s].saved_type = get_player_type(s);
    seats[s].state = s == own_seat ? SEAT_LOCAL : SEAT_NOT_CONNECTED;
    seats[s].slot = s == own_seat ? 0 : 255;
    set_player_type(s, s == own_seat ? KIND_HUMAN : KIND_COMPUTER, 'U');
  }
  net_link_send(DDE_CMD_START_SERVER, transport, transport == 1 ? get_modem_device() : 0, nullptr);
  server_running = true;
  set_net_server(1);
}

void stop_server() {
  // The saved values are filled by start_server, so restoring them without a running server would
  // overwrite the players with unrelated data.
  if (server_running) {
    for (int s = 0; s < 4; s++) {
      set_player_name(s, seats[s].saved_name, 'P');
      set_player_type(s, seats[s].saved_type, 'U');
    }
    net_link_send(DDE_CMD_STOP_SERVER, 0, 0, nullptr);
    server_running = false;
  }
  set_net_server(0);
}

bool is_server_running() { return server_running; }

bool server_add_client(int seat, const char* name, int slot) {
  log_message(LOG_DEBUG, "- server add new client: p%c\n", lang_seat_letter(seat));
  // The range test comes first because it guards the table access. A local or already taken seat
  // is refused as well.
  if (seat < 0 || seat > 3 || seats[seat].state != SEAT_NOT_CONNECTED) return false;
  // One seat per connection.
  if (slot != 0 && seat_of_slot(slot) != 255) return false;
  seats[seat].state = SEAT_CONNECTED;
  seats[seat].slot = slot;
  copy_name(seats[seat].name, name);
  set_player_name(seat, seats[seat].name, 'P');
  set_player_type(seat, KIND_EXTERN, 'U');
  // The table and the player data are complete by now, so the window row and the hook see the new
  // holder.
  update_server_seat_row(seat);
  if (net_game_hooks.seats_changed) net_game_hooks.seats_changed();
  return true;
}

// Both extract functions share pos: the command sets it and each argument read moves it on. A line
// with a missing bracket is dropped before any seat changes.
void server_handle_line(const char* line, int slot) {
  char command[NET_COMMAND_SIZE] = "";
  int pos = 0;
  bool has_command = extract_line_command(line, command, &pos);
  log_message(LOG_DEBUG, "- server msg: <%s>\n", line);
  // A peer without a seat may only ask about the seats and take one.
  if (slot != 0 && seat_of_slot(slot) == 255 &&
      !(has_command && (strcmp(command, "request_player_info") == 0 || strcmp(command, "join_game") == 0))) {
    refuse(line, slot, "no seat held");
    return;
  }
  char arg[NET_LINE_SIZE], name[NET_LINE_SIZE];
  if (has_command && strcmp(command, "request_player_info") == 0) {
    if (!extract_line_argument(line, &pos, arg, sizeof arg)) return;
    int seat = parse_seat_word(arg);
    if (seat == 255) net_log_error("invalid message format");
    else send_seat_info(slot, seat);
  } else if (has_command && strcmp(command, "join_game") == 0) {
    if (!extract_line_argument(line, &pos, arg, sizeof arg) || !extract_line_argument(line, &pos, name, sizeof name))
      return;
    int seat = parse_seat_word(arg);
    if (seat == 255) {
      net_log_error("invalid message format");
    } else if (!server_add_client(seat, name, slot)) {
      send_client_command(slot, "player_refused");
    } else {
      // The answer goes to the asking slot alone, then the new seat state goes out to the clients.
      send_client_command(slot, "player_accepted");
      send_seat_info(NET_TO_CLIENTS, seat);
    }
  } else if (has_command && strcmp(command, "next_deal") == 0) {
    notify_net_windows(WM_NET_NEXT_DEAL, 0, 0);
  } else if (has_command && strcmp(command, "leave_game") == 0) {
    if (!extract_line_argument(line, &pos, arg, sizeof arg)) return;
    int seat = parse_seat_word(arg);
    if (seat == 255) {
      net_log_error("invalid message format");
    } else if (slot != 0 && seats[seat].slot != slot) {
      refuse(line, slot, "seat not held");
    } else {
      // The local seat cannot be left this way: its state stays, and the message below merely
      // repeats it.
      if (seats[seat].state == SEAT_CONNECTED) {
        seats[seat].state = SEAT_NOT_CONNECTED;
        seats[seat].slot = 255;
        set_player_type(seat, KIND_COMPUTER, 'U');
        update_server_seat_row(seat);
        if (net_game_hooks.seats_changed) net_game_hooks.seats_changed();
      }
      send_seat_info(NET_TO_CLIENTS, seat);
    }
  } else if (has_command && strcmp(command, "request_config") == 0) {
    char text[16384];
    begin_file_language();
    build_conv_config_text(text, sizeof text, false);
    end_file_language();
    send_client_command(slot, "set_config", {newlines_to_semicolons(text).c_str()});
  } else {
    // Slot 0 is this program itself, so its lines are relayed without the seat check.
    if (slot != 0 && !client_line_allowed(line, has_command ? command : "", pos, slot)) return;
    net_link_send(DDE_CMD_RESEND_MESSAGE, 1, slot, line);
  }
}

// False means that the line could not be built or that the link did not take it; nothing is sent
// in the first case.
bool send_client_command(int address, const char* command, std::initializer_list<const char*> args) {
  std::string line;
  if (!build_net_line(&line, "send_client_command", command, args)) return false;
  return net_link_send(DDE_CMD_DIRECT_MESSAGE, 1, address, line.c_str());
}

// These numbers differ from ServerSeatState: SEAT_LOCAL (2) gives 0, SEAT_NOT_CONNECTED (0) gives
// 1 and SEAT_CONNECTED (1) gives 2. A bad seat is logged and also gives 0, the same as local.
int server_get_player_status(int seat) {
  int state = seat >= 0 && seat < 4 ? seats[seat].state : -1;
  switch (state) {
    case SEAT_LOCAL: return 0;
    case SEAT_NOT_CONNECTED: return 1;
    case SEAT_CONNECTED: return 2;
    default: net_log_error("server_get_player_status() - invalid player"); return 0;
  }
}

int server_get_local_seat() {
  for (int s = 0; s < 4; s++)
    if (seats[s].state == SEAT_LOCAL) return s;
  return 255;
}

// The pointer leads into the table, so its text changes when the seat gets another name; a bad
// seat gives nullptr.
const char* server_get_seat_name(int seat) { return seat >= 0 && seat < 4 ? seats[seat].name : nullptr; }
const char* server_get_seat_status_text(int seat) {
  return seat >= 0 && seat < 4 ? net_status_word(seats[seat].state) : "";
}
int server_get_seat_state(int seat) { return seat >= 0 && seat < 4 ? seats[seat].state : -1; }
int server_get_seat_slot(int seat) { return seat >= 0 && seat < 4 ? seats[seat].slot : 255; }

bool server_has_remote_player() {
  // stop_server leaves the seat states as they were, so connected seats may remain in the table
  // after the server has ended.
  if (!server_running) return false;
  for (const ServerSeat& s : seats)
    if (s.state == SEAT_CONNECTED) return true;
  return false;
}
