// The game driver: the turning points of a deal (set-up, end of the auction,
// opening lead, end of play, claim, take-back), the routing of player
// messages by player kind, silent replay, lent player kinds for the play of
// declarer and dummy, the all-computer mode and the engine choice per side.
#pragma once

void reset_deal(bool clear_cards, bool advance, bool redraw);
// 'Y' a contract was reached; anything else: passed out.
void end_bidding(char result);
// After the opening lead; false when the play must not go on.
bool start_card_play();
void end_play();
void end_by_claim(bool redraw);
void take_back_card();

// Sends one player message to the seat's handler; '^' for an unknown kind.
char send_player_msg(int seat, int message, const char* text);
void send_player_msg_all(int message, const char* text);

void start_silent_replay(bool with_deal);
void end_silent_replay();
bool is_silent_replay();

void restore_lent_player_types();
bool is_declarer_type_lent();
int get_lent_type_seat();
void make_all_seats_computer();
void restore_saved_player_types();

// The calls 0..last as four-character cells with one blank after each;
// out holds size bytes.
void format_auction_calls(char* out, int size, int last);
// Hands a text of calls one by one to the seat to bid (player message 26).
void feed_call_text_to_bidders(const char* text);

// Engine kinds: 0 the own engine, 1 the external engine.
void set_engine_playing(int side, int kind);
void set_engine_bidding(int side, int kind);
int get_engine_playing(int side);
int get_engine_bidding(int side);
const char* get_engine_tag(int kind);
int swap_conv_log_flag(int value);
char get_bidsys_family_letter(const char* name);

// Back to the start state (tests).
void reset_game_driver_state();
