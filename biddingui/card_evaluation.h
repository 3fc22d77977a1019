// The evaluation of every card a seat may play now, as formatted text for a
// text window: kind 1 the meaning the engine reads into each card, kind 2
// the tricks expected without and kind 3 with sight of the hidden hands.
#pragma once

const int CARD_EVALUATION_SIZE = 2048;

// out holds CARD_EVALUATION_SIZE characters; it is emptied first and always
// ends within it.
void format_card_evaluation(int seat, int kind, char* out);
// The colour escapes of a meaning mark (kind 1) and of a loss (kinds 2, 3).
const char* card_mark_colour(int mark);
const char* card_loss_colour(int loss);
