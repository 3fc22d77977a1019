// Budget of the simulation, its actions, and the rules that weigh them.
#include "search/pq/simul_rules.h"
#include <cstdio>
#include <cstring>
#include "core/log.h"
#include "search/base/suit_state.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct simul_rules_part {
  // Level 0 until the play driver sets the budget of an analysis.
  simul_control control = {300, 600, 0, -1, 0, 0, 0, {0, 0, 0, 0}, 0, 0};
  // Each suit owns four slots from index 4 * suit. An even slot holds a main action and the odd
  // slot after it the alternative to that action; rules[] runs parallel, so one index serves both
  // tables.
  simul_action actions[kSimulActions];
  simul_rule_list rules[kSimulActions];
  // While this is null, simul_param takes its values from the request.
  simul_param_reader reader = nullptr;
  char depth_text[64];
};
simul_rules_part& part() { return session_part<simul_rules_part>(PART_SIMUL_RULES); }

struct param_row {
  const char* name;
  int16_t value;
};
// Entry i describes parameter id i + 1, so the order fixes the ids. Names ending in _N and _S must
// stay adjacent, notrump first at an odd id, because the rules reach the suit-contract variant by
// adding 1. The values are served by simul_param_default; simul_param does not fall back to them.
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

// The base grows piecewise with the level: 9 gives 9000, 10 gives 12000 and 18 gives 30000. Level
// 8 at trick 5 gives 8000 * 88% = 7040 nodes, and 21120 with the flag set.
uint32_t calc_simul_budget(int trick, int flag) {
  int level = part().control.level;
  uint32_t b;
  if (level <= 0) b = 300;
  else if (level < 10) b = 1000u * (uint32_t)level;
  else if (level < 18) b = 2000u * (uint32_t)level - 8000u;
  else b = 3000u * (uint32_t)level - 24000u;
  // From trick 3 on the budget shrinks by four points a trick, from 96% at trick 3 to 56% at trick
  // 13. Adding 50 before the division rounds to the nearest node.
  if (trick > 2) b = (b * (uint32_t)(108 - 4 * trick) + 50) / 100;
  if (flag) b *= 3;
  return b;
}

// Splits the level into two depths and derives both budgets. From level 8 a quarter goes to mbot
// and the rest to m_top: level 10 gives 2 and 8, level 40 gives 10 and 30, cut to 8 and 24 without
// the flag. Below level 8 mbot is 0.
void set_simul_budget(int level, int trick, int flag) {
  if (level < 0) level = 0;
  part().control.level = level;
  part().control.add_lead = 0;
  int mbot = level >= 8 ? level / 4 : 0;
  int mtop = level >= 8 ? level - level / 4 : level;
  int mbot_cap = flag ? 10 : 8, mtop_cap = flag ? 30 : 24;
  part().control.mbot = mbot > mbot_cap ? mbot_cap : mbot;
  part().control.m_top = mtop > mtop_cap ? mtop_cap : mtop;
  part().control.budget = calc_simul_budget(trick, flag);
  // budget2 is a multiple of the budget just stored, so it must come after it. The factor uses
  // alpha as it is now; a later change of alpha needs another call to take effect here.
  int alpha = get_trick_rm_alpha();
  uint32_t factor = alpha > 5 ? 16 : alpha == 5 ? 8 : 2;
  part().control.budget2 = factor * part().control.budget;
}

int get_simul_level() { return part().control.level; }
const simul_control* get_simul_control() { return &part().control; }
// Writing level through this pointer leaves the depths and budgets as they were; set_simul_budget
// derives them together.
simul_control* edit_simul_control() { return &part().control; }

// Takes over the control alone: the actions, rules and parameter reader of the current session
// stay. If the source has no such part, the control is left unchanged.
void copy_simul_control_from(const search_session& from) {
  const simul_rules_part* p = static_cast<const simul_rules_part*>(from.part(PART_SIMUL_RULES));
  if (p) part().control = p->control;
}

bool same_simul_control(const search_session& a, const search_session& b) {
  const simul_rules_part* p = static_cast<const simul_rules_part*>(a.part(PART_SIMUL_RULES));
  const simul_rules_part* q = static_cast<const simul_rules_part*>(b.part(PART_SIMUL_RULES));
  // Two sessions without the part count as equal; one with it and one without do not.
  if (!p || !q) return p == q;
  return memcmp(&p->control, &q->control, sizeof p->control) == 0;
}

// The text lives in the session's buffer and the next call overwrites it. m_top is shown halved:
// level 10 at trick 1 without the flag starts "4+2 # 12000".
const char* format_search_depth() {
  auto& text = part().depth_text;
  snprintf(text, sizeof(text), "%d+%d # %lu (a %d)", part().control.m_top / 2, part().control.mbot,
           (unsigned long)part().control.budget, get_trick_rm_alpha());
  return text;
}

// Must run before a new set of actions is weighed, since add_simul_rule appends to whatever the
// lists still hold.
void clear_simul_actions() {
  memset(part().actions, 0, sizeof(part().actions));
  memset(part().rules, 0, sizeof(part().rules));
}

simul_action* get_simul_action(int index) {
  return index >= 0 && index < kSimulActions ? &part().actions[index] : nullptr;
}

const simul_rule_list* get_simul_rules(int index) {
  return index >= 0 && index < kSimulActions ? &part().rules[index] : nullptr;
}

const char* simul_action_kind_name(int kind) {
  return kind >= 0 && kind <= 5 ? kKindNames[kind] : "?A?";
}

const char* simul_param_name(int id) { return id >= 1 && id <= 36 ? kParams[id - 1].name : "?"; }
int simul_param_default(int id) { return id >= 1 && id <= 36 ? kParams[id - 1].value : 0; }
void set_simul_param_reader(simul_param_reader reader) { part().reader = reader; }
// The id is not checked here; the reader or the request has to cope with it.
int simul_param(int id) { return part().reader ? part().reader(id) : request_p_param(id); }

// Appends without looking for duplicates, so adding the same id twice counts twice in the sum. The
// id is not checked until sum_simul_rules.
bool add_simul_rule(int action, int id, int32_t weight) {
  if (action < 0 || action >= kSimulActions) return false;
  simul_rule_list& l = part().rules[action];
  if (l.count >= kSimulRules) {
    log_message(2, "simul: too many rules\n");
    return false;
  }
  // Products such as 4000 * 10 do not fit the 16-bit field; they are held at 32767 instead of
  // wrapping to a negative weight. The limit applies to each rule, not to the sum.
  if (weight > INT16_MAX) weight = INT16_MAX;
  if (weight < INT16_MIN) weight = INT16_MIN;
  l.rules[l.count].id = (int16_t)id;
  l.rules[l.count].weight = (int16_t)weight;
  l.count++;
  return true;
}

// Adds in 64 bits and clamps once at the end, so the order of the rules cannot change the result.
// Ids 37 to 119 have no name in the table but still count; ids outside 1 to 119 are logged and
// skipped.
int32_t sum_simul_rules(const simul_rule_list* list) {
  int64_t sum = 0;
  for (int i = 0; i < list->count && i < kSimulRules; i++) {
    const simul_rule& r = list->rules[i];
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
  for (int k = 0; k < kSimulActions; k++) {
    // Maps k to suits in descending order: k = 0 gives slot 12, k = 5 gives slot 9.
    int a = (3 - k / 4) * 4 + k % 4;   // spades first
    const simul_action& act = part().actions[a];
    // The test for a leader above 3 protects the index into marks[] below.
    if (act.kind == SA_NON || act.leader != seat_on_lead || act.leader > 3) continue;
    int id;
    switch (act.marks[act.leader]) {
      case 3: id = 5; break;   // LD3
      case 4: id = 1; break;   // LD1
      case 5: id = 7; break;   // LD4
      case 6: id = 3; break;   // LD2
      default: continue;
    }
    add_simul_rule(a, id + suit_contract, simul_param(id + suit_contract));
  }
}

// Sums the rule lists into value and score, so it must run after the rules are added and again
// after any further rule. Only main slots are listed; a pair is represented by its main slot, and
// both members get the larger of the two values as score. With first_only, indirect actions are
// left out and at most four mains are taken, in slot order, before sorting.
void rank_simul_actions(int* out, int first_only) {
  int places = first_only ? 4 : 8;
  int n = 0;
  for (int i = 0; i < 8; i++) out[i] = kSimulEmpty;
  for (int m = 0; m < kSimulActions; m += 2) {
    simul_action& main = part().actions[m];
    if (main.kind == SA_NON || (first_only && main.kind == SA_IND)) continue;
    main.value = sum_simul_rules(&part().rules[m]);
    main.score = main.value;
    simul_action& alt = part().actions[m + 1];
    if (alt.kind != SA_NON) {
      alt.value = sum_simul_rules(&part().rules[m + 1]);
      int best = alt.value > main.value ? alt.value : main.value;
      main.score = alt.score = best;
    }
    if (n < places) out[n++] = m;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < n; i++)
      if (part().actions[out[i]].score > part().actions[out[i + 1]].score) {
        int t = out[i];
        out[i] = out[i + 1];
        out[i + 1] = t;
        swapped = true;
      }
  }
}

// Turns ranked main slots into at most four actions, a pair taking two neighbouring places with
// its higher value first and the main action first on a tie. Ranked 0, 4, 8, where slot 5 beats
// slot 4, gives 0, 5, 4, 8. Relies on the values left by rank_simul_actions.
int expand_simul_actions(const int* ranked, int* out) {
  int n = 0;
  for (int i = 0; i < 8 && n < 4 && ranked[i] != kSimulEmpty; i++) {
    int m = ranked[i];
    const simul_action& alt = part().actions[m + 1];
    if (alt.kind == SA_NON) {
      out[n++] = m;
      continue;
    }
    // This ends the whole list: a single action ranked after the pair is not moved up into the
    // free place.
    if (n == 3) break;   // a pair cannot start at the last place
    bool alt_first = alt.value > part().actions[m].value;
    out[n++] = alt_first ? m + 1 : m;
    out[n++] = alt_first ? m : m + 1;
  }
  for (int i = n; i < 4; i++) out[i] = kSimulEmpty;
  if (!n) log_message(2, "simul: no best action found\n");
  return n;
}

// The rule groups. Weights are formed in 32 bits; add_simul_rule keeps them
// within 16 bits.
namespace {

// Facts shared by the rule groups during one eval_simul_rules call. The pointers are borrowed from
// the estimate table and the suit states, which must not be rebuilt meanwhile.
struct rule_view {
  int lead, pa, side, other, trump;
  int nt;   // 0 notrump: the first id of a pair; 1 suit contract: the second
  const trick_estimate_table* e;
  const suit_state* s[4];
};

int short_seat(const suit_state* s, int side) { return side ? s->ew_short_seat : s->ns_short_seat; }
int equal_flag(const suit_state* s, int side) { return side ? s->ew_equal : s->ns_equal; }
// Values above 51 are no real card and match no suit.
bool is_card_of(int card, int suit) { return card <= 51 && card_suit(card) == suit; }
int pid(const rule_view& v, int odd_id) { return odd_id + v.nt; }
int32_t param(int id) { return simul_param(id); }
bool other_holds_top(const rule_view& v, int suit) {
  // A holder of 4 or more names no seat, so it must be excluded before side_of.
  int h = v.s[suit]->holder_at[0];
  return h < 4 && side_of(h) == v.other;
}

// Number of cards of the seat from its highest down without a gap.
int top_run(const suit_state* s, int seat) {
  const seat_holding& h = s->hold[seat];
  // Card values rise by one per step down in rank: a list 4, 5, 7 gives a run of 2. The count is
  // tested first, so an empty holding gives 0 without reading the list.
  int run = 0;
  while (run < h.count && s->lists[h.first + run] == s->lists[h.first] + run) run++;
  return run;
}

void leader_and_change_rules(const rule_view& v, int a, const simul_action& act) {
  int suit = a / 4, W = act.winner, w = side_of(W);
  const suit_change_record& ch = v.e->change[suit];
  // With cash set, only the balance rule at the end of the function can still apply.
  if (!v.e->cash) {
    if (suit != v.trump && w == v.other) {
      if (ch.d > 0) add_simul_rule(a, pid(v, 15), param(pid(v, 15)) * ch.d);
      int diff = v.e->tops_i[W] - v.e->tops_i[partner_of(W)];
      if (!(ch.flags & 4) && diff > 0) add_simul_rule(a, pid(v, 17), param(pid(v, 17)) * diff);
    }
    if (ch.flags & 2) add_simul_rule(a, pid(v, 9), param(pid(v, 9)));
    if (ch.flags & 4) add_simul_rule(a, pid(v, 11), param(pid(v, 11)));
  }
  const suit_state* s = v.s[suit];
  // The balance is the difference in longest holdings plus the tricks of the side minus those of
  // the other. Lengths 5 and 4 with tricks 2 and 1 give 2, which at the default notrump weight of
  // -55 adds -110.
  int val = side_long_len(s, v.side) - side_long_len(s, v.other);
  const lohi_side* l = get_psuit_lohi_side(peek_psuit(suit), v.side);
  for (int q = 0; q < 4; q++) val += side_of(q) == v.side ? l->tricks[q] : -l->tricks[q];
  // One more point when exactly one of the two holds: cash is set, or the other side has the top
  // card.
  if ((v.e->cash != 0) != other_holds_top(v, suit)) val++;
  if (val) add_simul_rule(a, pid(v, 13), param(pid(v, 13)) * val);
}

// A(side): tricks of the side's seats in the plan rows up to the first in
// which the other side has ruffed.
int plan_tricks(const trick_plan& p, int side) {
  int total = 0, ruffs = 0;
  for (int k = 0; k < 4; k++) {
    // The ruff count is never reset, so the row with the first ruff and all rows after it are left
    // out. Tricks 1, 1, 1, 0 with a ruff in the third row give 2.
    ruffs += p.row[k].c[1 - side][PC_R] + p.row[k].c[3 - side][PC_R];
    if (ruffs <= 0) total += p.row[k].c[side][PC_T] + p.row[k].c[side + 2][PC_T];
  }
  return total;
}

void trump_rules(const rule_view& v, int a, const simul_action& act) {
  const trick_estimate_table& e = *v.e;
  int suit = a / 4, W = act.winner, w = side_of(W);
  if (suit == v.trump) {
    // A trump lead gets at most one of these three rules, tested in this order.
    if (e.avoid) add_simul_rule(a, 19, param(19));
    else if (!e.weak && !e.should && e.ruffs > 0) add_simul_rule(a, 20, param(20) * e.ruffs);
    else if (e.now && W == v.lead) add_simul_rule(a, 23, param(23));
    return;
  }
  const suit_state* t = v.s[v.trump];
  int opp = e.max_ruffs[v.other][suit] + e.max_ruffs[v.other + 2][suit];
  int own = e.max_ruffs[v.lead][suit] + e.max_ruffs[v.pa][suit];
  if (w == v.other && own > 0 && e.can_draw[v.side] && side_long_len(t, w) > 0) {
    int C = e.tops_a[partner_of(W)] ? partner_of(W) : W;
    // Limits the own ruffs by the trumps left in the short hand. run counts the top trumps held by
    // W and C, and x is run + 1 but at most their longer holding. With run 2, longer holding 4 and
    // four trumps in the short hand, x is 3 and one ruff remains.
    int run = 0;
    while (run < 13 && (t->holder_at[run] == W || t->holder_at[run] == C)) run++;
    int m = t->hold[W].count > t->hold[C].count ? t->hold[W].count : t->hold[C].count;
    int x = run >= m ? m : run + 1;
    int limit = t->hold[short_seat(v.s[suit], v.side)].count - x;
    if (limit < own) own = limit;
    if (own < 0) own = 0;
  }
  if (opp + own == 0) return;
  // A trick won by such a ruff is weighed in ruff_rules.
  if (w == v.side && is_card_of(act.cards[W], v.trump) && e.ruff_plus[W] > 0) return;
  const trick_plan& plan = e.plan_t[v.side][suit];
  int a_lead = plan_tricks(plan, v.side), a_other = plan_tricks(plan, v.other);
  // The weight fades with the tricks taken before the ruff; the + 1 also keeps the divisor above
  // zero. Weight 1100 with two ruffs and one earlier trick gives 2200 / 2 = 1100.
  if (e.before_opp[v.other][suit] > 0) {
    int id = e.should ? 21 : 22;
    add_simul_rule(a, id, param(id) * opp / (a_lead + 1));
  } else if (e.should && e.delta_tricks >= 0) {
    if (own > 0) add_simul_rule(a, 23, param(23) * own / (a_other + 1));
  } else if (own > 0 && a_other <= e.change_all[v.side]) {
    add_simul_rule(a, 24, param(24) * own / (a_other + 1));
  }
}

void trick_rules(const rule_view& v, int a, const simul_action& act) {
  const trick_estimate_table& e = *v.e;
  int suit = a / 4, W = act.winner, w = side_of(W), P = partner_of(W);
  const suit_state* s = v.s[suit];
  const suit_change_record& ch = e.change[suit];
  int c = e.count[W][suit][EC_I];
  bool trumped = v.trump <= 3 && is_card_of(act.cards[W], v.trump);
  if (!trumped && w == v.side && !(e.count[P][suit][EC_R] > 0 && e.ruff_plus[P] > 0) && !(ch.flags & 2) &&
      c <= e.change_all[v.side] && ch.t > 0)
    add_simul_rule(a, pid(v, 25), param(pid(v, 25)) * ch.t);
  // The remaining rules concern tricks the leader wins himself.
  if (W != v.lead) return;
  if (e.tops_a[W] == 0) add_simul_rule(a, pid(v, 27), param(pid(v, 27)) * c);
  bool no_trumps = !e.trumps_present || v.trump > 3 || side_long_len(v.s[v.trump], v.other) == 0;
  // Applies when one hand of the side is void, the other's whole holding counts as tricks and is
  // at least as long as the other side's longest: five cards opposite none, against at most five.
  if (no_trumps && side_short_len(s, v.side) == 0 && c == side_long_len(s, v.side) && side_long_len(s, v.side) >= side_long_len(s, v.other))
    add_simul_rule(a, 29, param(29));
}

void top_rules(const rule_view& v, int a, const simul_action& act) {
  int suit = a / 4, L = act.leader;
  if (L != v.lead || act.marks[L] != 1) return;
  const suit_state* s = v.s[suit];
  int n = s->hold[L].count, run = top_run(s, L), o = side_long_len(s, v.other);
  int F = v.e->change[suit].flags;
  bool trump = suit == v.trump;
  // At most one of the two rules applies: with a run of 1, this one needs n > o in trumps or a
  // flag of mask 6 in a side suit, and the next needs the opposite.
  if ((run > 2 || (run >= o && n > o)) && (trump ? !v.e->avoid : (F & 6) != 0)) add_simul_rule(a, 30, param(30));
  if (run == 1 && (trump ? n <= o && !v.e->should : (F & 6) == 0)) add_simul_rule(a, 31, param(31));
}

void take_rules(const rule_view& v, int a, const simul_action& act) {
  const trick_estimate_table& e = *v.e;
  int suit = a / 4, W = act.winner;
  bool trump = suit == v.trump;
  if (W == v.lead && !trump && e.count[W][suit][EC_SIX] == 0 && e.count[W][suit][EC_AP] > 0)
    add_simul_rule(a, 32, param(32));
  if (W == v.pa && !e.cash && !(e.change[suit].flags & 1) &&
      (trump ? !e.should : !(v.trump <= 3 && is_card_of(act.cards[W], v.trump))))
    add_simul_rule(a, 33, param(33));
}

void ruff_rules(const rule_view& v, int a, const simul_action& act) {
  const trick_estimate_table& e = *v.e;
  int suit = a / 4, W = act.winner, w = side_of(W), L = act.leader;
  if (suit == v.trump || !is_card_of(act.cards[W], v.trump)) return;
  const suit_state* t = v.s[v.trump];
  if (w == v.side) {
    if (e.ruff_plus[W] <= 0) return;
    int h0 = t->holder_at[0];
    // late needs all three parts: no hurry or the top trump on the other side, the ruffing hand
    // not longer in trumps than its partner, and the last condition on equality, length or
    // delta_tricks. The rule is left out only when can_draw and should are set and late is false.
    bool late = (!e.now || (h0 < 4 && side_of(h0) == v.other)) &&
                t->hold[W].count <= t->hold[partner_of(W)].count &&
                (!equal_flag(t, w) || side_long_len(t, w) <= side_long_len(t, 1 - w) || e.delta_tricks < 0);
    if (!e.can_draw[w] || !e.should || late) add_simul_rule(a, 35, param(35));
    return;
  }
  const trump_side* roles = get_psuit_trump_roles(peek_psuit(v.trump), e.view[v.side] & 1);
  if (roles->ruffs[W] <= 0) return;
  int LP = partner_of(L);
  // The ruff is covered when the leader's partner plays after W, has more trumps and a higher one
  // (a lower card value is higher), and the leader's suit outlasts the other side's. A W without
  // trumps has no top to compare.
  bool covered = W == next_seat(L) && t->hold[LP].count > t->hold[W].count && t->hold[LP].count > 0 &&
                 (t->hold[W].count == 0 || t->hold[LP].top < t->hold[W].top) &&
                 v.s[suit]->hold[L].count > side_long_len(v.s[suit], v.other);
  if (!covered) add_simul_rule(a, 36, param(36));
}

// Every action with a kind, suits from spades down.
template <class F>
void each_action(F f) {
  for (int suit = 3; suit >= 0; suit--)
    for (int a = 4 * suit; a < 4 * suit + 4; a++)
      if (part().actions[a].kind != SA_NON) f(a, part().actions[a]);
}

// Ranks on the sums of all earlier groups, so it has to run last. Its weight is a difference of
// two scores, not the value of parameter 34. The new rules are not in value and score until the
// actions are ranked again.
void partner_entry_rules(const rule_view& v) {
  int ranked[8];
  rank_simul_actions(ranked, 0);
  if (ranked[0] == kSimulEmpty) return;
  const simul_action& top = part().actions[ranked[0]];
  if (top.kind == SA_DIR) return;
  int d = 0;
  for (int i = 1; i < 8 && ranked[i] != kSimulEmpty; i++)
    if (part().actions[ranked[i]].kind == SA_DIR) {
      d = top.score - part().actions[ranked[i]].score;
      break;
    }
  if (!d) return;
  for (int suit = 0; suit < 4; suit++) {
    // Leaves out the suit of the first ranked action and suits in which the partner has no EC_AP
    // count.
    if (suit == ranked[0] / 4 || v.e->count[v.pa][suit][EC_AP] == 0) continue;
    for (int a = 4 * suit; a < 4 * suit + 4; a++) {
      const simul_action& act = part().actions[a];
      if ((act.kind == SA_DIR || act.kind == SA_SDI) && act.winner == v.pa) add_simul_rule(a, 34, d);
    }
  }
}

}  // namespace

// Expects the actions, the estimate table and the suit states to be built for this lead. It only
// appends rules; ranking is a separate step, and a second call without clearing would add every
// weight twice.
void eval_simul_rules(int lead) {
  rule_view v;
  v.lead = lead;
  v.pa = partner_of(lead);
  v.side = side_of(lead);
  v.other = 1 - v.side;
  v.trump = get_search_trump();
  v.nt = v.trump <= 3 ? 1 : 0;
  v.e = &estimate_table();
  for (int s = 0; s < 4; s++) v.s[s] = get_psuit_suit_state(peek_psuit(s));
  add_leader_mark_rules(lead, v.trump);
  each_action([&](int a, const simul_action& act) { leader_and_change_rules(v, a, act); });
  if (v.e->trumps_present && v.trump <= 3 && side_long_len(v.s[v.trump], v.side) > 0)
    each_action([&](int a, const simul_action& act) { trump_rules(v, a, act); });
  each_action([&](int a, const simul_action& act) {
    if (a / 4 != v.trump) trick_rules(v, a, act);
  });
  if (!v.e->cash) each_action([&](int a, const simul_action& act) { top_rules(v, a, act); });
  each_action([&](int a, const simul_action& act) { take_rules(v, a, act); });
  if (v.e->trumps_present && v.trump <= 3)
    each_action([&](int a, const simul_action& act) { ruff_rules(v, a, act); });
  if (v.e->tops_a[v.pa] != 0) partner_entry_rules(v);
}
