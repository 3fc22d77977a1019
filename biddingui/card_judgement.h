// The play engine's judgement of one card the human may play: whether to
// warn, the card's best value and its loss against the best card (hundredths
// of a trick) and the meaning the engine reads into it (0 none). The program
// sets the engine's per-card judgement once it is linked; until then the
// judgement is derived from the engine's card check.
#pragma once

struct card_judgement {
  bool warn;
  int best;
  int loss;
  int mark;
};

typedef void (*CardJudge)(int seat, int card, card_judgement* out);

// Null returns to the judgement from the card check.
void set_card_judge(CardJudge judge);
void judge_user_card(int seat, int card, card_judgement* out);
