/*
 * Evaluates parsed expression trees for one seat and runs statement lists. Boolean trees go
 * through eval_boolausdr to factors and comparisons, arithmetic ones through eval_arithausdr to
 * terms and factors, and both meet in eval_common for calls, array elements and nested
 * expressions. Each result carries a value, a type and a weight, with RULE_UNDEF as the value when
 * nothing is known. make_def executes statements, and predicate and function calls lead back into
 * it through rule_defs. The last part copies relations, keeping the calls that depend on the hand
 * and replacing the rest by constants.
 */
#include "bidding/rule_eval.h"

#include <cstdlib>

#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/knowledge.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_sets.h"
#include "bidding/rule_trace.h"
#include "core/log.h"
#include "core/types.h"

namespace {

// Declared as not returning, so eval_vergleich needs no result after its default case.
[[noreturn]] void eval_fatal() {
  log_message(LOG_SYSERR, "at %s\n", format_rule_pos());
  exit_program(9);
}

bool is_undef(const rule_value& r) { return r.value == RULE_UNDEF; }

// The kinds that the arithmetic and the boolean evaluation share; no negation.
bool eval_common(int seat, faktor* fak, rule_value* r) {
  // False means the kind is not handled here, and the caller reports it. Constants and variables
  // are left to the callers, because the boolean side gives them T_BOOL and the arithmetic side
  // keeps the type of the factor.
  switch (faktor_kind(*fak)) {
    case FA_FORMVAR: eval_formvar(r, (const formvar*)fak->v.rec); return true;
    case FA_ARRAY: {
      arrayvar* a = (arrayvar*)fak->v.rec;
      rule_value index = eval_arithausdr(seat, a->index);
      *r = rule_value{get_array_value(a->ref, index.value), (int16_t)get_var_type(a->ref), 0};
      return true;
    }
    case FA_BUILTIN: get_rule_calls().eval_funktion(r, seat, (builtin_call*)fak->v.rec); return true;
    case FA_PRAED: eval_praed_call(r, seat, (praed_call*)fak->v.rec); return true;
    case FA_FUNKT: eval_funkt_call(r, seat, (praed_call*)fak->v.rec); return true;
    case FA_NESTED: *r = eval_boolausdr(seat, (ausdruck*)fak->v.rec); return true;
    default: return false;
  }
}

// Tests whether the value lies between lo and hi and weighs it by its distance from mid; a missing
// bound is open. With 10, 12, 15 and the value 14 the result is true, the distance 2 and the
// weight 28.
rule_value eval_minimax(int seat, minimaxvergleich* mm) {
  rule_value r{1, T_BOOL, 0};
  int distance = 0;
  rule_value v = eval_arithausdr(seat, mm->value);
  if (is_undef(v)) {
    r.value = RULE_UNDEF;
  } else {
    bool has_lo = mm->lo != nullptr, has_hi = mm->hi != nullptr;
    int lo = has_lo ? eval_arithausdr(seat, mm->lo).value : 0;
    int mid = eval_arithausdr(seat, mm->mid).value;
    int hi = has_hi ? eval_arithausdr(seat, mm->hi).value : 0;
    // One rising step is enough to read the bounds upwards. Otherwise they are read downwards, so
    // 15, 12, 10 accepts 10 to 15 as well. If all three are equal, only that value fits.
    bool ascending = (has_lo && lo < mid) || (has_hi && mid < hi);
    bool inside = ascending ? (!has_lo || lo <= v.value) && (!has_hi || v.value <= hi)
                            : (!has_lo || lo >= v.value) && (!has_hi || v.value >= hi);
    if (inside) {
      distance = abs(v.value - mid);
    } else {
      r.value = 0;
    }
  }
  // The weight falls by two thirds of a point per step: 30, 29, 28 for the distances 0, 1, 2, and
  // it reaches 0 at 44. An undefined value or one outside the range leaves the distance at 0 and
  // so gets 30.
  int weight = 30 - (2 * distance + 2) / 3;
  r.weight = (int16_t)(weight < 0 ? 0 : weight);
  return r;
}

}  // namespace

rule_value eval_arithfaktor(int seat, faktor* fak) {
  rule_value r{0, T_UNKNOWN, 0};
  int kind = faktor_kind(*fak);
  if (kind == FA_CONST) {
    r = rule_value{(int16_t)fak->v.word, (int16_t)faktor_type(*fak), 0};
  } else if (kind == FA_VAR) {
    r = rule_value{get_var_value(fak->v.word), (int16_t)faktor_type(*fak), 0};
  } else if (!eval_common(seat, fak, &r)) {
    log_message(LOG_SYSERR, "eval_arithfaktor: Unbekannte Faktorart %d\n", faktor_art(*fak));
    eval_fatal();
  }
  // The undefined mark is not negated, otherwise the callers could no longer recognise it.
  if (faktor_negated(*fak) && r.value != RULE_UNDEF) r.value = (int16_t)-r.value;
  return r;
}

// Works through a term from left to right. An element stores the operator that follows it, so
// pending carries that operator over to the next factor.
rule_value eval_arithterm(int seat, term* first) {
  if (first->op == OP_SINGLE) return eval_arithfaktor(seat, &first->fak);
  rule_value r{0, first->type, 0};
  int acc = 1;
  int digits[4] = {0, 0, 0, 0};
  int ndigits = 0;
  // Starting with 1 and a multiplication simply takes over the first factor: 6 * 4 / 3 runs
  // through 6, 24 and 8.
  int pending = OP_MUL;
  for (term* e = first; e; e = e->next) {
    rule_value f = eval_arithfaktor(seat, &e->fak);
    if (is_undef(f)) {
      // One undefined factor makes the whole term undefined; the later factors are not evaluated.
      r.value = RULE_UNDEF;
      return r;
    }
    r.weight = (int16_t)(r.weight + f.weight);
    switch (pending) {
      case OP_MUL:
        acc = (int16_t)(acc * f.value);
        // Remembers the factor as the first digit in case a concatenation follows.
        digits[0] = f.value;
        ndigits = 1;
        break;
      // A division by zero gives 15 instead of stopping the program; other quotients are cut to
      // whole numbers.
      case OP_DIV: acc = f.value == 0 ? 15 : (int16_t)(acc / f.value); break;
      case OP_CONCAT:
        if (first->type == T_INT || first->type == T_DISTRIB) {
          if (ndigits < 4) digits[ndigits++] = f.value;   // a fifth digit has no room
          // Each digit has a fixed place counted from the left, and missing ones count as 0. 5, 4,
          // 3, 1 gives 20480 + 1024 + 48 + 1 = 21553, while 5, 4 alone gives 21504.
          acc = (int16_t)(digits[0] * 4096 + digits[1] * 256 + digits[2] * 16 + digits[3]);
        } else if (first->type == T_CARD) {
          // The second part counts four times: 2 followed by 12 gives 50.
          acc = (int16_t)(acc + 4 * f.value);
        } else if (first->type == T_BID) {
          // The first part moves up by 16: 3 followed by 4 gives 52.
          acc = (int16_t)(acc * 16 + f.value);
        } else {
          log_message(LOG_SYSERR, "%s: typ %d\n", "eval_arithterm", first->type);
        }
        break;
      default:
        log_message(LOG_SYSERR, "%s op %d\n", "eval_arithterm", pending);
        eval_fatal();
    }
    pending = e->op;
  }
  r.value = (int16_t)acc;
  return r;
}

// Adds and subtracts the terms with the same carried operator as eval_arithterm: 10 - 3 + 2 runs
// through 10, 7 and 9. A null tree or an undefined term gives RULE_UNDEF.
rule_value eval_arithausdr(int seat, ausdruck* tree) {
  if (!tree) return rule_value{RULE_UNDEF, T_UNKNOWN, 0};
  if (tree->op == OP_SINGLE) return eval_arithfaktor(seat, &tree->fak);
  rule_value r{0, tree->type, 0};
  int pending = OP_PLUS;
  for (ausdruck* node = tree; node; node = node->next) {
    rule_value t = eval_arithterm(seat, node->first);
    if (is_undef(t)) {
      r.value = RULE_UNDEF;
      return r;
    }
    r.weight = (int16_t)(r.weight + t.weight);
    if (pending == OP_PLUS) {
      r.value = (int16_t)(r.value + t.value);
    } else if (pending == OP_MINUS) {
      r.value = (int16_t)(r.value - t.value);
    } else {
      log_message(LOG_SYSERR, "eval_arithausdr: op %d\n", pending);
      eval_fatal();
    }
    // The operator of the last node is never looked at, because the loop ends before pending is
    // tested again.
    pending = node->op;
  }
  return r;
}

// If one side is undefined, the comparison is undefined and not false; this matters for a negated
// factor, which then becomes true. Otherwise the weight is 10 for true and false alike.
rule_value eval_normvergleich(int seat, normvergleich* nv) {
  rule_value l = eval_arithausdr(seat, nv->left);
  rule_value r = eval_arithausdr(seat, nv->right);
  if (is_undef(l) || is_undef(r)) return rule_value{RULE_UNDEF, T_BOOL, 0};
  bool v = false;
  switch (nv->op) {
    case OP_EQ: v = l.value == r.value; break;
    case OP_GT: v = l.value > r.value; break;
    case OP_LT: v = l.value < r.value; break;
    case OP_GE: v = l.value >= r.value; break;
    case OP_LE: v = l.value <= r.value; break;
    case OP_NE: v = l.value != r.value; break;
    default:
      log_message(LOG_SYSERR, "%s vergleichsop %d\n", "eval_normvergleich", nv->op);
      eval_fatal();
  }
  return rule_value{(int16_t)v, T_BOOL, 10};
}

rule_value eval_vergleich(int seat, vergleich* vg) {
  rule_value r{0, T_BOOL, 0};
  switch (vg->art) {
    case VG_NORM: return eval_normvergleich(seat, (normvergleich*)vg->rec);
    case VG_MINIMAX: return eval_minimax(seat, (minimaxvergleich*)vg->rec);
    case VG_MENGE: return eval_mengevergleich(seat, (mengevergleich*)vg->rec);
    case VG_ZUST: eval_zustandsvergleich(&r, (zustandsvergleich*)vg->rec); return r;
    case VG_KONV: get_rule_calls().eval_konventionenvergleich(&r, seat, (zustandsvergleich*)vg->rec); return r;
    case VG_ANTWORT: {
      antwortvergleich* av = (antwortvergleich*)vg->rec;
      // An answer that does not fit gives 0 with weight 20, a fitting one 1 with weight 320. The
      // normal, minimax and state comparisons reach 30 at most.
      r.weight = 20;
      if (check_answer(seat, av->rel_seat, av->id)) r = rule_value{1, T_BOOL, 320};
      return r;
    }
    default:
      log_message(LOG_SYSERR, "eval_vergleich: ungueltige Vergleichsart %d\n", vg->art);
      eval_fatal();
  }
}

rule_value eval_boolfaktor(int seat, faktor* fak) {
  rule_value r{0, T_UNKNOWN, 0};
  int kind = faktor_kind(*fak);
  if (kind == FA_CONST) {
    r = rule_value{(int16_t)fak->v.word, T_BOOL, 0};
  } else if (kind == FA_VAR) {
    r = rule_value{get_var_value(fak->v.word), T_BOOL, 0};
  } else if (kind == FA_COMPARE) {
    r = eval_vergleich(seat, (vergleich*)fak->v.rec);
  } else if (kind == FA_EXIST) {
    r = eval_existenz(seat, (existenz*)fak->v.rec);
  } else if (!eval_common(seat, fak, &r)) {
    log_message(LOG_SYSERR, "%s: Unbekannte Faktorart %d\n", "eval_boolfaktor", faktor_art(*fak));
    eval_fatal();
  }
  // Unlike in eval_arithfaktor, an undefined value is negated too: anything but 1 becomes 1.
  if (faktor_negated(*fak)) r.value = r.value != 1 ? 1 : 0;
  return r;
}

// A boolean tree is an "or" over its nodes, and each node is an "and" over its term elements. The
// result is always 0 or 1 for such a tree, so undefined ends as 0. A tree of another type goes to
// the arithmetic side and can stay undefined.
rule_value eval_boolausdr(int seat, ausdruck* tree) {
  if (!tree) return rule_value{RULE_UNDEF, T_UNKNOWN, 0};
  if (tree->type != T_BOOL) return eval_arithausdr(seat, tree);
  if (tree->op == OP_SINGLE) {
    rule_value r = eval_boolfaktor(seat, &tree->fak);
    if (r.value != 1) r.value = 0;
    return r;
  }
  bool any_true = false;
  int weight = 0;
  // The loop does not stop at the first true node, because a later one may have a higher weight.
  for (ausdruck* node = tree; node; node = node->next) {
    rule_value t;
    term* first = node->first;
    if (first->op == OP_SINGLE) {
      t = eval_boolfaktor(seat, &first->fak);
    } else {
      t = rule_value{1, T_BOOL, 0};
      for (term* e = first; e; e = e->next) {
        rule_value f = eval_boolfaktor(seat, &e->fak);
        // The first false or undefined factor decides the term and supplies its weight. The
        // factors after it are not evaluated, so calls in them do not run.
        if (f.value == 0 || is_undef(f)) {
          t = f;
          break;
        }
        t.weight = (int16_t)(t.weight + f.weight);
      }
    }
    if (t.value == 1) {
      // The strongest true node sets the weight; false nodes count only until a true one is found.
      // False with 20, true with 10 and true with 15 give 20, then 10, then 15. Undefined nodes
      // add nothing.
      if (!any_true || t.weight > weight) weight = t.weight;
      any_true = true;
    } else if (t.value == 0 && !any_true && t.weight > weight) {
      weight = t.weight;
    }
  }
  return rule_value{(int16_t)(any_true ? 1 : 0), T_BOOL, (int16_t)weight};
}

// With given_call 0 it collects up to five values of the expression in out, with 255 for undefined
// or unused entries. With another call it leaves out alone and tests whether the expression can
// yield that call, returning 0 if not. Otherwise the result is a figure from 10 to 50 that depends
// on what the expression is built from.
int eval_bid_expression(int seat, ausdruck* tree, int given_call, int out[5]) {
  // Taken before anything is evaluated, as a copy that the evaluation below cannot change.
  bid_scan scan = get_bid_scan();
  if (given_call == 0)
    for (int i = 0; i < 5; i++) out[i] = 255;
  if (given_call == CALL_PASS) {
    // A pass matches only an expression that is nothing but the pass constant; a variable or a
    // function that would yield pass gives 0.
    bool pass_const = tree && tree->op == OP_SINGLE && faktor_art(tree->fak) == FA_CONST &&
                      (int16_t)tree->fak.v.word == CALL_PASS;
    return pass_const ? 50 : 0;
  }
  bool looped = false, match = false;
  // A variable of kind 'w' stands for a set, so the expression is tried with each of its values in
  // turn.
  if (scan.var_seen && get_var_kind(scan.var_ref) == 'w') {
    int16_t values[MENGE_MAX];
    int n = eval_typ_menge(seat, values, scan.var_ref);
    looped = true;
    int k = 0;
    for (int i = 0; i < n; i++) {
      set_var_value(scan.var_ref, values[i]);
      rule_value r = eval_boolausdr(seat, tree);
      if (given_call == 0) {
        if (k < 5) out[k++] = r.value == RULE_UNDEF ? 255 : r.value;
      } else if (r.value == given_call) {
        // The search stops here, which leaves the variable set to the value that produced the
        // call.
        match = true;
        break;
      }
    }
  } else {
    rule_value r = eval_boolausdr(seat, tree);
    if (given_call == 0)
      out[0] = r.value == RULE_UNDEF ? 255 : r.value;
    else
      match = r.value == given_call;
  }
  if (given_call != 0 && !match) return 0;
  // A bid constant gives 50 at once. Without one, a suit constant and no variable give 50, or 30
  // with a function. The remaining cases start at 40, or 30 with a function, and trying out a set
  // lowers them to 20 and 10.
  if (scan.bid_const_seen) return 50;
  if (scan.suit_const_seen && !scan.var_seen)
    return scan.function_seen ? (looped ? 10 : 30) : 50;
  if (!scan.function_seen) return looped ? 20 : 40;
  return looped ? 10 : 30;
}

// Runs the statements in list order and calls itself for branches and loop bodies; an empty list
// does nothing.
void make_def(int seat, deflist* list) {
  for (deflist* d = list; d; d = d->next) {
    switch (d->art) {
      case 'a': {
        arrayvar* a = (arrayvar*)d->rec;
        // The value is worked out before the index, which matters when a function in one of them
        // changes a variable used by the other.
        rule_value v = eval_boolausdr(seat, d->value);
        rule_value index = eval_boolausdr(seat, a->index);
        set_array_value(a->ref, index.value, v.value);
        break;
      }
      case 'c': {
        rule_value ignored;
        get_rule_calls().eval_funktion(&ignored, seat, (builtin_call*)d->rec);
        break;
      }
      case 'i': {
        if_statement* s = (if_statement*)d->rec;
        rule_value c = eval_boolausdr(seat, s->cond);
        // Only 1 and 0 choose a branch. Another result, such as RULE_UNDEF for a missing
        // condition, runs neither.
        if (c.value == 1) make_def(seat, s->then_list);
        else if (c.value == 0) make_def(seat, s->else_list);
        break;
      }
      case 'o': {
        for_statement* s = (for_statement*)d->rec;
        int16_t values[MENGE_MAX];
        // The values are listed before the first pass, so assignments in the body do not change
        // how often it runs. The variable keeps its last value after the loop.
        int n = eval_loop_menge(seat, values, s->ref, s->set);
        for (int i = 0; i < n; i++) {
          set_var_value(s->ref, values[i]);
          make_def(seat, s->body);
        }
        break;
      }
      case 'p': exec_praed_defs(seat, (praed_call*)d->rec); break;
      case 'u': {
        rule_value ignored;
        eval_funkt_call(&ignored, seat, (praed_call*)d->rec);
        break;
      }
      case 'z': set_zust((folge*)d->rec); break;
      case 'r': {
        // Relations are recorded only from rule mode 2 on and not while a bid simulation runs;
        // otherwise the statement has no effect.
        if (get_rule_mode() < 2 || is_bid_simulation_running()) break;
        // The copy fixes the present values of variables and parameters, which may have changed by
        // the time the relation is used.
        set_relation* rel = copy_set_relation(seat, (set_relation*)d->rec);
        player_know *first = nullptr, *second = nullptr;
        int certainty = 0, flag = 0;
        get_active_know_records(seat, &first, &second, &certainty, &flag);
        add_rel_item(second, seat, rel);
        break;
      }
      case 'v': set_var_value(d->ref, eval_boolausdr(seat, d->value).value); break;
      case 0: break;
      default:
        log_message(LOG_SYSERR, "make_def: def_art ??? %d\n", d->art);
        exit_program(9);
    }
  }
}

// Relation copies: hand-dependent built-in calls stay, everything else is
// frozen to a constant now.

faktor eval_rel_arithfaktor(int seat, const faktor* fak) {
  // A call of type T_RELFACT is kept as a call, but its parameters are evaluated now and stored as
  // constants, one single expression for each.
  if (faktor_art(*fak) == FA_BUILTIN && faktor_type(*fak) == T_RELFACT && fak->v.rec) {
    const builtin_call* s = (const builtin_call*)fak->v.rec;
    builtin_call* d = rule_new<builtin_call>("ra-faktor");
    d->row = s->row;
    d->form = s->form;
    if (s->params) {
      int n = param_list_count(s->params);
      d->params = alloc_param_list(n, "pe_tab");
      for (int i = 0; i < n; i++) {
        rule_value v = eval_boolausdr(seat, s->params[i]);
        ausdruck* c = rule_new<ausdruck>("e_ausdrucki");
        c->op = OP_SINGLE;
        c->type = (uint8_t)v.type;
        c->fak = make_const_faktor(v.type, v.value);
        d->params[i] = c;
      }
    }
    // Takes over the whole factor, including its negation, and exchanges only the record for the
    // new one.
    faktor f = *fak;
    f.v.rec = d;
    return f;
  }
  // eval_arithfaktor has already applied the negation, so the constant is built without it.
  rule_value v = eval_arithfaktor(seat, (faktor*)fak);
  return make_const_faktor(v.type, v.value);
}

// Copies the side of a comparison that may hold relation calls, term by term: a T_RELFACT term
// stays a call, any other is calculated. A call plus 2 * 3 becomes the call plus 6.
ausdruck* eval_rel_arithterm(int seat, const ausdruck* tree) {
  if (!tree) return nullptr;
  if (tree->op == OP_SINGLE) {
    ausdruck* c = rule_new<ausdruck>("ar_ausdruck");
    c->op = OP_SINGLE;
    c->type = tree->type;
    c->fak = eval_rel_arithfaktor(seat, &tree->fak);
    return c;
  }
  ausdruck* first = nullptr;
  ausdruck* last = nullptr;
  for (const ausdruck* node = tree; node; node = node->next) {
    term* t = nullptr;
    if (node->first->type == T_RELFACT) {
      if (node->first->op != OP_SINGLE) {
        char text[TRACE_TEXT_MAX];
        log_message(LOG_SYSERR, "eval_rel_arithterm - no mult/div at left side: %s\n",
                    format_expr_factor(text, node->first));
        // From a - b * 2 + c, with b * 2 left out, this makes a + c; without it c would be
        // subtracted.
        if (last) last->op = node->op;   // the sign of the next term is kept
        continue;
      }
      t = rule_new<term>("ar_term");
      t->fak = eval_rel_arithfaktor(seat, &node->first->fak);
    } else {
      rule_value v = eval_arithterm(seat, node->first);
      t = rule_new<term>("ar_term");
      t->fak = make_const_faktor(v.type, v.value);
    }
    t->type = node->first->type;
    t->op = OP_SINGLE;
    ausdruck* c = rule_new<ausdruck>("ar_ausdruck");
    c->type = tree->type;
    c->op = node->op;
    c->first = t;
    if (last) last->next = c;
    else first = c;
    last = c;
  }
  // With all terms left out, an undefined constant takes their place, so a comparison with it is
  // undefined as well.
  if (!first) {
    first = rule_new<ausdruck>("ar_ausdruck");
    first->op = OP_SINGLE;
    first->type = T_INT;
    first->fak = make_const_faktor(T_INT, RULE_UNDEF);
  } else {
    // Even a single remaining node gets OP_END and not OP_SINGLE, since its content hangs on first
    // and not on fak.
    last->op = OP_END;
  }
  return first;
}

// Declared ahead because this routine and eval_rel_boolfaktor call each other for nested
// expressions.
static ausdruck* copy_rel_bool_tree(int seat, const ausdruck* tree, const char* tag);

faktor eval_rel_boolfaktor(int seat, const faktor* fak) {
  switch (faktor_art(*fak)) {
    case FA_BUILTIN: {
      const builtin_call* s = (const builtin_call*)fak->v.rec;
      builtin_call* d = rule_new<builtin_call>("fe-prob");
      d->row = s->row;
      d->form = s->form;
      // Form 1 is copied without parameters, the other forms with the first two at most. They go
      // through eval_rel_arithterm, so relation calls inside them stay calls.
      if (s->form != 1 && s->params) {
        int n = param_list_count(s->params);
        if (n > 2) n = 2;
        d->params = alloc_param_list(n, "pe_tab");
        for (int i = 0; i < n; i++) d->params[i] = eval_rel_arithterm(seat, s->params[i]);
      }
      faktor f = *fak;
      f.v.rec = d;
      return f;
    }
    case FA_NESTED: {
      faktor f = *fak;
      f.v.rec = copy_rel_bool_tree(seat, (const ausdruck*)fak->v.rec, "u_ausdruck");
      return f;
    }
    case FA_COMPARE: {
      const vergleich* vg = (const vergleich*)fak->v.rec;
      // Only normal comparisons can be part of a relation; another kind ends the program.
      if (vg->art != VG_NORM) {
        log_message(LOG_SYSERR, "eval_rel_vergleich: invalid Vergleichsart %c\n", vg->art);
        exit_program(9);
      }
      const normvergleich* s = (const normvergleich*)vg->rec;
      normvergleich* d = rule_new<normvergleich>("r_normvergleich");
      // Only the left side keeps its calls; the right side becomes one constant. "call >= 3 + n"
      // with n at 2 is stored as "call >= 5".
      d->left = eval_rel_arithterm(seat, s->left);
      d->op = s->op;
      rule_value v = eval_arithausdr(seat, s->right);
      d->right = rule_new<ausdruck>("r_ausdruck");
      d->right->op = OP_SINGLE;
      d->right->type = (uint8_t)v.type;
      d->right->fak = make_const_faktor(v.type, v.value);
      vergleich* c = rule_new<vergleich>("r_vergleich");
      c->art = VG_NORM;
      c->rec = d;
      faktor f = *fak;
      f.v.rec = c;
      return f;
    }
    default: {
      char text[TRACE_TEXT_MAX];
      log_message(LOG_SYSERR, "eval_rel_boolfaktor: Invalid faktor_art %d\n", faktor_art(*fak));
      log_message(LOG_SYSERR, "%s\n", format_compare_node(text, fak));
      return copy_faktor(*fak);   // a copy of its own: the source tree is freed after the pass
    }
  }
}

// Rebuilds the "or" and "and" structure node by node with types and operators unchanged; only the
// factors are converted. A null tree gives null.
static ausdruck* copy_rel_bool_tree(int seat, const ausdruck* tree, const char* tag) {
  if (!tree) return nullptr;
  ausdruck* first = nullptr;
  ausdruck** link = &first;
  for (; tree; tree = tree->next) {
    ausdruck* c = rule_new<ausdruck>(first ? "r_ausdruck" : tag);
    c->type = tree->type;
    c->op = tree->op;
    *link = c;
    // A single node keeps its content in fak and has no term list, so the copy is complete after
    // it.
    if (tree->op == OP_SINGLE) {
      c->fak = eval_rel_boolfaktor(seat, &tree->fak);
      break;
    }
    term** tlink = &c->first;
    for (const term* t = tree->first; t; t = t->next) {
      term* ct = rule_new<term>("r_term");
      ct->type = t->type;
      ct->op = t->op;
      ct->fak = eval_rel_boolfaktor(seat, &t->fak);
      *tlink = ct;
      tlink = &ct->next;
    }
    link = &c->next;
  }
  return first;
}

// The copy keeps number and id and gets an expression tree of its own, worked out for the given
// seat.
set_relation* copy_set_relation(int seat, const set_relation* source) {
  set_relation* r = rule_new<set_relation>("set_relation");
  r->number = source->number;
  r->id = source->id;
  r->expr = copy_rel_bool_tree(seat, source->expr, "r_ausdruck");
  return r;
}
