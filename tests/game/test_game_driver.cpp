#include <fstream>
#include <sstream>

#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "core/deal_record.h"
#include "game/deal_source.h"
#include "core/preferences.h"
#include "files/game_log.h"
#include "tests/game/game_fixture.h"

namespace {

using GameDriverTest = GameTest;

// The game with the real bidding engine started from the sample system's
// compiled rules; the knowledge channel's lines go to the monitor.
class RealKnowledgeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    install.install_sample_rules();
    ASSERT_EQ(start_bidding_engine(), 1) << get_bidding_engine_error();
    set_log_channel_flags(LOG_BID_KNOW, 1, true, false, false);
  }
  void TearDown() override {
    stop_bidding_engine();
    GameTest::TearDown();
  }
  // Monitor lines that start with the text; they are taken out of the
  // monitor's lines.
  int take_lines(const std::string& start) {
    int n = 0;
    for (auto it = error_lines.begin(); it != error_lines.end();) {
      if (it->rfind(start, 0) == 0) {
        n++;
        it = error_lines.erase(it);
      } else {
        ++it;
      }
    }
    return n;
  }
};

// Opens the game log unbuffered (its text can be read at once) with the
// board of the known deal.
void open_log_with_deal() {
  set_pref_flag(0, PF_LOG_UNBUFFERED, true);
  ASSERT_TRUE(open_game_log(nullptr));
  log_deal();
}

// The text of the game log written so far.
std::string game_log_text() {
  char path[PATH_MAX_LEN], full[PATH_MAX_LEN];
  make_game_log_path(path);
  std::ifstream in(resolve_path(full, path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RealKnowledgeTest, WholeDealMessageSequence) {
  // South (human) declares 4S, North (computer) is dummy.
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), SOUTH);
  EXPECT_EQ(get_gstat(), GSTAT_LEAD_DUE);
  for (int s = 0; s < 4; s++) {
    // Message 20: each seat's knowledge starts from its own hand.
    EXPECT_EQ(take_lines(std::string("fill_adv_know : p ") + get_seat_name(s)), 1) << s;
    EXPECT_EQ(count_notes("prepare_card_play " + std::to_string(s)), 1);  // message 30
  }
  EXPECT_EQ(get_seat_to_play(), WEST);

  play_cards(52);
  // Message 40 to the three seats that are not dummy.
  EXPECT_EQ(take_lines("AFTER DUMMY: Knowledge"), 3);
  EXPECT_EQ(take_lines(std::string("AFTER DUMMY: Knowledge ") + get_seat_name(NORTH)), 0);
  take_lines("");  // the knowledge channel's other lines
  EXPECT_EQ(count_notes("update_play_knowledge"), 52 * 3);  // message 43
  EXPECT_EQ(count_notes("update_play_knowledge 0"), 0);
  // The dummy played as the human declarer did.
  EXPECT_EQ(count_notes("find_card 0"), 0);
  end_play();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_TRUE(install.exists("CONFIG/B-MATCH.CFB"));  // the match state is saved
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
  EXPECT_TRUE(error_lines.empty()) << error_lines.front();
}

TEST_F(RealKnowledgeTest, PassedOutDealEndsWithoutPlay) {
  open_log_with_deal();
  size_t logged = game_log_text().size();
  bid_and_open({"P", "P", "P", "P"});
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(take_lines("fill_adv_know : p "), 4);
  EXPECT_EQ(count_notes("prepare_card_play"), 0);
  EXPECT_EQ(take_lines("AFTER DUMMY"), 0);
  EXPECT_GT(game_log_text().size(), logged);  // the auction and the result
  EXPECT_EQ(get_seat_to_play(), NONE);
}

TEST_F(GameDriverTest, EndOfPlayGivesBackTemporaryKinds) {
  let_computer_play_all(0);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_COMPUTER);
  EXPECT_TRUE(is_show_all_hands());
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  play_cards(52);
  end_play();
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_FALSE(is_show_all_hands());
}

TEST_F(GameDriverTest, TournamentModeMakesTheDealEntered) {
  enter_game_mode(1);
  EXPECT_EQ(get_game_mode(), 1);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_ENTERED);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_EXTERN);
}

TEST_F(GameDriverTest, LentKindsForDeclarerAndDummy) {
  // Computer declarer North, human dummy South: the declarer plays as human.
  set_scoring_kind(SCORING_RUBBER, 'P');
  bid_and_open({"1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), NORTH);
  play_cards(1);
  EXPECT_TRUE(is_declarer_type_lent());
  EXPECT_EQ(get_lent_type_seat(), NORTH);
  EXPECT_EQ(get_player_type(NORTH), KIND_HUMAN);
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
  EXPECT_EQ(count_notes("know_after_dummy 2"), 0);
  play_cards(51);
  EXPECT_EQ(count_notes("find_card 0"), 0);  // North's cards came from the human
  end_play();
  EXPECT_FALSE(is_declarer_type_lent());
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
  // Scored once: a second end_play leaves the finished deal alone.
  ASSERT_NE(get_rubber_table(), nullptr);
  EXPECT_EQ(get_rubber_table()->row_count, 1);
  end_play();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_rubber_table()->row_count, 1);
}

TEST_F(GameDriverTest, TournamentWithoutLinkNeedsExternDummy) {
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  set_game_mode(1);  // every seat Extern
  set_player_type(NORTH, KIND_COMPUTER, 'P');
  play_card(pick_default_card(WEST), false);
  EXPECT_FALSE(start_card_play());
  EXPECT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
  EXPECT_EQ(count_notes("know_after_dummy"), 0);
}

TEST_F(GameDriverTest, TakeBackTricks) {
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  take_back_card();  // nothing played yet
  EXPECT_TRUE(has_error("take_back_card: no card played"));
  EXPECT_EQ(count_notes("prepare_card_play"), 4);
  error_lines.clear();
  play_cards(6);  // trick 0 done, two cards of trick 1
  ASSERT_EQ(get_trick_number(), 1);
  int leader1 = get_trick_record(1)->leader;
  take_back_card();
  EXPECT_EQ(get_trick_number(), 1);
  EXPECT_EQ(get_seat_to_play(), leader1);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_trick_record(1)->card[s], NONE);
  int in_hand = 0;
  for (int c = 0; c < 52; c++)
    if (get_card_status(c) == 'H') in_hand++;
  EXPECT_EQ(in_hand, 48);
  EXPECT_EQ(get_player_type(NORTH), KIND_HUMAN);  // still lent
  // The second take-back reaches before the opening lead.
  fake_journal.clear();
  take_back_card();
  EXPECT_EQ(get_trick_number(), 0);
  EXPECT_EQ(get_gstat(), GSTAT_LEAD_DUE);
  EXPECT_EQ(count_notes("take_back_play_views"), 0);
  EXPECT_EQ(count_notes("prepare_card_play"), 4);  // message 30 again
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_EQ(get_seat_to_play(), WEST);
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_status(c), 'H');
  // The deal can be played again from there.
  play_cards(52);
  end_play();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_TRUE(error_lines.empty()) << error_lines.front();
}

TEST_F(GameDriverTest, ResetDealAdvancesDealerAndVulnerability) {
  open_log_with_deal();
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  play_cards(5);
  size_t logged = game_log_text().size();
  reset_deal(false, true, false);
  EXPECT_GT(game_log_text().size(), logged);  // the deal's log is finished
  EXPECT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
  EXPECT_EQ(get_dealer(), EAST);
  EXPECT_EQ(get_vulnerability(), 1);
  EXPECT_EQ(get_trick_number(), -1);
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);  // lent kind given back
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_owner(c), known_owner(c));
  EXPECT_EQ(get_last_call_index(), -1);  // the bidding engine's reset empties the auction
  // From "no deal" nothing advances; clear_cards empties the table and the
  // work remark list.
  alignas(8) char buffer[256];
  remark_list* remarks = init_remark_list(buffer, sizeof buffer);
  add_remark_text(remarks, 0, "dealt", false);
  store_work_remark_list(remarks);
  enter_gstat(GSTAT_NO_DEAL);
  reset_deal(true, true, false);
  EXPECT_EQ(get_gstat(), GSTAT_NO_DEAL);
  EXPECT_EQ(get_dealer(), EAST);
  EXPECT_EQ(get_vulnerability(), 1);
  EXPECT_EQ(get_card_owner(0), NONE);
  EXPECT_FALSE(has_work_remarks());
}

TEST_F(GameDriverTest, CallTextFedToBiddersInTurn) {
  enter_gstat(GSTAT_AUCTION);
  fake_journal.clear();
  feed_call_text_to_bidders("  1S   P  2S P   P P ");
  EXPECT_EQ(get_last_call_index(), 5);
  EXPECT_EQ(get_call(0), make_call(1, SPADES));
  EXPECT_EQ(get_call(2), make_call(2, SPADES));
  EXPECT_EQ(is_bidding_complete(), 1);
  // Each bidder interpreted its own call, and message 24 took it to the
  // other three seats.
  EXPECT_EQ(count_notes("find_bid 0 0 2"), 2);
  EXPECT_EQ(count_notes("find_bid"), 6 * 4);
  char text[128];
  format_auction_calls(text, sizeof text, 5);
  EXPECT_STREQ(text, "1s    -   2s    -    -    -   ");
  format_auction_calls(text, sizeof text, -1);
  EXPECT_STREQ(text, "");
}

TEST_F(GameDriverTest, MalformedCallTokensAreRefused) {
  enter_gstat(GSTAT_AUCTION);
  fake_journal.clear();
  error_lines.clear();
  feed_call_text_to_bidders("1S 1234567890123456 XX 1Q 2H");
  // Only 1S and 2H are made; the long token, the redouble and the unknown
  // strain are refused with a log line and reach no other seat.
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_EQ(get_call(1), make_call(2, HEARTS));
  EXPECT_EQ(get_call_seat(1), EAST);
  EXPECT_TRUE(has_error("call token too long"));
  EXPECT_TRUE(has_error("REDOUBLE not possible"));
  EXPECT_TRUE(has_error("<1Q>"));
  EXPECT_EQ(count_notes("find_bid"), 2 + 2 * 3);
}

TEST_F(GameDriverTest, RoutingByKindAndAllComputerMode) {
  EXPECT_EQ(send_player_msg(SOUTH, 21, ""), 'Y');  // a human chooses in the box
  EXPECT_EQ(count_notes("find_bid"), 0);
  reset_game_state();  // kinds unset
  error_lines.clear();
  EXPECT_EQ(send_player_msg(NORTH, 20, ""), '^');
  EXPECT_TRUE(has_error("unknown who <255>"));
  for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_EXTERN, 'I');
  make_all_seats_computer();
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_COMPUTER);
  restore_saved_player_types();
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
  EXPECT_EQ(get_player_type(EAST), KIND_EXTERN);
  restore_saved_player_types();  // nothing left to give back
  EXPECT_EQ(get_player_type(EAST), KIND_EXTERN);
}

TEST_F(GameDriverTest, SilentReplayTouchesNoWindow) {
  static int hook_calls;
  hook_calls = 0;
  window_hooks.redraw_table_trick = [](int) { hook_calls++; };
  window_hooks.open_remark_window = [](int) { hook_calls++; };
  window_hooks.update_suit_row = [](int, int, const SuitRowEntry*, bool) { hook_calls++; };
  window_hooks.redraw_seat_hook = [](int) { hook_calls++; };
  window_hooks.show_pending_text = [] { hook_calls++; };
  window_hooks.update_control_line = [](bool) { hook_calls++; };
  open_log_with_deal();
  size_t logged = game_log_text().size();
  start_silent_replay(true);
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_owner(c), known_owner(c));  // dealt again
  EXPECT_EQ(get_gstat(), GSTAT_AUCTION);
  feed_call_text_to_bidders("P P 1S P P P");
  end_bidding('Y');
  advance_trick_turn(false);
  play_cards(52);
  end_play();
  end_silent_replay();
  EXPECT_EQ(hook_calls, 0);
  EXPECT_EQ(count_notes("prepare_card_play"), 4);
  EXPECT_EQ(count_notes("update_play_knowledge"), 52 * 3);
  EXPECT_EQ(game_log_text().size(), logged);  // nothing logged
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
}

TEST_F(GameDriverTest, ClaimEndsTheDeal) {
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  play_cards(8);
  claim_remaining_tricks(9);
  end_by_claim(true);
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
  EXPECT_GE(count_declarer_tricks(), 9);
  EXPECT_FALSE(install.exists("CONFIG/B-MATCH.CFB"));  // only the end of the play saves it
}

TEST_F(GameDriverTest, EngineChoiceTagsAndFamilies) {
  set_engine_bidding(1, 1);
  set_engine_playing(0, 1);
  set_engine_playing(5, 1);  // no such side
  EXPECT_EQ(get_engine_bidding(1), 1);
  EXPECT_EQ(get_engine_playing(0), 1);
  EXPECT_EQ(get_engine_playing(5), 0);
  EXPECT_EQ(send_player_msg(EAST, 21, ""), 'Y');
  // No library installed: the own engine chooses for the external one.
  EXPECT_TRUE(has_note("find_bid 1 1 0 255"));
  EXPECT_STREQ(get_engine_tag(0), "ZTR");
  EXPECT_STREQ(get_engine_tag(1), "WB5");
  EXPECT_STREQ(get_engine_tag(7), "E??");
  const char* names[] = {"acol", "Precision", "sayc", "", nullptr, "\xe9t"};
  const char letters[] = {'A', 'P', 'V', 'V', 'V', 'V'};
  for (int i = 0; i < 6; i++) EXPECT_EQ(get_bidsys_family_letter(names[i]), letters[i]) << i;
  EXPECT_EQ(swap_conv_log_flag(0), 1);
  EXPECT_EQ(swap_conv_log_flag(1), 0);
}

}  // namespace
