// Suit schemes: compiling the language and the built-in table, and matching.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/suit_state.h"
#include "search/schemes/scheme_tab.h"
#include "search/schemes/schemes.h"
#include "search/request_view.h"
#include "tests/search/search_fixture.h"

namespace {

// The suit is fixed at 0, the same index at which the tests fill scheme_view, so the states built
// here and those views describe one suit.
suit_state build(const char* n, const char* e, const char* s, const char* w) {
  return build_suit_state(0, n, e, s, w, nullptr, 0);
}

// Frees the nodes a test compiles.
struct line_guard {
  // Zeroed because a test usually compiles one chain: the links of the others must be null when
  // the destructor passes the whole line to free_scheme_line.
  scheme_line l = {};
  // A failed ASSERT leaves the test body by a plain return, and the destructor still frees the
  // chains then.
  ~line_guard() { free_scheme_line(&l); }
};

// The error record and the compiled table outlive a single test, so SetUp clears both. TearDown
// drops the table again, while errors left by a test wait for the next SetUp.
class SchemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_scheme_errors();
    reset_scheme_table();
  }
  void TearDown() override { reset_scheme_table(); }
};

}  // namespace

TEST_F(SchemeTest, AllBuiltInRowsCompileCleanly) {
  compile_scheme_table();
  EXPECT_EQ(last_scheme_error().count, 0);
  ASSERT_EQ(scheme_line_count(), kSchemeRows);
  // The table ends with a row whose hand is null. That closing row ties kSchemeRows to the real
  // length: a row added without raising the constant would put its text here.
  EXPECT_EQ(scheme_rows[kSchemeRows].hand, nullptr);
  for (int i = 0; i < kSchemeRows; i++) {
    const scheme_line* l = get_scheme_line(i);
    EXPECT_EQ(l->kind, scheme_rows[i].kind) << i;
    EXPECT_EQ(l->flag, scheme_rows[i].flag) << i;
    EXPECT_EQ(l->hand.type, 2) << i;   // every row starts with lEW
    // Type 3 is the record of a card's place, as in pQW=50, so the odds of each row open with such
    // a factor.
    EXPECT_EQ(l->prob.first->type, 3) << i;
    // The whole chain is walked because a bad expression in the middle gets seat 255 while its
    // neighbours stay usable. Looking at the head alone would miss it.
    for (const trick_expr* e = &l->play; e; e = e->next) EXPECT_NE(e->seat, 255) << i;
    for (const tricks_calc* c = &l->calc; c; c = c->next) EXPECT_NE(c->seat, 255) << i;
  }
  EXPECT_EQ(get_scheme_line(kSchemeRows), nullptr);
}

TEST_F(SchemeTest, HandConditionsCompileToTheStatedRecords) {
  line_guard g_h;
  hand_condit& h = g_h.l.hand;
  // The factors form a chain: the first fills h itself, the later ones hang on next in the order
  // of the text. Card positions count down from the ace: A 0, K 1, J 3, 9 5, 2 12.
  EXPECT_EQ(compile_hand_condit("lEW=[5-6], N=AKJ[9-2](1-4), S=[AK][JT][9-2]", &h), 0);
  EXPECT_EQ(h.type, 2);
  EXPECT_EQ(h.seat1, 1);
  EXPECT_EQ(h.seat2, 3);
  EXPECT_EQ(h.ranges[0][0], 5);
  EXPECT_EQ(h.ranges[0][1], 6);
  const hand_condit* n = h.next;
  ASSERT_NE(n, nullptr);
  // In a card factor seat2 is no seat but the number of ranges: A, K, J and [9-2] make four here,
  // while South's [AK][JT][9-2] makes three.
  EXPECT_EQ(n->type, 1);
  EXPECT_EQ(n->seat1, 0);
  EXPECT_EQ(n->seat2, 4);
  const int16_t want[4][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 12}};
  for (int j = 0; j < 4; j++) {
    EXPECT_EQ(n->ranges[j][0], want[j][0]);
    EXPECT_EQ(n->ranges[j][1], want[j][1]);
  }
  // The repeat range belongs to the last card range alone: A, K and J once each, then one to four
  // cards from the nine down.
  EXPECT_EQ(n->rep_min, 1);
  EXPECT_EQ(n->rep_max, 4);
  const hand_condit* s = n->next;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seat2, 3);
  EXPECT_EQ(s->rep_min, 1);   // no repeat range: exactly three cards
  EXPECT_EQ(s->rep_max, 1);
  EXPECT_EQ(s->next, nullptr);

  line_guard g_l;
  hand_condit& l = g_l.l.hand;
  // A single number is stored as a range with equal bounds, so matching needs no case of its own
  // for it.
  EXPECT_EQ(compile_hand_condit("lEW=7", &l), 0);
  EXPECT_EQ(l.ranges[0][0], 7);
  EXPECT_EQ(l.ranges[0][1], 7);
  line_guard g_one;
  hand_condit& one = g_one.l.hand;
  EXPECT_EQ(compile_hand_condit("lNSE=[3-4]", &one), 0);   // a third seat replaces the second
  EXPECT_EQ(one.seat2, 1);
}

TEST_F(SchemeTest, ProbabilityConditionsCompileToTheStatedRecords) {
  line_guard g_t;
  prob_term& t = g_t.l.prob;
  // The bar separates alternative terms, linked by t.next; the ampersand joins factors inside one
  // term, linked by first->next.
  EXPECT_EQ(compile_prob_condit("pQW=[51-98] | pQW=50 & lW>=lE", &t), 0);
  ASSERT_NE(t.first, nullptr);
  EXPECT_EQ(t.first->type, 3);
  // For a card's place, a is the card counted from the ace (queen 2), b the seat (West 3), and c
  // and d the lowest and highest percentage.
  EXPECT_EQ(t.first->a, 2);
  EXPECT_EQ(t.first->b, 3);
  EXPECT_EQ(t.first->c, 51);
  EXPECT_EQ(t.first->d, 98);
  EXPECT_EQ(t.first->next, nullptr);
  ASSERT_NE(t.next, nullptr);
  const prob_factor* f = t.next->first;
  EXPECT_EQ(f->type, 3);
  EXPECT_EQ(f->c, 50);
  EXPECT_EQ(f->d, 50);
  ASSERT_NE(f->next, nullptr);
  EXPECT_EQ(f->next->type, 5);
  EXPECT_EQ(f->next->a, 3);
  EXPECT_EQ(f->next->b, 1);
  // For a comparison of lengths, a and b are the two seats and c is the operator: 8 stands for >=
  // here, 7 for < below.
  EXPECT_EQ(f->next->c, 8);
  EXPECT_EQ(t.next->next, nullptr);

  line_guard g_u;
  prob_term& u = g_u.l.prob;
  EXPECT_EQ(compile_prob_condit("lN+1<lS+2 & lE=[20-35]", &u), 0);
  EXPECT_EQ(u.first->type, 5);
  EXPECT_EQ(u.first->c, 7);
  // The numbers added to the two lengths go to d on the left and e on the right, so lN+1<lS+2
  // keeps 1 and 2.
  EXPECT_EQ(u.first->d, 1);
  EXPECT_EQ(u.first->e, 2);
  EXPECT_EQ(u.first->next->type, 4);
  // With a single seat the bounds move to b and c. They are tenths of a card, as in scheme_view:
  // [20-35] means 2 to 3.5 cards, unlike the whole cards of a hand condition.
  EXPECT_EQ(u.first->next->b, 20);
  EXPECT_EQ(u.first->next->c, 35);
}

TEST_F(SchemeTest, PlayLinesAndTrickCalculationsCompileToTheStatedRecords) {
  line_guard g_e;
  trick_expr& e = g_e.l.play;
  EXPECT_EQ(compile_trick_exprs("S=[9-2],W=[9-2],N:T", &e), 0);
  // The parts before the colon are cards already on the table; count says how many, and played
  // holds their ranges in the order of the text. The seat after them is the one to play.
  EXPECT_EQ(e.count, 2);
  EXPECT_EQ(e.seat, 0);
  EXPECT_EQ(e.card, 4);
  EXPECT_EQ(e.mode, 0);
  EXPECT_EQ(e.played[0][0], 5);
  EXPECT_EQ(e.played[0][1], 12);
  EXPECT_EQ(e.played[1][0], 5);
  EXPECT_EQ(e.played[1][1], 12);

  line_guard g_m;
  trick_expr& m = g_m.l.play;
  EXPECT_EQ(compile_trick_exprs("S:Jt+; N:c2r-; Wqp:l; E:h", &m), 0);
  EXPECT_EQ(m.seat, 2);
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(m.card, 3);
  EXPECT_EQ(m.mode, 3);
  // Plays named by a letter have codes above the 13 card positions: h is 20, c2 is 21 and l is 30,
  // whereas a named jack is 3.
  EXPECT_EQ(m.next->card, 21);
  EXPECT_EQ(m.next->mode, 6);
  EXPECT_EQ(m.next->next->flags, 5);
  EXPECT_EQ(m.next->next->card, 30);
  EXPECT_EQ(m.next->next->mode, 2);
  EXPECT_EQ(m.next->next->next->card, 20);

  line_guard g_c;
  tricks_calc& c = g_c.l.calc;
  EXPECT_EQ(compile_tricks_calc("N:tt=2,pt=l-1; S:pd=-1", &c), 0);
  EXPECT_EQ(c.seat, 0);
  EXPECT_EQ(c.t_kind, 3);
  EXPECT_EQ(c.t_value, 2);
  EXPECT_EQ(c.p_kind, 1);
  // For a value written with l only the offset is kept, here -1. The length is added when a
  // holding is known: four cards give 3, as the tab test below expects.
  EXPECT_EQ(c.p_value, -1);
  ASSERT_NE(c.next, nullptr);
  EXPECT_EQ(c.next->seat, 2);
  // A side of the calculation that the text leaves out keeps kind 0, so South states only a p
  // value.
  EXPECT_EQ(c.next->t_kind, 0);
  EXPECT_EQ(c.next->p_kind, 2);
  EXPECT_EQ(c.next->p_value, -1);
}

// Malformed strings: the error kind and code, and the unusable record.
TEST_F(SchemeTest, MalformedStringsGiveTheDocumentedErrors) {
  struct hand_case { const char* text; int kind; int code; };
  const hand_case hands[] = {
      {"lEW=[5]", SE_INT_RANGE, 0},      // brackets without '-'
      {"lEW=5-6", SE_INT_RANGE, 0},      // '-' without brackets
      {"lEW=[5-6", SE_INT_RANGE, 0},     // not closed
      {"lEW=", SE_INT_RANGE, 0},         // no number
      {"N=[AKQ]", SE_CARD_RANGE, 1},     // third letter
      {"N=[A", SE_CARD_RANGE, 2},        // not closed
      {"N=[A]", SE_CARD_RANGE, 2},       // bound missing
      {"l=5", SE_LENGTH_FACTOR, 0},      // no seat
      {"lE,W=5", SE_LENGTH_FACTOR, 0},   // comma before '='
      {"N=x", SE_HAND_FACTOR, 0},        // no card range
      {"X=A", SE_HAND_CONDIT, 0},
  };
  for (const hand_case& c : hands) {
    // The last error stays until it is cleared; without this a string that raised none would pass
    // on the error of the one before.
    clear_scheme_errors();
    hand_condit h = {};
    compile_hand_condit(c.text, &h);
    EXPECT_EQ(last_scheme_error().kind, c.kind) << c.text;
    EXPECT_EQ(last_scheme_error().code, c.code) << c.text;
    // The head is a local variable, so only the nodes behind it go back to the pool. The link is
    // read before its node is freed.
    hand_condit* n = h.next;
    while (n) {
      hand_condit* next = n->next;
      mem_free(n);
      n = next;
    }
  }

  struct code_case { const char* text; int code; };
  const code_case probs[] = {{"pXW=5", 10}, {"pQX=5", 11}, {"pQW5", 12}, {"lX=5", 21},
                             {"lW=lE", 0},  {"lW!lE", 22}, {"lW>pE", 24}, {"x", 99}};
  for (const code_case& c : probs) {
    clear_scheme_errors();
    scheme_line l = {};
    compile_prob_condit(c.text, &l.prob);
    // Code 0 marks lW=lE, from which no error is expected; for that row the string is just
    // compiled and freed.
    if (c.code) {
      EXPECT_EQ(last_scheme_error().kind, SE_PROB_FACTOR) << c.text;
      EXPECT_EQ(last_scheme_error().code, c.code) << c.text;
      EXPECT_EQ(l.prob.first->type, 0) << c.text;
    }
    free_scheme_line(&l);
  }

  // The played cards must run clockwise up to the player: N=2,S:h leaves out East, and four played
  // cards leave nobody to play. The letters t and r need a sign after them, as in Jt+ and c2r-.
  const code_case exprs[] = {{"x:h", 1},      {"N=2,S:h", 2},     {"N=2,E=2,S=2,W=2,N:h", 3},
                             {"N:x", 11},     {"N:Jt", 12},       {"N:Jr", 13},
                             {"Nq=2,E:h", 20}, {"N=2,E=2", 99}};
  for (const code_case& c : exprs) {
    clear_scheme_errors();
    scheme_line l = {};
    compile_trick_exprs(c.text, &l.play);
    EXPECT_EQ(last_scheme_error().kind, SE_TRICK_EXPR) << c.text;
    EXPECT_EQ(last_scheme_error().code, c.code) << c.text;
    EXPECT_EQ(l.play.seat, 255) << c.text;
    free_scheme_line(&l);
  }
  // An error in the middle keeps the expressions around it.
  scheme_line keep = {};
  compile_trick_exprs("N:h; S:x; W:l", &keep.play);
  ASSERT_NE(keep.play.next, nullptr);
  EXPECT_EQ(keep.play.next->seat, 255);
  ASSERT_NE(keep.play.next->next, nullptr);
  EXPECT_EQ(keep.play.next->next->seat, 3);
  free_scheme_line(&keep);

  const code_case calcs[] = {{"x:tt=1", 1}, {"N-tt=1", 2}, {"N:tx=1", 3}, {"N:xt=1", 4},
                             {"N:tt1", 5},  {"N:pt=l-", 11}, {"N:tt=x", 12}};
  for (const code_case& c : calcs) {
    clear_scheme_errors();
    scheme_line l = {};
    compile_tricks_calc(c.text, &l.calc);
    EXPECT_EQ(last_scheme_error().kind, SE_TRICKS_CALC) << c.text;
    EXPECT_EQ(last_scheme_error().code, c.code) << c.text;
    EXPECT_EQ(l.calc.seat, 255) << c.text;
    free_scheme_line(&l);
  }
}

// The view: every card certain where it lies, except the queen of the suit.
static scheme_view view_with_queen_west(const suit_state& s, int west_percent) {
  scheme_view v = {};
  for (int seat = 0; seat < 4; seat++) {
    for (int j = 0; j < s.hold[seat].count; j++) v.prob[seat][0][s.rank_at[s.lists[s.hold[seat].first + j]]] = 100;
    // Expected lengths are kept in tenths of a card: four cards give 40.
    v.length[seat][0] = (int16_t)(10 * s.hold[seat].count);
  }
  const int queen = 10;
  // These two writes must follow the loop, which has already given the queen 100 with her real
  // holder. Together they add up to 100 again.
  v.prob[3][0][queen] = (byte)west_percent;
  v.prob[1][0][queen] = (byte)(100 - west_percent);
  return v;
}

TEST_F(SchemeTest, QueenOddsSplitRowsFortyThreeAndFortyFour) {
  // West really holds the queen in every case. Only the percentage in the view changes, so a
  // different row can come from nothing but the odds.
  suit_state s = build("AKJ3", "98", "542", "QT");
  const int16_t none[4] = {0, 0, 0, 0};
  struct odds_case { int percent; int origin; int line; };
  // For origin 2 the border lies between 54 and 55: 2 and 54 give row 43, 55 and 98 give row 44.
  // The same 54 with origin 1 gives row 55, so the origin takes part in the choice.
  const odds_case cases[] = {{54, 2, 43}, {55, 2, 44}, {2, 2, 43}, {98, 2, 44},
                             {54, 1, 55}, {65, 1, 56}};
  for (const odds_case& c : cases) {
    scheme_view v = view_with_queen_west(s, c.percent);
    int rotation = 0;
    EXPECT_EQ(find_scheme_line(&rotation, 0, c.origin, &v, &s, none), c.line) << c.percent;
    EXPECT_EQ(rotation, 0);
    // South's view: the owning side is N/S, North plays the scheme's North.
    EXPECT_EQ(find_scheme_line(&rotation, 2, c.origin, &v, &s, none), c.line);
    EXPECT_EQ(rotation, 0);
  }
  // Neither row takes a queen whose place is practically known: their odds end at 2 and 98, and
  // one point beyond either end must already fail.
  for (int percent : {0, 1, 99, 100}) {
    scheme_view v = view_with_queen_west(s, percent);
    int rotation = 0;
    int line = find_scheme_line(&rotation, 0, 2, &v, &s, none);
    EXPECT_NE(line, 43) << percent;
    EXPECT_NE(line, 44) << percent;
  }
}

TEST_F(SchemeTest, RotatedHoldingMatchesWithTheRotatedSeats) {
  // The same combination held by East (A K J 3) and West.
  suit_state s = build("QT", "AKJ3", "98", "542");
  scheme_view v = {};
  for (int seat = 0; seat < 4; seat++) v.length[seat][0] = (int16_t)(10 * s.hold[seat].count);
  v.prob[0][0][10] = 40;   // the queen with North, the scheme's West after rotation 1
  const int16_t none[4] = {0, 0, 0, 0};
  int rotation = 0;
  // Rotation 1 moves every scheme seat one place on: North's part goes to East, South's to West,
  // and West's queen odds are read from North. The 40 there falls in row 43.
  EXPECT_EQ(find_scheme_line(&rotation, 1, 2, &v, &s, none), 43);
  EXPECT_EQ(rotation, 1);
  EXPECT_EQ(find_scheme_line(&rotation, 3, 2, &v, &s, none), 43);
  EXPECT_EQ(rotation, 1);
}

TEST_F(SchemeTest, HandFactorWithOptionalLastRangeAndDiscards) {
  line_guard g;
  scheme_line& line = g.l;
  ASSERT_EQ(compile_hand_condit("N=AKJT[9-2](0-3)", &line.hand), 0);
  scheme_view v = {};
  const int16_t none[4] = {0, 0, 0, 0};
  suit_state exact = build("AKJT", "Q", "", "");
  // The result is a bit mask in which bit r stands for rotation r, so the mask with 1 asks for the
  // unrotated seats. AKJT passes with no card from the last range, since its repeat starts at 0.
  EXPECT_TRUE(match_scheme_rotations(&line, &v, &exact, none) & 1);
  suit_state more = build("AKJT32", "Q", "", "");
  EXPECT_TRUE(match_scheme_rotations(&line, &v, &more, none) & 1);
  suit_state missing = build("AKT", "QJ", "", "");
  // The jack is missing, and the optional low cards cannot stand in for a card named before them.
  EXPECT_FALSE(match_scheme_rotations(&line, &v, &missing, none) & 1);

  scheme_line len = {};
  ASSERT_EQ(compile_hand_condit("lEW=4", &len.hand), 0);
  suit_state three = build("AKQ", "J9", "", "T");
  EXPECT_FALSE(match_scheme_rotations(&len, &v, &three, none) & 1);
  const int16_t discard_east[4] = {0, 1, 0, 0};
  // Cards of the suit already thrown count towards the length: East's two, West's one and East's
  // discard make the four that lEW asks for.
  EXPECT_TRUE(match_scheme_rotations(&len, &v, &three, discard_east) & 1);
  free_scheme_line(&len);
}

// The scheme tab of a deal, seen from the declaring side.
namespace {

// ptr points into states of the same object, so a copied fixture would still refer to the
// original. That is why prepare_tab fills it in place through a pointer.
struct tab_fixture {
  search_deal deal;
  suit_state states[4];
  const suit_state* ptr[4];
};

void prepare_tab(tab_fixture* f, int sees_all) {
  card_layout l = layout_from_text("AKJ3.-.-.-", "98.-.-.-", "542.-.-.-", "QT.-.-.-");
  prepare_analysis(l, NOTRUMP, SOUTH, SOUTH, nullptr, 0);
  // Written after prepare_analysis, so that the test's own values are the ones comp_scheme finds
  // in the view.
  get_trick_view()->sees_all_hands = (byte)sees_all;
  get_trick_view()->trick = 0;
  f->deal = deal_from_layout(l);
  for (int suit = 0; suit < 4; suit++) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &f->deal.row[s][suit];
    make_sequence(&f->states[suit], suit, rows, nullptr, 0, 0);
    // The summary works on the sequence, so make_sequence has to come first.
    summarize_suit_state(&f->states[suit], 0);
    f->ptr[suit] = &f->states[suit];
  }
}

}  // namespace

TEST_F(SchemeTest, TabFindsTheSchemeForTheDeclaringSideAndEstimatesTricks) {
  tab_fixture f;
  prepare_tab(&f, 0);
  comp_scheme(&f.deal, 1, f.ptr, 0);
  EXPECT_EQ(has_live_scheme(NORTH, SPADES), 1);
  EXPECT_EQ(has_live_scheme(SOUTH, SPADES), 1);
  EXPECT_EQ(has_live_scheme(EAST, SPADES), 0);
  EXPECT_EQ(has_live_scheme(NORTH, HEARTS), 0);
  EXPECT_EQ(get_scheme_record(-1)->no_entry[NORTH], 0);   // trick 0: no entries counted

  scheme_tricks_request req = {};
  req.suit = &f.states[SPADES];
  req.seat = NORTH;
  req.trick_no = 0;
  ASSERT_EQ(find_scheme_tricks(&req), 1);   // row 43: "N:tt=2,pt=l-1"
  EXPECT_EQ(req.t_mode[NORTH], 1);
  EXPECT_EQ(req.t_value[NORTH], 2);
  EXPECT_EQ(req.p_mode[NORTH], 1);
  EXPECT_EQ(req.p_value[NORTH], 3);

  // Later deals of the declaring side keep the schemes but not the decisions.
  set_scheme_decision(NORTH, SPADES, 0, 0, {0, 3, 15});
  comp_scheme(&f.deal, 1, f.ptr, 1);
  EXPECT_EQ(has_live_scheme(NORTH, SPADES), 1);
  // A from of 13 marks an entry without a decision. The one stored above for trick 0 is gone
  // although the scheme is still live.
  EXPECT_EQ(get_scheme_record(-1)->decisions[NORTH][SPADES][0].from, 13);

  // A seat that sees all hands uses no scheme.
  prepare_tab(&f, 1);
  comp_scheme(&f.deal, 1, f.ptr, 0);
  EXPECT_EQ(has_live_scheme(NORTH, SPADES), 0);
  EXPECT_EQ(find_scheme_tricks(&req), 0);
  // The fixture resets the compiled table but not the tab, so the tab is emptied here.
  reset_scheme_tab();
}

// A trick's record starts as the record of the trick before, with every
// change made there since, and loses what a line searched before left in it.
TEST_F(SchemeTest, NextTrickStartsFromTheLatestRecordOfTheTrickBefore) {
  tab_fixture f;
  prepare_tab(&f, 0);
  comp_scheme(&f.deal, 1, f.ptr, 0);
  simtr quiet = {};
  // 255 marks a seat that has not played. The memset overrides the zeros of the initialiser, which
  // are not that mark.
  memset(quiet.card, 255, 4);
  quiet.leader = SOUTH;
  auto next_card = [] { return get_scheme_record(1)->decisions[NORTH][SPADES][0]; };

  // Updating after trick 0 builds the record of trick 1 from that of trick 0; repeating the call
  // builds it afresh. So the decision stored at trick 1 below vanishes, while one stored at trick
  // 0 comes through.
  update_scheme_tab(0, &quiet, 0);
  EXPECT_EQ(get_scheme_record(1)->scheme_live[NORTH][SPADES], 1);
  set_scheme_decision(NORTH, SPADES, 1, 0, {1, 2, 15});   // a line searched at trick 1
  update_scheme_tab(0, &quiet, 0);
  EXPECT_EQ(next_card().from, 13);

  set_scheme_decision(NORTH, SPADES, 0, 0, {0, 3, 15});
  update_scheme_tab(0, &quiet, 0);
  EXPECT_EQ(next_card().card, 3);
  clear_scheme_decisions();   // the current record: trick 1's
  EXPECT_EQ(next_card().from, 13);
  // The clearing touched trick 1's record alone. Trick 0 still holds its decision, and the next
  // update brings the 3 back.
  update_scheme_tab(0, &quiet, 0);
  EXPECT_EQ(next_card().card, 3);
  reset_scheme_tab();
}

// The discards come from the closed tricks of the trick view, not from the game.
TEST_F(SchemeTest, TabCountsTheDiscardsOfTheClosedTricks) {
  tab_fixture f;
  prepare_tab(&f, 0);
  trick_view* tv = get_trick_view();
  tv->trick = 2;
  closed_trick& t0 = tv->closed[0];   // South leads a spade, East throws a heart
  t0.leader = SOUTH;
  t0.card[SOUTH] = (byte)card_from_text("S7");
  t0.card[WEST] = (byte)card_from_text("S6");
  t0.card[NORTH] = (byte)card_from_text("S5");
  t0.card[EAST] = (byte)card_from_text("H2");
  closed_trick& t1 = tv->closed[1];   // West leads a club, North throws a diamond
  t1.leader = WEST;
  t1.card[WEST] = (byte)card_from_text("C9");
  t1.card[NORTH] = (byte)card_from_text("D3");
  t1.card[EAST] = (byte)card_from_text("C4");
  t1.card[SOUTH] = (byte)card_from_text("C5");
  // A copy of trick 0 makes a wrong limit visible: if trick 2 were counted too, East would have
  // two heart discards and the total would be 3.
  tv->closed[2] = tv->closed[0];     // trick 2 is the one analysed: not counted
  comp_scheme(&f.deal, 1, f.ptr, 0);
  const scheme_trick_record* r = get_scheme_record(-1);
  int total = 0;
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++) total += r->discards[seat][suit];
  EXPECT_EQ(r->discards[EAST][HEARTS], 1);
  EXPECT_EQ(r->discards[NORTH][DIAMONDS], 1);
  EXPECT_EQ(total, 2);
}

TEST_F(SchemeTest, CardOfTheTrickIsCertainOnlyWhileMatching) {
  tab_fixture f;
  prepare_tab(&f, 0);
  comp_scheme(&f.deal, 1, f.ptr, 0);
  // A copy, not a pointer: the search may write the trick's card into the live record, and the
  // comparison at the end shows that it has been put back.
  scheme_trick_record before = *get_scheme_record(-1);
  simtr trick = {};
  memset(trick.card, 255, 4);
  trick.leader = WEST;
  trick.played = 1;
  trick.card[WEST] = (byte)card_code(10, SPADES);   // the queen, now certainly West's
  int rotation = 0;
  EXPECT_EQ(search_scheme_line(&rotation, NORTH, &f.states[SPADES], nullptr), 43);
  EXPECT_EQ(search_scheme_line(&rotation, NORTH, &f.states[SPADES], &trick), -1);   // 100 fits no row
  EXPECT_EQ(memcmp(&before, get_scheme_record(-1), sizeof(before)), 0);
  reset_scheme_tab();
}

TEST_F(SchemeTest, ChoicesFollowThePlayLineOfTheMatchingScheme) {
  tab_fixture f;
  prepare_tab(&f, 0);
  comp_scheme(&f.deal, 1, f.ptr, 0);
  int32_t cards[8], tags[8];
  scheme_request req = {};
  req.suit = &f.states[SPADES];
  req.cards = cards;
  req.tags = tags;
  req.seat = SOUTH;
  // 255 means that no leader is known yet; a successful search fills in the seat that leads, here
  // South.
  req.leader = 255;
  // Row 43: South leads low...
  ASSERT_EQ(find_scheme_choices(&req), 1);
  EXPECT_EQ(cards[0], card_code(0, SPADES));
  EXPECT_EQ(tags[0], 2);
  EXPECT_EQ(req.leader, SOUTH);
  EXPECT_STREQ(last_scheme_choice_reason(), "found");
  // ...and North plays the ace over West's low card.
  simtr trick = {};
  memset(trick.card, 255, 4);
  trick.leader = SOUTH;
  trick.winner = WEST;
  trick.played = 2;
  trick.card[SOUTH] = (byte)card_code(0, SPADES);
  trick.card[WEST] = (byte)card_code(8, SPADES);
  // North now plays third to a trick in which West's ten is winning, so the request needs the
  // trick as well as the seat.
  req.seat = NORTH;
  req.trick = &trick;
  ASSERT_EQ(find_scheme_choices(&req), 1);
  EXPECT_EQ(cards[0], card_code(12, SPADES));
  EXPECT_EQ(tags[0], 0);

  // North has no lead in this line and no stored decision.
  req.trick = nullptr;
  EXPECT_EQ(find_scheme_choices(&req), 0);
  EXPECT_STREQ(last_scheme_choice_reason(), "no scheme line");

  // A shown-out hand fixes the suit whatever the schemes say.
  f.states[SPADES].shown_out = 1;
  req.seat = SOUTH;
  EXPECT_EQ(find_scheme_choices(&req), 0);
  EXPECT_STREQ(last_scheme_choice_reason(), "fix suit");
  reset_scheme_tab();
}

TEST_F(SchemeTest, DefendersViewLeansOnWhatTheAuctionShowed) {
  card_layout l = layout_from_text("AKJ3.-.-.-", "98.-.-.-", "542.-.-.-", "QT.-.-.-");
  prepare_analysis(l, NOTRUMP, SOUTH, WEST, nullptr, 0);   // West to play, a defender
  get_trick_view()->trick = 0;
  // Filled by hand because prepare_tab puts South to play, and this view needs a defender on turn.
  tab_fixture f;
  f.deal = deal_from_layout(l);
  for (int suit = 0; suit < 4; suit++) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &f.deal.row[s][suit];
    make_sequence(&f.states[suit], suit, rows, nullptr, 0, 0);
    summarize_suit_state(&f.states[suit], 0);
    f.ptr[suit] = &f.states[suit];
  }
  const int queen = 10, ten = 8;
  // Static because the lambda below captures nothing and can reach no local array. The seats used
  // are cleared on each run for the same reason.
  static shown_cards shown[4];
  shown[WEST] = shown[EAST] = shown_cards{};
  shown[WEST].card_prob[SPADES][queen] = 100;   // the auction showed the queen
  shown[EAST].card_prob[SPADES][ten] = 30;
  set_auction_view({[](int, int player) -> const shown_cards* { return &shown[player & 3]; }, nullptr});
  comp_scheme(&f.deal, 1, f.ptr, 0);
  const scheme_trick_record* r = get_scheme_record(-1);
  // The odds start at 50 and move by half the difference between what the two defenders showed,
  // which is limited to 80. For the queen 100 - 0 becomes 80, hence 90 for West and 10 for East.
  EXPECT_EQ(r->views[NORTH][WEST][SPADES].prob[queen], 90);   // 50 + 80/2, clipped
  EXPECT_EQ(r->views[NORTH][EAST][SPADES].prob[queen], 10);
  EXPECT_EQ(r->views[NORTH][WEST][SPADES].prob[ten], 35);     // 50 - 30/2
  EXPECT_EQ(r->views[NORTH][EAST][SPADES].prob[ten], 65);
  EXPECT_EQ(r->views[NORTH][WEST][SPADES].prob[12], 0);       // North's ace
  // The four cards out, Q, T, 9 and 8, add up to 225 percent. The 5 rounds to the nearest tenth of
  // a card: 230 / 10 = 23, or 2.3 cards.
  EXPECT_EQ(r->views[NORTH][WEST][SPADES].length, (90 + 35 + 50 + 50 + 5) / 10);
  // The hook is global and would otherwise go on serving this test's auction to later ones.
  set_auction_view({nullptr, nullptr});
  reset_scheme_tab();
}

namespace {
std::string g_syserr;
void capture_syserr(const char* text, bool) { g_syserr += text; }
}  // namespace

TEST_F(SchemeTest, UnusableFactorsAndLinesWithoutSeatsAreReported) {
  g_syserr.clear();
  set_log_monitor_sink(capture_syserr);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
  suit_state s = build("AKQ", "J9", "", "T");
  scheme_view v = {};
  // Equal lengths make lN>lE false and lN>=lE true, so a match can come only from the second term.
  for (int q = 0; q < 4; q++) v.length[q][0] = 30;
  const int16_t none[4] = {0, 0, 0, 0};

  // A comparison with an unknown operator kills its rotations; a factor of
  // an unknown type fails its term, and the next term is tried.
  line_guard g;
  ASSERT_EQ(compile_hand_condit("N=[AK][AK][AQ]", &g.l.hand), 0);
  ASSERT_EQ(compile_prob_condit("lN>lE | lN>=lE", &g.l.prob), 0);
  // The compiler rejects unknown operators, so the bad code is written into the finished record;
  // the type below is changed in the same way.
  g.l.prob.first->c = 11;
  bool matched = false;
  EXPECT_EQ(match_scheme_rotations(&g.l, &v, &s, none, &matched), 1);
  EXPECT_TRUE(matched);
  EXPECT_NE(g_syserr.find("eval_exp_len_factor unknown op 11\n"), std::string::npos) << g_syserr;
  g.l.prob.first->type = 12;
  EXPECT_EQ(match_scheme_rotations(&g.l, &v, &s, none, &matched), 1);
  EXPECT_NE(g_syserr.find("eval_prob_factor unknown 12\n"), std::string::npos) << g_syserr;

  // A line without hand factors fits with no seat mapped: no rotation.
  line_guard empty;
  ASSERT_EQ(compile_hand_condit("", &empty.l.hand), 0);
  // The mask is 0 although the line fits, because no factor tied a scheme seat to a real one. The
  // matched flag tells this from a line that does not fit.
  EXPECT_EQ(match_scheme_rotations(&empty.l, &v, &s, none, &matched), 0);
  EXPECT_TRUE(matched);
  int rotation = 0;
  // Emptied so that the search below can demand position 0: the report must begin with this text,
  // not just contain it.
  g_syserr.clear();
  EXPECT_EQ(map_scheme_rotation(7, 0, NORTH, &rotation), -1);
  EXPECT_EQ(rotation, 255);
  EXPECT_EQ(g_syserr.find("map scheme ?\nscheme 7: "), 0u) << g_syserr;
  // The mask 2 | 8 allows rotations 1 and 3. East gets 1, its own seat number; North matches
  // neither and gets 3.
  EXPECT_EQ(map_scheme_rotation(7, 2 | 8, NORTH, &rotation), 7);
  EXPECT_EQ(rotation, 3);
  EXPECT_EQ(map_scheme_rotation(7, 2 | 8, EAST, &rotation), 7);
  EXPECT_EQ(rotation, EAST);
  set_log_monitor_sink(nullptr);
  reset_log_state();
}
