/*
 * Turns the scanner's tokens into trees for expressions, sets, calls and definition lists by
 * recursive descent. do_def reads entries and uses do_ausdruck for values, which chains factors
 * from do_faktor, and do_faktor returns to do_ausdruck for nested parts. A routine that reads one
 * token too far gives it back with push_token, so its caller can begin with next_token again. Two
 * file-wide variables steer this: the nesting depth and the switch that lets a THEN token act as
 * an operator.
 */
#include "bidding/rule_parser.h"

#include "bidding/builtins.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/log.h"

namespace {

// While true, operator_code takes the THEN token as OP_THEN. do_def sets it only around the
// expression of a set relation; left on, the condition of an if statement would swallow its own
// THEN.
bool set_relation_switch = false;
int parse_depth = 0;

// Counts open do_ausdruck and do_def calls for the life of a local object, so early returns count
// down too. With PARSE_DEPTH_MAX at 64, the 64th nested call passes and the 65th is an error.
struct DepthGuard {
  DepthGuard() {
    if (++parse_depth > PARSE_DEPTH_MAX) rule_limit_error("rule text nested too deeply");
  }
  ~DepthGuard() { parse_depth--; }
};

// A negative val accepts any value of the class. The matched token stays current, so callers can
// read its val afterwards.
void expect(int cls, int val, const char* routine) {
  next_token();
  if (current_token().cls != cls || (val >= 0 && current_token().val != val)) rule_syntax_error(routine);
}

const char* id_tag(int id) { return id >= 0 && id < get_id_count() ? get_id(id) : "call"; }

int operator_code() {
  int v = current_token().val;
  switch (current_token().cls) {
    case TK_INTOP:
      if (v == 1) return OP_PLUS;
      if (v == 2) return OP_MINUS;
      if (v == 3) return OP_MUL;
      if (v == 4) return OP_DIV;
      return 0;
    case TK_BOOLOP: return v == 2 ? OP_AND : v == 3 ? OP_OR : 0;
    case TK_STATEMENT: return v == 2 && set_relation_switch ? OP_THEN : 0;
    case TK_RELOP:
      // Values 5 to 10 map onto six consecutive codes from OP_EQ, so 7 gives OP_EQ + 2; the order
      // of those codes must match the token values.
      if (v >= 5 && v <= 10) return OP_EQ + v - 5;
      return v == 11 ? OP_IN : 0;
    case TK_CONCATOP: return v == 1 ? OP_CONCAT : v == 3 ? OP_BAR : 0;
    default: return 0;
  }
}

void set_const(faktor* f, int type, int value) { *f = make_const_faktor(type, value); }

void set_record(faktor* f, int type, int art, void* rec) {
  *f = faktor{};
  set_faktor_type(*f, type);
  set_faktor_art(*f, art);
  f->v.rec = rec;
}

// A variable identifier that must be declared with kind 'w'.
int32_t range_variable(const char* routine) {
  int id = current_token().val;
  if (current_token().cls != TK_ID) rule_syntax_error(routine);
  if (id_get_type(id) != 2) rule_undeclared_error(routine, id);
  int32_t ref = make_var_ref(id, 0);
  if (get_var_kind(ref) != 'w') rule_kind_error(routine, id, 'w');
  return ref;
}

// Index brackets are TK_PARENT 3 and 4; 1 and 2 belong to type notes and argument rows.
ausdruck* index_expression() {
  expect(TK_PARENT, 3, "do_index_ausdruck");
  ausdruck* index = do_ausdruck();
  expect(TK_PARENT, 4, "do_index_ausdruck");
  return index;
}

// Expects the identifier as the current token. The slot goes only into variable references and
// state or convention comparisons, bool_not only into those comparisons.
void identifier_factor(faktor* out, int slot, bool bool_not) {
  int id = current_token().val;
  int type = id_get_type(id);
  if (type == 2) {
    int32_t ref = make_var_ref(id, slot);
    if (get_var_kind(ref) == 'a') {
      arrayvar* a = rule_new<arrayvar>("arrayvar");
      a->ref = ref;
      a->index = index_expression();
      set_record(out, get_var_type(ref), FA_ARRAY, a);
    } else {
      *out = faktor{};
      set_faktor_type(*out, get_var_type(ref));
      set_faktor_art(*out, FA_VAR);
      out->v.word = ref;
    }
  } else if (type == 4 || type == 12) {
    // do_strukt_id reads the whole path itself, so the first identifier has to go back.
    push_token();
    zustandsvergleich* z = rule_new<zustandsvergleich>(type == 4 ? "zustandsvergleich"
                                                                 : "konventionenvergleich");
    // 10 is the negated form, 5 the plain one.
    z->mode = bool_not ? 10 : 5;
    z->slot = (int16_t)slot;
    do_strukt_id(4, z->path, type);
    vergleich* vg = rule_new<vergleich>("vergleich");
    vg->art = type == 4 ? VG_ZUST : VG_KONV;
    vg->rec = z;
    set_record(out, T_BOOL, FA_COMPARE, vg);
  } else if (type == 6) {
    builtin_call* c = do_funktion_ruf(id);
    set_record(out, c->row ? c->row->result_type : (int)T_UNKNOWN, FA_BUILTIN, c);
  } else if (type == 8) {
    set_record(out, T_BOOL, FA_PRAED, do_praed_funkt_ruf(id, 8));
  } else if (type == 10) {
    praed_call* c = do_praed_funkt_ruf(id, 10);
    set_record(out, c->def ? c->def->result_type : (int)T_UNKNOWN, FA_FUNKT, c);
  } else if (type == 14) {
    formvar* p = get_formvar(id);
    set_record(out, p ? p->type : (int)T_UNKNOWN, FA_FORMVAR, p);
  } else if (type >= 32 && type <= 96) {
    // The symbol number is coded in the identifier type itself: type 35 gives symbol 3.
    set_const(out, T_SYMBOL, type - 32);
  } else {
    rule_undeclared_error("do_faktor", id);
  }
}

}  // namespace

// do_def switches set_relation_switch off only after the expression has returned, so an
// interrupted parse can leave it on for the next one.
void reset_parse_state() {
  parse_depth = 0;
  set_relation_switch = false;
}

// Collects factors and operators as a flat list in reading order and leaves the grouping to
// make_ausdruck. For a + b * c the list has three nodes, with OP_PLUS on the first and OP_MUL on
// the second.
ausdruck* do_ausdruck() {
  DepthGuard guard;
  flist* head = nullptr;
  flist* last = nullptr;
  for (;;) {
    flist* node = rule_new<flist>(head ? "term" : "flist");
    if (last) last->next = node;
    else head = node;
    last = node;
    do_faktor(&node->fak);
    next_token();
    if (is_token(TK_PARENT, 1)) {
      expect(TK_TYPEC, -1, "do_ausdruck");
      set_faktor_type(node->fak, current_token().val);
      expect(TK_PARENT, 2, "do_ausdruck");
      next_token();
    }
    int op = operator_code();
    if (op == 0) {
      push_token();
      break;
    }
    node->op = (uint8_t)op;
  }
  ausdruck* tree = make_ausdruck(head);
  free_flist(head);
  return tree;
}

// Prefixes are accepted only in the order minus, negation, slot mark; in another order the switch
// below meets the leftover prefix and reports a syntax error.
void do_faktor(faktor* out) {
  *out = faktor{};
  bool minus = false, bool_not = false;
  int slot = 0;
  next_token();
  if (is_token(TK_INTOP, 2)) {
    minus = true;
    next_token();
  }
  if (is_token(TK_BOOLOP, 1)) {
    bool_not = true;
    next_token();
  }
  if (is_token(TK_SPECIAL, 2)) {
    slot = 1;
    next_token();
  }
  bool state_not = false;
  int v = current_token().val;
  switch (current_token().cls) {
    case TK_SPECIAL:
      // Value 2 was taken above as the slot prefix, so a second one fails here; value 1 is the
      // integer 10.
      if (v != 1) rule_syntax_error("do_faktor");
      set_const(out, T_INT, 10);
      break;
    case TK_LPAREN: {
      ausdruck* tree = do_ausdruck();
      set_record(out, tree->type, FA_NESTED, tree);
      expect(TK_RPAREN, -1, "do_faktor");
      break;
    }
    case TK_INTC: set_const(out, T_INT, v); break;
    case TK_RELFACT: set_const(out, T_RELFACT, v); break;
    case TK_TYPEC: set_const(out, T_TYPE, v); break;
    case TK_BIDC: set_const(out, T_BID, v); break;
    case TK_CARDC: set_const(out, T_CARD, v); break;
    case TK_VALUEC: set_const(out, T_VALUE, v); break;
    case TK_RELOP: set_const(out, T_RELATION, v); break;
    case TK_BOOLC: set_const(out, T_BOOL, v); break;
    case TK_TRUMPC: set_const(out, v <= 1 ? T_MINOR : v <= 3 ? T_MAJOR : T_TRUMP, v); break;
    case TK_PLAYERC: set_const(out, T_PLAYER, v); break;
    case TK_TEAMC: set_const(out, T_TEAM, v); break;
    case TK_SCORING: set_const(out, T_SCORING, v); break;
    case TK_BIDKIND: set_const(out, T_BIDKIND, v); break;
    case TK_TRICKKIND: set_const(out, T_TRICKKIND, v); break;
    case TK_RESVAR: {
      if (v < 1 || v > 4) rule_syntax_error("do_faktor");
      expect(TK_ID, -1, "do_antwortvergleich");
      antwortvergleich* a = rule_new<antwortvergleich>("antwortvergleich");
      // Counts the other way round: value 1 gives 3, value 4 gives 0.
      a->rel_seat = (int16_t)(4 - v);
      a->id = current_token().val;
      vergleich* vg = rule_new<vergleich>("vergleich");
      vg->art = VG_ANTWORT;
      vg->rec = a;
      set_record(out, T_BOOL, FA_COMPARE, vg);
      break;
    }
    case TK_EXISTOP: {
      existenz* e = rule_new<existenz>("existenz");
      e->op = (int16_t)v;
      // A reference with id -1 stands for no second variable; it stays when no comma follows.
      e->var2 = make_var_ref(-1, 0);
      set_record(out, T_BOOL, FA_EXIST, e);
      next_token();
      e->var1 = range_variable("do_exist");
      next_token();
      if (current_token().cls == TK_COMMA) {
        next_token();
        e->var2 = range_variable("do_exist");
      } else {
        push_token();
      }
      e->set = read_menge();
      expect(TK_LPAREN, -1, "do_exist");
      e->body = do_ausdruck();
      expect(TK_RPAREN, -1, "do_exist");
      break;
    }
    case TK_ID: {
      int type = id_get_type(v);
      // Taken from v, because identifier_factor moves on to other tokens. States and conventions
      // carry the negation in their mode, and the bit below would negate them a second time.
      state_not = bool_not && (type == 4 || type == 12);
      identifier_factor(out, slot, bool_not);
      break;
    }
    default: rule_syntax_error("do_faktor");
  }
  // Minus and negation share the lowest bit of art, so the FA_ codes have to leave it free.
  if (minus || (bool_not && !state_not)) set_faktor_art(*out, faktor_art(*out) | 1);
}

// Form 2 is a plain comma list, form 3 bracketed rows joined by TK_CONCATOP or TK_CONSEQ. Rows are
// not kept apart: two rows holding a, b and c give one list of three entries with form 3. At least
// one expression is required, so callers handle empty parentheses themselves.
ausdruck** do_ausdruck_tab(int* form) {
  ausdruck* table[ARG_TABLE_MAX];
  int n = 0;
  next_token();
  int f = 2;
  if (is_token(TK_PARENT, 1)) f = 3;
  else push_token();
  for (;;) {
    if (n == ARG_TABLE_MAX) rule_limit_error("more than 32 expressions in an argument table");
    table[n++] = do_ausdruck();
    next_token();
    if (current_token().cls == TK_COMMA) continue;
    if (f == 3) {
      if (!is_token(TK_PARENT, 2)) rule_syntax_error("do_ausdruck_tab");
      next_token();
      if (current_token().cls == TK_CONCATOP || current_token().cls == TK_CONSEQ) {
        expect(TK_PARENT, 1, "do_ausdruck_tab");
        continue;
      }
    }
    push_token();
    break;
  }
  ausdruck** list = alloc_param_list(n, "p_ausdruck");
  for (int i = 0; i < n; i++) list[i] = table[i];
  if (form) *form = f;
  return list;
}

// Returns null and leaves the token if no relation begins a set. The first modification needs a
// relation token, later ones may also start with an arithmetic operator.
menge* read_menge() {
  next_token();
  if (current_token().cls != TK_RELOP) {
    push_token();
    return nullptr;
  }
  menge_modif mods[MENGE_MODIF_MAX];
  int n = 0;
  do {
    if (n == MENGE_MODIF_MAX) rule_limit_error("more than 8 set modifications");
    mods[n].code = current_token().val;
    // Only a factor is read, not an expression; do_ausdruck would take a following plus or minus
    // as its own operator instead of leaving it as the next modification.
    do_faktor(&mods[n].fak);
    n++;
    next_token();
  } while (current_token().cls == TK_RELOP || current_token().cls == TK_INTOP);
  push_token();
  menge* set = rule_new<menge>("menge");
  set->count = (int16_t)n;
  set->mods = (menge_modif*)rule_alloc(n * sizeof(menge_modif), "menge_modif");
  for (int i = 0; i < n; i++) set->mods[i] = mods[i];
  return set;
}

// Form 1 covers a name alone and a name with empty parentheses; otherwise do_ausdruck_tab supplies
// 2 or 3.
builtin_call* do_funktion_ruf(int id) {
  builtin_call* c = rule_new<builtin_call>(id_tag(id));
  c->row = get_rule_calls().find_builtin(id);
  c->form = 1;
  next_token();
  if (current_token().cls != TK_LPAREN) {
    push_token();
    return c;
  }
  next_token();
  if (current_token().cls == TK_RPAREN) return c;
  push_token();
  int form = 2;
  c->params = do_ausdruck_tab(&form);
  c->form = (int16_t)form;
  expect(TK_RPAREN, -1, "do_funktion_ruf");
  return c;
}

praed_call* do_praed_funkt_ruf(int id, int kind) {
  praed_call* c = rule_new<praed_call>(id_tag(id));
  c->def = kind == 8 ? get_praed_def(id) : get_funkt_def(id);
  next_token();
  if (current_token().cls != TK_LPAREN) {
    push_token();
    return c;
  }
  next_token();
  if (current_token().cls == TK_RPAREN) return c;
  push_token();
  c->params = do_ausdruck_tab(nullptr);
  expect(TK_RPAREN, -1, "do_praed_funkt_ruf");
  return c;
}

// Reads one to four identifiers of the same type. path needs room for PATH_IDS_MAX entries even if
// count is smaller; with count 4 and two identifiers, entries 2 and 3 become -1.
void do_strukt_id(int count, int16_t* path, int type) {
  int n = 0;
  for (;;) {
    next_token();
    if (current_token().cls != TK_ID || id_get_type(current_token().val) != type)
      rule_undeclared_error("do_strukt_id", current_token().cls == TK_ID ? current_token().val : -1);
    if (n == PATH_IDS_MAX) rule_limit_error("more than 4 identifiers in a path");
    path[n++] = current_token().val;
    next_token();
    // Only TK_CONCATOP 2 links path parts; 1 and 3 are expression operators and go back to the
    // caller.
    if (!is_token(TK_CONCATOP, 2)) break;
  }
  push_token();
  for (int i = n; i < count && i < PATH_IDS_MAX; i++) path[i] = -1;
}

// Besides building the list, this stores each set in the memory of its variable, which holds it
// from then on; the node keeps only the reference. A variable without a set gets null, replacing
// an earlier set.
bereich* do_bereich() {
  bereich* head = nullptr;
  bereich** link = &head;
  for (;;) {
    next_token();
    int id = current_token().val;
    if (current_token().cls != TK_ID || id_get_type(id) != 2)
      rule_undeclared_error("do_bereich", current_token().cls == TK_ID ? id : -1);
    int32_t ref = make_var_ref(id, 0);
    if (get_var_kind(ref) != 'w') rule_kind_error("do_bereich", id, 'w');
    menge* set = read_menge();
    free_menge(get_var_menge(ref));   // a variable named twice keeps the last set
    set_var_menge(ref, set);
    bereich* node = rule_new<bereich>("bereich");
    node->ref = ref;
    *link = node;
    link = &node->next;
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
  return head;
}

// The art letter of an entry tells which fields hold its content. With skip nothing is built: the
// scanner jumps by its last statement mark, which must have been recorded while mark_recording_on
// was in force. Nested lists in for and if are read without a colon.
deflist* do_def(bool skip, bool colon_required) {
  DepthGuard guard;
  if (colon_required) expect(TK_COLON, -1, "do_def");
  if (skip) {
    goto_list_mark();
    return nullptr;
  }
  deflist* head = nullptr;
  deflist** link = &head;
  for (;;) {
    deflist* d = rule_new<deflist>("deflist");
    *link = d;
    link = &d->next;
    next_token();
    if (is_token(TK_STATEMENT, 7)) {
      set_relation* r = rule_new<set_relation>("set_relation");
      d->art = 'r';
      d->rec = r;
      expect(TK_INTC, -1, "do_set_relation");
      r->number = current_token().val;
      next_token();
      if (current_token().cls == TK_ID) {
        r->id = current_token().val;
        next_token();
      }
      if (current_token().cls != TK_LPAREN) rule_syntax_error("do_set_relation");
      set_relation_switch = true;
      r->expr = do_ausdruck();
      set_relation_switch = false;
      expect(TK_RPAREN, -1, "do_set_relation");
    } else if (is_token(TK_STATEMENT, 5)) {
      for_statement* s = rule_new<for_statement>("for_statement");
      d->art = 'o';
      d->rec = s;
      next_token();
      s->ref = range_variable("do_for_statement");
      s->set = read_menge();
      expect(TK_LPAREN, -1, "do_for_statement");
      s->body = do_def(false, false);
      expect(TK_RPAREN, -1, "do_for_statement");
    } else if (is_token(TK_STATEMENT, 1)) {
      if_statement* s = rule_new<if_statement>("if_statement");
      d->art = 'i';
      d->rec = s;
      s->cond = do_ausdruck();
      expect(TK_STATEMENT, 2, "do_if_statement");
      s->then_list = do_def(false, false);
      // The else part is optional but the end token is not; after an else list one more token has
      // to be read to reach it.
      next_token();
      if (is_token(TK_STATEMENT, 3)) {
        s->else_list = do_def(false, false);
        next_token();
      }
      if (!is_token(TK_STATEMENT, 4)) rule_syntax_error("do_if_statement");
    } else if (current_token().cls == TK_STATEMENT) {
      rule_syntax_error("do_def");
    } else {
      // The slot mark comes before the negation here, the reverse of do_faktor.
      bool conseq = false, bool_not = false;
      int slot = 0;
      if (current_token().cls == TK_CONSEQ) {
        conseq = true;
        next_token();
      }
      if (is_token(TK_SPECIAL, 2)) {
        slot = 1;
        next_token();
      }
      if (is_token(TK_BOOLOP, 1)) {
        bool_not = true;
        next_token();
      }
      if (current_token().cls != TK_ID) rule_syntax_error("do_def");
      int id = current_token().val;
      int type = id_get_type(id);
      if (type == 2) {
        int32_t ref = make_var_ref(id, slot);
        int kind = get_var_kind(ref);
        // A 'w' variable ranges over a set and cannot be assigned.
        if (kind == 'w') rule_kind_error("do_def", id, 'm');
        if (kind == 'a') {
          arrayvar* a = rule_new<arrayvar>("arrayvar");
          a->ref = ref;
          d->art = 'a';
          d->rec = a;
          a->index = index_expression();
        } else {
          d->art = 'v';
          d->ref = ref;
        }
        expect(TK_ASSIGN, -1, "do_def");
        d->value = do_ausdruck();
      } else if (type == 4) {
        push_token();
        folge* f = rule_new<folge>("folge");
        f->value = bool_not ? 0 : 1;
        d->art = 'z';
        d->rec = f;
        do_strukt_id(4, f->path, 4);
      } else if (type == 6) {
        d->art = 'c';
        d->rec = do_funktion_ruf(id);
      } else if (type == 8) {
        if (!conseq) rule_syntax_error("do_def");
        d->art = 'p';
        d->rec = do_praed_funkt_ruf(id, 8);
      } else if (type == 10) {
        d->art = 'u';
        d->rec = do_praed_funkt_ruf(id, 10);
      } else {
        log_message(LOG_SYSERR, "%s %s - <%s> unknown or unusual %d\n", "do_def",
                    format_rule_pos(), id_tag(id), type);
      }
    }
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
  return head;
}
