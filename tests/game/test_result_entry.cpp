// A finished deal's result entered with what the game knows of it, and the
// board's report to the network's clients.
#include "game/deal_source.h"
#include "game/result_entry.h"
#include "files/config_record.h"
#include "files/game_log.h"
#include "tests/game/game_fixture.h"

namespace {

class ResultEntryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    use_fake_network();
    reset_score_state();
    reset_deal_source_state();
    reset_config_record();
  }
  void TearDown() override { reset_score_state(); }

  static void contract(const char* title, int declarer, int level, int strain) {
    set_gstat(GSTAT_DEAL_SHOWN);
    set_deal_title(title, false);
    set_declarer(declarer);
    set_contract_level(level);
    set_contract_strain(strain);
    set_double_state(1);
    set_gstat(GSTAT_OVER);
  }
};

TEST_F(ResultEntryTest, OriginOfTheDealOnTheTable) {
  set_player_name(NORTH, "Ann", 'U');
  snprintf(edit_config().exchange.fullname, sizeof edit_config().exchange.fullname, "Bo Lee");
  ResultOrigin origin;
  make_result_origin(&origin);
  char reference[256];
  get_deal_source(reference, sizeof reference);
  EXPECT_FALSE(origin.from_score_table);
  EXPECT_STREQ(origin.deal_source, reference);
  char log_path[PATH_MAX_LEN];
  make_game_log_path(log_path);
  EXPECT_STREQ(origin.log_path, log_path);
  EXPECT_FALSE(origin.net_game);
  // Computers have no names at the table; the human South without a name of
  // his own is the exchange identity.
  EXPECT_STREQ(origin.names[NORTH], "");
  EXPECT_STREQ(origin.names[SOUTH], "Bo Lee");
  set_player_type(NORTH, KIND_HUMAN, 'U');
  make_result_origin(&origin);
  EXPECT_STREQ(origin.names[NORTH], "Ann");
  EXPECT_STREQ(origin.names[EAST], "");
}

TEST_F(ResultEntryTest, ServerReportsTheBoardToItsClients) {
  contract("b1", NORTH, 3, NOTRUMP);
  EXPECT_EQ(enter_deal_result(0, 9), 400);
  const MatchTable* m = get_match_table();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->deal_source, nullptr);  // the deal source's reference is kept
  EXPECT_EQ(count_notes("score_to_clients"), 0);
  set_net_server(1);
  contract("b1", NORTH, 3, NOTRUMP);
  EXPECT_EQ(enter_deal_result(0, 10), 430);
  EXPECT_EQ(count_notes("score_to_clients 2 DI \"b1\""), 1);
}

}  // namespace
