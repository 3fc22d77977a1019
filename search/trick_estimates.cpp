// Sure-trick estimates: trump tricks of both sides and the tricks the side on
// lead can take at once; a position they decide needs no further search.
#include "core/log.h"
#include "search/search_control.h"
#include "search/search_trace.h"
#include "search/suit_state.h"
#include "search/trick_estimates.h"

namespace {

bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 5 && !g_search.alpha_active; }

// The side's run of top cards in the suit, at most its longer length.
int top_run(const suit_state* s, int side) {
  int len = side ? s->ew_long_len : s->ns_long_len;
  int t = 0;
  for (int p = 0; p < s->total && side_of(s->holder_at[p]) == side && t < len; p++) t++;
  return t;
}

int trump_count(int side) {
  int trump = get_search_trump();
  if (trump > 3) return 0;
  const suit_state* s = get_psuit_suit_state(peek_psuit(trump));
  return s->hold[side].count + s->hold[side + 2].count;
}

}  // namespace

void trump_tricks(int leader, int n, trick_pair* out) {
  int trump = get_search_trump();
  if (trump > 3) return;
  if (trace_on()) log_message(LOG_PLAY_GENER, "%s--> trump_tricks %c\n", get_trace_indent(), seat_letter(leader));
  uint16_t ti = peek_psuit(trump);
  const suit_state* s = get_psuit_suit_state(ti);
  for (int side = 0; side < 2; side++) {
    int t = top_run(s, side);
    if (t > n) t = n;
    tp_set(*out, side, t);
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- trump_tricks r: %s\n", get_trace_indent(), format_trick_move(*out));
}

int via_tt(int leader, int n, int dcl_so_far, trick_pair* out) {
  g_search.work_count += (uint64_t)n;
  int s = side_of(leader), o = 1 - s;
  int a = n - tp_get(*out, o);
  if (a < 0) a = 0;
  int need = g_first.tricks_needed;
  int w = s == g_first.declaring_side ? need - dcl_so_far : n + dcl_so_far - need + 1;
  if (w < 0 || w > a) w = a;
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s--> via_tt %c tricks: o %d a %d  w %d - %s\n", get_trace_indent(),
                seat_letter(leader), n, a, w, format_trick_move(*out));
  // Tricks cashed from the top: with trumps only while the opponents have none.
  int value[2] = {0, 0};
  int trump = get_search_trump();
  for (int side = 0; side < 2; side++) {
    bool ruffable = trump <= 3 && trump_count(1 - side) > 0;
    for (int suit = 0; suit < 4; suit++) {
      if (ruffable && suit != trump) continue;
      value[side] += top_run(get_psuit_suit_state(peek_psuit(suit)), side);
    }
  }
  int t = value[s], c = value[o];
  int rc = 0;
  if (t >= a) {
    tp_set(*out, s, a);
    rc = 1;
  } else {
    tp_set(*out, s, t);
    int open = n - t - c;
    if (open <= 0 && !(trump <= 3 && trump_count(s) > 0)) {
      tp_set(*out, o, n - t);
      rc = 1;
    }
  }
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- via_tt rc %d, q %d, cash %d - %s\n", get_trace_indent(), rc,
                n - t - c < 0 ? 0 : n - t - c, rc, format_trick_move(*out));
  return rc;
}

int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks) {
  if (exact) return 0;
  trick_pair p = tp_make(0, 0);
  int leader = g_first.player;
  const suit_state* ts = get_psuit_suit_state(peek_psuit(0));
  if (ts->trick) leader = ts->trick->leader;
  for (int suit = 1; suit < 4; suit++) {
    const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
    if (s->trick) leader = s->trick->leader;
  }
  trump_tricks(leader, tricks_to_play, &p);
  via_tt(leader, tricks_to_play, dcl_tricks, &p);
  return 0;
}
