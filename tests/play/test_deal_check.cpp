#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bidding/know_types.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/tricks.h"
#include "play/deal_checks.h"
#include "play/hidden_hands.h"
#include "tests/fakes/fake_knowledge.h"
#include "tests/fakes/fake_rule_calls.h"
#include "tests/play/hand_text.h"
#include "tests/play/views_fixture.h"
#include "tests/support/dd_solve.h"

namespace {

// South declares four spades with North as dummy; West and East defend.
class DealCheckTest : public ViewsTest {
 protected:
  hand_set deal{};

  void SetUp() override {
    ViewsTest::SetUp();
    use_fake_rule_calls();
    clear_tricks();
    reset_deal_checks();
    hand_of("AKQJT.AK.5432.32", deal.suits[SOUTH]);
    hand_of("98.QJT9.AKQ.AKQJ", deal.suits[NORTH]);
    hand_of("765.8765.JT9.T98", deal.suits[WEST]);
    hand_of("432.432.876.7654", deal.suits[EAST]);
  }
  void TearDown() override {
    set_generation_trace(0);
    ViewsTest::TearDown();
  }
  // The viewer's active view with every statement wide open.
  pb_view* open_view(int viewer) {
    init_play_assumptions(viewer, 0);
    set_active_player(viewer, 0);
    init_view_even_split(viewer);
    pb_view* v = get_active_view();
    for (pb_player& p : v->summary) {
      p.hcp_min = 0, p.hcp_max = 400, p.tp_nt_min = 0, p.tp_nt_max = 500;
      p.tp_suit_set = 0, p.min_ctrls = 0, p.cert_aces = 0, p.penalty_suit = 255;
    }
    return v;
  }
  void start_trick(int leader, std::initializer_list<int> cards) {
    set_first_leader(leader);
    advance_trick_turn(false);
    for (int c : cards) {
      put_card_in_trick(c, false);
      advance_trick_turn(false);
    }
  }
  int hcp_of(int seat) {
    hand_eval e;
    evaluate_hand_suits(deal.suits[seat], nullptr, &e);
    return e.hcp;
  }
};

TEST_F(DealCheckTest, CardCountAndNoChecks) {
  open_view(SOUTH);
  EXPECT_EQ(PHE(&deal, &deal, SOUTH, true, true, nullptr), 50);
  hand_set short_deal = deal;
  short_deal.suits[EAST][CLUBS] = suit_of("765");
  set_generation_trace(1);
  const char* text = nullptr;
  EXPECT_EQ(PHE(&short_deal, &short_deal, SOUTH, true, true, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "- E: wrong number of cards: 12\n");
}

TEST_F(DealCheckTest, PartnerPointsAroundTheMinimum) {
  pb_view* v = open_view(WEST);
  int slot = get_hidden_slot(WEST, EAST);
  int hcp = hcp_of(EAST);
  struct Case {
    int min_over, max_under, weight;
  } cases[] = {{10, -100, 50}, {5, -100, 100}, {10, 10, 25}, {15, -100, 0}};
  for (const auto& c : cases) {
    reset_deal_checks();
    v->summary[slot].hcp_min = (int16_t)(hcp + c.min_over);
    v->summary[slot].hcp_max = (int16_t)(hcp - c.max_under);
    EXPECT_EQ(PHE(&deal, &deal, WEST, false, true, nullptr), c.weight) << c.min_over << " " << c.max_under;
  }
  EXPECT_GT(get_item_table()[25 * slot + 1].failures, 0);
}

// West opened 2S and overcalled 3H: the bidding engine's answers on the
// hand are factors of the weight; an overcall not made is asked too.
TEST_F(DealCheckTest, OpeningAndOvercallAreAskedOfTheBiddingEngine) {
  pb_view* v = open_view(SOUTH);
  int slot = get_hidden_slot(SOUTH, WEST);
  open_ovc_info* info = reinterpret_cast<open_ovc_info*>(v->bid_info[slot]);
  for (ovc_entry& e : info->ovc) e = ovc_entry{255, 0, 0, 0};
  info->open_call = (int16_t)make_call(2, SPADES);
  info->open_position = 1;
  info->ovc[0] = ovc_entry{(int16_t)make_call(3, HEARTS), (int16_t)make_call(1, CLUBS), 255, 2};
  info->ovc[1] = ovc_entry{(int16_t)make_call(2, DIAMONDS), (int16_t)make_call(1, CLUBS), 255, 2};
  set_generation_trace(1);
  struct Case {
    int open, overcall, weight;
    const char* trace;
  } cases[] = {{100, 100, 100, ""},
               {0, 100, 0, "- W: bid 2s  (pos 1) is not the opening bid [i 8] = pb 0\n"},
               {100, 40, 40, "- W: bid 3h  (pos 2, rho 1c  lho -) is not the overcall [i 9] = pb 40\n"}};
  ASSERT_EQ(slot, 0);
  for (const Case& c : cases) {
    reset_deal_checks();
    fake_open_answer = c.open;
    fake_overcall_answer = c.overcall;
    const char* text = nullptr;
    EXPECT_EQ(PHE(&deal, &deal, SOUTH, false, true, &text), c.weight);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.trace);
  }
  EXPECT_EQ(get_item_table()[9].failures, 1);
  fake_open_answer = fake_overcall_answer = 100;
}

TEST_F(DealCheckTest, ImpossibleStopperIsSwitchedOff) {
  pb_view* v = open_view(SOUTH);
  int slot = get_hidden_slot(SOUTH, WEST);
  pb_suit& hearts = v->hidden[slot][HEARTS];
  hearts.stopper = 40;
  hearts.max_len = 4;
  for (auto& p : hearts.prob) p = 0;  // no honour can be there
  int item = SUIT_ITEM + 24 * slot + 6 * HEARTS + 4;
  EXPECT_EQ(PHE(&deal, &deal, SOUTH, false, false, nullptr), 0);
  EXPECT_TRUE(is_item_active(item));
  EXPECT_EQ(PHE(&deal, &deal, SOUTH, false, true, nullptr), 100);
  EXPECT_FALSE(is_item_active(item));
}

TEST_F(DealCheckTest, DeniedHonourPair) {
  hand_of("K65.AK65.JT9.T98", deal.suits[WEST]);
  hand_of("432.432.876.7654", deal.suits[EAST]);
  hand_of("AQJT.87.5432.32", deal.suits[SOUTH]);
  pb_view* v = open_view(SOUTH);
  v->hidden[get_hidden_slot(SOUTH, WEST)][HEARTS].deny_ak = 1;
  EXPECT_EQ(PHE(&deal, &deal, SOUTH, false, true, nullptr), 0);
}

TEST_F(DealCheckTest, TraceStaysInsideItsBuffer) {
  pb_view* v = open_view(SOUTH);
  set_generation_trace(1);
  for (int t = 0; t < 2; t++)
    for (int s = 0; s < 4; s++) v->hidden[t][s].stopper = 40, v->hidden[t][s].cert_ctrl = 80, v->hidden[t][s].controls = 20;
  const char* text = nullptr;
  for (int i = 0; i < 200; i++) PHE(&deal, &deal, SOUTH, false, false, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_LT(strlen(text), 4096u);
  EXPECT_NE(std::string(text).find("no shown stopper"), std::string::npos);
}

TEST_F(DealCheckTest, OwnAndPartnerLeads) {
  hand_of("765.KQ64.JT9.T98", deal.suits[WEST]);
  start_trick(WEST, {card_code(4, HEARTS)});  // the six from king-queen-six-four
  open_view(WEST);
  EXPECT_EQ(check_play_plausibility(&deal, WEST, nullptr), 100);  // own lead
  open_view(EAST);
  EXPECT_EQ(check_play_plausibility(&deal, EAST, nullptr), 0);
  char reason[PLAUSI_REASON_SIZE];
  EXPECT_EQ(check_lead_plausibility(deal.suits[WEST], EAST, WEST, card_code(4, HEARTS), reason), 0);
  EXPECT_STREQ(reason, "does not follow lead conventions");
  EXPECT_EQ(check_lead_plausibility(deal.suits[WEST], EAST, WEST, card_code(11, HEARTS), reason), 100);
}

// West leads the heart queen from queen-ten to four while holding king-queen
// to four diamonds: the suit comparison rates diamonds the better lead, yet
// the lead happens (the program's own leader ranks its leads by more than
// that comparison). The comparison lowers the deal's weight; it must not rule
// the real hand out, or declarer analyses only layouts that are not there.
TEST_F(DealCheckTest, LeadOfTheLesserSuitKeepsTheDeal) {
  hand_of("32.QT53.KQ52.852", deal.suits[WEST]);
  hand_of("987.9876.A96.AKQ", deal.suits[NORTH]);
  hand_of("AKQJT4.AJ.T87.T9", deal.suits[SOUTH]);
  hand_of("65.K42.J43.J7643", deal.suits[EAST]);
  int queen = card_code(10, HEARTS);  // the queen
  start_trick(WEST, {queen});
  open_view(SOUTH);
  char reason[PLAUSI_REASON_SIZE];
  int f = check_lead_plausibility(deal.suits[WEST], SOUTH, WEST, queen, reason);
  EXPECT_LT(f, 100);
  EXPECT_NE(std::string(reason).find("suit D is better"), std::string::npos) << reason;
  EXPECT_GE(check_play_plausibility(&deal, SOUTH, nullptr), 25);
  EXPECT_GE(PHE(&deal, &deal, SOUTH, false, false, nullptr), 25);
  // The lead the comparison expects stays a full-weight lead.
  clear_tricks();
  reset_deal_checks();
  int king = card_code(11, DIAMONDS);  // the king
  start_trick(WEST, {king});
  open_view(SOUTH);
  EXPECT_EQ(check_lead_plausibility(deal.suits[WEST], SOUTH, WEST, king, reason), 100) << reason;
}

// After the lead of the lesser suit a second reading that only lowers the
// weight (West's king in second seat over declarer's small diamond, holding
// small ones beside king-queen) must not drop the deal the comparison kept:
// the pair of them leaves it at the lowest analysed weight.
TEST_F(DealCheckTest, LesserSuitLeadAndASoftReadingKeepTheDeal) {
  hand_of("32.QT53.KQ52.852", deal.suits[WEST]);
  hand_of("987.9876.A96.AKQ", deal.suits[NORTH]);
  hand_of("AKQJT4.AJ.T87.T9", deal.suits[SOUTH]);
  hand_of("65.K42.J43.J7643", deal.suits[EAST]);
  const struct {
    int west_rank;  // West's diamond under South's eight
    const char* reading;
  } cases[] = {{0, nullptr}, {11, "would not play 2(K) in 2. pos"}};
  for (const auto& c : cases) {
    clear_tricks();
    reset_deal_checks();
    // West's heart queen, dummy's six, East's two, South's ace; then South's
    // eight of diamonds and West's card.
    start_trick(WEST, {card_code(10, HEARTS), card_code(4, HEARTS), card_code(0, HEARTS), card_code(12, HEARTS)});
    close_trick();
    start_trick(SOUTH, {card_code(6, DIAMONDS), card_code(c.west_rank, DIAMONDS)});
    open_view(SOUTH);
    int lesser = 100;
    char text[1024] = "";
    deal_trace trace{text, 0, (int)sizeof text};
    int replay = check_play_plausibility(&deal, SOUTH, &trace, &lesser);
    EXPECT_LT(lesser, 100) << text;
    EXPECT_EQ(std::string(text).find(c.reading ? c.reading : "unplaus") != std::string::npos, c.reading != nullptr)
        << text;
    EXPECT_GT(replay, 0) << text;
    EXPECT_GE(PHE(&deal, &deal, SOUTH, false, false, nullptr), LOWEST_ANALYSED_WEIGHT) << c.west_rank << ": " << text;
  }
}

// A second reading that alone keeps the deal at the lowest analysed weight
// (dummy's singleton club king wins the trick under East's ace: 25) keeps it
// there beside the lead of the lesser suit; the two factors rounded one
// after the other came to 24, and the driver dropped the real layout.
TEST_F(DealCheckTest, LesserSuitLeadAndAReadingAtTheLowestWeight) {
  hand_of("32.QT53.KQ52.852", deal.suits[WEST]);
  hand_of("9876.9876.A964.K", deal.suits[NORTH]);
  hand_of("AKQJT4.AJ2.T873.", deal.suits[SOUTH]);
  hand_of("5.K4.J.AQJT97643", deal.suits[EAST]);
  // West's heart queen to South's ace; South's diamond three to dummy's
  // ace; dummy's club king, East ducks, South throws a heart.
  start_trick(WEST, {card_code(10, HEARTS), card_code(4, HEARTS), card_code(2, HEARTS), card_code(12, HEARTS)});
  close_trick();
  start_trick(SOUTH, {card_code(1, DIAMONDS), card_code(0, DIAMONDS), card_code(12, DIAMONDS), card_code(9, DIAMONDS)});
  close_trick();
  start_trick(NORTH, {card_code(11, CLUBS), card_code(1, CLUBS), card_code(0, HEARTS), card_code(0, CLUBS)});
  close_trick();
  open_view(SOUTH);
  int lesser = 100;
  char text[1024] = "";
  deal_trace trace{text, 0, (int)sizeof text};
  EXPECT_EQ(check_play_plausibility(&deal, SOUTH, &trace, &lesser), LOWEST_ANALYSED_WEIGHT) << text;
  EXPECT_EQ(lesser, LOWEST_ANALYSED_WEIGHT) << text;
  EXPECT_NE(std::string(text).find("top win"), std::string::npos) << text;
  EXPECT_EQ(PHE(&deal, &deal, SOUTH, false, false, nullptr), LOWEST_ANALYSED_WEIGHT) << text;
}

TEST_F(DealCheckTest, TopWinOnlyBeforeTheFourthHand) {
  hand_of("765.AK65.JT9.T98", deal.suits[EAST]);
  hand_of("Q8.Q.5432.AKJ32", deal.suits[SOUTH]);
  hand_of("432.32.876.7654", deal.suits[WEST]);
  hand_of("AKJT98.JT.AKQ.Q2", deal.suits[NORTH]);
  open_view(SOUTH);
  // Dummy leads, East ducks holding ace and king, South's queen wins in third seat.
  start_trick(NORTH, {card_code(7, HEARTS), card_code(3, HEARTS), card_code(10, HEARTS), card_code(0, HEARTS)});
  EXPECT_EQ(check_play_plausibility(&deal, SOUTH, nullptr), 50);
  // The same when the winner plays last: no inference.
  clear_tricks();
  reset_deal_checks();
  hand_of("Q8.Q.5432.AKJ32", deal.suits[SOUTH]);
  start_trick(WEST, {card_code(0, HEARTS), card_code(7, HEARTS), card_code(3, HEARTS), card_code(10, HEARTS)});
  char text[512] = "";
  deal_trace trace{text, 0, sizeof text};
  check_play_plausibility(&deal, SOUTH, &trace);  // East's small card under the lead is judged on its own
  EXPECT_EQ(std::string(text).find("below top win"), std::string::npos) << text;
}

TEST_F(DealCheckTest, FollowRules) {
  struct Case {
    const char* east;
    const char* west;
    int leader;
    int cards[4];  // ranks of hearts in playing order
    const char* reason;
  } cases[] = {
      {"432.K5.876.76543", "765.2.JT9.T9842", WEST, {0, 12, 11, 1}, "throw high card"},
      {"432.A9.876.76543", "765.4.JT9.T9842", SOUTH, {1, 2, 3, 12}, "win unnecessary high"},
      {"432.Q3.876.76543", "765.A2.JT9.T984", NORTH, {3, 10, 1, 12}, "overtake partner"},
      {"432.QJ.876.76543", "765.A2.JT9.T984", NORTH, {3, 10, 1, 0}, nullptr},
  };
  for (const auto& c : cases) {
    clear_tricks();
    reset_deal_checks();
    hand_of(c.east, deal.suits[EAST]);
    hand_of(c.west, deal.suits[WEST]);
    hand_of("AKQJT.JT9876.5432.", deal.suits[SOUTH]);
    hand_of("98.AKQ43.AKQ.AKQJ", deal.suits[NORTH]);
    open_view(SOUTH);
    start_trick(c.leader, {card_code(c.cards[0], HEARTS), card_code(c.cards[1], HEARTS), card_code(c.cards[2], HEARTS),
                           card_code(c.cards[3], HEARTS)});
    char text[512] = "";
    deal_trace trace{text, 0, sizeof text};
    int weight = check_play_plausibility(&deal, SOUTH, &trace);
    if (c.reason) {
      EXPECT_EQ(weight, 0) << c.reason;
      EXPECT_NE(std::string(text).find(c.reason), std::string::npos) << text;
    } else {
      EXPECT_EQ(weight, 100) << text;
    }
  }
}

TEST_F(DealCheckTest, SignalNeedsThePromisedHonour) {
  hand_of("432.83.876.765432", deal.suits[EAST]);
  pb_view* v = open_view(SOUTH);
  v->signals[1].slot[HEARTS][0][0] = 1;  // high encourages
  v->signals[1].slot[HEARTS][0][1] = (uint8_t)card_code(6, HEARTS);
  start_trick(WEST, {card_code(11, HEARTS), card_code(0, HEARTS), card_code(6, HEARTS), card_code(2, HEARTS)});
  EXPECT_EQ(check_play_plausibility(&deal, SOUTH, nullptr), 0);
  hand_of("432.Q83.876.76543", deal.suits[EAST]);
  EXPECT_EQ(check_play_plausibility(&deal, SOUTH, nullptr), 100);
}

// East discards a diamond on declarer's spade, then follows low to the
// diamonds, read as the low card of an odd count. The defenders count the
// cards dealt: from five, discarding the six, the seven fits; from six the
// six does not, nor the seven from four that discarded nothing.
TEST_F(DealCheckTest, CountSignalAfterADiscardCountsTheCardsDealt) {
  const struct {
    const char* east;
    int first, second;  // East's cards of the two tricks
    int weight;
  } cases[] = {
      {".432.T9876.7654", card_code(4, DIAMONDS), card_code(5, DIAMONDS), 100},
      {".432.T98765.765", card_code(3, DIAMONDS), card_code(4, DIAMONDS), 0},
      {"2.432.T987.7654", card_code(0, SPADES), card_code(5, DIAMONDS), 0},
  };
  for (const auto& c : cases) {
    clear_tricks();
    reset_deal_checks();
    hand_of("765.8765.J.T98", deal.suits[WEST]);
    hand_of(c.east, deal.suits[EAST]);
    pb_view* v = open_view(SOUTH);
    v->signals[1].slot[DIAMONDS][0][0] = 35;  // low: odd
    v->signals[1].slot[DIAMONDS][0][1] = (uint8_t)c.second;
    start_trick(SOUTH, {card_code(12, SPADES), card_code(3, SPADES), card_code(6, SPADES), c.first});
    close_trick();
    start_trick(SOUTH, {card_code(0, DIAMONDS), card_code(9, DIAMONDS), card_code(12, DIAMONDS), c.second});
    char text[512] = "";
    deal_trace trace{text, 0, sizeof text};
    EXPECT_EQ(check_play_plausibility(&deal, SOUTH, &trace), c.weight) << c.east << ": " << text;
  }
}

// Declarer leads the two from ace-two towards dummy, void in the suit: with
// trumps in dummy the ace would win the return anyway; with none it is an
// underlead no declarer makes.
TEST_F(DealCheckTest, UnderleadFromAceSmall) {
  hand_of("AKQJT.A2.5432.32", deal.suits[SOUTH]);
  hand_of("..AKQJT9.AKQJT98", deal.suits[NORTH]);
  hand_of("9876.98765.87.76", deal.suits[WEST]);
  hand_of("5432.KQJT43.6.54", deal.suits[EAST]);
  for (int trumps : {DIAMONDS, SPADES}) {
    clear_tricks();
    reset_deal_checks();
    contract(SOUTH, 5, trumps);
    open_view(EAST);
    // West's nine of spades, a club from dummy, East's two, South's ten.
    start_trick(WEST, {card_code(7, SPADES), card_code(6, CLUBS), card_code(0, SPADES), card_code(8, SPADES)});
    close_trick();
    start_trick(SOUTH, {card_code(0, HEARTS)});
    char text[512] = "";
    deal_trace trace{text, 0, sizeof text};
    int weight = check_play_plausibility(&deal, EAST, &trace);
    if (trumps == DIAMONDS) {
      EXPECT_EQ(weight, 100) << text;
    } else {
      EXPECT_EQ(weight, 0);
      EXPECT_NE(std::string(text).find("unlikely underlead by"), std::string::npos) << text;
    }
  }
}

}  // namespace

namespace {

// A trick of spades led by South (the viewer, never judged: the five, West's
// two, dummy's ace, East's six), then the trick
// under test; the weight and the trace of the replay as South sees it.
class ReplayRuleTest : public DealCheckTest {
 protected:
  char text[1024] = "";
  int replay(int strain, int leader, std::initializer_list<int> cards, bool spade_trick = true, int viewer = SOUTH) {
    clear_tricks();
    reset_deal_checks();
    contract(SOUTH, 3, strain);
    open_view(viewer);
    if (spade_trick) {
      start_trick(SOUTH, {card_code(3, SPADES), card_code(0, SPADES), card_code(12, SPADES), card_code(4, SPADES)});
      close_trick();
    }
    start_trick(leader, cards);
    text[0] = 0;
    deal_trace trace{text, 0, sizeof text};
    return check_play_plausibility(&deal, viewer, &trace);
  }
  // The hearts of N E S W with fixed spades and minor suits (dummy's given).
  void heart_deal(const char* const hearts[4], const char* north_minors = "2.2") {
    const char* minors[4] = {north_minors, "3.3", "4.4", "5.5"};
    const char* spades[4] = {"AKQ", "9876", "JT5", "432"};
    for (int seat = 0; seat < 4; seat++)
      hand_of((std::string(spades[seat]) + "." + hearts[seat] + "." + minors[seat]).c_str(), deal.suits[seat]);
  }
  void hands(const char* north, const char* east, const char* south, const char* west) {
    hand_of(north, deal.suits[NORTH]);
    hand_of(east, deal.suits[EAST]);
    hand_of(south, deal.suits[SOUTH]);
    hand_of(west, deal.suits[WEST]);
  }
  bool traced(const char* part) const { return std::string(text).find(part) != std::string::npos; }
  // Deals the hands (N E S W) and solves the position after the trick's
  // first two cards.
  // Deals the hands and solves the position after the cards played to the
  // trick in hand (none, or the first ones, from the leader on).
  dd_scores solve_dealt(const char* const dealt[4], int strain, int leader, const int* played, int count) {
    byte holder[52];
    memset(holder, 255, sizeof holder);
    for (int seat = 0; seat < 4; seat++) {
      hand_of(dealt[seat], deal.suits[seat]);
      for (int suit = 0; suit < 4; suit++)
        for (int r = 0; r < 13; r++)
          if (deal.suits[seat][suit].held[r]) holder[card_code(r, suit)] = (byte)seat;
    }
    for (int i = 0; i < count; i++) holder[played[i]] = 255;
    return solve_cards(holder, strain, leader, played, count);
  }
  dd_scores deal_and_solve(const char* const dealt[4], int strain, int leader, int led, int second) {
    const int played[2] = {led, second};
    return solve_dealt(dealt, strain, leader, played, 2);
  }
  static int card_of(const char* t) { return card_code(rank_letter_to_index(t[1]), strain_letter_to_index(t[0])); }
};

// East discards a diamond on declarer's club: from king doubleton under
// South's ace, with dummy's queen and long diamonds, the stopper goes unless
// every other suit of his is all high cards.
TEST_F(ReplayRuleTest, DiscardGivesUpTheStopper) {
  struct Case {
    const char* east;
    int discard;  // diamond rank
    const char* reason;
  } cases[] = {
      {"5.32.K4.", 2, "give up stop"},   // small hearts to spare
      {"5.AK.K4.", 2, "give up stop"},   // the small spade to spare
      {"AK.AK.K4.", 2, nullptr},         // high cards only elsewhere
      {"5.32.K42.", 0, nullptr},         // king third is no doubleton stopper
      {"5.32.K4.", 11, "give up stop"},     // the king itself
  };
  for (const auto& c : cases) {
    hands("432.987.QJT98.32", c.east, "QJT9.654.A32.AKQJ", "876.QJT.765.T987");
    int weight = replay(NOTRUMP, SOUTH, {card_code(12, CLUBS), card_code(0, CLUBS), card_code(1, CLUBS),
                                         card_code(c.discard, DIAMONDS)},
                        false);
    if (c.reason) {
      EXPECT_EQ(weight, 0) << c.east;
      EXPECT_TRUE(traced(c.reason)) << text;
    } else {
      EXPECT_FALSE(traced("unplaus discard")) << c.east << text;
    }
  }
}

// West leads hearts at the second trick towards dummy's single heart honour.
TEST_F(ReplayRuleTest, PlayBeforeDummysSingleton) {
  struct Case {
    const char* north;  // hearts of each hand
    const char* east;
    const char* south;
    const char* west;
    int led;  // West's heart
    int weight;
  } cases[] = {
      {"K", "J54", "Q76", "A32", 0, 0},       // the ace over dummy's king is cashed first
      {"K", "J54", "Q76", "A32", 12, 100},
      {"A", "54", "T76", "KQJ32", 11, 50},    // longer than the partner: a run of three halves
      {"A", "954", "JT7", "KQ32", 11, 0},     // a run of two, declarer no longer
      {"A", "J54", "T76", "KQ32", 11, 25},    // the partner's jack makes three; declarer as long: a quarter
      {"A", "J54", "QT7", "K932", 7, 100},    // no card of the side after the nine: not judged
  };
  for (const auto& c : cases) {
    const char* hearts[4] = {c.north, c.east, c.south, c.west};
    heart_deal(hearts);
    int weight = replay(NOTRUMP, WEST, {card_code(c.led, HEARTS)});
    EXPECT_EQ(weight, c.weight) << c.west << " " << text;
    if (c.weight < 100) {
      EXPECT_TRUE(traced("play before single")) << text;
    }
  }
}

// A lone honour led at the second trick in a new suit (hearts); the
// defenders judge declarer's lead, declarer judges West's.
TEST_F(ReplayRuleTest, UnsupportedHonourLead) {
  struct Case {
    const char* north;  // hearts of each hand
    const char* east;
    const char* south;
    const char* west;
    int leader, led, viewer;
    bool unlikely;
  } cases[] = {
      {"7654", "K8", "Q32", "AJT9", SOUTH, 10, EAST, true},   // notrump, no support in dummy
      {"J654", "K8", "Q32", "AT97", SOUTH, 10, EAST, false},  // dummy's jack backs the queen
      {"A5", "K8", "Q32", "JT", SOUTH, 10, EAST, false},      // towards dummy's ace, the suit short around
      {"765", "QJ4", "AT9", "K32", WEST, 11, SOUTH, true},
      {"Q", "J7654", "AT98", "K32", WEST, 11, SOUTH, false},  // dummy's single queen
      {"765", "QJ4", "AT9", "KT3", WEST, 11, SOUTH, true},
      {"765", "QJ4", "AT9", "K3", WEST, 11, SOUTH, true},     // doubleton king, partner no longer than dummy
  };
  for (const auto& c : cases) {
    const char* hearts[4] = {c.north, c.east, c.south, c.west};
    heart_deal(hearts);
    replay(NOTRUMP, c.leader, {card_code(c.led, HEARTS)}, true, c.viewer);
    EXPECT_EQ(traced("unlikely unsupported lead"), c.unlikely) << c.leader << " " << text;
  }
}

// West switches to the queen of hearts at the second trick, dummy's ace-king
// next. From queen-five the queen falls under them whatever West leads: the
// solver finds it as good as the five, the jack with East or with declarer,
// and the lead keeps the deal. From queen-five-three it can win the third
// round, and with the king in the partner's hand the queen is not lost
// anyway: there the lead is still unlikely.
TEST_F(ReplayRuleTest, HonourLeadUnderTheDeclaringSidesTopCards) {
  const struct {
    const char* hands[4];  // N E S W, at the second trick
    bool unlikely;
  } cases[] = {
      {{".AKT2..", ".J983..", ".764.K.", ".Q5.QJ."}, false},
      {{".AKT2..", ".9873..", ".J64.K.", ".Q5.QJ."}, false},
      {{".AKT2..", ".J98.Q.", ".764.K.", ".Q53.J."}, true},
      {{".AT42..", ".K983..", ".J76.K.", ".Q5.QJ."}, true},
  };
  const char* first_trick[4] = {"A", "6", "5", "2"};  // the fixture's spades
  for (const auto& c : cases) {
    if (!c.unlikely) {
      dd_scores dd = solve_dealt(c.hands, NOTRUMP, WEST, nullptr, 0);
      EXPECT_EQ(dd.score[card_of("HQ")], dd.score[card_of("H5")]) << c.hands[2];
    }
    hands((first_trick[0] + std::string(c.hands[0])).c_str(), (first_trick[1] + std::string(c.hands[1])).c_str(),
          (first_trick[2] + std::string(c.hands[2])).c_str(), (first_trick[3] + std::string(c.hands[3])).c_str());
    replay(NOTRUMP, WEST, {card_of("HQ")}, true, SOUTH);
    EXPECT_EQ(traced("unlikely unsupported lead"), c.unlikely) << c.hands[3] << " " << c.hands[1] << ": " << text;
  }
}

// The follow rules, each on a small heart position: the hands' hearts (the
// other suits as dealt below), the tricks played ("H9" the nine of hearts),
// the viewer, and the reason the last card gets (none: no follow verdict).
TEST_F(ReplayRuleTest, FollowRulesByFamily) {
  struct Trick {
    int leader;
    const char* cards[4];
  };
  struct Case {
    const char* hearts[4];  // N E S W
    int viewer;
    std::vector<Trick> tricks;
    const char* reason;
    int weight;  // of the follow verdict alone; -1 when other rules also judge the deal
  } cases[] = {
      // Second hand high after a small lead halves the weight.
      {{"A76", "Q54", "JT9", "K832"}, SOUTH, {{NORTH, {"H6", "HQ", "H9", "H2"}}}, "would not play 3(Q) in 2. pos", 50},
      {{"A76", "J54", "T98", "KQ32"}, SOUTH, {{NORTH, {"H6", "HJ", "H8", "H2"}}}, "would not play 4(J) in 2. pos", 50},
      {{"A76", "K54", "JT9", "Q832"}, SOUTH, {{NORTH, {"H6", "HK", "H9", "H2"}}}, "would not play 2(K) in 2. pos (3=pa)", 50},
      {{"A76", "KJ5", "QT9", "8432"}, SOUTH, {{NORTH, {"H6", "HK", "H9", "H2"}}}, "would not play 2(K) in 2. pos (4=me)", 50},
      {{"A76", "K54", "QT9", "J832"}, SOUTH, {{NORTH, {"H6", "HK", "H9", "H2"}}}, "would not play 2(K) in 2. pos (4=pa)", 50},
      {{"A76", "K54", "QJT", "9832"}, SOUTH, {{NORTH, {"H6", "HK", "HT", "H2"}}}, nullptr, 100},
      // Third hand after the partner's small lead.
      {{"A76", "K54", "QJ9", "T832"}, SOUTH, {{WEST, {"H2", "H6", "H4", "H9"}}}, "3rd not played king behind ace", 0},
      {{"A76", "K54", "QJ3", "T982"}, SOUTH, {{WEST, {"H9", "H6", "H4", "H3"}}}, "3rd not played king behind ace", 0},
      {{"A76", "K54", "932", "QJT8"}, SOUTH, {{WEST, {"HQ", "H6", "H4", "H2"}}}, nullptr, 100},
      {{"Q73", "K54", "AJ9", "T862"}, SOUTH, {{WEST, {"H6", "H3", "H4", "H9"}}}, "3rd not played king before ace", 0},
      // The ten of king-queen-jack-ten drives the ace out as well.
      {{"732", "KQJT", "A9", "8654"}, SOUTH, {{WEST, {"H4", "H2", "HT", "HA"}}}, nullptr, 100},
      {{"732", "KQT5", "AJ", "8654"}, SOUTH, {{WEST, {"H4", "H2", "HT", "HA"}}}, "3rd not played king before ace", 0},
      {{"A76", "Q4", "KJ9", "T8532"}, SOUTH, {{WEST, {"H3", "H6", "H4", "H9"}}}, "3rd not played high from 2", 0},
      // The queen of king-queen is the high card of the doubleton.
      {{"A76", "KQ", "J98", "T5432"}, SOUTH, {{WEST, {"H3", "H6", "HQ", "H8"}}}, nullptr, -1},
      {{"Q76", "AK4", "J98", "T532"}, SOUTH, {{WEST, {"H2", "H6", "H4", "H8"}}}, "3rd not played highest", 0},
      {{"Q76", "A54", "KJ9", "T832"}, SOUTH, {{WEST, {"H2", "H6", "HA", "H9"}}}, nullptr, 100},
      // Dummy fourth: the ace kept over king-queen takes the queen later; over
      // the king alone it gains nothing by waiting.
      {{"KQ4", "J32", "T75", "A986"}, SOUTH, {{EAST, {"H2", "H5", "H8", "HK"}}}, nullptr, 100},
      {{"K54", "J32", "QT7", "A986"}, SOUTH, {{EAST, {"H2", "H7", "H8", "HK"}}}, "3rd not played highest", 0},
      // Dummy second with the five alone over the four: the ace kept back
      // takes nothing of dummy's later.
      {{"52", "A94", "K8", "J763"}, SOUTH, {{WEST, {"H3", "H2", "H4", "H8"}}}, "3rd not played highest", 0},
      // The partner's nine wins unless the fourth hand beats it: no jack over
      // it when that hand is dummy or showed out before, else the jack.
      {{"52", "97", "AKQ3", "J54"}, SOUTH, {{EAST, {"H9", "H3", "H4", "H2"}}}, nullptr, 100},
      {{"A5", "J543", "", "972"}, SOUTH, {{NORTH, {"HA", "H3", "D4", "H2"}}, {WEST, {"H9", "H5", "H4", "C4"}}}, nullptr, 100},
      // Nor when every heart over the nine is his or dummy's; South's ten
      // over it brings the jack back.
      {{"A5", "J54", "3", "972"}, SOUTH, {{WEST, {"H9", "H5", "H4", "H3"}}}, nullptr, 100},
      {{"A5", "J54", "T", "972"}, SOUTH, {{WEST, {"H9", "H5", "H4", "HT"}}}, "3rd not played highest", 0},
      // Declarer's side passes a finesse over West's king; crashes its tops.
      {{"742", "T93", "AQ5", "KJ8"}, EAST, {{NORTH, {"H2", "H3", "HA", "H8"}}}, "no finess - p3 dcl", -1},
      // The queen over the three is a finesse against the king itself: the
      // nine, a deeper one, was no duty.
      {{"742", "T53", "AQ9", "KJ8"}, EAST, {{NORTH, {"H2", "H3", "HQ", "H8"}}}, nullptr, -1},
      {{"AQ9", "T53", "742", "KJ8"}, EAST, {{SOUTH, {"H2", "H8", "HQ", "H3"}}}, nullptr, -1},
      {{"AQ5", "T93", "742", "KJ8"}, EAST, {{SOUTH, {"H2", "H8", "HA", "H3"}}}, "no finess - p3 dummy", -1},
      {{"742", "T93", "AQ5", "KJ4"}, EAST, {{WEST, {"H4", "H2", "H3", "HA"}}}, "no finess - p4 dcl", -1},
      {{"K765", "T93", "A42", "QJ8"}, EAST, {{NORTH, {"HK", "H3", "HA", "H8"}}}, "dummy and dcl top", -1},
      // Fourth hand over the partner's winning card.
      {{"8742", "J9", "K53", "AQT"}, SOUTH, {{NORTH, {"H2", "H9", "H3", "HA"}}}, "overtake partner high", 0},
      // Declarer overtakes dummy's winning ten to win in hand, the four to
      // spare: the side picks the hand to lead from next, no verdict.
      {{"AT3", "Q972", "J4", "K865"}, EAST, {{WEST, {"H5", "HT", "H2", "HJ"}}}, nullptr, 100},
      {{"AT3", "Q972", "KJ4", "865"}, EAST, {{WEST, {"H5", "HT", "H2", "HK"}}}, nullptr, 100},
      // Winning fourth with the ace of ace-king-queen, or of ace-queen under
      // dummy's king: the side's touching cards are one card to declarer; a
      // defender wins with the lowest of his.
      {{"743", "J62", "AKQ", "T985"}, EAST, {{WEST, {"H5", "H3", "HJ", "HA"}}}, nullptr, 100},
      {{"K43", "J62", "AQ5", "T987"}, EAST, {{WEST, {"HT", "H3", "HJ", "HA"}}}, nullptr, 100},
      {{"743", "J62", "AKQ", "T985"}, WEST, {{WEST, {"H5", "H3", "HJ", "HA"}}}, nullptr, 100},
      {{"T98", "AKQ", "J52", "7643"}, SOUTH, {{SOUTH, {"H2", "H3", "H8", "HA"}}}, "win unnecessary high", 0},
      // A sure winner kept from the third round of the suit on.
      {{"269A", "3", "47TQ", "58JK"}, SOUTH,
       {{NORTH, {"H2", "H3", "H4", "H5"}}, {NORTH, {"H6", "S6", "H7", "H8"}}, {NORTH, {"H9", "S7", "HQ", "HJ"}}},
       "not won as last", 0},
      {{"48TA", "5", "269JQ", "37K"}, EAST,
       {{SOUTH, {"H2", "H3", "H4", "H5"}}, {SOUTH, {"H6", "H7", "H8", "S6"}}, {SOUTH, {"H9", "HK", "HT", "S7"}}},
       "not taken as third", -1},
      {{"48TA", "5", "269JQ", "37K"}, EAST,
       {{SOUTH, {"H2", "H3", "H4", "H5"}}, {SOUTH, {"H9", "HK", "HT", "S7"}}}, nullptr, -1},  // a hold-up
  };
  for (const auto& c : cases) {
    heart_deal(c.hearts);
    clear_tricks();
    reset_deal_checks();
    contract(SOUTH, 3, NOTRUMP);
    open_view(c.viewer);
    for (size_t t = 0; t < c.tricks.size(); t++) {
      if (t) close_trick();
      const Trick& tr = c.tricks[t];
      start_trick(tr.leader, {card_of(tr.cards[0]), card_of(tr.cards[1]), card_of(tr.cards[2]), card_of(tr.cards[3])});
    }
    text[0] = 0;
    deal_trace trace{text, 0, sizeof text};
    int weight = check_play_plausibility(&deal, c.viewer, &trace);
    std::string follow = std::string("unplaus follow play (") + (c.reason ? c.reason : "");
    if (c.reason) {
      EXPECT_TRUE(traced(follow.c_str())) << c.reason << ": " << text;
      if (c.weight >= 0) {
        EXPECT_EQ(weight, c.weight) << c.reason << ": " << text;
      }
    } else {
      EXPECT_FALSE(traced("unplaus follow play")) << c.hearts[3] << ": " << text;
    }
  }
}

// The partner's queen led through dummy's ace holds the trick: the low card
// takes every trick the king over it takes by the solver, so a deal where
// the third hand kept the king is not ruled out by the replay.
TEST_F(ReplayRuleTest, ThirdHandKeepsTheKingUnderPartnersQueen) {
  auto heart = [](char r) { return card_code(rank_letter_to_index(r), HEARTS); };
  const char* solved[4] = {".A76..", ".K54..", ".932..", ".QJT.."};
  int queen = heart('Q'), six = heart('6');
  dd_scores dd = deal_and_solve(solved, NOTRUMP, WEST, queen, six);
  int four = heart('4');
  EXPECT_EQ(dd.score[four], dd.best);

  const char* dealt[4] = {"A76", "K54", "932", "QJT8"};
  heart_deal(dealt);
  clear_tricks();
  reset_deal_checks();
  contract(SOUTH, 3, NOTRUMP);
  open_view(SOUTH);
  start_trick(WEST, {queen, six, four, heart('2')});
  text[0] = 0;
  deal_trace trace{text, 0, sizeof text};
  EXPECT_GT(check_play_plausibility(&deal, SOUTH, &trace), 0) << text;
  EXPECT_FALSE(traced("king behind ace")) << text;
}

// East leads a heart, South's eight beats it, and West keeps his ace (of
// ace-seven-six) with dummy fourth out of hearts. In spades dummy ruffs the ace, and the
// solver shows the six costs West nothing: the deal stays. In notrump the
// ace wins for sure and the six still rules the deal out.
TEST_F(ReplayRuleTest, ThirdHandKeepsTheTopCardWhenDummyRuffs) {
  const char* dealt[4] = {"2...32", ".T5..4", "A.8..5", ".A76.."};
  const int led = card_of("H5"), second = card_of("H8"), low = card_of("H6");
  for (int strain : {SPADES, NOTRUMP}) {
    bool ruled_out = strain == NOTRUMP;
    dd_scores dd = deal_and_solve(dealt, strain, EAST, led, second);
    EXPECT_EQ(dd.score[low] == dd.best, !ruled_out) << strain;
    int weight = replay(strain, EAST, {led, second, low}, false);
    EXPECT_EQ(weight == 0, ruled_out) << strain << ": " << text;
    EXPECT_EQ(traced("3rd not played highest"), ruled_out) << strain << ": " << text;
  }
}

// West leads a heart, dummy's ten wins, East keeps his ace-king back and
// South, out of hearts, discards. In spades South ruffs the top cards, and
// the solver shows East's four costs nothing: the deal stays. In notrump
// the trick won under the defenders' top cards still rules it out.
TEST_F(ReplayRuleTest, TopWinUnderCardsTheFourthHandRuffs) {
  const char* dealt[4] = {".T9..2", ".AK4..", "A...53", ".32..4"};
  const int led = card_of("H3"), second = card_of("HT"), low = card_of("H4");
  dd_scores dd = deal_and_solve(dealt, SPADES, WEST, led, second);
  EXPECT_EQ(dd.score[low], dd.best);
  for (int strain : {SPADES, NOTRUMP}) {
    int weight = replay(strain, WEST, {led, second, low, card_of("C3")}, false);
    EXPECT_EQ(traced("below top win"), strain == NOTRUMP) << strain << ": " << text;
    if (strain == SPADES) {
      EXPECT_GT(weight, 0) << text;
    }
  }
}

// West leads the three of hearts and dummy, second, plays the two from
// queen-ten-five-two: East's ace kept over dummy's queen and ten takes one
// of them later, so the solver finds the nine and the four as good as the
// ace, and neither rules the deal out.
TEST_F(ReplayRuleTest, ThirdHandKeepsTheAceOverDummysHonours) {
  const char* dealt[4] = {".QT52..", ".A94..3", ".K8..54", ".J763.."};
  const int led = card_of("H3"), second = card_of("H2");
  dd_scores dd = deal_and_solve(dealt, NOTRUMP, WEST, led, second);
  const struct {
    const char* third;
    const char* fourth;
  } cases[] = {{"H4", "H8"}, {"H9", "HK"}};
  for (const auto& c : cases) {
    EXPECT_EQ(dd.score[card_of(c.third)], dd.best) << c.third;
    replay(NOTRUMP, WEST, {led, second, card_of(c.third), card_of(c.fourth)}, false);
    EXPECT_FALSE(traced("unplaus follow play")) << c.third << ": " << text;
  }
}

// West leads a heart in notrump, dummy plays second and East third a card
// under his top one that the cards he sees prove sound: the solver finds it
// as good as the top card, and the deal stays. Beside each, the same trick
// where the low card costs a trick still rules the deal out.
TEST_F(ReplayRuleTest, ThirdHandLowCardTheSeenCardsProve) {
  const struct {
    const char* hands[4];  // N E S W
    const char* trick[3];
    bool ruled_out;
  } cases[] = {
      // The ace is East's only card over dummy's queen: the jack finesses
      // against it and the ace kept takes it later.
      {{".Q942..", "3.AJ7..", "2.KT8..", "4.65..2"}, {"H5", "H2", "HJ"}, false},
      // With ace-king-seven the king wins and keeps the ace over the queen.
      {{".Q942..", "3.AK7..", "2.JT8..", "4.65..2"}, {"H5", "H2", "H7"}, true},
      // The ace kept over dummy's guarded queen takes it later: the seven
      // of ace-jack-seven, the four of ace-five-four, give declarer a cheap
      // trick that comes back.
      {{".Q942..", "3.AJ7..", "2.KT8..", "4.65..2"}, {"H5", "H2", "H7"}, false},
      {{".Q76.2.", ".A54.3.", ".KJ9.4.", ".T832.."}, {"H2", "H6", "H4"}, false},
      // Dummy's king left bare falls under the ace anyway; the two gives
      // declarer's four the trick.
      {{".K8.2.32", ".AT932..", ".QJ654..", "A.7.3.54"}, {"H7", "H8", "H2"}, true},
      // Dummy's queen wins the trick and the ace kept takes the king; over
      // queen-five nothing of dummy's is left for it.
      {{".KQ.2.", ".A98..", ".J76..", ".T32.."}, {"H2", "HQ", "H8"}, false},
      {{".Q5.2.", ".A98..", ".K76..", ".T32.."}, {"H2", "HQ", "H8"}, true},
      // Every heart over the partner's nine is East's or dummy's: the nine
      // holds the trick.
      {{"32.T3..2", ".AKQJ4..", "54.852..", "76.976.."}, {"H9", "H3", "H4"}, false},
      // Declarer's jack over the nine.
      {{"32.T3..2", ".AKQ84..", "54.J52..", "76.976.."}, {"H9", "H3", "H4"}, true},
  };
  for (const auto& c : cases) {
    const int led = card_of(c.trick[0]), second = card_of(c.trick[1]), third = card_of(c.trick[2]);
    dd_scores dd = deal_and_solve(c.hands, NOTRUMP, WEST, led, second);
    EXPECT_EQ(dd.score[third] == dd.best, !c.ruled_out) << c.hands[1];
    int weight = replay(NOTRUMP, WEST, {led, second, third}, false);
    EXPECT_EQ(traced("3rd not played highest"), c.ruled_out) << c.hands[1] << ": " << text;
    EXPECT_EQ(weight == 0, c.ruled_out) << c.hands[1] << ": " << text;
  }
}

// West leads a low heart in notrump, dummy's card under it, and East keeps
// his king with declarer's ace behind. Led from eight-seven-four-two, the
// eight is West's top card: there is nothing of his to set up, the solver
// finds East's three as good as the king, and the deal stays. Led from
// jack-eight-seven-four, the king drives out the ace for West's suit (the
// solver's trick more) and the low card rules the deal out.
TEST_F(ReplayRuleTest, ThirdHandKeepsTheKingUnderPartnersTopCard) {
  const struct {
    const char* hands[4];  // N E S W
    const char* trick[3];
    bool ruled_out;
  } cases[] = {
      {{".6..432", ".KT93..", ".AQJ5..", ".8742.."}, {"H8", "H6", "H3"}, false},
      {{".2..543", ".KT93..", ".AQ65..", ".J874.."}, {"H4", "H2", "H3"}, true},
  };
  for (const auto& c : cases) {
    const int led = card_of(c.trick[0]), second = card_of(c.trick[1]), third = card_of(c.trick[2]);
    dd_scores dd = deal_and_solve(c.hands, NOTRUMP, WEST, led, second);
    EXPECT_EQ(dd.score[card_of("HK")], dd.best) << c.hands[3];
    EXPECT_EQ(dd.score[third] == dd.best, !c.ruled_out) << c.hands[3];
    int weight = replay(NOTRUMP, WEST, {led, second, third}, false);
    EXPECT_EQ(traced("3rd not played king before ace"), c.ruled_out) << c.hands[3] << ": " << text;
    EXPECT_EQ(weight == 0, c.ruled_out) << c.hands[3] << ": " << text;
  }
}

// West leads the queen of hearts from queen-jack-three, later wins a club,
// and East returns the suit: West's three under dummy's king keeps the jack
// over South's nine (the solver's trick more than the jack), so the deal
// stays. Where the partner's suit is led (no heart of West's before), the
// three from jack-three still rules it out in notrump.
TEST_F(ReplayRuleTest, ThirdHandKeepsTheTopOfHisOwnSuit) {
  const char* position[4] = {".K4..", ".75..", ".92..", ".J3.."};
  dd_scores dd = deal_and_solve(position, NOTRUMP, EAST, card_of("H5"), card_of("H2"));
  EXPECT_EQ(dd.score[card_of("H3")], dd.best);
  EXPECT_LT(dd.score[card_of("HJ")], dd.best);

  hands(".K64..4", ".875..A", ".A92..2", ".QJ3..3");
  clear_tricks();
  reset_deal_checks();
  contract(SOUTH, 3, NOTRUMP);
  open_view(SOUTH);
  start_trick(WEST, {card_of("HQ"), card_of("H6"), card_of("H8"), card_of("HA")});
  close_trick();
  start_trick(SOUTH, {card_of("C2"), card_of("C3"), card_of("C4"), card_of("CA")});
  close_trick();
  start_trick(EAST, {card_of("H5"), card_of("H2"), card_of("H3")});
  text[0] = 0;
  deal_trace trace{text, 0, sizeof text};
  check_play_plausibility(&deal, SOUTH, &trace);
  EXPECT_FALSE(traced("3rd not played high from 2")) << text;

  hands(position[0], position[1], position[2], position[3]);
  EXPECT_EQ(replay(NOTRUMP, EAST, {card_of("H5"), card_of("H2"), card_of("H3")}, false), 0);
  EXPECT_TRUE(traced("3rd not played high from 2")) << text;
}

// East discards a heart from ace-five-four on West's spade, and West then
// leads the eight of hearts from ten-eight-two through dummy's king: the
// solver finds East's four as good as the ace, and the deal stays. Where
// East discarded a club instead (the ace-four dealt), the low card of the
// doubleton still rules it out in notrump.
TEST_F(ReplayRuleTest, ThirdHandLowFromADoubletonLeftByADiscard) {
  const char* position[4] = {".K63..", ".A4..2", ".QJ9..", ".T82.."};
  dd_scores dd = deal_and_solve(position, NOTRUMP, WEST, card_of("H8"), card_of("H3"));
  EXPECT_EQ(dd.score[card_of("H4")], dd.best);
  const struct {
    const char* east;
    const char* discard;
    bool ruled_out;
  } cases[] = {{".A54..2", "H5", false}, {".A4..32", "C3", true}};
  for (const auto& c : cases) {
    hands("2.K63..", c.east, "3.QJ9..", "A.T82..");
    clear_tricks();
    reset_deal_checks();
    contract(SOUTH, 3, NOTRUMP);
    open_view(SOUTH);
    start_trick(WEST, {card_of("SA"), card_of("S2"), card_of(c.discard), card_of("S3")});
    close_trick();
    start_trick(WEST, {card_of("H8"), card_of("H3"), card_of("H4")});
    text[0] = 0;
    deal_trace trace{text, 0, sizeof text};
    int weight = check_play_plausibility(&deal, SOUTH, &trace);
    EXPECT_EQ(traced("3rd not played high from 2"), c.ruled_out) << c.east << ": " << text;
    EXPECT_EQ(weight == 0, c.ruled_out) << c.east << ": " << text;
  }
}

// West leads a low heart in notrump, dummy plays second, and East wins with
// the queen of ace-queen. With dummy's king the only heart between them, both
// are seen to be winners: the queen keeps the ace over the king, the solver's
// trick more than the ace first, and the deal stays. Where the king is West's,
// the ace first lets West overtake the queen and run the suit: the queen
// blocks it and still rules the deal out.
TEST_F(ReplayRuleTest, ThirdHandQueenOfAceQueenBothWinners) {
  const struct {
    const char* hands[4];  // N E S W
    const char* trick[2];
    bool ruled_out;
  } cases[] = {
      {{".K94..", ".AQ..2", ".65..3", ".T3..4"}, {"H3", "H9"}, false},
      {{".876..AK", ".AQ..432", ".T43..QJ", ".KJ952.."}, {"H5", "H6"}, true},
  };
  for (const auto& c : cases) {
    const int led = card_of(c.trick[0]), second = card_of(c.trick[1]);
    dd_scores dd = deal_and_solve(c.hands, NOTRUMP, WEST, led, second);
    const int kept = c.ruled_out ? card_of("HA") : card_of("HQ"), lost = c.ruled_out ? card_of("HQ") : card_of("HA");
    EXPECT_EQ(dd.score[kept], dd.best) << c.hands[1];
    EXPECT_LT(dd.score[lost], dd.best) << c.hands[1];
    int weight = replay(NOTRUMP, WEST, {led, second, card_of("HQ")}, false);
    EXPECT_EQ(traced("3rd not played high from 2"), c.ruled_out) << c.hands[1] << ": " << text;
    EXPECT_EQ(weight == 0, c.ruled_out) << c.hands[1] << ": " << text;
  }
}

// South leads a low card at the second trick towards dummy's bare king, and
// West ducks with the ace. In trumps, with South holding the queen under the
// king, the solver finds the duck as good as the ace and the deal stays.
// Beside it the duck costs a trick and still rules the deal out: the jack
// under the king is West's own, or the suit is a side suit that dummy ruffs
// once the king is gone.
TEST_F(ReplayRuleTest, SecondHandDucksTheTopTrumpBeforeDummysKing) {
  const struct {
    const char* hands[4];  // N E S W, after the first trick
    const char* led;
    const char* duck;
    bool ruled_out;
  } cases[] = {
      {{".K.432.", ".J7.QJ.", ".Q95.A.", ".A86.K."}, "H5", "H6", false},
      {{".Q.432.", ".T7.QJ.", ".J95.A.", ".A86.K."}, "H5", "H6", false},  // the king gone: dummy's queen
      {{".K.432.", ".T43.Q.", ".987.A.", ".AJ.KJ."}, "H7", "HJ", true},
      {{".KJ.43.K", ".54.Q.J7", ".Q.A.Q95", ".A.K.A86"}, "C5", "C6", true},
  };
  const char* first_trick[4] = {"A", "6", "5", "2"};  // the spades of the first trick
  for (const auto& c : cases) {
    const int led = card_of(c.led), duck = card_of(c.duck);
    const int top = card_code(12, card_suit(led));
    dd_scores dd = solve_dealt(c.hands, HEARTS, SOUTH, &led, 1);
    EXPECT_EQ(dd.score[top], dd.best) << c.hands[3];
    EXPECT_EQ(dd.score[duck] == dd.best, !c.ruled_out) << c.hands[3];
    char dealt[4][32];
    const char* full[4];
    for (int seat = 0; seat < 4; seat++) {
      snprintf(dealt[seat], sizeof dealt[seat], "%s%s", first_trick[seat], c.hands[seat]);
      full[seat] = dealt[seat];
    }
    hands(full[NORTH], full[EAST], full[SOUTH], full[WEST]);
    int weight = replay(HEARTS, SOUTH, {led, duck});
    EXPECT_EQ(traced("play before single"), c.ruled_out) << c.hands[3] << ": " << text;
    EXPECT_EQ(weight == 0, c.ruled_out) << c.hands[3] << ": " << text;
  }
}

// Declarer's side leads hearts at the second trick, as East sees it: a
// short suit early in notrump, and a lead towards the partner's singleton.
TEST_F(ReplayRuleTest, LeadsOfTheDeclaringSide) {
  struct Case {
    const char* hearts[4];  // N E S W
    int strain, leader, led;
    const char* reason;
  } cases[] = {
      {{"", "QJT9", "42", "K8765"}, NOTRUMP, SOUTH, 2, "unlikely play of short suit"},
      {{"", "QJT9", "AK", "87652"}, NOTRUMP, SOUTH, 12, nullptr},  // the top cards from the short hand
      {{"Q", "KJT9", "A42", "87653"}, DIAMONDS, SOUTH, 0, "dcl play opp single"},
      {{"Q", "KJT9", "A42", "87653"}, DIAMONDS, SOUTH, 12, nullptr},
      {{"K4", "QJT", "A", "98765"}, DIAMONDS, NORTH, 11, "dcl play opp single"},  // the king to declarer's ace
  };
  for (const auto& c : cases) {
    heart_deal(c.hearts, "AK2.2");
    replay(c.strain, c.leader, {card_code(c.led, HEARTS)}, true, EAST);
    if (c.reason) EXPECT_TRUE(traced(c.reason)) << c.reason << ": " << text;
    else EXPECT_FALSE(traced("unlikely")) << c.led << ": " << text;
  }
}

}  // namespace
