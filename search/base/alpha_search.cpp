// Exact search of the last tricks: every player tries each of his cards (one
// of each run of equal cards) and takes the line best for his side.
#include <cstring>
#include "core/log.h"
#include "search/base/alpha_search.h"
#include "search/base/bound_stack.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/search_control.h"
#include "search/search_session.h"

namespace {

// Plays out endings of up to six tricks card by card and keeps proven bounds in the search session
// for reuse. do_init_alpha must come first: it loads the hands, records which ranks are gone and
// checks that the cached bounds still fit the cards. alpha_search then answers from the cache or
// runs alpha_recurse, which plays one trick and leaves the later ones to calc_scen_tricks. With a
// decision-tree node given, cache and cuts are bypassed so that the choices can be recorded.
// Played flags, trick winner, gone ranks and pushed bounds are restored on the way back.
const int kMaxCards = 6;

// equal links a card to the neighbour loaded just before it, fixed at load time; ties that arise
// later, as ranks disappear, are found by equal_now.
struct alpha_card {
  uint16_t card;
  uint16_t equal;
  uint16_t played;
  uint16_t low;
};

struct alpha_level {
  trick_pair so_far;
  uint16_t leader;
  uint16_t winner;
  uint16_t card[4];
};


bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 6; }

// Bounds of positions met at trick boundaries inside one exact search, keyed
// by the cards gone and the leader; a new search starts a new generation.
struct alpha_cache_entry {
  // The bounds count NS tricks among those still to play, not the total of the deal; equal bounds
  // mean an exact value.
  uint64_t key;
  uint32_t generation;
  int8_t ns_low, ns_high;
};
// Gives 16384 slots of one entry each, so a store replaces whatever other position shares its
// slot.
const int kCacheBits = 14;

// This file's part of the search session.
struct alpha_search_part {
  alpha_card cards[4][kMaxCards];
  int count[4];
  alpha_level level[kMaxCards + 1];
  // Per suit the ranks no longer in play (gone in complete tricks or never
  // dealt into the ending): two cards of one hand with only such ranks between
  // them are equal.
  uint16_t gone[4];
  bool trace = false;
  alpha_cache_entry cache[1 << kCacheBits];
  // 0 means that no generation has begun; check_cache_owners then starts one.
  uint32_t generation = 0;
  // A cached bound holds while every card in play has the owner it had when the
  // bound was stored, under the same trump; otherwise a new generation starts.
  byte owner[52];
  int cache_trump = -1;
};
alpha_search_part& part() { return session_part<alpha_search_part>(PART_ALPHA_SEARCH); }

// Raising the number makes all older entries stale without touching them. When it wraps to 0 the
// cache is wiped, because old entries could match the small numbers used again, and 0 is skipped
// because wiped entries carry it.
void new_generation() {
  if (++part().generation == 0) {
    memset(part().cache, 0, sizeof(part().cache));
    part().generation = 1;
  }
  memset(part().owner, 255, sizeof(part().owner));
  part().cache_trump = get_search_trump();
}

// Owners accumulate over successive endings, so an ending that gives a known card to another seat
// is a conflict even if the endings between did not contain that card.
void check_cache_owners() {
  if (part().cache_trump != get_search_trump() || part().generation == 0) new_generation();
  // A conflict may leave the first pass half done; new_generation empties the owner map and the
  // second pass records the whole ending in it.
  for (int pass = 0; pass < 2; pass++) {
    bool conflict = false;
    for (int seat = 0; seat < 4 && !conflict; seat++)
      for (int i = 0; i < part().count[seat]; i++) {
        int c = part().cards[seat][i].card;
        if (part().owner[c] != 255 && part().owner[c] != seat) { conflict = true; break; }
        part().owner[c] = (byte)seat;
      }
    if (!conflict) return;
    new_generation();
  }
}

// Each suit's gone ranks take 13 bits, at shifts 0, 13, 26 and 39, and the leader sits above them
// at 52. Owners are fixed within a generation, so the gone ranks also determine who holds what is
// left.
uint64_t position_key(int leader) {
  return (uint64_t)part().gone[0] | (uint64_t)part().gone[1] << 13 | (uint64_t)part().gone[2] << 26 |
         (uint64_t)part().gone[3] << 39 | (uint64_t)leader << 52;
}

alpha_cache_entry& cache_slot(uint64_t key) {
  uint64_t h = key * 0x9e3779b97f4a7c15ull;
  // The product mixes the whole key into its top bits, and shifting by 50 keeps the 14 bits needed
  // for an index.
  return part().cache[h >> (64 - kCacheBits)];
}

bool equal_now(int lower, int higher) {
  if (card_suit(lower) != card_suit(higher)) return false;
  // For ranks 3 and 7 this is 127 & ~15 = 112, the bits of ranks 4, 5 and 6. Adjacent ranks give
  // an empty mask and so count as equal.
  uint16_t between = (uint16_t)(((1u << card_rank(higher)) - 1) & ~((2u << card_rank(lower)) - 1));
  return (between & ~part().gone[card_suit(lower)]) == 0;
}

// Needs four real card codes in the level. The call that restores the ranks must see the same
// cards as the one that removed them, so the level may not change in between.
void mark_gone(const alpha_level& L, bool gone) {
  for (int s = 0; s < 4; s++) {
    int c = L.card[s];
    if (gone) part().gone[card_suit(c)] |= (uint16_t)(1u << card_rank(c));
    else part().gone[card_suit(c)] &= (uint16_t)~(1u << card_rank(c));
  }
}

// Likely best cards first, so that the bounds cut the rest early: a leader
// tries high cards first; a follower whose partner is not winning tries the
// lowest card that takes the trick first. Order never changes the value.
void order_choices(int seat, int pos, const alpha_level& L, int* choice, int nc) {
  if (nc < 2) return;
  int key[kMaxCards];
  int trump = get_search_trump();
  for (int j = 0; j < nc; j++) {
    int c = part().cards[seat][choice[j]].card;
    if (pos == 0) {
      key[j] = -card_rank(c);
    } else {
      // Partner has played only from the third place on, so earlier the winner cannot be his card.
      bool partner_wins = pos >= 2 && L.winner == partner_of(seat);
      bool wins = search_card_beats(L.card[L.winner], c, trump);
      // Ranks stay below 20, so winning cards get negative keys and come before losing ones: a
      // winning rank 9 gets -11, a losing rank 2 gets 2. If partner is winning, the lowest card
      // comes first.
      key[j] = !partner_wins && wins ? card_rank(c) - 20 : card_rank(c);
    }
  }
  // Insertion sort that moves choice along with its key; equal keys keep their order.
  for (int a = 1; a < nc; a++)
    for (int b = a; b > 0 && key[b - 1] > key[b]; b--) {
      int t = key[b]; key[b] = key[b - 1]; key[b - 1] = t;
      t = choice[b]; choice[b] = choice[b - 1]; choice[b - 1] = t;
    }
}

trick_pair alpha_recurse(int n, int pos, int node) {
  alpha_level& L = part().level[n];
  int seat = (L.leader + pos) & 3;
  if (pos == 0) search_state().trace_depth++;
  int trump = get_search_trump();
  int led = pos ? card_suit(L.card[L.leader]) : -1;
  bool must_follow = false;
  if (pos)
    for (int i = 0; i < part().count[seat]; i++)
      if (!part().cards[seat][i].played && card_suit(part().cards[seat][i].card) == led) must_follow = true;
  int choice[kMaxCards];
  int nc = 0;
  int last = -1;
  for (int i = 0; i < part().count[seat]; i++) {
    const alpha_card& c = part().cards[seat][i];
    if (c.played) continue;
    if (must_follow && card_suit(c.card) != led) continue;
    // The second test catches cards that became equal during this search, such as two cards of one
    // hand whose separating rank went in an earlier trick.
    if (!(last >= 0 && (c.equal == part().cards[seat][last].card ||
                        equal_now(part().cards[seat][last].card, c.card))))
      choice[nc++] = i;
    last = i;
  }
  order_choices(seat, pos, L, choice, nc);
  trick_pair best = tp_make(0, 0);
  if (nc == 0) {
    search_fault("alpha choice inconsistency %c, fatal\n", seat_letter(seat));
    if (pos == 0) search_state().trace_depth--;
    return best;
  }
  int side = side_of(seat);
  bool pushed = false;
  int trick = 13 - n;
  selnode* head = selnode_at(node);
  selnode* cur = nullptr;
  for (int j = 0; j < nc && !is_search_abandoned(); j++) {
    alpha_card& c = part().cards[seat][choice[j]];
    int old_winner = L.winner;
    L.card[seat] = c.card;
    c.played = 1;
    if (pos && search_card_beats(L.card[L.winner], c.card, trump)) L.winner = (uint16_t)seat;
    // Decision tree: one node per card tried, chained behind the previous one.
    if (head) {
      cur = next_card_node(head, cur, j);
      if (cur) {
        cur->card = c.card;
        cur->mark = (byte)c.low;
        if (pos == 0) cur->seat = (byte)(seat + 1);
      }
    }
    selnode* child = nullptr;
    trick_pair result;
    if (pos == 3) {
      if (part().trace) {
        char line[80];
        int k = snprintf(line, sizeof(line), "%salpha: %c:", get_trace_indent(), seat_letter(L.leader));
        for (int i = 0, s = L.leader; i < 4; i++, s = next_seat(s))
          k += snprintf(line + k, sizeof(line) - (size_t)k, " %s%s", card_text(L.card[s]),
                        s == L.winner ? "*" : "");
        log_message(LOG_PLAY_GENER, "%s\n", line);
      }
      result = tp_make(0, 0);
      // Must precede the deeper search, since both its cache key and its equal-card test read the
      // gone ranks; they return before the next card is tried.
      mark_gone(L, true);
      if (n > 1) {
        if (cur && is_select_tree_move(trick + 1, 0, L.winner)) child = cur->child = new_selnode();
        calc_scen_tricks(L.winner, n - 1, L.so_far, &result, selnode_index(child));
      }
      mark_gone(L, false);
      tp_add(result, side_of(L.winner), 1);
    } else {
      if (cur && is_select_tree_move(trick, pos + 1, L.leader)) child = cur->child = new_selnode();
      result = alpha_recurse(n, pos + 1, selnode_index(child));
    }
    if (cur) {
      cur->result[0] = result.ns;
      cur->result[1] = result.ew;
    }
    bool became_best = false;
    if (j == 0 || is_less_for_side(seat, result, best)) {
      best = result;
      became_best = true;
    }
    L.winner = (uint16_t)old_winner;
    c.played = 0;
    if (!node && became_best && j + 1 < nc) {
      int mine = tp_get(best, side);
      if (mine >= n) break;
      // The opponents already hold a line that gives this side no more: cut.
      if (tp_get(L.so_far, side) + mine >= get_tm_high(seat)) {
        // With 5 tricks so far, 2 from this line and a limit of 7, the remaining cards cannot
        // matter. The mark, 1 for NS and 2 for EW, says that the side's count is only a lower
        // bound.
        best.marks = (uint16_t)(best.marks | (side ? 2 : 1));
        break;
      }
      if (mine >= 1) {
        // Pushed when the first useful bound appears; later improvements reuse the level, so one
        // pop is enough.
        if (!pushed) { push_tm_select(side); pushed = true; }
        set_tm_min(L.so_far, best);
      }
    }
  }
  if (pushed) pop_tm_select();
  if (pos == 0) search_state().trace_depth--;
  return best;
}

}  // namespace

// Generation 0 makes the next do_init_alpha start a new generation, which also resets the owner
// map.
void clear_alpha_cache() {
  memset(part().cache, 0, sizeof(part().cache));
  part().generation = 0;
  part().cache_trump = -1;
}

void do_init_alpha(int tricks_left) {
  bool trace = trace_on();
  // Kept for the whole ending, so alpha_recurse need not ask for the log level at each completed
  // trick.
  part().trace = trace;
  if (trace) log_message(LOG_PLAY_GENER, "%s- do_init_alpha %d\n", get_trace_indent(), tricks_left);
  memset(part().count, 0, sizeof(part().count));
  // All 13 ranks start as gone and each card loaded below clears its bit, so ranks outside the
  // ending do not separate equal cards.
  for (int s = 0; s < 4; s++) part().gone[s] = 0x1fff;
  for (int suit = 3; suit >= 0; suit--) {
    const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
    for (int seat = 0; seat < 4; seat++) {
      const seat_holding& h = s->hold[seat];
      int prev_pos = -1;
      for (int k = h.count - 1; k >= 0; k--) {
        int p = s->lists[h.first + k];
        if (part().count[seat] >= kMaxCards) {
          search_fault("do_init_alpha: too many cards for %c, fatal\n", seat_letter(seat));
          return;
        }
        alpha_card& c = part().cards[seat][part().count[seat]];
        c.card = (uint16_t)card_code(s->rank_at[p], suit);
        c.equal = (uint16_t)(prev_pos == p + 1 ? part().cards[seat][part().count[seat] - 1].card : 255);
        c.played = 0;
        c.low = (uint16_t)(p >= s->total / 2);
        part().gone[suit] &= (uint16_t)~(1u << s->rank_at[p]);
        part().count[seat]++;
        prev_pos = p;
      }
    }
  }
  // Reads the hands just loaded, so it has to follow the loop, and it must precede any search that
  // consults the cache.
  check_cache_owners();
  if (trace) {
    for (int seat = 0; seat < 4; seat++) {
      char line[200];
      int k = snprintf(line, sizeof(line), "%s%c: ", get_trace_indent(), seat_letter(seat));
      for (int i = 0; i < part().count[seat]; i++) {
        k += snprintf(line + k, sizeof(line) - (size_t)k, " %d %s ", part().cards[seat][i].played,
                      card_text(part().cards[seat][i].card));
        if (part().cards[seat][i].equal != 255)
          k += snprintf(line + k, sizeof(line) - (size_t)k, "e %s ", card_text(part().cards[seat][i].equal));
      }
      log_message(LOG_PLAY_GENER, "%s\n", line);
    }
  }
}

trick_pair alpha_search(int leader, int n, trick_pair so_far, int node) {
  if (n < 1 || n > kMaxCards) {
    search_fault("alpha_search: %d tricks, fatal\n", n);
    return tp_make(0, 0);
  }
  search_state().work_count += 1ull << (n - 1);
  alpha_level& L = part().level[n];
  L.so_far = so_far;
  L.leader = (uint16_t)leader;
  L.winner = (uint16_t)leader;
  if (n > 1) {
    // A cached value would leave the tree without nodes, so a search with a node always plays the
    // cards out.
    if (node) return alpha_recurse(n, 0, node);
    int side, low, high;
    get_tm_bounds(&side, &low, &high);
    int v = side < 2 ? tp_get(so_far, side) : 0;
    uint64_t key = position_key(leader);
    alpha_cache_entry& e = cache_slot(key);
    if (e.generation == part().generation && e.key == key) {
      if (e.ns_low == e.ns_high) return tp_make(e.ns_low, n - e.ns_low);
      if (side < 2) {
        // Turns NS bounds into those of the side that owns the window: with 5 tricks left, NS 2..4
        // means EW 1..3.
        int s_low = side ? n - e.ns_high : e.ns_low;
        int s_high = side ? n - e.ns_low : e.ns_high;
        trick_pair r;
        // Having 6 tricks and at least 2 more reaches a limit of 8, so the lower bound is returned
        // and marked as such.
        if (v + s_low >= high) {
          r = tp_make(0, 0);
          tp_set(r, side, s_low);
          tp_set(r, 1 - side, n - s_low);
          r.marks = (uint16_t)(side ? 2 : 1);
          return r;
        }
        // Even the best case does not pass what the side already has, so the upper bound is
        // returned with mark 4 or 8. If neither test decides, the position is searched again.
        if (v + s_high <= low) {
          r = tp_make(0, 0);
          tp_set(r, side, s_high);
          tp_set(r, 1 - side, n - s_high);
          r.marks = (uint16_t)(side ? 8 : 4);
          return r;
        }
      }
    }
    trick_pair r = alpha_recurse(n, 0, node);
    int lo = 0, hi = n;
    // Without an owner there is no window to cut against, so the result is taken as exact.
    if (side > 1) {
      lo = hi = r.ns;
    } else {
      int t = v + tp_get(r, side);
      // Strictly inside the window the value is exact; at or below low it is an upper bound for
      // the side, at or above high a lower bound. A bound for EW turns round for NS: with 4
      // tricks, at most 1 for EW means at least 3 for NS.
      if (t > low && t < high) lo = hi = r.ns;
      else if (t <= low) { if (side) lo = r.ns; else hi = r.ns; }
      else { if (side) hi = r.ns; else lo = r.ns; }
    }
    // Tested again because the deeper search may have reused this slot. If it still holds the
    // position, old and new bounds are intersected.
    if (e.generation == part().generation && e.key == key) {
      if (e.ns_low > lo) lo = e.ns_low;
      if (e.ns_high < hi) hi = e.ns_high;
    }
    e.key = key;
    e.generation = part().generation;
    e.ns_low = (int8_t)lo;
    e.ns_high = (int8_t)hi;
    return r;
  }
  int trump = get_search_trump();
  // The last trick is forced, so it is played straight out without cache or recursion.
  for (int i = 0, s = leader; i < 4; i++, s = next_seat(s)) {
    int c = 255;
    for (int k = 0; k < part().count[s]; k++)
      if (!part().cards[s][k].played) { c = part().cards[s][k].card; break; }
    L.card[s] = (uint16_t)c;
    if (i && c != 255 && search_card_beats(L.card[L.winner], c, trump)) L.winner = (uint16_t)s;
  }
  trick_pair r = tp_make(0, 0);
  tp_add(r, side_of(L.winner), 1);
  return r;
}
