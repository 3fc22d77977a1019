// Contract scores, the entry of a finished deal and the rubber table.
#include <string>

#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "tests/core/core_fixture.h"

namespace {

// The scoring kind, the sheets and the deal counters live behind free functions, not in this
// fixture, so state is reset before and after a test to keep one from colouring the next.
class ScoreTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    reset_score_state();
  }
  void TearDown() override { reset_score_state(); }

  // The double state is a factor: 1 undoubled, 2 doubled, 4 redoubled. Strain CALL_PASS with level
  // 0 and declarer NONE stands for a passed-out deal.
  static void set_contract(int declarer, int level, int strain, int double_state) {
    set_declarer(declarer);
    set_contract_level(level);
    set_contract_strain(strain);
    set_double_state(double_state);
  }

  // Passing true as the last argument only computes the score and leaves the sheet alone. The
  // result is seen from declarer's side, so a contract that goes down gives a negative number
  // whichever side declared.
  static int evaluate(int declarer, int level, int strain, int double_state, int tricks,
                      bool vulnerable) {
    set_contract(declarer, level, strain, double_state);
    return enter_to_match_table(vulnerable, tricks, true);
  }

  // A finished deal, entered into the sheet.
  static int finish(int declarer, int level, int strain, int double_state, int tricks) {
    // Going through GSTAT_DEAL_SHOWN to GSTAT_OVER clears the mark that the deal has been entered.
    // Without this change of state a second finish() in the same test would return the score kept
    // from the first.
    set_gstat(GSTAT_DEAL_SHOWN);
    set_contract(declarer, level, strain, double_state);
    set_gstat(GSTAT_OVER);
    return enter_to_match_table(0, tricks, false);
  }

  // North holds the four aces and the spade king, queen and jack.
  static void deal_north_honours() {
    reset_cards(false, 255);
    for (int c = 0; c < 52; c++) {
      // Rank 12 is the ace and 9 the jack, so seven cards go to North. The others stay with
      // known_owner, which means the hands need not hold 13 cards each.
      bool north = card_rank(c) == 12 || (card_suit(c) == SPADES && card_rank(c) >= 9);
      give_card_to_seat(north ? NORTH : known_owner(c), c);
    }
  }

  // The counts in the last row are running totals, so summing from index 0 up to them covers the
  // whole sheet. At least one row must exist, or the index would be -1.
  static int rubber_sum(int side) {
    const RubberTable* r = get_rubber_table();
    const RubberRow& row = r->rows[r->row_count - 1];
    int sum = 0;
    for (int i = 0; i < row.above_count[side]; i++) sum += r->above[side][i].points;
    for (int i = 0; i < row.below_count[side]; i++) sum += r->below[side][i].points;
    return sum;
  }
};

// The field tricks is the total declarer took, not the number over or under the contract; variant
// is handed to set_sim_scoring.
struct ScoreCase {
  const char* name;
  int level, strain, double_state, tricks;
  bool vulnerable;
  int variant;
  int expected;
};

TEST_F(ScoreTest, ContractScoresInTeamScoring) {
  // Variant 0 follows duplicate scoring. 2S doubled and made is 2 * 60 + 300 for game + 50 = 470,
  // redoubled it is 240 + 300 + 100 = 640, and 6C vulnerable is 120 + 500 + 750 = 1370. The same
  // contract is repeated with another variant to show where the values part.
  const ScoreCase cases[] = {
      {"3NT= nv", 3, NOTRUMP, 1, 9, false, 0, 400},
      {"3NT= vul", 3, NOTRUMP, 1, 9, true, 0, 600},
      {"1NT+1", 1, NOTRUMP, 1, 8, false, 0, 120},
      {"2S x=", 2, SPADES, 2, 8, false, 0, 470},
      {"2S xx=", 2, SPADES, 4, 8, false, 0, 640},
      {"2S x+1 vul", 2, SPADES, 2, 9, true, 0, 870},
      {"4H x-4 nv", 4, HEARTS, 2, 6, false, 0, -800},
      {"4H x-4 vul", 4, HEARTS, 2, 6, true, 0, -1100},
      {"4H x-4 nv variant 1", 4, HEARTS, 2, 6, false, 1, -600},
      {"4H xx-4 vul", 4, HEARTS, 4, 6, true, 0, -2200},
      {"6C= vul variant 2", 6, CLUBS, 1, 12, true, 2, 1030},
      {"6C= vul", 6, CLUBS, 1, 12, true, 0, 1370},
      {"6C= vul variant 1", 6, CLUBS, 1, 12, true, 1, 1120},
      {"7NT= vul", 7, NOTRUMP, 1, 13, true, 0, 2220},
      {"2D+2", 2, DIAMONDS, 1, 10, false, 0, 130},
      {"5D-1 vul variant 1", 5, DIAMONDS, 1, 10, true, 1, -100},
      {"5D-3 vul variant 1", 5, DIAMONDS, 1, 8, true, 1, -240},
  };
  for (const ScoreCase& c : cases) {
    // The variant persists between calls, so it is set anew for each case and put back to 0 after
    // the loop.
    set_sim_scoring(c.variant);
    EXPECT_EQ(evaluate(SOUTH, c.level, c.strain, c.double_state, c.tricks, c.vulnerable),
              c.expected)
        << c.name;
  }
  set_sim_scoring(0);
  // A passed-out deal scores 0 even with the vulnerable flag set.
  set_contract(NONE, 0, CALL_PASS, 1);
  EXPECT_EQ(enter_to_match_table(1, 0, true), 0);
}

TEST_F(ScoreTest, NoSlamBonusInMiniBridge) {
  // In game mode 2 the small slam earns 190 for tricks and 300 for game; with the usual 500 for
  // the slam it would be 990.
  set_game_mode(2);
  EXPECT_EQ(evaluate(SOUTH, 6, NOTRUMP, 1, 12, false), 490);
}

TEST_F(ScoreTest, FinishedDealIsEnteredOnce) {
  set_deal_title("b1", false);
  EXPECT_EQ(finish(NORTH, 3, NOTRUMP, 1, 9), 400);
  // Later callers of the same deal get the kept score, whatever the tricks.
  EXPECT_EQ(enter_to_match_table(0, 5, false), 400);
  // Evaluation bypasses the kept score: 3NT with 5 tricks is four down at 50 each. The 400 in the
  // sheet is unaffected, as the board's result below shows.
  EXPECT_EQ(enter_to_match_table(0, 5, true), -200);
  ASSERT_NE(get_match_table(), nullptr);
  EXPECT_EQ(get_match_table()->board_count, 1);
  EXPECT_EQ(get_match_table()->boards[0].result[0].score, 400);
  // A new game state clears the mark: the next deal is entered again.
  set_gstat(GSTAT_DEAL_SHOWN);
  set_gstat(GSTAT_OVER);
  EXPECT_EQ(enter_to_match_table(0, 8, false), -50);
}

TEST_F(ScoreTest, ScriptedRubberWithHonoursGamesAndBonus) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  deal_north_honours();
  // Evaluating gives 120 for the tricks plus 400 for the game. An entry into the rubber sheet
  // returns the trick points alone, as the 3NT further down shows with 500 evaluated and 100
  // entered.
  EXPECT_EQ(evaluate(EAST, 4, HEARTS, 1, 10, false), 520);  // game bonus while evaluating

  // North 4S=: four spade honours count, the aces do not in a suit contract.
  EXPECT_EQ(finish(NORTH, 4, SPADES, 1, 10), 120);
  RubberTable* r = get_rubber_table();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->row_count, 1);
  EXPECT_EQ(r->above[0][0].points, 100);
  EXPECT_NE(std::string(r->above[0][0].text).find(": 4 honours"), std::string::npos);
  EXPECT_EQ(r->below[0][0].points, 120);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. The star marks a contract that completed a game.
  EXPECT_EQ(std::string(r->below[0][0].text).rfind("* N ", 0), 0u);
  EXPECT_EQ(r->game_won[0], 1);
  // The value is a bit mask: 1 for N/S, 2 for E/W, hence 3 when both sides have a game.
  EXPECT_EQ(get_rubber_vulnerability(), 1);

  // East 2H+0: a part score of E/W, no star.
  EXPECT_EQ(finish(EAST, 2, HEARTS, 1, 8), 60);
  EXPECT_EQ(r->below[1][0].points, 60);
  EXPECT_EQ(std::string(r->below[1][0].text).rfind("E ", 0), 0u);
  EXPECT_EQ(get_partscore(1), 60);

  // West 1NT doubled two down: the defenders score the penalty, and North,
  // defending, still scores the four aces in notrump.
  EXPECT_EQ(finish(WEST, 1, NOTRUMP, 2, 5), -300);
  // Honours are written before the penalty of the same deal, so the aces take index 1 and the 300
  // (100 + 200 for two doubled undertricks, not vulnerable) index 2.
  EXPECT_EQ(r->above[0][1].points, 150);
  EXPECT_NE(std::string(r->above[0][1].text).find(": 4 aces"), std::string::npos);
  EXPECT_EQ(r->above[0][2].points, 300);
  EXPECT_NE(std::string(r->above[0][2].text).find(": 2 undertricks"), std::string::npos);

  // South 3NT=: the second game of N/S ends the rubber; E/W without a game.
  EXPECT_EQ(evaluate(SOUTH, 3, NOTRUMP, 1, 9, false), 100 + 400);
  EXPECT_EQ(finish(SOUTH, 3, NOTRUMP, 1, 9), 100);
  EXPECT_EQ(r->finished, 1);
  const RubberRow& last = r->rows[r->row_count - 1];
  EXPECT_EQ(r->above[0][last.above_count[0] - 1].points, 700);
  EXPECT_STREQ(r->above[0][last.above_count[0] - 1].text, "rubber bonus");
  // In order of entry: spade honours, 4S, aces against 1NT, the penalty, aces again in 3NT, 3NT
  // itself and the bonus.
  EXPECT_EQ(get_rubber_points(0), 100 + 120 + 150 + 300 + 150 + 100 + 700);
  EXPECT_EQ(get_rubber_points(1), 60);
  int ns, ew;
  get_rubber_totals(&ns, &ew);
  // The finished rubber is carried to the totals as a difference credited to the side that is
  // ahead, so E/W get 0 and not their own 60. Vulnerability and part scores are cleared with it.
  EXPECT_EQ(ns, 1620 - 60);
  EXPECT_EQ(ew, 0);
  EXPECT_EQ(get_rubber_vulnerability(), 0);
  EXPECT_EQ(get_partscore(0), 0);

  // The next entry starts a new rubber.
  reset_cards(false, 255);
  deal_known_deal();
  EXPECT_EQ(finish(EAST, 1, CLUBS, 1, 7), 20);
  // The sheet starts over with one row, while the totals still hold the 1560 of the finished
  // rubber.
  EXPECT_EQ(r->row_count, 1);
  EXPECT_EQ(r->finished, 0);
  EXPECT_EQ(r->game_won[0], 0);
  EXPECT_EQ(get_rubber_points(1), 20);
  get_rubber_totals(&ns, &ew);
  EXPECT_EQ(ns, 1560);
}

TEST_F(ScoreTest, SecondGameAfterOpponentsGameGivesFiveHundred) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  finish(NORTH, 4, SPADES, 1, 10);
  finish(EAST, 3, NOTRUMP, 1, 9);
  EXPECT_EQ(get_rubber_vulnerability(), 3);
  finish(SOUTH, 5, CLUBS, 1, 11);
  const RubberTable* r = get_rubber_table();
  EXPECT_EQ(r->finished, 1);
  int rows = r->rows[r->row_count - 1].above_count[0];
  EXPECT_EQ(r->above[0][rows - 1].points, 500);
  int ns, ew;
  get_rubber_totals(&ns, &ew);
  // N/S score 120 + 100 for their two games and 500 for the rubber, less the 100 of the 3NT by
  // E/W: 620. The sum has no honours, since this test does not deal North the special hand.
  EXPECT_EQ(ns, 120 + 100 + 500 - 100);
}

// A long session stores each text once: rubber after rubber, the table's
// texts stay at the count of the first rubbers.
TEST_F(ScoreTest, LongRubberSessionStoresEachTextOnce) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  deal_north_honours();
  struct Deal { int declarer, level, strain, double_state, tricks; };
  const Deal deals[] = {{NORTH, 4, SPADES, 1, 10}, {EAST, 2, HEARTS, 1, 8},
                        {WEST, 1, NOTRUMP, 2, 5}, {SOUTH, 3, NOTRUMP, 1, 9}};
  int warm = 0;
  for (int round = 0; round < 60; round++) {
    for (const Deal& d : deals) finish(d.declarer, d.level, d.strain, d.double_state, d.tricks);
    // The four deals make one complete rubber per round. Ten rounds give the recurring texts time
    // to appear; the 50 that follow must not add another.
    if (round == 9) warm = count_score_texts();
  }
  EXPECT_GT(warm, 0);
  EXPECT_EQ(count_score_texts(), warm);
  // Equal texts must share one pointer. This comes after the count is compared, because storing a
  // new text could raise it.
  const char* a = store_score_text("0 3 4 1 10");
  EXPECT_EQ(store_score_text("0 3 4 1 10"), a);
  EXPECT_STREQ(a, "0 3 4 1 10");
}

TEST_F(ScoreTest, CompactionKeepsTheSheetWithinItsLimits) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  for (int i = 0; i < 30; i++) finish(EAST, 1, CLUBS, 2, 6);  // 100 to N/S each time
  const RubberTable* r = get_rubber_table();
  // Thirty entries exceed these limits, so older ones are merged into the first entry above the
  // line. The sum over the remaining entries must still be 30 * 100.
  EXPECT_LE(r->row_count, 16);
  const RubberRow& last = r->rows[r->row_count - 1];
  EXPECT_LE(last.above_count[0], 13);
  EXPECT_STREQ(r->above[0][0].text, "bonusses of first hands");
  EXPECT_EQ(rubber_sum(0), 3000);
  EXPECT_EQ(get_rubber_points(0), 3000);

  // Part scores of both sides: finished games collapse, nothing overflows.
  for (int i = 0; i < 40; i++) {
    // A deal brings 20 points, so a side needs five of them for a game while the other side's part
    // scores take up room too. The limits are checked after each deal, since an overflow could be
    // gone again by the end.
    finish(i % 2 ? EAST : NORTH, 1, CLUBS, 1, 7);
    r = get_rubber_table();
    ASSERT_LE(r->row_count, RUBBER_ROWS_MAX);
    const RubberRow& row = r->rows[r->row_count - 1];
    for (int s = 0; s < 2; s++) {
      ASSERT_LE(row.above_count[s], RUBBER_ABOVE_MAX);
      ASSERT_LE(row.below_count[s], RUBBER_BELOW_MAX);
    }
  }
}

TEST_F(ScoreTest, RepeatedDealCounters) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  finish(NORTH, 2, SPADES, 1, 8);
  // The next entry takes the place of the last one: 60 + 30 = 90 in a single row. Appending it
  // would give two rows and 150.
  set_replace_score_entry();
  finish(NORTH, 2, SPADES, 1, 9);
  const RubberTable* r = get_rubber_table();
  EXPECT_EQ(r->row_count, 1);
  EXPECT_EQ(get_rubber_points(0), 90);
  count_down_deal_counters();
  count_down_deal_counters();
  set_no_score_entry();
  // The score is still returned to the caller, but the sheet stays as it was: no new row and no
  // game for N/S.
  EXPECT_EQ(finish(NORTH, 4, SPADES, 1, 10), 120);
  EXPECT_EQ(r->row_count, 1);
  EXPECT_EQ(r->game_won[0], 0);
  EXPECT_EQ(get_no_score_entry(), 2);
  count_down_deal_counters();
  EXPECT_EQ(get_no_score_entry(), 1);
}

TEST_F(ScoreTest, ReplacingTheRubberEndTakesBackItsTotal) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  finish(NORTH, 4, SPADES, 1, 10);
  finish(NORTH, 4, SPADES, 1, 10);
  int ns, ew;
  get_rubber_totals(&ns, &ew);
  EXPECT_EQ(ns, 940);
  // Replacing the last deal must first undo the 940 (120 + 120 + 700) already carried to the
  // totals. The corrected rubber is 120 + 150 + 700 = 970; without the undoing the totals would
  // add up to 1910.
  set_replace_score_entry();
  finish(NORTH, 4, SPADES, 1, 11);
  get_rubber_totals(&ns, &ew);
  EXPECT_EQ(ns, 970);
}

TEST_F(ScoreTest, UserEntries) {
  // A lambda without captures can reach a static local. It keeps its value between runs of the
  // test in one process, hence the explicit 0.
  static int redraws;
  redraws = 0;
  window_hooks.redraw_score_windows = [] { redraws++; };
  enter_rubber_score(0, 100);  // not rubber scoring: ignored
  EXPECT_EQ(get_rubber_table(), nullptr);
  set_scoring_kind(SCORING_RUBBER, 'P');
  enter_rubber_score(0, 120);
  // A negative amount goes to the other side above the line, so -200 for E/W becomes 200 for N/S.
  // The positive 120 before it went below the line and made a game.
  enter_rubber_score(1, -200);
  const RubberTable* r = get_rubber_table();
  EXPECT_EQ(r->row_count, 2);
  EXPECT_EQ(r->game_won[0], 1);
  EXPECT_STREQ(r->below[0][0].text, "entered");
  EXPECT_EQ(r->above[0][0].points, 200);
  EXPECT_EQ(get_vulnerability(), 1);
  EXPECT_EQ(redraws, 2);
}

TEST_F(ScoreTest, ScoringKindChanges) {
  set_deal_title("b1", false);
  finish(NORTH, 3, NOTRUMP, 1, 9);
  EXPECT_FALSE(is_match_table_empty());
  set_scoring_kind(SCORING_MP, 'C');
  EXPECT_EQ(get_match_table(), nullptr);
  set_scoring_kind(SCORING_RUBBER, 'U');  // the command line fixed the kind
  EXPECT_EQ(get_scoring_kind(), SCORING_MP);
  // The kind fixed by 'C' withstands one 'U' change only, so the identical call now succeeds.
  set_scoring_kind(SCORING_RUBBER, 'U');
  EXPECT_EQ(get_scoring_kind(), SCORING_RUBBER);
  set_scoring_kind(SCORING_IMP, 'I');
  EXPECT_EQ(get_initial_scoring_kind(), SCORING_IMP);
  set_game_mode(2);
  // Game mode 2 does not take rubber scoring, so the kind stays at IMP.
  set_scoring_kind(SCORING_RUBBER, 'P');
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
  select_second_score_table();
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
  select_main_score_table();
}

}  // namespace
