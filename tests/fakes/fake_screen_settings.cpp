// Screen settings for tests; the tests set the values directly.
#include "files/screen_settings.h"

int fake_screen_cx = 0;
int fake_screen_cy = 0;
int fake_expl_box_pos = 0;
char fake_cards_pref = 'A';

int get_screen_cx() { return fake_screen_cx; }
int get_screen_cy() { return fake_screen_cy; }
int get_expl_box_pos() { return fake_expl_box_pos; }
char get_cards_pref() { return fake_cards_pref; }
