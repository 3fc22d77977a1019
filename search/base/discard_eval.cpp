// Discard evaluation: the holding is sorted into one of six kinds, each with
// its cost rules; discarding winners, stoppers and entries costs more than
// discarding idle low cards.
#include <cstring>
#include "core/log.h"
#include "search/base/discard_eval.h"
#include "search/base/search_trace.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct discard_eval_part {
  // Phrases of the latest evaluation joined together. last_disc_reason hands out this very buffer,
  // so a text still held by a caller changes with the session's next disc call.
  char reason[256];
};
discard_eval_part& part() { return session_part<discard_eval_part>(PART_DISCARD_EVAL); }

// Appends, so the phrases of one evaluation add up after disc has emptied the text. snprintf cuts
// off what no longer fits and still ends the string.
void reason(const char* phrase) {
  size_t n = strlen(part().reason);
  snprintf(part().reason + n, sizeof(part().reason) - n, "%s", phrase);
}

// Byte offsets within disc_request, not indexes into the key: 7 and 8 are m and a, 16 to 23 are
// first and second. The key itself starts at offset 2.
const byte kWild15[] = {7, 8, 16, 17, 18, 19, 20, 21, 22, 23};

// Compares request bytes 2 to 23 with a stored key, in which 127, 2 or 15 stands for any value,
// depending on the field; seat, w, o and dd must agree exactly. The loop works on raw offsets, so
// moving a field of disc_request changes what is compared. The key holds nothing about the cards,
// so a cache may serve just one state of one suit.
bool key_matches(const disc_cache_entry& e, const disc_request* r) {
  const byte* q = reinterpret_cast<const byte*>(r);
  for (int b = 2; b <= 23; b++) {
    byte k = e.key[b - 2];
    if (b == 9) continue;
    if (b <= 6) { if (k != q[b]) return false; continue; }
    if (b == 10 || b == 11) { if (k != 127 && k != q[b]) return false; continue; }
    if (b >= 12 && b <= 15) { if (k != 2 && k != q[b]) return false; continue; }
    if (k != 15 && k != q[b]) return false;
  }
  return true;
}

// Seats side and side + 2 are partners, so this adds the tricks of both hands in their own side's
// view of the suit.
int side_tops(const lohi_block& l, int side) {
  const lohi_side& v = l.side[side];
  return v.tricks[side] + v.tricks[side + 2];
}

// Long holding opposite an equal or longer partner: compare the suit before
// and after the lowest card goes.
int complex_case(const suit_state* s, const lohi_block* l, const disc_request* r, int W) {
  int side = side_of(W);
  suit_state copy = *s;
  // The struct copy shares the trick pointer with the original; cutting it keeps the trial discard
  // from reaching the real trick.
  copy.trick = nullptr;
  // Positions count down from 0, the highest card, so the last entry of the seat's list is its
  // lowest card.
  int low = s->lists[s->hold[W].first + s->hold[W].count - 1];
  card_del(&copy, W, card_code(s->rank_at[low], s->suit));
  summarize_suit_state(&copy, 0);
  lohi_block after;
  calc_suit_lohi(&copy, &after);
  int tops_before = side_tops(*l, side), tops_after = side_tops(after, side);
  // Length counts only while the longest holding is on this side. If the throw passes that place
  // to the opponents, len_after drops to 0 and the length shows as lost.
  int len_before = side_of(s->longest) == side ? l->length_short + l->length_long : 0;
  int len_after = side_of(copy.longest) == side ? after.length_short + after.length_long : 0;
  if (is_log_channel_on(LOG_PLAY_IDEA))
    log_message(LOG_PLAY_IDEA, "%s pl h %d %d %d %d tm h %d %d t %d %d l %d %d\n", get_trace_indent(),
                l->side[side].tricks[0], l->side[side].tricks[1], l->side[side].tricks[2],
                l->side[side].tricks[3], tops_before, tops_after, side_tops(*l, 1 - side),
                side_tops(after, 1 - side), len_before, len_after);
  // A lost top trick is tested before lost length because it costs far more: 2020 or 720 against
  // 200 or 100.
  if (tops_after < tops_before) {
    reason("throw trick ");
    return r->o ? 2020 : 720;
  }
  if (len_after < len_before) {
    reason("lose len trick ");
    return r->o ? 200 : 100;
  }
  reason("no loss l ");
  return 10;
}

// The holding as disc reads it: the seat (W), its partner (P) and the next
// and previous seats (L, R), counts and positions.
struct disc_view {
  const suit_state* s;
  const lohi_block* l;
  disc_request* r;
  int W, P, L, R;
  int n;          // the seat's cards
  int c;          // the partner's cards
  int O;          // the opponents' longer holding
  // Cards left in the suit and the positions of the seat's lowest and highest card; a larger
  // position is a lower card, so total - position makes low cards slightly cheaper.
  int total, lowpos, toppos;
  const byte* hold;
  bool idea;
};

// The result of a kind: position and cost set, traced as "kind (card) reasons cost".
int finish(const disc_view& v, const char* kind, int pos, int cost) {
  v.r->pos = (byte)pos;
  v.r->cost = (int16_t)cost;
  if (v.idea)
    log_message(LOG_PLAY_IDEA, "%s (%s) %s %d\n", kind, card_text(card_at_pos(v.s, v.r->pos)), part().reason, v.r->cost);
  // Answers the stored, narrowed value, so the return value and r->cost agree.
  return v.r->cost;
}

// Singleton opposite a singleton, the two top cards of the suit.
int top_one_one(const disc_view& v) {
  disc_request* r = v.r;
  const byte* hold = v.hold;
  int W = v.W, P = v.P;
  int base = 0;
  r->pos = hold[0] == W ? 0 : 1;
  // With no[P] zero the partner can still be reached and the throw is cheap. Otherwise it costs
  // more when the partner has the top card.
  if (r->no[P] == 0) base = 10;
  else if (r->o) base = hold[0] == P ? 1170 : 900;
  else base = hold[0] == P ? 280 : 250;
  // The seat's own top card costs extra when no[W] is set too. With o and no[P] set and 4 cards in
  // the suit: 900 + 270 + 4 - 0 = 1174.
  if (hold[0] == W && r->no[W]) base += r->o ? 270 : 30;
  r->cost = (int16_t)(base + v.total - r->pos);
  if (v.idea) log_message(LOG_PLAY_IDEA, "top 1-1 %s %d\n", card_text(card_at_pos(v.s, r->pos)), r->cost);
  return r->cost;
}

// A doubleton with the side's two top cards (one or both the seat's).
int high_two(const disc_view& v) {
  disc_request* r = v.r;
  const byte* hold = v.hold;
  int W = v.W, P = v.P, O = v.O, c = v.c, total = v.total;
  int base = 0;
  bool both = hold[0] == W && hold[1] == W;
  // The seat has two cards here, so third excludes both: one of the top two is then the partner's.
  bool third = total > 2 && hold[2] == W;
  bool pa3 = total > 2 && hold[2] == P, pa4 = total > 3 && hold[3] == P;
  int pos = v.lowpos;
  if (c >= 3 && !both && !third) {
    // When the partner's cards can take over the run, the seat's high card is in the way and is
    // thrown at low cost; otherwise the low card goes and the link to the partner has its price.
    if (O < 2 || (pa3 && O == 2) || (pa4 && O == 3)) { reason("throw blocking "); base = 10; pos = v.toppos; }
    else { reason(" lose trans "); base = r->o ? 670 : 70; }
  } else if (c >= 3 && third) {
    if (O < 3 || (pa4 && O == 3)) {
      if (hold[0] == W && hold[1] == P && pa4) { reason("throw of 1324"); base = 900; pos = 0; }
      else if (r->no[P]) { reason("cannot reach pa "); base = r->o ? 900 : r->m < 2 ? 70 : 510; }
      else { reason("throw blocking "); base = 10; pos = hold[0] == W ? v.toppos : v.lowpos; }
    } else {
      reason("need high cards ");
      if (r->o) base = 900;
      else if (r->m < 2) { reason("many "); base = 70; }
      else base = 510;
    }
  } else if (c >= 3 && both) {
    if (O < 2 || (pa3 && O == 2) || (pa3 && pa4 && O < 4)) {
      if (r->no[P]) { reason("cannot reach pa "); base = r->o ? 900 : r->m < 2 ? 70 : 510; }
      else { reason("throw blocking "); base = 5; }
    } else {
      reason("throw trick ");
      reason("+ opp dev ");
      // Each card of the opponents' longer holding adds 13: with o set and O = 3 the base is 2020
      // + 39 = 2059.
      base = (r->o ? 2020 : r->m < 2 ? 270 : 720) + 13 * O;
    }
  } else if (c == 2) {
    if (both && !pa3 && O >= 2) {
      reason("throw trick ");
      reason("+ opp dev ");
      base = (r->o ? 1100 : r->m < 2 ? 270 : 710) + 13 * O;
    } else {
      reason(" lose trans ");
      base = r->o ? 670 : 70;
    }
  } else {
    // The partner has at most one card here. The tops count as dead when the seat cannot get the
    // lead and the partner has no card or one of the two tops.
    bool dead = (c == 0 || hold[0] == P || hold[1] == P) && r->no[W];
    if (r->o) { base = dead ? 80 : 910; if (dead) reason("/dead "); }
    else if (r->m < 2) { reason("many "); base = 70; }
    else { base = dead ? 75 : 255; if (dead) reason("/dead "); }
    // Comes on top of the base chosen above: 255 with O = 3 gives 255 + 39 + 200 = 494.
    if (O >= 2) { base += 13 * O + 200; reason("+ opp dev "); }
  }
  // The position part uses lowpos even when pos is the high card, so unblocking is not charged for
  // the higher card.
  return finish(v, "hi2", pos, base + total - v.lowpos);
}

// Two or more low cards, no longer than the other side: answers the cost, or
// -1 when the full view (the complex case) decides.
int weak_cards(const disc_view& v) {
  disc_request* r = v.r;
  int lh = v.l->lowest_high;
  int W = v.W, P = v.P;
  const seat_holding* H = v.s->hold;
  // A seat whose best card reaches the lowest high position is not weak. Both -1 exits come before
  // any phrase is added, so the full view starts with an empty reason text; a real cost is at
  // least 6 and cannot be mistaken for -1.
  if (v.toppos <= lh) return -1;
  if (v.c == 0) reason("only small - pa none ");
  else if (v.c <= v.O && H[P].top > lh) reason("only small - pa also ");
  else if (v.n == 2 || H[P].top > 1) {
    if (r->no[W]) reason("small - cannot get lead ");
    else return -1;
  } else reason("not needed length ");
  return finish(v, "wk", v.lowpos, v.total - v.lowpos + 5);
}

// A singleton, no longer than the other side.
int single_card(const disc_view& v) {
  disc_request* r = v.r;
  const byte* hold = v.hold;
  const seat_holding* H = v.s->hold;
  int W = v.W, P = v.P, L = v.L, R = v.R, O = v.O, c = v.c, total = v.total;
  int p = v.toppos;
  int base = 0;
  if (p == 0) {
    reason("throw tt ");
    base = r->o ? 2000 : 1000;
    if (r->no[v.s->longest] && r->no[W]) { reason("dead + opp dead "); base = 930; }
  } else if (p <= 1 && H[P].top <= 1) {
    // The partner has the top card and the seat the second. The run starts at 1 for position 0 and
    // goes on at position 2, as position 1 is the seat's own card. With the partner at 0 and 2, an
    // opponent at 3 and O = 3, run is 2 and base is 90 + 200 = 290.
    int run = 1;
    for (int q = 2; q < total && hold[q] == P; q++) run++;
    if (run < O) { reason("lose later trick "); base = 30 * O + (run == 1 ? 300 : run == 2 ? 200 : run == 3 ? 100 : 10); }
    else { reason("probably no loss "); base = 30; }
  } else if (hold[0] == P) {
    // While the partner can be reached the price grows with its length: four cards cost 110, or
    // 1070 with o set.
    if (r->no[P] == 0) { reason("lose trans "); base = r->o ? 200 * c + 270 : 20 * c + 30; }
    else { reason("lose trans to top "); base = r->o ? 1170 : 280; }
  } else if (c == 0) {
    if (r->second[P] > 0) { reason("pa may ruff "); base = 90; }
    else { reason("no loss 0 "); base = 10; }
  } else {
    reason(c == 1 ? "no loss 1 " : "no loss 2 ");
    base = 10;
    bool raised = false;
    // The seat's card lies directly below the partner's top card and guards it. The raised flag
    // keeps the next test, which assigns base instead of adding, from wiping out this amount.
    if (c >= 2 && p == H[P].top + 1 && O >= 2) { reason("throw save 2 holding "); base += 13 * O + 200; raised = true; }
    if (!raised && !r->o && (H[L].count == 0 ? H[R].count : H[L].count) > 0 && p == 1 && H[hold[0]].count >= 2) {
      if (hold[0] != R) { reason(c == 1 ? "block opp transfer 1 " : "block opp transfer 2 "); base = 30; }
      else { reason(c == 1 ? "opp may finess 1 " : "opp may finess 2 "); base = 10 * O + 150; }
    }
    if (r->first[W] >= 1) { reason(" may protect "); base -= 7; }
    else if (r->second[W] > 0) { reason(" may ruff "); base -= 15; }
  }
  int cost = base + total - p;
  // The deductions can outweigh the rest: 10 - 15 + 9 - 8 is -4 and becomes 0, so no cost is
  // negative.
  return finish(v, "l1", p, cost < 0 ? 0 : cost);
}

// Longer than the partner: length tricks of the seat.
int long_cards(const disc_view& v) {
  disc_request* r = v.r;
  int n = v.n;
  int base;
  const lohi_side& lv = v.l->side[side_of(v.W)];
  // Tricks of the two opponents, taken from the view of the seat's own side.
  int t = lv.tricks[v.L] + lv.tricks[v.R];
  if (t == 0) {
    reason("my tt - no opp win ");
    bool dead = v.c == 0 && r->no[v.W];
    // The longer the suit, the less one card matters: 900 stays 900 with three cards and falls to
    // 880 with five.
    if (r->o) { base = dead ? 70 : 900; base = base - 10 * n + 30; }
    else { base = r->a >= n ? (dead ? 70 : 250) : 70; if (r->a < n) reason("many "); base = base - 5 * n + 15; }
    if (dead) reason("/dead ");
  } else {
    int e = 0;
    for (int q = 0; q < v.total && side_of(v.hold[q]) == side_of(v.W); q++) e++;
    // Length cards left after the opponents' tricks and the side's unbroken run from the top. Six
    // cards, t = 1 and e = 2 leave 3; if a is at least 3 the throw costs a length trick, 20 - 30 -
    // 30 + 200 = 160 with o set, else 91.
    int w = n - t - e;
    if (r->a >= w) {
      reason("lose len trick ");
      base = r->o ? 10 * e - 30 * t - 10 * w + 200 : 100 - 9 * t;
    } else {
      reason("not needed length ");
      base = 5;
    }
  }
  if (base < 0) base = 0;
  return finish(v, "lng", v.lowpos, base + v.total - v.lowpos);
}

// A cached result of the complex case for the same request; false when none.
bool cached_cost(const disc_view& v, disc_cache* cache) {
  disc_request* r = v.r;
  int prev = -1;
  // prev trails i by one step so that a hit can be unlinked; the count bounds the walk, not an end
  // mark.
  for (int i = cache->recent, k = 0; k < cache->count; k++, prev = i, i = cache->entry[i].link) {
    disc_cache_entry& e = cache->entry[i];
    if (!key_matches(e, r)) continue;
    r->pos = e.pos;
    r->pos2 = e.pos2;
    r->cost = e.cost;
    if (v.idea)
      log_message(LOG_PLAY_IDEA, "found in tab %s (at %d, f %d) %d\n", card_text(card_at_pos(v.s, r->pos)), i,
                  cache->recent, r->cost);
    // The order matters only once an entry must be reused, so hits move to the front only in a
    // full cache.
    if (prev >= 0 && cache->count == 4) {
      cache->entry[prev].link = e.link;
      e.link = cache->recent;
      cache->recent = (byte)i;
    }
    return true;
  }
  return false;
}

// New entries go to the front; a full cache reuses its oldest entry (the
// chain is walked at most count entries, so its end may point anywhere).
void cache_cost(const disc_request* r, disc_cache* cache) {
  int slot;
  if (cache->count < 4) {
    slot = cache->count++;
  } else {
    slot = cache->recent;
    for (int k = 1; k < 4; k++) slot = cache->entry[slot].link;
  }
  disc_cache_entry& e = cache->entry[slot];
  const byte* q = reinterpret_cast<const byte*>(r);
  for (int b = 2; b <= 23; b++) e.key[b - 2] = q[b];
  // Overwrites the copied bytes with wildcards, so it must follow the copy. The complex case reads
  // just the seat and o, and an entry found with m = 1 serves a request with m = 5 as well.
  for (byte b : kWild15) e.key[b - 2] = 15;
  e.key[10 - 2] = e.key[11 - 2] = 127;
  for (int b = 12; b <= 15; b++) e.key[b - 2] = 2;
  e.pos = r->pos;
  e.pos2 = r->pos2;
  e.cost = r->cost;
  e.link = cache->recent;
  cache->recent = (byte)slot;
}

}  // namespace

const char* last_disc_reason() { return part().reason; }

int disc(const suit_state* s, const lohi_block* l, disc_cache* cache, disc_request* r) {
  part().reason[0] = 0;
  disc_view v;
  v.s = s;
  v.l = l;
  v.r = r;
  v.W = r->seat;
  v.P = partner_of(v.W);
  v.L = next_seat(v.W);
  v.R = previous_seat(v.W);
  const seat_holding* H = s->hold;
  v.n = H[v.W].count;
  v.hold = s->holder_at;
  v.idea = is_log_channel_on(LOG_PLAY_IDEA);
  if (v.idea) {
    log_suit_state(LOG_PLAY_IDEA, s, "");
    log_message(LOG_PLAY_IDEA, "%sdisc %c o%d m%d a%d w=%c dd %d %d tf %d %d  no %d %d %d %d \n",
                get_trace_indent(), seat_letter(v.W), r->o, r->m, r->a, seat_letter(r->w), r->dd[0],
                r->dd[1], r->tf[0], r->tf[1], r->no[0], r->no[1], r->no[2], r->no[3]);
  }
  // Preset answers: a seat without cards returns at once with position 15 and cost 100, before the
  // rest of the view is filled in.
  r->pos = v.n > 0 ? s->lists[H[v.W].first + v.n - 1] : 15;
  r->pos2 = 15;
  r->cost = 100;
  if (v.n <= 0) return r->cost;
  v.total = s->total;
  v.lowpos = r->pos;
  v.toppos = H[v.W].top;
  v.O = H[v.L].count > H[v.R].count ? H[v.L].count : H[v.R].count;
  v.c = H[v.P].count;
  int n = v.n, W = v.W, P = v.P;
  const byte* hold = v.hold;
  // One card each on both hands, so the suit has at least two positions and hold[1] can be read.
  if (n == 1 && v.c == 1 && (hold[0] == W || hold[0] == P) && (hold[1] == W || hold[1] == P))
    return top_one_one(v);
  if (n == 2 && (hold[0] == W || hold[1] == W) && side_of(hold[0]) == side_of(W) && side_of(hold[1]) == side_of(W))
    return high_two(v);
  // No longer than the other side: weak cards or a singleton; longer than
  // the partner: length; else the side's top cards, or the full view.
  bool to_cmx = false;
  int other_long = side_long_len(s, 1 - side_of(W));
  if (other_long >= n) {
    if (n < 2) return single_card(v);
    // A negative answer means undecided and leads straight to the full view, past the length and
    // no-loss tests.
    int cost = weak_cards(v);
    if (cost >= 0) return cost;
    to_cmx = true;
  }
  if (!to_cmx && v.c < n) return long_cards(v);
  if (!to_cmx) {
    int O = v.O;
    // The side's top cards match the opponents' longest holding round for round: with O = 2,
    // positions 0 and 1 must both be ours. Longer opposing holdings go to the full view.
    bool tops_ours = O == 0 || (O == 1 && side_of(hold[0]) == side_of(W)) ||
                     (O == 2 && side_of(hold[0]) == side_of(W) && side_of(hold[1]) == side_of(W));
    if (tops_ours) {
      reason("no loss l ");
      return finish(v, "lng", v.lowpos, 10 + v.total - v.lowpos);
    }
  }
  // Only the full view is cached, the cheaper kinds being decided above; a null cache just means
  // computing each time.
  if (cache && cached_cost(v, cache)) return r->cost;
  int base = complex_case(s, l, r, W);
  r->pos = (byte)v.lowpos;
  r->cost = (int16_t)(base + v.total - v.lowpos);
  if (cache) cache_cost(r, cache);
  if (v.idea)
    log_message(LOG_PLAY_IDEA, "cmx (%s) %s %d\n", card_text(card_at_pos(s, r->pos)), part().reason, r->cost);
  return r->cost;
}
