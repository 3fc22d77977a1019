#include "biddingui/card_judgement.h"
#include "game/user_grading.h"
#include "play/play_services.h"

namespace {

// The card check grades 1 (fine) .. 5; each grade above 1 counts as a
// quarter trick lost.
void judge_by_card_check(int, int card, card_judgement* out) {
  int engine_card = 255;
  char comment[320] = "";
  int grade = check_user_card(card, &engine_card, comment);
  out->warn = grade > 1;
  out->best = 0;
  out->loss = grade > 1 ? (grade - 1) * 25 : 0;
  out->mark = 0;
}

CardJudge judge = judge_by_card_check;

}  // namespace

void set_card_judge(CardJudge j) { judge = j ? j : judge_by_card_check; }

void judge_user_card(int seat, int card, card_judgement* out) {
  *out = card_judgement{false, 0, 0, 0};
  judge(seat, card, out);
}
