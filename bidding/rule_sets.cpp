/*
 * Builds the ordered set of values a suit-like variable may take, changes it by set modifications,
 * and evaluates membership and existence conditions over it. An array holds the whole type,
 * members in front and removed values behind them, so change_menge can bring a value back.
 * eval_existenz binds the loop variable to one member after another and evaluates the body. For
 * the variable named by set_witness_var it also keeps the results, from which next_witness offers
 * the other fitting values.
 */
#include "bidding/rule_sets.h"

#include "bidding/rule_eval.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_trace.h"
#include "core/log.h"

namespace {

int witness_id = -1;
rule_value witness_results[MENGE_MAX];
int16_t witness_values[MENGE_MAX];
int witness_chosen = 0;

// T_TRUMP gives 4,3,2,1,0, T_SUIT 3,2,1,0, T_MAJOR 3,2 and T_MINOR 1,0. This is also the order in
// which eval_existenz tries them before modifications. Another type is logged and gives an empty
// set.
int type_set(int type, int16_t out[MENGE_MAX]) {
  int n = 0;
  if (type == T_TRUMP) out[n++] = 4;
  if (type == T_MAJOR || type == T_SUIT || type == T_TRUMP) {
    out[n++] = 3;
    out[n++] = 2;
  }
  if (type == T_MINOR || type == T_SUIT || type == T_TRUMP) {
    out[n++] = 1;
    out[n++] = 0;
  }
  if (n == 0)
    log_message(LOG_SYSERR, "eval_typ_menge: Ungueltiger Typ bei Mengenoperation %s\n",
                type_name(type));
  return n;
}

// Modifications work in list order, each on the result of the one before. full stays the size of
// the whole type, so that removed values remain reachable.
int apply_mods(int seat, int16_t values[MENGE_MAX], int count, int full, const menge* set) {
  if (!set) return count;
  for (int i = 0; i < set->count; i++) {
    faktor f = set->mods[i].fak;
    rule_value v = eval_arithfaktor(seat, &f);
    count = change_menge(values, count, full, set->mods[i].code, v.value);
  }
  return count;
}

// True when the value has to go. Codes 5 to 9 state the relation a value must meet to stay: code 6
// with operand 2 keeps 4 and 3. Codes 2 and 10 drop the equal value.
bool leaves(int code, int value, int v) {
  switch (code) {
    case 2: case 10: return value == v;
    case 5: return value != v;
    case 6: return !(value > v);
    case 7: return !(value < v);
    case 8: return !(value >= v);
    default: return !(value <= v);   // 9
  }
}

}  // namespace

int eval_typ_menge(int seat, int16_t out[MENGE_MAX], int32_t ref) {
  int full = type_set(get_var_type(ref), out);
  return apply_mods(seat, out, full, full, get_var_menge(ref));
}

// The variable's own set applies first, then the loop's, so an addition in the second can restore
// a value the first removed. out receives the removed values too; just the returned count in front
// are members.
int eval_loop_menge(int seat, int16_t out[MENGE_MAX], int32_t ref, const menge* set) {
  int16_t all[MENGE_MAX];
  int full = type_set(get_var_type(ref), all);
  int count = apply_mods(seat, all, full, full, get_var_menge(ref));
  count = apply_mods(seat, all, count, full, set);
  for (int i = 0; i < full; i++) out[i] = all[i];
  return count;
}

int change_menge(int16_t values[MENGE_MAX], int count, int full, int code, int v) {
  if (code == 1) {
    // Looks among the removed values and swaps the match to the end of the members. A value
    // already present, or foreign to the type, changes nothing.
    for (int i = count; i < full; i++) {
      if (values[i] == v) {
        int16_t t = values[count];
        values[count] = values[i];
        values[i] = t;
        return count + 1;
      }
    }
    return count;
  }
  if (code == 2 || (code >= 5 && code <= 10)) {
    int i = 0;
    while (i < count) {
      // After a removal i stays, because the next value has moved into its place. Code 6 with
      // operand 1 turns 3,2,1,0 into 3,2,0,1 with count 3, then drops the 0 and ends with count 2.
      if (leaves(code, values[i], v)) {
        int16_t gone = values[i];
        for (int j = i; j < count - 1; j++) values[j] = values[j + 1];
        values[count - 1] = gone;
        count--;
      } else {
        i++;
      }
    }
    return count;
  }
  log_message(LOG_SYSERR, "change_menge: invalid set-modification %d\n", code);
  exit_program(3);
}

rule_value eval_mengevergleich(int seat, mengevergleich* rec) {
  rule_value r{0, T_BOOL, 10};
  int16_t values[MENGE_MAX];
  int n = type_set(rec->type, values);
  rule_value v = eval_arithfaktor(seat, &rec->fak);
  for (int i = 0; i < n; i++)
    if (values[i] == v.value) r.value = 1;
  return r;
}

rule_value eval_existenz(int seat, existenz* rec) {
  rule_value result{0, T_BOOL, 0};
  int16_t values[MENGE_MAX];
  int n = eval_loop_menge(seat, values, rec->var1, rec->set);
  int32_t var1 = make_var_ref(var_ref_id(rec->var1), 0);
  int32_t var2 = make_var_ref(var_ref_id(rec->var2), 0);
  if (rec->op == 3) {
    // Operator 3 needs two different values, both from the set of var1. The first pair that holds
    // ends the search and leaves both variables bound to it.
    for (int a = 0; a < n; a++) {
      set_var_value(var1, values[a]);
      for (int b = 0; b < n; b++) {
        if (b == a) continue;
        set_var_value(var2, values[b]);
        result = eval_boolausdr(seat, rec->body);
        result.type = T_BOOL;
        if (result.value == 1) return result;
      }
    }
    return result;
  }
  rule_value results[MENGE_MAX];
  int evaluated = 0;
  bool early_stop = false, any_true = false;
  if (rec->op < 1 || rec->op > 4)
    log_message(LOG_SYSERR, "eval_existenz: invalid existop %d", rec->op);
  // Operator 4 stops at the first result that is not 1 and operator 1 at the first that is not 0.
  // Operator 2 goes through the whole set to find the best weight. An empty set makes 1 and 4 true
  // and 2 false.
  for (int i = 0; i < n; i++) {
    set_var_value(var1, values[i]);
    results[i] = eval_boolausdr(seat, rec->body);
    evaluated = i + 1;
    if (results[i].value == 1) any_true = true;
    if (rec->op == 4 && results[i].value != 1) { early_stop = true; break; }
    if (rec->op == 1 && results[i].value != 0) { early_stop = true; break; }
  }
  bool witness = rec->op == 2 && var_ref_id(rec->var1) == witness_id && witness_id != -1;
  if (witness) {
    // Saved before the return for failure, so that a failed run leaves no older witness behind.
    // Slots not evaluated get value 0 and do not count.
    for (int i = 0; i < MENGE_MAX; i++) {
      if (i < evaluated) {
        witness_results[i] = results[i];
        witness_values[i] = values[i];
      } else {
        witness_results[i].value = 0;
      }
    }
  }
  if (early_stop || (rec->op == 2 && !any_true)) return result;
  result.value = 1;
  int best = -1;
  for (int i = 0; i < evaluated; i++) {
    if (rec->op == 2 && results[i].value != 1) continue;
    // On equal weights the later value wins: weights 5,8,8 for the values 3,2,1 choose 1, and the
    // variable stays bound to it.
    if (best < 0 || results[i].weight >= results[best].weight) best = i;
  }
  if (best >= 0) {
    result.weight = results[best].weight;
    set_var_value(var1, values[best]);
    if (witness) witness_chosen = best;
  }
  return result;
}

void set_witness_var(int id) { witness_id = id; }

void clear_witness_var() { witness_id = -1; }

// k counts from 1 in set order and passes over the chosen value. With weights 5,8,8 for 3,2,1 and
// 1 chosen, k=1 gives 3 with difference -3 and k=2 gives 2 with difference 0. The variable is
// rebound as well. eval_existenz must have run for this variable before.
bool next_witness(int k, int16_t* value, int* weight_diff) {
  if (witness_id == -1) return false;
  int seen = 0;
  for (int i = 0; i < MENGE_MAX; i++) {
    if (i == witness_chosen || witness_results[i].value != 1) continue;
    if (++seen == k) {
      *value = witness_values[i];
      *weight_diff = witness_results[i].weight - witness_results[witness_chosen].weight;
      set_var_value(make_var_ref(witness_id, 0), witness_values[i]);
      return true;
    }
  }
  return false;
}
