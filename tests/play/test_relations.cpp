/*
 * Checks relations on a hand, whose result is a chance from 0 to 100, and the constraint items
 * used to test deals. Relation trees are put together node by node from factors, terms and
 * comparisons, then evaluated on a hand through a relation item. The fixture keeps every node it
 * makes until TearDown, so trees can share factors and tests need not free them. The constraint
 * tests run without that fixture on a table shared by the program and therefore reset it
 * themselves.
 */
#include <vector>

#include "bidding/builtins.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/rule_files.h"
#include "bidding/rule_tree.h"
#include "core/fileutil.h"
#include "core/tricks.h"
#include "play/deal_checks.h"
#include "tests/play/hand_text.h"
#include "tests/play/play_fixture.h"

namespace {

// Relation trees built by hand: factors, single-factor lists, comparisons.
class RelationTest : public PlayTest {
 protected:
  // These vectors own the nodes. Pointers between nodes do not, so a node made outside the helpers
  // must be entered here or it leaks.
  std::vector<ausdruck*> lists;
  std::vector<term*> terms;
  std::vector<builtin_call*> calls;
  std::vector<builtin_entry*> rows;
  std::vector<normvergleich*> cmps;
  std::vector<vergleich*> wraps;
  std::vector<ausdruck**> params;
  hand_suit hand[4];
  hand_eval eval;

  void SetUp() override {
    PlayTest::SetUp();
    set_install_dir(install.dir().c_str());
    // Lists the function names used below. call looks up ids by name, so the table has to be
    // loaded before a tree is built.
    install.write("BIDRULE/CMP/bas.idx", "x 0 TPS\nx 0 LEN\nx 0 nr-AK\nx 0 odd\n");
    ASSERT_EQ(1, load_id_table(1));
    use_hand("AK32.Q32.5432.32");
  }
  void TearDown() override {
    for (auto* p : lists) delete p;
    for (auto* p : terms) delete p;
    for (auto* p : calls) delete p;
    for (auto* p : rows) delete p;
    for (auto* p : cmps) delete p;
    for (auto* p : wraps) delete p;
    for (auto* p : params) delete[] p;
    reset_rule_files();
  }
  // Hand and evaluation have to change together, since the relations are given both.
  void use_hand(const char* text) {
    hand_of(text, hand);
    evaluate_hand_suits(hand, nullptr, &eval);
  }
  static faktor fak(int type, int art, int32_t word) {
    faktor f{};
    // The type sits in the low byte and the kind of factor starts at bit 8. Factors that point to
    // a record pass 0 as word and set v.rec afterwards.
    f.code = (uint32_t)(type | (art << 8));
    f.v.word = word;
    return f;
  }
  ausdruck* single(faktor f) {
    auto* a = new ausdruck{};
    a->op = OP_SINGLE;
    a->fak = f;
    lists.push_back(a);
    return a;
  }
  ausdruck* constant(int v) { return single(fak(T_INT, FA_CONST, v)); }
  faktor call(const char* name, std::vector<ausdruck*> args, int type = T_RELFACT) {
    auto* row = new builtin_entry{};
    row->id = (uint16_t)find_id_by_name(nullptr, nullptr, name);
    rows.push_back(row);
    // The argument list ends with a null pointer, hence the extra slot. With no arguments it holds
    // just that null, which the error test makes use of.
    auto** list = new ausdruck*[args.size() + 1];
    for (size_t i = 0; i < args.size(); i++) list[i] = args[i];
    list[args.size()] = nullptr;
    params.push_back(list);
    auto* c = new builtin_call{row, 2, list};
    calls.push_back(c);
    faktor f = fak(type, FA_BUILTIN, 0);
    f.v.rec = c;
    return f;
  }
  // An arithmetic list of single-factor terms with the operators between them.
  ausdruck* arith(std::vector<std::pair<faktor, int>> parts) {
    // The operator stored with a part stands after it and joins it to the next: tps with OP_MINUS,
    // tps with OP_PLUS, 50 with OP_END reads tps - tps + 50. The last part needs OP_END.
    ausdruck* first = nullptr;
    ausdruck* last = nullptr;
    for (auto& p : parts) {
      auto* t = new term{};
      t->op = OP_SINGLE;
      t->fak = p.first;
      terms.push_back(t);
      auto* a = new ausdruck{};
      a->op = (uint8_t)p.second;
      a->first = t;
      lists.push_back(a);
      (last ? last->next : first) = a;
      last = a;
    }
    return first;
  }
  faktor compare(ausdruck* left, int op, int x) {
    // Three layers are needed: the comparison with its constant on the right, the wrapper that
    // names its kind, and the boolean factor that points to the wrapper.
    auto* n = new normvergleich{left, (int16_t)op, constant(x)};
    cmps.push_back(n);
    auto* v = new vergleich{VG_NORM, n};
    wraps.push_back(v);
    faktor f = fak(T_BOOL, FA_COMPARE, 0);
    f.v.rec = v;
    return f;
  }
  // A probability factor worth p.
  faktor chance(int p) { return call("odd", {constant(p), constant(1)}, T_BOOL); }
  int prob(faktor f) { return prob_rel_boolfaktor(&f); }
  // The relation's value on the hand, through a relation item.
  int eval_relation(faktor condition) {
    const byte partner_min[4] = {20, 20, 30, 30}, partner_max[4] = {30, 30, 40, 40};
    return eval_relation_condition(hand, &eval, single(condition), partner_min, partner_max);
  }
};

TEST_F(RelationTest, SoftComparisonAroundTheThreshold) {
  // TPS - TPS leaves 0 with TPS's spread of 4; the constant moves the value.
  faktor tps = call("TPS", {constant(SPADES)});
  // With a spread of 4 the chance rises evenly from 0 at four below the threshold to 100 at four
  // above. For 48 >= 50 that is (48 - 50 + 4) / 8 = 25 percent. The strict forms move the
  // threshold by one: 49 > 50 counts as 49 >= 51 and gives 25, and 50 < 50 counts as 50 <= 49 and
  // gives 37 after rounding down. Equality and inequality ignore the spread.
  struct Case {
    int hi, op, x, want;
  } cases[] = {
      {50, OP_GE, 50, 50}, {54, OP_GE, 50, 100}, {46, OP_GE, 50, 0}, {48, OP_GE, 50, 25},
      {49, OP_GT, 50, 25}, {52, OP_LE, 50, 25},  {50, OP_LT, 50, 37}, {45, OP_EQ, 45, 100},
      {44, OP_EQ, 45, 0},  {44, OP_NE, 45, 100},
  };
  for (const auto& c : cases) {
    ausdruck* left = arith({{tps, OP_MINUS}, {tps, OP_PLUS}, {fak(T_POINT, FA_CONST, c.hi), OP_END}});
    EXPECT_EQ(eval_relation(compare(left, c.op, c.x)), c.want) << c.hi << " " << c.op << " " << c.x;
  }
  ausdruck* range = arith({{fak(T_LENGTH, FA_CONST, 40), OP_PLUS}, {fak(T_LENGTH, FA_CONST, 10), OP_END}});
  EXPECT_EQ(eval_relation(compare(range, OP_EQ, 50)), 100);
}

// The relation of a player's record on his probable hand: it fails at a
// value of 25 and holds at 26 and above.
TEST_F(RelationTest, SuitRelationOfARecordFailsAtQuarterChance) {
  alloc_know_blocks();
  faktor tps = call("TPS", {constant(SPADES)});
  for (int hi : {48, 49, 50}) {
    ausdruck* left = arith({{tps, OP_MINUS}, {tps, OP_PLUS}, {fak(T_POINT, FA_CONST, hi), OP_END}});
    auto* relation = rule_new<set_relation>("relation");
    relation->expr = single(compare(left, OP_GE, 50));
    rel_item* head = nullptr;
    add_rel_item_to(&head, WEST, relation);
    ASSERT_NE(head, nullptr);
    // The check returns true when the relation fails. Against 50, a value of 48 gives 25, while 49
    // gives 37 and 50 gives 50, so 48 alone fails.
    EXPECT_EQ(check_suit_relation(hand, 100, head), hi == 48) << hi;
    // Must be cleared before the items are freed, or the expression could be deleted twice.
    relation->expr = nullptr;  // the fixture owns the expression
    free_rel_items(&head);
  }
  free_know_blocks();
}

TEST_F(RelationTest, FunctionsOnTheHand) {
  // Counts come back in tenths: four spades are 40, the ace and king together 20.
  EXPECT_EQ(eval_relation(compare(single(call("LEN", {constant(SPADES)})), OP_EQ, 40)), 100);
  EXPECT_EQ(eval_relation(compare(single(call("nr-AK", {constant(SPADES)})), OP_EQ, 20)), 100);
  use_hand("5432.5432.AK2.32");
  // The longer major: spades on equal lengths; the other major is hearts.
  EXPECT_EQ(eval_relation(compare(single(call("nr-AK", {constant(32)})), OP_EQ, 0)), 100);
  EXPECT_EQ(eval_relation(compare(single(call("LEN", {constant(33)})), OP_EQ, 40)), 100);
  EXPECT_EQ(eval_relation(compare(single(call("LEN", {constant(16)})), OP_EQ, 40)), 100);
}

TEST_F(RelationTest, ErrorsCountAsHolding) {
  // A function that cannot be worked out yields 100, so a faulty relation does not rule out a
  // hand. LEN lacks its suit here; odd, known as a boolean factor elsewhere, is unknown as a
  // number and ends in the error value -1.
  EXPECT_EQ(eval_relation(compare(single(call("LEN", {})), OP_EQ, 0)), 100);
  EXPECT_TRUE(logged("-- unknown suit relfact 0\n"));
  EXPECT_TRUE(logged("-- calc_rel_funktion: invalid suit param ff of LEN\n"));
  EXPECT_EQ(eval_relation(compare(single(call("odd", {constant(SPADES)})), OP_GE, 0)), 100);
  EXPECT_TRUE(logged("-- calc_rel_funktion: unknown function odd\n"));
  EXPECT_TRUE(logged("prob_rel_ausdruck - error case: -1\n"));
}

TEST_F(RelationTest, ThenTakesTheNextFactorOnlyAbove80) {
  // Unlike arith, this hangs all terms under a single list node, so the operators join factors
  // within one term chain.
  auto term_of = [&](std::vector<std::pair<faktor, int>> parts) {
    term* first = nullptr;
    term* last = nullptr;
    for (auto& p : parts) {
      auto* t = new term{};
      t->fak = p.first;
      t->op = (uint8_t)p.second;
      terms.push_back(t);
      (last ? last->next : first) = t;
      last = t;
    }
    auto* a = new ausdruck{};
    a->op = OP_OR;
    a->first = first;
    lists.push_back(a);
    faktor f = fak(T_BOOL, FA_NESTED, 0);
    f.v.rec = a;
    return f;
  };
  // At 80 the condition is not met and the relation holds with 100, whatever follows. At 81 the
  // next factor decides. OP_AND takes the smaller chance: 90 and 20 give 20.
  EXPECT_EQ(eval_relation(term_of({{chance(80), OP_THEN}, {chance(30), OP_END}})), 100);
  EXPECT_EQ(eval_relation(term_of({{chance(81), OP_THEN}, {chance(30), OP_END}})), 30);
  EXPECT_EQ(eval_relation(term_of({{chance(81), OP_THEN}, {chance(90), OP_AND}, {chance(20), OP_END}})), 20);
  EXPECT_EQ(eval_relation(term_of({{chance(60), OP_AND}, {chance(90), OP_END}})), 60);
}

TEST(ConstraintItems, ImpossibleChecksAreSwitchedOff) {
  // The item table outlives a test, so it is reset before use and again at the end.
  reset_deal_checks();
  constraint_item* items = get_item_table();
  items[5].failures = 26;
  items[6].failures = 27;
  check_impossible(0, 20, 20, 200);  // too early
  EXPECT_TRUE(is_item_active(6));
  // After 30 deals the limit is reached by item 6 with 27 failures and just missed by item 5 with
  // 26.
  check_impossible(0, 30, 20, 200);  // limit 27
  EXPECT_TRUE(is_item_active(5));
  EXPECT_FALSE(is_item_active(6));
  // This call and the next differ by one, 157 against 158, which is the edge at which even item 7
  // with no failures set is switched off.
  check_impossible(9, 157, 20, 200);
  EXPECT_TRUE(is_item_active(7));
  check_impossible(9, 158, 20, 200);  // fewer than half the deals: all off
  EXPECT_FALSE(is_item_active(7));
  reset_deal_checks();
  EXPECT_TRUE(is_item_active(6));
  EXPECT_EQ(get_suit_play_item(1, 2), 92);
  EXPECT_EQ(get_trick_play_item(1, 0), 38);
  EXPECT_EQ(get_top_win_item(12), 111);
}

TEST(ConstraintItems, EqualCardCountsCountTheCurrentTrickBack) {
  hand_set deal{};
  hand_of("AKQ.AK2.AK32.432", deal.suits[NORTH]);
  hand_of("J32.QJ3.QJ4.8765", deal.suits[EAST]);
  hand_of("T98.T98.T98.AKQJ", deal.suits[SOUTH]);
  hand_of("765.765.765.T92", deal.suits[WEST]);  // West has played a card
  TrickRecord trick{{NONE, NONE, NONE, card_code(0, SPADES)}, WEST, WEST, 0};
  // West holds twelve cards and the trick's card counts as his thirteenth, so all hands are equal
  // and the result is 100. Without it he is one short and the result is 0.
  EXPECT_EQ(check_equal_card_counts(&deal, &trick), 100);
  trick.card[WEST] = NONE;
  EXPECT_EQ(check_equal_card_counts(&deal, &trick), 0);
}

}  // namespace
