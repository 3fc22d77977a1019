// Sure-trick estimates: trump tricks of both sides and the tricks the side on
// lead can take at once; a position they decide needs no further search.
#include <cstring>
#include "core/log.h"
#include "play/search_inputs.h"
#include "search/scenarios.h"
#include "search/search_control.h"
#include "search/search_trace.h"
#include "search/suit_state.h"
#include "search/trick_estimates.h"
#include "search/trick_plan.h"

// Works out how many tricks each side can take at once and turns the result into flags for each
// suit in g_scen_rec. The steps share this one table: trump_tricks clears it and fills the trump
// part, via_tt clears all but the trump totals and enters what each seat can cash, and
// mark_prefer_win reads both. old_dcl_tops runs them in that order unless the search is exact,
// handing one trick pair from step to step, and then writes the flags.
trick_estimate_table g_estimate;

namespace {

// Silent while alpha_active is set, whatever the log level.
bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 5 && !g_search.alpha_active; }

int trump_count(int seat) {
  int trump = get_search_trump();
  if (trump > 3) return 0;
  return get_psuit_suit_state(peek_psuit(trump))->hold[seat].count;
}

// Tricks the seat can cash in the suit from the top, with its partner, before
// an opponent holding trumps can ruff.
int cash_tricks(int seat, int suit) {
  const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
  int pa = partner_of(seat);
  int limit = 13;
  int trump = get_search_trump();
  if (trump <= 3 && suit != trump) {
    const int opponents[2] = {next_seat(seat), previous_seat(seat)};
    // An opponent without trumps sets no limit; one with trumps and a void sets it to 0. If the
    // opponents hold 3 and 2 cards of the suit and just the first has trumps, the limit is 3.
    for (int o : opponents)
      if (trump_count(o) > 0 && s->hold[o].count < limit) limit = s->hold[o].count;
  }
  int t = get_tt_from_my_hand(suit, seat, s, s->hold[pa].count, s->hold[seat].count, s->hold[pa].count,
                              trace_on());
  return t < limit ? t : limit;
}

}  // namespace

void set_trump_views(int views_only) {
  int trump = get_search_trump();
  if (trump > 3) return;
  uint16_t ti = peek_psuit(trump);
  const suit_state* T = get_psuit_suit_state(ti);
  if (T->total == 0) return;
  // The two tests differ on equal lengths alone: there side 0 gets view 0 and side 1 gets view 1,
  // so each side counts itself as the longer one. Otherwise both get the side with the longer
  // trumps.
  g_estimate.view[0] = T->ew_long_len > T->ns_long_len ? 1 : 0;
  g_estimate.view[1] = T->ew_long_len >= T->ns_long_len ? 1 : 0;
  if (get_log_amount(LOG_PLAY_IDEA) >= 2)
    log_message(LOG_PLAY_IDEA, "%strump1: view %c %c, \n", get_trace_indent(), '0' + g_estimate.view[0],
                '0' + g_estimate.view[1]);
  if (views_only) return;
  for (int q = 0; q < 4; q++) {
    // Adds up by how many cards the partner is longer in each side suit; a shorter partner takes
    // nothing off. Differences of 3, 0 and -2 give 3, and if the role table allows 2 ruffs,
    // ruff_plus becomes 2.
    int potential = 0;
    for (int suit = 0; suit < 4; suit++) {
      if (suit == trump) continue;
      const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
      int d = s->hold[partner_of(q)].count - s->hold[q].count;
      if (d > 0) potential += d;
    }
    int ruffs = get_psuit_trump_roles(ti, g_estimate.view[side_of(q)])->ruffs[q];
    g_estimate.ruff_plus[q] = (int16_t)(potential < ruffs ? potential : ruffs);
  }
}

void trump_tricks(int leader, int n, trick_pair* out) {
  // Cleared before the notrump exit, so a notrump deal shows no counts left from an earlier
  // position. In that case out is not touched.
  memset(&g_estimate, 0, sizeof(g_estimate));
  int trump = get_search_trump();
  if (trump > 3) return;
  if (trace_on()) log_message(LOG_PLAY_GENER, "%s--> trump_tricks %c\n", get_trace_indent(), seat_letter(leader));
  set_trump_views(1);
  for (int side = 0; side < 2; side++) {
    trick_plan plan;
    plan_suit_tricks(&plan, 3, side, g_estimate.view[side], trump, 4);
    int sum = 0;
    for (int q = side; q < 4; q += 2) {
      int t = 0;
      for (int j = 0; j < 4; j++) t += plan.row[j].c[q][PC_T];
      g_estimate.te[q][0] = (int16_t)t;
      sum += t;
    }
    // Cuts just the side's total to the n tricks left; the seats' own counts in te stay uncut.
    if (sum > n) sum = n;
    g_estimate.trump_tricks[side] = (int16_t)sum;
    tp_set(*out, side, sum);
    if (trace_on()) {
      log_message(LOG_PLAY_GENER, "%s%s trump: ", get_trace_indent(), side_name(side));
      for (int q = side; q < 4; q += 2) log_trick_counts(LOG_PLAY_GENER, q, g_estimate.te[q]);
      log_message(LOG_PLAY_GENER, "\n");
    }
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- trump_tricks r: %s\n", get_trace_indent(), format_trick_move(*out));
}

// Returns 1 when the n tricks are fully shared out in out, 0 when the position stays open. On
// entry out must hold the trump tricks of both sides, because the opponents' share limits what the
// leader's side can still get.
int via_tt(int leader, int n, int dcl_so_far, trick_pair* out) {
  g_search.work_count += (uint64_t)n;
  // Saved over the clearing because mark_prefer_win and old_dcl_tops read the trump totals
  // afterwards.
  int16_t keep_trumps[2] = {g_estimate.trump_tricks[0], g_estimate.trump_tricks[1]};
  memset(&g_estimate, 0, sizeof(g_estimate));
  g_estimate.trump_tricks[0] = keep_trumps[0];
  g_estimate.trump_tricks[1] = keep_trumps[1];
  int s = side_of(leader), o = 1 - s;
  int a = n - tp_get(*out, o);
  if (a < 0) a = 0;
  int need = g_first.tricks_needed;
  // Tricks the leader's side still needs to make or to beat the contract. With 9 needed, 5 made
  // and 6 to play, the declaring side needs 4 and the defenders 6 + 5 - 9 + 1 = 3.
  int w = s == g_first.declaring_side ? need - dcl_so_far : n + dcl_so_far - need + 1;
  // A need already met, or larger than the side can reach, is replaced by all the tricks it could
  // still get.
  if (w < 0 || w > a) w = a;
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s--> via_tt %c tricks: o %d a %d  w %d - %s\n", get_trace_indent(),
                seat_letter(leader), n, a, w, format_trick_move(*out));
  int trump = get_search_trump();
  int value[4] = {0, 0, 0, 0};
  for (int suit = 3; suit >= 0; suit--) {
    const suit_state* st = get_psuit_suit_state(peek_psuit(suit));
    for (int side = 0; side < 2; side++) {
      int lo = side ? EAST : NORTH, hi = partner_of(lo);
      const seat_holding& A = st->hold[lo];
      const seat_holding& B = st->hold[hi];
      bool block = false;
      // Hands of equal length, or a void in one of them, never count as a block.
      if (A.count != B.count && A.count && B.count) {
        const seat_holding& sh = A.count < B.count ? A : B;
        const seat_holding& lg = A.count < B.count ? B : A;
        block = sh.bottom < lg.top;
      }
      g_estimate.block[suit][side] = block;
    }
    for (int q = 0; q < 4; q++) {
      int t = suit == trump ? g_estimate.te[q][0] : cash_tricks(q, suit);
      g_estimate.count[q][suit][EC_I] = (int16_t)t;
      value[q] += t;
    }
  }
  for (int q = 0; q < 4; q++) {
    g_estimate.tops_i[q] = (int16_t)value[q];
    g_estimate.need[q] = (int16_t)(side_of(q) == s ? w : 0);
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%sneed a: %d %d %d %d (u %d)\n", get_trace_indent(), g_estimate.need[0],
                g_estimate.need[1], g_estimate.need[2], g_estimate.need[3], 0);
  int t = value[leader];
  // Of the two opponents, the one who can cash fewer tricks is counted.
  int c = value[next_seat(leader)] < value[previous_seat(leader)] ? value[next_seat(leader)]
                                                                  : value[previous_seat(leader)];
  // Both claims together exceed the tricks left, so the side on lead comes first; old_dcl_tops
  // looks at this flag later.
  if (t + c > n) g_estimate.over_flag = 1;
  int rc = 0, open = 0, cash = 0;
  if (t >= a) {
    tp_set(*out, s, a);
    rc = 1;
  } else {
    if (t > tp_get(*out, s)) tp_set(*out, s, t);
    open = n - t - c;
    // The leader's tricks come first and the opponents get the rest: with n 5, t 3 and c 3, c
    // drops to 2 and nothing is open.
    if (open < 0) { open = 0; c = n - t; }
    if (open == 0) {
      cash = 1;
      // A trump left with the leader or partner keeps the result at 0 even when no trick is open.
      bool trumps_held = trump <= 3 && trump_count(leader) + trump_count(partner_of(leader)) > 0;
      if (!trumps_held) {
        tp_set(*out, o, c < 0 ? 0 : c);
        rc = 1;
      }
    }
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- via_tt rc %d, q %d, cash %d - %s\n", get_trace_indent(), rc, open, cash,
                format_trick_move(*out));
  return rc;
}

// Marks which hand of the side with the top card should rather win the suit. It needs the cash
// counts and trump totals of via_tt, and it sets no bit when the suit has fewer than four cards or
// either hand of the side has fewer than two.
void mark_prefer_win(byte* flags, int suit) {
  const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
  if (s->total < 4) return;
  int top = s->holder_at[0];
  int side = side_of(top);
  int pa = partner_of(top);
  int shorter = s->hold[top].count < s->hold[pa].count ? top : pa;
  if (s->hold[shorter].count < 2) return;
  // Looks past a second high card in the same hand: holders N, N, S pass, while N, E or N, N, N
  // end without a preference.
  int second = s->holder_at[1] == top ? s->holder_at[2] : s->holder_at[1];
  if (second != pa) return;
  int ct = g_estimate.count[top][suit][EC_I], cp = g_estimate.count[pa][suit][EC_I];
  int chosen;
  if (ct != cp) {
    chosen = ct > cp ? top : pa;
  } else {
    // With equal cash counts the hand with more trumps is chosen, provided the side has a trump
    // trick at all.
    int trump = get_search_trump();
    if (trump > 3 || g_estimate.trump_tricks[side] == 0) return;
    int a = trump_count(top), b = trump_count(pa);
    if (a == b) return;
    chosen = a > b ? top : pa;
  }
  // Bit 2 stands for the lower-numbered seat of the side, bit 4 for its partner.
  flags[side] = (byte)(flags[side] | (chosen < 2 ? 2 : 4));
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s prefer win %c%c\n", get_trace_indent(), strain_letter(suit), seat_letter(chosen));
}

// Returns 1 when the deal is to be rejected, else 0; the flags are written in both cases. With
// exact set no estimate is made, and the need bits come from what the table already holds.
int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks) {
  const trick_view* tv = get_trick_view();
  int rejected = 0;
  int rc = 1;
  trick_pair p = tp_make(0, 0);
  if (!exact) {
    int leader = tv->played ? tv->leader : tv->player;
    trump_tricks(leader, tricks_to_play, &p);
    trick_pair trumps = p;
    rc = via_tt(leader, tricks_to_play, dcl_tricks, &p);
    (void)trumps;
    int last = tv->last_dcl_lead;
    bool defender = side_of(tv->player) != side_of(tv->declarer);
    // A defender is on turn, the position is decided and the claims overlap. If declarer and dummy
    // then have no top trick in the plain suit declarer last led, the deal is rejected.
    if (last != 255 && !tv->skip_dcl_tops && g_estimate.over_flag && defender && rc == 1 &&
        card_suit(last) != tv->trump) {
      int dcl = tv->declarer, dummy = partner_of(dcl), ls = card_suit(last);
      int sum = g_estimate.count[dcl][ls][EC_I] + g_estimate.count[dcl][ls][EC_R] +
                g_estimate.count[dummy][ls][EC_I] + g_estimate.count[dummy][ls][EC_R];
      if (sum == 0) rejected = 1;
    }
  }
  for (int suit = 3; suit >= 0; suit--) {
    byte* req = g_scen_rec[suit].flags;
    memset(req, 0, 10);
    req[1] = (byte)(tv->played ? tv->leader : tv->player);
    for (int side = 0; side < 2; side++) {
      byte v = (!rc || exact) ? 1 : 2;
      if (suit == tv->trump && g_estimate.trump_tricks[side] >= 2) v = 1;
      req[2 + side] = v;
      // Bit 8 is for the side's lower-numbered seat, bit 16 for its partner. After via_tt both
      // seats of a side have the same need, so the result is 24 or 0.
      req[4 + side] = (byte)((g_estimate.need[side] > 0 ? 8 : 0) + (g_estimate.need[side + 2] > 0 ? 16 : 0));
    }
    if (!exact) {
      for (int q = 0; q < 4; q++) req[6 + q] = 1;
      byte flags[2] = {0, 0};
      mark_prefer_win(flags, suit);
      req[2] = (byte)(req[2] | flags[0]);
      req[3] = (byte)(req[3] | flags[1]);
    }
  }
  return rejected;
}

// Adds the counts of one deal to a running sum. Needs, blocks, views and trump totals are not
// added, so they mean nothing in the sum unless the caller sets them.
void add_trick_estimates(trick_estimate_table* sum, const trick_estimate_table* deal) {
  for (int q = 0; q < 4; q++) {
    for (int suit = 0; suit < 4; suit++)
      for (int k = 0; k < 6; k++) sum->count[q][suit][k] = (int16_t)(sum->count[q][suit][k] + deal->count[q][suit][k]);
    for (int k = 0; k < 3; k++) sum->te[q][k] = (int16_t)(sum->te[q][k] + deal->te[q][k]);
    sum->ruff_plus[q] = (int16_t)(sum->ruff_plus[q] + deal->ruff_plus[q]);
    sum->tops_i[q] = (int16_t)(sum->tops_i[q] + deal->tops_i[q]);
    sum->tops_a[q] = (int16_t)(sum->tops_a[q] + deal->tops_a[q]);
  }
}

void log_trick_counts(int channel, int seat, const int16_t* c) {
  if (!is_log_channel_on(channel)) return;
  // A seat with nothing to show is skipped, which keeps the trace lines short.
  if (!c[0] && !c[1] && !c[2] && !c[3] && !c[4]) return;
  log_message(channel, "%c i%d r%d an%d al%d ap%d ", seat_letter(seat), c[0], c[1], c[2], c[3], c[4]);
}

void log_suit_trick_counts(int channel, const trick_estimate_table* t, int with_trumps) {
  if (!is_log_channel_on(channel)) return;
  for (int suit = 3; suit >= 0; suit--) {
    log_message(channel, "%sT-%c: ", get_trace_indent(), strain_letter(suit));
    for (int q = 0; q < 4; q++) log_trick_counts(channel, q, t->count[q][suit]);
    log_message(channel, "\n");
  }
  log_message(channel, "%stops:", get_trace_indent());
  for (int q = 0; q < 4; q++) log_message(channel, " %c i %d a %d ", seat_letter(q), t->tops_i[q], t->tops_a[q]);
  log_message(channel, "\n");
  if (with_trumps)
    log_message(channel, " delta-tricks %d  ruffs %d  avoid %d should %d now %d weak %d\n", t->delta_tricks,
                t->ruffs, t->avoid, t->should, t->now, t->weak);
}
