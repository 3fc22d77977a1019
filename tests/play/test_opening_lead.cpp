/*
 * West's opening lead against a contract played by South is tested at three levels: the feature
 * scores of one suit, the grouping of cards into candidates, and the full choice by make_attack.
 * Each case sets the contract, writes West's hand and the picture of the other seats into the
 * knowledge blocks, and then asks for a score or a card. The blocks must therefore be allocated
 * before a picture is filled in. A scripted function stands in for the deal simulation, so its
 * results are fixed by the test.
 */
#include <string>
#include <vector>

#include "bidding/know_blocks.h"
#include "core/letters.h"
#include "core/tricks.h"
#include "play/conventions.h"
#include "play/opening_lead.h"
#include "tests/play/lead_picture.h"
#include "tests/play/play_fixture.h"

// The lead simulation of the call choice, scripted by the tests.
static int (*simulate_lead)(lead_candidate* leads) = nullptr;
// Registered as the simulation hook, it hands only the candidate table to the current script. With
// no script it leaves the table alone and reports 0 deals.
static int scripted_lead_simulation(int, int, lead_candidate* leads, int) { return simulate_lead ? simulate_lead(leads) : 0; }

namespace {

// The text has the suit first, as in SK, while card_code takes the rank first, so the two letters
// are read in reverse.
int card_of(const char* text) { return card_code(rank_letter_to_index(text[1]), strain_letter_to_index(text[0])); }

class OpeningLeadTest : public PlayTest {
 protected:
  // One entry for each of the leader's thirteen cards. make_attack fills it, and the tests read
  // the ranking from it afterwards.
  lead_candidate table[13];

  // The script pointer is a static that outlives a test, so it is cleared here; otherwise a script
  // from an earlier test would still run in the next one.
  void SetUp() override {
    PlayTest::SetUp();
    for (int channel : {LOG_PLAY_CHECK}) set_log_channel_flags(channel, 1, true, false, false);
    reset_conventions();
    clear_tricks();
    alloc_know_blocks();
    simulate_lead = nullptr;
    set_lead_simulation(scripted_lead_simulation);
  }
  void TearDown() override { free_know_blocks(); }

  // Features of one suit of West's hand against South's contract.
  std::string features(int level, int strain, const char* hand, const char* picture, int suit, int simulate = 1) {
    // The knowledge is fetched only after the picture has been written. The feature text is built
    // in a local buffer and copied into the returned string.
    contract(SOUTH, level, strain);
    fill_lead_picture(WEST, hand, picture);
    lead_scene scene{};
    scene.leader = WEST;
    scene.level = level;
    scene.strain = strain;
    scene.simulate = simulate;
    for (int q = 0; q < 4; q++) scene.know[q] = get_best_know(WEST, q);
    char text[LEAD_FEATURE_TEXT];
    score_lead_suit(&scene, suit, nullptr, text);
    return text;
  }
  std::string lead(int level, int strain, const char* hand, const char* picture) {
    contract(SOUTH, level, strain);
    fill_lead_picture(WEST, hand, picture);
    // The card comes back in the same suit-then-rank form as the expected values, and -- stands
    // for a refused lead, so a failure shows up as an ordinary mismatch.
    int card = make_attack(WEST, 0, 0, table);
    return card == NONE ? "--" : std::string(1, strain_letter(card_suit(card))) + rank_letter(card_rank(card));
  }
  std::string candidates() const {
    std::string out;
    for (const lead_candidate& e : table)
      if (e.order != 13) out += std::string(out.empty() ? "" : " ") + rank_letter(card_rank(e.card));
    return out;
  }
};

TEST_F(OpeningLeadTest, SuitFeatures) {
  struct Case {
    int level, strain;
    const char* hand;
    const char* picture;
    int suit;
    // Features that must and must not appear in the text. The spaces around a name and its value
    // make the match exact: without the last one, a search for -30 would also accept -300.
    std::vector<const char*> have, lack;
  } cases[] = {
      {3, NOTRUMP, "KQJ43.842.T95.63", "S:p16 S:bal N:p10", SPADES, {" seq-3 72 ", " own-len 25 "}, {"seq-2"}},
      {4, SPADES, "J82.AK4.9753.T62", "S:S5 S:p17 N:S3 N:p8", HEARTS, {" seq-2 50 ", " 2-honour -30 "}, {"1-ace", "ace+"}},
      {7, SPADES, "J82.AK4.9753.T62", "S:S5 S:p21 N:S3 N:p13", HEARTS, {" seq-2 50 ", " ace+ 1000 "}, {}},
      {6, HEARTS, "J82.T64.A753.T62", "S:H5 S:p18 N:H4 N:p13", DIAMONDS, {" 1-ace -30 ", " ace- -42 "}, {}},
      {4, SPADES, "J82.AQ4.9753.T62", "S:S5 S:p17 N:S3 N:p8", HEARTS, {" fork -92 "}, {}},
      {4, SPADES, "J82.AQJ.9753.T62", "S:S5 S:p17 N:S3 N:p8", HEARTS, {" fork -46 "}, {}},
      {4, SPADES, "K8.T642.9753.T62", "S:S5 S:p14 N:S4 N:p11", SPADES, {}, {"opp-ruff"}},
  };
  for (const Case& c : cases) {
    std::string text = features(c.level, c.strain, c.hand, c.picture, c.suit);
    for (const char* f : c.have) EXPECT_NE(text.find(f), std::string::npos) << c.hand << ":" << text;
    for (const char* f : c.lack) EXPECT_EQ(text.find(f), std::string::npos) << c.hand << ":" << text;
  }
  // Without the simulation the slam's ace penalty is halved.
  EXPECT_NE(features(6, HEARTS, "J82.T64.A753.T62", "S:H5 S:p18 N:H4 N:p13", DIAMONDS, 0).find(" ace- -21 "),
            std::string::npos);
}

TEST_F(OpeningLeadTest, PartnersSureCardsTurnHonourPenalties) {
  contract(SOUTH, 4, SPADES);
  fill_lead_picture(WEST, "J82.AQ4.9753.T62", "S:S5 S:p17 N:S3 N:p8");
  // The values are given by position, strain before level, so they must follow the field order of
  // lead_scene.
  lead_scene scene{WEST, SPADES, 4, 1, 0, {}};
  for (int q = 0; q < 4; q++) scene.know[q] = get_best_know(WEST, q);
  player_know* east = get_best_know(WEST, EAST);
  char text[LEAD_FEATURE_TEXT];
  // Rank indexes run up to 12 for the ace, so 11 is the king. In SuitFeatures the same hand and
  // picture give a fork of -92; the sure king brings it to 0.
  east->suits[HEARTS].card_prob[11] = 100;  // partner holds the king: the fork costs nothing
  score_lead_suit(&scene, HEARTS, nullptr, text);
  EXPECT_NE(std::string(text).find(" fork 0 "), std::string::npos) << text;

  // The scene and the east pointer are used again without being fetched anew, so this relies on
  // the picture being written into the same knowledge blocks.
  fill_lead_picture(WEST, "J82.K.97532.T632", "S:S5 S:p17 N:S3 N:p8");
  east->suits[HEARTS].card_prob[12] = 100;  // a lone king opposite partner's ace
  // Index 10 is the queen, put at 20 percent with partner. With the ace certain, the lone king
  // scores plus 38 instead of a penalty.
  east->suits[HEARTS].card_prob[10] = 20;
  score_lead_suit(&scene, HEARTS, nullptr, text);
  EXPECT_NE(std::string(text).find(" 1-honour 38 "), std::string::npos) << text;
}

TEST_F(OpeningLeadTest, GroupsRankingAndTies) {
  // K 8 5 3 2: the king, the eight and the best of the small cards; Q J T 9
  // one card; a lone suit of the same kind after them.
  const char* cards[13] = {"SK", "S8", "S5", "S3", "S2", "HQ", "HJ", "HT", "H9", "D7", "D6", "C9", "C8"};
  // Each preference belongs to the card at the same position. Among the small spades 5, 3 and 2
  // the values are 20, 30 and 20, so the three is picked. On equal values the higher card wins:
  // the jack over the ten at 40, the seven over the six of diamonds at 5. A group whose values are
  // all 0 still gives a candidate, the nine of clubs.
  const int prefs[13] = {10, 5, 20, 30, 20, 10, 40, 40, 0, 5, 5, 0, 0};
  lead_candidate t[13] = {};
  for (int i = 0; i < 13; i++) {
    t[i].card = (int16_t)card_of(cards[i]);
    t[i].pref = (int16_t)prefs[i];
  }
  bool cand[13];
  mark_lead_groups(t, cand);
  std::string picked;
  for (int i = 0; i < 13; i++)
    if (cand[i]) picked += std::string(cards[i]) + " ";
  EXPECT_EQ(picked, "SK S8 S3 HJ D7 C9 ");
  // Two equal suits: the higher-ranking one is led.
  EXPECT_EQ(lead(3, NOTRUMP, "KQJ2.KQJ2.43.432", "S:p16 S:bal N:p10")[0], 'S');
  // The ranking list: slot 0 the lead, the others by relative value.
  EXPECT_EQ(table[table[0].rank_slot].order, 0);
  // rank_slot is an index into the same table, so slot 0 points at the entry of the card led,
  // which has order 0 and the full value of 100.
  EXPECT_EQ(table[table[0].rank_slot].rel_value, 100);
  // A rank_slot of 13 ends the list. The falling order is checked from the second alternative on,
  // since slot 1 has only the lead before it.
  for (int k = 1; k < 13 && table[k].rank_slot != 13; k++) {
    EXPECT_EQ(table[table[k].rank_slot].order, k);
    if (k > 1) {
      EXPECT_LE(table[table[k].rank_slot].rel_value, table[table[k - 1].rank_slot].rel_value);
    }
  }
  EXPECT_TRUE(logged("==> W: attacks with"));
}

TEST_F(OpeningLeadTest, SimulationReplacesTheFirstChoice) {
  contract(SOUTH, 3, NOTRUMP);
  fill_lead_picture(WEST, "KQJ43.842.T95.63", "S:p16 S:bal N:p10");
  // Every candidate simulated over 40 deals; a heart does 5 IMPs better and
  // leaves declarer half a trick fewer.
  simulate_lead = [](lead_candidate* t) {
    // IMPs are in tenths and declarer's tricks in hundredths: 50 is 5 IMPs, and 850 against 900 is
    // 8.5 tricks against 9. Each entry must also carry its number of deals, here the same 40 that
    // the script returns.
    for (int i = 0; i < 13; i++) {
      bool heart = card_suit(t[i].card) == HEARTS;
      t[i].sim_deals = 40;
      t[i].sim_imps = heart ? 50 : 0;
      t[i].sim_tricks = heart ? 850 : 900;
    }
    return 40;
  };
  int card = make_attack(WEST, 1, 1, table);
  EXPECT_EQ(card_suit(card), HEARTS);
  EXPECT_TRUE(logged("- replacing sK by h"));
  // In these units the rows are half an IMP better with half a trick fewer, 5 IMPs better with
  // 0.05 of a trick more, and 5 IMPs better with only 0.05 of a trick fewer. In all three the
  // spade king must stay.
  struct Case {
    int imps, tricks;  // the hearts' results; the other cards 0 IMPs, 9 tricks
    const char* why;
  } keep_spade[] = {
      {5, 850, "a small IMP edge does not move a lead from a much better suit"},
      {50, 905, "an IMP edge that leaves declarer more tricks is the search's noise"},
      {50, 895, "nor one that leaves him less than a tenth of a trick fewer"},
  };
  // The script is a plain function pointer, so its lambda cannot capture anything. A static
  // variable can be read without a capture and carries the row into it.
  static Case current;
  for (const Case& c : keep_spade) {
    // Must be set before make_attack runs, because the script reads it at that moment.
    current = c;
    simulate_lead = [](lead_candidate* t) {
      for (int i = 0; i < 13; i++) {
        bool heart = card_suit(t[i].card) == HEARTS;
        t[i].sim_deals = 40;
        t[i].sim_imps = (int16_t)(heart ? current.imps : 0);
        t[i].sim_tricks = (int16_t)(heart ? current.tricks : 900);
      }
      return 40;
    };
    EXPECT_EQ(make_attack(WEST, 1, 1, table), card_of("SK")) << c.why;
  }
}

// Rows where the auction or the shape of the leader's suits decides the
// lead (dealer South, West on lead, South declares; the picture is what
// the auction told West).
TEST_F(OpeningLeadTest, LeadsTheAuctionAndTheSuitsAskFor) {
  // The calls only label a failing row. The lead is worked out from the level, strain, picture and
  // hand, so a changed auction has no effect unless the picture is changed with it.
  struct Row {
    const char* calls;
    int level, strain;
    const char* picture;
    const char* hand;
    const char* want;
  } rows[] = {
      // Partner bid the suit: lead it before an honour sequence of one's
      // own.
      {"1S-1H-P-P-P", 1, SPADES, "S:S5 S:p12 E:H3 E:p12", "Q74.J6.KQ32.T854", "HJ"},
      {"1S-1H-P-P-P", 1, SPADES, "S:S5 S:p12 E:H3 E:p12", "874.J6.KQ32.T854", "HJ"},
      // A long side suit headed by a lone honour or a tenace is led against
      // a suit contract.
      {"1H-P-4H", 4, HEARTS, "S:H5 S:p13 N:H4 N:p10", "K86432.7.Q95.J32", "S4"},
      {"1H-P-4H", 4, HEARTS, "S:H5 S:p13 N:H4 N:p10", "Q86432.7.K95.J32", "S4"},
  };
  for (const Row& r : rows) EXPECT_EQ(lead(r.level, r.strain, r.hand, r.picture), r.want) << r.calls << " " << r.hand;
}

TEST_F(OpeningLeadTest, Failures) {
  free_know_blocks();
  contract(SOUTH, 3, NOTRUMP);
  // With the blocks released, make_attack has to report the problem and return NONE instead of a
  // card.
  EXPECT_EQ(make_attack(WEST, 0, 0, table), NONE);
  EXPECT_TRUE(logged("make_attack error: no knowledge"));
  // Allocated again for the second half of the test, which needs a picture to be filled in, and
  // for TearDown, which releases the blocks.
  alloc_know_blocks();
  // Only twelve cards: 5 + 3 + 3 + 1. The count appears in the error message, and an incomplete
  // hand yields no lead.
  fill_lead_picture(WEST, "KQJ43.842.T95.6", "S:p16 S:bal N:p10");
  EXPECT_EQ(make_attack(WEST, 0, 0, table), NONE);
  EXPECT_TRUE(logged("make_attack error: own knowledge inconsistency 12"));
}

// Leads a good player makes, with the auction they follow (dealer South,
// West on lead, South declares) and what it told West.
TEST_F(OpeningLeadTest, LeadsFromStandardTeaching) {
  struct Lead {
    const char* hand;
    const char* want;  // alternatives split by '|'
    const char* why;
  };
  // One auction with its picture serves several hands. As in the rows above, the calls are used
  // only in the report, while the picture carries their meaning; each entry in it starts with the
  // seat it describes, as in E:H5 for East.
  struct Auction {
    const char* calls;
    int level, strain;
    const char* picture;
    std::vector<Lead> leads;
  } auctions[] = {
      {"1NT-P-3NT", 3, NOTRUMP, "S:p16 S:bal N:p10",
       {
           {"KQJ43.842.T95.63", "SK", "top of a sequence"},
           {"KJ852.Q73.964.T2", "S5", "fourth best from the long suit"},
           {"AJ762.K83.Q94.T5", "S6", "fourth best, even from an ace at notrump"},
           {"QJT8.K72.A64.973", "SQ", "top of a sequence"},
           {"K7.QJT9.8652.A43", "HQ", "top of a sequence"},
           {"A7.J8.KQT92.8643", "DK", "top of a broken sequence"},
           {"Q8642.K53.J7.A92", "S4", "fourth best"},
           {"AKQ72.853.J4.962", "SA|SK", "top of a solid suit"},
           {"84.KJT72.A63.Q95", "HJ", "top of an interior sequence"},
           {"Q7.K53.AJ2.T9864", "CT|C6", "long suit headed by a sequence"},
           {"J2.QT862.K73.954", "H6", "fourth best"},
       }},
      {"1NT-P-6NT", 6, NOTRUMP, "S:p16 S:bal N:p17", {{"Q72.J63.T985.K84", "DT", "passive against a slam"}}},
      {"1NT-P-P-P", 1, NOTRUMP, "S:p16 S:bal", {{"KQT92.A73.854.62", "SK", "top of a broken sequence"}}},
      {"1C-P-1S-2H-2NT-P-3NT", 3, NOTRUMP, "S:C3 S:p13 S:bal N:S4 N:p10 E:H5 E:p11",
       {
           {"T62.K7.9842.J953", "HK", "partner's suit, top of a doubleton"},
           {"T62.973.J842.Q95", "H9", "partner's suit, top of three small"},
       }},
      {"1C-P-1H-1S-1NT-P-3NT", 3, NOTRUMP, "S:C3 S:p13 S:bal N:H4 N:p12 E:S5 E:p11",
       {{"Q4.8632.K952.T73", "SQ", "partner's suit, top of a doubleton"}}},
      {"1S-P-2S-3H-4S", 4, SPADES, "S:S5 S:p16 N:S3 N:p8 E:H5 E:p10",
       {{"J62.94.Q873.J865", "H9", "partner's suit, top of a doubleton"}}},
      {"P-P-P-1H-1S-2H-4S", 4, SPADES, "E:H5 E:p13 S:S5 S:p10 N:S3 N:p9",
       {{"63.Q74.KJ62.Q853", "H4", "partner's suit, low from three to an honour"}}},
      {"1H-P-3H-P-4H", 4, HEARTS, "S:H5 S:p14 N:H4 N:p11",
       {
           {"KQJ5.A763.82.964", "SK", "top of a sequence"},
           {"AK4.83.QJT6.8652", "SA", "ace from ace-king"},
       }},
      {"1S-P-3S-P-4S", 4, SPADES, "S:S5 S:p14 N:S4 N:p11", {{"72.AK63.QJT.9854", "HA", "ace from ace-king"}}},
      {"1S-P-2S-P-4S", 4, SPADES, "S:S5 S:p17 N:S3 N:p8",
       {
           {"K62.QJT5.A84.973", "HQ", "top of a sequence"},
           {"J42.A852.K73.Q96", "S2", "no ace underlead, a trump when dummy has support"},
           {"T9.K983.QJT7.A52", "DQ", "top of a sequence"},
           {"83.QJ7.KQT6.J952", "DK", "top of a broken sequence"},
       }},
      {"1H-P-4H", 4, HEARTS, "S:H5 S:p13 N:H5 N:p7", {{"8.QJ3.KQJ74.A652", "DK", "top of a sequence"}}},
      {"1S-P-2S-P", 2, SPADES, "S:S5 S:p13 N:S3 N:p8", {{"Q42.KQJ3.T753.A4", "HK", "top of a sequence"}}},
      {"1S-P-2C-P-2H-P-2S-P-4S", 4, SPADES, "S:S5 S:H4 S:p17 N:C5 N:S2 N:p10",
       {{"J63.AQ95.K84.T72", "S3", "a trump against a two-suiter with dummy's preference"}}},
      {"P-P-P-1H-1S-4H-4S", 4, SPADES, "E:H5 E:p13 S:S5 S:p10 N:S4 N:p6",
       {{"J72.KQ84.AQ3.J62", "S2", "a trump against a sacrifice"}}},
      {"P-P-P-1S-2H-4S-5H", 5, HEARTS, "E:S5 E:p13 S:H6 S:p10 N:H4 N:p6",
       {{"K763.82.AQ6.K942", "H8|H2", "a trump against a sacrifice"}}},
      {"1S-P-3S-P-4NT-P-5H-P-6S", 6, SPADES, "S:S5 S:p18 N:S4 N:p13",
       {{"KJ3.Q94.T98.J632", "DT", "passive against a slam"}}},
      {"1H-P-2H-P-4H", 4, HEARTS, "S:H5 S:p18 N:H3 N:p8", {{"K5.73.AKQ6.J8642", "DA|DK", "top of a solid sequence"}}},
  };
  // Misses are collected and not asserted one by one, because a single differing lead is tolerated
  // and only the overall rate decides.
  int matches = 0, total = 0;
  std::string misses;
  for (const Auction& a : auctions)
    for (const Lead& l : a.leads) {
      std::string got = lead(a.level, a.strain, l.hand, a.picture);
      // Bars are put around both strings so that only whole alternatives match: SA|SK becomes
      // |SA|SK|, in which |SK| is found. A refused lead, written --, matches none of them.
      std::string want = std::string("|") + l.want + "|";
      total++;
      if (want.find("|" + got + "|") != std::string::npos)
        matches++;
      else
        misses += std::string("  ") + a.calls + " " + l.hand + ": " + got + " (" + l.want + ", " + l.why + ")\n";
    }
  // Printed on success too, so that a change in the lead rules shows which hands moved even while
  // the rate still holds.
  printf("opening leads: %d of %d match\n%s", matches, total, misses.c_str());
  // At least seven leads in ten must match, compared in whole numbers to avoid a division. With
  // the 32 hands above, 23 are needed: 230 reaches 224, while 22 would give only 220.
  EXPECT_GE(matches * 10, total * 7);
}

}  // namespace
