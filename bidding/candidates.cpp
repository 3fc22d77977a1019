// The candidate calls of a rule pass: every bid statement whose situation
// holds proposes a call; calls listed by higher-priority statements overrule
// lower candidates for the same call; at the end of the pass the best one is
// chosen, or, when the pass interprets a call already made, applied to the
// bidding knowledge.
#include "bidding/candidates.h"

#include <cstdio>
#include <cstring>

#include "bidding/builtins.h"
#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_updates.h"
#include "bidding/rule_defs.h"
#include "bidding/rule_eval.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_scopes.h"
#include "bidding/rule_services.h"
#include "bidding/rule_trace.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// Also serves as the index that means "no candidate", so it must stay one past the last valid
// index.
const int CANDIDATES_MAX = 16;
const int LISTED_CALLS = 39;
const int ORIGIN_RING_SIZE = 4000;

// States are '=' active, '-' call not allowed, 'o' overruled by a listed call, '+' chosen and '?'
// close enough to the chosen one to be selectable. With owner 1 the list owns def.defs and frees
// them when it is cleared.
struct candidate {
  gebot def;  // the candidate's own copy
  int16_t path[SIT_DEPTH_MAX];
  int16_t level;
  uint16_t owner;
  const char* file;
  uint16_t line;
  char state;
};
struct listed_call {
  int16_t priority;
  uint16_t line;
  const char* file;
};

candidate list[CANDIDATES_MAX];
int candidate_count = 0;
listed_call listed[LISTED_CALLS];

// Origins of candidates for the trace: file names with '/' for '\', written
// round the ring; an old origin may show a newer text once overwritten.
char origin_ring[ORIGIN_RING_SIZE];
int ring_pos = 0;

// A name is never split over the end of the ring: at position 3990 a name of 20 characters needs
// 21 bytes, so writing restarts at 0. The returned pointer stays usable because the ring is
// static.
const char* store_origin(const char* file) {
  if (!file) file = "";
  int n = (int)strlen(file);
  if (n + 1 > ORIGIN_RING_SIZE) n = ORIGIN_RING_SIZE - 1;
  if (ring_pos + n + 1 > ORIGIN_RING_SIZE) ring_pos = 0;
  char* out = origin_ring + ring_pos;
  for (int i = 0; i < n; i++) out[i] = file[i] == '\\' ? '/' : file[i];
  out[n] = 0;
  ring_pos += n + 1;
  return out;
}

bool tracing() { return is_log_channel_on(LOG_BID_EXPL); }
// The level is the sum of the situation weights when the candidate was added, so a statement of
// priority 3 at level 2 competes with 5.
int priority(const candidate& c) { return c.def.priority + c.level; }
int list_priority(const candidate& c) { return c.def.list_priority + c.level; }
listed_call& listed_for(int call) { return listed[call_code_to_index(call)]; }
// Passes that interpret a call already made: "shadow", "list" and another
// seat's call.
bool interpreting_mode(int mode) { return mode >= 2 && mode <= 4; }

// The best candidate in the state: highest priority, the later on a tie,
// priorities below 0 never winning; CANDIDATES_MAX when none.
int best_in_state(char state) {
  int best = CANDIDATES_MAX;
  for (int i = 0; i < candidate_count; i++)
    if (list[i].state == state && priority(list[i]) >= 0 &&
        (best == CANDIDATES_MAX || priority(list[i]) >= priority(list[best])))
      best = i;
  return best;
}

void trace_pass(int seat, int relation, int mode, int chosen, bool fallback) {
  int amount = get_select_log_amount(LOG_BID_EXPL, seat);
  // The seat's own and partner's passes are traced from amount 2, the left-hand opponent's from 3
  // and the right-hand opponent's from 4.
  bool on = relation == 0 || relation == 2 ? amount > 1 : relation == 1 ? amount >= 3 : amount >= 4;
  if (!on || !tracing()) return;
  const char* indent = get_select_indent();
  const char* what = relation == 2   ? "eval by pa"
                     : relation == 1 ? "eval by lho"
                     : relation == 3 ? "eval by rho"
                     : mode == 2     ? "shadow"
                     : mode == 3     ? "list"
                                     : "active";
  log_message(LOG_BID_EXPL, "%se bids %s : %s\n", indent, get_seat_name(seat), what);
  for (int i = 0; i < candidate_count; i++) {
    const candidate& c = list[i];
    log_message(LOG_BID_EXPL, "%se Rnr %d: {%d}  %s line %u  bid %d", indent, i, c.level,
                c.file ? c.file : "", c.line, c.def.b_number);
    if (c.def.count >= 2) log_message(LOG_BID_EXPL, "  i%d", c.def.count);
    log_message(LOG_BID_EXPL, "\n%se %c ", indent, c.state);
    log_candidate(LOG_BID_EXPL, &c.def, 1);
    if (c.state == 'o' || (fallback && i == chosen)) {
      const listed_call& l = listed_for(c.def.call);
      log_message(LOG_BID_EXPL, "_%s prio (%d): {%d}  %s line %u\n", indent, list_priority(c),
                  l.priority, l.file ? l.file : "", l.line);
    }
  }
  log_message(LOG_BID_EXPL, "%s-------------\n", indent);
}

// Definitions must be freed before the count is zeroed, as the count is what bounds the loop. Only
// the priorities of the listed calls are cleared; their origins stay until overwritten or until
// reset_candidates wipes them.
void clear_list() {
  for (int i = 0; i < candidate_count; i++)
    if (list[i].owner == 1) free_def(list[i].def.defs);
  candidate_count = 0;
  for (listed_call& l : listed) l.priority = 0;
}

}  // namespace

void reset_candidates() {
  clear_list();
  memset(listed, 0, sizeof listed);
}

// The definition is copied flat, so with owner 1 the caller gives up its defs in either outcome:
// they go to the list or, when it is full, are freed at once.
void add_candidate(int seat, const char* file, long line, gebot* definition, int owner) {
  if (candidate_count == CANDIDATES_MAX) {
    log_message(LOG_SYSERR, "too many possible bids (%d)!\n", CANDIDATES_MAX);
    // The definitions of a dropped owner are nobody's now.
    if (owner == 1) free_def(definition->defs);
    return;
  }
  candidate& c = list[candidate_count];
  c.file = nullptr;
  c.line = 0;
  if (tracing()) {
    c.file = store_origin(file);
    c.line = (uint16_t)line;
  }
  c.owner = (uint16_t)owner;
  c.def = *definition;
  get_sit_path(c.path);
  c.level = (int16_t)get_sit_weight_sum();
  c.state = '=';
  int mode = get_rule_mode();
  // Legality and listed calls are checked only when the seat is choosing its own call. In other
  // passes each candidate stays '=', since the call has already been made or belongs to another
  // seat.
  if (get_rule_relation() == 0 && !interpreting_mode(mode)) {
    int call = c.def.call;
    if (!check_call(seat, call / 16, call % 16, false))
      c.state = '-';
    else if (list_priority(c) < listed_for(call).priority && c.def.exemption != 1)
      c.state = 'o';
  }
  candidate_count++;
}

void add_listed_call(const char* file, long line, int call, int priority, int list_kind) {
  // A pass (strain code 7) is listed only by list kind 2.
  if (call % 16 == 7 && list_kind != 2) return;
  int p = priority + get_sit_weight_sum();
  listed_call& l = listed_for(call);
  // Listed priorities start at 0, so a negative sum has no effect. On a tie the later statement
  // replaces the origin shown in the trace.
  if (p < l.priority) return;
  l.priority = (int16_t)p;
  if (tracing()) {
    l.file = store_origin(file);
    l.line = (uint16_t)line;
  }
  // Candidates added earlier are overruled here even at equal priority, while add_candidate
  // overrules a later one only when it is strictly lower. The order of listing and proposing a
  // call therefore matters. Exemption 1 escapes both tests.
  for (int i = 0; i < candidate_count; i++)
    if (list[i].state == '=' && list[i].def.call == call && list_priority(list[i]) <= p &&
        list[i].def.exemption != 1)
      list[i].state = 'o';
}

bool has_active_candidate_in_path(int levels) {
  for (int i = 0; i < candidate_count; i++)
    if (list[i].state == '=' && sit_path_matches(levels, list[i].path)) return true;
  return false;
}

int best_candidate_call(int) {
  int best = best_in_state('=');
  return best == CANDIDATES_MAX ? 7 : list[best].def.call;
}

// A query returns the best active call, or 255, and leaves the list untouched. Otherwise this ends
// the pass: it marks states, fills the selectable calls or applies the meaning, traces, and clears
// the list, after which candidate indexes are no longer valid.
int process_possbids(int seat, int query_only) {
  int relation = get_rule_relation(), mode = get_rule_mode();
  bool interpret = interpreting_mode(mode);
  int chosen = best_in_state('=');
  if (query_only) return chosen == CANDIDATES_MAX ? 255 : list[chosen].def.call;
  bool fallback = false;
  // When every allowed candidate was overruled, the best overruled one is used instead. Those in
  // state '-' are not considered, so a call that is not allowed cannot come back this way.
  if (!interpret && chosen == CANDIDATES_MAX) {
    fallback = true;
    chosen = best_in_state('o');
  }
  if (chosen != CANDIDATES_MAX) {
    list[chosen].state = '+';
    // The selection among close candidates by simulation takes them from
    // here; every active candidate as high as the chosen one is marked.
    if (!interpret)
      for (int i = 0; i < candidate_count; i++) {
        const candidate& c = list[i];
        if (c.state != '=' || c.level < list[chosen].level) continue;
        bool plain = !(c.def.flags & 1) && !(list[chosen].def.flags & 1);
        // If either candidate has flag 1, the statement priorities, without levels, may differ by
        // at most 2: against a chosen 10, an 8 is marked and a 7 is not. If neither has it, the
        // level alone decides.
        if (plain || c.def.priority + 2 >= list[chosen].def.priority) list[i].state = '?';
      }
  }
  // The chosen call and those beside it become the selectable calls.
  if (!interpret && chosen != CANDIDATES_MAX) {
    // Index -1 stands for the chosen candidate, which is thus offered before those marked '?'.
    for (int i = -1; i < candidate_count; i++) {
      int index = i < 0 ? chosen : i;
      if (i >= 0 && list[i].state != '?') continue;
      int before = get_selectable_count();
      add_selectable_call(seat, index, &list[index].def, list[index].level, i < 0 && fallback ? 1 : 0);
      // The state is copied only if the count grew, because otherwise there is no new entry at
      // that position.
      if (get_selectable_count() > before) get_selectable_call(before)->state = list[index].state;
    }
  }
  trace_pass(seat, relation, mode, chosen, fallback);
  int result;
  if (!interpret) {
    // Nothing to choose from: the seat passes (logged, never fatal).
    if (chosen == CANDIDATES_MAX)
      log_message(LOG_SYSERR, "%s: no candidate for %s, pass\n", "process_possbids",
                  get_seat_name(seat));
    result = chosen == CANDIDATES_MAX ? 7 : list[chosen].def.call;
  } else if (chosen == CANDIDATES_MAX) {
    if (get_select_log_amount(LOG_BID_EXPL, seat) != 0)
      log_message(LOG_BID_EXPL, "%s NO BID KNOWN!\n", "process_possbids");
    // 255 tells the caller that the call has no known meaning, which differs from 7, a pass.
    result = 255;
  } else {
    // The definition is used by all of these steps, so they must run before clear_list frees it;
    // calc_adv_know comes after the definitions have been applied.
    note_interpreted_definition(&list[chosen].def, list[chosen].level);
    apply_chosen_candidate(seat, chosen, relation, 0);
    calc_adv_know(seat);
    result = list[chosen].def.call;
  }
  clear_list();
  return result;
}

// The index is not checked and must name a candidate of the current pass. Level and strain are set
// first, then the target variable, the opening and the definitions, and the meaning record comes
// last because it reads the rule memory.
void apply_chosen_candidate(int seat, int index, int relation, int quiet) {
  const candidate& c = list[index];
  const gebot& g = c.def;
  int call = g.call;
  // A call is coded as level times 16 plus strain: 35 is level 2, strain 3.
  set_rule_call_level(call / 16);
  set_rule_call_strain(call % 16);
  if (g.target_id != -1) set_var_value(make_var_ref(g.target_id, g.target_slot), (int16_t)(call % 16));
  // An opening: at most four calls, all passes but the last, which is the seat's.
  int last = get_last_call_index();
  if (last >= 0 && last <= 3 && get_call_seat(last) == seat) {
    bool opening = true;
    for (int i = 0; i < last; i++)
      if (get_call(i) % 16 != 7) opening = false;
    // The index counts from 0 and the recorded position from 1: after two passes, last is 2 and
    // the opening is stored as 3.
    if (opening) set_know_open_call(seat, call, last + 1);
  }
  if (g.defs) {
    make_def(seat, g.defs);
    clear_builtin_overwrite();
  }
  bool replay = is_feeding_file_move();
  char name[SIT_PATH_TEXT_SIZE + 16] = "";
  if (!quiet && !replay) {
    // A named statement is shown as its situation path followed by its number, such as "B12";
    // otherwise the identifier of its meaning is used, if it has one.
    if (g.naming) {
      char path[SIT_PATH_TEXT_SIZE];
      snprintf(name, sizeof name, "%sB%d", format_sit_path(c.path, path), g.b_number);
    } else if (g.meaning_id != -1) {
      snprintf(name, sizeof name, "%s", get_id(g.meaning_id));
    }
  }
  player_mem record{};
  record.name = g.meaning_id;
  // A call fed from a file loses its alert bit, so 5 becomes 4, and its name stays empty.
  record.kind = (uint16_t)(replay ? g.alert & ~1 : g.alert);
  record.call = call;
  record.flags = g.flags;
  record.trump = 4;
  record.min_contract = 255;
  // Mark 'P' makes record_call_meaning work out forcing, trump and minimum contract itself, so the
  // values set here are only starting points.
  record.mark = 'P';
  if (!quiet) set_call_alert(seat, record.kind, relation == 2);
  record_call_meaning(name, &record, quiet != 0);
}

int get_candidate_count() { return candidate_count; }
// An index out of range gives state 0, which no candidate has.
char get_candidate_state(int index) { return index >= 0 && index < candidate_count ? list[index].state : 0; }
const gebot* get_candidate(int index) { return index >= 0 && index < candidate_count ? &list[index].def : nullptr; }
