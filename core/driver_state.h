// What the game driver keeps that every part reads: the silent replay, the
// player kinds lent to the declarer or the dummy for the play, the engine of
// each side, the log flag of the conventions and whether a deal file's move
// is being handed to a seat.
#pragma once

// Silent replay: the deal is made again without any window.
void begin_silent_replay();
void end_silent_replay();
bool is_silent_replay();

// Lends the seat a kind for the play (the dummy the declarer's, or the
// declarer the dummy's); own_kind comes back with restore_lent_player_types.
void lend_dummy_player_type(int dummy, int kind, int own_kind);
void lend_declarer_player_type(int declarer, int kind, int own_kind);
// Step R: gives back both lent kinds, dummy first.
void restore_lent_player_types();
bool is_declarer_type_lent();
int get_lent_type_seat();

// Engine kinds: 0 the own engine, 1 the external engine.
void set_engine_playing(int side, int kind);
void set_engine_bidding(int side, int kind);
int get_engine_playing(int side);
int get_engine_bidding(int side);
const char* get_engine_tag(int kind);
int swap_conv_log_flag(int value);

// A deal file's call or card is being handed to a seat as text.
void set_feeding_file_move(bool on);
bool is_feeding_file_move();

// Back to the start state (tests).
void reset_driver_state();
