// The review of a finished deal on the main play window, and the seat menu's
// memory of the seat views.
#include "table/result_box.h"
#include "tests/table/table_deal_fixture.h"
#include "winkit/context_menu.h"

namespace {

struct Review : TableDeal {
  // Plays `tricks` tricks with the core's default cards; the rest are
  // claimed by declarer; the deal is over.
  void Finish(int tricks) {
    for (int i = 0; i < 4 * tricks; i++) {
      advance_trick_turn(true);
      int card = pick_default_card(get_seat_to_play());
      ASSERT_TRUE(play_card(card, true));
      follow(card);
    }
    if (tricks < 13) claim_remaining_tricks(13 - tricks);
    set_gstat(GSTAT_OVER);
    get_main_table()->ClearTrickCards();
    sleeps.clear();
    set_table_sleep([](int ms) { sleeps.push_back(ms); });
  }
  TTable& T() { return *play->Table; }
  int Shown() {
    int n = 0;
    for (const trick_slot& s : T().trick_card) n += s.card != 255;
    return n;
  }
  static inline std::vector<int> sleeps;
};

TEST_F(Review, StepsThroughTheAuctionAndTheTricks) {
  Finish(13);
  const int calls = get_last_call_index() + 1;
  review_start();
  EXPECT_EQ(T().review_active, 1);
  EXPECT_EQ(T().review_trick, -1);
  EXPECT_EQ(T().review_step, calls);  // the whole auction
  EXPECT_EQ(T().review_fresh, 1);
  EXPECT_EQ(play->ControlLine->Commands(), (std::vector<int>{509, 511, 519, 517, 513, 0, 521, 515, 287}));
  EXPECT_EQ(play->Hand[SOUTH]->CardCount(), 13);
  review_prev_trick();  // "<==": the first call only
  EXPECT_EQ(T().review_step, 1);
  EXPECT_EQ(T().turn_seat, NORTH);
  review_next_trick();  // "==>": the whole auction again
  EXPECT_EQ(T().review_trick, -1);
  EXPECT_EQ(T().review_step, calls);
  EXPECT_TRUE(sleeps.empty());
  review_next_trick();  // the first trick, card by card with pauses
  EXPECT_EQ(T().review_trick, 0);
  EXPECT_EQ(T().review_step, 4);
  EXPECT_EQ(sleeps, (std::vector<int>{300, 300, 300, 300}));
  EXPECT_EQ(Shown(), 4);
  EXPECT_EQ(play->Hand[SOUTH]->CardCount(), 12);
  EXPECT_EQ(T().turn_seat, WEST);
  review_prev_card();  // "<=" from the whole trick: three cards
  EXPECT_EQ(T().review_step, 2);
  EXPECT_EQ(Shown(), 3);
  // Back to the auction; "=>" at its last call shows the first card.
  review_prev_trick();
  EXPECT_EQ(T().review_trick, -1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(play->Hand[SOUTH]->CardCount(), 13);
  review_next_card();
  EXPECT_EQ(T().review_trick, 0);
  EXPECT_EQ(T().review_step, 0);
  EXPECT_EQ(Shown(), 1);
  // Forward to the end: nothing beyond the last trick.
  for (int i = 0; i < 20; i++) review_next_trick();
  EXPECT_EQ(T().review_trick, 12);
  EXPECT_EQ(T().review_step, 4);
  EXPECT_EQ(play->Hand[SOUTH]->CardCount(), 0);
  // The end redraws the hands as at the end of the play and clears the trick.
  review_end();
  EXPECT_EQ(T().review_active, 0);
  EXPECT_EQ(T().review_trick, -1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(play->Hand[SOUTH]->CardCount(), 13);
  EXPECT_EQ(play->ControlLine->Commands().front(), 1401);
  owl::pump_for(50);
}

TEST_F(Review, AClaimedDealStopsAtTheFirstUnplayedTrick) {
  Finish(3);
  review_start();
  for (int i = 0; i < 10; i++) review_next_trick();
  EXPECT_EQ(T().review_trick, 3);
  EXPECT_EQ(T().review_last_trick, 3);
  EXPECT_EQ(Shown(), 0);
  review_next_card();
  EXPECT_EQ(T().review_trick, 3);
  // A step back shows the third trick whole.
  review_prev_trick();
  EXPECT_EQ(T().review_trick, 2);
  EXPECT_EQ(Shown(), 4);
}

TEST_F(Review, SeatMenuRemembersTheViewsOfDeclarerAndKinds) {
  reset_seat_setup_memory();
  for (int s = 0; s < 4; s++) set_seat_view(s, VIEW_UP);
  set_player_type(NORTH, KIND_COMPUTER, 'I');
  set_player_type(EAST, KIND_COMPUTER, 'I');
  set_player_type(WEST, KIND_COMPUTER, 'I');
  set_seat_view(EAST, VIEW_UNSET);
  apply_seat_command(CM_SEAT_COMPUTER_UP, SOUTH);  // Human -> Computer: South shown
  EXPECT_EQ(get_player_type(SOUTH), KIND_COMPUTER);
  set_seat_view(WEST, VIEW_UNSET);
  apply_seat_command(CM_SEAT_HUMAN_UP, SOUTH);  // and back: the views of before
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
  EXPECT_EQ(get_seat_view(WEST), VIEW_UP);
  EXPECT_EQ(get_seat_view(EAST), VIEW_UNSET);
  // A seat hidden by its view only gets a temporary view; the memory stays.
  set_seat_view(NORTH, VIEW_DOWN);
  const seat_setup_memory before = get_seat_setup_memory();
  apply_seat_command(CM_SEAT_HUMAN_UP, NORTH);
  EXPECT_EQ(get_player_type(NORTH), KIND_HUMAN);
  EXPECT_EQ(get_seat_view(NORTH), VIEW_DOWN);
  EXPECT_EQ(memcmp(&before, &get_seat_setup_memory(), sizeof before), 0);
  // At 10000 the stamps are halved and the counter goes on from 5001.
  while (get_seat_setup_memory().counter < 10000) record_seat_setup();
  const int busy = find_seat_setup();
  set_player_type(EAST, KIND_HUMAN, 'I');
  const seat_setup_memory full = get_seat_setup_memory();
  int i = record_seat_setup();
  const seat_setup_memory& after = get_seat_setup_memory();
  EXPECT_EQ(after.counter, 5001);
  ASSERT_NE(i, busy);
  EXPECT_EQ(after.entries[i].stamp, 5001);
  EXPECT_EQ(after.entries[busy].stamp, 5000);
  for (int k = 0; k < SEAT_SETUP_ENTRIES; k++)
    if (k != i) EXPECT_EQ(after.entries[k].stamp, full.entries[k].stamp / 2) << k;
}

}  // namespace
