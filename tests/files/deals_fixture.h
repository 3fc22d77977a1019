// Helpers for the deal tests: a clean generator, filter and card table, and
// hands given as text.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/window_hooks.h"
#include "files/deal_filter.h"
#include "files/deal_generator.h"
#include "tests/files/files_fixture.h"

class DealsTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    reset_game_state();
    reset_card_table_state();
    init_card_state();
    reset_window_hooks();
    reset_deal_generator();
    reset_deal_filter();
    set_dealer_seat(0);
  }

  // Four hands "SPADES.HEARTS.DIAMONDS.CLUBS" for North, East, South, West;
  // cards not named stay undealt.
  // A hand holds at most 13 cards and no card is named twice.
  static void set_hands(const char* const hands[4]) {
    reset_cards(false, 255);
    reset_card_status();
    bool named[52] = {};
    for (int seat = 0; seat < 4; seat++) {
      int suit = 3, held = 0;
      for (const char* p = hands[seat]; *p; p++) {
        if (*p == '.') {
          suit--;
          continue;
        }
        int card = rank_letter_to_index(*p) * 4 + suit;
        if (suit < 0 || card < 0 || card >= 52 || named[card]) {
          ADD_FAILURE() << "bad or repeated card '" << *p << "' in \"" << hands[seat] << "\"";
          continue;
        }
        named[card] = true;
        if (++held == 14) ADD_FAILURE() << "more than 13 cards in \"" << hands[seat] << "\"";
        put_card_in_hand(seat, card, true);
      }
    }
  }

  // The 52 owners as a text of seat letters.
  static std::string owners() {
    std::string s;
    for (int card = 0; card < 52; card++) s += seat_letter(get_card_owner(card));
    return s;
  }
};
