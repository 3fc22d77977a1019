/*
 * Parses declaration statements of the rule text token by token and passes the results to the
 * definition, state, variable and convention tables. Each list is read the same way: the routine
 * expects an identifier as the next token, handles one element, reads one token further and goes
 * on only at a comma. Any other token is pushed back, so the caller gets it as its own next token.
 * A predicate or function is framed by begin_praed_funkt_def and end_praed_funkt_def, and its
 * parameters must be declared between the two.
 */
#include "bidding/rule_decl.h"

#include "bidding/knowledge.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_parser.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_scopes.h"
#include "core/log.h"

namespace {

// A negative val accepts any value of the class; the callers then take the value from
// current_token().
void expect(int cls, int val, const char* routine) {
  next_token();
  if (current_token().cls != cls || (val >= 0 && current_token().val != val)) rule_syntax_error(routine);
}

// prev_type is the type the name had before the list touched it, so that end_praed_funkt_def can
// give it back to a parameter name.
struct IdItem {
  int16_t id;
  int16_t prev_type;
};

int do_id_liste(IdItem* items) {
  int n = 0;
  for (;;) {
    expect(TK_ID, -1, "do_id_liste");
    int id = current_token().val;
    int prev = id_set_type(id, 2);
    // A name past ID_LIST_MAX is read and retyped but not returned, so the caller declares nothing
    // for it.
    if (n < ID_LIST_MAX) {
      items[n].id = (int16_t)id;
      items[n].prev_type = (int16_t)prev;
      n++;
    } else {
      log_message(LOG_SYSERR, "%s more than %d id's in a list!\n", "do_id_liste", ID_LIST_MAX);
    }
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
  return n;
}

// Reads one level of names and calls itself for a list in parentheses. For "a (b, c), d" it
// declares a, opens a level, declares b and c, closes the level and declares d next to a. The name
// has to be declared before its level opens, because open_unter_zust hangs the level below the
// current state.
void strukt_list(int type, int depth) {
  if (depth > PARSE_DEPTH_MAX) rule_limit_error("declaration nested too deeply");
  for (;;) {
    expect(TK_ID, -1, "do_strukt_id_dekl");
    int id = current_token().val;
    id_set_type(id, type);
    if (type == 4)
      zustand_dekl(id);
    else if (type == 12)
      get_rule_calls().add_convention_item(id);
    else
      log_message(LOG_SYSERR, "%s ??? id_typ %d\n", "do_strukt_id_dekl", type);
    next_token();
    if (is_token(TK_PARENT, 1)) {
      if (type == 4) open_unter_zust();
      else if (type == 12) get_rule_calls().open_convention_level();
      strukt_list(type, depth + 1);
      expect(TK_PARENT, 2, "do_strukt_id_dekl");
      if (type == 4) close_unter_zust();
      else if (type == 12) get_rule_calls().close_convention_level();
      next_token();
    }
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
}

}  // namespace

void do_symbol() {
  for (;;) {
    expect(TK_ID, -1, "do_symbol");
    int id = current_token().val;
    expect(TK_RELOP, 5, "do_symbol");
    expect(TK_INTC, -1, "do_symbol");
    // The number after the sign becomes the type of the name, moved up by 32: 3 is stored as 35.
    // Numbers from 0 on thus stay clear of the small type codes such as 4, 8 or 14.
    id_set_type(id, current_token().val + 32);
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
}

// Kind 8 is a predicate: optional level, condition, then optional statements. Kind 10 is a
// function: result type, optional statements, then the result expression.
void do_praed_funct_dekl(int kind) {
  if (kind != 8 && kind != 10) {
    log_message(LOG_SYSERR, "%s Deklaration not praed or funct: %d", format_rule_pos(), kind);
    exit_program(9);
  }
  for (;;) {
    expect(TK_ID, -1, "do_praed_funct_dekl");
    int id = current_token().val;
    id_set_type(id, kind);
    int result_type = T_BOOL, level = 0;
    if (kind == 10) {
      expect(TK_COLON, -1, "do_praed_funct_dekl");
      expect(TK_TYPEC, -1, "do_praed_funct_dekl");
      result_type = current_token().val;
      next_token();
    } else {
      next_token();
      if (is_token(TK_PARENT, 1)) {
        expect(TK_INTC, -1, "do_praed_funct_dekl");
        level = current_token().val;
        expect(TK_PARENT, 2, "do_praed_funct_dekl");
        next_token();
      }
    }
    if (current_token().cls != TK_LPAREN) rule_syntax_error("do_praed_funct_dekl");
    begin_praed_funkt_def(id, level);
    next_token();
    if (is_token(TK_PARAMCLASS, 1)) {
      open_param_section();
      do_var_dekl_list(kind == 10 ? 'f' : 'p');
    } else {
      push_token();
    }
    ausdruck* expr = nullptr;
    deflist* stmts = nullptr;
    if (kind == 10) {
      next_token();
      if (!is_token(TK_SPECIAL, 3)) {
        push_token();
        stmts = do_def(false, false);
        next_token();
      }
      // A function with a result must have the expression mark, a T_VOID function must not. When
      // the body starts with the mark, do_def was skipped and the same token is tested here.
      if (result_type != T_VOID) {
        if (!is_token(TK_SPECIAL, 3)) rule_syntax_error("do_praed_funct_dekl");
        expr = do_ausdruck();
      } else if (is_token(TK_SPECIAL, 3)) {
        rule_syntax_error("do_praed_funct_dekl");
      } else {
        push_token();
      }
    } else {
      expr = do_ausdruck();
      next_token();
      if (is_token(TK_CNTRL, 13))
        stmts = do_def(false, true);
      else
        push_token();
    }
    expect(TK_RPAREN, -1, "do_praed_funct_dekl");
    // Closed only after the whole body is parsed, because this call ends the lookup of the
    // parameters and restores the types of their names.
    praed_funkt_def* def = end_praed_funkt_def();
    def->result_type = (int16_t)result_type;
    def->expr = expr;
    def->stmts = stmts;
    if (kind == 8) declare_praed(def);
    else declare_funkt(def);
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
}

void do_var_dekl_list(char kind) {
  for (;;) {
    IdItem items[ID_LIST_MAX];
    int n = do_id_liste(items);
    expect(TK_COLON, -1, "do_var_dekl_list");
    expect(TK_TYPEC, -1, "do_var_dekl_list");
    var_dekl decl{0, kind, (uint8_t)current_token().val, 0};
    // For a vector this type only fixes the index; the element type follows after the statement
    // token. Parameters cannot be vectors.
    if (current_token().val == T_SUIT_VECTOR || current_token().val == T_PLAYER_VECTOR) {
      if (kind == 'p' || kind == 'f') rule_syntax_error("do_var_dekl_list");
      decl.index_type = current_token().val == T_SUIT_VECTOR ? T_SUIT : T_PLAYER;
      expect(TK_STATEMENT, 6, "do_var_dekl_list");
      expect(TK_TYPEC, -1, "do_var_dekl_list");
      decl.type = (uint8_t)current_token().val;
      decl.kind = 'a';
    }
    for (int i = 0; i < n; i++) {
      decl.id = items[i].id;
      // Tests the kind passed in, not decl.kind, which is 'a' for a vector by now.
      if (kind == 'm' || kind == 'w')
        declare_var(decl);
      else if (kind == 'p' || kind == 'f')
        add_praed_funkt_param(decl, items[i].prev_type);
      else
        log_message(LOG_SYSERR, "%s ??? param_or_var %d\n", "do_var_dekl_list", kind);
    }
    next_token();
    if (current_token().cls != TK_COMMA) break;
  }
  push_token();
}

void do_strukt_id_dekl(int type) { strukt_list(type, 0); }
