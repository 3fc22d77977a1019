/*
 * Turns the text lines of a bridge table protocol into game events and answers them with "ready
 * for" lines. bc_receive_line recognises a line by its key words and passes it to a handler, which
 * changes the game state, notifies the network windows or replies. Replies go through
 * bc_send_net_command into a queue that bc_pace_lines empties. Variables shared in the file carry
 * facts from one line to a later one: dealer, vulnerability and board number wait for the hand,
 * and the opening lead waits for dummy's cards.
 */
#include "net/table_manager.h"

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "net/line_protocol.h"
#include "net/link_message.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/table_manager_window.h"

namespace {

int bc_state = BC_NOT_CONNECTED;
bool join_as_computer = false;
bool manual_next_deal = false;
char team[2][BC_TEAM_SIZE] = {"", ""};
int board_number = 0;
int dealer = 255;
int vulnerability = 0;
// The opening lead as rank * 4 + suit, held back until dummy's cards arrive; 255 when there is
// none.
int pending_lead = 255;
std::string dummy_cards_line;
bool has_dummy_line = false;
int saved_dummy_seat = 255, saved_dummy_type = 255;
// Seat and trick of the last card request, so that the same request is not sent twice.
int last_card_seat = 255, last_card_trick = 255;
bool dummy_asked_for = false;  // "ready for dummy" went out for this board

// Pacing of the lines sent.
std::deque<std::string> waiting;
// Far enough in the past that the first line does not have to wait.
long last_sent = -1000000;
long steady_ms() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
BcClock clock_now = steady_ms;
BcPaceTimer pace_timer = nullptr;

const char* own_word() { return net_seat_word(get_net_own_seat()); }

// Position of the key word in the line, ignoring case; -1 none.
int find_no_case(const char* line, const char* word) {
  std::string l = line, w = word;
  for (char& c : l) c = (char)tolower((unsigned char)c);
  for (char& c : w) c = (char)tolower((unsigned char)c);
  size_t p = l.find(w);
  return p == std::string::npos ? -1 : (int)p;
}

// The seat word at the start of the line (up to a blank, CR or LF).
int leading_seat_word(const char* line) {
  char word[16];
  int n = 0;
  while (line[n] && line[n] != ' ' && line[n] != '\r' && line[n] != '\n' && n < 15) {
    word[n] = line[n];
    n++;
  }
  word[n] = 0;
  return parse_seat_word(word);
}

int partner_of(int seat) { return (seat + 2) & 3; }

// No card of the deal is played yet: the next card is the opening lead.
bool before_opening_lead() { return get_trick_number() < 0 || (get_trick_number() == 0 && get_trick_position() == 0); }

// A team name: after the opening quote (one blank skipped) up to the next
// quote, CR or LF.
void read_team(const char* line, int quote_number, char* out) {
  // Quote 1 opens the first name, quote 2 closes it and quote 3 opens the second. With too few
  // quotes the name stays empty. The buffer must hold BC_TEAM_SIZE characters.
  out[0] = 0;
  const char* p = line;
  for (int i = 0; i < quote_number; i++) {
    p = strchr(p, '"');
    if (!p) return;
    p++;
  }
  if (*p == ' ') p++;
  int n = 0;
  while (p[n] && p[n] != '"' && p[n] != '\r' && p[n] != '\n' && n < BC_TEAM_SIZE - 1) {
    out[n] = p[n];
    n++;
  }
  out[n] = 0;
}

// The names are saved before the session touches the seats, because bc_connection_closed restores
// them. The kind of player was chosen in bc_send_connecting.
void handle_seated(const char* line) {
  int seat = leading_seat_word(line);
  if (seat > 3) {
    net_log_error("Unknown message: %s\n", line);
    return;
  }
  save_net_player_names();
  set_net_own_seat(seat);
  set_game_mode(1);
  set_player_type(seat, join_as_computer ? KIND_COMPUTER : KIND_HUMAN, 'P');
  bc_send_net_command("%s ready for teams", net_seat_word(seat));
}

void handle_teams(const char* line) {
  read_team(line, 1, team[0]);
  read_team(line, 3, team[1]);
  int own = get_net_own_seat();
  for (int s = 0; s < 4; s++) {
    // Seats 0 and 2 share team 0, seats 1 and 3 team 1. The two extra characters are for the
    // brackets around the own seat's name.
    char name[BC_TEAM_SIZE + 2];
    snprintf(name, sizeof name, s == own ? "[%s]" : "%s", team[s & 1]);
    set_player_name(s, name, 0);
  }
  close_net_wait_dialog();
  bc_send_net_command("%s ready to start", own_word());
}

// Reads the board number after "Board": the digits that follow (a '.' or
// the end stops the search). A number that does not fit is refused.
bool read_board_number(const char* text, int* number) {
  const char* p = text;
  while (*p && *p != '.' && !isdigit((unsigned char)*p)) p++;
  if (!isdigit((unsigned char)*p)) return false;
  long value = 0;
  int digits = 0;
  for (; isdigit((unsigned char)*p); p++, digits++) {
    // An eighth digit is refused before it is added, so the value cannot overflow; 1000000 passes
    // here and is stopped by the limit below.
    if (digits >= 7) return false;
    value = value * 10 + (*p - '0');
  }
  if (value > BC_MAX_BOARD_NUMBER) return false;
  *number = (int)value;
  return true;
}

// Only stores what the line says; the deal is set up when the "Cards" line passes these values to
// bc_new_board.
void handle_board(const char* line, int pos) {
  close_net_wait_dialog();
  int number = 0;
  // "Board" and a blank take 6 characters, so "Board number 12." is searched from "number" on and
  // gives 12.
  bool good = (int)strlen(line) > pos + 6 && read_board_number(line + pos + 6, &number);
  board_number = good ? number : 0;
  int d = find_no_case(line, "Dealer");
  dealer = 255;
  if (d >= 0 && (int)strlen(line) > d + 7) {
    char word[16];
    int n = 0;
    for (const char* p = line + d + 7; *p && *p != '\r' && *p != '\n' && *p != '.' && n < 15; p++) word[n++] = *p;
    word[n] = 0;
    dealer = parse_seat_word(word);
  }
  if (!good || dealer > 3) {
    net_log_error("Incorrect deal message received\n");
  } else {
    static const char* const VULN[] = {"Neither vulnerable", "N/S vulnerable", "E/W vulnerable", "Both vulnerable"};
    int found = -1;
    for (int v = 0; v < 4 && found < 0; v++)
      if (find_no_case(line, VULN[v]) >= 0) found = v;
    if (found < 0)
      net_log_error("Incorrect deal message received\n");
    else
      vulnerability = found;
  }
  bc_send_net_command("%s ready for cards", own_word());
}

// A call line; false when it is not one that can be read.
bool handle_call(const char* line) {
  // The order matters: "redoubles" contains "doubles", so it has to be tried first or a redouble
  // would be read as a double.
  static const char* const WORDS[] = {"passes", "redoubles", "doubles", "bids"};
  static const int CODES[] = {CALL_PASS, CALL_REDOUBLE, CALL_DOUBLE, 0};
  int word = -1, pos = -1;
  for (int i = 0; i < 4 && word < 0; i++)
    if ((pos = find_no_case(line, WORDS[i])) >= 0) word = i;
  if (word < 0) return false;
  int call = CODES[word];
  if (word == 3) {
    if ((int)strlen(line) < pos + 7) return false;
    char level = line[pos + 5];
    int strain = strain_letter_to_index(toupper((unsigned char)line[pos + 6]));
    if (level < '0' || level > '7' || strain == 255) return false;
    // Level in the upper bits, strain in the lower four: 3H is 3 * 16 + 2 = 50.
    call = (level - '0') * 16 + strain;
  }
  int seat = seat_letter_to_index(toupper((unsigned char)line[0]));
  if (seat > 3) return false;
  int own = get_net_own_seat();
  if (seat == own) return true;  // the echo of the own call
  int lp = seat;
  // 0x100 marks an alert beside the seat: an alerted call from seat 1 is passed as 0x101.
  // Partner's alert is not passed on.
  if (find_no_case(line, "Alert") >= 0 && seat != partner_of(own)) lp += 0x100;
  notify_net_windows(WM_NET_CALL, call, lp);
  bc_note_call_made();
  return true;
}

// "ready for dummy" once per board, whichever comes first: the opening
// lead, the own lead, or the Table Manager's "to lead".
void ask_for_dummy() {
  if (dummy_asked_for) return;
  dummy_asked_for = true;
  bc_send_net_command("%s ready for dummy", own_word());
}

bool handle_card(const char* line, int pos) {
  int seat = seat_letter_to_index(toupper((unsigned char)line[0]));
  if (seat > 3 || (int)strlen(line) < pos + 8) return false;
  int rank = rank_letter_to_index(toupper((unsigned char)line[pos + 6]));
  int suit = suit_letter_to_index(toupper((unsigned char)line[pos + 7]));
  if (rank > 12 || suit > 3) return false;
  int card = rank * 4 + suit;
  // The opening lead is passed on at once only when the own seat is dummy. Other seats keep it in
  // pending_lead and ask for dummy's cards; handle_dummy_cards then delivers it.
  if (before_opening_lead()) {
    pending_lead = card;
    if (get_net_own_seat() == get_dummy())
      notify_net_windows(WM_NET_CARD, card, seat);
    else
      ask_for_dummy();
    return true;
  }
  notify_net_windows(WM_NET_CARD, card, seat);
  return true;
}

// The line is stored before the notification, so a receiver can already fetch it with
// bc_get_dummy_cards. The seat after declarer leads; when that is the own seat, 255 is passed
// instead of a card.
void handle_dummy_cards(const char* line) {
  dummy_cards_line = line;
  has_dummy_line = true;
  int leader = next_seat(get_declarer() & 3);
  if (get_net_own_seat() == leader) {
    pending_lead = 255;
    notify_net_windows(WM_NET_CARD, 255, leader);
  } else {
    notify_net_windows(WM_NET_CARD, pending_lead, leader);
  }
}

void send_now(const std::string& line) {
  log_message(LOG_DEBUG, "BC <-: %s", line.c_str());
  net_link_send(DDE_CMD_NET_COMMAND, 2, 0, line.c_str());
  last_sent = clock_now();
}

}  // namespace

int get_bc_state() { return bc_state; }
void set_bc_state(int state) { bc_state = state; }
const char* get_bc_team(int side) { return team[side & 1]; }
int get_bc_board_number() { return board_number; }
int get_bc_dealer() { return dealer; }
int get_bc_vulnerability() { return vulnerability; }

void bc_reset() {
  bc_state = BC_NOT_CONNECTED;
  set_net_own_seat(255);
  team[0][0] = team[1][0] = 0;
  saved_dummy_seat = saved_dummy_type = 255;
  last_card_seat = last_card_trick = 255;
  pending_lead = 255;
  dummy_asked_for = false;
  waiting.clear();
  clear_saved_net_player_names();
  set_net_session(1);
  set_net_kind(2);
}

void bc_end() {
  set_game_mode(0);
  set_net_session(0);
  set_net_kind(0);
  waiting.clear();
}

void bc_connect(const char* host) {
  if (bc_state != BC_NOT_CONNECTED) return;
  log_message(LOG_DEBUG, "BC connect\n");
  net_link_send(DDE_CMD_CONNECT, 0, 0, host ? host : "");
  bc_state = BC_CONNECTING;
}

void bc_disconnect() {
  if (bc_state != BC_NOT_CONNECTED) {
    net_link_send(DDE_CMD_DISCONNECT, 0, 0, nullptr);
    log_message(LOG_DEBUG, "BC disconnect\n");
  }
  bc_connection_closed();
}

// The state test lets the clean-up run once per connection: after bc_disconnect, a later report of
// the closed link finds BC_NOT_CONNECTED and only clears the session.
void bc_connection_closed() {
  if (bc_state != BC_NOT_CONNECTED) {
    waiting.clear();
    bc_state = BC_NOT_CONNECTED;
    // Dummy's kind goes back first, since it was saved within the session; done after the next
    // call, it would overwrite what that restored.
    bc_restore_dummy_player_type();
    restore_net_player_names();
    set_game_mode(0);
    update_control_line(true);
  }
  set_net_session(0);
}

void bc_connected() {
  bc_state = BC_CONNECTED;
  set_net_session(1);
}

// True means queued, not yet sent. vsnprintf returns the full length even when the text was cut,
// so 1021 characters pass and 1022 are refused.
bool bc_send_net_command(const char* format, ...) {
  char line[BC_LINE_SIZE];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The line and its CR LF must fit in 1023 characters.
  if (n < 0 || n > BC_LINE_SIZE - 3) {
    net_log_error("bc_send_net_command:buffer overflow");
    return false;
  }
  waiting.push_back(std::string(line) + "\r\n");
  bc_pace_lines();
  return true;
}

// With a timer, one line goes out per gap: 30 ms after the last line, the timer is asked for the
// remaining 70 ms and the loop ends until it calls back.
void bc_pace_lines() {
  while (!waiting.empty()) {
    long gap = clock_now() - last_sent;
    if (pace_timer && gap < BC_LINE_GAP_MS) {
      pace_timer((int)(BC_LINE_GAP_MS - gap));
      return;
    }
    std::string line = waiting.front();
    waiting.pop_front();
    send_now(line);
  }
}

int bc_lines_waiting() { return (int)waiting.size(); }
void set_bc_clock(BcClock clock) {
  clock_now = clock ? clock : steady_ms;
  // Times of two clocks cannot be compared, so the last sending is put one full gap back on the
  // new clock and the next line may go at once.
  last_sent = clock_now() - BC_LINE_GAP_MS;
}
void set_bc_pace_timer(BcPaceTimer timer) { pace_timer = timer; }

// The state becomes BC_JOINED when the request is made, not when it is granted; a refused name
// sets it back to BC_CONNECTED in the window. An empty BCTMVERSION counts as not set.
void bc_send_connecting(const char* team_name, int seat, bool as_computer, bool manual) {
  const char* env = getenv("BCTMVERSION");
  int version = env && *env ? atoi(env) : BC_PROTOCOL_VERSION;
  join_as_computer = as_computer;
  manual_next_deal = manual;
  bc_state = BC_JOINED;
  bc_send_net_command("Connecting \"%s\" as %s using protocol version %d", team_name, net_seat_word(seat), version);
}

// The order of the tests matters. "Dummy's cards" contains "Cards" and "Start of board" contains
// "Board", so the longer phrases come first; otherwise dummy's hand would start a new board.
// handle_call and handle_card return false for lines they cannot read, which lets the later tests
// see them.
void bc_receive_line(const char* line) {
  log_message(LOG_DEBUG, "BC ->: %s", line);
  int pos;
  if (find_no_case(line, "Dummy's cards") >= 0) {
    handle_dummy_cards(line);
  } else if (find_no_case(line, "seated") >= 0) {
    handle_seated(line);
  } else if (find_no_case(line, "Timing") >= 0) {
  } else if (find_no_case(line, "invalid name") >= 0) {
    notify_net_windows(WM_NET_NAME_REFUSED, 0, 0);
  } else if (find_no_case(line, "Teams") >= 0) {
    handle_teams(line);
  } else if (find_no_case(line, "Start of board") >= 0) {
    int g = get_gstat();
    // With manual next deal chosen, the event is held back unless the game state lies from
    // GSTAT_AUCTION to GSTAT_PLAY.
    if (!(manual_next_deal && (g < GSTAT_AUCTION || g > GSTAT_PLAY))) notify_net_windows(WM_NET_NEXT_DEAL, 0, 0);
  } else if ((pos = find_no_case(line, "Board")) >= 0) {
    handle_board(line, pos);
  } else if (handle_call(line)) {
  } else if (find_no_case(line, "to lead") >= 0) {
    int seat = leading_seat_word(line);
    notify_net_windows(WM_NET_LEADER, 0, seat);
    int own = get_net_own_seat();
    if (seat == own && get_player_type(own) != KIND_HUMAN && get_trick_number() == 0) ask_for_dummy();
  } else if ((pos = find_no_case(line, "plays")) >= 0 && handle_card(line, pos)) {
  } else if ((pos = find_no_case(line, "Cards")) >= 0) {
    // "cards : " is 8 characters long, so the hand text begins right after it.
    const char* hand = (int)strlen(line) > pos + 8 ? line + pos + 8 : "";
    bc_new_board(dealer, get_net_own_seat(), vulnerability, board_number, hand);
    net_receive_start_bidding(nullptr);
  } else if (find_no_case(line, "disconnect") >= 0) {
    log_message(LOG_DEBUG, "- disconnect\n");
    bc_disconnect();
    close_bc_connect_window(true);
  } else if (find_no_case(line, "End of session") >= 0) {
  } else {
    net_log_error("Unknown message: %s\n", line);
  }
}

// Reverses the coding of handle_call: 50 gives 50 >> 4 = 3 and "CDHS"[2], so "bids 3H". The alert
// is looked up at the last call of the auction, so the call must be recorded there before it is
// formatted.
void bc_format_call(int call, char* out, int size) {
  if (call == 255) {
    snprintf(out, size, "Invalid bid");
    return;
  }
  std::string text = std::string(own_word()) + " ";
  char piece[24];
  if (call == CALL_PASS)
    text += "passes";
  else if (call == CALL_REDOUBLE)
    text += "redoubles";
  else if (call == CALL_DOUBLE)
    text += "doubles";
  else if ((call & 15) == NOTRUMP)
    snprintf(piece, sizeof piece, "bids %dNT", call >> 4), text += piece;
  else
    snprintf(piece, sizeof piece, "bids %d%c", call >> 4, "CDHS"[call & 3]), text += piece;
  if (is_pref_flag(0, PF_SHOW_SELF_ALERT) && get_last_call_index() >= 0 && is_call_alerted(get_last_call_index()))
    text += " Alert.";
  snprintf(out, size, "%s", text.c_str());
}

void bc_format_card(int seat, int card, char* out, int size) {
  snprintf(out, size, "%s plays %c%c", net_seat_word(seat), rank_letter((card >> 2) & 15), "CDHS"[card & 3]);
}

void bc_send_ready_for_bid() {
  int bidder = get_bidder();
  if (bidder == get_net_own_seat() || is_bidding_complete()) return;
  bc_send_net_command("%s ready for %s's bid", own_word(), net_seat_word(bidder));
}

void bc_note_call_made() {
  if (is_bidding_complete() && get_declarer() <= 3) bc_send_ready_for_card();
}

void bc_send_ready_for_card() {
  // Tricks count from 0 in the game and from 1 in the lines; a negative number, before play, also
  // gives 1.
  int trick = get_trick_number() < 0 ? 1 : get_trick_number() + 1;
  // Before the opening lead the seat to play may not be set yet.
  int seat = before_opening_lead() && get_declarer() <= 3 ? next_seat(get_declarer()) : get_seat_to_play();
  if (seat == last_card_seat && trick == last_card_trick) return;
  if (seat == get_dummy())
    bc_send_net_command("%s ready for %s's card to trick %d", own_word(), "dummy", trick);
  else if (seat != get_net_own_seat())
    bc_send_net_command("%s ready for %s's card to trick %d", own_word(), net_seat_word(seat), trick);
  last_card_seat = seat;
  last_card_trick = trick;
}

void bc_send_ready_for_dummy(int seat) { bc_send_net_command("%s ready for dummy", net_seat_word(seat)); }

void bc_note_card_sent(int seat) {
  int own = get_net_own_seat();
  // True only while the own card lies in the first trick and the position has not moved on, so the
  // call belongs between those two steps.
  if (seat == own && own <= 3 && get_trick_number() == 0 && get_trick_position() == 0 && get_current_trick_card(own) != 255)
    ask_for_dummy();
}

void bc_send_ready_for_deal() {
  has_dummy_line = false;
  dummy_cards_line.clear();
  bc_send_net_command("%s ready for deal", own_word());
}

bool bc_has_dummy_cards() { return has_dummy_line; }
const char* bc_get_dummy_cards() { return has_dummy_line ? dummy_cards_line.c_str() : ""; }
void bc_free_dummy_cards() {
  has_dummy_line = false;
  dummy_cards_line.clear();
}

void bc_set_dummy_player_type(int kind) {
  int d = get_dummy();
  if (d > 3) return;
  saved_dummy_seat = d;
  saved_dummy_type = get_player_type(d);
  set_player_type(d, kind, 'P');
}

void bc_restore_dummy_player_type() {
  if (saved_dummy_seat > 3) return;
  set_player_type(saved_dummy_seat, saved_dummy_type, 'P');
  saved_dummy_seat = saved_dummy_type = 255;
}

// Looks for each suit letter from spades down to clubs, then reads ranks up to the '.' or, for a
// void, the '-'. The rank letters A K Q J T differ from the suit letters, so a plain search finds
// each suit.
bool bc_read_hand_text(int seat, const char* text) {
  std::string t = text ? text : "";
  for (char& c : t) c = (char)tolower((unsigned char)c);
  static const int SUITS[] = {3, 2, 1, 0};
  for (int suit : SUITS) {
    size_t p = t.find((char)tolower(strain_letter(suit)));
    if (p == std::string::npos) {
      net_log_error("invalid deal string");
      return false;
    }
    for (p += 2; p < t.size() && t[p] == ' '; p++) {
    }
    for (;; p++) {
      if (p >= t.size()) {
        if (suit == 0) break;
        net_log_error("invalid deal string");
        return false;
      }
      char c = t[p];
      if (c == ' ') continue;
      if (c == '-' || c == '.') break;
      int rank = rank_letter_to_index(toupper((unsigned char)c));
      if (rank > 12) {
        net_log_error("invalid deal string");
        return false;
      }
      put_card_in_hand(seat, rank * 4 + suit, true);
    }
    // Clubs also need their closing mark: "C T 6 2" without the '.' runs to the end of the text
    // and is refused.
    if (suit == 0 && p >= t.size()) {
      net_log_error("invalid deal string");
      return false;
    }
  }
  return true;
}

void bc_set_dummy_hand(const char* line) {
  int d = get_dummy();
  int pos = line ? find_no_case(line, "cards") : -1;
  if (pos < 0 || d > 3) {
    net_log_error("Invalid dummy hand received");
    return;
  }
  bc_read_hand_text(d, (int)strlen(line) > pos + 8 ? line + pos + 8 : "");
  check_hand(d, true);
}

// The reset comes first because the later steps fill the new deal. The last card request is
// cleared too, or an equal request on this board would be left out. accept_entered_deal runs once
// hand, dealer and vulnerability are in place.
void bc_new_board(int board_dealer, int own_seat, int vuln, int board, const char* hand) {
  reset_deal(true, true, true);
  bc_restore_dummy_player_type();
  last_card_seat = last_card_trick = 255;
  pending_lead = 255;
  dummy_asked_for = false;
  char title[32];
  snprintf(title, sizeof title, "Board-%02d", board);
  set_deal_title(title, true);
  if (own_seat <= 3) {
    bc_read_hand_text(own_seat, hand);
    check_hand(own_seat, true);
  }
  if (board_dealer <= 3) set_dealer_seat(board_dealer);
  set_vulnerability(vuln);
  show_new_deal(false);
  if (net_game_hooks.close_deal_windows) net_game_hooks.close_deal_windows();
  accept_entered_deal();
}

void install_table_manager() {
  set_bc_line_handler([](const char* line, int) { bc_receive_line(line); });
}
