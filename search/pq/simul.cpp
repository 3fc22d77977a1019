// Rule-driven simulation of the remaining play.
//
// Actions. A suit's actions come from the weight record of the side on lead
// (eval_tm with the simulation's request): a scenario record gives its stored
// trick as the main action and its second trick as the alternative, the
// leader's card tag being the leader's mark; a final record gives the long
// hand cashing its top card (the record's ruffer ruffing it), with the suit
// states after these cards owned by the action. A follower who discarded in
// the stored trick chooses again when the action is played. An action led
// by the partner of the seat on lead is played from the partner as it
// stands: the simulation does not look for the entry. A stored trick whose
// cards are all given is played at once from the states the record keeps
// after it; the levels hold references to them while the group is played.
#include "search/pq/simul.h"
#include <cstring>
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/pq/weight_eval.h"
#include "search/schemes/scheme_tab.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct simul_part {
  simul_level levels[kSimulLevels];
  int disc_depth = 0;
  uint64_t runs = 0;
};
simul_part& part() { return session_part<simul_part>(PART_SIMUL); }

const char* const kLevelKinds[] = {"NULL", "FRST", "NEWS", "SAME", "DISC"};
const char* const kLevelStates[] = {"NOT", "WILL", "SECW", "HAVE"};

bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 4; }
uint32_t work_now() { return (uint32_t)search_state().work_count; }

const suit_state* state_of(int suit) { return get_psuit_suit_state(peek_psuit(suit)); }

int top_card(const suit_state* s, int seat) { return card_at_pos(s, s->hold[seat].top); }
int low_card(const suit_state* s, int seat) { return card_at_pos(s, s->hold[seat].bottom); }

void clear_action(simul_action* a) { memset(a, 0, sizeof(*a)); }

// Releases the suit states an action owns and clears it.
void release_action(simul_action* a) {
  if (a->owns1) release_psuit(a->suit_after);
  if (a->owns2) release_psuit(a->trump_after);
  clear_action(a);
}

// The stored trick of a scenario record; a discard becomes the seat's choice.
void action_from_trick(simul_action* a, const scen_trick* t, int suit, int trump) {
  clear_action(a);
  for (int q = 0; q < 4; q++) {
    int c = t->card[q];
    bool discard = c != 255 && card_suit(c) != suit && card_suit(c) != trump;
    a->cards[q] = discard ? 255 : (byte)c;
    a->marks[q] = t->tag[q];
  }
  a->leader = t->leader;
  a->winner = t->winner;
  a->count = 4;
  a->win_side = t->win_side;
  memcpy(a->n_pair, t->n_pair, 2);
  memcpy(a->p_pair, t->p_pair, 2);
  a->suit_after = t->row_after;
  a->trump_after = t->trump_row;
  a->whole = 1;
}

// A final record: the long hand of the side on lead cashes its top card; the
// first seat the record names as ruffer ruffs it when it can.
void action_from_last(simul_action* a, const weight_record* w, uint16_t si, uint16_t tp, int lead) {
  clear_action(a);
  int leader = w->request[2] < 4 ? w->request[2] : next_seat(lead);
  const suit_state* s = get_psuit_suit_state(si);
  if (side_of(leader) != side_of(lead) || s->hold[leader].count == 0) return;
  memset(a->cards, 255, 4);
  a->leader = a->winner = (byte)leader;
  a->count = 4;
  a->cards[leader] = (byte)top_card(s, leader);
  a->suit_after = psuit_after_play(si, leader, a->cards[leader], 0);
  a->owns1 = 1;
  int r = w->last_seats[0];
  if (r < 4 && tp && s->hold[r].count == 0) {
    const suit_state* t = get_psuit_suit_state(tp);
    if (t->hold[r].count > 0) {
      a->cards[r] = (byte)low_card(t, r);
      a->winner = (byte)r;
      a->trump_after = psuit_after_card_del(tp, r, a->cards[r]);
      a->owns2 = 1;
    }
  }
  a->win_side = (byte)side_of(a->winner);
  memset(a->n_pair, 255, 2);
  memset(a->p_pair, 255, 2);
}

// Main action and alternative of one suit (kinds 0 and 5) from the side's
// weight record.
void build_simul_action(int trump, simul_action* main, simul_action* alt, const byte req[10],
                        int suit, int lead) {
  release_action(main);
  release_action(alt);
  uint16_t si = peek_psuit(suit);
  uint16_t tp = trump <= 3 && trump != suit ? peek_psuit(trump) : 0;
  const weight_record* w = eval_tm(si, tp, side_of(lead), req);
  if (!w || is_search_abandoned()) return;
  if (w->request[0] == WK_LAST) {
    action_from_last(main, w, si, tp, lead);
    return;
  }
  const scen_trick* t = weight_steps(w);
  if (!t) return;
  action_from_trick(main, t, suit, trump);
  if (t->next) {
    action_from_trick(alt, t->next, suit, trump);
    alt->kind = SA_FIL;
  }
}

int sixth(int seat, int suit) { return estimate_table().count[seat][suit][EC_SIX]; }

void set_pair_kinds(simul_action* main, simul_action* alt, int main_kind, int alt_kind) {
  if (!main->count) return;   // no trick could be built
  main->kind = main_kind;
  if (alt->kind == SA_FIL) alt->kind = alt_kind;
}

void drop_pair(simul_action* main, simul_action* alt) {
  release_action(main);
  release_action(alt);
}

void log_action(int place, int index) {
  const simul_action* a = get_simul_action(index);
  search_trick t;
  memcpy(t.card, a->cards, 4);
  memset(t.tag, 0, 4);
  t.leader = a->leader;
  t.winner = a->winner;
  t.played = 4;
  log_message(LOG_PLAY_GENER, "%sact %c %s %s ", get_trace_indent(), place, get_strain_text(index / 4),
              simul_action_kind_name(a->kind));
  log_search_trick(LOG_PLAY_GENER, &t, 0);
  log_message(LOG_PLAY_GENER, "%s  r ", get_trace_indent());
  log_simul_rules(LOG_PLAY_GENER, get_simul_rules(index));
  log_message(LOG_PLAY_GENER, " = %d\n", a->value);
}

simul_control& control() { return *edit_simul_control(); }

uint32_t parent_budget(int parent) {
  return parent >= 0 ? part().levels[parent].budget : control().budget;
}

// The card of one seat in the simulated trick, its suit states pushed.
struct played_card {
  int card;
  bool del;   // a second suit lost the card
};

// An action's own suit state after the card (0 = none) is pushed instead of
// being derived again.
uint16_t ready_state(uint16_t own) {
  add_psuit_ref(own);
  return own;
}

played_card play_card(int led, int seat, int card, uint16_t led_after, uint16_t other_after) {
  push_psuit(led_after ? ready_state(led_after) : psuit_after_play(peek_psuit(led), seat, card, 0));
  played_card p = {card, false};
  int cs = card_suit(card);
  if (cs != led) {
    push_psuit(other_after ? ready_state(other_after) : psuit_after_card_del(peek_psuit(cs), seat, card));
    p.del = true;
  }
  return p;
}

void unplay_card(int led, const played_card& p) {
  if (p.del) release_psuit(pop_psuit(card_suit(p.card)));
  release_psuit(pop_psuit(led));
}

struct trick_walk {
  const simul_action* a;
  int led, trump, n;
  int base;   // level of the led suit's stack before the trick
  trick_pair so_far;
  byte cards[4];
};

// The rest of the deal after the trick; the led suit's state after the
// trick is on the stack.
trick_pair rest_after_trick(trick_walk& w, int winner) {
  trick_pair out = tp_make(0, 0);
  if (w.n - 1 > get_trick_rm_alpha()) trump_tricks(winner, w.n - 1, &out);
  calc_scen_tricks(winner, w.n - 1, w.so_far, &out, 0);
  tp_add(out, side_of(winner), 1);
  out.marks = 0;
  return out;
}

// The finished trick takes one level of the led suit's stack while the rest
// of the deal is searched: the states of its cards step aside meanwhile, so a
// line of many tricks in one suit stays within the stack.
trick_pair finish_trick(trick_walk& w, int winner) {
  int t = 13 - w.n;
  const suit_state* s = state_of(w.led);
  if (s->trick) update_scheme_tab(t, s->trick, 0);
  uint16_t after = psuit_after_own_trick(peek_psuit(w.led));
  uint16_t aside[4];
  int k = 0;
  while (k < 4 && psuit_stack_level(w.led) > w.base) aside[k++] = pop_psuit(w.led);
  push_psuit(after);
  trick_pair out = rest_after_trick(w, winner);
  release_psuit(pop_psuit(w.led));
  while (k > 0) push_psuit(aside[--k]);
  use_scheme_record(t);
  return out;
}

// A stored trick with every card given: the states after it come with the
// action (not while tracing, which shows the cards one by one).
bool whole_trick(const simul_action* a) {
  if (!a->whole || !a->owns1 || trace_on()) return false;
  for (int q = 0; q < 4; q++)
    if (a->cards[q] == 255) return false;
  return true;
}

trick_pair play_whole_trick(trick_walk& w) {
  const simul_action* a = w.a;
  int t = 13 - w.n;
  simtr st;
  memcpy(st.card, a->cards, 4);
  memset(st.mark, 0, 4);
  st.leader = a->leader;
  st.winner = a->winner;
  st.played = 4;
  update_scheme_tab(t, &st, 0);
  push_psuit(ready_state(a->suit_after));
  bool trump = a->owns2 && a->trump_after;
  if (trump) push_psuit(ready_state(a->trump_after));
  trick_pair out = rest_after_trick(w, a->winner);
  if (trump) release_psuit(pop_psuit(w.trump));
  release_psuit(pop_psuit(w.led));
  use_scheme_record(t);
  return out;
}

// Candidate cards of a seat without a given card: follow choices, or the
// cheapest discards and ruffs; costs rise with the place.
int seat_candidates(const trick_walk& w, int seat, byte* cards, int* costs) {
  scen_context saved = scen_state();
  scen_state().suit = w.led;
  scen_state().trump = w.trump;
  scen_state().kind = 3;
  scen_state().lead_side = side_of(w.a->leader);
  scen_state().transfer[0] = scen_state().transfer[1] = 1;
  memset(scen_state().no_entry, 0, 4);
  scen_state().prefer_win[0] = scen_state().prefer_win[1] = 0;
  int n;
  if (state_of(w.led)->hold[seat].count > 0) {
    byte tags[16];
    n = find_follow_choices(seat, cards, tags);
    for (int i = 0; i < n; i++) costs[i] = 100 * i;
  } else {
    n = find_best_discard(seat, 4, cards, costs);
  }
  scen_state() = saved;
  return n > 4 ? 4 : n;
}

int push_disc_level(const byte* cards, const int* costs, int n) {
  simul_control& c = control();
  if (c.depth >= kSimulLevels) return -1;
  int i = c.depth++;
  simul_level& l = part().levels[i];
  memset(&l, 0, sizeof(l));
  memset(l.action.cards, 255, 4);
  for (int k = 0; k < n; k++) {
    l.action.cards[k] = cards[k];
    l.costs[k] = (int16_t)(costs[k] > 32767 ? 32767 : costs[k]);
  }
  l.kind = SL_DISC;
  l.state = SL_HAVE;
  l.first = (int16_t)i;
  l.parent = (int16_t)c.curr;
  l.work_at = work_now();
  l.budget = parent_budget(c.curr) / 5 * 4;
  part().disc_depth++;
  if (trace_on()) log_message(LOG_PLAY_GENER, "%spush disc d %d curr %d\n", get_trace_indent(), c.depth, c.curr);
  return i;
}

void pop_disc_level(int i) {
  simul_control& c = control();
  c.depth--;
  part().disc_depth--;
  int p = part().levels[i].parent;
  if (p >= 0 && part().levels[p].value < part().levels[i].value) part().levels[p].value = part().levels[i].value;
  if (trace_on()) log_message(LOG_PLAY_GENER, "%spop disc - d %d curr %d\n", get_trace_indent(), c.depth, c.curr);
}

// Plays the trick from position k of the walk on; the pair of the rest of
// the deal with this trick.
trick_pair play_from(trick_walk& w, int k, int winner) {
  if (k == 4) return finish_trick(w, winner);
  int seat = (w.a->leader + k) & 3;
  byte cards[16];
  int costs[16];
  int n;
  if (w.a->cards[seat] != 255) {
    cards[0] = w.a->cards[seat];
    costs[0] = 0;
    n = 1;
  } else {
    n = seat_candidates(w, seat, cards, costs);
  }
  if (n <= 0) {
    search_fault("simul: no card for %c, fatal\n", seat_letter(seat));
    return tp_make(0, 0);
  }
  simul_control& c = control();
  int disc = n >= 2 ? push_disc_level(cards, costs, n) : -1;
  int dd = part().disc_depth - (disc >= 0 ? 1 : 0);
  trick_pair best = tp_make(0, 0);
  bool pushed = false;
  for (int i = 0; i < n && !is_search_abandoned(); i++) {
    if (i > 0) {
      bool cheap = costs[i] - costs[0] <= 1100 && dd < c.mbot;
      bool second = i == 1 && c.poss[1] + dd < c.m_top + c.mbot;
      if (trace_on())
        log_message(LOG_PLAY_GENER, "%sd %d di? - c0 %d ci %d cd %d =%d\n", get_trace_indent(), dd, costs[0],
                    costs[i], costs[i] - costs[0], cheap || second);
      if (disc < 0 || !(cheap || second)) break;
    }
    int card = cards[i];
    if (trace_on()) {
      if (card_suit(card) != w.led) log_message(LOG_PLAY_GENER, "%s %d.d%c.%d\n", get_trace_indent(), k, seat_letter(seat), i);
      else log_message(LOG_PLAY_GENER, "%s %d %s\n", get_trace_indent(), k, card_text(card));
    }
    int win = winner;
    if (k == 0) win = seat;
    else if (search_card_beats(w.cards[winner], card, w.trump) && w.cards[winner] != card) win = seat;
    w.cards[seat] = (byte)card;
    // A final record's action owns the states after its leader's card and
    // after the ruffer's trump.
    const simul_action* a = w.a;
    bool given = card == a->cards[seat];
    uint16_t led_after = k == 0 && given && a->owns1 && !a->whole ? a->suit_after : 0;
    // The ruffer's stored state holds while no other card of its suit is in
    // the trick.
    bool trump_untouched = true;
    for (int q = 0; q < 4; q++)
      if (q != seat && w.cards[q] != 255 && card_suit(w.cards[q]) == card_suit(card)) trump_untouched = false;
    uint16_t other_after =
        k > 0 && given && a->owns2 && !a->whole && card_suit(card) != w.led && trump_untouched ? a->trump_after
                                                                                              : 0;
    played_card p = play_card(w.led, seat, card, led_after, other_after);
    search_state().trace_depth++;
    trick_pair r = play_from(w, k + 1, win);
    search_state().trace_depth--;
    unplay_card(w.led, p);
    w.cards[seat] = 255;
    if (i == 0 || is_less_for_side(seat, r, best)) {
      best = r;
      if (i > 0 && trace_on()) log_message(LOG_PLAY_GENER, "%s %c disc =b\n", get_trace_indent(), seat_letter(seat));
    }
    if (disc >= 0) {
      int v = tp_get(r, side_of(seat));
      if (i == 0 || v > part().levels[disc].value) part().levels[disc].value = (int16_t)v;
      if (i + 1 < n && get_tm_depth() < 40) {
        if (!pushed) { push_tm_select(side_of(seat)); pushed = true; }
        set_tm_min(w.so_far, best);
      }
    }
  }
  if (pushed) pop_tm_select();
  if (disc >= 0) pop_disc_level(disc);
  return best;
}

trick_pair play_simul_action(const simul_action* a, int n, trick_pair so_far) {
  trick_walk w;
  w.a = a;
  w.led = card_suit(a->cards[a->leader]);
  w.trump = get_search_trump();
  w.n = n;
  w.base = psuit_stack_level(w.led);
  w.so_far = so_far;
  memset(w.cards, 255, 4);
  trick_pair r = whole_trick(a) ? play_whole_trick(w) : play_from(w, 0, a->leader);
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- %d.c%d %s +o %s\n", get_trace_indent(), n, control().curr,
                format_trick_move(r), format_trick_move(so_far));
  return r;
}

bool qualifies(const int* kept, int count, int place) {
  const simul_action* first = get_simul_action(kept[0]);
  const simul_action* a = get_simul_action(kept[place]);
  int suit = kept[place] / 4;
  bool same = suit == kept[place - 1] / 4;
  if (place == 1) {
    if (same) return true;
    if (first->score - a->score > 1500) return false;
    bool third_here = count > 2 && kept[2] / 4 == suit;
    if (third_here) return true;
    return !(first->winner == first->leader && a->winner == first->leader);
  }
  return place == 2 && same;
}

// An action that leads the same card from the same hand as an earlier one
// and gives the same card to the leader's partner differs from it only in
// the opponents' cards. Those are the opponents' choice, not a line the
// leader's side may pick: it is not played, and the earlier action's
// defence stands.
bool repeats_lead(int first, int p) {
  const simul_action& b = part().levels[first + p].action;
  for (int q = 0; q < p; q++) {
    const simul_action& a = part().levels[first + q].action;
    int l = a.leader;
    if (l < 4 && l == b.leader && a.cards[l] == b.cards[l] && a.cards[partner_of(l)] == b.cards[partner_of(l)])
      return true;
  }
  return false;
}

}  // namespace

const char* simul_level_kind_name(int kind) { return kind >= 0 && kind <= 4 ? kLevelKinds[kind] : "?WE?"; }
const char* simul_level_state_name(int state) {
  return state >= 0 && state <= 3 ? kLevelStates[state] : "?BS?";
}

void reset_simul_levels() {
  memset(part().levels, 0, sizeof(part().levels));
  part().disc_depth = 0;
  simul_control& c = control();
  c.depth = 0;
  c.curr = -1;
  c.wtop = 0;
  memset(c.poss, 0, sizeof(c.poss));
}

uint64_t simul_runs() { return part().runs; }

const simul_level* get_simul_level_entry(int index) {
  return index >= 0 && index < kSimulLevels ? &part().levels[index] : nullptr;
}

void log_simul_stack(const char* title) {
  if (!trace_on()) return;
  const simul_control& c = control();
  log_message(LOG_PLAY_GENER, "%s%s d %d curr %d m-top %d add-lead %d poss", get_trace_indent(), title, c.depth,
              c.curr, c.m_top, c.add_lead);
  for (int i = 0; i < 4; i++) log_message(LOG_PLAY_GENER, " %d", c.poss[i]);
  log_message(LOG_PLAY_GENER, " wtop %d mbot %d\n", c.wtop, c.mbot);
}

void log_simul_level(int i) {
  if (!trace_on() || i < 0 || i >= kSimulLevels) return;
  const simul_level& l = part().levels[i];
  log_message(LOG_PLAY_GENER, "%s%02d: %s %d %s %d %d %lu %lu\n", get_trace_indent(), i,
              simul_level_kind_name(l.kind), l.value, simul_level_state_name(l.state), l.first, l.parent,
              (unsigned long)l.work_at, (unsigned long)l.budget);
}

int push_simul_group(const int* kept, int count) {
  simul_control& c = control();
  if (count <= 0 || c.depth + count > kSimulLevels) return -1;
  int first = c.depth;
  bool q[4] = {false, false, false, false};
  int o = 60;
  for (int p = 1; p < count; p++) {
    q[p] = qualifies(kept, count, p);
    if (q[p]) o += 30;
  }
  uint32_t P = parent_budget(c.curr) / 5 * 4;
  for (int p = 0; p < count; p++) {
    simul_level& l = part().levels[c.depth++];
    memset(&l, 0, sizeof(l));
    l.action = *get_simul_action(kept[p]);
    l.first = (int16_t)first;
    l.parent = (int16_t)c.curr;
    l.value = 0;
    if (p == 0) {
      l.kind = SL_FRST;
      l.state = SL_HAVE;
    } else {
      l.kind = kept[p] / 4 == kept[p - 1] / 4 ? SL_SAME : SL_NEWS;
      c.poss[p] += 2;
      if (q[p] && c.wtop < c.m_top) {
        l.state = p == 1 ? SL_WILL : SL_SECW;
        if (p == 1) c.wtop += 2;
      }
    }
    l.budget = (uint32_t)((uint64_t)(p == 0 ? 60 : 30) * P / (uint32_t)o);
  }
  c.curr = first;
  part().levels[first].work_at = work_now();
  log_simul_stack("push");
  return first;
}

int pop_simul_group(int count) {
  simul_control& c = control();
  int first = c.depth - count;
  int result = 0;
  for (int p = count - 1; p >= 0; p--) {
    simul_level& l = part().levels[first + p];
    if (l.value > result) result = l.value;
    release_action(&l.action);
    if (p > 0) c.poss[p] -= 2;
    if (l.state == SL_WILL) c.wtop -= 2;
    c.depth--;
  }
  c.curr = part().levels[first].parent;
  if (c.curr >= 0) part().levels[c.curr].value = (int16_t)result;
  log_simul_stack("pop");
  return result;
}

bool check_simul_budget(int count, int g) {
  simul_control& c = control();
  int first = c.depth - count;
  int idx = first + g;
  simul_level& l = part().levels[idx];
  l.work_at = work_now();
  bool ok;
  if (l.state != SL_NOT) {
    ok = true;
  } else {
    int h = 0;
    for (int p = 1; p <= g; p++) h += part().levels[first + p].kind == SL_SAME;
    if ((g == 2 && h == 0) || (g == 3 && h < 2)) {
      ok = false;
    } else {
      uint32_t avail = parent_budget(l.parent) / 5 * 4;
      uint32_t cons = work_now() - part().levels[first].work_at;
      if (trace_on())
        log_message(LOG_PLAY_GENER, "%sld? budget: lev %lu cons %lu avail %lu\n", get_trace_indent(),
                    (unsigned long)l.budget, (unsigned long)cons, (unsigned long)avail);
      ok = l.budget + cons < avail;
      if (ok) l.state = SL_HAVE;
    }
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%sld? %s d %d nr %d ref %d curr %d =%d\n", get_trace_indent(),
                simul_level_kind_name(l.kind), c.depth, count, g, c.curr, ok);
  if (ok) c.curr = idx;
  return ok;
}

void build_simul_request(int suit, int lead, int kind, byte req[10]) {
  memset(req, 0, 10);
  const trick_estimate_table& e = estimate_table();
  int trump = get_search_trump();
  const suit_state* s = state_of(suit);
  req[0] = (byte)kind;
  req[1] = (byte)lead;
  byte open = suit == trump || e.open_tricks > 1 ? 1 : 2;
  req[2] = req[3] = open;
  int other = 1 - side_of(lead);
  int h0 = s->holder_at[0];
  if (suit != trump && h0 < 4 && side_of(h0) == other && e.can_draw[other] == 0)
    for (int q = other; q < 4; q += 2)
      for (int x = 0; x < 4; x++)
        if (x != suit && e.count[q][x][EC_R] > 0 && e.ruff_plus[q] > 0 && s->hold[q].count > 1) req[2 + other] = 2;
  const suit_state* t = trump <= 3 ? state_of(trump) : nullptr;
  for (int q = 0; q < 4; q++) {
    req[6 + q] = e.count[q][suit][EC_SIX] == 0 ? 1 : 0;
    if (t && e.trumps_present && suit != trump && t->longest == q &&
        t->hold[partner_of(q)].count < t->hold[q].count)
      req[6 + q] = 0;
  }
  if (e.now && req[6 + partner_of(lead)] == 1 && req[6 + lead] == 0) req[4 + side_of(lead)] |= 1;
  mark_prefer_win(req + 4, suit);
}

void build_suit_actions(int suit, int lead) {
  int trump = get_search_trump();
  simul_action* main = get_simul_action(4 * suit);
  simul_action* alt = get_simul_action(4 * suit + 1);
  for (int i = 0; i < 4; i++) release_action(get_simul_action(4 * suit + i));
  // Without a card of the seat on lead the record's trick is the partner's
  // only lead (mark 1), an action only while the partner has a hand change
  // left; the record is not asked for otherwise.
  const suit_state* s = state_of(suit);
  int pa = partner_of(lead);
  if (s->hold[lead].count == 0 && (s->hold[pa].count == 0 || sixth(pa, suit) <= 0)) return;
  byte req[10];
  build_simul_request(suit, lead, 3, req);
  build_simul_action(trump, main, alt, req, suit, lead);
  if (!main->count) return;
  int leader = main->leader, mark = main->marks[leader];
  if (mark == 2 || leader == lead) {
    set_pair_kinds(main, alt, SA_DIR, SA_SDI);
  } else if (mark == 3 || mark == 5) {
    if (sixth(pa, suit) <= 0) {
      drop_pair(main, alt);
      build_simul_request(suit, lead, 4, req);
      build_simul_action(trump, main, alt, req, suit, lead);
      set_pair_kinds(main, alt, SA_DIR, SA_SDI);
    } else {
      set_pair_kinds(main, alt, SA_IND, SA_SID);
      simul_action* m2 = get_simul_action(4 * suit + 2);
      simul_action* a2 = get_simul_action(4 * suit + 3);
      build_simul_request(suit, lead, 4, req);
      build_simul_action(trump, m2, a2, req, suit, lead);
      set_pair_kinds(m2, a2, SA_DIR, SA_SDI);
    }
  } else if (mark == 1 && leader == pa && sixth(pa, suit) > 0) {
    set_pair_kinds(main, alt, SA_IND, SA_SID);
  } else {
    drop_pair(main, alt);
  }
}

int simul(int leader, int n, trick_pair so_far, trick_pair* pair, int node) {
  (void)node;   // the tree records no moves below the estimate horizon
  if (n <= 0) return -1;
  simul_control& c = control();
  lower_trick_rm_alpha(c.budget2);
  clear_simul_actions();
  for (int s = 3; s >= 0; s--) build_suit_actions(s, leader);
  eval_simul_rules(leader);
  int ranked[8], kept[4];
  rank_simul_actions(ranked, 1);
  int count = expand_simul_actions(ranked, kept);
  bool trace = trace_on();
  for (int p = 0; p < count && trace; p++) log_action('1' + p, kept[p]);
  for (int i = 0; i < kSimulActions; i++) {
    simul_action* a = get_simul_action(i);
    bool used = false;
    for (int p = 0; p < count; p++) used = used || kept[p] == i;
    if (used) continue;
    if (trace && a->kind != SA_NON) log_action('A', i);
    release_action(a);
  }
  if (!count) return -1;
  int first = push_simul_group(kept, count);
  // The levels' copies own the kept actions' suit states from here on; the
  // states after a stored trick get their own references, since the record
  // may be dropped while the earlier actions are played.
  for (int p = 0; p < count; p++) {
    simul_action* a = get_simul_action(kept[p]);
    if (first < 0) {
      release_action(a);
      continue;
    }
    clear_action(a);
    simul_action& own = part().levels[first + p].action;
    if (!own.owns1 && own.suit_after) {
      add_psuit_ref(own.suit_after);
      own.owns1 = 1;
    }
    if (!own.owns2 && own.trump_after) {
      add_psuit_ref(own.trump_after);
      own.owns2 = 1;
    }
  }
  if (first < 0) {
    log_message(LOG_SYSERR, "simul: level stack full (%d)\n", c.depth);
    return -1;
  }
  part().runs++;
  uint16_t held[4];
  for (int s = 0; s < 4; s++) {
    held[s] = peek_psuit(s);
    add_psuit_ref(held[s]);
  }
  int side = side_of(leader);
  trick_pair best = *pair;
  bool pushed = false;
  for (int p = 0; p < count && !is_search_abandoned(); p++) {
    if (p > 0) {
      if (repeats_lead(first, p)) {
        if (trace) log_message(LOG_PLAY_GENER, "%s #%d same lead\n", get_trace_indent(), p);
        continue;
      }
      if (tp_get(best, side) >= n) break;
      if (!check_simul_budget(count, p)) break;
    }
    simul_level& l = part().levels[first + p];
    trick_pair r = play_simul_action(&l.action, n, so_far);
    l.value = (int16_t)tp_get(r, side);
    const char* how;
    if (p == 0) {
      best = r;
      how = nullptr;
    } else if (is_less_for_side(leader, r, best)) {
      how = l.kind == SL_NEWS ? "***" : "*o*";
      best = r;
    } else {
      how = tp_get(r, side) == tp_get(best, side) ? ".o." : "-o-";
    }
    if (how && trace) log_message(LOG_PLAY_GENER, "%s #%d %s\n", get_trace_indent(), p, how);
    if (p + 1 < count && get_tm_depth() < 40) {
      if (!pushed) { push_tm_select(side); pushed = true; }
      set_tm_min(so_far, best);
    }
  }
  if (pushed) pop_tm_select();
  for (int s = 0; s < 4; s++) release_psuit(held[s]);
  int result = pop_simul_group(count);
  *pair = best;
  return result;
}

bool simulate_remaining_play(int leader, int n, trick_pair so_far, trick_pair* out, int node) {
  return simul(leader, n, so_far, out, node) >= 0;
}
