// The closed room seen from the main instance: opened once when the match
// compares with it, its results read from its log deal by deal.
#include <string>

#include "core/deal_record.h"
#include "game/closed_room.h"
#include "files/deal_reader.h"
#include "files/deal_writer.h"
#include "tests/game/game_fixture.h"

namespace {

class ClosedRoomTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_score_state();
    starts = 0;
    window_hooks.request_closed_room_start = [](int) { starts++; };
  }
  void TearDown() override { reset_score_state(); }

  // The closed room's log with the board "b1": North made 4S with ten tricks.
  void write_closed_room_log() {
    full_deal d;
    init_full_deal(&d);
    d.remarks = nullptr;
    snprintf(d.title, sizeof d.title, "b1");
    d.dealer = NORTH;
    d.vulnerability = 0;
    for (int card = 0; card < 52; card++) add_card_to_deal_hand(&d, known_owner(card), card);
    d.contract_given = 1;
    d.contract = make_call(4, SPADES);
    d.double_state = 1;
    d.declarer = NORTH;
    d.result_given = 1;
    d.tricks = 10;
    d.score_given = 1;
    d.score = 420;
    std::string text;
    write_full_deal(&text, &d, 1, false);
    // The path is below the installation folder ("/DATA/LOG/...").
    std::string path = get_closed_room_result_path();
    ASSERT_EQ(path.rfind("/DATA/", 0), 0u) << path;
    install.write(path.substr(1), text);
  }

  static int starts;
};

int ClosedRoomTest::starts;

TEST_F(ClosedRoomTest, OpensOnceWhenTheMatchComparesWithIt) {
  open_closed_room();  // comparison 2: nothing
  EXPECT_FALSE(is_closed_room_open());
  EXPECT_EQ(starts, 0);
  set_comparison(0, 'P');
  open_closed_room();
  open_closed_room();
  EXPECT_TRUE(is_closed_room_open());
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(install.exists("CONFIG/B-CLOSED.CFB"));  // its configuration
  EXPECT_TRUE(install.exists("CONFIG/B-MATCH.CFB"));   // the match state
  std::string path = get_closed_room_result_path();
  EXPECT_EQ(path.substr(path.size() - 4), ".cdl");
  EXPECT_EQ(get_closed_room_line(), 1);
  // A new deal counts down and opens it when due (here: open already).
  count_new_deal();
  EXPECT_EQ(starts, 1);
}

TEST_F(ClosedRoomTest, ResultsComeFromItsLogDealByDeal) {
  set_comparison(0, 'P');
  open_closed_room();
  report_closed_room_deal(1);  // nothing written yet: the line stays
  EXPECT_EQ(get_closed_room_line(), 1);
  EXPECT_TRUE(is_match_table_empty());
  write_closed_room_log();
  report_closed_room_deal(1);
  EXPECT_GT(get_closed_room_line(), 1);
  ASSERT_EQ(get_match_board_count(), 1);
  const MatchBoard& b = get_match_table()->boards[0];
  EXPECT_STREQ(b.key, "b1");
  EXPECT_EQ(b.result[1].score, 420);
}

}  // namespace
