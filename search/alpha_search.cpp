// Exact search of the last tricks: every player tries each of his cards (one
// of each run of equal cards) and takes the line best for his side.
#include <cstring>
#include "core/log.h"
#include "search/alpha_search.h"
#include "search/bound_stack.h"
#include "search/search_control.h"
#include "search/search_trace.h"
#include "search/suit_state.h"

namespace {

// Searches an ending of up to six tricks depth first, trying the legal cards of each seat in turn.
// do_init_alpha must first load the hands from the current suit states; alpha_search then prepares
// the level for the tricks left and alpha_recurse plays its four cards. After the fourth card,
// calc_scen_tricks values the remaining tricks with the winner on lead. Played flags and the trick
// winner are put back after each try, so the shared card table is unchanged for the next choice.
const int kMaxCards = 6;

// Here equal is the code of the same hand's neighbouring card loaded just before this one, or 255
// if there is none; low is 1 for cards in the lower half of the suit's positions.
struct alpha_card {
  uint16_t card;
  uint16_t equal;
  uint16_t played;
  uint16_t low;
};

// The level is indexed by tricks left, and its card array by seat rather than by order of play, so
// the card led is card[leader].
struct alpha_level {
  trick_pair so_far;
  uint16_t leader;
  uint16_t winner;
  uint16_t card[4];
};

alpha_card g_cards[4][kMaxCards];
int g_count[4];
alpha_level g_level[kMaxCards + 1];

bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 6; }

// Returns the split of the n tricks still to play, counting the current one, as seen from the card
// at place pos of the trick.
trick_pair alpha_recurse(int n, int pos, int node) {
  alpha_level& L = g_level[n];
  int seat = (L.leader + pos) & 3;
  if (pos == 0) g_search.trace_depth++;
  int trump = get_search_trump();
  int led = pos ? card_suit(L.card[L.leader]) : -1;
  bool must_follow = false;
  if (pos)
    for (int i = 0; i < g_count[seat]; i++)
      if (!g_cards[seat][i].played && card_suit(g_cards[seat][i].card) == led) must_follow = true;
  int choice[kMaxCards];
  int nc = 0;
  int last = -1;
  for (int i = 0; i < g_count[seat]; i++) {
    const alpha_card& c = g_cards[seat][i];
    if (c.played) continue;
    if (must_follow && card_suit(c.card) != led) continue;
    // Skips a card tied to the previous candidate. Since last moves on even for skipped cards, a
    // run of three neighbours gives one choice; if the middle one has been played, the tie is
    // broken and both others are tried.
    if (!(last >= 0 && c.equal == g_cards[seat][last].card)) choice[nc++] = i;
    last = i;
  }
  trick_pair best = tp_make(0, 0);
  if (nc == 0) {
    search_fault("alpha choice inconsistency %c, fatal\n", seat_letter(seat));
    if (pos == 0) g_search.trace_depth--;
    return best;
  }
  int side = side_of(seat);
  bool pushed = false;
  for (int j = 0; j < nc && !is_search_abandoned(); j++) {
    alpha_card& c = g_cards[seat][choice[j]];
    int old_winner = L.winner;
    L.card[seat] = c.card;
    c.played = 1;
    // The leader needs no test, because alpha_search has already entered him as winner.
    if (pos && search_card_beats(L.card[L.winner], c.card, trump)) L.winner = (uint16_t)seat;
    trick_pair result;
    if (pos == 3) {
      if (trace_on()) {
        char line[80];
        int k = snprintf(line, sizeof(line), "%salpha: %c:", get_trace_indent(), seat_letter(L.leader));
        for (int i = 0, s = L.leader; i < 4; i++, s = next_seat(s))
          k += snprintf(line + k, sizeof(line) - (size_t)k, " %s%s", card_text(L.card[s]),
                        s == L.winner ? "*" : "");
        log_message(LOG_PLAY_GENER, "%s\n", line);
      }
      result = tp_make(0, 0);
      if (n > 1) calc_scen_tricks(L.winner, n - 1, L.so_far, &result, node);
      // Added after the call, since calc_scen_tricks fills result for the later tricks.
      tp_add(result, side_of(L.winner), 1);
    } else {
      result = alpha_recurse(n, pos + 1, node);
    }
    bool became_best = false;
    // The first choice is taken without comparison, so the 0-0 starting value never competes with
    // a real line.
    if (j == 0 || is_less_for_side(seat, result, best)) {
      best = result;
      became_best = true;
    }
    L.winner = (uint16_t)old_winner;
    c.played = 0;
    // Bounds matter only if another choice follows, and they are left alone when a node is given.
    // With n = 3, a line worth 3 tricks ends the loop, while 1 or 2 become the minimum for the
    // remaining choices.
    if (!node && became_best && j + 1 < nc) {
      int mine = tp_get(best, side);
      if (mine >= n) break;
      if (mine >= 1) {
        // One level is pushed at most, and later improvements overwrite its line, so the single
        // pop after the loop balances it.
        if (!pushed) { push_tm_select(side); pushed = true; }
        set_tm_min(L.so_far, best);
      }
    }
  }
  if (pushed) pop_tm_select();
  if (pos == 0) g_search.trace_depth--;
  return best;
}

}  // namespace

void do_init_alpha(int tricks_left) {
  bool trace = trace_on();
  if (trace) log_message(LOG_PLAY_GENER, "%s- do_init_alpha %d\n", get_trace_indent(), tricks_left);
  memset(g_count, 0, sizeof(g_count));
  for (int suit = 3; suit >= 0; suit--) {
    const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
    for (int seat = 0; seat < 4; seat++) {
      const seat_holding& h = s->hold[seat];
      int prev_pos = -1;
      for (int k = h.count - 1; k >= 0; k--) {
        int p = s->lists[h.first + k];
        if (g_count[seat] >= kMaxCards) {
          search_fault("do_init_alpha: too many cards for %c, fatal\n", seat_letter(seat));
          return;
        }
        alpha_card& c = g_cards[seat][g_count[seat]];
        c.card = (uint16_t)card_code(s->rank_at[p], suit);
        // The list is walked from its end, so a neighbour in the same hand has position p + 1:
        // holding positions 4 and 3, the card at 3 points to the card at 4.
        c.equal = (uint16_t)(prev_pos == p + 1 ? g_cards[seat][g_count[seat] - 1].card : 255);
        c.played = 0;
        c.low = (uint16_t)(p >= s->total / 2);
        g_count[seat]++;
        prev_pos = p;
      }
    }
  }
  if (trace) {
    for (int seat = 0; seat < 4; seat++) {
      char line[200];
      int k = snprintf(line, sizeof(line), "%s%c: ", get_trace_indent(), seat_letter(seat));
      for (int i = 0; i < g_count[seat]; i++) {
        k += snprintf(line + k, sizeof(line) - (size_t)k, " %d %s ", g_cards[seat][i].played,
                      card_text(g_cards[seat][i].card));
        if (g_cards[seat][i].equal != 255)
          k += snprintf(line + k, sizeof(line) - (size_t)k, "e %s ", card_text(g_cards[seat][i].equal));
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
  // Charges the work counter by depth: 1 for one trick, 8 for four.
  g_search.work_count += 1ull << (n - 1);
  alpha_level& L = g_level[n];
  L.so_far = so_far;
  L.leader = (uint16_t)leader;
  L.winner = (uint16_t)leader;
  if (n > 1) return alpha_recurse(n, 0, node);
  int trump = get_search_trump();
  // With one trick left nobody has a choice, so each seat plays its first unplayed card. A seat
  // without one keeps 255 and is passed over as a winner unless it leads.
  for (int i = 0, s = leader; i < 4; i++, s = next_seat(s)) {
    int c = 255;
    for (int k = 0; k < g_count[s]; k++)
      if (!g_cards[s][k].played) { c = g_cards[s][k].card; break; }
    L.card[s] = (uint16_t)c;
    if (i && c != 255 && search_card_beats(L.card[L.winner], c, trump)) L.winner = (uint16_t)s;
  }
  trick_pair r = tp_make(0, 0);
  tp_add(r, side_of(L.winner), 1);
  return r;
}
