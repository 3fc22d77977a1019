/*
 * Checks that a finished deal can be stepped through again and ends in the same state as the
 * original. Each replay test first bids and plays a deal through the fixture, keeps the results it
 * needs, then drives the replay to its end while collecting steps and pauses. The game is rebuilt
 * in the same global state the deal was played in, so anything to be compared must be read before
 * the replay starts. Separate checks cover the numbering of calls and the text made for a step.
 */
#include <string>
#include <vector>

#include "game/replay_steps.h"
#include "core/texts.h"
#include "tests/game/game_fixture.h"

namespace {

class ReplayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_replay_state();
  }

  // Record of the original play: cards by trick and seat.
  std::vector<int> played_cards() {
    // Ordered by trick, then seat, so equal lists mean that each seat played the same card to each
    // trick.
    std::vector<int> cards;
    for (int t = 0; t < 13; t++)
      for (int s = 0; s < 4; s++) cards.push_back(get_trick_record(t)->card[s]);
    return cards;
  }

  // Runs the replay to its end; collects every step and pause.
  void run(bool fast, const bool seats[4], bool calls, bool cards) {
    start_replay_steps(calls, cards, seats);
    EXPECT_TRUE(is_replay_active());
    EXPECT_TRUE(is_silent_replay());
    // The bound turns a replay that never ends into a failed expectation below instead of a hang.
    // Announced cards take two steps each, so a checked deal needs more than 52 rounds.
    for (int guard = 0; guard < 200; guard++) {
      ReplayStep step;
      int pause = next_replay_step(fast, &step);
      // Stored before the pause is tested, so the finishing step, whose pause is 0, is also in the
      // list.
      steps.push_back(step);
      pauses.push_back(pause);
      if (pause == 0) break;
    }
    EXPECT_FALSE(is_replay_active());
    EXPECT_FALSE(is_silent_replay());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().state, REPLAY_FINISHED);
  }

  int count(int kind, int state) {
    int n = 0;
    for (const ReplayStep& s : steps)
      if (s.kind == kind && s.state == state) n++;
    return n;
  }

  // Parallel to pauses: entry i of both comes from the same call. Nothing clears them, so a test
  // can call run only once.
  std::vector<ReplayStep> steps;
  std::vector<int> pauses;
};

TEST_F(ReplayTest, CallIndexMapping) {
  struct Row { int code, index; };
  // Bids count five to a level: 0x34 gives (3 - 1) * 5 + 4 = 14, and 0x74 gives 34, the last bid
  // before pass at 35. Index 38 has no call on the way back.
  const Row rows[] = {{0x34, 14}, {CALL_PASS, 35}, {0x85, 36}, {0x80, 38}, {0x10, 0}, {0x74, 34}};
  for (const Row& r : rows) EXPECT_EQ(call_code_to_index(r.code), r.index) << r.code;
  EXPECT_EQ(call_index_to_code(14), 0x34);
  EXPECT_EQ(call_index_to_code(36), CALL_DOUBLE);
  EXPECT_EQ(call_index_to_code(38), NONE);
}

TEST_F(ReplayTest, UncheckedReplayRepeatsTheWholeDeal) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  play_cards(52);
  end_play();
  std::vector<int> original = played_cards();
  int tricks = count_declarer_tricks();
  const bool none[4] = {};
  run(false, none, true, true);
  // The first call does all ten calls and the lead; then one card per call.
  EXPECT_EQ(steps.size(), 53u);
  EXPECT_EQ(steps[0].kind, REPLAY_CARD);
  EXPECT_EQ(steps[0].index, 0);
  EXPECT_EQ(count(REPLAY_CARD, REPLAY_DONE), 52);
  for (size_t i = 0; i + 1 < pauses.size(); i++) EXPECT_EQ(pauses[i], REPLAY_PAUSE_STEP);
  EXPECT_EQ(get_last_call_index(), 9);
  EXPECT_EQ(played_cards(), original);
  EXPECT_EQ(count_declarer_tricks(), tricks);
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(count_notes("check_user"), 0);
}

TEST_F(ReplayTest, PassedOutDealReplaysItsPasses) {
  bid_and_open({"P", "P", "P", "P"});
  ASSERT_EQ(get_gstat(), GSTAT_OVER);
  const bool all[4] = {true, true, true, true};
  fake_journal.clear();
  // All seats are selected but call checking is off, and there are no cards, so only the finishing
  // step remains.
  run(true, all, false, true);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(get_last_call_index(), 3);
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(count_notes("find_card"), 0);
  EXPECT_EQ(count_notes("check_user"), 0);
}

TEST_F(ReplayTest, ClaimAfterTrickSevenWithCheckedDeclarer) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), SOUTH);
  play_cards(28);
  int won = count_declarer_tricks_before();
  claim_remaining_tricks(4);
  end_by_claim(false);
  int tricks = count_declarer_tricks();
  ASSERT_EQ(tricks, won + 4);
  // Only South is selected, yet North's cards are graded too, because declarer also plays dummy's:
  // 7 tricks times 2 hands gives 14.
  const bool south[4] = {false, false, true, false};
  fake_journal.clear();
  run(false, south, true, true);
  // South's two calls and the 14 cards of North and South are announced
  // first, then graded; the other calls and cards are not.
  EXPECT_EQ(count(REPLAY_CALL, REPLAY_ANNOUNCED), 2);
  EXPECT_EQ(count(REPLAY_CARD, REPLAY_ANNOUNCED), 14);
  EXPECT_EQ(count(REPLAY_CARD, REPLAY_DONE), 28);
  EXPECT_EQ(count_notes("check_user_bid"), 2);
  EXPECT_EQ(count_notes("check_user_card"), 14);
  EXPECT_EQ(count_notes("check_user_claim 4"), 1);
  for (size_t i = 0; i < steps.size(); i++) {
    EXPECT_EQ(pauses[i] == REPLAY_PAUSE_ANNOUNCED, steps[i].state == REPLAY_ANNOUNCED) << i;
  }
  // The last step is the finish, so the claim is the one before it. Its value is declarer's total,
  // while its text holds the 4 tricks claimed.
  const ReplayStep& claim = steps[steps.size() - 2];
  EXPECT_EQ(claim.kind, REPLAY_CLAIM);
  EXPECT_EQ(claim.value, tricks);
  EXPECT_STREQ(claim.text, "claim 4");
  EXPECT_EQ(count_declarer_tricks(), tricks);
  EXPECT_EQ(get_gstat(), GSTAT_OVER);

  char line[64];
  EXPECT_EQ(std::string(format_replay_step(line, sizeof line, &claim, true)),
            "#08 claim " + std::to_string(tricks) + " " + get_fixed_text(176));
  // Index 5 is the second card of the second trick: 5 / 4 + 1 = 2.
  ReplayStep card = {REPLAY_ANNOUNCED, REPLAY_CARD, 5, (int16_t)card_code(8, HEARTS), 0, ""};
  EXPECT_EQ(std::string(format_replay_step(line, sizeof line, &card, true)),
            std::string("#02 \\s") + get_strain_text(HEARTS)[0] + "10 " + get_fixed_text(175));
  ReplayStep pass = {REPLAY_DONE, REPLAY_CALL, 5, CALL_PASS, 0, ""};
  EXPECT_EQ(std::string(format_replay_step(line, sizeof line, &pass, false)),
            std::string("E:") + get_call_text(CALL_PASS, 'h'));
  // State 7 is no known state, so the number itself is printed.
  ReplayStep bid = {7, REPLAY_CALL, 6, (int16_t)make_call(4, SPADES), 0, ""};
  EXPECT_EQ(std::string(format_replay_step(line, sizeof line, &bid, true)),
            std::string("#2 ") + get_call_text(make_call(4, SPADES), 'h') + " ?as7");
  // The end of the replay reads as its state alone.
  ReplayStep end = {REPLAY_FINISHED, 0, 0, 0, 0, ""};
  EXPECT_STREQ(format_replay_step(line, sizeof line, &end, true), get_fixed_text(177));
  set_language("DE", nullptr);
  end_file_language();
  EXPECT_EQ(std::string(format_replay_step(line, sizeof line, &claim, false)),
            "#08 Claim " + std::to_string(tricks));
}

}  // namespace
