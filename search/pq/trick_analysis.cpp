// Per-trick analysis of one deal: every candidate card of the player on turn
// is played and the rest of the deal searched.
#include <cstring>
#include "core/fileutil.h"
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/position_tables.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/scenarios.h"
#include "search/pq/search_control.h"
#include "search/pq/simul.h"
#include "search/pq/simul_rules.h"
#include "search/pq/trick_analysis.h"
#include "search/pq/trick_estimates.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"

void local_tricks_of_suit(const suit_state* s, const lohi_block* l, int player, search_result* r) {
  int view;
  if (s->ew_long_len > s->ns_long_len) view = 1;
  else if (s->ew_long_len < s->ns_long_len) view = 0;
  else view = side_of(player);
  const lohi_side& V = l->side[view];
  // The chosen view supplies all four seats' tricks, so both sides are counted from one reading of
  // the suit and not each from its own.
  r->local_ns = V.tricks[NORTH] + V.tricks[SOUTH];
  r->local_ew = V.tricks[EAST] + V.tricks[WEST];
  // The length tricks go as one lump to the side flagged as longest: with length_short 1,
  // length_long 2 and ns_longest set, local_ns rises by 3. With neither flag set they are credited
  // to nobody.
  int shared = l->length_short + l->length_long;
  if (s->ns_longest) r->local_ns += shared;
  else if (s->ew_longest) r->local_ew += shared;
}

// Reads whatever state is on top of the suit's stack, so it must run while the position after the
// trick is still pushed. It assigns local_ns and local_ew rather than adding to them, so
// corrections such as add_local_trick have to follow it.
void calc_local_tricks(int player, int card, int winner, search_result* r) {
  (void)winner;
  uint16_t i = peek_psuit(card_suit(card));
  local_tricks_of_suit(get_psuit_suit_state(i), get_psuit_lohi(i), player, r);
}

void log_analysis_heading(const trick_view* tv, const search_deal* deal, int open, int dcl) {
  char line[200];
  int k = snprintf(line, sizeof(line), "--> %s - trick:", get_seat_name(tv->player));
  if (tv->played == 0) {
    k += snprintf(line + k, sizeof(line) - (size_t)k, " NEW ");
  } else {
    for (int i = 0, s = tv->leader; i < tv->played; i++, s = next_seat(s))
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %c: %s %s", seat_letter(s),
                    card_text(tv->card[s]), s == tv->winning_seat ? "* " : "");
  }
  log_message(LOG_PLAY_GENER, "%s - [ %d%s by %c ]  open %d, dcl %d\n", line, tv->contract_level,
              get_strain_text(tv->trump), seat_letter(tv->declarer), open, dcl);
  // Thirteen bytes of card flags per suit, with the suit's length in the fourteenth, as
  // log_deal_hands receives them.
  byte hands[4][4][14];
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++) {
      memcpy(hands[seat][suit], deal->row[seat][suit].has, 13);
      hands[seat][suit][13] = deal->row[seat][suit].len;
    }
  log_deal_hands(LOG_PLAY_GENER, hands, get_trace_indent());
}

// Runs before any suit is pushed: the abandoned flag must be clear and the suit context set before
// open_deal_suits builds suit states and then tests the flag.
void open_trick_analysis(const search_deal* deal, bool yield, int open, int cards_level) {
  const trick_view* tv = get_trick_view();
  clear_search_abandoned();
  search_control& S = search_state();
  S.work_count = 0;
  S.alpha_work_count = 0;
  if (yield && get_analysis_settings()->yield_now) sleep_ms(0);
  set_suit_context(tv->trump, partner_of(tv->declarer));
  int gen = get_log_amount(LOG_PLAY_GENER);
  if (gen >= 2) log_analysis_heading(tv, deal, open, tv->declarer_tricks);
  if (gen >= cards_level) log_candidate_cards(get_possible_cards(), nullptr);
}

void log_candidate_cards(const possible_cards* pc, const int* rows_of) {
  char line[200];
  int k = snprintf(line, sizeof(line), "%s cards (nr %d): ", rows_of ? "rowed" : "possible", pc->count);
  for (int i = 0; i < 13; i++) {
    int card = pc->entry[i].card;
    // 255 marks an empty entry. Skipping it without closing the gap keeps i in step with rows_of,
    // which is indexed by entry.
    if (card == 255) continue;
    if (rows_of) k += snprintf(line + k, sizeof(line) - (size_t)k, " %c%d ", strain_letter(card_suit(card)), rows_of[i]);
    else k += snprintf(line + k, sizeof(line) - (size_t)k, " %s ", card_text(card));
  }
  log_message(LOG_PLAY_GENER, "%s\n", line);
}

// Besides answering, this writes e.equal_mark, but only on deal 0. Later deals reuse that mark and
// do not compare the rows again, so the first deal has to pass through here before the others.
bool copies_previous_card(int i, int suit, int row, int prev_suit, int prev_row, possible_card_entry& e,
                          const suit_state* (*state_at)(int suit, int position)) {
  if (suit != prev_suit || i == 0) return false;
  const trick_view* tv = get_trick_view();
  if (get_analysis_settings()->deal_index == 0 && row == prev_row + 1) {
    e.equal_mark = 2;
    // Under an opponent's top card in a suit the partner can ruff: searched by itself.
    int pa = partner_of(tv->player);
    // Example: an opponent holds row 0, the player rows 1 and 2, and the partner is void with a
    // trump left. On a new trick the row 2 card gets mark 1 and so its own search, although it is
    // adjacent to row 1.
    if (tv->played == 0 && row == 2 && suit != tv->trump && tv->my_side_declares && tv->trump <= 3) {
      const suit_state* ss = state_at(suit, tv->played);
      if (ss->hold[pa].count == 0 && ss->holder_at[0] != tv->player && ss->holder_at[0] != pa &&
          state_at(tv->trump, 0)->hold[pa].count > 0)
        e.equal_mark = 1;
    }
  }
  // Once the trick has been ruffed, a candidate of the ruffing suit is searched separately. Its
  // equal mark stays 2; only the copying is refused.
  bool trump_over_ruff = tv->played && tv->winning_suit != tv->led_suit && suit == tv->winning_suit;
  return e.equal_mark == 2 && !trump_over_ruff;
}

void copy_previous_slot(deal_result_row* row, possible_card_entry& e, int i) {
  row->slot[i].result = row->slot[i - 1].result;
  row->slot[i].copy_mark = i + 9;
  // The copied result counts for this card's own entry too, so a copied card has winner counts
  // like a searched one. Winner 255 means no seat and must not reach the index.
  if (row->slot[i].result.winner != 255) e.winner_count[row->slot[i].result.winner & 3]++;
}

void store_candidate_result(deal_result_row* row, possible_card_entry& e, int i, const search_result& res) {
  row->slot[i].result = res;
  if (res.winner != 255) e.winner_count[res.winner & 3]++;
  if (get_log_amount(LOG_PLAY_GENER) >= 4)
    log_message(LOG_PLAY_GENER, "# result for card %s: %s#\n", card_text(e.card), format_search_result(res));
}

// A discard adds nothing, and neither does a card that follows suit when a trump wins the trick,
// because the winning card is then of another suit.
void add_local_trick(search_result* r, int suit, int led_suit, int trump, int winner, int winning_card) {
  if ((suit == led_suit || suit == trump) && card_suit(winning_card) == suit) {
    if (side_of(winner)) r->local_ew++;
    else r->local_ns++;
  }
}

namespace {

// Position of the card in its suit's current state, 0 being the highest; it depends on what is on
// the stack at the time of the call.
int row_of(int card) {
  const suit_state* s = get_psuit_suit_state(peek_psuit(card_suit(card)));
  return s->pos_of_rank[card_rank(card)];
}

// Fits the state_at callback of copies_previous_card; the position is ignored because the state on
// top of the stack already includes the trick so far.
const suit_state* stacked_state(int suit, int) { return get_psuit_suit_state(peek_psuit(suit)); }

// The candidate played and the rest of the deal searched, from the suits on
// the psuit stacks (the trick so far included).
search_result search_candidate_p_q(int card, const possible_card_entry& e) {
  const trick_view* tv = get_trick_view();
  search_control& S = search_state();
  int suit = card_suit(card);
  search_result res;
  memset(&res, 0, sizeof(res));
  // The memset leaves 0, which is a valid seat, so "no winner" has to be set explicitly.
  res.winner = 255;
  S.candidate = card;
  int trick_suit = tv->played ? tv->led_suit : suit;
  first_trick().trick_suit = trick_suit;
  uint16_t before = peek_psuit(trick_suit);
  // The trick is kept in the state of the suit led, so even a discard or a ruff is entered there.
  // The card's own suit is adjusted separately below.
  uint16_t played = psuit_after_play(before, tv->player, card, 0);
  // Copied by value because the state that owns the trick is released below for a completed trick,
  // while t is read until the result is filled.
  simtr t = *get_psuit_suit_state(played)->trick;
  uint16_t after = played;
  bool complete = t.played == 4;
  if (complete) {
    after = psuit_after_own_trick(played);
    release_psuit(played);
    update_scheme_tab(tv->trick, &t, tv->played);
  }
  push_psuit(after);
  bool other_suit = suit != trick_suit;
  // The card also leaves its own suit's state, or the search could play it a second time. This
  // extra push is matched by the conditional pop at the end.
  if (other_suit) push_psuit(psuit_after_card_del(peek_psuit(suit), tv->player, card));
  if (!complete) {
    S.scen_suit = trick_suit;
    build_first_scenarios(&suit_scenarios(trick_suit), &suit_branches(trick_suit), trick_suit, tv->trump,
                          side_of(tv->player));
  }
  reset_tm_select(S.tricks_left + 1);
  selnode* node = nullptr;
  if (complete) {
    // With the trick complete, the next move is the winner's lead to the following trick, hence
    // trick + 1 and position 0.
    if (e.tree_wish && is_select_tree_move(tv->trick + 1, 0, t.winner)) node = new_selnode();
    S.scen_counter = -1;
    trick_pair out = tp_make(0, 0);
    if (S.tricks_left > S.trick_rm_alpha) trump_tricks(t.winner, S.tricks_left, &out);
    calc_scen_tricks(t.winner, S.tricks_left, tp_make(0, 0), &out, selnode_index(node));
    res.sum_ns = out.ns;
    res.sum_ew = out.ew;
    calc_local_tricks(tv->player, card, t.winner, &res);
    // The search covered only the tricks after this one, so the finished trick is added here: with
    // 5 left and a 3-2 split, a trick won by N/S gives 4-2, 6 in all.
    if (side_of(t.winner)) res.sum_ew++;
    else res.sum_ns++;
    add_local_trick(&res, suit, tv->led_suit, tv->trump, t.winner, t.card[t.winner]);
    res.winner = t.winner;
  } else {
    if (e.tree_wish && is_select_tree_move(tv->trick, tv->played + 1, t.leader)) node = new_selnode();
    start_first_scenarios();
    // Many alternatives in the trick: the simulation below plays more simply.
    simul_control* sc = edit_simul_control();
    int level = sc->level;
    int nr = suit_scenarios(trick_suit).count;
    // The steps add up: level 5 becomes 3 with 4 scenarios, 1 with 8, and would be -1 with 16,
    // which is raised to 0. The old level is put back after the search so that the next candidate
    // does not start from the lowered one.
    int lowered = level - (nr > 3 ? 2 : 0) - (nr > 7 ? 2 : 0) - (nr > 15 ? 2 : 0);
    sc->level = lowered < 0 ? 0 : lowered;
    search_first_scenarios(&res, 0, selnode_index(node));
    sc->level = level;
    free_scenarios(&suit_scenarios(trick_suit), &suit_branches(trick_suit));
  }
  res.tree_node = selnode_index(node);
  // Both pushes are undone and their references released, so the next candidate starts from the
  // same four suits.
  if (other_suit) release_psuit(pop_psuit(suit));
  release_psuit(pop_psuit(trick_suit));
  return res;
}

// An abandoned analysis leaves nothing behind: its scenario lists, simulation
// levels, bound stack, suit states and stored positions go, and the deal's
// row and the candidates' counts are as they were before it.
int abandon_analysis(deal_result_row* row, const possible_cards& before) {
  for (int s = 0; s < 4; s++) free_scenarios(&suit_scenarios(s), &suit_branches(s));
  reset_simul_levels();
  clear_simul_actions();
  reset_tm_select(0);
  drop_position_tables();
  memset(row->slot, 0, sizeof(row->slot));
  row->analysed = 0;
  *get_possible_cards() = before;
  // Sets an abandoned analysis apart from the 0 and 1 that old_dcl_tops gives.
  return 2;
}

// Opens the analysis of the deal: the four suits on the psuit stacks, the
// scheme table of the trick and each candidate's row in its suit; false once
// the analysis is abandoned.
bool open_deal_suits(const search_deal* deal, int rows_of[13]) {
  const trick_view* tv = get_trick_view();
  const possible_cards* pc = get_possible_cards();
  const analysis_settings* as = get_analysis_settings();
  search_control& S = search_state();
  open_trick_analysis(deal, tv->trick <= 6, 13 - tv->trick, 3);
  S.alpha_active = 0;
  // Tricks after the current one: 12 in trick 0, none in trick 12. Calls that must include the
  // current trick pass tricks_left + 1.
  S.tricks_left = 12 - tv->trick;
  S.dcl_tricks_before = tv->declarer_tricks;
  first_trick().player = tv->player;
  first_trick().real_played = tv->played;
  first_trick().declaring_side = side_of(tv->declarer);
  first_trick().tricks_needed = tv->contract_level + 6;
  current_trick ct;
  for (int s = 0; s < 4; s++) ct.card[s] = tv->card[s];
  ct.leader = tv->leader;
  ct.winner = tv->winning_seat;
  ct.played = tv->played;
  for (int suit = 3; suit >= 0; suit--) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &deal->row[s][suit];
    push_psuit(psuit_from_hands(suit, rows, tv->played ? &ct : nullptr, tv->suit_flag[suit]));
  }
  // Tested before the states are used. On false the pushed suits are not popped here; both callers
  // respond with drop_position_tables instead.
  if (is_search_abandoned()) return false;
  const suit_state* states[4];
  for (int suit = 0; suit < 4; suit++) states[suit] = get_psuit_suit_state(peek_psuit(suit));
  comp_scheme(deal, S.q_flag, states, as->deal_index);
  // An empty entry gets row 15, which lies outside the positions 0 to 12 of a suit.
  for (int i = 0; i < 13; i++)
    rows_of[i] = pc->entry[i].card == 255 ? 15 : row_of(pc->entry[i].card);
  return true;
}

}  // namespace

// Answers 0 for a searched deal, 1 for one rejected before any candidate was searched, and 2 for
// an abandoned one.
int analyse_trick_p_q(const search_deal* deal) {
  trick_view* tv = get_trick_view();
  possible_cards* pc = get_possible_cards();
  analysis_settings* as = get_analysis_settings();
  deal_result_row* row = get_deal_result_row(as->deal_index);
  search_control& S = search_state();
  // Taken before anything is changed, since the loop below alters low_count, winner_count and
  // equal_mark, and abandoning has to undo all of that.
  const possible_cards before = *pc;
  int rows_of[13];
  if (!open_deal_suits(deal, rows_of)) return abandon_analysis(row, before);
  int dcl_tricks = tv->declarer_tricks;
  int gen = get_log_amount(LOG_PLAY_GENER);
  if (gen >= 4) log_candidate_cards(pc, rows_of);
  row->analysed = 1;
  first_trick().trick_suit = tv->played ? card_suit(tv->card[tv->leader]) : 0;
  set_nr_choices(S.tricks_left + 1, 0);
  bool exact = S.tricks_left <= S.trick_rm_alpha;
  // Called even when exact, where it cannot reject, because it also fills the request flags of all
  // suits that the scenarios use.
  int rejected = old_dcl_tops(exact, S.tricks_left + 1, dcl_tricks);
  if (tv->played == 0 && !exact && get_extra_scenario_count(tv->player) > 0) {
    if (gen >= 4) log_message(LOG_PLAY_GENER, " - no extra first scenarios\n");
    set_nr_choices(S.tricks_left + 1, 1);
  }
  int prev_suit = -1, prev_row = 15;
  for (int i = 0; !rejected && i < 13 && !is_search_abandoned(); i++) {
    possible_card_entry& e = pc->entry[i];
    if (e.card == 255) continue;
    int card = e.card, suit = card_suit(card), r = rows_of[i];
    if (gen >= 4) log_message(LOG_PLAY_GENER, "# analysing card %s #\n", card_text(card));
    clear_branch_mark();
    select_scheme_tab();
    if (r > get_psuit_lowest_high(peek_psuit(suit))) e.low_count++;
    // Asked for every candidate reached, since on deal 0 the call also sets the equal mark that
    // later deals rely on.
    bool copy = copies_previous_card(i, suit, r, prev_suit, prev_row, e, stacked_state);
    prev_suit = suit;
    prev_row = r;
    if (copy) copy_previous_slot(row, e, i);
    else store_candidate_result(row, e, i, search_candidate_p_q(card, e));
  }
  // Equal cards of this deal: a card cannot do better than the one examined before it.
  if (!rejected && !is_search_abandoned() && tv->trick < (tv->sees_all_hands ? 6 : 7))
    correct_equal_card_results(as->deal_index, 0);
  // After an abandoned search the stacks may not be balanced, so they are not popped;
  // abandon_analysis drops the tables as a whole.
  if (!is_search_abandoned())
    for (int suit = 3; suit >= 0; suit--) release_psuit(pop_psuit(suit));
  // Gives back the one step by which the limit was lowered. It stands before the abandoned return
  // so that the next deal starts from the old limit either way.
  if (S.lowered) {
    S.trick_rm_alpha++;
    S.lowered = 0;
  }
  row->work_count = S.work_count;
  if (is_search_abandoned()) return abandon_analysis(row, before);
  if (gen >= 2) log_deal_tricks(as->deal_index, rejected);
  if (!rejected) recalc_deal_results(as->deal_index, 0);
  return rejected;
}

void prepare_trick_p_q(const search_deal* deal) {
  possible_cards* pc = get_possible_cards();
  int rows_of[13];
  if (!open_deal_suits(deal, rows_of)) {
    drop_position_tables();
    return;
  }
  int prev_suit = -1, prev_row = 15;
  for (int i = 0; i < 13; i++) {
    possible_card_entry& e = pc->entry[i];
    if (e.card == 255) continue;
    int suit = card_suit(e.card);
    // The answer is ignored; the call is made for the equal mark it leaves in the entry, which it
    // sets only on deal 0.
    copies_previous_card(i, suit, rows_of[i], prev_suit, prev_row, e, stacked_state);
    prev_suit = suit;
    prev_row = rows_of[i];
  }
  for (int suit = 3; suit >= 0; suit--) release_psuit(pop_psuit(suit));
}
