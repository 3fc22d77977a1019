/*
 * Keeps a stack of open situations with the predicates and functions declared at each level, and a
 * store of finished paths, so that a path opened again gets its declarations back. open_sit pushes
 * a level and reports whether the store supplied its lists; if not, the caller declares into the
 * top level and calls mark_sit_declared. close_sit has to name the top level, and copies a newly
 * declared path into the store before popping it. Lookups go from the innermost level outwards.
 * init_sits must run first, because the stack and the store live in a pool.
 */
#include "bidding/rule_scopes.h"

#include <cstdio>
#include <cstring>

#include "bidding/rule_calls.h"
#include "bidding/rule_files.h"
#include "bidding/rule_scanner.h"
#include "bidding/selection.h"
#include "core/log.h"
#include "core/pools.h"

namespace {

// Copies of a level are shallow: the list heads are copied, not the nodes, so stored paths and
// open levels can share a list. from_store marks a level that borrowed its lists; number -1 marks
// an entry beyond the end of a stored path.
struct sit_level {
  int16_t number;
  int16_t weight;
  uint16_t declared;
  uint16_t from_store;
  decl_node* praeds;
  decl_node* funkts;
};

sit_level* now_sit = nullptr;                 // SIT_DEPTH_MAX levels
sit_level* sit_buf[SIT_STORE_MAX] = {nullptr};
int depth = 0;
int stored = 0;
praed_funkt_def placeholder_praed;
praed_funkt_def placeholder_funkt;

// Compares numbers, not weights. A longer stored path matches too if it begins the same way: a
// stored 1,4,7 matches an open 1,4.
bool path_equal(const sit_level* copy, int levels) {
  for (int i = 0; i < levels; i++)
    if (copy[i].number != now_sit[i].number) return false;
  return true;
}

// Adds at the tail, so when an id is declared twice at one level, lookup finds the earlier
// declaration.
void append_decl(decl_node** list, praed_funkt_def* def) {
  decl_node* node = rule_new<decl_node>("praed_funkt_def_liste");
  node->def = def;
  while (*list) list = &(*list)->next;
  *list = node;
}

// Searches from the top level down, so an inner declaration hides an outer one with the same id.
praed_funkt_def* lookup(int id, bool praed) {
  for (int i = depth - 1; i >= 0; i--)
    for (decl_node* n = praed ? now_sit[i].praeds : now_sit[i].funkts; n; n = n->next)
      if (n->def && n->def->id == id) return n->def;
  log_message(LOG_SYSERR, "%s %s: %s ", praed ? "get_praed_def" : "get_funkt_def",
              format_rule_pos(), praed ? "predicate" : "function");
  if (id >= 0 && id < get_id_count()) o_id(LOG_SYSERR, id);
  log_message(LOG_SYSERR, " not declared\n");
  // A failed lookup yields a zeroed placeholder instead of null. Predicates and functions have one
  // each, and the next failure of the same kind overwrites it.
  praed_funkt_def& p = praed ? placeholder_praed : placeholder_funkt;
  memset(&p, 0, sizeof p);
  p.id = (int16_t)id;
  p.result_type = praed ? T_BOOL : T_UNKNOWN;
  return &p;
}

// Whether an earlier copy (or a level taken from store) already owns the list.
bool list_owned_earlier(int copy, int level, decl_node* list) {
  // Paths with a common beginning share the lists of their outer levels: 1,4 and 1,5 can hold the
  // same list at level 0. Comparing the same level index is therefore enough.
  for (int c = 0; c < copy; c++) {
    const sit_level& l = sit_buf[c][level];
    if (l.number != -1 && (l.praeds == list || l.funkts == list)) return true;
  }
  return false;
}

// The levels live in the fixed pool and the declared lists in the element
// pools: when the pools are released they go with them.
void forget_sits(int) {
  now_sit = nullptr;
  for (sit_level*& level : sit_buf) level = nullptr;
  depth = 0;
  stored = 0;
}

}  // namespace

void init_sits() {
  // A repeated call does nothing until forget_sits has cleared the pointer; the next call then
  // allocates anew.
  if (now_sit) return;
  add_pool_release_hook(forget_sits);
  now_sit = (sit_level*)pool_fix2(sizeof(sit_level) * SIT_DEPTH_MAX, "now_sit");
  for (int i = 0; i < SIT_STORE_MAX; i++)
    sit_buf[i] = (sit_level*)pool_fix2(sizeof(sit_level) * SIT_DEPTH_MAX, "sit_buf");
  depth = 0;
  stored = 0;
}

bool open_sit(int number, int weight) {
  if (depth == SIT_DEPTH_MAX) {
    log_message(LOG_SYSERR, "open_sit %s: Sit too deeply (%d) nested, fatal\n", format_rule_pos(),
                SIT_DEPTH_MAX);
    exit_program(9);
  }
  sit_level& l = now_sit[depth];
  memset(&l, 0, sizeof l);
  // The number must fit 16 bits, because close_sit compares the stored value with the full int:
  // 40000 would be kept as -25536 and fail to match.
  l.number = (int16_t)number;
  l.weight = (int16_t)weight;
  // Raised before the search so that path_equal includes the new level.
  depth++;
  for (int c = 0; c < stored; c++) {
    if (path_equal(sit_buf[c], depth)) {
      const sit_level& s = sit_buf[c][depth - 1];
      l.declared = s.declared;
      l.praeds = s.praeds;
      l.funkts = s.funkts;
      l.from_store = 1;
      return true;
    }
  }
  return false;
}

void close_sit(int number) {
  if (depth == 0 || now_sit[depth - 1].number != number) {
    log_message(LOG_SYSERR, "Fatal: Try to close Sit %d -- actual Sit %d\n", number,
                depth ? now_sit[depth - 1].number : -1);
    exit_program(1);
  }
  sit_level& l = now_sit[depth - 1];
  // A borrowed level is already in the store, and an undeclared one has nothing complete to keep.
  if (l.declared && !l.from_store) {
    bool found = false;
    for (int c = 0; c < stored && !found; c++) found = path_equal(sit_buf[c], depth);
    if (!found) {
      if (stored == SIT_STORE_MAX) {
        log_message(LOG_SYSERR, "store_sit %s: Cannot store sits anymore!\n", format_rule_pos());
        exit_program(3);
      }
      // Entries above the open path may still hold numbers of deeper situations closed earlier.
      // The -1 ends the copied path and makes free_stored_sits skip them.
      for (int i = depth; i < SIT_DEPTH_MAX; i++) now_sit[i].number = -1;
      memcpy(sit_buf[stored], now_sit, sizeof(sit_level) * SIT_DEPTH_MAX);
      stored++;
    }
  }
  depth--;
}

int get_sit_level() { return depth; }

void mark_sit_declared() {
  if (depth > 0) now_sit[depth - 1].declared = 1;
}

// A list shared by several copies is freed once, with the first copy that holds it. Open levels
// are not touched and keep their pointers, so their lists must not be used afterwards.
void free_stored_sits() {
  for (int c = 0; c < stored; c++) {
    for (int level = 0; level < SIT_DEPTH_MAX; level++) {
      sit_level& l = sit_buf[c][level];
      if (l.number == -1 || l.from_store) continue;
      if (l.praeds && !list_owned_earlier(c, level, l.praeds)) get_rule_calls().free_decl_list(l.praeds);
      if (l.funkts && !list_owned_earlier(c, level, l.funkts)) get_rule_calls().free_decl_list(l.funkts);
    }
  }
  // Cleared in a second pass, since list_owned_earlier reads the earlier copies during the first.
  for (int c = 0; c < stored; c++) memset(sit_buf[c], 0, sizeof(sit_level) * SIT_DEPTH_MAX);
  stored = 0;
}

void declare_praed(praed_funkt_def* def) {
  if (depth == 0) {
    log_message(LOG_SYSERR, "%s sit == 0 at predicate: %s - fatal\n", "declare_praed",
                def && def->id >= 0 && def->id < get_id_count() ? get_id(def->id) : "?");
    exit_program(9);
  }
  append_decl(&now_sit[depth - 1].praeds, def);
}

void declare_funkt(praed_funkt_def* def) {
  if (depth == 0) {
    log_message(LOG_SYSERR, "%s sit == 0 at function: %s - fatal\n", "declare_funkt",
                def && def->id >= 0 && def->id < get_id_count() ? get_id(def->id) : "?");
    exit_program(9);
  }
  append_decl(&now_sit[depth - 1].funkts, def);
}

praed_funkt_def* get_praed_def(int id) { return lookup(id, true); }
praed_funkt_def* get_funkt_def(int id) { return lookup(id, false); }

int get_sit_weight_sum() {
  int sum = 0;
  for (int i = 0; i < depth; i++) sum += now_sit[i].weight;
  return sum;
}

void get_sit_path(int16_t out[SIT_DEPTH_MAX]) {
  for (int i = 0; i < SIT_DEPTH_MAX; i++) out[i] = i < depth ? now_sit[i].number : -1;
}

// Entry 0 is left out of the text: the path 1,4,7,-1 gives "-4-7-", and a path of one entry gives
// "-".
char* format_sit_path(const int16_t path[SIT_DEPTH_MAX], char out[SIT_PATH_TEXT_SIZE]) {
  int n = snprintf(out, SIT_PATH_TEXT_SIZE, "-");
  for (int i = 1; i < SIT_DEPTH_MAX && path[i] != -1; i++)
    n += snprintf(out + n, SIT_PATH_TEXT_SIZE - n, "%d-", path[i]);
  return out;
}

// Ignores the innermost left_out levels: with 1,4,7 open and left_out 1, a path beginning 1,4
// matches. If left_out reaches the depth, nothing is compared and the result is true.
bool sit_path_matches(int left_out, const int16_t path[SIT_DEPTH_MAX]) {
  for (int i = 0; i < depth - left_out; i++)
    if (path[i] != now_sit[i].number) return false;
  return true;
}

int get_stored_sit_count() { return stored; }

void reset_sits() {
  if (now_sit) free_stored_sits();
  depth = 0;
  stored = 0;
}
