// The Table Manager client: this program takes one seat at a table that a
// Table Manager server runs (the text protocol bridge programs use to play
// each other). The lines it sends, the recognition of the lines it receives
// and the game events they become. Lines travel through the network module
// like the own protocol's; they leave paced (at least 100 ms apart) by a
// timer, never by a pause of the window's thread.
#pragma once

enum BcState { BC_NOT_CONNECTED = 0, BC_CONNECTING = 1, BC_CONNECTED = 2, BC_JOINED = 3 };

const int BC_TEAM_SIZE = 24;        // 23 characters and the terminator
const int BC_LINE_SIZE = 1024;      // a line with its CR LF fits in 1023
const int BC_LINE_GAP_MS = 100;     // between two lines sent
const int BC_PROTOCOL_VERSION = 18; // unless BCTMVERSION says otherwise
const long BC_MAX_BOARD_NUMBER = 999999;

int get_bc_state();
void set_bc_state(int state);
void bc_reset();
void bc_end();
void bc_connect(const char* host);
void bc_disconnect();
// The connection ended from the other side: the seats get back the names
// and kinds they had before the session, as after bc_disconnect.
void bc_connection_closed();
void bc_connected();

// Formats one line and sends it (CR LF appended); false when it would be
// longer than 1023 characters (not sent).
bool bc_send_net_command(const char* format, ...) __attribute__((format(printf, 1, 2)));
void bc_send_connecting(const char* team, int seat, bool as_computer, bool manual_next_deal);
void bc_receive_line(const char* line);
void bc_format_call(int call, char* out, int size);
void bc_format_card(int seat, int card, char* out, int size);
void bc_send_ready_for_bid();
void bc_send_ready_for_card();
// After a call: when it ended the auction, the opening lead is asked for.
void bc_note_call_made();
void bc_send_ready_for_dummy(int seat);
// After an own card went out: the own opening lead asks for dummy's cards
// (once per board).
void bc_note_card_sent(int seat);
void bc_send_ready_for_deal();
void bc_restore_dummy_player_type();

// The board set-up from the Table Manager's lines.
void bc_new_board(int dealer, int own_seat, int vulnerability, int board, const char* hand);
// Reads "S A K 4. H Q 8 7. D J 9 5 3. C T 6 2." into the seat's hand; false
// (and "invalid deal string" logged) when the text is not a whole hand text.
bool bc_read_hand_text(int seat, const char* text);

// What the last lines said (windows and tests).
const char* get_bc_team(int side);  // 0 N/S, 1 E/W
int get_bc_board_number();
int get_bc_dealer();
int get_bc_vulnerability();

// Pacing. The lines wait in a queue; the clock (ms) and the timer that calls
// bc_pace_lines again are the window's (tests inject theirs). Without a
// timer the lines go out at once.
typedef long (*BcClock)();
typedef void (*BcPaceTimer)(int ms);
void set_bc_clock(BcClock clock);
void set_bc_pace_timer(BcPaceTimer timer);
void bc_pace_lines();
int bc_lines_waiting();

// Lines from the network module go to this client (network kind 2).
void install_table_manager();
