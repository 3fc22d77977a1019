// The game driver's state that the lower parts read.
#include "core/driver_state.h"

#include "core/game_state.h"
#include "core/types.h"

namespace {

// One loan of a player kind. seat and own_kind mean something only while lent is true; give_back
// clears lent alone and leaves the other two as they were.
struct LentKind {
  bool lent;
  int seat;
  int own_kind;
};

struct DriverState {
  bool silent_replay;
  LentKind dummy;
  LentKind declarer;
  int engine_playing[2];
  int engine_bidding[2];
  int conv_log_flag;
  bool feeding_file_move;
};

DriverState state;

bool valid_side(int side) { return side == 0 || side == 1; }

// own_kind comes from the caller: once the seat's type is set to kind, nothing here could tell
// what to give back.
void lend(LentKind* lent, int seat, int kind, int own_kind) {
  set_player_type(seat, kind, 'T');
  *lent = LentKind{true, seat, own_kind};
}

// Does nothing without an open loan, so a second call cannot overwrite a kind that was set since.
void give_back(LentKind* lent) {
  if (!lent->lent) return;
  set_player_type(lent->seat, lent->own_kind, 'T');
  lent->lent = false;
}

}  // namespace

void begin_silent_replay() { state.silent_replay = true; }
void end_silent_replay() { state.silent_replay = false; }
bool is_silent_replay() { return state.silent_replay; }

void lend_dummy_player_type(int dummy, int kind, int own_kind) {
  lend(&state.dummy, dummy, kind, own_kind);
}

void lend_declarer_player_type(int declarer, int kind, int own_kind) {
  lend(&state.declarer, declarer, kind, own_kind);
}

void restore_lent_player_types() {
  give_back(&state.dummy);
  give_back(&state.declarer);
}

bool is_declarer_type_lent() { return state.declarer.lent; }
int get_lent_type_seat() { return state.declarer.lent ? state.declarer.seat : NONE; }

void set_engine_playing(int side, int kind) {
  if (valid_side(side)) state.engine_playing[side] = kind;
}

void set_engine_bidding(int side, int kind) {
  if (valid_side(side)) state.engine_bidding[side] = kind;
}

// A side other than 0 or 1 reads as 0, the same answer as for kind 0.
int get_engine_playing(int side) { return valid_side(side) ? state.engine_playing[side] : 0; }
int get_engine_bidding(int side) { return valid_side(side) ? state.engine_bidding[side] : 0; }

const char* get_engine_tag(int kind) {
  if (kind == 0) return "ZTR";
  if (kind == 1) return "WB5";
  return "E??";
}

// Returns the old value so that a caller can change the flag for a while and put it back with a
// second call.
int swap_conv_log_flag(int value) {
  int old = state.conv_log_flag;
  state.conv_log_flag = value;
  return old;
}

void set_feeding_file_move(bool on) { state.feeding_file_move = on; }
bool is_feeding_file_move() { return state.feeding_file_move; }

void reset_driver_state() {
  // The empty braces zero every field, and 0 is a seat number, so both lent seats need NONE
  // afterwards.
  state = DriverState{};
  state.dummy.seat = NONE;
  state.declarer.seat = NONE;
  state.conv_log_flag = 1;
}

namespace {
struct DriverStateInit {
  DriverStateInit() { reset_driver_state(); }
} driver_state_init;
}  // namespace
