// Screen settings of the configuration (screen.cx, screen.cy,
// screen.expl_box_pos, screen.cards_pref).
#pragma once

int get_screen_cx();       // 0 when not configured
int get_screen_cy();       // 0 when not configured
int get_expl_box_pos();    // 0 automatic, 1 to 3
char get_cards_pref();     // letter of the card picture set
