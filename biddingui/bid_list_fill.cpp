/*
 * Lists the calls the seat in turn may make by trying each on the live auction, having the engine
 * interpret it, and taking it back. fill_bid_list chooses the viewpoint, prepares the engine's own
 * call as a reference when grading is on, and sends each call through complete_record. A trial
 * runs between set_bid_calc_mode and reset_bid_calc_mode, and its results must be read or copied
 * before the call is undone. The reference is a static object, so fill_bid_list must not be
 * entered again while it runs.
 */
#include "biddingui/bid_list_fill.h"

#include <cstring>

#include "game/call_grading.h"
#include "bidding/call_meaning.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/know_types.h"
#include "biddingui/call_grading_hooks.h"
#include "core/auction.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/window_hooks.h"

namespace {

const int PASS = 7, DOUBLE = 5, REDOUBLE = 6;

// What the engine's own call showed, and the viewpoint's picture of itself:
// the reference of the grading (private copies with their relation lists).
struct grading_reference {
  player_know engine_shown;
  player_know own_mirror;
  player_mem engine_meaning;
  bid_eval context;
};

void prepare_reference(int viewpoint, grading_reference* g, int* proposed) {
  int side = viewpoint & 1;
  // The side's mode is changed just for this question to the engine, then put back.
  int mode = get_bidsimul_mode(side);
  set_bidsimul_mode(side, 1, 'T');
  adv_player_msg(viewpoint, MSG_EVALUATE_CALL, "");
  *proposed = get_proposed_bid();
  set_bidsimul_mode(side, mode, 'T');

  // Clearing overwrites the relation lists of an earlier use, so release_reference must have freed
  // them before.
  memset(g, 0, sizeof *g);
  bid_eval& r = g->context;
  r.seat = viewpoint;
  r.own_best = get_best_know(viewpoint, viewpoint);
  // Copied before the trial call, because the engine's interpretation of that call is read from
  // this same mirror record further down.
  copy_player_know(get_mirr_record(viewpoint, viewpoint), &g->own_mirror, true, false);
  r.own_mirror = &g->own_mirror;
  // Seats wrap at 4: for viewpoint 3, partner is 1, rho is 2 and lho is 0.
  int partner = (viewpoint + 2) & 3, rho = (viewpoint + 3) & 3, lho = (viewpoint + 1) & 3;
  r.partner = get_best_know(viewpoint, partner);
  r.rho = get_best_know(viewpoint, rho);
  r.lho = get_best_know(viewpoint, lho);
  r.partner_call = get_player_mem(viewpoint, partner, 0);
  r.rho_call = get_player_mem(viewpoint, rho, 0);
  r.engine_call = *proposed;

  set_bid_calc_mode(1);
  add_call_quiet(*proposed >> 4, *proposed & 15);
  adv_player_msg(viewpoint, MSG_INTERPRET_CALL, "");
  player_mem* meaning = nullptr;
  player_know* know = nullptr;
  get_know_records(viewpoint, NONE, false, &meaning, &know);
  // Taken while the trial call still stands; later trials use the live record again.
  copy_player_know(know, &g->engine_shown, true, false);
  if (meaning) g->engine_meaning = *meaning;
  undo_last_call();
  reset_bid_calc_mode(1);
  // These pointers lead into g itself, so the structure must stay in place while its context is
  // used.
  r.engine_shown = &g->engine_shown;
  r.engine_meaning = &g->engine_meaning;
}

void release_reference(grading_reference* g) {
  free_rel_items(&g->engine_shown.relations);
  free_rel_items(&g->own_mirror.relations);
}

void complete_record(bid_list_content* out, bid_info_entry* rec, grading_reference* g) {
  int bidder = out->bidder, viewpoint = out->viewpoint;
  char text[GRADE_TEXT_SIZE] = "";
  if (get_game_mode() == 1) {
    text[0] = lang_seat_letter(bidder);
    text[1] = 0;
  }
  set_bid_calc_mode(3);
  add_call_quiet(rec->call >> 4, rec->call & 15);
  adv_player_msg(viewpoint, MSG_INTERPRET_CALL, text);
  player_mem* meaning = nullptr;
  player_know* know = nullptr;
  read_trial_records(viewpoint, bidder, &meaning, &know);
  fill_bid_info(rec, bidder, meaning, know);
  // The engine's own call is the yardstick and is not graded against itself.
  if (out->grading && rec->call != out->proposed && meaning && know) {
    char criticism[GRADE_TEXT_SIZE] = "";
    // A copy for each call keeps the user fields out of the shared reference; the records it
    // points to remain shared.
    bid_eval r = g->context;
    r.user_shown = know;
    r.user_meaning = meaning;
    r.user_call = rec->call;
    r.text = criticism;
    call_grading_hooks.eval_bid(&r, 1, false, 2);
    // The criticism takes the first line left free by the suit texts and is dropped when none is
    // free.
    add_bid_info_line(rec, criticism);
  }
  // Undone last, since meaning and know point to records of the running trial.
  undo_last_call();
  reset_bid_calc_mode(3);
}

}  // namespace

void get_know_records(int viewpoint, int player, bool best, player_mem** meaning, player_know** know) {
  int p = player == NONE ? viewpoint : player;
  // A trial call's meaning goes to the scratch record, the seat's own stays.
  if (meaning) *meaning = get_player_mem(viewpoint, p, is_trial_calc_mode() ? 2 : 0);
  if (know) *know = best ? get_best_know(viewpoint, p) : get_mirr_record(viewpoint, p);
}

void read_trial_records(int viewpoint, int bidder, player_mem** meaning, player_know** know) {
  // The knowledge is the viewpoint's picture of the bidder, but the meaning comes from the
  // bidder's own record, hence two lookups with one output each.
  if (get_game_mode() == 1 && viewpoint != bidder) {
    get_know_records(viewpoint, bidder, false, nullptr, know);
    get_know_records(bidder, NONE, false, meaning, nullptr);
  } else {
    get_know_records(viewpoint, NONE, false, meaning, know);
  }
}

int bid_list_limit(int level_in_force) {
  // Levels 0 and 1 give 4, level 2 gives 6, level 3 gives 7; from level 4 on the sum is cut to 7.
  int limit = level_in_force < 2 ? 4 : level_in_force + 4;
  return limit > 7 ? 7 : limit;
}

void fill_bid_list(bid_list_content* out) {
  out->bidder = out->viewpoint = get_bidder();
  if (get_game_mode() == 1)
    for (int s = 0; s < 4; s++)
      if (get_player_type(s) != KIND_EXTERN) out->viewpoint = s;
  int n = get_last_call_index() + 1;
  out->round = n / 4 + 1;
  out->count = 0;
  // Resets unused slots too, so that find_bid_list_line can skip them by their call NONE.
  for (bid_info_entry& r : out->records) init_bid_info(&r);
  int limit = bid_list_limit(get_level_at_turn(out->bidder));

  // Grading compares with the viewpoint's own records, so it is off when another seat is to call.
  out->grading = call_grading_hooks.eval_bid && is_pref_flag(1, PF2_WARN_WRONG_BID) && is_pref_flag(1, PF2_WARN_BIDLIST_ALSO) &&
                 out->viewpoint == out->bidder && know_blocks_allocated();
  out->proposed = NONE;
  static grading_reference reference;
  if (out->grading) prepare_reference(out->viewpoint, &reference, &out->proposed);

  auto enter = [&](int call) {
    // The slot follows from the call's code but the position from the order of entering, so the
    // array has gaps while positions run without them.
    bid_info_entry* rec = &out->records[call_code_to_index(call)];
    rec->position = out->count++;
    rec->index = n;
    rec->call = call;
    if (know_blocks_allocated()) complete_record(out, rec, &reference);
  };
  // Pass is entered without a check and gets position 0. The order from here on is the order of
  // the lines.
  enter(PASS);
  if (check_call(out->bidder, 0, DOUBLE, false)) enter(DOUBLE);
  if (check_call(out->bidder, 0, REDOUBLE, false)) enter(REDOUBLE);
  for (int level = 1; level <= limit; level++)
    for (int strain = 0; strain <= 4; strain++)
      if (check_call(out->bidder, level, strain, false)) enter(level * 16 + strain);
  // Frees the copied relation lists, which exist just when the reference was prepared.
  if (out->grading) release_reference(&reference);
}

const bid_info_entry* find_bid_list_line(const bid_list_content* content, int position) {
  for (const bid_info_entry& r : content->records)
    if (r.call != NONE && r.position == position) return &r;
  return nullptr;
}
