// The game controller without a screen: a port that keeps the posted
// commands in order, the timers by id (they fire only when no posted
// command waits) and the time of the pauses.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/game_controller.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/score.h"
#include "dialogs/repeat_dialog.h"
#include "game/deal_source.h"
#include "tests/game/game_fixture.h"

namespace {

class HeadlessPort : public ControllerPort {
 public:
  GameController* controller = nullptr;
  std::deque<int> posted;
  std::vector<int> posted_log;  // every command ever posted
  std::map<int, int> timers;    // id -> ms
  std::vector<int> timer_log;   // ids in the order they fired
  long paused_ms = 0;
  std::vector<long> pauses;
  bool box_open = false;
  int box_call = 255;
  std::vector<int> messages;
  std::vector<long> beeps;  // the pause time at each beep
  std::string tag;
  std::vector<std::string> topics;

  void post_command(int id) override {
    posted.push_back(id);
    posted_log.push_back(id);
  }
  void send_command(int id) override { controller->command(id); }
  void post_frame_command(int id) override { post_command(10000 + id); }
  void set_timer(int id, int ms) override { timers[id] = ms; }
  void kill_timer(int id) override { timers.erase(id); }
  void pause(long ms) override {
    paused_ms += ms;
    pauses.push_back(ms);
  }
  void wait_cursor(bool) override {}
  void show_turn_mark(int, int) override {}
  void draw_new_bid(int) override {}
  void update_result_text() override {}
  void make_control_line(const char*, bool) override {}
  void invalidate_play_window() override {}
  void begin_play_display() override { set_gstat(GSTAT_PLAY); }
  void clear_review_flag() override {}
  bool is_bidding_box_open() override { return box_open; }
  void open_bidding_box(int) override { box_open = true; }
  void close_bidding_box() override { box_open = false; }
  int bidding_box_call(bool* non_standard) override {
    *non_standard = false;
    return box_call;
  }
  void message(int text_id) override { messages.push_back(text_id); }
  void beep() override { beeps.push_back(paused_ms); }
  const char* control_line_tag() override { return tag.c_str(); }
  void show_help(const char* topic) override { topics.push_back(topic); }
  // The help knows the auction's topic with the tag MDNA, not with IS.
  bool has_help_topic(const char* topic) override { return std::string(topic) != "ht-bid-IS"; }
  // Evaluation: the choice seen and the answer given, and what opened.
  EvaluationChoice asked, answer;
  bool answer_ok = true;
  std::vector<std::string> evaluations;
  bool choose_evaluation(EvaluationChoice* e) override {
    asked = *e;
    e->first = answer.first;
    e->second = answer.second;
    e->choice = answer.choice;
    return answer_ok;
  }
  void open_bid_evaluation(int first, int second, bool) override {
    evaluations.push_back("bid " + std::to_string(first) + " " + std::to_string(second));
  }
  void open_card_evaluation(int seat, int mode) override {
    evaluations.push_back("card " + std::to_string(seat) + " " + std::to_string(mode));
  }
  int list_kind = 0;
  bool choose_card_list(int seat, int* kind) override {
    evaluations.push_back("list " + std::to_string(seat));
    *kind = list_kind;
    return true;
  }
  void open_hand_evaluation(int first, int second) override {
    evaluations.push_back("hand " + std::to_string(first) + " " + std::to_string(second));
  }
  // The hand entry: the answers in order (OK places North's top spades).
  std::deque<bool> entries;
  int entry_count = 0;
  bool run_hand_entry() override {
    entry_count++;
    bool ok = !entries.empty() && entries.front();
    if (!entries.empty()) entries.pop_front();
    if (ok)
      for (int card = 48; card < 52; card++) put_card_in_hand(NORTH, card, false);
    return ok;
  }

  // One round of the loop: a posted command, else the first armed timer.
  bool step() {
    if (!posted.empty()) {
      int id = posted.front();
      posted.pop_front();
      if (id < 10000) controller->command(id);
      return true;
    }
    if (timers.empty()) return false;
    int id = timers.begin()->first;
    timer_log.push_back(id);
    controller->timer(id);
    return true;
  }
  void run(int limit = 5000) {
    while (limit-- > 0 && step()) {
    }
  }
};

class ControllerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    use_fake_network();
    port.controller = &controller;
    fake_choose_call = [](int) { add_call(0, CALL_PASS, 0); };
  }
  HeadlessPort port;
  GameController controller{port};
};

int call_text_code(const char* text) {
  int level, strain, alert;
  parse_call_text(text, false, &level, &strain, &alert);
  return level * 16 + strain;
}

TEST_F(ControllerTest, FourPassesEndTheDealOutsideARun) {
  controller.command(CM_START_BIDDING);
  // South is human: the box opens at South's turn and South passes.
  port.run();
  ASSERT_TRUE(port.box_open);
  port.box_call = call_text_code("P");
  controller.command(CM_BID_FROM_BOX);
  port.run();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_last_call_index(), 3);
  EXPECT_LT(controller.deals_left, 0);
  EXPECT_TRUE(port.posted.empty());
  for (int id : port.posted_log) EXPECT_NE(id, CM_NEXT_DEAL);
}

TEST_F(ControllerTest, PassedOutInARunDealsTheNextAndResumesAutoPlayAfterAContract) {
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  controller.deals_left = 3;
  controller.run_deals = 3;
  controller.command(CM_START_BIDDING);
  while (get_gstat() != GSTAT_OVER && port.step()) {
  }
  ASSERT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(controller.deals_left, 2);
  ASSERT_EQ(port.posted.size(), 2u);
  EXPECT_EQ(port.posted[0], CM_NEXT_DEAL);
  EXPECT_EQ(port.posted[1], CM_START_BIDDING);
  EXPECT_TRUE(controller.resume_auto_play);
  EXPECT_FALSE(controller.auto_play);
}

TEST_F(ControllerTest, ComputerAfterComputerGoesThroughTimerTwo) {
  // North and East are computers: after North's call comes timer 2, not 258.
  controller.command(CM_START_BIDDING);
  EXPECT_EQ(get_last_call_index(), 0);
  EXPECT_TRUE(port.posted.empty());
  ASSERT_EQ(port.timers.count(TIMER_NEXT_CALL), 1u);
  EXPECT_EQ(port.timers[TIMER_NEXT_CALL], 20);
  controller.timer(TIMER_NEXT_CALL);
  EXPECT_EQ(port.timers.count(TIMER_NEXT_CALL), 0u);  // one shot
  ASSERT_EQ(port.posted.size(), 1u);
  EXPECT_EQ(port.posted[0], CM_NEXT_BID);
  port.run();
  // East is followed by the human South: 258 is posted at once.
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_EQ(port.timer_log, std::vector<int>{});
  EXPECT_TRUE(port.box_open);
}

TEST_F(ControllerTest, TimerTwoAfterTheAuctionPostsNothing) {
  set_gstat(GSTAT_PLAY);
  port.set_timer(TIMER_NEXT_CALL, 20);
  controller.timer(TIMER_NEXT_CALL);
  EXPECT_TRUE(port.posted.empty());
  controller.timer(TIMER_AUTO_PLAY);  // auto play off: nothing
  EXPECT_TRUE(port.posted.empty());
  port.set_timer(TIMER_RESTORE, 1000);
  controller.timer(TIMER_RESTORE);
  EXPECT_EQ(port.posted.back(), 10000 + CM_RESTORE_STATE);
  EXPECT_EQ(port.timers.count(TIMER_RESTORE), 0u);
}

TEST_F(ControllerTest, UndoWithFewerThanFourCallsRestartsTheAuctionEmpty) {
  controller.command(CM_START_BIDDING);
  port.run();  // North and East passed, South to call
  ASSERT_EQ(get_last_call_index(), 1);
  controller.command(CM_UNDO);
  // The auction starts again: the computers before the human call again.
  EXPECT_EQ(get_gstat(), GSTAT_AUCTION);
  EXPECT_LE(get_last_call_index(), 0);
  if (get_last_call_index() == 0) {
    EXPECT_EQ(get_call_seat(0), NORTH);
  }
  port.run();
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_EQ(get_bidder(), SOUTH);
}

TEST_F(ControllerTest, NetworkUndoIsSentAndAClientLeavesTheAuctionToTheServer) {
  auto sent = [](const std::string& line) {
    return std::find(fake_journal.begin(), fake_journal.end(), line) != fake_journal.end();
  };
  fake_net_game = true;
  set_net_session(1);
  controller.command(CM_START_BIDDING);
  port.run();
  ASSERT_EQ(get_bidder(), SOUTH);
  controller.command(CM_UNDO);
  EXPECT_TRUE(sent("net_undo_card 2"));
  EXPECT_EQ(get_last_call_index(), -1);  // the server replays the auction
  set_net_session(0);
  fake_choose_call = scripted_call;
  fake_net_game = false;
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  fake_net_game = true;
  play_card(pick_default_card(WEST), true);
  advance_trick_turn(true);
  controller.command(CM_UNDO);
  EXPECT_TRUE(sent("net_undo_card 0"));  // the seat to play when the card went back
  EXPECT_EQ(get_card_status(pick_default_card(WEST)), 'H');
}

TEST_F(ControllerTest, BoxConfirmationActsOnlyForTheHumanAndOnlyAfterTheCallWentIn) {
  controller.command(CM_START_BIDDING);
  port.run();
  ASSERT_EQ(get_bidder(), SOUTH);
  // A refused call: nothing is announced, nothing posted.
  port.box_call = call_text_code("X");  // nothing to double
  size_t notes = fake_journal.size();
  controller.command(CM_BID_FROM_BOX);
  EXPECT_EQ(get_last_call_index(), 1);
  EXPECT_TRUE(port.posted.empty());
  EXPECT_EQ(fake_journal.size(), notes);
  // The call goes in; a second confirmation finds West (a computer) to bid.
  port.box_call = call_text_code("1H");
  controller.command(CM_BID_FROM_BOX);
  EXPECT_EQ(get_last_call_index(), 2);
  controller.command(CM_BID_FROM_BOX);
  EXPECT_EQ(get_last_call_index(), 2);
  EXPECT_EQ(port.posted.size(), 1u);
}

// A guest of the local server takes the seat whose call the bidding box
// waits for: the box closes and the call is awaited from the network.
TEST_F(ControllerTest, TheBoxGivesWayWhenAGuestTakesTheSeatToCall) {
  controller.command(CM_START_BIDDING);
  port.run();
  ASSERT_EQ(get_bidder(), SOUTH);
  ASSERT_TRUE(port.box_open);
  controller.NetSeatsChanged();  // another seat changed hands: the box stays
  EXPECT_TRUE(port.box_open);
  fake_net_game = true;
  set_player_type(SOUTH, KIND_EXTERN, 'U');
  controller.NetSeatsChanged();
  EXPECT_FALSE(port.box_open);
  EXPECT_NE(std::find(fake_journal.begin(), fake_journal.end(), "wait_for_call 2"), fake_journal.end());
  // A confirmation from the box that was open goes nowhere.
  port.box_call = call_text_code("P");
  port.box_open = true;
  controller.command(CM_BID_FROM_BOX);
  EXPECT_EQ(get_last_call_index(), 1);
}

TEST_F(ControllerTest, NetworkCallForTheWrongSeatIsDropped) {
  set_player_type(EAST, KIND_EXTERN, 'I');
  controller.command(CM_START_BIDDING);
  port.run();
  ASSERT_EQ(get_bidder(), EAST);
  int pass = call_text_code("P");
  controller.net_message(NET_CALL, pass, WEST);
  EXPECT_EQ(get_last_call_index(), 0);
  EXPECT_TRUE(port.posted.empty());
  controller.net_message(NET_CALL, pass, EAST);
  EXPECT_EQ(get_last_call_index(), 1);
}

TEST_F(ControllerTest, NetworkCardOnlyFromThatSeatsConnection) {
  set_player_type(WEST, KIND_EXTERN, 'I');
  fake_choose_call = scripted_call;
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_seat_to_play(), WEST);
  int card = pick_default_card(WEST);
  controller.CmCardPlayed(card, EAST);  // another seat's connection
  EXPECT_EQ(get_card_status(card), 'H');
  controller.CmCardPlayed(card, WEST);
  EXPECT_NE(get_card_status(card), 'H');
}

TEST_F(ControllerTest, ForcedCardIsPlayedWithoutAClickAfterThePlayDelay) {
  set_pref_flag(0, PF_TAKE_FORCED, true);
  set_play_delay(40, 'U');
  fake_choose_call = scripted_call;
  // East declares 1H; South (human) leads and defends.
  bid_and_open({"P", "1H", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), EAST);
  int clicks = 0;
  while (get_gstat() != GSTAT_OVER && clicks < 60) {
    port.run();
    if (get_gstat() == GSTAT_OVER) break;
    advance_trick_turn(false);  // South won the trick: South leads
    ASSERT_EQ(get_seat_to_play(), SOUTH);
    int forced;
    if (find_forced_card(SOUTH, &forced) && get_trick_position() != 0) {
      ADD_FAILURE() << "a forced card waited for a click";
      break;
    }
    // The user's card (a click in the hand).
    clicks++;
    ASSERT_TRUE(play_card(pick_default_card(SOUTH), true));
    controller.DoFollowPlay(SOUTH, true);
  }
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  // The last trick at least was forced: 5 units of 40 ms each.
  EXPECT_LT(clicks, 13);
  EXPECT_NE(std::find(port.pauses.begin(), port.pauses.end(), 200L), port.pauses.end());
}

TEST_F(ControllerTest, FourComputerSeatsPlayTheDealToTheEndLeavingEachTrickInView) {
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  call_script = {"1S", "P", "P", "P"};
  fake_choose_call = scripted_call;
  controller.command(CM_START_BIDDING);
  // The opening lead follows the auction without a press; each completed
  // trick stays on the table, nothing running, until its display time is up.
  int shown = 0;
  while (port.step())
    if (port.timers.count(TIMER_TRICK_SHOWN)) {
      shown++;
      ASSERT_TRUE(port.posted.empty()) << "trick " << get_trick_number();
      EXPECT_GE(port.timers[TIMER_TRICK_SHOWN], TRICK_SHOWN_MIN_MS);
      for (int s = 0; s < 4; s++) EXPECT_TRUE(is_card_code(get_current_trick_card(s))) << get_trick_number();
    }
  EXPECT_EQ(shown, 12);
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_trick_number(), 12);
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
  EXPECT_FALSE(is_match_table_empty() && is_rubber_table_empty());
  EXPECT_TRUE(port.timers.empty());
}

// North deals; South (human) passes throughout from the box.
TEST_F(ControllerTest, TheOpeningLeadFollowsTheAuctionWhoeverLeads) {
  struct Case {
    std::vector<std::string> computer_calls;
    int leader;
  } cases[] = {{{"1S", "P", "P"}, EAST}, {{"P", "1S", "P", "P"}, SOUTH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(get_seat_name(c.leader));
    restart_deal(0);
    call_script = c.computer_calls;
    fake_choose_call = scripted_call;
    controller.command(CM_START_BIDDING);
    for (int round = 0; round < 4 && get_gstat() == GSTAT_AUCTION; round++) {
      port.run();
      if (port.box_open && get_bidder() == SOUTH) {
        port.box_call = call_text_code("P");
        controller.command(CM_BID_FROM_BOX);
      }
    }
    port.run();
    EXPECT_EQ(get_gstat(), GSTAT_PLAY);
    EXPECT_EQ(get_seat_to_play(), SOUTH);
    bool computer_led = c.leader != SOUTH;
    EXPECT_EQ(is_card_code(get_current_trick_card(c.leader)), computer_led);
  }
}

TEST_F(ControllerTest, AutoPlayRunsByTimerOneAndStopsAtTheEnd) {
  fake_choose_call = scripted_call;
  bid_and_open({"P", "1S", "P", "P", "P"});
  controller.command(CM_AUTO_PLAY);
  EXPECT_TRUE(controller.auto_play);
  EXPECT_EQ(port.timers[TIMER_AUTO_PLAY], 100);
  port.run();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_FALSE(controller.auto_play);
  EXPECT_EQ(port.timers.count(TIMER_AUTO_PLAY), 0u);
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);  // kinds given back
}

// The team sample of the installation as the source: its first deal comes,
// and there is none before it.
TEST_F(ControllerTest, PreviousDealAtTheFirstDealAsksForAnotherSource) {
  std::string folder = install.dir() + "/DATA/TEAM-TOURN";
  ASSERT_EQ(system(("mkdir -p " + folder + " && cp " ZB_SOURCE_DIR_PATH "/data/" + TEAM_SAMPLE_FILE + " " + folder).c_str()), 0);
  controller.command(CM_TEAM_SAMPLE);
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
  port.step();
  ASSERT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
  EXPECT_STREQ(get_deal_title(), "TM-01");
  port.posted_log.clear();
  controller.command(CM_PREV_DEAL);
  EXPECT_EQ(port.messages, std::vector<int>{87});
  EXPECT_EQ(port.posted_log, std::vector<int>{CM_MATCH_CONTROL});
}

TEST_F(ControllerTest, EndOfARunBeepsTwiceOneAndAHalfSecondsApart) {
  controller.deals_left = 1;
  controller.run_deals = 5;
  controller.StopAutoPlay(false);
  ASSERT_EQ(port.beeps.size(), 2u);
  EXPECT_EQ(port.beeps[1] - port.beeps[0], 1500);
  EXPECT_EQ(controller.run_deals, 0);
  EXPECT_TRUE(port.posted.empty());  // no new deal
  // Ended by the user in the middle of a run: no signal.
  controller.deals_left = 3;
  controller.run_deals = 5;
  controller.StopAutoPlay(true);
  EXPECT_EQ(port.beeps.size(), 2u);
  EXPECT_EQ(controller.deals_left, 0);
}

TEST_F(ControllerTest, RepeatWithBothAuctionChoicesRestartsTheDealTwiceLastWithItsAuction) {
  fake_choose_call = scripted_call;
  bid_and_open({"P", "1S", "P", "P", "P"});
  int calls = get_last_call_index();
  ASSERT_EQ(get_gstat(), GSTAT_LEAD_DUE);
  fake_journal.clear();
  controller.RunRepeat(REPEAT_OWN_PLAYERS | REPEAT_AUCTION | REPEAT_PLAY);
  EXPECT_EQ(count_notes("net_send_new_deal"), 2);
  // The second restart kept the auction: the contract stands and the lead is due.
  EXPECT_EQ(get_last_call_index(), calls);
  EXPECT_EQ(get_gstat(), GSTAT_LEAD_DUE);
}

// The computer's repetition with both choices, and the first use's choice
// (auction and automatic play) with the play after the same auction added:
// the auction stands and no new bidding is started.
TEST_F(ControllerTest, RepeatByTheComputerAfterTheSameAuctionKeepsIt) {
  fake_choose_call = scripted_call;
  for (int flags : {REPEAT_BY_COMPUTER | REPEAT_AUCTION | REPEAT_PLAY, REPEAT_AUTO_PLAY | REPEAT_AUCTION | REPEAT_PLAY}) {
    bid_and_open({"P", "1S", "P", "P", "P"});
    const int calls = get_last_call_index();
    ASSERT_EQ(get_gstat(), GSTAT_LEAD_DUE);
    port.posted.clear();
    port.posted_log.clear();
    controller.RunRepeat(flags);
    EXPECT_EQ(get_last_call_index(), calls) << flags;
    EXPECT_EQ(get_gstat(), GSTAT_LEAD_DUE) << flags;
    EXPECT_EQ(std::count(port.posted_log.begin(), port.posted_log.end(), (int)CM_START_BIDDING), 0) << flags;
    for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_COMPUTER) << s;
  }
}

TEST_F(ControllerTest, HintForAComputerSeatIsRefused) {
  fake_choose_call = scripted_call;
  bid_and_open({"1S", "P", "P", "P"});
  ASSERT_EQ(get_gstat(), GSTAT_LEAD_DUE);
  // East leads and is a computer.
  controller.command(CM_HINT);
  EXPECT_EQ(port.messages, std::vector<int>{115});
}

// A human's hint comes from the engine, not from a proposal left over from
// an earlier question: the call in the auction, the card on lead.
TEST_F(ControllerTest, HintForAHumanAsksTheEngine) {
  fake_choose_call = scripted_call;
  enter_gstat(GSTAT_AUCTION);
  call_script = {"P", "1S"};
  send_player_msg(NORTH, 21, "");
  send_player_msg(EAST, 21, "");
  ASSERT_EQ(get_bidder(), SOUTH);
  controller.command(CM_HINT);
  EXPECT_TRUE(has_note("find_bid 2 2 1 255"));
  bid_and_open({"P", "1S", "P", "P", "P"});
  ASSERT_EQ(get_seat_to_play(), SOUTH);
  controller.command(CM_HINT);
  EXPECT_TRUE(has_note("find_card 2 1 0"));
}

TEST_F(ControllerTest, EvaluationOpensForTheChosenSeatsOrTheSeatDue) {
  fake_choose_call = scripted_call;
  // In the auction no seat chosen means the bidder's own call.
  enter_gstat(GSTAT_AUCTION);
  controller.command(CM_EVALUATE);
  EXPECT_TRUE(port.asked.auction);
  EXPECT_EQ(port.asked.seat_to_play, 255);
  ASSERT_EQ(port.evaluations.size(), 1u);
  EXPECT_EQ(port.evaluations[0], "bid " + std::to_string(get_bidder()) + " " + std::to_string(get_bidder()));
  // South declares 1S; in the play the dummy is barred on both sides, a
  // choice of mode opens the card evaluation of the seat to play, no choice
  // the seat to play's hand beside its partner unless that is dummy.
  bid_and_open({"P", "P", "1S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), SOUTH);
  play_cards(2);
  ASSERT_EQ(get_gstat(), GSTAT_PLAY);
  port.evaluations.clear();
  port.answer.choice = 2;
  controller.command(CM_EVALUATE);
  EXPECT_EQ(port.asked.barred_first[0], NORTH);
  EXPECT_EQ(port.asked.barred_second[0], NORTH);
  int due = get_seat_to_play();
  port.answer.choice = 0;
  controller.command(CM_EVALUATE);
  port.answer.first = NORTH;
  port.answer.second = SOUTH;
  controller.command(CM_EVALUATE);
  std::vector<std::string> expected = {"card " + std::to_string(due) + " 2"};
  if (partner_of(due) != NORTH)
    expected.push_back("hand " + std::to_string(due) + " " + std::to_string(partner_of(due)));
  EXPECT_EQ(port.evaluations, expected);  // the dummy chosen first opens nothing
  // Cancelled, nothing opens.
  port.answer_ok = false;
  controller.command(CM_EVALUATE);
  EXPECT_EQ(port.evaluations, expected);
  // The card list of the seat due: a chosen mode opens its card evaluation.
  port.evaluations.clear();
  controller.command(CM_CARD_LIST);
  port.list_kind = 3;
  controller.command(CM_CARD_LIST);
  std::string seat = std::to_string(due);
  EXPECT_EQ(port.evaluations, (std::vector<std::string>{"list " + seat, "list " + seat, "card " + seat + " 3"}));
}

TEST_F(ControllerTest, SituationHelpTopicFollowsTheStateAndTheControlLine) {
  struct Row {
    int gstat, mode;
    bool review;
    const char* tag;
    const char* topic;
  } rows[] = {{1, 0, false, "", "ht-clean"},      {2, 0, false, "", "ht-deal"},
              {3, 0, false, "MDNA", "ht-bid-MDNA"}, {3, 2, false, "", "ht-bid-m"},
              {4, 0, false, "", "ht-endbid"},     {7, 0, false, "", "ht-pre-over"},
              {8, 0, true, "", "ht-over-rev"},    {8, 0, false, "", "ht-over-s"},
              {9, 0, false, "MDNA", ""}};
  for (const Row& r : rows) {
    char topic[80];
    situation_help_topic(r.gstat, r.mode, r.review, r.tag, topic, sizeof topic);
    EXPECT_STREQ(topic, r.topic) << r.gstat << " " << r.tag;
  }
  enter_gstat(GSTAT_AUCTION);
  port.tag = "MDNA";
  controller.command(CM_SITUATION_HELP);
  // A control line state without a topic of its own: the situation's topic.
  port.tag = "IS";
  controller.command(CM_SITUATION_HELP);
  EXPECT_EQ(port.topics, (std::vector<std::string>{"ht-bid-MDNA", "ht-bid"}));
  // The installed help files know the auction's own topic in every language.
  set_install_dir(ZB_ROOT_PATH);
  for (int language = 0; language < 6; language++) {
    set_language(get_language_key(language), nullptr);
    end_file_language();
    EXPECT_TRUE(general_help_has_topic("ht-bid-MDNA")) << language;
    EXPECT_TRUE(general_help_has_topic("HT-BID")) << language;
    EXPECT_FALSE(general_help_has_topic("ht-bid-IS")) << language;
    EXPECT_FALSE(general_help_has_topic("ht-bi")) << language;
  }
  set_language("EN", nullptr);
  end_file_language();
  // Back to the test's own copy: what the fixture saves at its end goes there.
  set_install_dir(install.dir().c_str());
}

TEST_F(ControllerTest, ClosedRoomMatchComparesWithTheClosedRoomOverSixteenBoards) {
  set_comparison_params(0, 0);
  controller.command(CM_CLOSED_ROOM_MATCH);
  EXPECT_EQ(get_comparison(), 0);
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
  EXPECT_EQ(get_comparison_param2(), CLOSED_ROOM_MATCH_BOARDS);
  EXPECT_EQ(port.posted_log, std::vector<int>{CM_NEXT_DEAL});
}

}  // namespace

TEST_F(ControllerTest, EnteredDealsAskForEachDealAndACancelLeavesNoDeal) {
  port.entries = {true, false};
  controller.CmEnteredDeals();
  port.run();
  // The source changes and the next deal is typed in: North holds the
  // entered cards, the rest is dealt around them.
  EXPECT_EQ(port.entry_count, 1);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_ENTERED);
  EXPECT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
  for (int card = 48; card < 52; card++) EXPECT_EQ(get_card_owner(card), NORTH) << card;
  // The next deal asks again; cancelled, no deal is shown.
  controller.command(CM_NEXT_DEAL);
  EXPECT_EQ(port.entry_count, 2);
  EXPECT_EQ(get_gstat(), GSTAT_NO_DEAL);
}

TEST_F(ControllerTest, EnteredDealsCancelledAtOnceLeaveTheGameAsItWas) {
  controller.command(CM_START_BIDDING);
  port.run();
  int source = get_deal_source(nullptr, 0), calls = get_last_call_index();
  int dealer = get_dealer(), vulnerability = get_vulnerability();
  port.entries = {false};
  controller.CmEnteredDeals();
  port.run();
  EXPECT_EQ(port.entry_count, 1);
  EXPECT_EQ(get_deal_source(nullptr, 0), source);
  EXPECT_EQ(get_gstat(), GSTAT_AUCTION);
  EXPECT_EQ(get_last_call_index(), calls);
  EXPECT_EQ(get_dealer(), dealer);
  EXPECT_EQ(get_vulnerability(), vulnerability);
}

TEST_F(ControllerTest, NewMatchDealsAfreshInImpsOverItsLength) {
  set_scoring_kind(SCORING_MP, 'P');
  set_comparison(1, 'P');
  controller.StartNewMatch(8);
  port.run();
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
  EXPECT_EQ(get_comparison(), 2);
  EXPECT_EQ(get_comparison_param2(), 8);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_GENERATOR);
  EXPECT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
}
