// The user's card choice in the play window and its hand windows (mouse and
// keyboard); the play window and the hand windows hand their messages on.
#pragma once
#include "platform/window.h"

class TPlayWindow;
class TPlayer;

// Asked before a human's card is laid (the tutor's comment): true keeps the
// card back and clears the selection. Null: every card goes ahead.
typedef bool (*CardChoiceCheck)(owl::TWindow* parent, int seat, int card);
void set_card_choice_check(CardChoiceCheck check);

LRESULT play_window_card_chosen(TPlayWindow& window, WPARAM wp, LPARAM lp);
LRESULT play_window_continue(TPlayWindow& window, WPARAM wp, LPARAM lp);
LRESULT play_window_play_selected(TPlayWindow& window, WPARAM wp, LPARAM lp);
void play_window_button_up(TPlayWindow& window, UINT keys, const owl::TPoint& p);
void play_window_key_down(TPlayWindow& window, UINT key, UINT repeat, UINT flags);
void play_window_key_up(TPlayWindow& window, UINT key, UINT repeat, UINT flags);

void hand_button_down(TPlayer& hand, UINT keys, const owl::TPoint& p);
void hand_button_up(TPlayer& hand, UINT keys, const owl::TPoint& p);
void hand_double_click(TPlayer& hand, UINT keys, const owl::TPoint& p);
void hand_right_button_up(TPlayer& hand, UINT keys, const owl::TPoint& p);
void hand_mouse_move(TPlayer& hand, UINT keys, const owl::TPoint& p);
