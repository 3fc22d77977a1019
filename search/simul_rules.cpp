// Budget of the simulation, its actions, and the rules that weigh them.
#include "search/simul_rules.h"
#include <cstdio>
#include <cstring>
#include "core/log.h"
#include "play/search_inputs.h"
#include "search/search_control.h"

namespace {

// Sets how much work the simulation may spend and weighs its candidate actions by lists of rule
// weights. Actions and rule lists are parallel arrays under one index: an even index holds a main
// action, the odd one after it the alternative. After a clearing, actions are filled in and rules
// added; ranking then sums the rules into values and scores, and expanding turns the ranked pairs
// into at most four single actions. Expanding reads the values ranking has stored, so it must come
// after it.
simul_control g_control = {0, 0, 0, -1, 0, 0, 0, {0, 0, 0, 0}, 0, 0};
simul_action g_actions[kSimulActions];
simul_rule_list g_rules[kSimulActions];
simul_param_reader g_reader = nullptr;

struct param_row {
  const char* name;
  int16_t value;
};
// Ids start at 1, so id n is row n - 1. The rule code names rows by number, so their order must
// stay.
const param_row kParams[36] = {
    {"LD1_N", 1000},  {"LD1_S", 1000},  {"LD2_N", 100},   {"LD2_S", 100},
    {"LD3_N", -100},  {"LD3_S", -100},  {"LD4_N", -11},   {"LD4_S", -11},
    {"S01_N", -90},   {"S01_S", -110},  {"S02_N", -110},  {"S02_S", -120},
    {"S03_N", -55},   {"S03_S", -55},   {"TM0_N", 1100},  {"TM0_S", 1000},
    {"OP0_N", 550},   {"OP0_S", 550},   {"TU0", 4000},    {"TU1", 1000},
    {"TU2", 1100},    {"TU3", 300},     {"TU5", -400},    {"TU6", -800},
    {"TT0_N", 1100},  {"TT0_S", 1100},  {"TT1_N", -1100}, {"TT1_S", -1100},
    {"TT2", -2000},   {"TH1", -100},    {"TH2", 100},     {"TA1", 450},
    {"TA2", 280},     {"TAP", 0},       {"RU1", -1000},   {"RU2", 1000},
};

const char* const kKindNames[] = {"NON", "DIR", "SDI", "IND", "SID", "FIL"};

}  // namespace

// Each level adds 1000, 2000 or 3000 depending on its range, and level 0 still gets 300. From
// trick 3 on a percentage applies that drops by 4 points a trick: level 10 gives 12000, at trick 3
// (96 percent) 11520, and with the flag 34560.
uint32_t calc_simul_budget(int trick, int flag) {
  int level = g_control.level;
  uint32_t b;
  if (level <= 0) b = 300;
  else if (level < 10) b = 1000u * (uint32_t)level;
  else if (level < 18) b = 2000u * (uint32_t)level - 8000u;
  else b = 3000u * (uint32_t)level - 24000u;
  if (trick > 2) b = (b * (uint32_t)(108 - 4 * trick) + 50) / 100;
  if (flag) b *= 3;
  return b;
}

void set_simul_budget(int level, int trick, int flag) {
  if (level < 0) level = 0;
  // Must be stored before the budget is worked out, since calc_simul_budget reads the level from
  // here.
  g_control.level = level;
  g_control.add_lead = 0;
  // Below level 8 everything goes to m_top; from 8 on a quarter goes to mbot. Level 12 gives 3 and
  // 9; level 40 gives 10 and 30, cut to 8 and 24 without the flag.
  int mbot = level >= 8 ? level / 4 : 0;
  int mtop = level >= 8 ? level - level / 4 : level;
  int mbot_cap = flag ? 10 : 8, mtop_cap = flag ? 30 : 24;
  g_control.mbot = mbot > mbot_cap ? mbot_cap : mbot;
  g_control.m_top = mtop > mtop_cap ? mtop_cap : mtop;
  g_control.budget = calc_simul_budget(trick, flag);
  int alpha = get_trick_rm_alpha();
  uint32_t factor = alpha > 5 ? 16 : alpha == 5 ? 8 : 2;
  g_control.budget2 = factor * g_control.budget;
}

int get_simul_level() { return g_control.level; }
const simul_control* get_simul_control() { return &g_control; }

const char* format_search_depth() {
  // One static buffer: the next call overwrites the text.
  static char text[64];
  snprintf(text, sizeof(text), "%d+%d # %lu (a %d)", g_control.m_top / 2, g_control.mbot,
           (unsigned long)g_control.budget, get_trick_rm_alpha());
  return text;
}

void clear_simul_actions() {
  memset(g_actions, 0, sizeof(g_actions));
  memset(g_rules, 0, sizeof(g_rules));
}

simul_action* get_simul_action(int index) {
  return index >= 0 && index < kSimulActions ? &g_actions[index] : nullptr;
}

const simul_rule_list* get_simul_rules(int index) {
  return index >= 0 && index < kSimulActions ? &g_rules[index] : nullptr;
}

const char* simul_action_kind_name(int kind) {
  return kind >= 0 && kind <= 5 ? kKindNames[kind] : "?A?";
}

const char* simul_param_name(int id) { return id >= 1 && id <= 36 ? kParams[id - 1].name : "?"; }
int simul_param_default(int id) { return id >= 1 && id <= 36 ? kParams[id - 1].value : 0; }
void set_simul_param_reader(simul_param_reader reader) { g_reader = reader; }
int simul_param(int id) { return g_reader ? g_reader(id) : get_p_param(id); }

bool add_simul_rule(int action, int id, int32_t weight) {
  if (action < 0 || action >= kSimulActions) return false;
  simul_rule_list& l = g_rules[action];
  if (l.count >= kSimulRules) {
    log_message(2, "simul: too many rules\n");
    return false;
  }
  // Held at the 16-bit limits, as a plain cast could turn a large bonus into a penalty.
  if (weight > INT16_MAX) weight = INT16_MAX;
  if (weight < INT16_MIN) weight = INT16_MIN;
  l.rules[l.count].id = (int16_t)id;
  l.rules[l.count].weight = (int16_t)weight;
  l.count++;
  return true;
}

int32_t sum_simul_rules(const simul_rule_list* list) {
  int64_t sum = 0;
  for (int i = 0; i < list->count && i < kSimulRules; i++) {
    const simul_rule& r = list->rules[i];
    // Ids up to 119 count, although only 1 to 36 have a name and a default here. A rule outside
    // the range is logged and left out of the sum.
    if (r.id < 1 || r.id > 119) {
      log_message(2, "p-param (sum): invalid rule %d (i %d)\n", r.id, i);
      continue;
    }
    sum += r.weight;
  }
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return (int32_t)sum;
}

void log_simul_rules(int channel, const simul_rule_list* list) {
  for (int i = 0; i < list->count && i < kSimulRules; i++)
    log_message(channel, "%s %d ", simul_param_name(list->rules[i].id), list->rules[i].weight);
}

void add_leader_mark_rules(int seat_on_lead, int trump) {
  int suit_contract = trump != 4 ? 1 : 0;
  for (int a = 0; a < kSimulActions; a++) {
    const simul_action& act = g_actions[a];
    if (act.kind == SA_NON || act.leader != seat_on_lead || act.leader > 3) continue;
    int id;
    switch (act.marks[act.leader]) {
      case 3: id = 5; break;   // LD3
      case 4: id = 1; break;   // LD1
      case 5: id = 7; break;   // LD4
      case 6: id = 3; break;   // LD2
      default: continue;
    }
    // The odd id is for notrump, the even one after it for a suit contract: mark 4 with a trump
    // suit gives 1 + 1 = 2, which is LD1_S.
    add_simul_rule(a, id + suit_contract, simul_param(id + suit_contract));
  }
}

void rank_simul_actions(int* out, int first_only) {
  int places = first_only ? 4 : 8;
  int n = 0;
  for (int i = 0; i < 8; i++) out[i] = kSimulEmpty;
  for (int m = 0; m < kSimulActions; m += 2) {
    simul_action& main = g_actions[m];
    if (main.kind == SA_NON || (first_only && main.kind == SA_IND)) continue;
    main.value = sum_simul_rules(&g_rules[m]);
    main.score = main.value;
    simul_action& alt = g_actions[m + 1];
    if (alt.kind != SA_NON) {
      alt.value = sum_simul_rules(&g_rules[m + 1]);
      int best = alt.value > main.value ? alt.value : main.value;
      // Both halves of a pair carry the better value, so the pair is placed as one unit.
      main.score = alt.score = best;
    }
    if (n < places) out[n++] = m;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < n; i++)
      if (g_actions[out[i]].score > g_actions[out[i + 1]].score) {
        int t = out[i];
        out[i] = out[i + 1];
        out[i + 1] = t;
        swapped = true;
      }
  }
}

// A pair takes two places, the higher value first and the main action first on a tie. A ranking of
// pair, single, pair fills three places and stops, so the fourth stays kSimulEmpty.
int expand_simul_actions(const int* ranked, int* out) {
  int n = 0;
  for (int i = 0; i < 8 && n < 4 && ranked[i] != kSimulEmpty; i++) {
    int m = ranked[i];
    const simul_action& alt = g_actions[m + 1];
    if (alt.kind == SA_NON) {
      out[n++] = m;
      continue;
    }
    if (n == 3) break;   // a pair cannot start at the last place
    bool alt_first = alt.value > g_actions[m].value;
    out[n++] = alt_first ? m + 1 : m;
    out[n++] = alt_first ? m : m + 1;
  }
  for (int i = n; i < 4; i++) out[i] = kSimulEmpty;
  if (!n) log_message(2, "simul: no best action found\n");
  return n;
}
