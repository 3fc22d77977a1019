// Card measures of the three card sets (main play window, deal view, print),
// in pixels. The first six values are also copied to the layout's
// card_metrics of the window. The card sets own them (winkit/cards.cpp) and
// set them when they load; everyone else reads them here.
#pragma once
#include <cstdint>

struct card_size {
  int32_t card_max_width, card_max_height;  // what the layout plans for a card
  int32_t card_width, card_height;          // the pictures (king of clubs), at least 30 x 40
  int32_t arc_height;                       // rise of a hand drawn as an arc
  int32_t role_height;                      // height of role picture 12
  // Self-drawn faces (card preference 'C'): E/W cards (1), table and N/S cards (2).
  int32_t rank_height_1, symbol_height_1, rank_height_2, symbol_height_2, rank_top;
};
const card_size& main_card_size();
const card_size& view_card_size();
const card_size& print_card_size();
