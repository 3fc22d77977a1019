// Algorithm r's choice rules on small fixed positions: the rule that decides
// (its reason text), the cards it puts first and their hints.
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include <string>
#include "search/pq/search_control.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/r/algo_r_suits.h"
#include "search/request_view.h"
#include "tests/search/search_fixture.h"

namespace {

// One fixed position and what the choice rules must answer for it. check compares all of the
// expectations; VoidChoices reuses the struct but reads only the position, the name and, for its
// table, the cards, since it has hint arrays of its own.
struct rule_case {
  const char* name;
  // make_list takes the cards in played out of these hands again, so a card named there must also
  // stand in the hand of the seat that plays it.
  const char* hands[4];   // N, E, S, W, with the cards already played
  int trump, declarer, leader;
  // At most three cards, separated by blanks. Their number also settles who chooses: the seat that
  // many places after the leader. An empty text puts the leader itself on lead.
  const char* played;     // cards of the trick so far, from the leader
  const char* reason;
  const char* reason2;    // null: not checked
  const char* cards;      // the list starts with these cards
  // Needs a digit for each entry of cards, as check indexes both with the same counter. A code
  // above 9 cannot be written this way.
  const char* hints;      // their hint-1 codes, one digit each
};

// Sets up the searched line at the position and makes the seat's list.
int make_list(const rule_case& rc) {
  card_layout l = layout_from_text(rc.hands[0], rc.hands[1], rc.hands[2], rc.hands[3]);
  int played[3], pc = 0;
  std::istringstream in(rc.played);
  std::string w;
  while (in >> w && pc < 3) played[pc++] = card_from_text(w.c_str());
  // Holder 255 takes the card out of its hand, because prepare_analysis gets the played cards
  // separately.
  for (int i = 0; i < pc; i++) l.holder[played[i]] = 255;
  setup_search(rc.trump, rc.declarer);
  reset_r_state();
  prepare_analysis(l, rc.trump, rc.declarer, rc.leader, played, pc);
  // Tricks count from 0 at thirteen cards a hand, so a five-card position is trick 8. The same
  // index picks the suit state, the trick record and the estimate records below.
  int t = 13 - l.cards_per_hand;
  search_deal d = deal_from_layout(l);
  // The suit state is built as it stood before the lead, so the played cards go back into the rows
  // first; r_advance_suits then takes them one at a time. The flag and the length must change
  // together, or the row would contradict itself.
  for (int i = 0; i < pc; i++) {
    hand_row& h = d.row[(rc.leader + i) & 3][card_suit(played[i])];
    h.has[card_rank(played[i])] = 1;
    h.len++;
  }
  r_suits_from_hands(&d, t, nullptr);
  r_trick& T = algo_r().tricks[t];
  // 255 marks a seat that has not played to this trick yet.
  memset(T.card, 255, 4);
  T.leader = T.winner = (byte)rc.leader;
  T.played = 0;
  // Replays the trick in playing order, keeping the winner up to date. With East leading S5 S4 S6,
  // East wins at first, South's four changes nothing, and West's six takes over, so North chooses
  // with West winning.
  for (int i = 0; i < pc; i++) {
    int s = (rc.leader + i) & 3;
    T.card[s] = (byte)played[i];
    if (i > 0 && search_card_beats(T.card[T.winner], played[i], rc.trump)) T.winner = (byte)s;
    T.played++;
    // Comes after the seat's card is stored, since the call reads the trick's cards; i is the
    // card's place in the trick, 0 for the lead.
    r_advance_suits(T.card, s, t, i);
  }
  memset(&r_header(), 0, sizeof(r_header()));
  r_header().trick = t;
  r_header().depth_limit = 3;
  // The next seat to play: East's lead (1) and three cards give (1 + 3) & 3 = 0, North.
  r_header().seat = (rc.leader + pc) & 3;
  // The position is assigned from the finished trick, so this has to follow the loop that fills in
  // the cards and the winner.
  algo_r().position = T;
  algo_r().est = &algo_r().est_rec[t];
  algo_r().est2 = &algo_r().est_rec2[t];
  // Gives both sides the same cash entry in every suit, so that the cases start from equal values
  // here whatever was analysed before.
  for (int k = 0; k < 4; k++) algo_r().est->suit[k][RS_CASH_NS] = algo_r().est->suit[k][RS_CASH_EW] = 1;
  memset(r_work(), 0, sizeof(r_work()));
  return make_r_choices(0);
}

// The first n choices as text, for failure messages.
std::string list_text(int n) {
  std::string s;
  for (int i = 0; i < n; i++) {
    if (i) s += " ";
    s += card_text(algo_r().choice[i].card);
  }
  return s;
}

// The expected cards need not open the whole list: the search starts at the first choice in the
// suit of the first expected card, and from there the entries must follow one another without a
// gap. What comes before or after them is not checked.
void check(const rule_case& rc) {
  SCOPED_TRACE(rc.name);
  int n = make_list(rc);
  EXPECT_STREQ(last_r_reason(), rc.reason) << list_text(n);
  if (rc.reason2) {
    EXPECT_STREQ(last_r_reason2(), rc.reason2);
  }
  std::istringstream in(rc.cards);
  std::string w;
  int i = -1, k = 0;
  while (in >> w) {
    int card = card_from_text(w.c_str());
    if (i < 0)   // the expected cards start that suit's list
      for (i = 0; i < n && card_suit(algo_r().choice[i].card) != card_suit(card);) i++;
    // Also catches a suit that is missing altogether, where the scan above ends at n. The
    // assertion leaves only this case; the caller's loop goes on with the next one.
    ASSERT_LT(i, n) << list_text(n);
    EXPECT_EQ(algo_r().choice[i].card, card) << i << ": " << list_text(n);
    // The work entries run parallel to the choices, so i serves both, while k counts from the
    // first expected card.
    EXPECT_EQ(r_work()[i].hint1, rc.hints[k] - '0') << w;
    i++;
    k++;
  }
}

// Second seat (North after West's lead) and third and fourth seats.
const rule_case kFollow[] = {
    {"protect partner's queen", {"A65.2.2.-", "K32.3.3.-", "Q4.4.4.2", "JT987.-.-.-"}, NOTRUMP, SOUTH, WEST,
     "S7", "protect pa 3rd", nullptr, "S5 SA", "01"},
    {"protect partner's jack", {"A7.432.-.-", "KT3.-.32.-", "J4.-.-.432", "Q98.-.54.-"}, NOTRUMP, SOUTH, WEST,
     "S8", "protect pa 4th", nullptr, "S7 SA", "01"},
    {"hold up the finesse", {"AJT3.2.-.-", "Q8.43.2.-", "65.-.43.2", "K97.-.-.43"}, NOTRUMP, SOUTH, WEST,
     "S7", "hold finess", nullptr, "ST SA", "01"},
    {"declarer waits", {"K43.32.-.-", "Q76.54.-.-", "J2.-.432.-", "A5.-.-.432"}, NOTRUMP, SOUTH, WEST, "S5",
     "can wait", nullptr, "SK S3", "01"},
    {"defender lets guess", {"K43.32.-.-", "Q76.54.-.-", "J2.-.432.-", "A5.-.-.432"}, NOTRUMP, WEST, WEST,
     "S5", "let guess", nullptr, "S3 SK", "01"},
    {"cover the ten", {"Q5.432.-.-", "K9.-.432.-", "A43.-.-.32", "JT8.-.-.54"}, NOTRUMP, SOUTH, WEST, "ST",
     "cover 4", nullptr, "SQ S5", "00"},
    {"force the ace", {"Q5.432.-.-", "AJ.-.432.-", "43.-.-.432", "KT.-.-.765"}, NOTRUMP, SOUTH, WEST, "ST",
     "try force", nullptr, "SQ S5", "01"},
    {"fork with a doubleton", {"K5.432.-.-", "AQ87.-.2.-", "J43.-.-.32", "T9.-.543.-"}, NOTRUMP, SOUTH, WEST,
     "S9", "fork dbl", nullptr, "SK S5", "01"},
    {"force with the jack", {"QJ5.32.-.-", "A8.-.432.-", "43.-.-.432", "KT.-.-.765"}, NOTRUMP, SOUTH, WEST,
     "ST", "force", nullptr, "SJ", "0"},
    {"hold up the king", {"K32.54.-.-", "Q5.-.543.-", "J4.-.-.543", "A876.3.-.-"}, NOTRUMP, SOUTH, EAST,
     "S5 S4 S6", "cash cheaply", "/holdup K", "SK S2", "01"},
    {"sufficient card", {"J4.432.-.-", "T8.-.432.-", "A32.-.-.32", "Q9.-.-.654"}, NOTRUMP, SOUTH, WEST, "S9",
     "sufficient", nullptr, "SJ S4", "00"},
    {"save the entry", {"KQ4.32.-.-", "T765.-.2.-", "AJ3.-.-.32", "98.-.543.-"}, NOTRUMP, SOUTH, WEST, "S8",
     "save entry", nullptr, "SQ S4", "00"},
    {"fork behind a singleton", {"K76.32.-.-", "AJ54.-.2.-", "T98.-.-.32", "Q.-.543.4"}, NOTRUMP, SOUTH, WEST,
     "SQ", "fork rho 1", nullptr, "SK S6", "01"},
    {"third hand's equal card", {"QT3.32.-.-", "K98.-.32.-", "J2.-.-.432", "5.-.54.65"}, NOTRUMP, SOUTH, SOUTH,
     "S2 S5", "equiv my highest", nullptr, "ST", "0"},
    {"cover against the long hand", {"K65.32.-.-", "AQ87.-.2.-", "94.-.-.432", "JT.-.543.-"}, NOTRUMP, SOUTH,
     WEST, "ST", "against many", nullptr, "SK S5", "01"},
    {"third hand waits", {"AT5.32.-.-", "K98.-.32.-", "J4.-.-.432", "Q7.-.654.-"}, NOTRUMP, SOUTH, SOUTH,
     "SJ S7", "wait next", nullptr, "SA S5", "01"},
};

// North leads.
const rule_case kLead[] = {
    {"cash beside a singleton", {"AKQ32.-.-.-", "T9.432.-.-", "J.-.5432.-", "87.-.-.432"}, NOTRUMP, SOUTH,
     NORTH, "", "can cash", nullptr, "SA S2", "01"},
    {"lead to the shorter partner", {"AQ543.-.-.-", "JT.432.-.-", "K2.-.432.-", "98.-.-.432"}, NOTRUMP, SOUTH,
     NORTH, "", "to high shorter pa", nullptr, "S3 SA SQ", "044"},
    {"ace under a guarded king", {"AQ543.-.-.-", "JT.432.-.-", "98.-.432.-", "K2.-.-.432"}, NOTRUMP, SOUTH,
     NORTH, "", "have impass", nullptr, "SA SQ S5", "544"},
    {"finesse through the queen", {"JT543.-.-.-", "Q8.432.-.-", "K7.-.432.-", "A9.-.-.432"}, NOTRUMP, SOUTH,
     NORTH, "", "start finess", nullptr, "SJ S3", "01"},
    {"establish by a ruff", {"-.AQ543.-.-", "32.K2.-.4", "AK54.-.-.2", "76.JT9.-.-"}, SPADES, SOUTH, NORTH, "",
     "may establish by ruff", nullptr, "HA H3 HQ", "014"},
    {"fish below the singleton", {"32.-.-.KJ7", "-.-.-.AQT98", "-.AK.543.-", "654.-.2.6"}, NOTRUMP, SOUTH, NORTH,
     "", "fish low", nullptr, "C7 CK CJ", "033"},
    {"drop the singleton king", {"A6432.-.-.-", "K.5432.-.-", "T9.-.432.-", "QJ.-.-.432"}, NOTRUMP, SOUTH, NORTH,
     "", "drop opp h2", nullptr, "SA S6", "04"},
    {"partner's tops win", {"87532.-.-.-", "QJT9.2.-.-", "AK4.-.32.-", "6.-.-.5432"}, NOTRUMP, SOUTH, NORTH, "",
     "pa should win", nullptr, "S2 S8 S5", "044"},
    {"lead to partner for the finesse", {"AJ432.-.-.-", "T9.432.-.-", "K65.-.32.-", "Q87.-.-.32"}, NOTRUMP,
     SOUTH, NORTH, "", "to pa for finess", nullptr, "S2 SA SJ", "077"},
    {"longer partner cashes", {"432.-.-.53", "-.AK.-.JT9", "-.-.-.AKQ42", "-.-.AK.876"}, NOTRUMP, SOUTH,
     NORTH, "", "longer pa can cash", nullptr, "C5 C3", "04"},
};

}  // namespace

// Leader and number of played cards are matched so that North always chooses: one card after
// West's lead, two after South's, three after East's.
TEST(AlgoRRules, FollowChoices) {
  for (const rule_case& rc : kFollow) check(rc);
}

// With nothing played the seat to choose is the leader, North.
TEST(AlgoRRules, LeadChoices) {
  for (const rule_case& rc : kLead) check(rc);
  // Eleven spades against none: the length rule weighs the spade lead 0
  // (never below), so it sorts first.
  rule_case rc = {"long suit", {"AKQJT987654.32.-.-", "-.AKQJT987.AKQJT.-", "32.654.98765432.-",
                                "-.-.-.AKQJT98765432"},
                  NOTRUMP, SOUTH, NORTH, "", "", nullptr, "", ""};
  // Called directly instead of through check, as only the first card and its weight matter, and
  // the weight exists only after apply_q_weight.
  int n = make_list(rc);
  // With a single choice, coming first would prove nothing about the weights.
  ASSERT_GE(n, 2);
  apply_q_weight(n, 0);
  EXPECT_EQ(algo_r().choice[0].card, card_from_text("SA"));
  EXPECT_EQ(algo_r().choice[0].total_weight, 0);
}

// A seat void in the led suit: in the last tricks every distinct card, lowest
// first, weighed by its position; with one suit to discard from, its lowest
// card and then the others as completion. Third seat on the declaring side:
// the partner's queen wins with the king behind it while the second seat
// still holds the ace; ruff it.
TEST(AlgoRRules, VoidChoices) {
  // The second hints reach 8000, too large for the one-digit text in rule_case, so both hints are
  // arrays here. Their size limits a case to three cards.
  struct void_case {
    rule_case rc;
    int hint1[3], hint2[3];
  } cases[] = {
      {{"last tricks", {"Q2.-.-.5", "A3.4.-.-", "K4.3.-.-", "-.AK2.-.-"}, NOTRUMP, SOUTH, WEST, "H2", "", nullptr,
        "S2 SQ C5", ""},
       {0, 0, 0},
       {8, 11, 13}},
      {{"one suit left", {"-.-.-.AK752", "AKQ.-.-.64", "-.-.AKQJT.-", "J.AKQ2.-.-"}, NOTRUMP, SOUTH, WEST, "H2",
        "", nullptr, "C2 C5 C7", ""},
       {0, 4, 4},
       {0, 8000, 8000}},
  };
  for (const void_case& vc : cases) {
    SCOPED_TRACE(vc.rc.name);
    int n = make_list(vc.rc);
    std::istringstream in(vc.rc.cards);
    std::string w;
    int i = 0;
    // Unlike check, this compares from the very first choice, because the whole list is expected.
    while (in >> w) {
      ASSERT_LT(i, n) << list_text(n);
      EXPECT_EQ(algo_r().choice[i].card, card_from_text(w.c_str())) << list_text(n);
      EXPECT_EQ(r_work()[i].hint1, vc.hint1[i]) << w;
      EXPECT_EQ(r_work()[i].hint2, vc.hint2[i]) << w;
      i++;
    }
    // The loop finds a list that is too short; this finds one with extra cards.
    EXPECT_EQ(n, i) << list_text(n);
  }
  rule_case rc = {"ruff the queen", {"32.-.-.5432", "-.J98.432.-", "-.KQ4.-.76", "-.A65.-.-"}, SPADES, SOUTH,
                  SOUTH, "HQ H5", "", nullptr, "", ""};
  int n = make_list(rc);
  // West's five does not beat South's queen, so partner is winning when North chooses. The rule
  // that leaves the trick to partner must still not decide, and the first choice must be a trump.
  EXPECT_STRNE(last_r_reason(), "partner wins");
  ASSERT_GT(n, 0);
  EXPECT_EQ(card_suit(algo_r().choice[0].card), SPADES) << list_text(n);
}
