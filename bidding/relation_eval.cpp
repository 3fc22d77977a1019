// Suit relations of the auction as probabilities on a concrete hand.
#include "bidding/relation_eval.h"

#include <cstdio>
#include <cstring>

#include "bidding/builtins.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "bidding/rule_services.h"
#include "bidding/rule_trace.h"
#include "bidding/rule_tree.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"

namespace {

// An error is marked in lo alone, so callers test lo before they use the other members.
const int16_t REL_ERROR = -32768;
const relation_value error_value = {REL_ERROR, REL_ERROR, 0, 0};

enum { KIND_LENGTH = 14, KIND_COUNT = 16, KIND_POINTS = 17 };
// MSTOPS returns this base plus the suit, and prob_rel_normvergleich subtracts it again to find
// the suit: 44 stands for suit 2.
enum { STOPPER_BASE = 42 };

// The hand under test while one relation is evaluated.
const hand_suit* current_hand = nullptr;
// The evaluation functions read these pointers instead of taking parameters, so
// eval_relation_condition has to set them before a factor that depends on the hand is evaluated.
// The record is not const because TPS updates the fit points in it.
hand_eval* current_hand_eval = nullptr;
const byte* current_partner_min = nullptr;
const byte* current_partner_max = nullptr;

// Relation functions by name: the suit's value from the record or the cards.
enum rel_function { F_LEN, F_MLEN, F_TPS, F_MSTOPS, F_HCP_OUTSIDE, F_TOPS };
struct rel_function_row {
  const char* name;
  rel_function kind;
  int top_cards;  // F_TOPS: ace down through this many cards
};
const rel_function_row rel_functions[] = {
    {"LEN", F_LEN, 0},         {"MLEN", F_MLEN, 0},         {"TPS", F_TPS, 0},
    {"MSTOPS", F_MSTOPS, 0},   {"hcp-outside", F_HCP_OUTSIDE, 0},
    {"nr-ace", F_TOPS, 1},     {"nr-AK", F_TOPS, 2},         {"nr-AKQ", F_TOPS, 3},
    {"nr-AKQJ", F_TOPS, 4},    {"nr-AKQJT", F_TOPS, 5},      {"nr-AKQJT9", F_TOPS, 6},
};

// Takes the low 16 bits as a signed number. The spread of 0 makes a comparison with it sharp.
relation_value constant_of(const faktor* fak) {
  int16_t v = (int16_t)(fak->v.word & 0xffff);
  return relation_value{v, v, 0, (int16_t)faktor_type(*fak)};
}

relation_value symbol_of(int code) {
  switch (code) {
    case 8: return relation_value{(int16_t)current_hand_eval->hcp, (int16_t)current_hand_eval->hcp, 2, KIND_POINTS};
    case 9: return relation_value{(int16_t)current_hand_eval->tp, (int16_t)current_hand_eval->tp, 2, KIND_POINTS};
    // Counts are kept in tenths, so two aces give 20.
    case 25: {
      int16_t aces = 0;
      for (int s = 0; s < 4; s++) aces += current_hand[s].held[12] ? 10 : 0;
      return relation_value{aces, aces, 0, KIND_COUNT};
    }
    // Other codes pass through unchanged; this is how a suit code reaches decode_suit.
    default: return relation_value{(int16_t)code, (int16_t)code, 0, T_RELFACT};
  }
}

// Suit of a suit parameter code (255 when there is none).
int decode_suit(int code) {
  const hand_eval* e = current_hand_eval;
  if (code >= 0 && code <= 3) return code;
  // Codes 16 to 19 index the hand's suit order, so 17 yields suit_order[1].
  if (code >= 16 && code <= 19) return e->suit_order[code - 16];
  int h = e->suits[HEARTS].len, s = e->suits[SPADES].len;
  int c = e->suits[CLUBS].len, d = e->suits[DIAMONDS].len;
  switch (code) {
    // The tie rules of each pair are opposite, so the longer and the shorter suit are different
    // suits even at equal length: with hearts equal to spades, 32 gives spades and 33 gives
    // hearts.
    case 32: return h > s ? HEARTS : SPADES;
    case 33: return s < h ? SPADES : HEARTS;
    case 34: return c > d ? CLUBS : DIAMONDS;
    case 35: return d < c ? DIAMONDS : CLUBS;
    default: return 255;
  }
}

relation_value call_relation_function(const builtin_call* call) {
  const char* name = call->row ? get_id(call->row->id) : "";
  if (!name) name = "";
  // Without a parameter the code stays 255, which decode_suit rejects.
  int code = 255;
  if (call->params) {
    if (!call->params[0]) {
      log_message(LOG_SYSERR, "-- unknown suit relfact %x\n", 0);
    } else {
      code = calc_rel_arithausdr(call->params[0]).lo;
      // This test only decides about the log line; whether the code is usable is settled by
      // decode_suit below.
      bool known = code < 5 || (code >= 16 && code <= 19) || (code >= 32 && code <= 35);
      if (!known) log_message(LOG_SYSERR, "-- unknown suit relfact %x\n", (unsigned)(uint16_t)code);
    }
  }
  int suit = decode_suit(code);
  if (suit > 3) {
    log_message(LOG_SYSERR, "-- %s: invalid suit param %x of %s\n", "calc_rel_funktion",
                (unsigned)(uint16_t)code, name);
    return error_value;
  }
  const rel_function_row* row = nullptr;
  for (const rel_function_row& r : rel_functions)
    if (strcmp(r.name, name) == 0) row = &r;
  if (!row) {
    log_message(LOG_SYSERR, "-- %s: unknown function %s\n", "calc_rel_funktion", name);
    return error_value;
  }
  suit_eval& se = current_hand_eval->suits[suit];
  auto same = [](int v, int spread, int kind) {
    return relation_value{(int16_t)v, (int16_t)v, (int16_t)spread, (int16_t)kind};
  };
  switch (row->kind) {
    case F_LEN: return same(se.len, 0, KIND_LENGTH);
    case F_MLEN: return same(se.adj_len, 0, KIND_LENGTH);
    case F_TPS: {
      int32_t lo[4], hi[4];
      for (int s = 0; s < 4; s++) {
        lo[s] = current_partner_min[s];
        hi[s] = current_partner_max[s];
      }
      // Has to run before tp_low and tp_high are read, since it works out the suit's points for
      // the partner lengths of this relation.
      adjust_fit_points(current_hand_eval, suit, lo, hi);
      return relation_value{(int16_t)se.tp_low, (int16_t)se.tp_high, 4, KIND_POINTS};
    }
    case F_MSTOPS: return same(STOPPER_BASE + suit, 0, T_RELFACT);
    case F_HCP_OUTSIDE: return same(current_hand_eval->hcp - se.hon_value, 1, KIND_POINTS);
    case F_TOPS: {
      int n = 0;
      // Walks down from the ace and adds 10 for a held card: ace and queen under nr-AKQ give 20.
      for (int k = 0; k < row->top_cards; k++) n += current_hand[suit].held[nth_honour_rank(k)] ? 10 : 0;
      return same(n, 0, KIND_COUNT);
    }
  }
  return error_value;
}

// A linear ramp around the limit x: 0 at x - s, 50 at x and 100 at x + s. With x 120, s 4 and top
// 122 the result is (2 + 4) * 50 / 4 = 75. A spread of 0 gives a plain yes or no and must leave
// before the division.
int probability_above(int top, int x, int s) {
  if (top >= x + s) return 100;
  if (s <= 0 || top <= x - s) return 0;
  return (top - x + s) * 50 / s;
}

// The same ramp in the other direction: x 120, s 4 and low 121 give (-1 + 4) * 50 / 4 = 37.
int probability_below(int low, int x, int s) {
  if (low <= x - s) return 100;
  if (s <= 0 || low >= x + s) return 0;
  return (x - low + s) * 50 / s;
}

int prob_rel_normvergleich(const normvergleich* cmp) {
  const char* routine = "prob_rel_normvergleich";
  relation_value v = calc_rel_arithausdr(cmp->left);
  if (v.lo == REL_ERROR) return -1;
  int x = calc_rel_arithausdr(cmp->right).lo;
  // A relation factor on the left has to be a stopper marker from MSTOPS; the right side is then
  // the stopper grade to look for.
  if (v.kind == T_RELFACT) {
    if (v.lo < STOPPER_BASE || v.lo > STOPPER_BASE + 3) {
      char text[TRACE_TEXT_MAX];
      log_message(LOG_SYSERR, "%s: expect stopper relfact, have %s\n", routine, format_rel_factor(text, v.lo));
      return -1;
    }
    if (cmp->op != OP_EQ) {
      log_message(LOG_SYSERR, "%s: stoppers can only be compared by =\n", routine);
      return -1;
    }
    return suit_has_stopper(&current_hand[v.lo - STOPPER_BASE], x) ? 100 : 0;
  }
  // Equality compares the middle of the interval and ignores the spread.
  int mid = (v.lo + v.hi) / 2;
  switch (cmp->op) {
    case OP_EQ: return mid == x ? 100 : 0;
    case OP_NE: return mid == x ? 0 : 100;
    // A lower limit is judged by the top of the interval and an upper limit by its bottom, so the
    // relation gets the benefit of the doubt. Strict comparisons move the limit by one unit.
    case OP_GE: return probability_above(v.hi, x, v.spread);
    case OP_GT: return probability_above(v.hi, x + 1, v.spread);
    case OP_LE: return probability_below(v.lo, x, v.spread);
    case OP_LT: return probability_below(v.lo, x - 1, v.spread);
    default: log_message(LOG_SYSERR, "%s: vergleichs-op %d\n", routine, cmp->op); return -1;
  }
}

// Probability of a term of factors joined by "and" and "then"; negative on error.
int prob_rel_term(const term* t) {
  // An empty term sets no condition and therefore holds.
  if (!t) return 100;
  if (t->op == OP_SINGLE) return prob_rel_boolfaktor(&t->fak);
  int acc = 100;
  bool then_mode = false;
  for (; t; t = t->next) {
    int p = prob_rel_boolfaktor(&t->fak);
    if (then_mode) {
      // After "then" the value so far is the premise. Below 81 it counts as not met and the term
      // holds with 100; otherwise the conclusion decides: premise 90 and conclusion 30 give 30.
      acc = p < 0 ? p : acc < 81 ? 100 : p;
    } else if (p < 0) {
      return p;
    } else if (p < acc) {
      // "And" takes the weakest factor, not a product.
      acc = p;
    }
    // The operator belongs to the factor before it, so the switch comes after that factor has been
    // counted as part of the premise.
    if (t->op == OP_THEN) then_mode = true;
  }
  return acc;
}

int prob_rel_ausdruck(const ausdruck* node) {
  if (!node) return 100;
  int result;
  if (node->op == OP_SINGLE) {
    result = prob_rel_boolfaktor(&node->fak);
  } else {
    result = 0;
    for (; node; node = node->next) {
      int p = prob_rel_term(node->first);
      if (p < 0) {
        result = p;
        break;
      }
      // Alternatives are joined by taking the best one, starting from 0.
      if (p > result) result = p;
    }
  }
  // An expression that cannot be evaluated counts as fulfilled, so it does not speak against a
  // hand. Since nested expressions come through here too, their errors reach the outer term as 100
  // instead of a negative value.
  if (result < 0) {
    log_message(LOG_DEBUG, "prob_rel_ausdruck - error case: %d\n", result);
    return 100;
  }
  return result;
}

}  // namespace

relation_value calc_rel_funktion(const faktor* fak) {
  // Factors of other types are plain numbers and need no hand.
  if (faktor_type(*fak) != T_RELFACT) return constant_of(fak);
  relation_value v;
  int kind = faktor_kind(*fak);
  if (kind == FA_CONST) v = symbol_of((int16_t)(fak->v.word & 0xffff));
  else if (kind == FA_BUILTIN) v = fak->v.rec ? call_relation_function((const builtin_call*)fak->v.rec) : error_value;
  else v = constant_of(fak);
  // The error mark is left alone, because its negative does not fit into 16 bits.
  if (faktor_negated(*fak) && v.lo != REL_ERROR) {
    v.lo = (int16_t)-v.lo;
    v.hi = (int16_t)-v.hi;
  }
  return v;
}

relation_value calc_rel_arithausdr(const ausdruck* list) {
  if (!list) return error_value;
  if (list->op == OP_SINGLE) return calc_rel_funktion(&list->fak);
  relation_value sum = error_value;
  int op = OP_PLUS;
  bool first = true;
  for (const ausdruck* node = list; node; node = node->next) {
    const term* t = node->first;
    // Sums and differences of single factors are supported; a product or quotient ends with an
    // error.
    if (!t || t->op != OP_SINGLE) {
      char text[TRACE_TEXT_MAX];
      log_message(LOG_SYSERR, "calc_rel_arithterm - no mult/div at left side: %s\n",
                  t ? format_expr_factor(text, t) : "");
      return error_value;
    }
    relation_value v = calc_rel_funktion(&t->fak);
    // The error mark is handed on in lo, so one failing operand makes the whole sum fail.
    if (v.lo == REL_ERROR) return relation_value{REL_ERROR, v.hi, v.spread, v.kind};
    if (first) {
      sum = v;
      first = false;
    } else {
      if (op == OP_PLUS) {
        sum.lo = (int16_t)(sum.lo + v.lo);
        sum.hi = (int16_t)(sum.hi + v.hi);
      } else if (op == OP_MINUS) {
        // Bounds are subtracted pairwise, which can reverse them: 100..110 minus 90..105 gives
        // 10..5, and the swap below restores 5..10.
        sum.lo = (int16_t)(sum.lo - v.lo);
        sum.hi = (int16_t)(sum.hi - v.hi);
      } else {
        log_message(LOG_SYSERR, "calc_rel_arithausdr: op %d\n", op);
      }
      if (sum.lo > sum.hi) {
        int16_t x = sum.lo;
        sum.lo = sum.hi;
        sum.hi = x;
      }
      // The sum takes the widest spread of its operands, not their total, and keeps the kind of
      // the first one.
      if (v.spread > sum.spread) sum.spread = v.spread;
    }
    // The operator is stored with its left operand, so it is kept for the next round of the loop.
    op = node->op;
  }
  return sum;
}

int prob_rel_boolfaktor(const faktor* fak) {
  switch (faktor_kind(*fak)) {
    case FA_NESTED: return prob_rel_ausdruck((const ausdruck*)fak->v.rec);
    case FA_BUILTIN: {
      const builtin_call* call = (const builtin_call*)fak->v.rec;
      if (!call || !call->params || !call->params[0] || !call->params[1]) return -1;
      relation_value a = calc_rel_arithausdr(call->params[0]);
      relation_value b = calc_rel_arithausdr(call->params[1]);
      if (a.lo == REL_ERROR || b.lo == REL_ERROR) return -1;
      if (b.hi <= 0) return 0;
      // The product of the two parameters is taken as a percentage and clamped: 2 * 30 gives 60, 3
      // * 40 gives 100.
      int p = a.lo * b.hi;
      return p < 0 ? 0 : p > 100 ? 100 : p;
    }
    case FA_COMPARE: {
      const vergleich* cmp = (const vergleich*)fak->v.rec;
      if (cmp->art != VG_NORM) {
        log_message(LOG_SYSERR, "prob_rel_vergleich : invalid Vergleichsart %c\n", cmp->art);
        return -1;
      }
      return prob_rel_normvergleich((const normvergleich*)cmp->rec);
    }
    default: {
      char text[TRACE_TEXT_MAX];
      log_message(LOG_SYSERR, "prob_rel_boolfaktor: Invalid faktor_art %d\n", faktor_art(*fak));
      log_message(LOG_SYSERR, "%s\n", format_compare_node(text, fak));
      return -1;
    }
  }
}

int eval_relation_condition(const hand_suit* hand, hand_eval* eval, const ausdruck* condition,
                            const byte partner_min[4], const byte partner_max[4]) {
  // The pointers stay set after the return, so the hand, its evaluation and the partner arrays
  // must outlive whatever evaluation follows.
  current_hand = hand;
  current_hand_eval = eval;
  current_partner_min = partner_min;
  current_partner_max = partner_max;
  return prob_rel_ausdruck(condition);
}

int eval_suit_relation(const hand_suit* hand, hand_eval* eval, const rel_item* item) {
  const set_relation* relation = rel_item_relation(item);
  if (!relation) return 100;
  // Partner's expected lengths serve as the upper bounds here.
  return eval_relation_condition(hand, eval, relation->expr, item->partner_min, item->partner_exp);
}

bool check_suit_relation(const hand_suit* probable_hand, int expected_hcp, const rel_item* item) {
  hand_eval e;
  evaluate_hand_suits(probable_hand, nullptr, &e);
  // Has to follow evaluate_hand_suits, which fills the record; the caller's figure then replaces
  // the points found there.
  e.hcp = expected_hcp;
  int p = eval_suit_relation(probable_hand, &e, item);
  // The log starts at 50 but rejection at 25, so a result of 40 can be logged and still pass.
  if (p <= 50 && get_log_amount(LOG_BID_PROT) >= 2) {
    char text[256];
    log_message(LOG_BID_PROT, "suit rel does not hold (pb %d): %s\n", p,
                format_rel_item(text, sizeof text, item, true, true));
  }
  return p <= 25;
}
