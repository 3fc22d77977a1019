// The frame of the plausibility rules: the work area, the per-candidate
// modification lists, the weighting of a correction by the number of deals
// and the progress of the play, the conversion into score changes, the
// trace switches and the three stages the play driver calls.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/tricks.h"
#include "play/hidden_hands.h"
#include "play/play_params.h"
#include "play/plausibility.h"
#include "play/strength.h"
#include "play/views.h"
#include "search/search.h"

namespace {

// Gathers corrections to the candidate cards in one shared work area and turns their sums into
// score changes. The first stage clears the area, estimates the suits from the current view and
// sets decision flags. The suit stage refills the estimates from the generated deals where it has
// statistics, records the number of deals, lets the rules add corrections and converts them. The
// card stage adds to the same sums and converts again, so it depends on the deal count and
// estimates left by the suit stage. The rules reach the area through the getters and adders below.
plausi_area* area = nullptr;
play_trace_switches trace;

bool usable(const candidate_table* t, int i) { return i >= 0 && i < t->count && t->row[i].card != NONE; }

// A full list drops the entry with a log line, but the callers still add the value to the row's
// sum, so the limit shortens the trace and leaves the score unaffected.
void append_mod(plausi_mod* list, byte* count, int value, const char* reason) {
  if (*count >= PLAUSI_MODS) {
    log_message(LOG_SYSERR, "plausi - too many modifications - %s\n", reason);
    return;
  }
  list[*count].value = value;
  list[*count].reason = reason;
  (*count)++;
}

// Rounded to the nearest integer, halves away from zero.
int divide_rounded(int a, int b) { return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b); }

// Score of D / 100 declarer tricks, linear between the whole tricks.
int interpolated_score(int D) {
  // D 950 gives q 9 and f 50, the midpoint between the scores for nine and ten tricks. The final
  // division truncates toward zero.
  int q = D / 100, f = D % 100;
  return (get_tricks_score(q) * (100 - f) + get_tricks_score(q + 1) * f) / 100;
}

// Sets at most one of all_equiv, no_win and many_high, testing them in that order and leaving at
// the first that applies. It reads the suit led from the estimates, so fill_suit_estimates must
// have run.
void first_stage_following(const play_context* pc, const candidate_table* ct, decision_flags* flags) {
  const suit_estimate& e = area->est[pc->lead_suit];
  flags->top_is_me = e.top_sure_holder[0] == pc->me;
  // seq counts the seat's cards from its highest down with no outstanding card of another hand
  // between them. When it equals the number of candidates, the choice of card makes no difference
  // to the trick.
  if (ct->count == e.seq) {
    if (trace.check[1]) log_message(LOG_PLAY_CHECK, "- all cards are equiv\n");
    flags->all_equiv = 1;
    return;
  }
  int first = -1;
  for (int i = 0; i < ct->count && first < 0; i++)
    if (usable(ct, i) && card_beats(pc->winning_card, ct->row[i].card)) first = i;
  if (first < 0) {
    if (trace.check[1]) log_message(LOG_PLAY_CHECK, "- no card can win\n");
    flags->no_win = 1;
    return;
  }
  auto ours = [&](int k) { return e.top_sure_holder[k] == pc->me || e.top_sure_holder[k] == pc->partner; };
  // sum holds ten for each card of the suit still out, so 90 means nine cards. Two touching cards
  // are enough with at most nine out or in fourth hand; otherwise it takes three, or the top
  // places surely held by the two partners.
  bool many = e.seq >= 3 || (e.seq == 2 && (e.sum <= 90 || pc->cards_in_trick == 3)) ||
              (ours(0) && ours(1) && (e.sum <= 90 || ours(2)));
  if (!many) return;
  if (trace.check[1]) log_message(LOG_PLAY_CHECK, "- many high (or equiv) cards\n");
  flags->many_high = 1;
  if (pc->cards_in_trick >= 2 && pc->winner == pc->partner) {
    // The bar for partner's card is the fourth highest outstanding rank with four or more cards
    // out and the third highest with exactly three. With fewer, 15 switches the test off, since it
    // is above any rank.
    int x = e.sum >= 40 ? e.top_rank[3] : (e.sum == 30 ? e.top_rank[2] : 15);
    if (x != 15 && pc->winning_rank >= x) {
      if (trace.check[1]) log_message(LOG_PLAY_CHECK, "-- pa has played high\n");
      flags->many_high = 0;
    }
  } else if (pc->cards_in_trick == 1) {
    for (int k = 0; k < 3; k++)
      if (e.top_sure_holder[k] == pc->partner) {
        if (trace.check[1]) log_message(LOG_PLAY_CHECK, "-- pa can also win\n");
        flags->many_high = 0;
        break;
      }
  }
}

// The declaring side's marks while its planning horizon is active.
void declarer_marks(const play_context* pc, candidate_table* ct) {
  // count is the number of sure top cards in the seat's own hand, taken from the unbroken run of
  // tops held by the two partners in suits where both have length. best_suit is the last suit that
  // added to it.
  int count = 0, best_suit = NONE;
  auto ours = [&](int seat) { return seat == pc->me || seat == pc->partner; };
  for (int s = 0; s < 4; s++) {
    const suit_estimate& e = area->est[s];
    if (e.exp_len[pc->me] <= 0 || e.exp_len[pc->partner] <= 0) continue;
    for (int k = 0; k < 5 && ours(e.top_sure_holder[k]); k++)
      if (e.top_sure_holder[k] == pc->me) {
        count++;
        best_suit = s;
      }
  }
  // Lengths are in tenths of a card, so the seat's trumps must exceed the longest likely opposing
  // holding by half a card. Adding 2 means count can no longer be 1, which turns off the marks for
  // a lead.
  if (pc->trump < 4 && area->est[pc->trump].side_max_high[pc->other_side] + 5 <= area->est[pc->trump].exp_len[pc->me])
    count += 2;
  for (int i = 0; i < ct->count; i++) {
    if (!usable(ct, i)) continue;
    int s = card_suit(ct->row[i].card), r = card_rank(ct->row[i].card);
    const suit_estimate& e = area->est[s];
    auto at = [&](int k) { return e.top_rank[k] == r; };
    auto mine = [&](int k) { return e.top_holder[k] == pc->me; };
    auto us = [&](int k) { return ours(e.top_holder[k]); };
    bool sel = false;
    if (pc->cards_in_trick == 0) sel = count == 1 && s == best_suit;
    if (pc->cards_in_trick == 2 && pc->can_follow) {
      // Third hand holds the top card, the next is not with its side, and the side has the third
      // or fourth, as with ace and queen when the king is missing. The cards at those places are
      // marked. The next line tests the same pattern one place lower, with the top card missing as
      // well.
      if (mine(0) && !us(1) && (us(2) || us(3))) sel = at(0) || at(2) || at(3);
      if (!us(0) && mine(1) && !us(2) && (us(3) || us(4))) sel = sel || at(1) || at(3) || at(4);
    }
    if (sel) ct->row[i].sel = 1;
  }
}

// Top tricks of each suit and the general estimations.
void general_estimations(const play_context* pc, const candidate_table* ct) {
  // Fills tt and pt for each suit in hundredths of a trick, caps them, adds them up into the
  // side's top tricks, and derives from that the tricks to aim for. The loop over the candidates
  // needs their search results to be in place.
  int me = pc->me, my = pc->me_side, their = pc->other_side;
  area->top = 0;
  for (int s = 3; s >= 0; s--) {
    suit_estimate& e = area->est[s];
    auto leading_tops = [&]() {
      int t = 0;
      while (t < 4 && e.top_side[t] == my) t++;
      return t * 100;
    };
    e.tt = e.pt = 0;
    if (e.exp_len[me] < 1) {
      // With no card of the suit in hand, its top tricks count only when the search's figure for
      // partner exceeds 90 and the highest card is on the side.
      if (suit_extra_of(pc->partner, s) > 90 && e.top_side[0] == my) e.tt = leading_tops();
    } else {
      // The candidate with the largest local trick figure for the side stands for the whole suit;
      // -1 means no usable candidate in it, and then tt and pt stay 0.
      int best = -1;
      for (int i = 0; i < ct->count; i++)
        if (usable(ct, i) && card_suit(ct->row[i].card) == s &&
            (best < 0 || side_loc(ct->row[i], my) > side_loc(ct->row[best], my)))
          best = i;
      if (best >= 0) {
        e.pt = side_loc(ct->row[best], my);
        int r = side_loc(ct->row[best], their);
        if (e.pt < 1 || e.top_side[0] != my) {
          e.tt = 0;
        } else if (r < 10) {
          e.tt = e.pt;
          // The opponents' expected share is below a tenth of a trick here, but a gap in the tops
          // limits what can be cashed at once. With the second place not on the side and an
          // opponent possibly holding more than 1.4 cards, tt becomes one trick; the next two
          // cases do the same after two and three tops.
          if (e.top_side[1] != my && e.side_max_higher[their] > 14)
            e.tt = 100;
          else if (e.top_side[1] == my && e.top_side[2] != my && e.pt > 200 && e.side_max_higher[their] > 24)
            e.tt = 200;
          else if (e.top_side[1] == my && e.top_side[2] == my && e.top_side[3] != my && e.pt > 300 &&
                   e.side_max_higher[their] > 34)
            e.tt = 300;
        } else {
          e.tt = leading_tops();
        }
      }
    }
    // A suit cannot give more tricks than the longer hand has cards: an expected length of 30
    // tenths allows 300 hundredths.
    if (e.tt > 10 * e.side_max_exp[my]) e.tt = 10 * e.side_max_exp[my];
    if (pc->trump < 4 && s != pc->trump) {
      // In a side suit, an opponent who may hold a trump is assumed to ruff once his own cards run
      // out. His low length estimate is the limit, so 20 tenths caps tt and pt at 200; 1300 stands
      // for no limit.
      int m = 1300;
      for (int q : {next_seat(me), previous_seat(me)})
        if (area->est[pc->trump].high_len[q] > 0 && 10 * e.low_len[q] < m) m = 10 * e.low_len[q];
      if (e.tt > m) e.tt = m;
      if (e.pt > m) e.pt = m;
    }
    area->top += s == pc->trump ? e.pt : e.tt;
  }
  int T = tops_i_of(me);
  // On lead the declaring side takes the smaller of the sum over the suits and the search's own
  // figure. In other positions the search's figure replaces the sum.
  if (pc->declaring && pc->cards_in_trick == 0)
    area->top = area->top < T ? area->top : T;
  else
    area->top = T;
  area->best = area->trump_best = area->not_trump_best = 0;
  area->loc = 0;
  for (int i = 0; i < ct->count; i++) {
    if (!usable(ct, i)) continue;
    int v = side_sum(ct->row[i], my);
    if (v > area->best) area->best = v;
    int& part = card_suit(ct->row[i].card) == pc->trump ? area->trump_best : area->not_trump_best;
    if (v > part) part = v;
    if (pc->can_follow && side_loc(ct->row[i], my) > area->loc) area->loc = side_loc(ct->row[i], my);
  }
  // When the needed number is already reached or more than the tricks left, the aim is one trick
  // beyond the tops, which also keeps cash off. Otherwise, needed 3 against a top of 299 gives
  // want 300, and the slack of 2 on the next line still turns cash on.
  area->want = area->needed < 1 || area->needed > area->open ? area->top + 100 : area->needed * 100;
  area->cash = area->want <= area->top + 2;
}

void trace_estimations(const play_context* pc, const candidate_table* ct) {
  if (!trace.check[2]) return;
  log_message(LOG_PLAY_CHECK, "- general estimations\n");
  log_suit_trick_counts(LOG_PLAY_CHECK, get_estimate_sum(), 1);
  for (int s = 3; s >= 0; s--)
    log_message(LOG_PLAY_CHECK, " %c: tt %d pt %d ", strain_letter(s), area->est[s].tt, area->est[s].pt);
  log_message(LOG_PLAY_CHECK, "\n- tricks: open %d  needed %d  want(*100) %d - cash %d\n", area->open, area->needed,
              area->want, area->cash);
  log_message(LOG_PLAY_CHECK, "        : best %d  trump %d  not_trump %d, top %d, loc %d\n", area->best,
              area->trump_best, area->not_trump_best, area->top, area->loc);
  log_message(LOG_PLAY_CHECK, "- card specifics:\n");
  for (int i = 0; i < ct->count; i++) {
    if (!usable(ct, i)) continue;
    const candidate_row& r = ct->row[i];
    log_message(LOG_PLAY_CHECK, " %s eq %d low %d, win %d %d %d %d, vari %d, goal %d, sel %d\n",
                get_card_text(r.card), r.eq, r.low, r.win[0], r.win[1], r.win[2], r.win[3], r.vari, r.goal, r.sel);
    log_message(LOG_PLAY_CHECK, "    avg: %s\n", format_search_result(r.result));
  }
  (void)pc;
}

// The signal record of the defenders' suits and the marks of the user's check.
void defender_signals(const play_context* pc, const candidate_table* ct, user_play_info* info) {
  for (int s = 0; s < 4; s++) {
    suit_estimate& e = area->est[s];
    // A defender who can follow signals in the suit led alone, so the other suits are passed over,
    // as are suits without a sure card.
    if (!e.my_sure_count || (pc->can_follow && s != pc->lead_suit)) continue;
    hand_suit holding{};
    for (int r = 0; r < 13; r++)
      if (e.my_sure[r]) {
        holding.held[r] = 1;
        holding.length++;
      }
    signal_targets targets{NONE, NONE, NONE, 0, 12};
    mark_suit_conv(pc->me, s, pc->trick, pc->cards_in_trick, &holding, e.meaning, e.strength, &targets);
    e.pref_suit[0] = (byte)targets.high_suit;
    e.pref_suit[1] = (byte)targets.low_suit;
  }
  if (!info) return;
  // The mark is looked up by the candidate's suit and rank in the meanings filled above, so this
  // loop has to come after mark_suit_conv.
  for (int i = 0; i < ct->count && i < 13; i++)
    if (usable(ct, i)) info->mark[i] = area->est[card_suit(ct->row[i].card)].meaning[card_rank(ct->row[i].card)];
}

}  // namespace

// The deal count is copied while the other state is reached through pointers, so a context built
// before the suit stage stores its number keeps the old count.
rule_context make_rule_context() {
  rule_context c;
  c.pc = get_play_context();
  c.ct = get_candidate_table();
  c.a = get_plausi_area();
  c.me = c.pc->me;
  c.pa = c.pc->partner;
  c.lho = next_seat(c.me);
  c.rho = previous_seat(c.me);
  c.my = c.pc->me_side;
  c.their = c.pc->other_side;
  c.L = c.pc->lead_suit;
  c.n = c.a->n_deals;
  return c;
}

plausi_area* get_plausi_area() {
  if (!area) area = (plausi_area*)mem_alloc(sizeof(plausi_area), "plausi");
  return area;
}

// The choice between view and deal statistics survives the clearing, because fill_suit_estimates
// reads it right afterwards. Everything else goes, including n_deals, info and flags, so these
// must be set after the call. The sums in the candidate table are not touched.
void clear_plausi_area() {
  plausi_area* a = get_plausi_area();
  byte current = a->freq_current;
  memset(a, 0, sizeof *a);
  a->freq_current = current;
}

// The value is a total over all deals, since the conversion divides the sum by their number; the
// weight functions below already return such totals. A candidate index outside 0..12 is ignored.
void add_plausi(int cand, int value, const char* reason) {
  candidate_table* ct = get_candidate_table();
  if (cand < 0 || cand >= 13) return;
  append_mod(area->mods[cand], &area->mod_count[cand], value, reason);
  ct->row[cand].plausi[get_play_context()->me_side] += value;
}

// Local corrections go to a list and sum of their own, which convert_plausi_to_score does not
// read.
void add_loc_plausi(int cand, int value, const char* reason) {
  candidate_table* ct = get_candidate_table();
  if (cand < 0 || cand >= 13) return;
  append_mod(area->loc_mods[cand], &area->loc_count[cand], value, reason);
  ct->row[cand].loc_plausi[get_play_context()->me_side] += value;
}

int scaled_weight(int weight) {
  int n = area ? area->n_deals : 0;
  int w = weight * n;
  // Per deal, a correction counts more with few deals and less with many. Weight 10 gives 86
  // instead of 80 for 8 deals, exactly 240 for 24, and 761 instead of 1000 for 100. From 72 deals
  // on the reduction stays at 24 percent, so the two branches meet without a jump.
  int f = get_play_context()->sees_all_hands || n >= 73 ? -48 : 24 - n;
  int v = w + (f * w + 100) / 200;
  if (w > 0 && v < 0) return 0;
  if (w < 0 && v > 0) return 0;
  return v;
}

// Full weight up to start_trick, then a linear fade to zero at end_trick. With start 2 and end 6,
// trick 3 keeps (300 + 2) / 4 = 75 percent. The span cannot be zero, because a trick after the
// start and before the end implies a positive distance.
int fading_weight(int weight, int start_trick, int end_trick) {
  int trick = get_play_context()->trick;
  if (trick >= end_trick) return 0;
  int v = scaled_weight(weight);
  if (trick > start_trick) {
    int span = end_trick - start_trick;
    v = v * (((end_trick - trick) * 100 + span / 2) / span) / 100;
  }
  return v;
}

// Works from the accumulated sum and assigns the result, so a second call after more corrections
// replaces the first score instead of adding to it.
void convert_plausi_to_score() {
  const play_context* pc = get_play_context();
  candidate_table* ct = get_candidate_table();
  int n = area->n_deals;
  // Without an analysed deal there is nothing to weigh: the scores stay.
  if (n <= 0) return;
  int a = count_declarer_tricks_before();
  bool declaring = pc->declaring;
  for (int i = 0; i < ct->count; i++) {
    if (!usable(ct, i)) continue;
    int p = ct->row[i].plausi[pc->me_side];
    if (!p) continue;
    // b is the average correction per deal in hundredths of a trick.
    int b = divide_rounded(p, n);
    long long c = 0, total = 0;
    for (int k = n > 8 ? 1 : 0; k < n; k++) {
      const deal_result* dr = get_deal_result(k);
      int e = dr->weight;
      total += e;
      if (!b) continue;
      int d = side_sum(dr->cand[i], pc->declarer_side);
      // The correction moves the declarer's trick count, up for the declaring side and down for
      // the defenders. With 3 tricks before, 6 in the deal and b 40, the declarer gets D 940: 60
      // percent of the score for nine tricks and 40 percent of that for ten.
      int D = (a + d) * 100 + (declaring ? b : -b);
      c += (long long)e * (interpolated_score(D) - dr->cand[i].score);
    }
    if (b) {
      c += c < 0 ? -(total / 2) : total / 2;
    } else {
      // The correction rounded to zero but was not zero, so the candidate still gets one score
      // point per unit of deal weight in the right direction. That keeps small corrections able to
      // separate equal cards.
      bool up = (declaring && p > 0) || (!declaring && p < 0);
      c = up ? total : -total;
    }
    ct->row[i].plausi_score = (int32_t)c;
  }
}

void print_plausis() {
  const candidate_table* ct = get_candidate_table();
  for (int i = 0; i < ct->count; i++) {
    if (!usable(ct, i)) continue;
    log_message(LOG_PLAY_CHECK, " %s %s\n", get_card_text(ct->row[i].card), format_search_result(ct->row[i].result));
    log_message(LOG_PLAY_CHECK, "    mod:  sum ");
    for (int k = 0; k < area->mod_count[i]; k++) {
      log_message(LOG_PLAY_CHECK, " (%s):%d ", area->mods[i][k].reason, area->mods[i][k].value);
      if (k == 1 && area->mod_count[i] > 2) log_message(LOG_PLAY_CHECK, "\n\t");
    }
    log_message(LOG_PLAY_CHECK, "  loc ");
    for (int k = 0; k < area->loc_count[i]; k++)
      log_message(LOG_PLAY_CHECK, " (%s):%d ", area->loc_mods[i][k].reason, area->loc_mods[i][k].value);
    log_message(LOG_PLAY_CHECK, "\n");
  }
}

void store_card_value(int cand, int value) {
  if (area->info && cand >= 0 && cand < 13) area->info->ok[cand] = (int16_t)value;
}

void add_estimate_record(int16_t* sum, const int16_t* record) {
  for (int i = 0; i < ESTIMATE_RECORD; i++) sum[i] = (int16_t)(sum[i] + record[i]);
}

// Another seat than the monitored one switches all traces off. Another deal switches off the idea
// traces and holds the generation trace to level 2, while the check trace ignores the deal. A deal
// of -1 on either side matches any deal.
int set_play_trace(int seat, int deal) {
  int monitor_seat = get_monitor_seat(), monitor_deal = get_monitor_deal();
  bool excluded = monitor_seat != NONE && monitor_seat != seat;
  bool matches = monitor_deal == -1 || deal == -1 || monitor_deal == deal;
  int idea = get_log_amount(LOG_PLAY_IDEA), gener = get_log_amount(LOG_PLAY_GENER),
      check = get_log_amount(LOG_PLAY_CHECK);
  if (!matches && gener > 2) gener = 2;
  memset(&trace, 0, sizeof trace);
  for (int k = 1; k <= 6; k++) trace.idea[k] = !excluded && matches && idea > k - 1;
  for (int k = 1; k <= 8; k++) trace.gener[k] = !excluded && gener >= k;
  for (int k = 1; k <= 4; k++) trace.check[k] = !excluded && check > k - 1;
  return trace.idea[1] ? idea : 0;
}

const play_trace_switches* get_play_trace() { return &trace; }

// Row 0 is not searched. An unknown name gives 0, which a caller cannot tell from a parameter set
// to 0.
int plausi_param(const char* name) {
  for (int id = 1; id < PLAY_PARAM_ROWS; id++)
    if (!strcmp(get_play_param_row(id)->name, name)) return get_p_param(id);
  return 0;
}

void first_plausis(int check, decision_flags* flags) {
  const play_context* pc = get_play_context();
  candidate_table* ct = get_candidate_table();
  if (trace.check[1]) log_message(LOG_PLAY_CHECK, "--- first plausis ---\n");
  // The flag must be reset before clearing, since clear_plausi_area keeps it; otherwise the
  // estimates could come from statistics of an earlier decision.
  get_plausi_area()->freq_current = 0;
  clear_plausi_area();
  area->flags = flags;
  fill_suit_estimates();
  if (pc->cards_in_trick == 0) {
    if (!check)
      for (int s = 3; s >= 0; s--)
        if (area->est[s].iso) {
          if (trace.check[1]) log_message(LOG_PLAY_CHECK, "- have isolated suit %s\n", get_strain_text(s));
          flags->iso_suit = 1;
          break;
        }
  } else if (pc->can_follow) {
    first_stage_following(pc, ct, flags);
  }
  if (pc->declaring && pc->plan_horizon >= 0) declarer_marks(pc, ct);
}

int suit_plausis(int deals, user_play_info* info, decision_flags* flags) {
  const play_context* pc = get_play_context();
  const candidate_table* ct = get_candidate_table();
  get_plausi_area();
  if (trace.check[1]) log_message(LOG_PLAY_CHECK, "--- adding plausis for suit ---\n");
  // When all hands are seen or there are no statistics, the area is not cleared, and the estimates
  // of the first stage go on being used.
  const deal_statistics* freq = pc->sees_all_hands ? nullptr : get_deal_statistics();
  if (freq) {
    area->freq_current = 1;
    clear_plausi_area();
    if (trace.check[1])
      for (int slot = 0; slot < 2; slot++) {
        log_message(LOG_PLAY_CHECK, "  = new about %s\n", get_seat_name(get_hidden_player(pc->me, slot)));
        for (int s = 3; s >= 0; s--) {
          log_message(LOG_PLAY_CHECK, "  %s  exp %d ", get_strain_text(s), freq->slot[slot][s].length_sum / 10);
          for (int r = 12; r >= 0; r--)
            if (freq->slot[slot][s].card[r] > 0)
              log_message(LOG_PLAY_CHECK, " %c/%d", rank_letter(r), freq->slot[slot][s].card[r]);
          log_message(LOG_PLAY_CHECK, "\n");
        }
      }
    fill_suit_estimates();
  }
  // Stored after the clearing above, and before the rules run, because scaled_weight returns 0
  // while n_deals is 0.
  area->n_deals = deals;
  area->info = info;
  area->flags = flags;
  area->mode = 0;
  if (!pc->declaring) defender_signals(pc, ct, info);
  general_estimations(pc, ct);
  trace_estimations(pc, ct);
  if (pc->cards_in_trick == 0) {
    if (pc->declaring)
      plausi_declarer_lead();
    else
      plausi_defender_lead();
  } else if (!pc->can_follow) {
    area->mode = 5;
    if (!pc->declaring) plausi_discard_signals(1);
    plausi_discards();
  }
  if (!(pc->cards_in_trick == 2 && pc->can_follow)) plausi_last_cards();
  if (pc->declaring)
    plausi_variation();
  else
    plausi_save_goal();
  // Only discards get their card order here; leads and followed suits get theirs in card_plausis,
  // so the rule is applied once per decision.
  if (pc->cards_in_trick > 0 && !pc->can_follow) plausi_card_order();
  convert_plausi_to_score();
  if (trace.check[1]) {
    log_message(LOG_PLAY_CHECK, "= plausis (for suit):\n");
    print_plausis();
  }
  return area->mode;
}

int card_plausis(int count) {
  const play_context* pc = get_play_context();
  get_plausi_area();
  (void)count;
  // The area is not cleared: the corrections of the suit stage stay in the sums, and the deal
  // count it stored drives the weights and the conversion below.
  area->mode = 0;
  bool leading = pc->cards_in_trick == 0;
  if (leading || pc->can_follow) plausi_card_order();
  if (!leading && pc->can_follow) {
    if (!pc->sees_all_hands) plausi_no_winner();
    if (pc->cards_in_trick == 1) plausi_second_hand();
    if (pc->cards_in_trick == 2) plausi_third_hand();
    if (pc->cards_in_trick == 3) plausi_fourth_hand();
    if (!pc->sees_all_hands) plausi_false_cards();
  }
  if (!leading) plausi_avoid_throw();
  if (!pc->declaring) {
    if (leading)
      plausi_defender_lead_cards();
    else if (pc->can_follow)
      plausi_follow_signals();
    else
      plausi_discard_signals(0);
  }
  plausi_card_choice();
  convert_plausi_to_score();
  if (trace.check[1]) {
    log_message(LOG_PLAY_CHECK, "= plausis (with suit):\n");
    print_plausis();
  }
  return area->mode;
}
