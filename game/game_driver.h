// The game driver: the turning points of a deal (set-up, end of the auction,
// opening lead, end of play, claim, take-back), the changes of the game state
// with their player messages, the routing of player messages by player kind,
// silent replay, lending player kinds for the play of declarer and dummy and
// the all-computer mode. What lower parts read of it is in
// core/driver_state.h.
#pragma once

// Sets the game state (set_gstat) and sends the player messages of the new
// state: 20 to every seat when the auction begins, 30 when the opening lead
// is due.
void enter_gstat(int s);
// Sets the game mode (set_game_mode); the tournament mode makes the current
// deal one the user entered.
void enter_game_mode(int mode);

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

// Begins the silent replay; with the deal it is set up again and the auction
// begins.
void start_silent_replay(bool with_deal);

void make_all_seats_computer();
void restore_saved_player_types();

// The calls 0..last as four-character cells with one blank after each;
// out holds size bytes.
void format_auction_calls(char* out, int size, int last);
// Hands a text of calls one by one to the seat to bid (player message 26).
void feed_call_text_to_bidders(const char* text);

char get_bidsys_family_letter(const char* name);

// Back to the start state (tests).
void reset_game_driver_state();
