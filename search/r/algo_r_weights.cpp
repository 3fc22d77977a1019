// Choice weights of algorithm r (ordering and cutting a choice list deep in
// the deal) and the main-suit pattern of a suit for the decision store.
#include <cstring>
#include <initializer_list>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/r/algo_r_suits.h"

namespace {

// A choice's base weight is the weight for its hint1 code plus its own hint2. Lighter choices come
// earlier in the list.
struct hint_row {
  const char* name;
  int weight;
};
// Indexed by hint1. Code 4 brings 1800, so a hint2 of 3200 or more lifts such a choice to the 5000
// at which apply_q_weight cuts the list.
const hint_row kHints[9] = {{"---", 0},      {"altern", 10},         {"seldom", 100},
                            {"nodiff", 1200}, {"nosense", 1800},      {"should from pa", 1000},
                            {"touch lose", 900}, {"lose trick", 1500}, {"no plus", 10}};
// Indexed by rule id, for the trace only. Entry 0 stands for no rule, since apply_q_weight faults
// on ids outside 1 to 8.
const char* const kRuleNames[9] = {"NUL", "ISO", "SL01", "TP01", "TA01", "TA02", "TOR1", "TOR2", "NEW"};

// Code 999 weighs the same as code 4 but has no table row; other codes outside 0 to 8 add nothing.
int hint_weight(int code) {
  if (code >= 0 && code <= 8) return kHints[code].weight;
  return code == 999 ? 1800 : 0;
}

// Appends to the rules the choice already has. A thirteenth is logged and dropped, so its weight
// never reaches the sum.
void add_rule(int i, int id, int weight) {
  r_choice_work& w = r_work()[i];
  if (w.rule_count >= 12) {
    log_message(LOG_SYSERR, "q-weight: too many rules\n");
    return;
  }
  w.rule_id[w.rule_count] = (uint16_t)id;
  w.rule_weight[w.rule_count] = (uint16_t)weight;
  w.rule_count++;
}


// Runs before the sort, while choice i and work entry i still belong together. If the seat has a
// suit to cash, only rule 1 is given; otherwise rule 2 goes to every choice and the trump rules
// may add to it.
void lead_rules(int c) {
  int seat = r_header().seat, pa = partner_of(seat), t = r_header().trick;
  int nx = next_seat(seat), pv = previous_seat(seat);
  int trump = get_search_trump();
  const suit_state* ts = trump <= 3 ? r_state_at(trump, t, 0) : nullptr;
  bool cashing[4] = {false, false, false, false};
  bool any = false;
  for (int suit = 0; suit < 4; suit++) {
    if (suit == trump) continue;
    uint16_t e = r_suit_index(suit, t, 0);
    const suit_state* s = r_suit_state(e);
    // A suit counts as cashing when the seat holds its top card, partner is void, neither opponent
    // has a trick in it or is longer than the seat, and no opponent has a trump left to ruff with.
    if (s->total == 0 || s->holder_at[0] != seat || s->hold[pa].count) continue;
    const lohi_side& V = r_suit_lohi(e)->side[side_of(seat)];
    if (V.tricks[nx] || V.tricks[pv]) continue;
    if (s->hold[nx].count > s->hold[seat].count || s->hold[pv].count > s->hold[seat].count) continue;
    if (ts && (ts->hold[nx].count || ts->hold[pv].count)) continue;
    cashing[suit] = any = true;
  }
  if (any) {
    // 9999 alone exceeds the 5000 cut, so leads from other suits fall behind the cashing ones and
    // out of the relevant part.
    for (int i = 0; i < c; i++)
      if (!cashing[card_suit(algo_r().choice[i].card)]) add_rule(i, 1, 9999);
    return;
  }
  int L = side_of(seat);
  for (int i = 0; i < c; i++) {
    const suit_state* s = r_state_at(card_suit(algo_r().choice[i].card), t, 0);
    // Example: our longer hand has 5 cards and theirs 3, giving (3 - 5) * 10 + 100 = 80; with the
    // lengths swapped it is 120, so our long suits come first.
    int w = (side_long_len(s, 1 - L) - side_long_len(s, L)) * 10 + 100;
    add_rule(i, 2, w > 0 ? w : 0);   // a suit ten cards longer on our side weighs 0, not less
  }
  if (!ts || !algo_r().table.trump_flag) return;
  for (int i = 0; i < c; i++) {
    int suit = card_suit(algo_r().choice[i].card);
    if (suit == trump) {
      int opp_short = side_short_len(ts, 1 - L), opp_long = side_long_len(ts, 1 - L);
      if (ts->hold[seat].count && !ts->hold[pa].count && opp_short) add_rule(i, 3, 50);
      int long_opp = 1 - L ? ts->ew_long_seat : ts->ns_long_seat;
      // Also true when one opponent holds all their side's trumps and that number equals the
      // table's count for the seat. A trump lead then costs 300 if both our hands still have
      // trumps, otherwise 50.
      bool drawn = opp_long == 0 ||
                   (opp_short == 0 && opp_long == algo_r().table.count[long_opp][trump][0]);
      if (drawn) add_rule(i, side_short_len(ts, L) > 0 ? 4 : 5, side_short_len(ts, L) > 0 ? 300 : 50);
    } else {
      const suit_state* s = r_state_at(suit, t, 0);
      if (algo_r().table.can_draw[L]) {
        int our_short = side_short_len(s, L);
        // Each opponent shorter than both our hands can add this rule once: 60 for a void, 40 for
        // a singleton, 20 for a doubleton.
        for (int x : {nx, pv})
          if (s->hold[x].count < 3 && s->hold[x].count < our_short && algo_r().table.ruff_limit[x] > 0)
            add_rule(i, 6, (3 - s->hold[x].count) * 20);
      }
      if (s->hold[nx].count == 0 && s->hold[pv].count == 0 && side_short_len(ts, 1 - L) > 0) add_rule(i, 7, 100);
    }
  }
}

}  // namespace

const char* get_q_rule_name(int code) { return code >= 0 && code <= 8 ? kHints[code].name : "?qht?"; }

// Sums the weights, sorts the list lightest first and returns how many leading choices are
// relevant. Hints and rules must be set beforehand, because the sort changes the indexes.
int apply_q_weight(int c, int trace) {
  if (c > 13) c = 13;
  bool lead = algo_r().position.played == 0;
  if (lead) lead_rules(c);
  for (int i = 0; i < c; i++) {
    r_choice_work& w = r_work()[i];
    w.choice_weight = (uint16_t)(hint_weight(w.hint1) + w.hint2);
    int sw = 0;
    for (int k = 0; k < w.rule_count; k++) {
      int id = w.rule_id[k];
      if (id < 1 || id > 8) {
        search_fault("p-param (sum): invalid rule %d (i %d), fatal\n", id, i);
        return c;
      }
      sw += w.rule_weight[k];
    }
    w.side_weight = (uint16_t)sw;
    algo_r().choice[i].total_weight = (uint16_t)(w.choice_weight + sw);
  }
  // Stable by weight: choices of equal weight keep the order they were made in.
  r_choice* choice = algo_r().choice;
  // The two arrays are parallel, so each move must be made in both, or hints and rules would end
  // up with another card.
  r_choice_work* work = r_work();
  for (int i = 1; i < c; i++) {
    if (choice[i].total_weight >= choice[i - 1].total_weight) continue;
    r_choice tc = choice[i];
    r_choice_work tw = work[i];
    int j = i;
    for (; j > 0 && choice[j - 1].total_weight > tc.total_weight; j--) {
      choice[j] = choice[j - 1];
      work[j] = work[j - 1];
    }
    choice[j] = tc;
    work[j] = tw;
  }
  // In a void list hint1 4 alone does not cut. A kept trump weighs 1800 + 3000 = 4800 and stays,
  // while one with hint2 8000 reaches 9800 and is cut.
  bool void_list = !lead && !algo_r().following;
  int relevant = c < 1 ? 1 : c;
  for (int i = 0; i < c; i++)
    if (algo_r().choice[i].total_weight >= 5000 || (!void_list && r_work()[i].hint1 == 4)) {
      // At least one choice stays relevant, even when the first is already over the limit.
      relevant = i == 0 ? 1 : i;
      break;
    }
  r_choice_stats* stats = get_r_choice_stats();
  stats->weighed++;
  stats->weighed_choices += (uint64_t)c;
  // Within the depth limit the statistics count the whole list, but the returned value is still
  // the cut one.
  stats->relevant += (uint64_t)(13 - r_header().trick > r_header().depth_limit ? relevant : c);
  if (trace) {
    log_message(LOG_PLAY_GENER, "%schoices of %c (relevant %d): t =", get_trace_indent(),
                seat_letter(r_header().seat), relevant);
    const r_trick& P = algo_r().position;
    search_trick st = make_search_trick(P.card, nullptr, P.leader, P.winner, P.played);
    log_search_trick(LOG_PLAY_GENER, &st, 0);
    for (int i = 0; i < c; i++) {
      const r_choice_work& w = r_work()[i];
      char line[300];
      int k = snprintf(line, sizeof(line), "%s%d. %s tw:%d h1:%s h2:%d w:%c cw:%d sw:%d ", get_trace_indent(),
                       i + 1, card_text(algo_r().choice[i].card), algo_r().choice[i].total_weight, get_q_rule_name(w.hint1),
                       w.hint2, w.winner < 4 ? seat_letter(w.winner) : '-', w.choice_weight, w.side_weight);
      for (int r = 0; r < w.rule_count; r++)
        k += snprintf(line + k, sizeof(line) - (size_t)k, "%s %d", kRuleNames[w.rule_id[r] <= 8 ? w.rule_id[r] : 0],
                      w.rule_weight[r]);
      log_message(LOG_PLAY_GENER, "%s\n", line);
    }
  }
  return relevant;
}

// Describes the suit relative to seat: 0 is the seat, 1 its partner, 3 nobody. An opponent is 2 in
// holder, which goes by position from the top, but stays 3 in owner, which goes by rank. For a
// null or empty suit length is 0 and owner is not written.
void make_main_suit_pattern(main_suit_pattern* out, int* ours, int seat, const suit_state* s) {
  out->ours = out->own = out->opps = 0;
  out->length = 0;
  memset(out->holder, 3, sizeof(out->holder));
  if (!s || s->total == 0) {
    out->holder[0] = 3;
    *ours = 0;
    return;
  }
  memset(out->owner, 3, sizeof(out->owner));
  int a = 0, b = 0, o = 0;
  int pa = partner_of(seat);
  for (int p = 0; p < 13 && s->holder_at[p] != 255; p++) {
    int h = s->holder_at[p];
    int r = s->rank_at[p];
    if (h == seat) { a++; if (r < 13) out->owner[r] = 0; }
    else if (h == pa) { b++; if (r < 13) out->owner[r] = 1; }
    else o++;
  }
  out->owner[13] = 3;
  out->ours = (uint16_t)(a + b);
  out->own = (uint16_t)a;
  out->opps = (uint16_t)o;
  // The length follows the shorter of our longer hand and the opponents' combined cards, with a
  // minimum of 4. With 5 and 3 cards against 5, mn is 5 and the top six positions are recorded.
  int lg = a > b ? a : b;
  int mn = lg < o ? lg : o;
  out->length = (uint16_t)(mn > 3 ? mn + 1 : 4);
  for (int p = 0; p < out->length && p < 14; p++) {
    // Positions beyond the cards left hold 255 and become 3, so a short suit still fills its four
    // places.
    int h = p < 13 ? s->holder_at[p] : 255;
    out->holder[p] = (byte)(h == 255 ? 3 : h == seat ? 0 : h == pa ? 1 : 2);
  }
  *ours = a + b;
}
