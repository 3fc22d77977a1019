// The play engine's entry for a card: a lesson card, the opening lead, a
// forced card, or the analysis of generated deals by the search, averaged
// per candidate and corrected by the plausibility stages. A check of the
// user's card, a hand evaluation or a claim check runs the same analysis and
// keeps its findings in the user play info.
#include <cstring>
#include <utility>

#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_start.h"
#include "core/pools.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "files/lessons.h"
#include "play/deal_batch.h"
#include "play/deal_checks.h"
#include "play/opening_lead.h"
#include "play/plausibility.h"
#include "play/driver_steps.h"
#include "play/hidden_hands.h"
#include "play/play_context.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/result_summary.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "play/views.h"
#include "search/search.h"

static_assert(sizeof(hand_set) == sizeof(search_deal), "a generated deal is the search's deal");

namespace {

int g_attempt_cap = 2000;
bool g_cut_short = false;
card_progress_hook g_progress_hook = nullptr;

search_deal* as_search(hand_set* h) { return reinterpret_cast<search_deal*>(h); }

bool pref2(uint32_t bit) { return is_pref_flag(1, bit); }

void set_card(hand_set* h, int seat, int card) {
  hand_suit& s = h->suits[seat][card_suit(card)];
  if (!s.held[card_rank(card)]) s.held[card_rank(card)] = 1, s.length++;
}

int count_candidates() {
  const candidate_table* t = get_candidate_table();
  int n = 0;
  for (int i = 0; i < t->count; i++) n += t->row[i].card != 255;
  return n;
}

// --- set-up ---------------------------------------------------------------

void fill_play_context(int seat) {
  play_context* pc = get_play_context();
  memset(pc, 0, sizeof *pc);
  pc->sees_all_hands = is_seat_hand_known(seat) ? 1 : 0;
  pc->me = (byte)seat;
  pc->partner = (byte)((seat + 2) & 3);
  pc->declarer = (byte)get_declarer();
  pc->sim_seat = 255;
  pc->visible_hand = (byte)(seat == get_dummy() ? get_declarer() : get_dummy());
  pc->me_side = seat & 1;
  pc->other_side = 1 - pc->me_side;
  pc->declarer_side = pc->declarer & 1;
  pc->declaring = pc->me_side == pc->declarer_side;
  pc->trump = get_contract_strain();
  pc->trick = get_trick_number();
  pc->trick_copy = *get_trick_record(pc->trick);
  pc->cards_in_trick = 0;
  for (int s = 0; s < 4; s++) pc->cards_in_trick += pc->trick_copy.card[s] != 255;
  pc->leader = (byte)(pc->trick_copy.leader == 255 ? seat : pc->trick_copy.leader);
  pc->winner = pc->leader;
  pc->lead_card = pc->winning_card = 255;
  pc->lead_suit = pc->winning_suit = 255;
  pc->lead_rank = pc->winning_rank = 15;
  if (pc->cards_in_trick) {
    int win = pc->trick_copy.winner;
    pc->winner = (byte)(win >= 0 && win < 4 ? win : pc->leader);
    pc->lead_card = (byte)pc->trick_copy.card[pc->leader];
    pc->winning_card = (byte)pc->trick_copy.card[pc->winner];
    pc->lead_suit = card_suit(pc->lead_card);
    pc->lead_rank = card_rank(pc->lead_card);
    pc->winning_suit = card_suit(pc->winning_card);
    pc->winning_rank = card_rank(pc->winning_card);
  }
  uint8_t suits[4] = {0, 0, 0, 0};
  int card = 255, leader = 255;
  find_last_declarer_lead(&card, &leader, suits);
  pc->last_dcl_suits = suits[0] | suits[1] << 1 | suits[2] << 2 | suits[3] << 3;
  pc->last_dcl_card = card;
  pc->last_dcl_leader = leader;
  pc->plan_horizon = !pc->sees_all_hands && pc->declaring && pc->trick >= 3 && pc->trick <= 10 ? pc->trick + 1 : -1;
  pc->can_follow = pc->cards_in_trick && count_suit_in_hands(seat, pc->lead_suit, false) > 0;
  pc->unchecked_deal = 0;
}

// The search's view of the analysed trick.
void fill_trick_view() {
  const play_context* pc = get_play_context();
  trick_view* tv = &get_search_request()->view;
  memset(tv, 0, sizeof *tv);
  tv->player = tv->plays_for = pc->me;
  tv->partner = pc->partner;
  tv->declarer = pc->declarer;
  tv->my_side = (byte)pc->me_side;
  tv->other_side = (byte)pc->other_side;
  tv->declaring_side = (byte)pc->declarer_side;
  tv->my_side_declares = pc->declaring;
  tv->trump = (byte)pc->trump;
  tv->trick = (byte)pc->trick;
  for (int s = 0; s < 4; s++) tv->card[s] = (byte)pc->trick_copy.card[s];
  tv->leader = pc->leader;
  tv->winning_seat = pc->winner;
  tv->played = (byte)pc->cards_in_trick;
  tv->led_card = pc->lead_card;
  tv->winning_card = pc->winning_card;
  tv->led_suit = (byte)pc->lead_suit;
  tv->led_rank = (byte)pc->lead_rank;
  tv->winning_suit = (byte)pc->winning_suit;
  tv->winning_rank = (byte)pc->winning_rank;
  tv->holds_led_suit = pc->can_follow;
  tv->sees_all_hands = pc->sees_all_hands;
  tv->last_dcl_lead = (byte)pc->last_dcl_card;
  tv->last_dcl_leader = (byte)pc->last_dcl_leader;
  for (int s = 0; s < 4; s++) tv->suits_led_since[s] = (byte)((pc->last_dcl_suits >> s) & 1);
  tv->contract_level = get_contract_level();
  tv->declarer_tricks = (byte)count_declarer_tricks_before();
  memset(tv->closed, 255, sizeof tv->closed);
  for (int t = 0; t < pc->trick; t++) {
    const TrickRecord* r = get_trick_record(t);
    for (int s = 0; s < 4; s++) tv->closed[t].card[s] = (byte)r->card[s];
    tv->closed[t].leader = (byte)r->leader;
  }
}

bool is_forced(int seat) {
  const play_context* pc = get_play_context();
  if (pc->trick == 12) return true;
  return pc->cards_in_trick > 0 && count_suit_in_hands(seat, pc->lead_suit, false) == 1;
}

void set_up_analysis(int seat) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  hand_set* store = ac->stored_deals;
  int capacity = ac->stored_capacity;
  memset(ac, 0, sizeof *ac);
  int largest = get_largest_3n_limit();
  if (get_play_strength(pc->me_side, 'C')->r > 0 && capacity < largest) {
    mem_free(store);
    store = (hand_set*)mem_alloc(largest * sizeof(hand_set), "cad");
    capacity = largest;
  }
  if (store) memset(store, 0, capacity * sizeof(hand_set));
  ac->stored_deals = store;
  ac->stored_capacity = capacity;
  candidate_table* t = get_candidate_table();
  memset(t, 0, sizeof *t);
  for (int i = 0; i < MAX_CANDIDATES; i++) t->row[i].card = 255;
  int results = get_deal_result_capacity();
  for (int d = 0; d < results; d++) {
    memset(get_deal_result(d), 0, sizeof(deal_result));
    memset(get_result_row(d), 0, sizeof(deal_result_row));
  }
  memset(get_estimate_sums(), 0, ESTIMATE_COUNTERS * sizeof(int16_t));
  reset_estimate_sum();
  for (int suit = 0; suit < 4; suit++) is_suit_settled(suit);
  reset_deal_checks();
  if (!pc->sees_all_hands) save_current_view();
  // Known and unknown cards.
  for (int card = 0; card < 52; card++) {
    int status = get_card_status(card), owner = get_card_owner(card);
    if (status == 'H' && owner < 4) {
      if (owner == seat || owner == pc->visible_hand || pc->sees_all_hands) set_card(&ac->known, owner, card);
      else if (ac->n_unknown < 26) ac->unknown_cards[ac->n_unknown++] = (byte)card;
    }
  }
  if (!has_play_start()) {
    ac->start_known = ac->known;
    for (int card = 0; card < 52; card++) {
      int status = get_card_status(card), owner = get_card_owner(card);
      if ((status == 'T' || status == 'P') && owner < 4) set_card(&ac->start_known, owner, card);
    }
  }
}

// Candidates: the trump suit first, then by falling weight of the seat's cards.
bool make_candidates(int seat) {
  const play_context* pc = get_play_context();
  int weight[4] = {0, 0, 0, 0};
  for (int card = 0; card < 52; card++)
    if (get_card_status(card) == 'H' && get_card_owner(card) == seat) weight[card_suit(card)] += card_rank(card) + 10;
  int order[4] = {0, 1, 2, 3};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j + 1 < 4 - i; j++) {
      int a = order[j], b = order[j + 1];
      if (b == pc->trump || (a != pc->trump && weight[a] < weight[b])) order[j] = b, order[j + 1] = a;
    }
  candidate_table* t = get_candidate_table();
  for (int k = 0; k < 4; k++) {
    int suit = order[k];
    if (pc->can_follow && suit != pc->lead_suit) continue;
    for (int rank = 12; rank >= 0; rank--) {
      int card = card_code(rank, suit);
      if (get_card_status(card) == 'H' && get_card_owner(card) == seat && t->count < MAX_CANDIDATES)
        t->row[t->count++].card = (byte)card;
    }
  }
  return t->count > 0;
}

void decide_depth(int check) {
  const play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  int t = pc->trick, level = get_contract_level();
  bool game = level >= 4 || (level == 3 && pc->trump == NOTRUMP);
  bool replay = is_silent_replay();
  if (check == 1 && !replay)
    ac->one_deal = pref2(PF2_WARN_WRONG_DEFENSE) && !pref2(PF2_WARN_WEAK_CARD) && !pref2(PF2_WARN_WRONG_SIGNAL);
  else if (check == 0 && ac->flags.iso_suit)
    ac->one_deal = 1;
  else
    ac->one_deal = check < 2 && ac->flags.all_equiv;
  if (ac->one_deal) return;
  if (t < 11 && (t > 1 || game || get_double_state() > 0 || pc->sees_all_hands)) {
    if (pc->cards_in_trick == 0) {
      ac->deep = 1;
    } else if (!pc->can_follow) {
      bool has_trump = pc->trump < 4 && count_suit_in_hands(pc->me, pc->trump, false) > 0;
      ac->deep = t > 4 || (pc->lead_suit != pc->trump &&
                           (pc->cards_in_trick == 2 || (pc->cards_in_trick == 1 && level >= 5 && has_trump)));
    } else {
      ac->deep = !ac->flags.no_win && !ac->flags.many_high;
    }
    if (check >= 2 && pc->sees_all_hands) ac->deep = 1;
  }
  if (!pc->sees_all_hands && t < 4 && level == 1 && pc->trump < 4) ac->deep = 0;
}

}  // namespace

int decision_deal_count() {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  if (pc->sees_all_hands || ac->one_deal) return 1;
  int n = get_play_strength(pc->me_side, 'C')->deals;
  if (n < 4) n = 4;
  int t = pc->trick;
  if (t > 1) {
    int u = (n + 5) / 10;
    if (u < 1) u = 1;
    int a = (t - 1) * u;
    n += a;
    if (t == 5) n += a / 2;
    if (t >= 6) n += a;
  }
  int limit = get_strength_3n_limit(pc->me_side);
  if (n > limit) n = limit;
  g_attempt_cap = 80 * n < 20000 ? 80 * n : 20000;
  return n;
}

namespace {

// --- the deal loop -----------------------------------------------------------

// The state of the deal loop of one card decision: deals wanted (n, and N
// before the budget's changes), deals done, attempts, deals skipped.
struct deal_loop {
  int seat, check;
  int n, N;
  int done = 0, k = 0, skipped = 0;
  int hidden0, hidden1;
  bool rejected = false, first_check = true, deal_checks = true;
  bool out_of_time = false;  // an analysis stopped at the card's deadline
  // Deals counted as done ahead of their take: the batch in analysis while
  // the next one is generated.
  int ahead = 0;
};

// Deal `index` of the loop is analysed by algorithm r.
bool is_deep_deal(const deal_loop& L, int index) {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  if (!ac->deep) return false;
  return pc->sees_all_hands ? (L.k + 1 == 2 || L.check >= 2) : index % 12 >= 12 - ac->q_depth;
}

// The next attempt: a deal generated as deal index and weighed; answers its
// weight, 0 when it is not taken.
int generate_and_weigh(deal_loop& L, int index, bool deep) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  const char* trace = "";
  if (!pc->sees_all_hands) generate_deal(L.k, L.hidden0, L.hidden1, L.rejected, &trace);
  else ac->deal = ac->known;
  L.k++;
  pc->current_deal = index;
  if (is_gener_on(2)) log_deal_heading(L.seat, L.k, index, deep, trace);
  if (g_attempt_cap >= 10 && L.k % (g_attempt_cap / 10) == 0)
    check_impossible(L.done + L.ahead, L.k - 1, L.N, g_attempt_cap);
  get_deal_result(index)->weight = 100;
  pc->ops = 0;
  if (pc->sees_all_hands) {
    pc->unchecked_deal = 1;
    return 100;
  }
  int w = weigh_deal(L.k == 1 || !L.deal_checks);
  if (w < 25) return 0;
  if (ac->one_deal) w = 100;
  get_deal_result(index)->weight = (int16_t)w;
  pc->unchecked_deal |= !L.deal_checks || !is_item_active(HCP_ITEM);
  return w;
}

// After an attempt (deal: the one analysed, null when it was not taken): its
// scores and statistics (counted: already in them), the candidates dropped
// half-way, the budget's changes and the progress.
void after_deal(deal_loop& L, const hand_set* deal, bool counted = false) {
  const play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  int& n = L.n;
  int& N = L.N;
  int done = L.done, check = L.check;
  if (!L.rejected) {
    score_deal(done);
    if (!counted) add_deal_statistics(reinterpret_cast<const search_deal*>(deal), L.seat);
  } else {
    L.skipped++;
  }
  if (!pc->sees_all_hands) {
    if (L.first_check && n == N && !L.rejected && done >= (N - 1) / 2) {
      int removed = 0, remaining = count_candidates();
      if (check == 0 && !ac->one_deal) remove_from_analyses(done + 1, &removed, &remaining);
      L.first_check = false;
      if (remaining == 1) {
        if (is_gener_on(2)) log_message(LOG_PLAY_GENER, "- stop generating - only one non-equiv card\n");
        n = done + 1;
      } else if (check == 0 && !ac->one_deal && is_every_deal_alike(done + 1)) {
        if (is_gener_on(2)) log_message(LOG_PLAY_GENER, "- stop generating - the same tricks for every card\n");
        n = done + 1;
      } else if ((check == 0 || check == 2 || (check == 1 && is_silent_replay())) && !ac->one_deal) {
        if (get_play_strength(pc->me_side, 'C')->t) budget_middle(0, removed, remaining);
      } else {
        n = done + 1;
      }
    }
    if (n == N && !L.rejected && done == n - 1 && !ac->one_deal) n = N + budget_end(0, N, done + 1, &L.deal_checks);
    if (L.skipped > 49) n--, N--, L.skipped = 0;
  } else if (ac->deep && done == 0 && !L.rejected && !ac->one_deal && check < 2) {
    n = 2;
  }
  if (!L.rejected) {
    L.done++;
    report_card_progress((L.first_check ? 80 : 100) * L.done / (n ? n : 1), L.done, n);
  }
}

bool can_start_beside_first(const deal_loop& L);
void take_first_deal(deal_loop& L, deal_batch& batch);

// One attempt analysed on this thread in the decision's session; deal 0 with
// the first batch started beside it where it may (take_first_deal).
void take_one_deal(deal_loop& L, deal_batch& beside) {
  analysis_context* ac = get_analysis_context();
  bool deep = is_deep_deal(L, L.done);
  int w = generate_and_weigh(L, L.done, deep);
  L.rejected = true;
  if (w) {
    set_play_trace(L.seat, L.done + 1);
    if (L.done == 0 && !deep) {
      fill_deal_request(0, false);
      if (can_start_beside_first(L)) {
        take_first_deal(L, beside);
        return;
      }
    }
    int rc = analyse_deal(L.done, deep);
    if (rc == 3) {
      L.out_of_time = true;
      return;
    }
    L.rejected = rc != 0;
    if (L.rejected) count_item_failure(HCP_ITEM);
  }
  after_deal(L, &ac->deal);
}

// The deals up to the next one that depends on the ones before it (a deal of
// algorithm r, the check half-way, the last deal wanted), at most a batch,
// generated here in turn and started on the pool. Within the batch the
// generator hears only of the deals the weighing rejected, the analysis's
// rejections once the batch is taken. The next batch cannot be generated
// before this one is taken, unless taking it can change nothing the
// generation reads (generate_ahead): an analysis's rejection steers the next
// attempt and counts against the deal checks, and every deal taken adds to
// the split statistics that steer the generator and the deal check once 20
// deals are taken.
void generate_batch(deal_loop& L, deal_batch& batch, bool before_first_deal = false) {
  analysis_context* ac = get_analysis_context();
  batch.drop_deals();
  int first = L.done + L.ahead, middle = (L.N - 1) / 2;
  int limit = deal_batch::kDeals;
  if (L.first_check && L.n == L.N && first <= middle && middle - first + 1 < limit) limit = middle - first + 1;
  while (batch.deal_count() < limit && first + batch.deal_count() < L.n && L.k < g_attempt_cap) {
    int index = first + batch.deal_count();
    if (is_deep_deal(L, index)) break;
    int w = generate_and_weigh(L, index, false);
    L.rejected = w == 0;
    if (w) batch.add_deal(ac->deal, index, w);
    else after_deal(L, nullptr);
    if (is_card_decision_cut_short()) break;
  }
  batch.start(before_first_deal);
}

// Whether the batch after this one may be generated now, while this one is
// analysed: no analysis of the decision rejects a deal, and the deals of this
// one all come before the last deal wanted, so that taking them changes
// nothing but the split statistics, which are counted now (and taken back
// for a deal that is not taken after all). AHEAD_SAFE: they all come before
// the check half-way too. AHEAD_PAST_CHECK: the batch ends with the deal of
// the check, which may end the loop, change the candidates or the limits,
// or make later deals deep: the next batch is generated and started on a
// snapshot of what generating it changes (settle_past_check).
enum ahead_kind { AHEAD_NONE, AHEAD_SAFE, AHEAD_PAST_CHECK };

ahead_kind can_generate_ahead(const deal_loop& L, const deal_batch& batch) {
  int end = L.done + batch.deal_count();
  if (!batch.deal_count() || batch.may_reject() || L.k >= g_attempt_cap) return AHEAD_NONE;
  if (end >= L.n || is_deep_deal(L, end) || is_card_decision_cut_short()) return AHEAD_NONE;
  int middle = (L.N - 1) / 2;
  if (!L.first_check || L.n != L.N || end <= middle) return AHEAD_SAFE;
  return end == middle + 1 ? AHEAD_PAST_CHECK : AHEAD_NONE;
}

// What generating a batch changes beyond the batch itself.
struct generation_snapshot {
  generator_snapshot generator;
  constraint_item items[CONSTRAINT_ITEMS];
  int k, skipped;
  int n, N;              // the deals wanted before the generation
  int n_after, N_after;  // and after it
  int32_t q_depth, current_deal;
  byte deep, unchecked_deal;
  hand_set deal, start_deal;
  int first;  // the batch's first deal; the weights of its deals' slots
  int16_t weight[deal_batch::kDeals];
};

void save_generation(const deal_loop& L, generation_snapshot* s) {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  save_generator(&s->generator);
  memcpy(s->items, get_item_table(), sizeof s->items);
  s->k = L.k, s->skipped = L.skipped;
  s->n = L.n, s->N = L.N;
  s->q_depth = ac->q_depth, s->deep = ac->deep;
  s->current_deal = pc->current_deal, s->unchecked_deal = pc->unchecked_deal;
  s->deal = ac->deal, s->start_deal = ac->start_deal;
  s->first = L.done + L.ahead;
  for (int j = 0; j < deal_batch::kDeals && s->first + j < get_deal_result_capacity(); j++)
    s->weight[j] = get_deal_result(s->first + j)->weight;
}

// The batch generated on the snapshot dropped, the generation put back.
void restore_generation(deal_loop& L, const generation_snapshot& s, deal_batch& batch) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  batch.drop_deals();
  restore_generator(s.generator);
  memcpy(get_item_table(), s.items, sizeof s.items);
  L.k = s.k, L.skipped = s.skipped;
  L.n -= s.n_after - s.n, L.N -= s.N_after - s.N;
  pc->current_deal = s.current_deal, pc->unchecked_deal = s.unchecked_deal;
  ac->deal = s.deal, ac->start_deal = s.start_deal;
  for (int j = 0; j < deal_batch::kDeals && s.first + j < get_deal_result_capacity(); j++)
    get_deal_result(s.first + j)->weight = s.weight[j];
}

// After the batch with the check is taken: the batch generated past it
// stands where the check left the deals wanted and the deep deals as they
// were (its analyses start again where the candidates or the limits
// changed); else it is dropped and the generation put back as it was.
void settle_past_check(deal_loop& L, const generation_snapshot& s, deal_batch& next) {
  const analysis_context* ac = get_analysis_context();
  if (L.n == s.n_after && L.done < L.n && ac->q_depth == s.q_depth && ac->deep == s.deep) {
    if (!next.same_inputs()) next.restart();
    return;
  }
  restore_generation(L, s, next);
}

void count_ahead(deal_loop& L, const deal_batch& batch) {
  for (int j = 0; j < batch.deal_count(); j++)
    add_deal_statistics(reinterpret_cast<const search_deal*>(&batch.deal(j)), L.seat);
  L.ahead = batch.deal_count();
  L.rejected = false;
}

// Takes the batch's deals in their order. A batch counted ahead is taken
// with the deals wanted as they stood when the next batch was generated.
void take_batch(deal_loop& L, deal_batch& batch, int n_before) {
  batch.finish();
  bool counted = L.ahead > 0;
  int dn = L.n - n_before;
  if (counted) L.n -= dn, L.N -= dn;
  int analysed = batch.analysed_count(), j = 0;
  while (j < analysed && (counted || L.done < L.n)) {
    L.rejected = batch.take(j, L.done) != 0;
    const search_deal* deal = reinterpret_cast<const search_deal*>(&batch.deal(j));
    if (L.rejected) {
      count_item_failure(HCP_ITEM);
      if (counted) remove_deal_statistics(deal, L.seat);
    }
    after_deal(L, &batch.deal(j++), counted);
    // Cut short: the deals after the one done are not taken.
    if (L.done > 0 && is_card_decision_cut_short()) break;
  }
  if (counted) {
    for (; j < batch.deal_count(); j++)
      remove_deal_statistics(reinterpret_cast<const search_deal*>(&batch.deal(j)), L.seat);
    L.ahead = 0;
    L.n += dn, L.N += dn;
  }
  batch.drop_deals();
}

// Whether the first batch may be generated and started while deal 0 is
// analysed: the deal is neither the check half-way nor the last wanted, its
// analysis cannot reject it (so the generation after it hears of no
// rejection), and deal 1 is one of the p_q search.
bool can_start_beside_first(const deal_loop& L) {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  if (pc->sees_all_hands || ac->one_deal || !L.first_check || L.n != L.N || L.N < 3) return false;
  if (L.k >= g_attempt_cap || is_deep_deal(L, 1) || is_card_decision_cut_short()) return false;
  return !may_reject_deal(*get_search_request());
}

// Deal 0 (generated, its request filled) analysed here, the first batch
// generated after it and started beside its analysis from its set-up (the
// deal counted into the split statistics ahead); once the deal is taken, the
// batch restarts where the decision's inputs are not those it started with.
// A deal not taken after all drops the batch and puts the generation back.
void take_first_deal(deal_loop& L, deal_batch& batch) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  const hand_set deal = ac->deal;
  const search_deal* first = reinterpret_cast<const search_deal*>(&deal);
  add_deal_statistics(first, L.seat);
  L.ahead = 1;
  L.rejected = false;
  generation_snapshot snapshot;
  save_generation(L, &snapshot);
  int n_before = L.n;
  generate_batch(L, batch, true);
  snapshot.n_after = L.n, snapshot.N_after = L.N;
  L.ahead = 0;
  L.rejected = false;
  // The generation's last deal stays the context's, as after a batch.
  const hand_set last = ac->deal;
  int last_index = pc->current_deal;
  ac->deal = deal;
  pc->current_deal = 0;
  int rc = analyse_deal(0, false);
  ac->deal = last;
  pc->current_deal = last_index;
  if (rc != 0) {
    remove_deal_statistics(first, L.seat);
    restore_generation(L, snapshot, batch);
    if (rc == 3) {
      L.out_of_time = true;
      return;
    }
    L.rejected = true;
    count_item_failure(HCP_ITEM);
    after_deal(L, &deal);
    return;
  }
  // Taken with the deals wanted as they stood before the batch was generated.
  int dn = L.n - n_before;
  L.n -= dn, L.N -= dn;
  after_deal(L, &deal, true);
  L.n += dn, L.N += dn;
  if (!batch.same_inputs()) batch.restart();
}

// Under a think budget a decision stops once its deals so far set the best
// card apart: more deals would spend time without changing the card. Without
// a budget every decision takes all the deals its strength asks for, so that
// its card stays the strength's, on any number of threads.
bool is_settled_under_budget(const deal_loop& L) {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  if (get_think_budget().card_ms <= 0 || L.check != 0 || pc->sees_all_hands || ac->one_deal || L.done >= L.n)
    return false;
  return is_best_set_apart(L.done);
}

int run_p_q_loop(int seat, int n, int check) {
  const play_context* pc = get_play_context();
  const analysis_context* ac = get_analysis_context();
  if (is_gener_on(2))
    log_message(LOG_PLAY_GENER, "---- %s, trick %d, analyse_via_p_q (gen %d, deep %d, q %d)\n", get_seat_name(seat),
                pc->trick + 1, n, ac->deep, ac->q_depth);
  deal_loop L{seat, check, n, n, 0, 0, 0, get_hidden_player(seat, 0), get_hidden_player(seat, 1)};
  deal_batch::open_stream();
  {
    deal_batch batches[2];
    deal_batch *now = &batches[0], *next = &batches[1];
    // A batch generated ahead is taken whatever the loop's test says: the
    // loop would have generated and taken it after the one before.
    while ((L.done < L.n && L.k < g_attempt_cap) || now->started()) {
      // Deal 0 sets up what the deals after it share (equal cards, the scheme
      // table), a deal of algorithm r reads the decision store the ones
      // before it filled: those are analysed here, the others in batches.
      if (now->started() || (!pc->sees_all_hands && !ac->one_deal && L.done > 0 && !is_deep_deal(L, L.done))) {
        if (!now->started()) generate_batch(L, *now);
        int n_before = L.n;
        ahead_kind ahead = can_generate_ahead(L, *now);
        generation_snapshot snapshot;
        if (ahead != AHEAD_NONE) {
          count_ahead(L, *now);
          if (ahead == AHEAD_PAST_CHECK) save_generation(L, &snapshot);
          generate_batch(L, *next);
          if (ahead == AHEAD_PAST_CHECK) snapshot.n_after = L.n, snapshot.N_after = L.N;
        }
        take_batch(L, *now, n_before);
        if (ahead == AHEAD_PAST_CHECK) settle_past_check(L, snapshot, *next);
        std::swap(now, next);
      } else {
        take_one_deal(L, *now);
      }
      // Also after a deal not taken: once a deal is done, no more are looked
      // for; none at all once an analysis ran into the deadline.
      if ((L.done > 0 || L.out_of_time) && is_card_decision_cut_short()) break;
      if (is_settled_under_budget(L)) {
        if (is_gener_on(2)) log_message(LOG_PLAY_GENER, "- stop generating - the best card is set apart\n");
        break;
      }
    }
  }
  deal_batch::close_stream();
  set_play_trace(seat, -1);
  recalc_tree_height(L.done, get_largest_3n_limit());
  close_position_tables(0);
  return L.done;
}

// Results of the decision tree's merge back into the per-deal table.
void take_merged_results(int done) {
  for (int d = 0; d < done; d++) {
    const deal_result_row* row = get_result_row(d);
    deal_result* dr = get_deal_result(d);
    for (int i = 0; i < MAX_CANDIDATES; i++) dr->cand[i] = row->slot[i].result;
  }
  for (int d = 0; d < done; d++) score_deal(d);
}

void fill_info_from_rows(int best) {
  user_play_info* info = get_user_play_info();
  const play_context* pc = get_play_context();
  const candidate_table* t = get_candidate_table();
  if (!info || best >= MAX_CANDIDATES) return;
  const search_result& b = t->row[best].result;
  info->best = pc->me_side ? b.sum_ew : b.sum_ns;
  for (int i = 0; i < MAX_CANDIDATES; i++) {
    info->cards[i] = t->row[i].card;
    if (t->row[i].card == 255) continue;
    const search_result& r = t->row[i].result;
    info->diff[i] = info->best - (pc->me_side ? r.sum_ew : r.sum_ns);
  }
}

}  // namespace

int lower_extreme_weights(int done) {
  const play_context* pc = get_play_context();
  const candidate_table* t = get_candidate_table();
  int best = summarize_candidates(1, done, true, false);
  if (best >= MAX_CANDIDATES) return 0;
  int ref = pc->me_side ? t->row[best].result.sum_ew : t->row[best].result.sum_ns;
  if (is_gener_on(1)) log_message(LOG_PLAY_GENER, "- checking for extremes, ref tricks = %d\n", ref);
  int lowered = 0;
  for (int d = 0; d < done; d++) {
    deal_result* dr = get_deal_result(d);
    int top = 0;
    for (int i = 0; i < t->count; i++)
      if (t->row[i].card != 255) {
        int v = pc->me_side ? dr->cand[i].sum_ew : dr->cand[i].sum_ns;
        if (v > top) top = v;
      }
    int diff = ref - 100 * top;
    if (diff < 0) diff = -diff;
    if (diff <= 100) continue;
    int f = 150 - diff / 2;
    if (f < 10) f = 10;
    int w = dr->weight * f / 100;
    if (is_gener_on(1)) log_message(LOG_PLAY_GENER, "- decreasing weight of deal %d from %d to %d\n", d + 1, dr->weight, w);
    dr->weight = (int16_t)w;
    lowered++;
  }
  return lowered;
}

namespace {

// The fields of the search's sum table in the order of the estimate sums:
// its per-seat and suit counts and top counts, then the remaining record.
int estimate_fields(trick_estimate_table* t, int16_t* field[ESTIMATE_COUNTERS]) {
  int k = 0;
  for (int q = 0; q < 4; q++)
    for (int suit = 0; suit < 4; suit++)
      for (int c = 0; c < 6; c++) field[k++] = &t->count[q][suit][c];
  for (int q = 0; q < 4; q++) field[k++] = &t->tops_i[q];
  for (int q = 0; q < 4; q++) field[k++] = &t->tops_a[q];
  static_assert(ESTIMATE_COUNTERS - ESTIMATE_RECORD == 104, "the search's part of the sums");
  for (int q = 0; q < 4; q++)
    for (int c = 0; c < 3; c++) field[k++] = &t->te[q][c];
  for (int q = 0; q < 4; q++) field[k++] = &t->ruff_plus[q];
  for (int q = 0; q < 4; q++) field[k++] = &t->ruff_trumps[q];
  for (int q = 0; q < 4; q++)
    for (int suit = 0; suit < 4; suit++) field[k++] = &t->max_ruffs[q][suit];
  for (int side = 0; side < 2; side++) {
    field[k++] = &t->trump_tricks[side];
    field[k++] = &t->can_draw[side];
    field[k++] = &t->draw_all[side];
    field[k++] = &t->ruffs_after[side];
    for (int suit = 0; suit < 4; suit++) field[k++] = &t->before_opp[side][suit];
    field[k++] = &t->change_suit[side];
    field[k++] = &t->change_all[side];
  }
  for (int16_t* v : {&t->delta_tricks, &t->ruffs, &t->avoid, &t->should, &t->now, &t->weak, &t->need[0],
                     &t->need[1], &t->need[2], &t->need[3], &t->nr_nt, &t->open_tricks})
    field[k++] = v;
  return k;
}

// The search's sums of the analysed deals as the estimate sums.
void collect_estimate_sums() {
  int16_t* field[ESTIMATE_COUNTERS];
  int n = estimate_fields(get_estimate_sum(), field);
  int16_t* sums = get_estimate_sums();
  memset(sums, 0, ESTIMATE_COUNTERS * sizeof *sums);
  for (int k = 0; k < ESTIMATE_RECORD_START; k++) sums[k] = *field[k];
  int16_t rec[ESTIMATE_RECORD];
  for (int k = ESTIMATE_RECORD_START; k < n; k++) rec[k - ESTIMATE_RECORD_START] = *field[k];
  add_estimate_record(sums + ESTIMATE_RECORD_START, rec);
}

// The values per deal back into the search's table, where the plausibility
// rules read them (the table is cleared with the next decision).
void spread_estimates_per_deal() {
  int16_t* field[ESTIMATE_COUNTERS];
  int n = estimate_fields(get_estimate_sum(), field);
  const int16_t* sums = get_estimate_sums();
  for (int k = 0; k < n; k++) *field[k] = sums[k];
}

int default_mode(int done) {
  if (done < 15) return 1;
  int level = get_contract_level(), strain = get_contract_strain();
  if (get_scoring_kind() == 2 && get_double_state() == 0 &&
      ((level == 2 || level == 4) && (strain == SPADES || strain == HEARTS)))
    return 1;
  if (get_scoring_kind() == 2 && get_double_state() == 0 && level == 3 && strain != SPADES && strain != HEARTS)
    return 1;
  return 4;
}

int choose_after_analysis(int seat, int check, int done) {
  const play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  candidate_table* t = get_candidate_table();
  user_play_info* info = get_user_play_info();
  bool trace = is_gener_on(1);
  int best;
  if (check == 0) {
    best = summarize_candidates(1, done, true, false);
  } else {
    if (trace) log_message(LOG_PLAY_GENER, "= average of %d\n", done);
    best = summarize_candidates(1, done, true, trace);
    fill_info_from_rows(best);
    if (info) info->weak_done = done > 4;
    if (check >= 2) return best;
  }
  int flagged = 0;
  if (done > 20 && pc->trick > 0 && pc->cards_in_trick == 1 && !ac->flags.top_is_me) {
    flagged = lower_extreme_weights(done);
    if (flagged) best = summarize_candidates(1, done, true, false);
  }
  collect_estimate_sums();
  estimates_to_percent(done, get_estimate_sums());
  spread_estimates_per_deal();
  int mode = default_mode(done);
  int m = suit_plausis(done, info, &ac->flags);
  if (m) mode = m;
  if (info) info->defense_done = 1;
  best = summarize_candidates(mode, done, false, false);
  if (best >= MAX_CANDIDATES) return best;
  if (trace) {
    log_message(LOG_PLAY_GENER, "= after plausis for suit: average of %d (flagged %d - mode %d):\n", done, flagged, mode);
    log_message(LOG_PLAY_GENER, "= after plausis for suit: best card %s\n", get_card_text(t->row[best].card));
  }
  int suit = card_suit(t->row[best].card);
  for (int i = 0; i < t->count; i++)
    if (t->row[i].card != 255 && card_suit(t->row[i].card) != suit) t->row[i].card = 255;
  if (count_candidates() > 1) {
    m = card_plausis(count_candidates());
    if (m) mode = m;
  }
  if (check == 1 && pref2(PF2_WARN_WRONG_SIGNAL) && info) info->signal_done = 1;
  if (trace) log_message(LOG_PLAY_GENER, "= average of %d (flagged %d - mode %d):\n", done, flagged, mode);
  (void)seat;
  return summarize_candidates(mode, done, false, trace);
}

void log_user_play_info() {
  const user_play_info* info = get_user_play_info();
  if (!info || !is_log_channel_on(LOG_PLAY_CHECK)) return;
  log_message(LOG_PLAY_CHECK, "-- user_play_info p %c tr %d - best erg %d\n", seat_letter(get_user_play_info_player()),
              info->trick, info->best);
  for (int i = 0; i < MAX_CANDIDATES; i++)
    if (info->cards[i] != 255)
      log_message(LOG_PLAY_CHECK, " - %s  diff: %d  mark: %d (ok %d)\n", get_card_text(info->cards[i]), info->diff[i],
                  info->mark[i], info->ok[i]);
}

// The check's record for the seat's present position, or false when no
// check is needed.
bool reset_check_record(int seat, int check) {
  user_play_info* info = get_user_play_info();
  if (!info) return false;
  if (check == 1 && !is_silent_replay()) {
    bool defender = (seat & 1) == get_defender_side();
    bool weak = pref2(PF2_WARN_WEAK_CARD);
    bool defense = defender && pref2(PF2_WARN_WRONG_DEFENSE);
    bool signal = defender && pref2(PF2_WARN_WRONG_SIGNAL);
    if (!weak && !defense && !signal) return false;
    if (!check_play_info_state(seat) && (!weak || info->weak_done) && (!defense || info->defense_done) &&
        (!signal || info->signal_done))
      return false;
  }
  memset(info, 0, sizeof *info);
  info->player = (byte)seat;
  set_user_play_info_player(seat);
  int t = get_trick_number();
  info->trick = t;
  info->sees_all = is_seat_hand_known(seat);
  info->trick_rec = *get_trick_record(t);
  if (t > 0) info->prev_trick_rec = *get_trick_record(t - 1);
  memset(info->cards, 255, sizeof info->cards);
  return true;
}

int opening_lead(int seat, int check) {
  set_play_trace(seat, -1);
  restore_saved_know(seat);
  lead_candidate table[13];
  int simulate = check == 1 && pref2(PF2_WARN_WRONG_DEFENSE) ? 0 : 1;
  int card = make_attack(seat, simulate, check, table);
  user_play_info* info = get_user_play_info();
  if (check != 0 && info) {
    int m = 1300;
    for (int k = 0; k < 13; k++)
      if (table[k].card != 255 && table[k].sim_tricks < m) m = table[k].sim_tricks;
    for (int k = 0; k < 13; k++) {
      info->cards[k] = (byte)table[k].card;
      info->mark[k] = table[k].meaning;
      info->diff[k] = table[k].sim_tricks - m;
    }
    info->best = 1300 - m;
  }
  return card;
}

int analysed_card(int seat, int check) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  reset_select_tree_counts();
  reset_search_control();
  reset_r_state();
  clear_ds_tables();
  set_ds_horizon(0, 0);
  close_position_tables(0);
  init_position_tables();
  set_play_trace(seat, -1);
  set_up_analysis(seat);
  if (!make_candidates(seat)) {
    log_message(LOG_SYSERR, "generate: no possible card found!\n");
    if (!pc->sees_all_hands) end_silent();
    return 255;
  }
  fill_trick_view();
  first_plausis(check != 0, &ac->flags);
  decide_depth(check);
  int n = decision_deal_count();
  set_analysis_budget(pc->me_side, pc->trick, 0, ac->deep, pc->sees_all_hands);
  const play_strength* st = get_play_strength(pc->me_side, 'C');
  ac->q_depth = st->q;
  if (ac->q_depth > 0) {
    if (ac->q_depth < 8 && pc->trick > 4) ac->q_depth++;
    if (pc->trick > 6 && ac->q_depth < 8) ac->q_depth++;
  }
  int level = get_contract_level();
  bool game = level >= 4 || (level == 3 && pc->trump == NOTRUMP);
  bool use_r = check == 0 && n > 71 && pc->declaring && ac->deep && (game || pc->trick > 3) &&
               (pc->trick > 0 || level > 5) && st->r > 0;
  if (is_gener_on(1)) {
    log_message(LOG_PLAY_GENER, check == 0 ? "find:  " : "check: ");
    log_active_view(LOG_PLAY_GENER);
  }
  ac->r_budget = (int32_t)get_r_budget();
  ac->simul_budget = (int32_t)calc_simul_budget(pc->trick, pc->sees_all_hands);
  int done = use_r ? run_r_schedule(seat, n, check) : run_p_q_loop(seat, n, check);
  if (done == 0 && is_think_time_spent()) {
    // No deal was finished within the budget: the card is the one chosen
    // without analysis.
    if (!pc->sees_all_hands) end_silent();
    if (is_gener_on(1)) log_message(LOG_PLAY_GENER, ">> %s no deal analysed in time\n", get_seat_name(seat));
    return 255;
  }
  take_merged_results(done);
  int best = choose_after_analysis(seat, check, done);
  const candidate_table* t = get_candidate_table();
  int card = 255;
  if (best < MAX_CANDIDATES) {
    if (t->row[best].eq == 1 && best > 0 && t->row[best - 1].card != 255) {
      best--;
      if (is_gener_on(1)) log_message(LOG_PLAY_GENER, "== replacing by equiv card %s\n", get_card_text(t->row[best].card));
    }
    card = t->row[best].card;
  } else if (t->row[0].card != 255) {
    card = t->row[0].card;
  }
  if (!pc->sees_all_hands) end_silent();
  if (is_gener_on(1)) log_message(LOG_PLAY_GENER, ">> %s card = %s\n", get_seat_name(seat), card == 255 ? "--" : get_card_text(card));
  return card;
}

bool owns_card(int seat, int card) {
  return is_card_code(card) && get_card_status(card) == 'H' && get_card_owner(card) == seat;
}

bool is_legal_card(int seat, int card) {
  int suit = 255;
  return card_suit(card) == get_lead_suit() || !has_lead_suit_card(seat, &suit);
}

}  // namespace

// --- the steps shared with the run schedule ---------------------------------

int get_attempt_cap() { return g_attempt_cap; }

bool is_gener_on(int level) { return get_log_amount(LOG_PLAY_GENER) >= level; }

void generate_deal(int attempt, int hidden0, int hidden1, bool last_rejected, const char** trace) {
  analysis_context* ac = get_analysis_context();
  distr(attempt, ac->unknown_cards, ac->n_unknown, hidden0, hidden1, last_rejected, as_search(&ac->known),
        as_search(&ac->deal), as_search(&ac->start_known), as_search(&ac->start_deal), trace);
  restore_current_view();
}

int weigh_deal(bool no_checks) {
  analysis_context* ac = get_analysis_context();
  const play_context* pc = get_play_context();
  if (has_play_start()) return check_equal_card_counts(&ac->deal, &pc->trick_copy);
  return PHE(&ac->deal, &ac->start_deal, pc->me, no_checks, true, nullptr);
}

void fill_search_request(search_request* req, int index) {
  const candidate_table* t = get_candidate_table();
  possible_cards* cards = &req->cards;
  memset(cards, 0, sizeof *cards);
  cards->count = t->count;
  for (int i = 0; i < MAX_CANDIDATES; i++) {
    possible_card_entry& e = cards->entry[i];
    const candidate_row& r = t->row[i];
    e.card = r.card;
    e.equal_mark = (uint16_t)r.eq;
    e.tree_wish = 1;
    for (int s = 0; s < 4; s++) e.winner_count[s] = (uint16_t)r.win[s];
    e.low_count = (uint16_t)r.low;
  }
  analysis_settings* as = &req->settings;
  as->origin = 2;
  as->deals = get_largest_3n_limit();
  as->deal_index = index;
  as->deadline_ns = get_think_deadline();
  fill_search_tables(req);
}

void fill_deal_request(int index, bool deep) {
  analysis_context* ac = get_analysis_context();
  search_request* req = get_search_request();
  fill_search_request(req, index);
  req->deal = *as_search(&ac->deal);
  req->engine = deep ? ENGINE_R : ENGINE_P_Q;
  req->rows = get_result_row(0);
  req->row_count = get_deal_result_capacity();
}

int analyse_deal(int index, bool deep) {
  analysis_context* ac = get_analysis_context();
  candidate_table* t = get_candidate_table();
  search_request* req = get_search_request();
  possible_cards* cards = &req->cards;
  fill_deal_request(index, deep);
  deal_result_row* row = get_result_row(index);
  memset(row->slot, 0, sizeof row->slot);
  row->weight = (uint16_t)get_deal_result(index)->weight;
  search_answer answer = analyse_request(*req, current_search_session());
  *cards = answer.cards;
  int rc = answer.status;
  for (int i = 0; i < MAX_CANDIDATES; i++) {
    const possible_card_entry& e = cards->entry[i];
    candidate_row& r = t->row[i];
    r.eq = (int16_t)e.equal_mark;
    for (int s = 0; s < 4; s++) r.win[s] = (int16_t)e.winner_count[s];
    r.low = (int16_t)e.low_count;
  }
  deal_result* dr = get_deal_result(index);
  for (int i = 0; i < MAX_CANDIDATES; i++) dr->cand[i] = row->slot[i].result;
  play_context* pc = get_play_context();
  pc->ops = (int32_t)row->work_count;
  if (deep) ac->r_ops += pc->ops;
  else ac->pq_ops += pc->ops;
  if (!rc) {
    if (deep) ac->r_deals++;
    else ac->pq_deals++;
  }
  return rc;
}

void score_deal(int index) {
  const play_context* pc = get_play_context();
  const candidate_table* t = get_candidate_table();
  deal_result* dr = get_deal_result(index);
  int before = count_declarer_tricks_before();
  for (int i = 0; i < t->count; i++) {
    if (t->row[i].card == 255) continue;
    int tricks = before + (pc->declarer_side ? dr->cand[i].sum_ew : dr->cand[i].sum_ns);
    if (tricks < 0 || tricks > 13) {
      log_message(LOG_SYSERR, "\ninv nr_tricks_dcl %d\n", tricks);
      tricks = tricks < 0 ? 0 : 13;
    }
    dr->cand[i].score = get_tricks_score(tricks);
  }
}

void log_deal_heading(int seat, int attempt_label, int index, bool deep, const char* trace) {
  log_message(LOG_PLAY_GENER, "\n===== %s (trick %d)  generated %02d (p%02d)  depth %s =====\n%s", get_seat_name(seat),
              get_play_context()->trick + 1, attempt_label, index + 1,
              deep ? format_r_budget() : format_search_depth(), trace ? trace : "");
}

// --- the entry ----------------------------------------------------------------

void cut_card_decision_short() { g_cut_short = true; }
bool is_card_decision_cut_short() { return g_cut_short || is_think_time_spent(); }
void set_card_progress_hook(card_progress_hook hook) { g_progress_hook = hook; }

void report_card_progress(int percent, int done, int of) {
  set_progress(percent, done, of);
  if (g_progress_hook && g_progress_hook()) g_cut_short = true;
}

void find_card(int seat, int hint, int check) {
  log_message(LOG_PLAY_CHECK, "\n====>> find_card %c (hint %d check %d) <<====\n", seat_letter(seat), hint, check);
  g_cut_short = false;
  start_think_clock(THINK_CARD);
  if (check != 0 && !reset_check_record(seat, check)) {
    log_message(LOG_PLAY_CHECK, " -- no check done\n");
    return;
  }
  if (is_gener_on(1)) log_message(LOG_PLAY_GENER, "\n");
  set_active_player(seat, 13);
  select_param_side(seat & 1);
  int card = 255;
  bool decided = false;
  if (check == 0 && hint == 0) {
    int given = 255, verdict = VERDICT_OK;
    const char* text = nullptr;
    if (is_instruct_play(&given, &verdict, &text) && given != 255) {
      log_message(LOG_PLAY_CHECK, " - card %s from instruct\n", get_card_text(given));
      if (owns_card(seat, given)) card = given, decided = true;
      else log_message(LOG_PLAY_CHECK, " - not card owner!\n");
    }
  }
  if (!decided && get_trick_number() == 0 && get_trick_position() == 0 &&
      get_current_trick_card(get_trick_leader()) == 255) {
    card = opening_lead(seat, check);
    decided = true;
  }
  if (!decided) {
    fill_play_context(seat);
    if (!(is_forced(seat) && check < 2)) card = analysed_card(seat, check);
  }
  if (!owns_card(seat, card) || (hint == 0 && !is_legal_card(seat, card))) card = pick_default_card(seat);
  if (hint == 0) play_card(card, true);
  else set_proposed_card(card);
  if (check != 0) log_user_play_info();
}
