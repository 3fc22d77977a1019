/*
 * Turns a parsed list of factors and operators into an expression tree, and deep-copies and
 * releases such trees along with the definition lists and sets that hold them. make_ausdruck
 * handles OR, AND and comparisons and calls make_arithausdr for sums, which calls build_term for
 * products. The two lower levels leave the shared cursor on the last factor they used, so its op
 * tells the level above how to go on. Factors move into the tree by plain struct copy, after which
 * the tree owns their records. The bid scan is file-wide state filled in during building.
 */
#include "bidding/rule_tree.h"

#include "bidding/candidates.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scanner.h"
#include "core/log.h"
#include "core/pools.h"

namespace {

// One record for the whole program part: scans cannot be nested, since starting a second one wipes
// the facts of the first.
bid_scan scan;
bool scan_on = false;

// Notes what kinds of factor go into a tree while a scan is on. The flags accumulate, but var_ref
// holds just the last variable seen.
void scan_record(const faktor& f) {
  if (!scan_on) return;
  int kind = faktor_kind(f);
  int type = faktor_type(f);
  if (kind == FA_BUILTIN || kind == FA_FUNKT) scan.function_seen = 1;
  if (kind == FA_VAR) {
    scan.var_seen = 1;
    scan.var_ref = f.v.word;
  }
  if (kind == FA_CONST && type == T_BID) scan.bid_const_seen = 1;
  if (kind == FA_CONST && (type == T_SUIT || type == T_TRUMP)) scan.suit_const_seen = 1;
}

bool is_suitlike(int t) { return t == T_MAJOR || t == T_MINOR || t == T_SUIT || t == T_TRUMP; }

// Type of a concatenation whose left part has type t and whose next factor has type f. T_INT
// followed by T_SUIT gives T_BID, T_SUIT followed by T_VALUE gives T_CARD, and T_SUIT followed by
// T_INT gives T_DISTRIB. Pairs without a rule keep the left type.
int concat_type(int t, int f) {
  int t2 = f == T_INT ? T_DISTRIB : t;
  if ((t2 == T_LEVEL || t2 == T_INT) && (is_suitlike(f) || f == T_TYPE)) return T_BID;
  if (is_suitlike(t2) && f == T_VALUE) return T_CARD;
  return t2;
}

// Collects factors joined by multiplication, division or concatenation into a chain; each
// element's op is the one that joins it to its successor. An operator with no factor behind it
// ends the chain, so cur never becomes null.
term* build_term(flist** cursor) {
  flist* cur = *cursor;
  term* first = rule_new<term>("term");
  term* t = first;
  t->fak = cur->fak;
  scan_record(cur->fak);
  while ((cur->op == OP_MUL || cur->op == OP_DIV || cur->op == OP_CONCAT) && cur->next) {
    t->op = cur->op;
    t->next = rule_new<term>("term");
    t = t->next;
    cur = cur->next;
    t->fak = cur->fak;
    scan_record(cur->fak);
  }
  // The type starts as that of the first factor and is folded from left to right over the
  // concatenations; multiplication and division leave it unchanged. The result is stored in the
  // first element alone.
  int type = faktor_type(first->fak);
  for (term* e = first; e->next; e = e->next)
    if (e->op == OP_CONCAT) type = concat_type(type, faktor_type(e->next->fak));
  first->type = (uint8_t)type;
  // Marks a lone factor so that make_arithausdr can drop the term around it.
  if (!first->next) first->op = OP_SINGLE;
  *cursor = cur;
  return first;
}

// Wraps a comparison record in a boolean factor, so it can stand as an element of an AND chain.
// The factor takes over rec, and art must name its real type because free_vergleich and
// copy_vergleich cast by it.
faktor compare_factor(int art, void* rec) {
  vergleich* vg = rule_new<vergleich>("vergleich");
  vg->art = (int16_t)art;
  vg->rec = rec;
  faktor f{};
  set_faktor_type(f, T_BOOL);
  set_faktor_art(f, FA_COMPARE);
  f.v.rec = vg;
  return f;
}

// Makes a whole tree usable as one factor, which then owns it. The root's type is copied up so
// that type tests need not descend.
faktor nested_factor(ausdruck* tree) {
  faktor f{};
  set_faktor_type(f, tree->type);
  set_faktor_art(f, FA_NESTED);
  f.v.rec = tree;
  return f;
}

}  // namespace

// The builders read links such as next and hi that they may not have set, so they count on zeroed
// blocks. They also use the result without a null test.
void* rule_alloc(unsigned bytes, const char* tag) { return pool_alloc(bytes, tag); }
// The byte count must equal the one given at allocation. rule_delete derives it from the pointer's
// type, so a record has to be cast to its true type first.
void rule_free(void* block, unsigned bytes) {
  if (block) pool_free(block, bytes);
}

// Reserves one entry beyond count for the null that ends the list: three parameters take four
// pointers. The end mark is not written here but comes from the zeroed block.
ausdruck** alloc_param_list(int count, const char* tag) {
  return (ausdruck**)rule_alloc((count + 1) * sizeof(ausdruck*), tag);
}

// Counts up to the first null, and a null list counts as empty. A null among the parameters would
// hide those behind it and make free_param_list pass too small a size.
int param_list_count(ausdruck** list) {
  int n = 0;
  while (list && list[n]) n++;
  return n;
}

void begin_bid_scan() {
  scan = bid_scan{};
  scan_on = true;
}
// Stops the recording but keeps the facts, which get_bid_scan returns until the next
// begin_bid_scan.
void end_bid_scan() { scan_on = false; }
bid_scan get_bid_scan() { return scan; }

// Builds a chain of terms joined by plus or minus, one node per term. The root's type is that of
// the first term, except that T_INT gives way to the type of the following term: T_INT plus
// T_LENGTH becomes T_LENGTH, and T_LENGTH minus T_INT stays T_LENGTH.
ausdruck* make_arithausdr(flist** cursor) {
  ausdruck* root = rule_new<ausdruck>("ausdruck");
  ausdruck* node = root;
  for (;;) {
    node->first = build_term(cursor);
    if (node == root)
      root->type = node->first->type;
    else if (root->type == T_INT)
      root->type = node->first->type;
    flist* cur = *cursor;
    if ((cur->op == OP_PLUS || cur->op == OP_MINUS) && cur->next) {
      node->op = cur->op;
      node->next = rule_new<ausdruck>("ausdruck");
      node = node->next;
      *cursor = cur->next;
      continue;
    }
    node->op = OP_END;
    break;
  }
  // A sum of one term with one factor shrinks to an OP_SINGLE node. The factor has moved into the
  // root, so just the term's shell is deleted; free_term would release the factor's record too.
  if (!root->next && root->first->op == OP_SINGLE) {
    term* t = root->first;
    root->fak = t->fak;
    root->op = OP_SINGLE;
    root->first = nullptr;
    rule_delete(t);
  }
  return root;
}

// The result is a chain of OR alternatives, each holding a chain of elements joined by AND or
// THEN. For a = 1 AND b OR c, with b and c boolean, the first node holds the comparison and b, the
// second holds c. A null list gives an empty node; a list of one factor gives an OP_SINGLE node
// directly.
ausdruck* make_ausdruck(flist* list) {
  ausdruck* root = rule_new<ausdruck>("ausdruck");
  if (!list) return root;
  if (!list->next) {
    root->fak = list->fak;
    root->type = (uint8_t)faktor_type(list->fak);
    root->op = OP_SINGLE;
    scan_record(list->fak);
    return root;
  }
  ausdruck* node = root;
  flist* cur = list;
  bool more = true;
  while (more) {
    term* first = nullptr;
    term* last = nullptr;
    for (;;) {
      term* te = rule_new<term>("term");
      if (last) last->next = te;
      else first = te;
      last = te;
      // A boolean factor is a complete element and is not offered as the left side of a
      // comparison. If a comparison operator follows it, parsing ends there and the remaining
      // factors are released below.
      if (faktor_kind(cur->fak) != FA_EMPTY && faktor_type(cur->fak) == T_BOOL) {
        te->fak = cur->fak;
      } else {
        ausdruck* left = make_arithausdr(&cur);
        int op = cur->op;
        if (op == OP_IN && cur->next) {
          flist* type_elem = cur->next;
          mengevergleich* mv = rule_new<mengevergleich>("mengevergleich");
          // The right side of OP_IN is a factor whose number is the type to test for. Just that
          // number is kept, so the factor itself is released.
          mv->type = (int16_t)type_elem->fak.v.word;
          free_faktor(&type_elem->fak);
          // The factor moves into the record, so the emptied node is deleted without freeing what
          // the factor points to.
          if (left->op == OP_SINGLE) {
            mv->fak = left->fak;
            rule_delete(left);
          } else {
            mv->fak = nested_factor(left);  // a longer left side is kept whole
          }
          te->fak = compare_factor(VG_MENGE, mv);
          // The operator after the type decides whether the AND chain goes on, so the cursor has
          // to stand on the type's element.
          cur = type_elem;
        } else if (op >= OP_EQ && op <= OP_NE && cur->next) {
          // The test above relies on the comparison codes lying together from OP_EQ (32) to OP_NE
          // (37).
          cur = cur->next;
          ausdruck* right = make_arithausdr(&cur);
          // A bar after the right side makes it a list of limits: x = a | b | c stores x as value
          // and a, b, c as lo, mid and hi. With one bar hi stays null, which the free and copy
          // routines accept. The comparison operator is not kept in this form.
          if (cur->op == OP_BAR && cur->next) {
            minimaxvergleich* mm = rule_new<minimaxvergleich>("minimaxvergleich");
            mm->value = left;
            mm->lo = right;
            cur = cur->next;
            mm->mid = make_arithausdr(&cur);
            if (cur->op == OP_BAR && cur->next) {
              cur = cur->next;
              mm->hi = make_arithausdr(&cur);
            }
            te->fak = compare_factor(VG_MINIMAX, mm);
          } else {
            normvergleich* nv = rule_new<normvergleich>("normvergleich");
            nv->left = left;
            nv->op = (int16_t)op;
            nv->right = right;
            te->fak = compare_factor(VG_NORM, nv);
          }
        } else {
          te->fak = nested_factor(left);
        }
      }
      if ((cur->op == OP_AND || cur->op == OP_THEN) && cur->next) {
        te->op = cur->op;
        cur = cur->next;
        continue;
      }
      te->op = OP_END;
      break;
    }
    // An element standing alone keeps its own type, which the unwrapping at the end depends on; a
    // real chain is boolean.
    if (!first->next) {
      first->op = OP_SINGLE;
      first->type = (uint8_t)faktor_type(first->fak);
    } else {
      first->type = T_BOOL;
    }
    node->first = first;
    if (cur->op == OP_OR && cur->next) {
      node->op = OP_OR;
      node->next = rule_new<ausdruck>("ausdruck");
      node = node->next;
      cur = cur->next;
    } else {
      node->op = OP_END;
      more = false;
    }
  }
  // Factors after an operator that cannot follow (malformed text) are released.
  for (flist* rest = cur->next; rest; rest = rest->next) free_faktor(&rest->fak);
  root->type = T_BOOL;
  // Purely arithmetic text such as a + 1 has ended up as a nested tree inside a boolean wrapper.
  // The inner tree is returned with its own type, and the two wrapper records are deleted singly
  // because the tree lives on.
  term* only = root->first;
  if (!root->next && only->op == OP_SINGLE && faktor_type(only->fak) != T_BOOL &&
      faktor_kind(only->fak) == FA_NESTED) {
    ausdruck* inner = (ausdruck*)only->fak.v.rec;
    rule_delete(only);
    rule_delete(root);
    return inner;
  }
  return root;
}

void free_term(term* first) {
  while (first) {
    term* next = first->next;
    free_faktor(&first->fak);
    rule_delete(first);
    first = next;
  }
}

// An OP_SINGLE node owns a factor and has no successor to visit; other nodes own a term chain and
// are followed through next. copy_ausdruck makes the same distinction.
void free_ausdruck(ausdruck* tree) {
  if (tree && tree->op == OP_SINGLE) {
    free_faktor(&tree->fak);
    rule_delete(tree);
    return;
  }
  while (tree) {
    ausdruck* next = tree->next;
    free_term(tree->first);
    rule_delete(tree);
    tree = next;
  }
}

void free_param_list(ausdruck** list) {
  if (!list) return;
  // The block's size is not stored, so it is recovered by counting the entries before the block
  // goes.
  int n = param_list_count(list);
  for (int i = 0; i < n; i++) free_ausdruck(list[i]);
  rule_free(list, (n + 1) * sizeof(ausdruck*));
}

void free_menge(menge* set) {
  if (!set) return;
  for (int i = 0; i < set->count; i++) free_faktor(&set->mods[i].fak);
  rule_free(set->mods, set->count * sizeof(menge_modif));
  rule_delete(set);
}

// Releases the record by the type that art names. An unknown art ends the program, since neither
// the record's size nor its contents can be told.
static void free_vergleich(vergleich* vg) {
  if (!vg) return;
  switch (vg->art) {
    case VG_NORM: {
      normvergleich* nv = (normvergleich*)vg->rec;
      if (nv) {
        free_ausdruck(nv->left);
        free_ausdruck(nv->right);
      }
      rule_delete(nv);
      break;
    }
    case VG_MINIMAX: {
      minimaxvergleich* mm = (minimaxvergleich*)vg->rec;
      if (mm) {
        free_ausdruck(mm->value);
        free_ausdruck(mm->lo);
        free_ausdruck(mm->mid);
        free_ausdruck(mm->hi);
      }
      rule_delete(mm);
      break;
    }
    case VG_MENGE: {
      mengevergleich* mv = (mengevergleich*)vg->rec;
      if (mv) free_faktor(&mv->fak);
      rule_delete(mv);
      break;
    }
    case VG_ZUST: case VG_KONV: rule_delete((zustandsvergleich*)vg->rec); break;
    case VG_ANTWORT: rule_delete((antwortvergleich*)vg->rec); break;
    default:
      log_message(LOG_SYSERR, "free_vergleich: ungueltige Vergleichsart %d\n", vg->art);
      exit_program(9);
  }
  rule_delete(vg);
}

// Releases what the factor points to, not the factor itself, which sits inside another record.
// Masking with 0xfe ignores the negation bit. Number kinds return early with their value intact;
// for the others the pointer is cleared, so a second call on the same factor does nothing, though
// other copies of it still hold the old pointer.
void free_faktor(faktor* fak) {
  if (!fak) return;
  int art = faktor_art(*fak);
  switch (art & 0xfe) {
    case FA_EMPTY: case FA_CONST: case FA_VAR: case FA_FORMVAR: return;
    case FA_ARRAY: {
      arrayvar* a = (arrayvar*)fak->v.rec;
      if (a) free_ausdruck(a->index);
      rule_delete(a);
      break;
    }
    case FA_BUILTIN: {
      builtin_call* c = (builtin_call*)fak->v.rec;
      // Form 1 has no parameter list, so params is not looked at.
      if (c && c->form != 1) free_param_list(c->params);
      rule_delete(c);
      break;
    }
    case FA_PRAED: case FA_FUNKT: {
      praed_call* c = (praed_call*)fak->v.rec;
      // The arguments belong to the call, but the definition behind def does not: copied calls
      // share it.
      if (c) free_param_list(c->params);
      rule_delete(c);
      break;
    }
    case FA_COMPARE: free_vergleich((vergleich*)fak->v.rec); break;
    case FA_EXIST: {
      existenz* e = (existenz*)fak->v.rec;
      if (e) {
        free_menge(e->set);
        free_ausdruck(e->body);
      }
      rule_delete(e);
      break;
    }
    case FA_NESTED: free_ausdruck((ausdruck*)fak->v.rec); break;
    default:
      log_message(LOG_SYSERR, "free_faktor: Unbekannte Faktorart %d\n", art);
      exit_program(9);
  }
  fak->v.rec = nullptr;
}

// Deletes the list cells and leaves the factors' records alone, as the tree built from them owns
// those. A list dropped without building a tree needs its factors freed first.
void free_flist(flist* list) {
  while (list) {
    flist* next = list->next;
    rule_delete(list);
    list = next;
  }
}

// Walks the list in a loop and recurses into the bodies of 'i' and 'o' entries. The letter in art
// fixes the type of rec, so a new letter needs a case here or the program exits.
void free_def(deflist* list) {
  while (list) {
    deflist* next = list->next;
    switch (list->art) {
      // An array assignment owns two trees: the index inside its record and the assigned value in
      // the list entry.
      case 'a': {
        arrayvar* a = (arrayvar*)list->rec;
        if (a) free_ausdruck(a->index);
        rule_delete(a);
        free_ausdruck(list->value);
        break;
      }
      case 'v': free_ausdruck(list->value); break;
      case 'c': {
        builtin_call* c = (builtin_call*)list->rec;
        if (c && c->form != 1) free_param_list(c->params);
        rule_delete(c);
        break;
      }
      case 'i': {
        if_statement* s = (if_statement*)list->rec;
        if (s) {
          free_ausdruck(s->cond);
          free_def(s->then_list);
          free_def(s->else_list);
        }
        rule_delete(s);
        break;
      }
      case 'o': {
        for_statement* s = (for_statement*)list->rec;
        if (s) {
          free_menge(s->set);
          free_def(s->body);
        }
        rule_delete(s);
        break;
      }
      case 'p': case 'u': {
        praed_call* c = (praed_call*)list->rec;
        if (c) free_param_list(c->params);
        rule_delete(c);
        break;
      }
      case 'r': {
        set_relation* r = (set_relation*)list->rec;
        if (r) free_ausdruck(r->expr);
        rule_delete(r);
        break;
      }
      case 'z': rule_delete((folge*)list->rec); break;
      case 0: break;
      default:
        log_message(LOG_SYSERR, "free_def: def_art ??? %d\n", list->art);
        exit_program(9);
    }
    rule_delete(list);
    list = next;
  }
}

void free_praed_funkt_def(praed_funkt_def* def) {
  if (!def) return;
  if (def->params) {
    // Counts while deleting, so n ends as the number of parameters and n + 1 covers the closing
    // null: two parameters give three pointers.
    int n = 0;
    while (def->params[n]) rule_delete(def->params[n++]);
    rule_free(def->params, (n + 1) * sizeof(formvar*));
  }
  free_ausdruck(def->expr);
  free_def(def->stmts);
  rule_delete(def);
}

// With with_defs false the definition list survives, so something else must still own it.
void free_gebot(gebot* definition, bool with_defs) {
  if (!definition) return;
  if (with_defs) free_def(definition->defs);
  rule_delete(definition);
}

// Recurses for children and loops over siblings, so the stack depth follows the depth of the tree
// and not its width.
void free_zust_tree(zustand* node) {
  while (node) {
    zustand* next = node->next;
    free_zust_tree(node->child);
    rule_delete(node);
    node = next;
  }
}

// Releases the sets attached to the listed variables as well as the list. Each variable's set is
// reset to null so that it does not keep pointing to freed memory.
void free_bereich(bereich* list) {
  while (list) {
    bereich* next = list->next;
    free_menge(get_var_menge(list->ref));
    set_var_menge(list->ref, nullptr);
    rule_delete(list);
    list = next;
  }
}

faktor make_const_faktor(int type, int value) {
  faktor f{};
  set_faktor_type(f, type);
  set_faktor_art(f, FA_CONST);
  // The value is cut to 16 bits: RULE_UNDEF (-32768) passes unchanged, while 40000 would become
  // -25536.
  f.v.word = (int16_t)value;
  return f;
}

static term* copy_term(const term* t) {
  term* first = nullptr;
  // link is the address of the pointer to fill next, first the head and then each element's next,
  // so the first element needs no special case.
  term** link = &first;
  for (; t; t = t->next) {
    term* c = rule_new<term>("term");
    c->type = t->type;
    c->op = t->op;
    c->fak = copy_faktor(t->fak);
    *link = c;
    link = &c->next;
  }
  return first;
}

// Copies node by node and stops after an OP_SINGLE node. A null tree gives null, which optional
// parts such as hi rely on.
ausdruck* copy_ausdruck(const ausdruck* tree) {
  ausdruck* first = nullptr;
  ausdruck** link = &first;
  for (; tree; tree = tree->next) {
    ausdruck* c = rule_new<ausdruck>("ausdruck");
    c->type = tree->type;
    c->op = tree->op;
    if (tree->op == OP_SINGLE) {
      c->fak = copy_faktor(tree->fak);
      *link = c;
      break;
    }
    c->first = copy_term(tree->first);
    *link = c;
    link = &c->next;
  }
  return first;
}

ausdruck** copy_param_list(ausdruck* const* list) {
  if (!list) return nullptr;
  int n = param_list_count((ausdruck**)list);
  ausdruck** c = alloc_param_list(n, "p_ausdruck");
  for (int i = 0; i < n; i++) c[i] = copy_ausdruck(list[i]);
  return c;
}

menge* copy_menge(const menge* set) {
  if (!set) return nullptr;
  menge* c = rule_new<menge>("menge");
  c->count = set->count;
  c->mods = (menge_modif*)rule_alloc(set->count * sizeof(menge_modif), "menge_modif");
  for (int i = 0; i < set->count; i++) {
    c->mods[i].code = set->mods[i].code;
    c->mods[i].fak = copy_faktor(set->mods[i].fak);
  }
  return c;
}

// Expects a non-null vg; copy_faktor sorts out null records before calling.
static vergleich* copy_vergleich(const vergleich* vg) {
  vergleich* c = rule_new<vergleich>("vergleich");
  c->art = vg->art;
  switch (vg->art) {
    case VG_NORM: {
      const normvergleich* s = (const normvergleich*)vg->rec;
      normvergleich* d = rule_new<normvergleich>("normvergleich");
      d->left = copy_ausdruck(s->left);
      d->op = s->op;
      d->right = copy_ausdruck(s->right);
      c->rec = d;
      break;
    }
    case VG_MINIMAX: {
      const minimaxvergleich* s = (const minimaxvergleich*)vg->rec;
      minimaxvergleich* d = rule_new<minimaxvergleich>("minimaxvergleich");
      d->value = copy_ausdruck(s->value);
      d->lo = copy_ausdruck(s->lo);
      d->mid = copy_ausdruck(s->mid);
      d->hi = copy_ausdruck(s->hi);
      c->rec = d;
      break;
    }
    case VG_MENGE: {
      const mengevergleich* s = (const mengevergleich*)vg->rec;
      mengevergleich* d = rule_new<mengevergleich>("mengevergleich");
      d->fak = copy_faktor(s->fak);
      d->type = s->type;
      c->rec = d;
      break;
    }
    // The state and answer records hold plain numbers and no pointers, so a struct assignment is
    // already a deep copy.
    case VG_ZUST: case VG_KONV: {
      zustandsvergleich* d = rule_new<zustandsvergleich>("zustandsvergleich");
      *d = *(const zustandsvergleich*)vg->rec;
      c->rec = d;
      break;
    }
    case VG_ANTWORT: {
      antwortvergleich* d = rule_new<antwortvergleich>("antwortvergleich");
      *d = *(const antwortvergleich*)vg->rec;
      c->rec = d;
      break;
    }
    default: c->rec = nullptr; break;
  }
  return c;
}

// Starts from a plain copy, which is complete for constants and variables and keeps type and
// negation for the rest. Record kinds then get a new record in place of the shared pointer;
// without that, both factors would free the same block.
faktor copy_faktor(const faktor& fak) {
  faktor c = fak;
  if (!fak.v.rec && faktor_kind(fak) > FA_FORMVAR) return c;
  switch (faktor_kind(fak)) {
    case FA_ARRAY: {
      const arrayvar* s = (const arrayvar*)fak.v.rec;
      arrayvar* d = rule_new<arrayvar>("arrayvar");
      d->ref = s->ref;
      d->index = copy_ausdruck(s->index);
      c.v.rec = d;
      break;
    }
    case FA_BUILTIN: {
      const builtin_call* s = (const builtin_call*)fak.v.rec;
      builtin_call* d = rule_new<builtin_call>("builtin_call");
      // The table row is shared between the copies, while the parameter trees are duplicated.
      d->row = s->row;
      d->form = s->form;
      d->params = s->form != 1 ? copy_param_list(s->params) : nullptr;
      c.v.rec = d;
      break;
    }
    case FA_PRAED: case FA_FUNKT: {
      const praed_call* s = (const praed_call*)fak.v.rec;
      praed_call* d = rule_new<praed_call>("praed_call");
      // The copy refers to the same definition, which therefore has to outlive it.
      d->def = s->def;
      d->params = copy_param_list(s->params);
      c.v.rec = d;
      break;
    }
    case FA_COMPARE: c.v.rec = copy_vergleich((const vergleich*)fak.v.rec); break;
    case FA_EXIST: {
      const existenz* s = (const existenz*)fak.v.rec;
      existenz* d = rule_new<existenz>("existenz");
      *d = *s;
      // The struct assignment has also copied the pointers to set and body, so both must be
      // replaced or the two records would own the same trees.
      d->set = copy_menge(s->set);
      d->body = copy_ausdruck(s->body);
      c.v.rec = d;
      break;
    }
    case FA_NESTED: c.v.rec = copy_ausdruck((const ausdruck*)fak.v.rec); break;
    default: break;
  }
  return c;
}
