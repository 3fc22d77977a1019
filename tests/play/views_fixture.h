// South declares four spades, North is dummy; the views of a viewer after
// its own and dummy's cards have left the outstanding pool.
#pragma once
#include "play/views.h"
#include "tests/fakes/fake_journal.h"
#include "tests/play/play_fixture.h"

class ViewsTest : public PlayTest {
 protected:
  // South: spades A K Q J T, hearts A K, diamonds 5 4 3 2, clubs 3 2.
  // North: spades 9 8, hearts Q J T 9, diamonds A K Q, clubs A K Q J.
  static constexpr int kSouth[4][13] = {{0, 1, -1}, {0, 1, 2, 3, -1}, {12, 11, -1}, {12, 11, 10, 9, 8, -1}};
  static constexpr int kNorth[4][13] = {{12, 11, 10, 9, -1}, {12, 11, 10, -1}, {10, 9, 8, 7, -1}, {7, 6, -1}};

  void SetUp() override {
    PlayTest::SetUp();
    use_fake_knowledge_handover();
    contract(SOUTH, 4, SPADES);
  }
  void remove_hand(const int cards[4][13]) {
    for (int suit = 0; suit < 4; suit++)
      for (int i = 0; cards[suit][i] >= 0; i++) remove_unknown_card(suit, cards[suit][i]);
  }
  // The declarer's view at the trick, split evenly.
  pb_view* declarer_view(int trick = 0) {
    init_play_assumptions(SOUTH, trick);
    set_active_player(SOUTH, trick);
    remove_hand(kSouth);
    remove_hand(kNorth);
    init_view_even_split(SOUTH);
    return get_active_view();
  }
};
