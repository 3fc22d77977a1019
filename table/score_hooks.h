// What the table's result button opens in the score windows, which stand
// above the table: the program fills the record at start-up (app/wiring.cpp);
// a null entry does nothing.
#pragma once

struct MatchBoard;
namespace owl {
class TWindow;
}

struct ScoreHooks {
  // The pairs result dialog of a board.
  void (*open_pair_results)(owl::TWindow* parent, MatchBoard* board);
  // A board as played in room 1 or 2 (false when that room has no result).
  bool (*show_board_of_room)(MatchBoard* board, int room);
};

extern ScoreHooks score_hooks;
