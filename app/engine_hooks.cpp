#include "app/engine_hooks.h"

#include "core/game/player_messages.h"
#include "play/play_hooks.h"

// The engine analyses the seat's cards as a user check, then reads its
// verdict on the chosen card.
void judge_human_card(int seat, int card, card_judgement* out) {
  adv_player_msg(seat, 42, "U");
  int best = 0, loss = 0, mark = 0;
  out->warn = is_user_card_warn(seat, card, &best, &loss, &mark) == 1;
  out->best = best;
  out->loss = loss;
  out->mark = mark;
}

// The claim dialog has run the claim analysis for the seat already.
bool claim_agrees(int seat, int claim) { return is_claim_ok(seat, claim, 255, nullptr, nullptr) == 1; }
