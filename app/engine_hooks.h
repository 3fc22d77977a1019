// What the windows ask of the card-play engine, in the form the windows take
// it: the judgement of a card the human chose (the tutor's warning) and the
// check of a claim. The program's wiring hands them to the windows.
#pragma once
#include "biddingui/card_judgement.h"

// The engine analyses the seat's cards as a user check, then reads its
// verdict on the chosen card.
void judge_human_card(int seat, int card, card_judgement* out);
// The claim dialog has run the claim analysis for the seat already.
bool claim_agrees(int seat, int claim);
