// Deal check against the auction: how plausible it is that the two hidden
// players hold the hands of a generated deal, given their calls and cards.
// Runs for every generated deal: records on the stack, one trace buffer.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bidding/bid_context.h"
#include "bidding/know_relations.h"
#include "bidding/rule_calls.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "play/deal_checks.h"
#include "play/hidden_hands.h"
#include "play/penalty_hand.h"
#include "play/views.h"

// Scores a generated deal as a percentage weight, where 0 means rejected. PHE first counts the
// cards, takes a starting weight from the play so far, then evaluates each checked hand twice,
// once with all its cards and once with those remaining, and runs the checks on the results. Soft
// checks scale the weight; hard ones set it to 0 or, for a statement reported impossible, may
// switch their own item off. The lesser-lead factor comes last, after both hidden hands. Items are
// numbered by hidden slot, and an inactive item is skipped.
static_assert(sizeof(open_ovc_info) == OPEN_OVC_VALUES * sizeof(int16_t), "auction record of the view");
// PHE casts a hand_set to bytes of four seats, four suits and 14 bytes a suit for logging, which
// holds only while this size does.
static_assert(sizeof(hand_set) == 4 * 4 * 14, "hand layout");

namespace {

const int PHE_TRACE_SIZE = 4096;
// Allocated at the first traced run and reused after that. The text PHE hands out points into it,
// so the next traced run overwrites it.
char* trace_buffer = nullptr;

// The state of one check run.
struct phe_run {
  deal_trace trace;
  bool tracing;
  // Lets hard_failure switch off an item whose statement is reported impossible, instead of
  // rejecting the deal.
  bool may_deactivate;
  // Set when an item was switched off, so that the run is logged even if the weight is still 100.
  bool forced_log;
  int weight;  // C
};

// Rounds to the nearest whole number: 50 percent of 75 gives (3750 + 50) / 100 = 38. A small
// product can still end at 0, as 1 percent of 49 does.
int scale(int factor, int weight) { return (factor * weight + 50) / 100; }

// A hard check failed: reject, or with an impossible statement switch it off.
void hard_failure(phe_run* run, int item, bool impossible) {
  // The failure is counted even when the item is then switched off; in that case the weight stays
  // as it was.
  count_item_failure(item);
  if (impossible && run->may_deactivate) {
    if (run->tracing) trace_append(&run->trace, "--- impossible before - ignored and deactived\n");
    deactivate_item(item);
    run->forced_log = true;
    return;
  }
  run->weight = 0;
}

// A soft factor: multiplies W, counts a failure under 50.
void soft_factor(int* w, int item, int f) {
  // Exactly 50 is not counted here, while the checks that scale the run's weight directly count
  // it, as they test for under 51. The product below is cut off, not rounded: 75 with factor 50
  // gives 37.
  if (f < 50) count_item_failure(item);
  *w = *w * f / 100;
}

// High-card points are judged on e2, the remaining cards, and total points on e1, the full hand.
// The factors gather in a local weight that goes into the run's weight once, at the end.
void check_points(phe_run* run, const pb_view* view, const pb_shown* shown, int seat, int t, bool opp,
                  hand_eval* e1, const hand_eval* e2) {
  const pb_player& p = view->summary[t];
  const pb_player& other = view->summary[1 - t];
  char c = seat_letter(seat);
  int base = 25 * t;
  int w = 100;
  // The tolerance is 10 for the viewer's partner and 15 for an opponent; half of it, 5 or 7 in
  // whole numbers, goes along as the third argument.
  int k = 10 + 5 * opp;
  // The minimum is skipped when this player's hcp_vague or the other's hcp_vague2 is set; the
  // maximum below uses the same two flags the other way round.
  if (!p.hcp_vague && !other.hcp_vague2 && is_item_active(base + 1)) {
    int f = chance_value_below(e2->hcp, p.hcp_min - k, k / 2);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: too few hcp %d (min %d) [i %d] = pb %d\n", c, e2->hcp, p.hcp_min, base + 1, f);
    soft_factor(&w, base + 1, f);
  }
  if (!p.hcp_vague2 && !other.hcp_vague && is_item_active(base + 2)) {
    int f = chance_value_above(e2->hcp, p.hcp_max + k, k / 2);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: too many hcp %d (max %d) [i %d] = pb %d\n", c, e2->hcp, p.hcp_max, base + 2,
                   f);
    soft_factor(&w, base + 2, f);
  }
  int flags = p.tp_nt_flags;
  if (is_item_active(base + 3)) {
    // The margin runs from 0 to 10: bit 2 removes the first 5, and an opponent adds 5 unless bit 8
    // is set. With no flags, an opponent's minimum of 120 is tested as 110.
    int kmin = (flags & 2 ? 0 : 5) + (opp && !(flags & 8) ? 5 : 0);
    int f = chance_value_below(e1->tp, p.tp_nt_min - kmin, 5);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: too few nt tp %d (min %d) [i %d] = pb %d\n", c, e1->tp, p.tp_nt_min, base + 3,
                   f);
    soft_factor(&w, base + 3, f);
  }
  if (is_item_active(base + 4)) {
    // Mirrors the minimum with bits 4 and 16, the margin now added to the limit.
    int kmax = (flags & 4 ? 0 : 5) + (opp && !(flags & 16) ? 5 : 0);
    int f = chance_value_above(e1->tp, p.tp_nt_max + kmax, 5);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: too many nt tp %d (max %d) [i %d] = pb %d\n", c, e1->tp, p.tp_nt_max,
                   base + 4, f);
    soft_factor(&w, base + 4, f);
  }
  int ts = p.tp_suit;
  if (p.tp_suit_set && ts >= 0 && ts <= 3) {
    int partner = partner_of(seat);
    int32_t lo[4], hi[4];
    for (int s = 0; s < 4; s++) {
      // Partner's minimum length is turned into tenths, so 3 cards become 30, while exp_len is
      // passed as it stands.
      lo[s] = 10 * shown->suit[partner][s].min_len;
      hi[s] = shown->suit[partner][s].exp_len;
    }
    // For the agreed suit itself the tp_pa limits replace partner's shown lengths, and the trace
    // prints them as pa.
    lo[ts] = p.tp_pa_min;
    hi[ts] = p.tp_pa_max;
    // Changes e1 in place. It must run before tp_high and tp_low are read below, and the later
    // checks of this seat get the changed record too.
    adjust_fit_points(e1, ts, lo, hi);
    int g = p.tp_suit_flags;
    const suit_eval& se = e1->suits[ts];
    if (is_item_active(base + 5)) {
      // An opponent gets a margin of 10 to 20, partner 5 or 10. The minimum is compared with
      // tp_high and the maximum further down with tp_low, so each limit is tested against the
      // opposite end of the hand's estimate.
      int kmin = opp ? (g & 2 ? 0 : 5) + 10 + (g & 8 ? 0 : 5) : (g & 2 ? 0 : 5) + 5;
      int f = chance_value_below(se.tp_high, p.tp_suit_min - kmin, 5);
      if (f < 100 && run->tracing)
        trace_append(&run->trace, "- %c: too few %c tp %d [pa %d/%d] (min %d) [i %d] = pb %d\n", c,
                     strain_letter(ts), se.tp_high, lo[ts], hi[ts], p.tp_suit_min, base + 5, f);
      soft_factor(&w, base + 5, f);
    }
    if (is_item_active(base + 6)) {
      int kmax = opp ? (g & 4 ? 0 : 5) + 10 + (g & 16 ? 0 : 5) : (g & 4 ? 0 : 5) + 5;
      int f = chance_value_above(se.tp_low, p.tp_suit_max + kmax, 5);
      if (f < 100 && run->tracing)
        trace_append(&run->trace, "- %c: too many %c tp %d [pa %d/%d] (max %d) [i %d] = pb %d\n", c,
                     strain_letter(ts), se.tp_low, lo[ts], hi[ts], p.tp_suit_max, base + 6, f);
      soft_factor(&w, base + 6, f);
    }
  }
  run->weight = scale(w, run->weight);
}

// A call of the auction record that is a bid (255 and a cleared record's 0
// are none).
bool is_bid(int call) { return call != 255 && call_level(call) >= 1 && call_level(call) <= 7; }

// The calls the player made, asked of the bidding engine on the full hand:
// the opening call must be one the hand opens with, the overcall one it
// makes; the overcalls it would have made are asked too (the engine answers
// those 100 while it has no test for a call not made).
void check_calls(phe_run* run, const pb_view* view, int seat, int viewer, int t, const hand_suit* full,
                 const hand_eval* e1) {
  // The view keeps the auction record as plain 16-bit values; the size assertion at the top guards
  // this cast.
  const open_ovc_info* info = (const open_ovc_info*)view->bid_info[t];
  char c = seat_letter(seat);
  int w = 100;
  int item = 25 * t + 8;
  if (is_bid(info->open_call) && is_item_active(item)) {
    int f = get_rule_calls().is_opn(info->open_call, info->open_position, seat, viewer, full, e1);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: bid %s (pos %d) is not the opening bid [i %d] = pb %d\n", c,
                   get_call_text(info->open_call, 'q'), info->open_position, item, f);
    soft_factor(&w, item, f);
  }
  item = 25 * t + 9;
  // Entry 0 is the overcall made, entries 1 to 4 are those he would have made. All share one item,
  // which is asked for again before each entry because it may have become inactive.
  for (int k = 0; k < 5 && is_item_active(item); k++) {
    const ovc_entry& r = info->ovc[k];
    if (!is_bid(r.call)) continue;
    int f = get_rule_calls().is_ovc(k == 0, &r, seat, viewer, full, e1);
    if (f < 100 && run->tracing) {
      // Each text is copied to its own buffer, so the three call texts in one trace line do not
      // rely on get_call_text keeping earlier results intact.
      char rho[8], lho[8];
      snprintf(rho, sizeof rho, "%s", r.rho_call == 255 ? "-" : get_call_text(r.rho_call, 'q'));
      snprintf(lho, sizeof lho, "%s", r.lho_call == 255 ? "-" : get_call_text(r.lho_call, 'q'));
      trace_append(&run->trace, "- %c: bid %s (pos %d, rho %s lho %s) %s the overcall [i %d] = pb %d\n", c,
                   get_call_text(r.call, 'q'), r.position, rho, lho, k == 0 ? "is not" : "would be", item, f);
    }
    soft_factor(&w, item, f);
  }
  run->weight = scale(w, run->weight);
}

// The notrump range the player denied by not bidding notrump, and the
// strength above which he would have shown a 2NT+ hand.
void check_notrump(phe_run* run, const pb_view* view, int seat, int t, bool opp, const hand_eval* e1) {
  const open_ovc_info* info = (const open_ovc_info*)view->bid_info[t];
  int item = 25 * t + 7;
  if (!is_item_active(item)) return;
  char c = seat_letter(seat);
  // The denied range is tested first. Only if it leaves the full 100 is the 2NT+ limit tried, so
  // at most one of the two lowers the weight.
  int f = check_nt_range(e1, opp, info->no_nt_from, info->no_nt_to, info->no_nt_strain);
  if (f < 100) {
    if (run->tracing)
      trace_append(&run->trace, "- %c: notrump hand in range %d - %d (st %d) [i %d] = pb %d\n", c, info->no_nt_from,
                   info->no_nt_to, info->no_nt_strain, item, f);
  } else if (info->no_2nt >= 0 && info->no_2nt != NONE) {
    f = check_nt_range(e1, opp, info->no_2nt, 400, 999);
    if (f < 100 && run->tracing)
      trace_append(&run->trace, "- %c: 2NT+ hand (h%d t%d) - over %d pts [i %d] = pb %d\n", c, e1->hcp, e1->tp,
                   info->no_2nt, item, f);
  }
  if (f < 51) count_item_failure(item);
  run->weight = scale(f, run->weight);
}

void check_controls_and_aces(phe_run* run, const pb_view* view, int seat, int t, const hand_suit* full,
                             const hand_eval* e1) {
  const pb_player& p = view->summary[t];
  char c = seat_letter(seat);
  int item = 25 * t + 10;
  // The minimum is stored with 7 added, and values up to 7 demand nothing. With min_ctrls 10, a
  // hand whose highest count is 2 is rejected and one with 3 passes. The weight is set to 0
  // directly, so this item is never switched off here.
  if (p.min_ctrls > 7 && is_item_active(item)) {
    int sum, max;
    count_hand_controls(full, p.tp_suit, &sum, &max);
    if (max < p.min_ctrls - 7) {
      if (run->tracing) trace_append(&run->trace, "- %c: too few ctls %d (min %d) [i %d]\n", c, max, p.min_ctrls, item);
      count_item_failure(item);
      run->weight = 0;
    }
  }
  item = 25 * t + 11;
  // The ace statement counts only from a certainty of 80. Rank 12 is the ace, and a failure goes
  // through hard_failure, which may switch the item off.
  if (p.cert_aces >= 80 && is_item_active(item)) {
    ace_statement st{p.aces, p.aces_alt, p.aces_plus1, p.aces_plus2, p.aces_minus, p.aces_extra};
    bool impossible;
    if (!check_ace_king_count(full, e1, &impossible, 12, &st)) {
      if (run->tracing)
        trace_append(&run->trace, "- %c: wrong nr of aces (exp %d|%d) [i %d]\n", c, p.aces, p.aces_alt, item);
      hard_failure(run, item, impossible);
    }
  }
}

void check_penalty(phe_run* run, const pb_view* view, int seat, int t, const hand_suit* full, const hand_eval* e1) {
  const pb_player& p = view->summary[t];
  int item = 25 * t + 12;
  int s = p.penalty_suit;
  // Without a penalty suit, with that suit settled or with the item off, the weight stays
  // unchanged; the same holds when no scene is found.
  if (s < 0 || s > 3 || view->hidden[t][s].settled || !is_item_active(item)) return;
  const penalty_scene* scene = get_penalty_scene(p.penalty_scene);
  if (!scene) return;
  char text[PENALTY_TEXT_SIZE];
  bool impossible;
  // The answer is used as a graded factor only: the impossible flag is filled but does not switch
  // the item off.
  int f = has_penalty_hand(seat, full, e1, &impossible, s, scene, text);
  if (f >= 100) return;
  if (f < 51) count_item_failure(item);
  if (run->tracing)
    trace_append(&run->trace, "- %c: pb %d penalty_hand s:%c (%s) [i %d]\n", seat_letter(seat), f, strain_letter(s),
                 text, item);
  run->weight = scale(f, run->weight);
}

void check_suits(phe_run* run, const pb_view* view, int seat, int t, const hand_suit* full, const hand_eval* e1) {
  char c = seat_letter(seat);
  for (int s = 3; s >= 0; s--) {
    const pb_suit& ps = view->hidden[t][s];
    if (ps.settled) continue;
    // Six items are set aside for each suit and 24 for each slot, so slot 1 with suit 2 starts at
    // SUIT_ITEM + 36. Offsets 2 to 4 are used here, 0 and 1 in check_statistics.
    int base = SUIT_ITEM + 24 * t + 6 * s;
    bool impossible;
    // A stopper needs no certainty level, while the control and honour tests below need 80. The
    // checks go on after a failure, so one run can count and trace several.
    if (is_item_active(base + 4) && !check_shown_stopper(&full[s], &e1->suits[s], &impossible, ps.stopper)) {
      if (run->tracing)
        trace_append(&run->trace, "- %c: no shown stopper (%s) in %s [i %d]\n", c, get_stopper_text(ps.stopper),
                     get_strain_text(s), base + 4);
      hard_failure(run, base + 4, impossible);
    }
    if (ps.cert_ctrl >= 80 && is_item_active(base + 2) &&
        !check_suit_control(&full[s], &e1->suits[s], &impossible, ps.controls)) {
      if (run->tracing)
        trace_append(&run->trace, "- %c: no %d ctl in %s [i %d]\n", c, ps.controls, get_strain_text(s), base + 2);
      hard_failure(run, base + 2, impossible);
    }
    if (ps.cert_hon >= 80 && is_item_active(base + 3) &&
        !check_suit_honours(&full[s], &e1->suits[s], &impossible, ps.hon_rank, ps.hon_low, ps.hon_high)) {
      if (run->tracing)
        trace_append(&run->trace, "- %c nr honours to %c in %s not in range %d - %d\n", c, rank_letter(ps.hon_rank),
                     get_strain_text(s), ps.hon_low, ps.hon_high);
      hard_failure(run, base + 3, impossible);
    }
  }
}

void check_relations(phe_run* run, const pb_view* view, int seat, int t, const hand_suit* full, hand_eval* e1) {
  int r = 0;
  for (const rel_item* rel = view->relations[t]; rel; rel = rel->next, r++) {
    // Relations from the 200th on share the last item of the slot, so switching that one off
    // silences them all. r also advances over skipped relations, which keeps an item tied to its
    // place in the list.
    int item = RELATION_ITEM + 200 * t + (r < 199 ? r : 199);
    if (!is_item_active(item)) continue;
    int f = eval_suit_relation(full, e1, rel);
    if (f >= 100) continue;
    if (f < 51) count_item_failure(item);
    if (run->tracing) {
      char text[256];
      trace_append(&run->trace, "- %c: pb %d from suit rel [i %d]: %s\n", seat_letter(seat), f, item,
                   format_rel_item(text, sizeof text, rel, true, true));
    }
    run->weight = scale(f, run->weight);
  }
}

// Single honours the generator deals too often, and denied honour pairs.
void check_statistics(phe_run* run, const pb_view* view, int seat, int t, const hand_suit* full,
                      const hand_suit* rest) {
  char c = seat_letter(seat);
  // Collected to the end, so that every failure is counted and traced before the weight drops to
  // 0.
  bool reject = false;
  const deal_statistics* stats = get_deal_statistics();
  // Below 10 deals the singleton shares are not judged; the denied pairs further down need no
  // statistics.
  if (stats && stats->deals >= 10) {
    for (int s = 3; s >= 0; s--) {
      const pb_suit& ps = view->hidden[t][s];
      int item = SUIT_ITEM + 24 * t + 6 * s;
      // The singleton is judged on the remaining cards, so an honour left alone after its suit was
      // played counts too.
      if (ps.settled || rest[s].length != 1 || !is_item_active(item)) continue;
      const suit_statistics& st = stats->slot[t][s];
      int n = stats->deals;
      struct {
        bool flag;
        int rank, singles;
      } honours[2] = {{ps.unlikely_single_k != 0, 11, st.single_king}, {ps.unlikely_single_q != 0, 10, st.single_queen}};
      for (const auto& h : honours) {
        if (!h.flag || !rest[s].held[h.rank]) continue;
        // Unless the statistics already hold percentages, the count becomes a rounded one: 3
        // singles in 20 deals give (10 + 300) / 20 = 15.
        int pct = stats->percentages ? h.singles : (n / 2 + h.singles * 100) / n;
        // A share up to half the card's chance is accepted: 15 passes with a chance of 30 and is
        // rejected with 28.
        if (2 * pct <= ps.prob[h.rank]) continue;
        if (run->tracing)
          trace_append(&run->trace, "- %c %s: too often single %c (=%d%% max %d%%)\n", c, get_strain_text(s),
                       rank_letter(h.rank), pct, ps.prob[h.rank] / 2);
        count_item_failure(item);
        reject = true;
      }
    }
  }
  for (int s = 3; s >= 0; s--) {
    const pb_suit& ps = view->hidden[t][s];
    int item = SUIT_ITEM + 24 * t + 6 * s + 1;
    if (ps.settled || !is_item_active(item)) continue;
    // The pairs are looked up in the full hand, so a denied honour that has been played still
    // counts. Ranks 12, 11 and 10 are ace, king and queen.
    const byte* h = full[s].held;
    if (ps.deny_ak && h[12] && h[11]) {
      if (run->tracing) trace_append(&run->trace, "- %c %s: have denied A-K\n", c, get_strain_text(s));
      count_item_failure(item);
      reject = true;
    }
    if (ps.deny_kq && h[11] && h[10]) {
      if (run->tracing) trace_append(&run->trace, "- %c %s: have denied K-Q\n", c, get_strain_text(s));
      count_item_failure(item);
      reject = true;
    }
  }
  if (reject) run->weight = 0;
}

// E1: the full hand with the lengths and card chances the view allows.
void evaluate_full_hand(const pb_view* view, int t, const hand_suit* full, hand_eval* e1) {
  evaluate_hand_suits(full, nullptr, e1);
  for (int s = 0; s < 4; s++) {
    const pb_suit& ps = view->hidden[t][s];
    // The view's limits cover only the cards still hidden, so the played ones are added to match
    // the full hand, and the sum is given in tenths: a minimum of 2 with 1 played becomes 30.
    e1->suits[s].min_len = (ps.min_len + ps.played) * 10;
    e1->suits[s].max_len = (ps.max_len + ps.played) * 10;
    for (int k = 0; k < TOP_CARDS; k++) e1->suits[s].top_prob[k] = ps.prob[nth_honour_rank(k)];
  }
}

// Leaves out the viewer and dummy; when dummy is the viewer, declarer is left out as well, so the
// two defenders remain.
bool is_checked_seat(int seat, int viewer) {
  int dummy = get_dummy();
  return seat != viewer && seat != dummy && !(viewer == dummy && seat == get_declarer());
}

// The lead comparison lowers a deal no further than the lowest analysed
// weight: a second reading that merely lowers it too (a high card in second
// seat, a point count near the auction's edge) must not drop the deal the
// comparison kept, or after the program's own lead of the lesser suit
// declarer analyses only layouts that are not there. A deal the other
// readings drop on their own stays dropped. The factor comes last, on the
// weight of the other readings.
void apply_lesser_lead(phe_run* run, int lesser_lead) {
  if (lesser_lead >= 100 || run->weight <= 0) return;
  int with = scale(lesser_lead, run->weight);
  // A weight already under the lowest analysed one is its own floor and stays unchanged. Otherwise
  // the factor can lower it to that limit but not past it.
  int kept = run->weight < LOWEST_ANALYSED_WEIGHT ? run->weight : LOWEST_ANALYSED_WEIGHT;
  if (with < kept) {
    if (run->tracing) trace_append(&run->trace, "- lesser-suit lead: weight %d kept at %d\n", with, kept);
    with = kept;
  }
  run->weight = with;
}

}  // namespace

void trace_append(deal_trace* trace, const char* format, ...) {
  // Once the buffer is full, or without one, further texts are dropped silently.
  if (!trace || !trace->text || trace->used >= trace->size - 1) return;
  va_list args;
  va_start(args, format);
  int n = vsnprintf(trace->text + trace->used, trace->size - trace->used, format, args);
  va_end(args);
  if (n < 0) n = 0;
  // vsnprintf returns the length the whole text would have had, which can exceed the space left;
  // the clamp below keeps used on the terminator.
  trace->used += n;
  if (trace->used > trace->size - 1) trace->used = trace->size - 1;
}

int PHE(const hand_set* remaining, const hand_set* full, int viewer, bool no_checks, bool may_deactivate,
        const char** text) {
  phe_run run{};
  run.tracing = get_generation_trace() > 0;
  run.may_deactivate = may_deactivate;
  run.weight = 100;
  if (run.tracing) {
    if (!trace_buffer) trace_buffer = (char*)mem_alloc(PHE_TRACE_SIZE, "PHE");
    // Emptied for each run, so the text is valid even if no check writes to it.
    trace_buffer[0] = 0;
    run.trace = deal_trace{trace_buffer, 0, PHE_TRACE_SIZE};
  }
  bool counted = true;
  // The counts come before any evaluation: a hand without exactly 13 cards ends the loop, gives 0
  // and skips all the checks.
  for (int seat = 0; seat < 4 && counted; seat++) {
    if (!is_checked_seat(seat, viewer)) continue;
    int cards = 0;
    for (int s = 0; s < 4; s++) cards += full->suits[seat][s].length;
    if (cards != 13) {
      if (run.tracing) trace_append(&run.trace, "- %c: wrong number of cards: %d\n", seat_letter(seat), cards);
      run.weight = 0;
      counted = false;
    }
  }
  // With the checks off, a deal with correct counts gets a flat 50.
  if (counted && no_checks) run.weight = 50;
  int lesser_lead = 100;
  if (counted && !no_checks) {
    // Replaces the starting 100. The lesser-lead factor is handed back separately, so that it can
    // be applied after the other readings.
    run.weight = check_play_plausibility(full, viewer, run.tracing ? &run.trace : nullptr, &lesser_lead);
    const pb_view* view = get_active_view();
    const pb_shown* shown = get_active_shown();
    for (int seat = 0; seat < 4; seat++) {
      if (!is_checked_seat(seat, viewer)) continue;
      int t = get_hidden_slot(viewer, seat);
      // Only slots 0 and 1 have records in the view, so a seat without one is passed over.
      if (t < 0 || t > 1) continue;
      bool opp = side_of(seat) != side_of(viewer);
      const hand_suit* hand = full->suits[seat];
      hand_eval e1, e2;
      evaluate_full_hand(view, t, hand, &e1);
      evaluate_hand_suits(remaining->suits[seat], hand, &e2);
      // Runs first because it adjusts the fit points in e1, which the checks after it read.
      check_points(&run, view, shown, seat, t, opp, &e1, &e2);
      check_calls(&run, view, seat, viewer, t, hand, &e1);
      check_notrump(&run, view, seat, t, opp, &e1);
      check_controls_and_aces(&run, view, seat, t, hand, &e1);
      check_penalty(&run, view, seat, t, hand, &e1);
      check_suits(&run, view, seat, t, hand, &e1);
      check_relations(&run, view, seat, t, hand, &e1);
      check_statistics(&run, view, seat, t, hand, remaining->suits[seat]);
    }
    apply_lesser_lead(&run, lesser_lead);
  }
  // A caller that asks for the text gets it instead of the log output, or nullptr when tracing is
  // off.
  if (text) {
    *text = run.tracing ? trace_buffer : nullptr;
  } else if (run.tracing && (run.weight < 100 || run.forced_log)) {
    log_message(LOG_PLAY_GENER, "- prob deal = %d - orig deal:\n", run.weight);
    log_deal_hands(LOG_PLAY_GENER, (const byte(*)[4][14])full, "");
    log_message(LOG_PLAY_GENER, "%s", trace_buffer);
    // Under 25 the remaining cards are logged as well, after the full hands and the trace.
    if (run.weight < 25) {
      log_message(LOG_PLAY_GENER, "- deal considered unlikely:\n");
      log_deal_hands(LOG_PLAY_GENER, (const byte(*)[4][14])remaining, "");
    }
  }
  return run.weight;
}
