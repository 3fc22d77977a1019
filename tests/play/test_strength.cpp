/*
 * Checks the strength record kept for each side and what follows from it: its text forms, its
 * origins and change flag, the budgets given to the analysis, and the score for a number of
 * tricks. The tests write through the text reader or the setter and read back by side and origin
 * letter. Records and the flag carry over from call to call, so the order of steps inside a test
 * matters.
 */
#include <cstring>

#include "play/strength.h"
#include "tests/play/play_fixture.h"

namespace {

class StrengthTest : public PlayTest {};

TEST_F(StrengthTest, TextFormsAreReadDerivedAndWritten) {
  struct Case {
    const char* text;
    // Deals are held between 15 and 200, so "7" gives 15 and "250" gives 200. A c of 30 is not
    // taken, and the 18 that goes with 60 deals stays.
    int deals, c, q, r, t, all_default;
    const char* form1;
  } cases[] = {
      {"45", 45, 14, 4, 0, 1, 1, "45"},
      {"100,c12,q9,r0", 100, 12, 9, 0, 1, 0, "100,c12,q9,r0,t1"},
      {"7", 15, 7, 0, 0, 1, 1, "15"},
      {"250", 200, 18, 8, 1, 1, 1, "200"},
      {"0", 60, 18, 7, 0, 1, 1, "60"},  // deals kept
      {"60,c30", 60, 18, 7, 0, 1, 1, "60"},
      {"60", 60, 18, 7, 0, 1, 1, "60"},
      {"60,c18,q7,t0", 60, 18, 7, 0, 0, 0, "60,c18,q7,r0,t0"},
      {"  50.C10.Q3.R2.T0", 50, 10, 3, 2, 0, 0, "50,c10,q3,r2,t0"},
      {"60,x5", 60, 1, 7, 0, 1, 0, "60,c1,q7,r0,t1"},  // another letter reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    parse_play_strength(1, c.text, 9, 'U');
    const play_strength* s = get_play_strength(1, 'U');
    EXPECT_EQ(s->deals, c.deals);
    EXPECT_EQ(s->c, c.c);
    EXPECT_EQ(s->q, c.q);
    EXPECT_EQ(s->r, c.r);
    EXPECT_EQ(s->t, c.t);
    EXPECT_EQ(s->all_default, c.all_default);
    char out[PLAY_TEXT_SIZE];
    EXPECT_STREQ(format_play_strength(out, s, 1, ','), c.form1);
    // Form 0 never writes t; form 2 always all five.
    EXPECT_EQ(strstr(format_play_strength(out, s, 0, ','), ",t"), nullptr);
    EXPECT_NE(strstr(format_play_strength(out, s, 2, '.'), ".t"), nullptr);
    // Puts 60 deals back after every row: the "0" row expects these, not the 200 left by the row
    // before it.
    parse_play_strength(1, "60,c18,q7,r0,t1", 9, 'U');
  }
}

TEST_F(StrengthTest, OriginsAndChangeFlag) {
  EXPECT_EQ(swap_strength_changed(0), 1);  // a new log writes every line
  const play_strength* initial = get_play_strength(0, 'I');
  EXPECT_EQ(initial->deals, 60);
  EXPECT_EQ(initial->q, 6);
  EXPECT_EQ(get_largest_3n_limit(), 90);

  set_user_play_info_player(2);
  play_strength p = {30, -1, -1, -1, 9, 0};
  set_play_strength(0, &p, 'P');
  // The first swap left the flag at 0 and the 'P' write does not raise it; the 'I' write below
  // does.
  EXPECT_EQ(swap_strength_changed(0), 0);
  EXPECT_EQ(get_user_play_info_player(), 255);
  EXPECT_EQ(get_play_strength(0, 'I')->deals, 60);
  EXPECT_EQ(get_strength_3n_limit(0), 90);
  EXPECT_EQ(get_largest_3n_limit(), 180);  // the other side still has 60

  // Here -2 keeps the value held, while the -1 above had it derived from the deals.
  play_strength keep = {120, -2, -2, 5, 9, 0};
  set_play_strength(0, &keep, 'I');
  EXPECT_EQ(swap_strength_changed(0), 1);
  const play_strength* now = get_play_strength(0, 'I');
  EXPECT_EQ(now->deals, 120);
  EXPECT_EQ(now->c, 12);  // kept from the 30-deal record (12)
  EXPECT_EQ(now->q, 0);
  EXPECT_EQ(now->r, 5);
  EXPECT_EQ(get_largest_3n_limit(), 360);
}

TEST_F(StrengthTest, AnalysisBudgetForAGameContract) {
  contract(SOUTH, 4, SPADES);
  parse_play_strength(0, "60", 9, 'U');
  set_analysis_budget(0, 0, 0, 1, 0);
  // The first choices are q: 7 for 60 deals, and 0 for the 15 deals below.
  std::vector<std::string> expected = {"set_r_budget 36 0 0", "set_first_choices 7", "set_trick_rm_alpha 5 1",
                                       "set_simul_budget 34 0 0"};
  EXPECT_EQ(fake_journal, expected);

  // A low strength late in a part score: the trick lowers nothing below 2.
  fake_journal.clear();
  contract(SOUTH, 2, HEARTS);
  parse_play_strength(0, "15,c1", 9, 'U');
  set_analysis_budget(0, 5, 0, 0, 0);
  expected = {"set_r_budget 2 5 0", "set_first_choices 0", "set_trick_rm_alpha 3 0", "set_simul_budget 4 5 0"};
  EXPECT_EQ(fake_journal, expected);
}

TEST_F(StrengthTest, TricksScoreExtendsBeyondTheTable) {
  int32_t scores[14];
  for (int k = 0; k < 14; k++) scores[k] = -500 + 50 * k;
  scores[12] = 680;
  scores[13] = 710;
  set_tricks_scores(scores);
  // Past either end the last step goes on: 710 - 680 = 30 gives 740 for 14 tricks, and 50 below
  // -500 gives -550 for -1.
  EXPECT_EQ(get_tricks_score(14), 740);
  EXPECT_EQ(get_tricks_score(13), 710);
  EXPECT_EQ(get_tricks_score(-1), -550);
}

}  // namespace
