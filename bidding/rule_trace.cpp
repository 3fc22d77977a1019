/*
 * Turns values, expression trees, calls, comparisons and bid candidates into readable text for the
 * log. The tree formatters call one another: format_ausdruck writes a chain of term lists,
 * format_expr_factor one such list, and format_compare_node a single factor, which may hold a
 * whole expression again. They write into a caller's buffer of TRACE_TEXT_MAX bytes, clear it
 * first, and cut what does not fit. format_value and format_spec_flags return shared static
 * buffers instead, so their text has to be used before the next call.
 */
#include "bidding/rule_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bidding/builtins.h"
#include "bidding/candidates.h"
#include "bidding/knowledge.h"
#include "bidding/rule_files.h"
#include "bidding/rule_tokens.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/game_log.h"

namespace {

// Result buffer of format_value: two calls in the arguments of one print would show the same text
// twice.
char value_text[64];
char flag_text[16];

// Appends to a TRACE_TEXT_MAX buffer, cutting what does not fit.
void add_trace(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// out must already hold a terminated text. When it is full, further calls do nothing. The
// arguments must not point into out, as vsnprintf may not read from the buffer it writes; this is
// why the formatters collect nested text in a separate part.
void add_trace(char* out, const char* format, ...) {
  size_t len = strlen(out);
  if (len + 1 >= (size_t)TRACE_TEXT_MAX) return;
  va_list args;
  va_start(args, format);
  vsnprintf(out + len, TRACE_TEXT_MAX - len, format, args);
  va_end(args);
}

// Numbers outside the identifier list, such as -1 for none, give "INV " and never reach get_id.
const char* id_name(int id) {
  if (id < 0 || id >= get_id_count()) return "INV ";
  return get_id(id);
}

// The parameter array ends with a null pointer. A missing array prints "NULL ", an empty one
// nothing. Nested expressions take another TRACE_TEXT_MAX buffer on the stack at each depth.
void format_params(char* out, ausdruck* const* params, const char* sep) {
  if (!params) {
    add_trace(out, "NULL ");
    return;
  }
  char part[TRACE_TEXT_MAX];
  for (int i = 0; params[i]; i++) {
    if (i > 0) add_trace(out, "%s", sep);
    part[0] = 0;
    add_trace(out, "%s", format_ausdruck(part, params[i]));
  }
}

// Writes four places in every case, so the position of a name stays visible: a path with just its
// first entry set gives the name followed by "- - - ".
void format_path(char* out, const zustandsvergleich* rec) {
  out[0] = 0;
  for (int i = 0; i < 4; i++) {
    if (rec->path[i] < 0 || rec->path[i] >= get_id_count())
      add_trace(out, "- ");
    else
      add_trace(out, "%s ", get_id(rec->path[i]));
  }
}

}  // namespace

// Gives printable text for any number: those outside the table and those with a null entry come
// out as "? TYP".
const char* type_name(int type) {
  if (type < 0 || type >= RULE_TYPE_COUNT || !kRuleTypeNames[type]) return "? TYP";
  // The trace writes VOID with a blank after it.
  return type == T_VOID ? "VOID " : kRuleTypeNames[type];
}

// The texts carry their own blanks on both sides, so callers add no separators.
const char* op_text(int op) {
  switch (op) {
    case OP_END: return " $ ";
    case OP_AND: return " and ";
    case OP_MUL: return " * ";
    case OP_DIV: return " / ";
    case OP_CONCAT: return " & ";
    case OP_THEN: return " then ";
    case OP_OR: return " or ";
    case OP_PLUS: return " + ";
    case OP_MINUS: return " - ";
    case OP_EQ: return " = ";
    case OP_GT: return " > ";
    case OP_LT: return " < ";
    case OP_GE: return " >= ";
    case OP_LE: return " <= ";
    case OP_NE: return " <> ";
    case OP_IN: return " in ";
    case OP_BAR: return " | ";
    default: return " ? op ";
  }
}

const char* format_value(int value, int type, bool tenths) {
  char* t = value_text;
  size_t n = sizeof value_text;
  // Values are 16 bits wide. The test for RULE_UNDEF comes before the type is looked at, so an
  // undefined value reads "INV " for all types.
  int16_t v = (int16_t)value;
  if (v == RULE_UNDEF) {
    snprintf(t, n, "INV ");
    return t;
  }
  switch (type) {
    case T_BID: snprintf(t, n, "%s ", get_call_text(v & 0xff, 'p')); break;
    case T_BOOL: snprintf(t, n, "%s", v == 1 ? "T " : v == 0 ? "F " : "? BOOL "); break;
    case T_MAJOR: case T_MINOR: case T_SUIT: case T_TRUMP: {
      // A value outside 0 to 7 is passed as 255 so that no wild index reaches the text function.
      snprintf(t, n, "%s", get_strain_text(v >= 0 && v <= 7 ? v : 255));
      trim_blanks(t);
      break;
    }
    case T_INT: case T_LENGTH: case T_TRICKS: case T_POINT:
      // With tenths set, 125 gives "12.5" and 120 gives "12". Negative values need their own
      // branch: -5 / 10 is 0 and would lose the sign, and the remainder would be negative too.
      // Here -5 gives "-0.5".
      if (!tenths || v % 10 == 0)
        snprintf(t, n, "%d", tenths ? v / 10 : v);
      else if (v < 0)
        snprintf(t, n, "-%d.%d", -v / 10, -v % 10);
      else
        snprintf(t, n, "%d.%d", v / 10, v % 10);
      break;
    // The cast to 16 unsigned bits keeps a negative value at four hex digits instead of eight.
    case T_DISTRIB: snprintf(t, n, "%x ", (unsigned)(uint16_t)v); break;
    case T_LEVEL: snprintf(t, n, "%d", v); break;
    case T_CARD: snprintf(t, n, "%s ", get_card_text(v >= 0 && v <= 51 ? v : 255)); break;
    case T_VALUE: snprintf(t, n, "%c ", lang_rank_letter(v >= 0 && v <= 13 ? v : 14)); break;
    case T_PLAYER: {
      static const char* const names[4] = {"self ", "lho ", "part ", "rho "};
      snprintf(t, n, "%s", v >= 0 && v <= 3 ? names[v] : "? PL ");
      break;
    }
    case T_TRICKKIND: {
      static const char* const names[7] = {"? TK ",    "Play ",     "Defense ", "Top ",
                                           "as-Trump ", "possible ", "certain "};
      snprintf(t, n, "%s", v >= 1 && v <= 6 ? names[v] : names[0]);
      break;
    }
    // Numbers below 30 are shown as they are; from 30 up the value behind the symbol is shown.
    case T_SYMBOL: snprintf(t, n, "%d ", v < 30 ? v : symbol_value(v)); break;
    case T_RELFACT: {
      char rel[TRACE_TEXT_MAX] = "";
      format_rel_factor(rel, v);
      snprintf(t, n, "%.63s", rel);  // value_text holds 64
      break;
    }
    default: snprintf(t, n, "%x ", (unsigned)(uint16_t)v); break;
  }
  return t;
}

// A null factor gives an empty text. Negation is written first, in front of whatever kind of
// factor follows.
char* format_compare_node(char* out, const faktor* fak) {
  out[0] = 0;
  if (!fak) return out;
  if (faktor_negated(*fak)) add_trace(out, " not ");
  int kind = faktor_kind(*fak);
  if (kind > 20) {
    add_trace(out, "? art %d", faktor_art(*fak));
    return out;
  }
  // Nested formatters clear the buffer they are given, so they must work on part; passing out
  // would wipe the text written so far, such as " not ".
  char part[TRACE_TEXT_MAX];
  switch (kind) {
    case FA_EMPTY: add_trace(out, "LEER "); break;
    case FA_CONST: add_trace(out, "%s", format_value(fak->v.word, faktor_type(*fak), false)); break;
    case FA_VAR: add_trace(out, "%s", id_name(var_ref_id(fak->v.word))); break;
    case FA_FORMVAR: {
      const formvar* p = (const formvar*)fak->v.rec;
      if (p) add_trace(out, "pos %d ", p->pos);
      else add_trace(out, "NULL ");
      break;
    }
    // A missing record still prints both labels, as "ARRAYVAR INV INDEX NULL ".
    case FA_ARRAY: {
      const arrayvar* a = (const arrayvar*)fak->v.rec;
      add_trace(out, "ARRAYVAR %s", a ? id_name(var_ref_id(a->ref)) : "INV ");
      part[0] = 0;
      add_trace(out, "INDEX %s", a ? format_ausdruck(part, a->index) : "NULL ");
      break;
    }
    case FA_BUILTIN:
      part[0] = 0;
      add_trace(out, "%s", format_builtin_call(part, (const builtin_call*)fak->v.rec));
      break;
    // Predicates and functions share one call record and therefore one format.
    case FA_PRAED: case FA_FUNKT:
      part[0] = 0;
      add_trace(out, "%s", format_praed_call(part, (const praed_call*)fak->v.rec));
      break;
    case FA_COMPARE: {
      const vergleich* vg = (const vergleich*)fak->v.rec;
      if (!vg) break;
      switch (vg->art) {
        case VG_NORM: {
          const normvergleich* nv = (const normvergleich*)vg->rec;
          part[0] = 0;
          add_trace(out, "%s", format_ausdruck(part, nv->left));
          add_trace(out, "%s", op_text(nv->op));
          part[0] = 0;
          add_trace(out, "%s", format_ausdruck(part, nv->right));
          break;
        }
        // The parts appear in the order value, lower, middle, upper with no operator between them;
        // a missing one shows as "NULL ".
        case VG_MINIMAX: {
          const minimaxvergleich* mv = (const minimaxvergleich*)vg->rec;
          const ausdruck* parts[4] = {mv->value, mv->lo, mv->mid, mv->hi};
          for (const ausdruck* a : parts) {
            part[0] = 0;
            add_trace(out, "%s", format_ausdruck(part, a));
          }
          break;
        }
        case VG_MENGE: {
          const mengevergleich* mv = (const mengevergleich*)vg->rec;
          // Direct recursion on the factor inside the record. The inner call has its own part, so
          // handing over this one is allowed.
          add_trace(out, "%s", format_compare_node(part, &mv->fak));
          add_trace(out, " is_a %s", type_name(mv->type));
          break;
        }
        case VG_ZUST: add_trace(out, "%s", format_zust_compare(part, (const zustandsvergleich*)vg->rec)); break;
        case VG_KONV: add_trace(out, "%s", format_conv_compare(part, (const zustandsvergleich*)vg->rec)); break;
        case VG_ANTWORT: {
          const antwortvergleich* av = (const antwortvergleich*)vg->rec;
          add_trace(out, "f:%d to %s ", av->rel_seat, id_name(av->id));
          break;
        }
        default: add_trace(out, " ? vergleich %d ", vg->art); break;
      }
      break;
    }
    case FA_EXIST: {
      const existenz* e = (const existenz*)fak->v.rec;
      add_trace(out, "op %d - var_1 %s", e->op, id_name(var_ref_id(e->var1)));
      // var2 is left out when its identifier is -1, meaning that the operator works with one
      // variable.
      if (var_ref_id(e->var2) != -1) add_trace(out, " - var_2 %s", id_name(var_ref_id(e->var2)));
      part[0] = 0;
      add_trace(out, " (%s)", format_ausdruck(part, e->body));
      break;
    }
    case FA_NESTED:
      part[0] = 0;
      add_trace(out, "(%s)", format_ausdruck(part, (const ausdruck*)fak->v.rec));
      break;
    default: add_trace(out, "? art %d", faktor_art(*fak)); break;
  }
  return out;
}

// Writes one list of terms. With OP_SINGLE the first term is the whole content and the list is not
// followed.
char* format_expr_factor(char* out, const term* first) {
  out[0] = 0;
  if (!first) {
    add_trace(out, "NULL ");
    return out;
  }
  char part[TRACE_TEXT_MAX];
  if (first->op == OP_SINGLE) return format_compare_node(out, &first->fak);
  // The "if" has to stand before the first term, but OP_THEN may come at a later link, so the list
  // is searched beforehand. Two terms joined by OP_THEN read "if A then B".
  for (const term* t = first; t; t = t->next)
    if (t->op == OP_THEN) {
      add_trace(out, "if ");
      break;
    }
  for (const term* t = first; t; t = t->next) {
    add_trace(out, "%s", format_compare_node(part, &t->fak));
    // The operator in a term joins it to the next one, so that of the last term is not printed.
    if (t->next) add_trace(out, "%s", op_text(t->op));
  }
  return out;
}

char* format_ausdruck(char* out, const ausdruck* tree) {
  out[0] = 0;
  if (!tree) {
    add_trace(out, "NULL ");
    return out;
  }
  // With OP_SINGLE the root holds the factor itself and its term list is not used.
  if (tree->op == OP_SINGLE) return format_compare_node(out, &tree->fak);
  char part[TRACE_TEXT_MAX];
  for (const ausdruck* a = tree; a; a = a->next) {
    add_trace(out, "%s", format_expr_factor(part, a->first));
    if (a->next) add_trace(out, "%s", op_text(a->op));
  }
  // Boolean expressions end with a blank, which separates them from what the caller appends.
  if (tree->type == T_BOOL) add_trace(out, " ");
  return out;
}

// Form 1 has no parameters, form 2 a plain list and form 3 a list in braces: "name()", "name(a,b)"
// and "name({a,b})". Another form is shown by its number.
char* format_builtin_call(char* out, const builtin_call* call) {
  out[0] = 0;
  if (!call) return out;
  int id = call->row ? call->row->id : -1;
  // The well-known numbers are 0 when they are not in the list. If both are 0, an entry with id 0
  // would equal them, so the short form is then ruled out.
  bool short_form = id >= 0 && (id == predef_ids().LEN || id == predef_ids().MLEN) &&
                    (predef_ids().LEN || predef_ids().MLEN);
  if (short_form)
    add_trace(out, "%s", id == predef_ids().LEN ? "l." : "ml.");
  else
    add_trace(out, "%s(", builtin_name(call->row));
  if (call->form == 1) {
  } else if (call->form == 2) {
    format_params(out, call->params, ",");
  } else if (call->form == 3) {
    add_trace(out, "{");
    format_params(out, call->params, ",");
    add_trace(out, "}");
  } else {
    add_trace(out, "? param_menge %d", call->form);
  }
  // The short form opened no bracket: a length call reads "l." and then its parameter.
  if (!short_form) add_trace(out, ")");
  return out;
}

// A missing call gives an empty text, while a call without a definition still shows its parameters
// after "INV (".
char* format_praed_call(char* out, const praed_call* call) {
  out[0] = 0;
  if (!call) return out;
  add_trace(out, "%s(", praed_funkt_name(call->def));
  format_params(out, call->params, ",");
  add_trace(out, ")");
  return out;
}

char* format_zust_compare(char* out, const zustandsvergleich* rec) {
  format_path(out, rec);
  return out;
}

char* format_conv_compare(char* out, const zustandsvergleich* rec) {
  format_path(out, rec);
  return out;
}

// Writes no line end, so the caller can continue the same log line.
void log_zust_compare(int channel, const zustandsvergleich* rec) {
  char out[TRACE_TEXT_MAX];
  log_message(channel, "%s", format_zust_compare(out, rec));
}

void log_conv_compare(int channel, const zustandsvergleich* rec) {
  char out[TRACE_TEXT_MAX];
  log_message(channel, "%s", format_conv_compare(out, rec));
}

// The letters follow the table, not the bit order: bits 0, 1 and 3 (0x0b) give "ufC". Bits above 9
// are ignored, and a value with none of the known bits gives "-". The ten letters and the end mark
// fit into flag_text.
const char* format_spec_flags(int flags) {
  static const struct { int bit; char letter; } kOrder[10] = {
      {0, 'u'}, {3, 'f'}, {1, 'C'}, {2, 'N'}, {4, 'S'},
      {5, 'M'}, {6, 'W'}, {7, 'L'}, {8, 'U'}, {9, 'O'}};
  int n = 0;
  for (auto& o : kOrder)
    if (flags & (1 << o.bit)) flag_text[n++] = o.letter;
  if (n == 0) flag_text[n++] = '-';
  flag_text[n] = 0;
  return flag_text;
}

// Writes the candidate as one log line, and does nothing unless flag is 1 and there is a
// candidate.
void log_candidate(int channel, const gebot* c, int flag) {
  if (!c || flag != 1) return;
  char text[TRACE_TEXT_MAX] = "";
  // Handled here because id_name would turn -1 into "INV "; a candidate without a meaning shows a
  // dash padded to the same width.
  if (c->meaning_id == -1)
    add_trace(text, "Id %-10s ", "-");
  else
    add_trace(text, "Id %-10s ", id_name(c->meaning_id));
  switch (c->alert) {
    case 2: add_trace(text, "natur "); break;
    case 3: add_trace(text, "natur+alert "); break;
    case 4: add_trace(text, "artificial "); break;
    case 5: add_trace(text, "artif+alert "); break;
    default: add_trace(text, "bk? %2d ", c->alert); break;
  }
  add_trace(text, "%s", format_value((int16_t)c->call, c->call_type, false));
  // The extra 128 bytes leave room for priority, flags and the two calls after a full text.
  char line[TRACE_TEXT_MAX + 128];
  int n = snprintf(line, sizeof line, "%s prio %d f=%s", text, c->priority,
                   format_spec_flags(c->flags));
  // call1 and call2 are shown when bit 8 is set, the one printed as 'U' among the flags; 255 in
  // call2 means there is no second call. snprintf returns the length it would have needed, so n is
  // checked before it is used as an offset: past the end, sizeof line - n would wrap to a huge
  // size.
  if ((c->flags & 0x100) && n > 0 && n < (int)sizeof line) {
    n += snprintf(line + n, sizeof line - n, " c1=%s", get_call_text(c->call1, 'p'));
    if (c->call2 != 255 && n < (int)sizeof line)
      snprintf(line + n, sizeof line - n, " c2=%s", get_call_text(c->call2, 'p'));
  }
  log_message(channel, "%s\n", line);
}

// Used for trace lines where the definition may be missing; null gives the same "INV " as an
// unknown identifier.
const char* praed_funkt_name(const praed_funkt_def* def) {
  return def ? id_name(def->id) : "INV ";
}

const char* builtin_name(const builtin_entry* entry) {
  return entry ? id_name(entry->id) : "INV ";
}
