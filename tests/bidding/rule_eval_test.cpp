/*
 * Feeds short compiled rule texts to the parser and checks the value, type and weight that
 * evaluation gives. The fixture loads the identifier table first and then declares v, s and t,
 * because names are turned into numbers through that table. Texts are put together from operator
 * bytes and operand helpers, parsed into one tree that the fixture owns, and evaluated against the
 * variables of slot 0. Later tests take the same route into quantifiers with witnesses, bid
 * expressions, stored relations and definition lists. Texts that break a parser limit run in a
 * child process, since the error ends it.
 */
#include <gtest/gtest.h>

#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_parser.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_sets.h"
#include "bidding/rule_trace.h"
#include "tests/bidding/rule_fixture.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_knowledge.h"

namespace {

// Operator bytes.
const std::string PLUS = "G", MINUS = "H", MUL = "I", DIV = "J", NOT = "K", AND = "L", OR = "M";
const std::string EQ = "N", GT = "O", LT = "P", GE = "Q", LE = "R", IN = "T", CAT = "W", BAR = "@=";
const std::string SPADES = "@C", HEARTS = "@D", CLUBS = "@F", NT = "@G";
// After a suit byte and CAT the rank makes a card: spades count as 3, so V(12) gives 3 * 13 + 12 =
// 51.
std::string V(int rank) { return "9" + D(rank); }

int16_t len_result = 0;
void len_handler() { fake_args.result = len_result; }

class EvalTest : public RuleTest {
 protected:
  void SetUp() override {
    RuleTest::SetUp();
    load_ids(kStandardIds);
    declare(id("v"), 'm', T_INT);
    declare(id("s"), 'w', T_SUIT);
    declare(id("t"), 'w', T_SUIT);
    select_rule_slot(0, 0, 0, false);
  }
  // The tree is released first, while the rule language state it was parsed under still exists;
  // the base class then frees that state.
  void TearDown() override {
    free_ausdruck(tree_);
    RuleTest::TearDown();
  }
  // Gives the identifier type 2, which the standard list already has for v, w, s and t. A name
  // listed with 0, such as arr, needs this before a text that uses it is parsed.
  void declare(int ident, char kind, int type, int index_type = 0) {
    id_set_type(ident, 2);
    declare_var(var_dekl{(int16_t)ident, kind, (uint8_t)type, (uint8_t)index_type});
  }
  // Frees the tree of the previous call, so a pointer from an earlier parse is dead after the next
  // one. The fixture keeps ownership of the result, and callers must not free it.
  ausdruck* parse(const std::string& bytes) {
    free_ausdruck(tree_);
    load_text(bytes);
    tree_ = do_ausdruck();
    return tree_;
  }
  rule_value eval(const std::string& bytes) { return eval_boolausdr(0, parse(bytes)); }
  void set(const char* name, int value) { set_var_value(make_var_ref(id(name), 0), (int16_t)value); }
  int get(const char* name) { return get_var_value(make_var_ref(id(name), 0)); }
  std::string text(ausdruck* t) {
    char out[TRACE_TEXT_MAX];
    return format_ausdruck(out, t);
  }

  ausdruck* tree_ = nullptr;
};

// The weight is compared only by the test of conditions; the arithmetic test checks value and
// type.
struct EvalCase {
  std::string bytes;
  int value, type, weight;
};

// Division by zero yields 15 instead of failing, and -7 / 2 is cut towards zero to -3. Minus
// groups from the left, 7 - 2 - 1 = 4. CAT packs by operand type: four numbers fill the hex digits
// of 0x5431, while 1 and spades make the bid 1 * 16 + 3 = 19. A product is kept in 16 bits, so 200
// * 200 wraps to 40000 - 65536 = -25536.
TEST_F(EvalTest, ArithmeticAndConcatenation) {
  const EvalCase cases[] = {
      {I(7) + DIV + I(0), 15, T_INT, 0},
      {I(7) + DIV + I(2), 3, T_INT, 0},
      {MINUS + I(7) + DIV + I(2), -3, T_INT, 0},
      {I(7) + MINUS + I(2) + MINUS + I(1), 4, T_INT, 0},
      {I(2) + PLUS + I(3) + MUL + I(4), 14, T_INT, 0},
      {I(5) + CAT + I(4) + CAT + I(3) + CAT + I(1), 0x5431, T_DISTRIB, 0},
      {I(1) + CAT + SPADES, 19, T_BID, 0},
      {SPADES + CAT + V(12), 51, T_CARD, 0},
      {I(2) + MUL + I(3) + CAT + I(4), 0x3400, T_DISTRIB, 0},
      {I(200) + MUL + I(200), (int16_t)40000, T_INT, 0},   // 16-bit wrap
  };
  for (const EvalCase& c : cases) {
    rule_value r = eval(c.bytes);
    EXPECT_EQ(c.value, r.value) << c.bytes;
    EXPECT_EQ(c.type, r.type) << c.bytes;
  }
}

// A single comparison weighs 10 and "and" adds up, so two that hold give 20. "or" does not add:
// with both sides false the weight stays 10. For an equality with three listed values, a match on
// the second weighs 30, a match on the third 28, and no match 30. "@A" is the constant false;
// negating it gives 1 with weight 0, as no comparison takes part.
TEST_F(EvalTest, ConditionsAndTheirWeights) {
  set("v", 14);
  const EvalCase cases[] = {
      {I(5) + GE + I(3), 1, T_BOOL, 10},
      {I(5) + GE + I(3) + AND + I(2) + LT + I(4), 1, T_BOOL, 20},
      {I(5) + LT + I(3) + OR + "(" + I(1) + EQ + I(1) + AND + I(2) + EQ + I(2) + ")", 1, T_BOOL, 20},
      {I(5) + LT + I(3) + OR + I(1) + GT + I(2), 0, T_BOOL, 10},
      {Id(id("v")) + EQ + I(12) + BAR + I(14) + BAR + I(16), 1, T_BOOL, 30},
      {I(16) + EQ + I(12) + BAR + I(14) + BAR + I(16), 1, T_BOOL, 28},
      {I(17) + EQ + I(12) + BAR + I(14) + BAR + I(16), 0, T_BOOL, 30},
      {I(12) + EQ + I(16) + BAR + I(14) + BAR + I(12), 1, T_BOOL, 28},
      {I(58) + GE + I(14) + BAR + I(14), 0, T_BOOL, 30},
      {I(58) + GE + I(10) + BAR + I(14), 1, T_BOOL, 0},
      {SPADES + IN + T(T_MAJOR), 1, T_BOOL, 10},
      {CLUBS + IN + T(T_MAJOR), 0, T_BOOL, 10},
      {NOT + "@A", 1, T_BOOL, 0},
  };
  for (const EvalCase& c : cases) {
    rule_value r = eval(c.bytes);
    EXPECT_EQ(c.value, r.value) << c.bytes;
    EXPECT_EQ(c.type, r.type) << c.bytes;
    EXPECT_EQ(c.weight, r.weight) << c.bytes;
  }
}

// Arithmetic hands the undefined mark on, but a condition turns it into false. That is why the
// negated comparison gives 1 although v has no value.
TEST_F(EvalTest, UndefinedValuesPropagate) {
  set("v", RULE_UNDEF);
  EXPECT_EQ(RULE_UNDEF, eval(Id(id("v")) + PLUS + I(1)).value);
  EXPECT_EQ(RULE_UNDEF, eval(MINUS + Id(id("v"))).value);
  EXPECT_EQ(0, eval(Id(id("v")) + EQ + I(1)).value);   // a whole condition: false
  EXPECT_EQ(1, eval(NOT + "(" + Id(id("v")) + EQ + I(1) + ")").value);
  // An undefined term is passed over by "or".
  rule_value r = eval(Id(id("v")) + EQ + I(1) + OR + I(1) + EQ + I(2));
  EXPECT_EQ(0, r.value);
  EXPECT_EQ(10, r.weight);
}

// Operators of one rank form a flat chain through next, and each node holds the operator that
// follows it. 7 - 2 - 1 is therefore three nodes with MINUS, MINUS and END, not a nested tree.
TEST_F(EvalTest, TreesKeepTheirShape) {
  ausdruck* t = parse(I(7) + MINUS + I(2) + MINUS + I(1));
  ASSERT_EQ(OP_MINUS, t->op);
  ASSERT_EQ(OP_MINUS, t->next->op);
  EXPECT_EQ(OP_END, t->next->next->op);
  EXPECT_EQ(T_INT, t->type);
  t = parse(I(58) + GE + I(10) + BAR + I(12));
  ASSERT_EQ(OP_END, t->op);   // one term whose single factor is the comparison
  ASSERT_EQ(OP_SINGLE, t->first->op);
  EXPECT_EQ(FA_COMPARE, faktor_kind(t->first->fak));
  EXPECT_EQ("581012NULL  ", text(t));
  t = parse(I(1) + EQ + I(1) + AND + NOT + Id(id("v")));
  EXPECT_EQ("1 = 1 and ( not v) ", text(t));
  // A cast changes the factor's type.
  t = parse(I(3) + "U" + T(T_SUIT) + "V");
  EXPECT_EQ(T_SUIT, t->type);
}

// Each term prints as about 24 characters, so 200 of them run far past the buffer. The text must
// fill it up to the terminating zero and keep its beginning intact.
TEST_F(EvalTest, LongTraceTextsAreCut) {
  std::string chain;
  for (int i = 0; i < 200; i++) chain += (i ? OR : "") + Id(id("minimum-contract")) + EQ + I(1);
  id_set_type(id("minimum-contract"), 2);
  std::string t = text(parse(chain));
  EXPECT_EQ((size_t)TRACE_TEXT_MAX - 1, t.size());
  EXPECT_EQ(0u, t.find("minimum-contract = 1 or minimum-contract = 1"));
}

// Code 2 removes a value: taking 1 out of {3, 2, 1, 0} leaves three live entries and parks the 1
// behind them. Code 1 then adds it again at the end, so the original order is not restored. Code 8
// with 2 cuts {4, 3, 2, 1, 0} down to 4, 3 and 2, and code 11 ends the process with exit code 3.
TEST_F(EvalTest, ValueSetsAndModifications) {
  int16_t v[MENGE_MAX] = {3, 2, 1, 0};
  int n = change_menge(v, 4, 4, 2, 1);
  EXPECT_EQ(3, n);
  EXPECT_EQ((std::vector<int16_t>{3, 2, 0, 1}), std::vector<int16_t>(v, v + 4));
  n = change_menge(v, n, 4, 1, 1);
  EXPECT_EQ(4, n);
  EXPECT_EQ((std::vector<int16_t>{3, 2, 0, 1}), std::vector<int16_t>(v, v + 4));
  int16_t w[MENGE_MAX] = {4, 3, 2, 1, 0};
  EXPECT_EQ(3, change_menge(w, 5, 5, 8, 2));
  EXPECT_EQ((std::vector<int16_t>{4, 3, 2}), std::vector<int16_t>(w, w + 3));
  EXPECT_EXIT(change_menge(w, 5, 5, 11, 2), ::testing::ExitedWithCode(3), "");
}

// Evaluating a quantifier also binds its variable, so s can be read afterwards. The suits are
// tried from 3 down to 0; at equal weight the later one wins, which is why s ends as 1 and not 3.
TEST_F(EvalTest, ExistenceOperatorsAndWitnesses) {
  std::string s = Id(id("s"));
  // Exists a suit whose value is 3 or 1: the heavier result binds (equal: the later).
  rule_value r = eval("@9" + s + "(" + s + EQ + I(3) + OR + s + EQ + I(1) + ")");
  EXPECT_EQ(1, r.value);
  EXPECT_EQ(1, get("s"));
  // All values, with every value removed: true; exists over the empty set: false.
  std::string empty = EQ + I(9);
  EXPECT_EQ(1, eval("@;" + s + empty + "(" + "@A" + ")").value);
  EXPECT_EQ(0, eval("@9" + s + empty + "(" + "@B" + ")").value);
  // A pair of different suits.
  std::string t = Id(id("t"));
  EXPECT_EQ(1, eval("@:" + s + "#" + t + "(" + s + EQ + I(0) + AND + t + EQ + I(3) + ")").value);
  EXPECT_EQ(0, eval("@:" + s + "#" + t + "(" + s + EQ + t + ")").value);
  // Witnesses: three suits hold, the chosen one weighs most.
  set_witness_var(id("s"));
  // Suits 3, 2 and 1 satisfy the first comparison with weight 10, but suit 2 also satisfies the
  // bracket, whose two comparisons add up to 20. It becomes the chosen witness.
  r = eval("@9" + s + "(" + s + GE + I(1) + OR + "(" + s + EQ + I(2) + AND + I(1) + EQ + I(1) + ")" + ")");
  EXPECT_EQ(1, r.value);
  EXPECT_EQ(20, r.weight);
  EXPECT_EQ(2, get("s"));
  int16_t value;
  int diff;
  // Witnesses beyond the chosen one are numbered from 1. Fetching one rebinds s and reports its
  // weight relative to the choice, here 10 - 20 = -10.
  ASSERT_TRUE(next_witness(1, &value, &diff));
  EXPECT_EQ(3, value);
  EXPECT_EQ(-10, diff);
  EXPECT_EQ(3, get("s"));
  ASSERT_TRUE(next_witness(2, &value, &diff));
  EXPECT_EQ(1, value);
  EXPECT_FALSE(next_witness(3, &value, &diff));
  clear_witness_var();
  EXPECT_FALSE(next_witness(1, &value, &diff));
}

// The parse has to lie between begin_bid_scan and end_bid_scan. With call 0 the evaluation lists
// the possible calls, highest suit first and closed by 255, so four suits need five entries. With
// a call given it returns 0 unless the expression can produce that call.
TEST_F(EvalTest, BidExpressionsListTheirCalls) {
  int calls[5];
  begin_bid_scan();
  parse(I(1) + CAT + Id(id("s")));
  end_bid_scan();
  EXPECT_EQ(20, eval_bid_expression(0, tree_, 0, calls));
  EXPECT_EQ((std::vector<int>{0x13, 0x12, 0x11, 0x10, 255}), std::vector<int>(calls, calls + 5));
  EXPECT_EQ(20, eval_bid_expression(0, tree_, 0x11, calls));
  EXPECT_EQ(0, eval_bid_expression(0, tree_, 0x14, calls));
  begin_bid_scan();
  // A fixed bid rates 50 against 20 for a computed one. Index 3 becomes 0x13, and index 35 below
  // becomes 7, a pass.
  parse(B(3));
  end_bid_scan();
  EXPECT_EQ(50, eval_bid_expression(0, tree_, 0, calls));
  EXPECT_EQ(0x13, calls[0]);
  EXPECT_EQ(0, eval_bid_expression(0, tree_, 7, calls));
  begin_bid_scan();
  parse(B(35));
  end_bid_scan();
  EXPECT_EQ(50, eval_bid_expression(0, tree_, 7, calls));
}

TEST_F(EvalTest, StoredRelationsAreFrozenDeepCopies) {
  fake_add_builtin(id("LEN"), len_handler, T_RELFACT);
  set("v", 4);
  set_rule_context(0, 0, 0, 2, 0);
  // Relation 1: LEN(spades) >= v + 1, and a negated predicate-free factor.
  load_text("@5" + I(1) + "(" + Id(id("LEN")) + "(" + SPADES + ")" + GE + Id(id("v")) + PLUS + I(1) +
            AND + NOT + "(" + I(1) + EQ + I(1) + ")" + ")");
  // make_def evaluates v + 1 with v = 4 while storing, so the relation reads 5 even after v
  // becomes 9. The definition list is freed before the relation is read, which works only because
  // the stored expression is a copy of its own.
  deflist* defs = do_def(false, false);
  make_def(2, defs);
  free_def(defs);
  set("v", 9);
  // The relation goes to South's mirror record of the active viewpoint.
  const rel_item* list = get_mirr_record(get_know_viewpoint(), 2)->relations;
  ASSERT_EQ(1, count_rel_items(list));
  EXPECT_EQ("l.S >= 5 and  not (1 = 1 ) ", text(rel_item_relation(list)->expr));
  EXPECT_NE(std::string::npos, take_log().find("Invalid faktor_art"));
  // No relation while a simulation runs or in a choosing pass.
  set_bid_simulation_running(true);
  load_text("@5" + I(1) + "(" + I(1) + EQ + I(1) + ")");
  defs = do_def(false, false);
  make_def(2, defs);
  set_bid_simulation_running(false);
  set_rule_context(0, 0, 0, 0, 0);
  make_def(2, defs);
  free_def(defs);
  EXPECT_EQ(1, count_rel_items(get_mirr_record(get_know_viewpoint(), 2)->relations));
}

// The loop runs for s = 0 and s = 1 and so overwrites the 7 that the "if" branch stored in element
// 1. Element 2 keeps 3 * 2 = 6, element 3 was not assigned and stays undefined, and index 4 lies
// outside the four suits and reads 15.
TEST_F(EvalTest, DefinitionListsRun) {
  declare(id("arr"), 'a', T_INT, T_SUIT);
  std::string arr = Id(id("arr"));
  std::string v = Id(id("v"));
  // v <- 3, arr{{2}} <- v * 2, if v = 3 then arr{{1}} <- 7 else arr{{1}} <- 8,
  // for s < 2 ( arr{{s}} <- s )
  load_text(v + "&" + I(3) + "#" + arr + "@6" + I(2) + "@7" + "&" + v + MUL + I(2) + "#" + "@/" + v +
            EQ + I(3) + "@0" + arr + "@6" + I(1) + "@7" + "&" + I(7) + "@1" + arr + "@6" + I(1) +
            "@7" + "&" + I(8) + "@2" + "#" + "@3" + Id(id("s")) + LT + I(2) + "(" + arr + "@6" +
            Id(id("s")) + "@7" + "&" + Id(id("s")) + ")");
  deflist* defs = do_def(false, false);
  make_def(0, defs);
  free_def(defs);
  int32_t ref = make_var_ref(id("arr"), 0);
  EXPECT_EQ(3, get("v"));
  EXPECT_EQ(0, get_array_value(ref, 0));
  EXPECT_EQ(1, get_array_value(ref, 1));
  EXPECT_EQ(6, get_array_value(ref, 2));
  EXPECT_EQ(RULE_UNDEF, get_array_value(ref, 3));
  EXPECT_EQ(15, get_array_value(ref, 4));
}

// Nine modifications of one set, 33 arguments in one call and 100 open brackets each go past a
// parser limit. LEN is registered as a builtin before the parsing, so that its text is read as a
// call.
TEST_F(EvalTest, ParserLimitsEndWithARuleError) {
  std::string s = Id(id("s"));
  std::string nine_mods = "@9" + s;
  for (int i = 0; i < 9; i++) nine_mods += MINUS + I(0);
  std::string args = Id(id("LEN")) + "(";
  for (int i = 0; i < 33; i++) args += (i ? "#" : "") + I(1);
  std::string deep;
  for (int i = 0; i < 100; i++) deep += "(";
  const std::string texts[] = {nine_mods + "(@B)", args + ")", deep + I(1)};
  fake_add_builtin(id("LEN"), len_handler, T_INT);
  for (const std::string& t : texts) EXPECT_EXIT(parse(t), ::testing::ExitedWithCode(9), "") << t;
}

}  // namespace
