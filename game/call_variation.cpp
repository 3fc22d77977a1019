// Hand variation and additional calls of the call choice: the selectable
// calls of a choosing pass are graded against the hand; when the rules'
// choice may be fragile the rules run again on slightly varied hands, calls
// the rules did not propose (definitions' calls, pass, double, the next bids,
// the caller's extra calls) are explained and graded, and the best-graded
// call replaces the rules' choice.
#include <cstring>
#include <initializer_list>

#include "bidding/hand_variation.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "bidding/selection.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"
#include "game/bid_simulation.h"
#include "game/call_choice.h"
#include "game/call_grading.h"

namespace {

const int ADDITIONAL_MARK = 50;
const int ADDED_MAX = 16;


struct added_call {
  int call, origin;
};
added_call added[ADDED_MAX];
int added_count = 0;

int call_of(const selectable_call& r) { return r.meaning.call ? r.meaning.call : r.def.call; }
bool is_pass(int call) { return call % 16 == 7; }
bool is_double_or_redouble(int call) { return call % 16 == 5 || call % 16 == 6; }

// The evaluation of a selectable call against the bidder's real hand.
void make_eval(const selectable_call& r, int seat, bid_eval* e, char* text) {
  memset(e, 0, sizeof *e);
  e->seat = seat;
  e->text = text;
  e->own_best = get_best_know(seat, seat);
  e->partner = get_best_know(seat, partner_of(seat));
  e->lho = get_best_know(seat, (seat + 1) & 3);
  e->rho = get_best_know(seat, (seat + 3) & 3);
  e->own_mirror = get_mirr_record(seat, seat);
  e->partner_call = get_player_mem(seat, partner_of(seat), 0);
  e->rho_call = get_player_mem(seat, (seat + 3) & 3, 0);
  e->engine_call = 255;
  e->user_shown = &r.shown;
  e->user_meaning = &r.meaning;
  e->user_call = call_of(r);
}

void evaluate(selectable_call* r, int seat, int mode) {
  bid_eval e;
  char text[GRADE_TEXT_SIZE];
  make_eval(*r, seat, &e, text);
  eval_bid(&e, mode, is_bid_simulation_running(), 0);
  r->eval_kind = e.eclass;
  r->eclass = e.value;
  r->distance = e.distance;
}

void evaluate_if_needed(selectable_call* r, int seat, int mode) {
  if (r->eval_kind == 999) evaluate(r, seat, mode);
}

// Whether B (with its mark) is the better-graded call than A.
bool is_better_graded_call(const selectable_call& a, int mark_a, const selectable_call& b, int mark_b, int seat) {
  bid_eval ea, eb;
  char ta[GRADE_TEXT_SIZE], tb[GRADE_TEXT_SIZE];
  make_eval(a, seat, &ea, ta);
  make_eval(b, seat, &eb, tb);
  eval_bid(&ea, 0, is_bid_simulation_running(), 0);
  eval_bid(&eb, 0, is_bid_simulation_running(), 0);
  return compare_bid_evals(&ea, mark_a, &eb, mark_b);
}

// The variation context of the first record: its grade and the gaps of
// points and lengths between what it shows and the hand.
void make_context(const selectable_call& first, int seat, vh_context* c, int amount, const char* indent) {
  bid_eval e;
  char text[GRADE_TEXT_SIZE];
  make_eval(first, seat, &e, text);
  eval_bid(&e, 0, is_bid_simulation_running(), 0);
  memset(c, 0, sizeof *c);
  c->kind = first.eval_kind;
  c->score = first.eclass;
  c->point_gap = -e.raw_points;  // negative when the hand has more than the call shows
  for (int s = 0; s < 4; s++) c->len_gap[s] = -e.suit_distance[s];
  c->seat = seat;
  c->flags = first.meaning.flags;
  c->own = get_best_know(seat, seat);
  c->partner = get_best_know(seat, partner_of(seat));
  c->partner2 = get_mirr_record(seat, partner_of(seat));
  c->lho = get_best_know(seat, (seat + 1) & 3);
  c->rho = get_best_know(seat, (seat + 3) & 3);
  c->log_amount = amount;
  c->indent = indent;
}

// The knowledge the variations change, saved once before the first step.
struct saved_records {
  player_know own_best, partner_best, partner_mirror;
};

void save_records(int seat, saved_records* s) {
  s->own_best = *get_best_know(seat, seat);
  s->partner_best = *get_best_know(seat, partner_of(seat));
  init_player_know(&s->partner_mirror);
  s->partner_mirror.relations = nullptr;
  copy_player_know(get_mirr_record(seat, partner_of(seat)), &s->partner_mirror, true, false);
}

void restore_records(int seat, const saved_records* s) {
  *get_best_know(seat, seat) = s->own_best;
  player_know* partner_best = get_best_know(seat, partner_of(seat));
  *partner_best = s->partner_best;
  player_know* partner_mirror = get_mirr_record(seat, partner_of(seat));
  copy_player_know(&s->partner_mirror, partner_mirror, true, true);
  partner_best->relations = partner_mirror->relations;
}

void enter_added(int call, int origin) {
  for (int i = 0; i < added_count; i++)
    if (added[i].call == call) {
      if (added[i].origin < origin) added[i].origin = origin;
      return;
    }
  if (added_count < ADDED_MAX) added[added_count++] = added_call{call, origin};
}

// A listed call (fallback clear) takes the origin, else it is entered.
void mark_or_enter(int call, int origin, int raise_below) {
  for (int i = 0; i < get_selectable_count(); i++) {
    selectable_call* r = get_selectable_call(i);
    if (call_of(*r) != call || r->fallback) continue;
    if (r->origin <= raise_below) r->origin = (uint8_t)origin;
    return;
  }
  enter_added(call, origin);
}

// Up to five bids stepping up from the contract in force.
void add_bids_above(int seat) {
  int level = get_level_at_turn(seat), strain = get_strain_at_turn(seat);
  if (level < 1 || strain > 4) {
    level = 1;
    strain = -1;
  }
  int partner_call = get_round_call(seat, 2), rho_call = get_round_call(seat, 3);
  bool open_up = partner_call != NONE && !is_pass(partner_call) &&
                 (rho_call == NONE || is_pass(rho_call) || is_double_or_redouble(rho_call));
  for (int n = 0; n < 5; n++) {
    if (++strain > 4) {
      strain = 0;
      level++;
    }
    if (level > 7) return;
    if (n == 3 && level >= 5 && !open_up) return;
    mark_or_enter(level * 16 + strain, 1, 0);
  }
}

// Explains an additional call with the rules and keeps it when they can.
void try_added_call(int seat, const added_call& a, int amount, const char* indent, int n) {
  if (amount >= 2) log_message(LOG_BID_EXPL, "%s--- try %d. %s ---\n", indent, n, get_call_text(a.call, 'q'));
  selectable_call* scratch = get_selectable_call(SELECTABLE_MAX);
  memset(scratch, 0, sizeof *scratch);
  scratch->state = '?';
  set_bid_calc_mode(4);
  bool explained = false;
  selectable_call kept{};
  if (add_call_quiet(a.call / 16, a.call % 16)) {
    set_noting_definitions(true);
    explained = run_bid_rules(seat, seat, 3) != 255 && scratch->state != '?';
    set_noting_definitions(false);
    if (explained) {
      kept = *scratch;
      if (const player_mem* m = get_player_mem(seat, seat, 2)) kept.meaning = *m;
      kept.meaning.call = a.call;
      memcpy(&kept.shown, get_mirr_record(seat, seat), sizeof kept.shown);
      kept.shown.relations = nullptr;
      kept.shown.scene = nullptr;
    }
    undo_last_call();
  }
  reset_bid_calc_mode(4);
  aktiv_adv_know(seat);
  if (!explained) return;
  // A call merely stepped to is weighed only as the rules read it; one they
  // read as artificial (an ask, a relay) says nothing the hand chose to say,
  // and partner would answer it.
  if (a.origin <= 1 && (kept.def.alert & 0x04)) {
    if (amount >= 2) log_message(LOG_BID_EXPL, "%s    artificial, not weighed\n", indent);
    return;
  }
  selectable_call* r = append_selectable_call();
  if (!r) return;
  *r = kept;
  r->def.call = (uint16_t)a.call;
  r->def.defs = nullptr;
  r->mark = ADDITIONAL_MARK;
  r->state = '=';
  r->seat = (int16_t)seat;
  r->origin = (uint8_t)a.origin;
  r->eval_kind = 999;
  evaluate(r, seat, 1);
}

// Whether the rules' first choice is not worth varying.
bool no_variation(const selectable_call& first, int seat, int bm) {
  int flags = first.def.flags;
  if ((flags & 0x017a) == 0x0008 || (flags & 0x0004)) return true;
  if (!(flags & 0x0002) && (first.def.alert & 0x04)) return true;
  int level = get_level_at_turn(seat);
  if (is_pass(call_of(first)) && has_side_only_passed(seat) && !(flags & 0x0170) &&
      (level < 4 || get_bid_round(seat) > 1)) {
    int nt = get_best_know(seat, seat)->nt_sum;
    if (nt <= 10 * level + 110 || nt <= first.shown.dyn_points + 5 * level + 10) return true;
  }
  return bm == 1 && first.eclass < 500;
}

bool some_call_good(int seat, int bm, int step) {
  bool good = false;
  for (int i = 0; i < get_selectable_count(); i++) {
    selectable_call* r = get_selectable_call(i);
    evaluate_if_needed(r, seat, 1);
    int e = r->eclass;
    if (e < 500 || (e <= 999 && (bm == 1 || step >= 3)) || (e <= 2000 && step == 4 && bm == 1)) good = true;
  }
  return good;
}

}  // namespace

void vary_bidhand(int seat, int bm) {
  log_message(LOG_DEBUG, "--> vary_bidhand, b %c, bm %d\n", lang_seat_letter(seat), bm);
  int count = get_selectable_count();
  if (count == 0 || !know_blocks_allocated()) {
    log_message(LOG_DEBUG, "<-- vary_bidhand\n");
    return;
  }
  if (is_bid_simulation_running()) bm = 1;
  int amount = get_select_log_amount(LOG_BID_EXPL, seat);
  const char* indent = get_select_indent();
  // 1. The first record: the rules' choice, else the highest priority and
  // level (the later on a tie).
  int first = -1;
  for (int i = 0; i < count; i++)
    if (get_selectable_call(i)->state == '+') first = i;
  if (first < 0) {
    first = 0;
    for (int i = 1; i < count; i++) {
      const selectable_call& r = *get_selectable_call(i);
      const selectable_call& f = *get_selectable_call(first);
      if (r.def.priority + r.level >= f.def.priority + f.level) first = i;
    }
  }
  selectable_call* F = get_selectable_call(first);
  F->state = '+';
  evaluate_if_needed(F, seat, 0);
  // 2. The user's call is the rules' choice already; with other extra calls
  // the hand is varied in any case.
  if (bm != 1 && is_silent_replay() && get_extra_sim_count() == 1 && is_extra_sim_candidate(call_of(*F))) {
    set_extra_sim_candidates(0, 0, nullptr);
    log_message(LOG_BID_EXPL, "_e user bid is first choice\n");
  }
  bool force_variation = bm != 1 && has_extra_sim_candidates();
  // 3.-5. The variation steps.
  bool good = true;
  if (force_variation || !no_variation(*F, seat, bm)) {
    save_vh_base(seat);
    saved_records saved;
    save_records(seat, &saved);
    for (int step = 1; step <= 4; step++) {
      vh_context c;
      make_context(*F, seat, &c, amount, indent);
      int runs = build_vh_actions(&c, step);
      for (int run = 0; run < runs; run++) {
        reset_bid_calc_mode(4);
        int distance = apply_vh_combination(&c, run);
        set_vary_step(distance > 0 ? distance : 1);
        if (amount >= 2) log_message(LOG_BID_EXPL, "%sstep %d run %d, distance %d\n", indent, step, run, distance);
        int before = get_selectable_count();
        run_bid_rules(seat, seat, 1);
        for (int i = before; i < get_selectable_count(); i++) {
          selectable_call* r = get_selectable_call(i);
          r->mark = (int16_t)distance;
          if (r->state == '+' || r->state == '?') r->state = '=';
        }
        restore_records(seat, &saved);
        set_vary_step(0);
      }
      reset_bid_calc_mode(4);
      aktiv_adv_know(seat);
      int listed = get_selectable_count();
      int flags = F->def.flags;
      if (bm != 1 && step == 1) continue;
      if (bm != 1 && (step == 2 || step == 3) && (flags & 0x0070) && listed < 2) continue;
      if (bm != 1 && step == 4 && (flags & 0x0020) && listed < 2) {
        good = false;
        break;
      }
      good = some_call_good(seat, bm, step);
      if (good) break;
    }
    free_rel_items(&saved.partner_mirror.relations);
  }
  // 6. Additional calls.
  if (bm != 1 || !good) {
    added_count = 0;
    int g = 0, last_below = -1;
    for (int i = 0; i < get_selectable_count(); i++) {
      selectable_call* r = get_selectable_call(i);
      if (i != first && r->eclass >= F->eclass) continue;
      if (r->def.flags & 0x0100)
        for (int call : {(int)r->def.call1, (int)r->def.call2})
          if (call != 255) mark_or_enter(call, 2, 1);
    }
    for (int i = 0; i < get_selectable_count(); i++)
      if (get_selectable_call(i)->eclass < 1000) {
        g++;
        last_below = i;
      }
    bool standard;
    if (bm != 1 && added_count == 0 && good)
      standard = g == 0 || (g == 1 && (get_selectable_call(last_below)->def.flags & 0x0020));
    else
      standard = !good && ((F->def.flags & 0x0020) || added_count == 0);
    if (standard) {
      bool pass_fallback = false, pass_plain = false;
      for (int i = 0; i < get_selectable_count(); i++) {
        const selectable_call& r = *get_selectable_call(i);
        if (!is_pass(call_of(r))) continue;
        if (r.fallback) pass_fallback = true;
        else pass_plain = true;
      }
      if (pass_fallback && !pass_plain) enter_added(7, 1);
      int rho = get_round_call(seat, 3);
      if (rho != NONE && !is_pass(rho) && !is_double_or_redouble(rho)) mark_or_enter(5, 1, 0);
      add_bids_above(seat);
    }
    if (bm != 1)
      for (int i = 0; i < get_extra_sim_count(); i++) mark_or_enter(get_extra_sim_call(i), 3, 2);
    if (amount > 0) log_message(LOG_BID_EXPL, "%s-- + %s %d --\n", indent, get_fixed_text(59), added_count);
    set_vary_step(ADDITIONAL_MARK);
    for (int i = 0; i < added_count; i++) {
      if (get_selectable_count() >= SELECTABLE_MAX) {
        log_message(LOG_SYSERR, "too many additional bids (%d)!\n", SELECTABLE_MAX);
        break;
      }
      try_added_call(seat, added[i], amount, indent, i + 1);
    }
    set_vary_step(0);
  }
  // 7. The best-graded call replaces the rules' choice. Without the
  // simulation the rules' choice stands: between calls of one grade the
  // distance decides, and a trial call that states a minimum length leaves
  // the expected lengths where they were (1C and 1D show the same shape), so
  // the correction would overrule the rules' order of sound calls. With the
  // simulation the correction only hands it a changed selection to weigh.
  if (bm == 1) {
    log_message(LOG_DEBUG, "<-- vary_bidhand\n");
    return;
  }
  int best = first;
  int mark = F->mark;
  for (int i = 0; i < get_selectable_count(); i++) {
    if (i == best) continue;
    selectable_call* r = get_selectable_call(i);
    if (bids_unshown_suit_past_five(seat, call_of(*r))) continue;
    evaluate_if_needed(r, seat, 0);
    if (!is_better_graded_call(*get_selectable_call(best), mark, *r, r->mark, seat)) continue;
    if (amount >= 2)
      log_message(LOG_BID_EXPL, "%se %c: bid corrected to %s\n", indent, lang_seat_letter(seat),
                  get_call_text(call_of(*r), 'q'));
    get_selectable_call(best)->state = '#';
    r->state = '+';
    best = i;
    mark = r->mark;
  }
  if (best != first) F->state = '*';
  log_message(LOG_DEBUG, "<-- vary_bidhand\n");
}
