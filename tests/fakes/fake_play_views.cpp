// Stand-in for the play-assumption views as the game core and the deal
// start reach them: each call is noted in the journal.
#include "play/play_services.h"
#include "tests/fakes/fake_journal.h"

void take_back_play_views(int seat) { fake_note("take_back_play_views %d", seat); }
void clear_play_views() { fake_note("clear_play_views"); }
void init_play_assumptions(int seat, int trick) { fake_note("init_play_assumptions %d %d", seat, trick); }
void set_active_player(int seat, int trick) { fake_note("set_active_player %d %d", seat, trick); }
void remove_unknown_card(int suit, int rank) { fake_note("remove_unknown_card %d %d", suit, rank); }
void init_view_even_split(int seat) { fake_note("init_view_even_split %d", seat); }
