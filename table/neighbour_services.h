// What the table view calls of the score windows, the deal view and the
// game controller; they are installed by the windows that own them.
#pragma once
#include "platform/window.h"

struct MatchBoard;
namespace owl {
class TModule;
}

// The language library the table's dialogs are built from (the shell's).
owl::TModule* get_language_module();

// The pairs result dialog of a board, and a board as played in room 1 or 2
// (false when that room has no result).
void open_pair_results(owl::TWindow* parent, MatchBoard* board);
bool show_board_of_room(MatchBoard* board, int room);

// Flies a card picture from one screen point to another (card movement).
void move_card_animated(int card, owl::TPoint from, owl::TPoint to);
