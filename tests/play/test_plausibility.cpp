/*
 * Checks how playing rules turn into score changes for the cards a seat may play. A typical test
 * deals the hands, sets the seat, the trick and the cards on the table, enters the candidates,
 * then runs suit_stage and, where card rules are wanted, card_plausis after it. The effect is read
 * back by card and rule label, with 0 for a label that was not set. Two tests at the end also run
 * a solver on the same cards, to hold a rule's verdict against the tricks really lost.
 */
#include <functional>
#include <string>

#include "play/plausibility.h"
#include "play/views.h"
#include "tests/play/plausi_fixture.h"
#include "tests/support/dd_solve.h"

namespace {

TEST_F(PlausiTest, WeightsByDealsAndTricks) {
  deal(SOUTH, 3, NOTRUMP, "2...", "3...", "4...", "5...");
  position(WEST, 0);
  test_context.sees_all_hands = 0;
  first_plausis(0, &flags);
  plausi_area* a = get_plausi_area();
  // The weight grows more slowly than the number of deals: a value of 10 gives 44 on 4 deals, 11 a
  // deal, but 761 on 100 deals, less than 8 a deal.
  const int deals[] = {4, 24, 60, 72, 100}, want[] = {44, 240, 493, 548, 761};
  for (int k = 0; k < 5; k++) {
    a->n_deals = deals[k];
    EXPECT_EQ(scaled_weight(10), want[k]) << deals[k];
    EXPECT_LE(scaled_weight(-10), 0) << deals[k];
  }
  a->n_deals = 24;
  // The full weight of 240 holds at trick 0, before the fade from trick 4 to trick 9 begins. At
  // trick 6 three of the five steps are left, 240 * 3 / 5 = 144, and at trick 9 nothing is.
  EXPECT_EQ(fading_weight(10, 4, 9), 240);
  test_context.trick = 6;
  EXPECT_EQ(fading_weight(10, 4, 9), 144);
  test_context.trick = 9;
  EXPECT_EQ(fading_weight(10, 4, 9), 0);
  // With all hands seen, the same 24 deals weigh less: 183 instead of 240.
  test_context.sees_all_hands = 1;
  test_context.trick = 0;
  EXPECT_EQ(scaled_weight(10), 183);
}

TEST_F(PlausiTest, SixteenModificationsAreKept) {
  deal(SOUTH, 3, NOTRUMP, "2...", "3...", "4...", "A...");
  position(WEST, 0);
  candidate("SA");
  first_plausis(0, &flags);
  // The seventeenth entry loses its label but not its value: the list stops at 16 while the sum in
  // plausi[1] still reaches 17.
  for (int k = 0; k < 17; k++) add_plausi(0, 1, k < 16 ? "fits" : "spills");
  EXPECT_EQ(get_plausi_area()->mod_count[0], 16);
  EXPECT_EQ(test_candidates.row[0].plausi[1], 17);
  EXPECT_TRUE(logged("plausi - too many modifications - spills"));
  EXPECT_FALSE(has("SA", "spills"));
}

TEST_F(PlausiTest, ConversionIntoScores) {
  deal(SOUTH, 3, NOTRUMP, "2...", "3...", "4...", "A...");
  position(WEST, 0);
  candidate("SA");
  first_plausis(0, &flags);
  // No analysed deal: nothing to weigh, the score stays 0.
  add_plausi(0, -1, "small");
  convert_plausi_to_score();
  EXPECT_EQ(test_candidates.row[0].plausi_score, 0);
  // 60 deals of weight 100 (the first skipped): a plausi of -1 rounds to 0
  // tricks and moves the declarer's score by the total weight.
  get_plausi_area()->n_deals = 60;
  convert_plausi_to_score();
  EXPECT_EQ(test_candidates.row[0].plausi_score, 5900);
  // Only the sign turns for the declaring side. The result is -5900 and not 0, so a conversion
  // replaces the earlier score instead of adding to it.
  test_context.declaring = 1;
  convert_plausi_to_score();
  EXPECT_EQ(test_candidates.row[0].plausi_score, -5900);
  // Half a trick more for the declarer on every deal of 9 tricks.
  test_candidates.row[0].plausi[1] = 30 * 60 - 1 + 1;
  for (deal_result& d : test_results) {
    d.cand[0].sum_ns = 9;
    d.cand[0].score = 900;
  }
  // For declarer side 1 the nine tricks are entered under sum_ew, and sum_ns is cleared.
  test_context.declarer_side = 1;
  for (deal_result& d : test_results) {
    d.cand[0].sum_ew = 9;
    d.cand[0].sum_ns = 0;
  }
  convert_plausi_to_score();
  // The plausi of 1800 over 60 deals is 30 a deal. On the 59 deals that count, at weight 100, this
  // gives 177000, and the half trick adds 2950.
  EXPECT_EQ(test_candidates.row[0].plausi_score, 59 * 100 * 30 + 5900 / 2);
}

// The rules, each in a small position with every hand open to the seat to
// move (10 deals).
struct RuleRow {
  const char* name;
  // Takes the base fixture because PlausiRuleTest is declared further down. The functions cast the
  // pointer down again, which holds only as long as the caller passes a PlausiRuleTest.
  std::function<void(PlausiTest*)> check;
};

// The helpers are public because the rule functions call them through a PlausiRuleTest pointer.
// Protected access would not compile there, as the test body is a class derived from this one.
class PlausiRuleTest : public PlausiTest {
 public:
  // Hands are given in the order north, east, south, west. South declares, so west moves as a
  // defender. The trick number is set apart from the hands and need not fit the number of cards
  // dealt.
  void defender_lead_nt(const char* n, const char* e, const char* s, const char* w, int trick) {
    deal(SOUTH, 3, NOTRUMP, n, e, s, w);
    position(WEST, trick);
  }
  // The solver on the dealt hands, the trick's cards played from its leader.
  dd_scores solve(int strain, std::initializer_list<const char*> trick) {
    // Needs position to have run, since the leader is taken from test_context. Only cards with
    // status H get an owner, the rest are 255. Cards of the trick are set to 255 as well and
    // handed over in playing order, at most three of them, the size of played.
    byte holder[52];
    int played[3], n = 0;
    for (int c = 0; c < 52; c++) holder[c] = get_card_status(c) == 'H' ? (byte)get_card_owner(c) : 255;
    for (const char* t : trick) holder[played[n++] = card_of(t)] = 255;
    return solve_cards(holder, strain, test_context.leader, played, n);
  }
};

TEST_F(PlausiRuleTest, IsolatedSuitIsCashed) {
  // West on lead at notrump with A K Q of spades, partner void, one spade out.
  deal(SOUTH, 3, NOTRUMP, "2.3.3.2", ".AKQ.2.", "3.4.4.3", "AKQ.2..");
  position(WEST, 9);
  test_context.sees_all_hands = 0;
  exact_view(WEST, 9);
  candidate("SA", 300);
  // eq is set on the king and the queen, each of which touches the card entered just before it.
  candidate("SK", 300).eq = 1;
  candidate("SQ", 300).eq = 1;
  candidate("H2", 300);
  EXPECT_EQ(suit_stage(10), 1);
  EXPECT_EQ(mod("SA", "isolated abs"), (12 + 80) * 10);
  EXPECT_EQ(mod("H2", "other is isolated"), -100 * 10);
}

TEST_F(PlausiRuleTest, Rules) {
  RuleRow rows[] = {
      {"try low: the king under the ace held by lho",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt(".A4..", ".63..", ".Q2..", ".K5..", 11);
         r->candidate("HK");
         r->candidate("H5");
         r->suit_stage(10);
         // The fade ends at 26, beyond the thirteenth trick, so this weight never runs out during
         // play: at trick 11 there are still 15 of 26 parts left.
         EXPECT_EQ(r->mod("HK", "try low"), -fading_weight(20, 0, 26));
         EXPECT_FALSE(r->has("H5", "try low"));
       }},
      {"avoid underlead spares the ace",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 4, SPADES, "2..K53.", "..84.", "3..QJ9.", "4..A72.");
         r->position(WEST, 2);
         r->candidate("DA");
         r->candidate("D7");
         r->candidate("D2");
         r->suit_stage(10);
         EXPECT_FALSE(r->has("DA", "avoid underlead"));
         int v = -(7 * fading_weight(10, 0, 9)) / 10;
         // Guards the two checks below. Had the weight faded to 0, they would also pass with no
         // rule applied at all.
         EXPECT_LT(v, 0);
         EXPECT_EQ(r->mod("D7", "avoid underlead"), v);
         EXPECT_EQ(r->mod("D2", "avoid underlead"), v);
       }},
      {"suit of pa until trick 6, gone at trick 7",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 3, NOTRUMP, ".T8.3.", ".KJ9.4.", ".Q7.5.", ".A64.6.");
         // A whole trick is really played, with east leading the nine, so that partner's heart
         // lead is on record. The turn has to be advanced before the first card and after each
         // one.
         set_first_leader(EAST);
         advance_trick_turn(false);
         for (const char* c : {"H9", "H7", "H4", "H8"}) {
           ASSERT_EQ(play_card(r->card_of(c), false), 1);
           advance_trick_turn(false);
         }
         r->position(WEST, 1);
         r->candidate("HA");
         r->candidate("H6");
         r->candidate("D6");
         r->suit_stage(10);
         EXPECT_EQ(r->mod("H6", "suit of pa"), fading_weight(4, 0, 13));
         EXPECT_FALSE(r->has("D6", "suit of pa"));
         // Same cards at a later trick: the entry found at trick 1 must be gone, so it may not
         // survive into a new suit_stage.
         r->position(WEST, 7);
         r->suit_stage(10);
         EXPECT_FALSE(r->has("H6", "suit of pa"));
       }},
      {"avoid ruff when partner wins the trick",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 4, SPADES, "5.6..", "7.9..", "8.2..", "2..3.");
         r->position(WEST, 10, {"H9", "H2"});
         r->candidate("S2", 100);
         // The 90 percent for east belongs to the discard: partner mostly wins the trick if west
         // does not ruff, which is what makes the ruff a waste.
         r->candidate("D3", 100).win_pct[EAST] = 90;
         r->suit_stage(10);
         EXPECT_EQ(r->mod("S2", "avoid ruff"), -6 * 10);
         EXPECT_FALSE(r->has("D3", "avoid ruff"));
       }},
      {"underruff excludes opp ruff",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 4, SPADES, "5.6..", "7.9..", "Q...", "2..3.");
         r->position(WEST, 10, {"H9", "SQ"});
         // The same ruff estimate is set in both halves, so the cards alone decide. The two cannot
         // beat south's queen and is an underruff; in the second half the king beats the three and
         // gets the bonus of 50 instead.
         test_estimates.ruff_plus[WEST] = 150;
         r->candidate("S2", 100);
         r->candidate("D3", 100);
         r->suit_stage(10);
         EXPECT_EQ(r->mod("S2", "underruff"), -fading_weight(30, 0, 13));
         EXPECT_FALSE(r->has("S2", "opp ruff"));
         r->deal(SOUTH, 4, SPADES, "5.6..", "7.9..", "3...", "K..3.");
         r->position(WEST, 10, {"H9", "S3"});
         test_estimates.ruff_plus[WEST] = 150;
         r->candidate("SK", 100);
         r->candidate("D3", 100);
         r->suit_stage(10);
         EXPECT_EQ(r->mod("SK", "opp ruff"), 10 * 10 * 5 / 10);
         EXPECT_FALSE(r->has("SK", "underruff"));
       }},
      {"save goal from trick 7",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt("..2.", "..3.", "..4.", "..K5.", 7);
         // The king's goal of 10 lies below the 12 of the five, and the king alone is marked down.
         // One trick earlier the same goals change nothing.
         r->candidate("DK").goal = 10;
         r->candidate("D5").goal = 12;
         r->suit_stage(10);
         EXPECT_EQ(r->mod("DK", "save goal"), -200);
         EXPECT_FALSE(r->has("D5", "save goal"));
         r->position(WEST, 6);
         r->suit_stage(10);
         EXPECT_FALSE(r->has("DK", "save goal"));
       }},
      {"third high: the king before the queen",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt(".A..", ".2..", ".5..", ".KQJ..", 12);
         r->position(WEST, 10, {"H2", "H5"});
         r->candidate("HK");
         r->candidate("HQ").eq = 1;
         r->candidate("HJ").eq = 1;
         r->suit_stage(10);
         // The number passed equals the number of candidates entered, here as in the other rows:
         // two, three or four.
         card_plausis(3);
         // The card's rank, counted from 0 for the two, enters the value: 11 for the king gives
         // 220, 10 for the queen gives 200, so the higher of equal cards is preferred.
         EXPECT_EQ(r->mod("HK", "third high", true), 2 * 11 * 10);
         EXPECT_EQ(r->mod("HQ", "third high", true), 2 * 10 * 10);
       }},
      {"win cheap when lho ruffs anyway",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 4, SPADES, "5...", ".2..", ".T..", ".KQJ..");
         r->position(WEST, 10, {"H2", "HT"});
         r->candidate("HK");
         r->candidate("HQ").eq = 1;
         r->candidate("HJ").eq = 1;
         r->suit_stage(10);
         card_plausis(3);
         // North has no heart but a trump. The order of third high is turned round: the jack gets
         // 200 and each higher card 40 less, so the cheapest of the equals goes.
         EXPECT_EQ(r->mod("HJ", "win cheap", true), 20 * 10);
         EXPECT_EQ(r->mod("HQ", "win cheap", true), 16 * 10);
         EXPECT_EQ(r->mod("HK", "win cheap", true), 12 * 10);
         EXPECT_FALSE(r->has("HK", "third high", true));
       }},
      {"not overtake partner's king with the ace",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt(".Q6..", ".K..", ".3J..", ".A84..", 1);
         r->position(WEST, 1, {"HK", "H3"});
         r->candidate("HA");
         r->candidate("H8");
         r->candidate("H4");
         r->suit_stage(10);
         card_plausis(3);
         // East's king already leads the trick. The penalty falls on the ace alone, and the eight
         // stays free of it.
         EXPECT_EQ(r->mod("HA", "not overtake"), -scaled_weight(20));
         EXPECT_FALSE(r->has("H8", "not overtake"));
       }},
      {"finesse: declarer's king held back over the queen, not once the queen has fallen",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 3, NOTRUMP, ".2..", ".Q3..", ".KJT..", ".54..");
         for (const char* rho : {"H3", "HQ"}) {
           r->position(SOUTH, 1, {"H2", rho});
           // All three cards get the same sum, so the results of the deals give no reason to
           // prefer one of them.
           for (const char* card : {"HK", "HJ", "HT"}) r->candidate(card).result.sum_ew = 400;
           r->suit_stage(10);
           card_plausis(3);
           // The second character of the card tells the passes apart: with the three from east the
           // queen is still out and the king is marked down, with the queen itself nothing is.
           EXPECT_EQ(r->mod("HK", "finesse"), rho[1] == '3' ? -fading_weight(6, 0, 26) : 0) << rho;
           EXPECT_FALSE(r->has("HJ", "finesse2"));
           EXPECT_FALSE(r->has("HT", "finesse"));
           // The list is emptied by hand so that the next pass does not enter the same cards a
           // second time.
           test_candidates.count = 0;
         }
       }},
      {"chance: dummy's jack second hand to the opening lead, not at a later trick",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         // The jack wins the first trick and the ace and king two more; a
         // low card lets the queen take the third round.
         r->deal(SOUTH, 3, NOTRUMP, ".J43..", ".T98..", ".AK2..", ".Q765..");
         for (int trick : {0, 1}) {
           r->position(NORTH, trick, {"H5"});
           r->candidate("HJ");
           r->candidate("H4");
           r->suit_stage(10);
           card_plausis(2);
           EXPECT_EQ(r->mod("HJ", "chance-1-2-1"), trick == 0 ? scaled_weight(20) : 0) << trick;
           EXPECT_FALSE(r->has("H4", "chance-1-2-1"));
           test_candidates.count = 0;
         }
       }},
      {"ovruff: dummy ruffs with the five, not the three that lho overruffs with the four",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 4, SPADES, "653...", "4..32.", "AK..4.", ".K2.5.");
         r->position(NORTH, 5, {"H2"});
         for (const char* card : {"S6", "S5", "S3"}) r->candidate(card);
         r->suit_stage(10);
         // East has no heart and holds the four of spades. It beats the three but not the five, so
         // the five pays just the small charge for its height and neither of the higher trumps is
         // marked for an overruff.
         EXPECT_EQ(r->mod("S3", "ovruff", true), -(4 + 1) * 10);
         EXPECT_EQ(r->mod("S5", "low", true), -3 * 10);
         EXPECT_FALSE(r->has("S5", "ovruff", true));
         EXPECT_FALSE(r->has("S6", "ovruff", true));
       }},
      {"duck4: the ace held back as fourth hand",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt("..K2.", "..54.", "..Q9.", "..A3.", 1);
         r->position(WEST, 1, {"D2", "D5", "DQ"});
         r->candidate("DA").win_pct[WEST] = 100;
         r->candidate("D3");
         r->suit_stage(10);
         card_plausis(2);
         // The rule works by favouring the three, not by marking down the ace, although the ace is
         // sure to win the trick.
         EXPECT_EQ(r->mod("D3", "duck4"), fading_weight(20, 0, 13));
         EXPECT_FALSE(r->has("DA", "duck4"));
       }},
      {"lead high from the top cards",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt(".Q6..", ".7..", ".J8..", ".AKQ2..", 9);
         r->candidate("HA");
         r->candidate("HK").eq = 1;
         r->candidate("HQ").eq = 1;
         r->candidate("H2");
         r->suit_stage(10);
         card_plausis(4);
         // One label carries two values for the same card: with true the lookup gives 2 * 12 * 10
         // = 240 for the ace, without it the faded weight of 12. Keep the two apart when changing
         // either.
         EXPECT_EQ(r->mod("HA", "lead high", true), 2 * 12 * 10);
         EXPECT_EQ(r->mod("HA", "lead high"), fading_weight(12, 0, 13));
         EXPECT_EQ(r->mod("H2", "lead high", true), 0);
       }},
      {"false card: the nine from T-9-x under the king",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->deal(SOUTH, 3, NOTRUMP, "J8765...", "Q...", "AK43...", "T92...");
         r->position(WEST, 1, {"SK"});
         r->exact_view(WEST, 1);
         r->candidate("ST");
         r->candidate("S9");
         r->candidate("S2");
         r->suit_stage(10);
         card_plausis(3);
         EXPECT_EQ(r->mod("S9", "fc: T-9-x"), scaled_weight(18));
         EXPECT_EQ(r->mod("S9", "fc: T-9-x", true), scaled_weight(18));
         EXPECT_FALSE(r->has("ST", "fc: T-9-x"));
       }},
      {"doubleton count: 273 alone signals wrong",
       [](PlausiTest* t) {
         auto* r = static_cast<PlausiRuleTest*>(t);
         r->defender_lead_nt(".A..", ".2..", ".5..", ".73..", 11);
         r->candidate("H7");
         r->candidate("H3");
         // This row calls the signal rule directly, without suit_stage, so the area is filled by
         // hand: number of deals, meaning and strength. The second half begins with first_plausis
         // again to start from a fresh state.
         first_plausis(0, &t->flags);
         plausi_area* a = get_plausi_area();
         a->n_deals = 10;
         a->est[HEARTS].meaning[5] = 273;
         a->est[HEARTS].strength[5] = 6;
         plausi_count_signal(HEARTS, 0);
         EXPECT_EQ(a->est[HEARTS].signal_wrong, 1);
         // The seven is the higher card of a doubleton. Meaning 273 marks the signal as wrong and
         // leaves 10 - 6 = 4 a deal, whereas 272 below credits the full strength of 6.
         EXPECT_EQ(r->mod("H7", "low - shows orig. odd", true), (10 - 6) * 10);
         // The wanted high-even card is favoured and marked for the user's check.
         user_play_info info{};
         first_plausis(0, &t->flags);
         a->n_deals = 10;
         a->info = &info;
         a->est[HEARTS].meaning[5] = 272;
         a->est[HEARTS].strength[5] = 6;
         plausi_count_signal(HEARTS, 0);
         EXPECT_EQ(a->est[HEARTS].signal_wrong, 0);
         EXPECT_EQ(r->mod("H7", "high - shows orig. even", true), 6 * 10);
         // Index 0 is the seven, the first candidate entered.
         EXPECT_EQ(info.ok[0], 1);
       }},
  };
  // The rows share one fixture object and a single SetUp, so each has to lay out its own deal and
  // candidates. A failed ASSERT leaves just its own function, and the next row still runs.
  for (RuleRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.check(this);
  }
}

// A high card thrown where a lower one of the suit does the same work loses
// a trick by the solver; the rule marks the high card and leaves the low one.
TEST_F(PlausiRuleTest, AvoidThrowKeepsTheHighCardTheSolverNeeds) {
  struct {
    const char *n, *e, *s, *w;
    int strain, me;
    std::initializer_list<const char*> trick;
    const char *high, *low;
    const char* why;
  } cases[] = {
      {".Q32..", ".J76..", ".984..", ".AK5..", NOTRUMP, NORTH, {"HA"}, "HQ", "H2",
       "dummy's queen under the ace: the jack wins the third round"},
      {".AK5..", ".Q32..", ".J76..", ".984..", NOTRUMP, EAST, {"HA"}, "HQ", "H2",
       "a defender's queen under dummy's ace: declarer's jack wins the third round"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.why);
    deal(SOUTH, 3, k.strain, k.n, k.e, k.s, k.w);
    position(k.me, 1, k.trick);
    int suit = card_suit(card_of(k.high));
    // Enters every card of the suit still held by the seat to move, from the ace down, so the list
    // is built from the deal and the cases need to name only the two cards compared.
    for (int r = 12; r >= 0; r--)
      if (get_card_status(card_code(r, suit)) == 'H' && get_card_owner(card_code(r, suit)) == k.me) {
        char text[3] = {k.high[0], rank_letter(r), 0};
        candidate(text);
      }
    suit_stage(10);
    card_plausis(3);
    EXPECT_LT(mod(k.high, "avoid throw"), 0);
    EXPECT_FALSE(has(k.low, "avoid throw"));
    // The solver confirms the rule: the marked card must score below the best play and the
    // unmarked one must reach it. A change of rule that fails here alone has parted from the real
    // trick count.
    dd_scores dd = solve(k.strain, k.trick);
    EXPECT_LT(dd.score[card_of(k.high)], dd.best);
    EXPECT_EQ(dd.score[card_of(k.low)], dd.best);
  }
}

// Dummy void in the suit of partner's winner, the analysed deals mostly
// giving partner the trick: while lho may be void and hold a trump, the ruff
// keeps the trick by the solver and the avoid-ruff rule leaves it alone;
// where lho must follow or has no trump, discarding costs nothing and the
// rule keeps dummy's trump. The candidates' sums are the solver's tricks.
TEST_F(PlausiRuleTest, DeclaringSideRuffsWhereLhoMayRuffPartnersWinner) {
  struct {
    const char* west;
    bool ruff_keeps_trick;
    const char* why;
  } cases[] = {
      {"4.4..", true, "lho void with a trump overruns the discard"},
      {"4...3", false, "lho follows to the club"},
      {".54..", false, "lho void without a trump"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.why);
    deal(NORTH, 4, SPADES, "A...A", ".2..2", "5.3..", k.west);
    position(SOUTH, 10, {"CA", "C2"});
    dd_scores dd = solve(SPADES, {"CA", "C2"});
    int ruff = card_of("S5"), discard = card_of("H3");
    // In the first case the discard lets west win with the four of spades, so ruffing with the
    // five is a trick better. In the other two north's ace of clubs holds and both plays score
    // alike.
    EXPECT_EQ(dd.score[ruff] > dd.score[discard], k.ruff_keeps_trick);
    EXPECT_EQ(dd.score[ruff], dd.best);
    candidate("S5", 100 * dd.score[ruff]);
    // The 90 percent for north would by itself call for the avoid-ruff rule in all three cases.
    // West's hand is the one thing that differs.
    candidate("H3", 100 * dd.score[discard]).win_pct[NORTH] = 90;
    suit_stage(10);
    EXPECT_EQ(has("S5", "avoid ruff"), !k.ruff_keeps_trick);
  }
}

}  // namespace
