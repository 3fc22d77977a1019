#include "tests/game/game_fixture.h"

namespace {

class PlayerMessagesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    enter_gstat(GSTAT_AUCTION);
    fake_journal.clear();
    error_lines.clear();
  }
  // Auction over with South declaring in notrump, West to lead.
  void reach_play() {
    feed_call_text_to_bidders("P P 1N P P P");
    end_bidding('Y');
    advance_trick_turn(false);
    fake_journal.clear();
    error_lines.clear();
  }
};

TEST_F(PlayerMessagesTest, CallTextRefusedAnswersNAndSendsNothing) {
  struct Case {
    int seat;  // the seat to bid
    const char* text;
  } cases[] = {{NORTH, "X"}, {NORTH, "8S"}, {NORTH, "1?"}, {NORTH, ""}};
  for (const Case& c : cases) {
    fake_journal.clear();
    error_lines.clear();
    EXPECT_EQ(send_player_msg(c.seat, MSG_CALL_TEXT, c.text), 'N') << c.text;
    EXPECT_EQ(get_last_call_index(), -1);
    EXPECT_TRUE(fake_journal.empty()) << c.text;
    EXPECT_FALSE(error_lines.empty()) << c.text;
  }
  // A human seat forwards and keeps the refusal.
  ASSERT_EQ(send_player_msg(NORTH, MSG_CALL_TEXT, "P"), 'Y');
  ASSERT_EQ(send_player_msg(EAST, MSG_CALL_TEXT, "P"), 'Y');
  fake_journal.clear();
  EXPECT_EQ(send_player_msg(SOUTH, MSG_CALL_TEXT, "XX"), 'N');
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_TRUE(fake_journal.empty());
}

TEST_F(PlayerMessagesTest, CallTextMadeAndSentToOthersRightHandLast) {
  EXPECT_EQ(send_player_msg(NORTH, MSG_CALL_TEXT, "1S!"), 'Y');
  EXPECT_EQ(get_call(0), make_call(1, SPADES));
  EXPECT_TRUE(is_call_alerted(0));
  const std::vector<std::string> expected = {"find_bid 0 0 2 255", "find_bid 0 2 4 255",
                                             "find_bid 0 1 4 255", "find_bid 0 3 4 255"};
  std::vector<std::string> bids;
  for (const std::string& n : fake_journal)
    if (n.rfind("find_bid", 0) == 0) bids.push_back(n);
  EXPECT_EQ(bids, expected);
  // With the call-text flag bit 1 (option l) the call is only added.
  const char* const args[] = {"zbridge", "-l"};
  CommandLine line;
  parse_command_line(2, args, &line);
  set_command_line(line);
  fake_journal.clear();
  EXPECT_EQ(send_player_msg(EAST, MSG_CALL_TEXT, "P"), 'Y');
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_EQ(count_notes("find_bid"), 0);
  // Mini bridge interprets with its own call choice.
  set_command_line(CommandLine{});
  set_game_mode(2);
  fake_journal.clear();
  EXPECT_EQ(send_player_msg(SOUTH, MSG_CALL_TEXT, "P"), 'Y');
  EXPECT_EQ(count_notes("mini_exec_bid"), 4);
  EXPECT_EQ(count_notes("find_bid"), 0);
}

TEST_F(PlayerMessagesTest, CardTextRefusedAnswersN) {
  reach_play();
  struct Case {
    const char* text;
    const char* log;
  } cases[] = {
      {"", "INV_CARD (255)"},
      {"Q7", "INV_CARD (255)"},
      {"DA", "not in hand of W"},  // East's card
  };
  for (const Case& c : cases) {
    error_lines.clear();
    EXPECT_EQ(send_player_msg(WEST, MSG_CARD_TEXT, c.text), 'N') << c.text;
    EXPECT_TRUE(has_error(c.log)) << c.text;
  }
  EXPECT_EQ(get_trick_position(), 0);
  EXPECT_EQ(send_player_msg(WEST, MSG_CARD_TEXT, "SA"), 'Y');
  advance_trick_turn(false);
  // North must follow spades; a human North forwards and keeps the refusal.
  set_player_type(NORTH, KIND_HUMAN, 'P');
  error_lines.clear();
  EXPECT_EQ(send_player_msg(NORTH, MSG_CARD_TEXT, "CA"), 'N');
  EXPECT_TRUE(has_error("must be followed"));
  EXPECT_EQ(get_card_status(card_code(12, CLUBS)), 'H');
  EXPECT_EQ(send_player_msg(NORTH, MSG_CARD_TEXT, "S3"), 'Y');
  EXPECT_EQ(get_card_status(card_code(1, SPADES)), 'P');
}

TEST_F(PlayerMessagesTest, UnknownAndIgnoredMessages) {
  EXPECT_EQ(adv_player_msg(NORTH, 27, ""), 'Y');
  EXPECT_TRUE(has_error("ADV  : unknown player_msg : 27"));
  EXPECT_EQ(send_player_msg(SOUTH, MSG_INTERPRET_CALL, ""), 'Y');
  EXPECT_TRUE(has_error("EXT : unknown player_msg : 23"));
  EXPECT_EQ(send_player_msg(SOUTH, 99, ""), 'Y');
  // A human chooses nothing through the engines.
  for (int m : {MSG_CHOOSE_CALL, MSG_EVALUATE_CALL, MSG_CHOOSE_CARD, MSG_PROPOSE_CARD})
    EXPECT_EQ(send_player_msg(SOUTH, m, ""), 'Y');
  EXPECT_TRUE(fake_journal.empty());
  // Tournament: an Extern seat's engine is not asked, the forward still answers 'Y'.
  set_game_mode(1);
  fake_journal.clear();
  EXPECT_EQ(adv_player_msg(EAST, MSG_NEW_DEAL, ""), ' ');
  EXPECT_EQ(send_player_msg(EAST, MSG_NEW_DEAL, ""), 'Y');
  EXPECT_EQ(send_player_msg(EAST, MSG_CALL_TEXT, "P"), 'Y');
  EXPECT_TRUE(fake_journal.empty());
}

TEST_F(PlayerMessagesTest, ComputerHandlerArguments) {
  struct Case {
    int message;
    const char* text;
    const char* note;
  } cases[] = {
      {MSG_EVALUATE_CALL, "2H", "find_bid 1 1 1 34"},
      {MSG_EVALUATE_CALL, "", "find_bid 1 1 1 255"},
      {MSG_INTERPRET_CALL, "W", "find_bid 3 1 3 255"},
      {MSG_INTERPRET_CALL, "", "find_bid 1 1 3 255"},
      {MSG_PROPOSE_CARD, "C", "find_card 1 1 3"},
      {MSG_PROPOSE_CARD, "T", "find_card 1 1 2"},
      {MSG_PROPOSE_CARD, "U", "find_card 1 1 1"},
      {MSG_PROPOSE_CARD, "", "find_card 1 1 0"},
      {MSG_PLAY_SETUP, "", "prepare_card_play 1"},
      {MSG_OWN_CALL, "F", "find_bid 1 1 2 255"},
  };
  for (const Case& c : cases) {
    fake_journal.clear();
    fake_choose_card = nullptr;
    EXPECT_EQ(send_player_msg(EAST, c.message, c.text), 'Y');
    ASSERT_EQ(fake_journal.size(), 1u) << c.note;
    EXPECT_EQ(fake_journal[0], c.note);
  }
  fake_journal.clear();
  EXPECT_EQ(send_player_msg(EAST, MSG_TAKE_BACK, ""), 'Y');  // the real play views take it back
  EXPECT_TRUE(fake_journal.empty());
  EXPECT_EQ(send_player_msg(EAST, MSG_OWN_CALL, "S"), 'Y');  // a computer knows its call
  EXPECT_TRUE(fake_journal.empty());
  EXPECT_EQ(send_player_msg(EAST, MSG_INTERPRET_CALL, "Z"), 'Y');
  EXPECT_TRUE(has_error("unknown seat"));
  EXPECT_TRUE(fake_journal.empty());
}

TEST_F(PlayerMessagesTest, HumanPassExplainedOnlyAfterPartnershipBid) {
  static int dialogs;
  dialogs = 0;
  window_hooks.ask_user_explanation = [](int, bool) {
    dialogs++;
    get_ext_know_header()->alert = 1;
    return fake_explanation_confirmed;
  };
  // North, East pass; South (human) passes asking for an explanation.
  feed_call_text_to_bidders("P P");
  add_call(0, CALL_PASS, 0);
  send_player_msg(SOUTH, MSG_OWN_CALL, "N");
  EXPECT_EQ(dialogs, 0);  // the partnership has only passed
  EXPECT_FALSE(has_ext_know());
  // West opens, North bids, East passes: South's next pass is explained.
  feed_call_text_to_bidders("1C 1S P");
  add_call(0, CALL_PASS, 0);
  send_player_msg(SOUTH, MSG_OWN_CALL, "N");
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(has_ext_know());
  EXPECT_TRUE(is_call_alerted(get_last_call_index()));
  EXPECT_EQ(get_ext_know_header()->call, CALL_PASS);
  EXPECT_EQ(apply_user_explanation(SOUTH, WEST), 1);
  EXPECT_EQ(get_ext_know_header()->origin, 'U');  // handed to the rule language
  EXPECT_TRUE(has_note("enter_know_record 2"));
  // West reads it, the right-hand opponent's message frees it.
  send_player_msg(WEST, MSG_OTHER_CALL, "S");
  EXPECT_TRUE(has_ext_know());
  send_player_msg(EAST, MSG_OTHER_CALL, "SL");
  EXPECT_FALSE(has_ext_know());
  EXPECT_EQ(apply_user_explanation(SOUTH, WEST), 0);
  // A cancelled dialog leaves no record.
  fake_explanation_confirmed = false;
  EXPECT_EQ(ext_know(SOUTH, NORTH, true, false), 'Y');
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(has_ext_know());
  // A computer's call is never asked about.
  EXPECT_EQ(ext_know(EAST, EAST, true, true), 'Y');
  EXPECT_EQ(dialogs, 2);
}

}  // namespace
