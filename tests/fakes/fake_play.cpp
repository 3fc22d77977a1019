// Stand-in for the card-play engine.
#include "play/play_services.h"
#include "tests/fakes/fake_journal.h"

void find_card(int seat, int hint, int check_level) {
  fake_note("find_card %d %d %d", seat, hint, check_level);
  if (hint == 0 && fake_choose_card) fake_choose_card(seat);
}

void prepare_card_play(int seat) { fake_note("prepare_card_play %d", seat); }
void update_play_knowledge(int seat) { fake_note("update_play_knowledge %d", seat); }
void take_back_play_views(int seat) { fake_note("take_back_play_views %d", seat); }
void clear_play_views() { fake_note("clear_play_views"); }
void init_play_assumptions(int seat, int trick) { fake_note("init_play_assumptions %d %d", seat, trick); }
void set_active_player(int seat, int trick) { fake_note("set_active_player %d %d", seat, trick); }
void remove_unknown_card(int suit, int rank) { fake_note("remove_unknown_card %d %d", suit, rank); }
void init_view_even_split(int seat) { fake_note("init_view_even_split %d", seat); }

int check_user_card(int card, int* engine_card, char* comment) {
  fake_note("check_user_card %d", card);
  *engine_card = card;
  snprintf(comment, 320, "card %d", card);
  return 1;
}

int check_user_claim(int tricks, char* comment) {
  fake_note("check_user_claim %d", tricks);
  snprintf(comment, 320, "claim %d", tricks);
  return 1;
}

// Settings-line texts and change flags (all set at the start, as a new game
// log asks for every settings line).
namespace {
int lead_conv_changed = 1, signal_conv_changed = 1, strength_changed = 1;
int swap_flag(int* flag, int value) {
  int old = *flag;
  *flag = value;
  return old;
}
}  // namespace

char* format_lead_conv(int side, int kind, char* out, int) {
  snprintf(out, PLAY_TEXT_SIZE, "%s %c: -hiA-lo2-ln4-lwN-3cH-", side ? "E/W" : "N/S", kind ? 'N' : 'S');
  return out;
}
char* format_signal_conv(int side, char* out, int) {
  snprintf(out, PLAY_TEXT_SIZE, "%s: -ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-", side ? "E/W" : "N/S");
  return out;
}
const char* format_param_new() { return " Rnew N1 E0"; }
int print_changed_params(FILE* file, char prefix) {
  fprintf(file, "%cParams     : LEADSIM\n", prefix);
  return 1;
}
int swap_lead_conv_changed(int value) { return swap_flag(&lead_conv_changed, value); }
int swap_signal_conv_changed(int value) { return swap_flag(&signal_conv_changed, value); }
int swap_strength_changed(int value) { return swap_flag(&strength_changed, value); }
