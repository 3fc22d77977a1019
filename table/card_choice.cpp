// Stand-ins of the card choice until the game's controls land: the play
// window and the hand windows hand their messages here and nothing happens.
#include "table/card_choice.h"
#include "table/hand_window.h"
#include "table/play_window.h"

LRESULT play_window_card_chosen(TPlayWindow&, WPARAM, LPARAM) { return 0; }
LRESULT play_window_continue(TPlayWindow&, WPARAM, LPARAM) { return 0; }
LRESULT play_window_play_selected(TPlayWindow&, WPARAM, LPARAM) { return 0; }
void play_window_button_up(TPlayWindow&, UINT, const owl::TPoint&) {}
void play_window_key_down(TPlayWindow&, UINT, UINT, UINT) {}
void play_window_key_up(TPlayWindow&, UINT, UINT, UINT) {}

void hand_button_down(TPlayer&, UINT, const owl::TPoint&) {}
void hand_button_up(TPlayer&, UINT, const owl::TPoint&) {}
void hand_double_click(TPlayer&, UINT, const owl::TPoint&) {}
void hand_right_button_up(TPlayer&, UINT, const owl::TPoint&) {}
void hand_mouse_move(TPlayer&, UINT, const owl::TPoint&) {}
