// Trump counts shared by the trick estimates of the p_q search and of
// algorithm r.
#include "search/base/trump_counts.h"
#include "core/log.h"
#include "search/base/search_trace.h"

int ruff_potential(const suit_state* const suits[4], int trump, int seat) {
  int potential = 0, side = side_of(seat);
  for (int suit = 0; suit < 4; suit++) {
    if (suit == trump) continue;
    const suit_state* s = suits[suit];
    int own = side_long_len(s, side), opp = side_long_len(s, 1 - side);
    int c = s->hold[seat].count;
    if (c < own && c < opp) potential += own - c;
  }
  return potential;
}

void count_trump_draw(const suit_state* T, int trump, int leader, const suit_counts* count,
                      int16_t can_draw[2], int16_t draw_all[2], int16_t ruffs_after[2]) {
  int leading_side = side_of(leader);
  for (int j = 0; j < 2; j++) {
    can_draw[j] = 0;
    draw_all[j] = 0;
    int d = side_long_len(T, j) - side_long_len(T, 1 - j);
    if (d >= 0) {
      int d1 = j == leading_side ? d + 1 : d;
      int opp_tricks = count[1 - j][trump][EC_I] + count[3 - j][trump][EC_I];
      can_draw[j] = d1 > opp_tricks ? 1 : 0;
      if (opp_tricks == 0 && d1 > 0) {
        draw_all[j] = 1;
        for (int x = j; x < 4; x += 2)
          if (count[x][trump][EC_AN] > (x == leader ? 1 : 0) || count[x][trump][EC_AL] > 0) draw_all[j] = 0;
      }
    }
    int after = side_short_len(T, j) - side_long_len(T, 1 - j);
    ruffs_after[j] = (int16_t)(after > 0 ? after : 0);
  }
}

int side_suit_ruffs(const suit_state* s, const lohi_block* l, int x, const int16_t limit[4], int* mark) {
  int p = partner_of(x);
  int cp = s->hold[p].count, cx = s->hold[x].count;
  if (cx >= cp) return 0;
  const lohi_side& v = l->side[side_of(x)];
  int tops = v.tricks[x] + v.tricks[p];
  if (tops >= cp) return 0;
  if (p == s->longest && tops + l->length_short + l->length_long == cp) return 0;
  int m = cp - cx;
  if (m > limit[x]) m = limit[x];
  if (m <= 0) return 0;
  int rho = previous_seat(x), lho = next_seat(x);
  *mark = (s->hold[rho].count < cx && limit[rho] > 0) ? 0 : cx < s->hold[lho].count ? 1 : limit[lho] == 0 ? 1 : 0;
  return m;
}

int safe_trump_tricks_of(const suit_state* T, int side, int trace) {
  int L = side_long_len(T, side), O = side_long_len(T, 1 - side);
  int a = seat_top(T, side), b = seat_top(T, side + 2);
  int top = a < b ? a : b;
  int run = 0;
  for (int p = top; p < T->total && (T->holder_at[p] == side || T->holder_at[p] == side + 2); p++) run++;
  int r = (L < run ? L : run) - top;
  if (r < 0) r = 0;
  // The rounds the opponents' trumps survive. A single trump in each
  // opponent's hand counts two: they ruff apart and are not led, and the
  // long hand, once it holds nothing else, must spend its trumps under them.
  int e = O > 1 ? O + 1 : O;
  if (O == 1 && side_short_len(T, 1 - side) == 1) e = 2;
  if (e < L && L - e > r) r = L - e;
  if (trace) log_message(LOG_PLAY_GENER, "%ssafe_trump_tricks %s = %d\n", get_trace_indent(), side_name(side), r);
  return r;
}

int cut_trump_tricks(const suit_state* T, int trump, int leader, const suit_counts* count,
                     const int16_t te[4][3], int P[2], int trace) {
  int L = side_of(leader), O = 1 - L;
  int unsure = 0;
  if (side_long_len(T, L) > 0 && P[O] > 0 && safe_trump_tricks_of(T, O, trace) < P[O]) {
    P[O]--;
    unsure = 1;
  }
  if (side_long_len(T, O) > 0 && P[L] > 0) {
    // Hand changes the side needs to draw and cash its trumps, less those it has.
    int missing = 0;
    for (int x = L; x < 4; x += 2) {
      int a = count[x][trump][EC_AN] + te[x][0];
      int b = count[x][trump][EC_AP] + count[x][trump][EC_SIX];
      int d = x == leader && count[x][trump][EC_AL] + te[x][1] == 0 ? 1 : 0;
      if (b + d < a) missing += a - b + d;
    }
    int S = safe_trump_tricks_of(T, L, trace);
    if (missing > 0 && P[L] - missing < S) missing += S - (P[L] - missing);
    if (trace) log_message(LOG_PLAY_GENER, "%stranss_for_trump_missing = %d\n", get_trace_indent(), missing);
    if (missing > 0) {
      P[L] = P[L] - missing > 0 ? P[L] - missing : 0;
      unsure = 1;
    }
    if (P[L] > S) unsure = 1;
  }
  return unsure;
}

int blocked_suit_tricks(const suit_state* s, const suit_state* trumps, int side, int long_seat, int entries,
                        int trump_entries, int tricks, int limit) {
  if (trumps && trump_entries > 0) {
    bool ruffed = false;
    for (int o = 1 - side; o < 4; o += 2)
      if (trumps->hold[o].count > 0 && s->hold[o].count < s->hold[long_seat].count) ruffed = true;
    if (ruffed) {
      int spent = side_long_len(trumps, 1 - side);
      entries -= trump_entries < spent ? trump_entries : spent;
    }
  }
  return entries <= 0 && tricks > limit ? limit : tricks;
}

namespace {

// A small search of one suit: the most rounds the side wins in a row, its
// hands leading, before the lead goes to an opponent or to a hand of the
// side with no card left in the suit. Cards are position bits (a lower
// position outranks).
struct cash_search {
  unsigned hand[4];
  int side;
  int most;   // the rounds the longer hand can lead at best: no run is longer
  int nodes;
};

const int kCashSearchNodes = 4000;

// Equal cards are tried once: a card is skipped when the next higher card
// still live (held, or played to this round) is the same seat's.
bool same_as_higher(const cash_search& b, unsigned live, int seat, int pos) {
  for (int q = pos - 1; q >= 0; q--)
    if (live & (1u << q)) return (b.hand[seat] & (1u << q)) != 0;
  return false;
}

int side_cashes(cash_search& b, int leader, int k, int best_pos, int best_seat, unsigned played, int won) {
  if (++b.nodes > kCashSearchNodes) return 99;
  if (k == 4) {
    if (side_of(best_seat) != b.side) return won;
    if (b.hand[best_seat] == 0) return won + 1;
    return side_cashes(b, best_seat, 0, 99, 255, 0, won + 1);
  }
  int seat = (leader + k) & 3;
  if (b.hand[seat] == 0) return side_cashes(b, leader, k + 1, best_pos, best_seat, played, won);
  bool ours = side_of(seat) == b.side;
  unsigned live = b.hand[0] | b.hand[1] | b.hand[2] | b.hand[3] | played;
  int result = ours ? -1 : 99;
  for (int pos = 0; pos < 13; pos++) {
    unsigned bit = 1u << pos;
    if (!(b.hand[seat] & bit) || same_as_higher(b, live, seat, pos)) continue;
    b.hand[seat] &= ~bit;
    int r = pos < best_pos ? side_cashes(b, leader, k + 1, pos, seat, played | bit, won)
                           : side_cashes(b, leader, k + 1, best_pos, best_seat, played | bit, won);
    b.hand[seat] |= bit;
    if (ours ? r > result : r < result) result = r;
    // Neither side can do better than the longest run or the rounds won.
    if (result == (ours ? b.most : won)) break;
  }
  return result;
}

cash_search new_cash_search(const suit_state* s, int side) {
  int a = s->hold[side].count, b = s->hold[side + 2].count;
  cash_search cs = {{0, 0, 0, 0}, side, a > b ? a : b, 0};
  for (int p = 0; p < s->total; p++) cs.hand[s->holder_at[p]] |= 1u << p;
  return cs;
}

}  // namespace

int short_hand_limit(const suit_state* s, int side) {
  int a = s->hold[side].count, b = s->hold[side + 2].count;
  if (a == b) return 255;
  int sh = a < b ? side : side + 2, lg = partner_of(sh);
  int short_pos[13], long_pos[13], n_short = 0, n_long = 0;
  for (int p = 0; p < s->total; p++) {
    if (s->holder_at[p] == sh) short_pos[n_short++] = p;
    else if (s->holder_at[p] == lg) long_pos[n_long++] = p;
  }
  // When the shorter hand's i-th highest card has the longer hand's i-th
  // highest above it for every i, the cards fall in order: no block.
  bool falls = true;
  for (int i = 0; i < n_short; i++)
    if (long_pos[i] > short_pos[i]) falls = false;
  if (falls || n_short > 4) return 255;
  // Otherwise the run ends where a hand of the side wins a round and holds
  // nothing more to lead; the opponents' cards decide which round that is.
  cash_search cs = new_cash_search(s, side);
  int best = 0;
  for (int leader = 0; leader < 4; leader += 2) {
    int r = side_cashes(cs, side + leader, 0, 99, 255, 0, 0);
    if (r > best) best = r;
  }
  return cs.nodes > kCashSearchNodes ? 255 : best;
}

bool suit_blocked(const suit_state* s, int side) {
  int a = s->hold[side].count, b = s->hold[side + 2].count;
  if (a == b || !a || !b) return false;
  return s->hold[a < b ? side : side + 2].bottom < s->hold[a < b ? side + 2 : side].top;
}

int suit_run_limit(const suit_state* s, int side) {
  if (!suit_blocked(s, side)) return short_hand_limit(s, side);
  int a = s->hold[side].count, b = s->hold[side + 2].count;
  return a < b ? a : b;
}

int cash_from_hand(const suit_state* s, int seat) {
  if (s->hold[seat].count == 0) return 0;
  cash_search cs = new_cash_search(s, side_of(seat));
  int r = side_cashes(cs, seat, 0, 99, 255, 0, 0);
  return cs.nodes > kCashSearchNodes ? 255 : r;
}
