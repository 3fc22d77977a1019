// Stand-in for the card-play engine, weak so that the real play driver wins
// where it is linked.
#include "game/user_grading.h"
#include "play/play_services.h"
#include "tests/fakes/fake_journal.h"

// Only hint 0 hands control to the test's fake_choose_card callback, and only when one is set.
// With another hint value the journal note is the sole effect.
__attribute__((weak)) void find_card(int seat, int hint, int check_level) {
  fake_note("find_card %d %d %d", seat, hint, check_level);
  if (hint == 0 && fake_choose_card) fake_choose_card(seat);
}

__attribute__((weak)) void prepare_card_play(int seat) { fake_note("prepare_card_play %d", seat); }
__attribute__((weak)) void update_play_knowledge(int seat) { fake_note("update_play_knowledge %d", seat); }

// Agrees with whatever was played by answering the same card as the engine's. The comment buffer
// must have room for 320 bytes, the bound given to snprintf.
__attribute__((weak)) int check_user_card(int card, int* engine_card, char* comment) {
  fake_note("check_user_card %d", card);
  *engine_card = card;
  snprintf(comment, 320, "card %d", card);
  return 1;
}

__attribute__((weak)) int check_user_claim(int tricks, char* comment) {
  fake_note("check_user_claim %d", tricks);
  snprintf(comment, 320, "claim %d", tricks);
  return 1;
}
