// Void choices of algorithm r: ruffs weighed by the role of the ruffing trump,
// and discards chosen by the discard evaluation.
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"

namespace {

struct role_row {
  const char* reason;
  int weight;
};
const role_row kRoles[7] = {{"", 0},
                            {"draw trump", 1000},
                            {"draw-stop trump", 600},
                            {"stop trump", 200},
                            {"draw-ruff trump", 200},
                            {"stop-ruff trump", 100},
                            {"ruff trump", 10}};

// Below the weight from which a void seat's list is no longer searched.
const int kKeptTrumpWeight = 3000;

struct seat_trumps {
  int count, lowest, role;
  bool profit;
};

// Every distinct card of the suit from the lowest up.
void all_distinct(r_suit_ctx& c, int hint1, bool by_position, int skip) {
  int n = c.cnt(c.seat);
  int prev = -2;
  for (int k = n - 1; k >= 0; k--) {
    int p = c.nth(c.seat, k);
    bool touching = prev >= 0 && p == prev - 1 && !r_trick_splits(c.s, p, prev);
    prev = p;
    if (touching || c.marks[p] || p == skip) continue;
    add_r_choice(c, p, hint1, by_position ? 13 - p : 8000, false);
  }
}

int ruff_choices(r_suit_ctx& c, const suit_state* led, bool live, int trace) {
  const r_trick& P = algo_r().position;
  int seat = c.seat, pa = c.pa, nx = c.nx;
  int m = P.played;
  const suit_state* T = c.s;
  seat_trumps st[4];
  for (int x = 0; x < 4; x++) {
    st[x].count = T->hold[x].count;
    st[x].lowest = T->hold[x].count ? T->hold[x].bottom : 15;
    const trump_side* ts = r_suit_trump(c.entry, side_of(x));
    st[x].role = st[x].lowest < 15 ? ts->roles[st[x].lowest] : 0;
    st[x].profit = ts->ruffs[x] > 0;
  }
  int win_card = P.card[P.winner];
  bool led_wins = card_in_suit(win_card, led->suit);
  bool no_ruff = false, transfer = false;
  int led_top = led->holder_at[0];
  auto void_with_trumps = [&](int x) { return led->hold[x].count == 0 && st[x].count > 0; };
  if (m == 1) {
    no_ruff = led_top == pa;
    if (void_with_trumps(pa)) {
      if (st[pa].profit) no_ruff = true;
      else if (st[seat].profit) no_ruff = false;
      else no_ruff = st[pa].role <= st[seat].role;
    }
    if (led_top == pa && void_with_trumps(nx)) no_ruff = !st[nx].profit;
  } else {
    no_ruff = P.winner == pa && led_wins;
    // The last hand may ruff its partner's winner with trumps an opponent
    // captures anyway (a longer holding with a higher trump): the trick
    // stays the side's and the lead changes hands.
    if (no_ruff && m == 3 && st[seat].count > 0) {
      for (int o = 0; o < 4; o++)
        if (side_of(o) != side_of(seat) && T->hold[o].count >= st[seat].count && T->hold[o].top < T->hold[seat].top)
          transfer = true;
      if (transfer) no_ruff = false;
    }
    if (no_ruff && m == 2) {
      int pc = P.card[pa];
      bool higher = led->hold[nx].count > 0 && led->rank_at[led->hold[nx].top] > card_rank(pc);
      // The fourth hand ruffs the partner's winner whenever it can, its
      // trumps counted for ruffs or not: the trick is then the third hand's
      // to keep with a higher trump.
      if (higher || void_with_trumps(nx)) no_ruff = false;
      // Declarer's side: ruff a winner that a finesse could still beat.
      int pv = c.pv;
      int pv_left = led->hold[pv].count - (card_in_suit(P.card[pv], led->suit) ? 1 : 0);
      if (r_declaring_seat(seat) && !led->shown_out && pv_left > 0) {
        int at = led->pos_of_rank[card_rank(pc)];
        if (at == 2 && led->holder_at[1] == pa) no_ruff = false;
      }
    }
  }
  const char* reason = "";
  int other_cards = 0;
  for (int s2 = 0; s2 < 4; s2++)
    if (s2 != c.suit) other_cards += r_state_at(s2, r_header().trick, m)->hold[seat].count;
  bool all_trumps = other_cards == 0;
  int side_flag = algo_r().est ? algo_r().est->suit[c.suit][RS_FLAGS_NS + side_of(seat)] : 0;
  int ruff_pos = 15, hint1 = 0, hint2 = 0;
  bool good = false, capped = false;
  if (no_ruff && !all_trumps && side_flag == 0) {
    reason = "partner wins";
  } else if (led_wins) {
    ruff_pos = st[seat].lowest;
    good = st[seat].profit;
  } else {
    int wr = card_rank(win_card);
    for (int k = 0; k < c.cnt(seat); k++) {
      int p = c.nth(seat, k);
      if (T->rank_at[p] > wr) ruff_pos = p;
    }
    if (ruff_pos == 15) {
      reason = "cannot overruff";
      if (all_trumps) ruff_pos = st[seat].lowest;
    } else {
      int opp_max = T->hold[nx].count > T->hold[c.pv].count ? T->hold[nx].count : T->hold[c.pv].count;
      int top_holder = led->holder_at[0] < 4 ? led->holder_at[0] : pa;
      bool at_once = st[seat].count > opp_max || all_trumps || T->hold[pa].count > opp_max ||
                     (side_of(top_holder) == side_of(seat) && T->hold[top_holder].count > opp_max);
      int role = r_suit_trump(c.entry, side_of(seat))->roles[ruff_pos];
      // The highest trump left wins one trick whenever it is played: taking
      // the trick with it now loses nothing of the draw. Nor does the last
      // hand lose one by trying the overruff: it takes the trick for sure.
      auto top_trump = [&] {
        for (int x = 0; x < 4; x++)
          if (x != seat && T->hold[x].count > 0 && T->hold[x].top < ruff_pos) return false;
        return true;
      };
      if (at_once) {
        capped = !all_trumps;
      } else if (role == TR_DRAW && m < 3 && !top_trump()) {
        reason = "would lose draw";
        ruff_pos = 15;
      }
      if (ruff_pos != 15) good = role == TR_RUFF;
    }
  }
  bool ruffed = false;
  if (ruff_pos != 15) {
    int role = r_suit_trump(c.entry, side_of(seat))->roles[ruff_pos];
    if (good) {
      reason = "good ruff";
    } else if (transfer) {
      reason = "transfer ruff";
      hint1 = 8;
      hint2 = 100;
    } else if (role < 1 || role > 6) {
      search_fault("inv trump role %d, fatal\n", role);
      return 0;
    } else {
      reason = kRoles[role].reason;
      hint1 = 8;
      hint2 = kRoles[role].weight;
      if (capped && hint2 > 100) hint2 = 100;
    }
    if (m < 3 && void_with_trumps(nx)) hint2 += 10;
    ruffed = add_r_choice(c, ruff_pos, hint1, hint2, true);
    if (m < 3 && void_with_trumps(nx)) {
      // A higher trump against each of the next seat's trumps.
      for (int j = 0; j < T->hold[nx].count; j++) {
        int q = c.nth(nx, j);
        int pick = 15;
        for (int k = c.cnt(seat) - 1; k >= 0; k--) {
          int p = c.nth(seat, k);
          if (p < q && p < ruff_pos) { pick = p; break; }
        }
        if (pick != 15 && !c.marks[pick]) add_r_choice(c, pick, hint1, hint2, true);
      }
    }
  }
  if (!(live && ruffed)) {
    // Whether and with which trump to ruff is a guess the rules above make
    // from counts. The seat's highest trump (a ruff above any overruff, or an
    // unblock) and, when it does not ruff, its lowest trump stay in the
    // searched part of the list; its other trumps complete the list as
    // choices the search leaves out.
    int groups[13], n = 0, prev = -2;
    for (int k = 0; k < c.cnt(seat); k++) {
      int p = c.nth(seat, k);
      if (!(prev >= 0 && p == prev + 1 && !r_trick_splits(c.s, p, prev))) groups[n++] = p;
      prev = p;
    }
    for (int g = 0; g < n; g++) {
      bool kept = g == 0 || (!ruffed && g == n - 1);
      if (!c.marks[groups[g]]) add_r_choice(c, groups[g], 4, kept ? kKeptTrumpWeight : 8000, false);
    }
  } else {
    note_r_incomplete_list();
  }
  c.reason = reason;
  set_last_r_reason(reason, "");
  if (trace && get_log_amount(LOG_PLAY_IDEA) >= 1)
    log_message(LOG_PLAY_IDEA, "%s ruff %c %d: (%s)\n", get_trace_indent(), seat_letter(seat), side_flag, reason);
  return 1;
}

// The seat's view of the trick for the discard evaluation (two or more
// suits to discard from).
void make_discard_view(disc_request* view, const suit_state* led, int trump) {
  const r_trick& P = algo_r().position;
  int seat = r_header().seat;
  int t = r_header().trick, m = P.played;
  memset(view, 0, sizeof(*view));
  const suit_state* ts = trump <= 3 ? r_state_at(trump, t, m) : nullptr;
  view->seat = (byte)seat;
  view->w = (byte)predict_trick_winner_r(&P, led, ts);
  view->o = (byte)(side_of(seat) == side_of(get_trick_view()->declarer));
  view->a = (byte)get_tm_high(seat);
  view->m = (byte)(algo_r().est2 ? algo_r().est2->open : 0);
  if (!ts) return;
  // Trump counts by seat and the role of each seat's lowest trump in the
  // view of the side with the longer trumps.
  const trump_side* roles = r_suit_trump(r_suit_index(trump, t, m), ts->ns_long_len > ts->ew_long_len ? 0 : 1);
  for (int x = 0; x < 4; x++) {
    view->first[x] = (byte)ts->hold[x].count;
    view->second[x] = ts->hold[x].count ? roles->roles[ts->hold[x].bottom] : 0;
  }
}

}  // namespace

int make_r_void_choices(int trace) {
  const r_trick& P = algo_r().position;
  int seat = r_header().seat;
  int t = r_header().trick, m = P.played;
  int led_suit = algo_r().led_suit;
  const suit_state* led = r_state_at(led_suit, t, m);
  int trump = get_search_trump();
  bool has_trump = trump >= 0 && trump <= 3 && trump != led_suit;
  int suits = 0;
  for (int s = 0; s < 4; s++)
    if (s != led_suit && r_state_at(s, t, m)->hold[seat].count > 0) suits++;
  disc_request view;
  bool view_made = false;
  for (int suit = 3; suit >= 0; suit--) {
    if (suit == led_suit) continue;
    if (suit == trump && !has_trump) continue;
    if (r_state_at(suit, t, m)->hold[seat].count == 0) continue;
    r_suit_ctx c;
    fill_r_suit_ctx(c, suit, t, m, seat);
    bool live = m == 2 && has_live_scheme(seat, suit);
    if (13 - t <= r_header().depth_limit) {
      all_distinct(c, 0, true, 15);
    } else if (suit == trump) {
      ruff_choices(c, led, live, trace);
    } else if (suits == 1) {
      add_r_choice(c, c.bottom(seat), 0, 0, true);
      all_distinct(c, 4, false, 15);
    } else {
      if (!view_made) make_discard_view(&view, led, has_trump ? trump : 4);
      view_made = true;
      view.tf[0] = c.rec[RS_FLAGS_NS];
      view.tf[1] = c.rec[RS_FLAGS_EW];
      for (int x = 0; x < 4; x++) view.no[x] = c.rec[RS_SEAT + x];
      view.pos = 15;
      view.pos2 = 15;
      int value = r_suit_discard(c.entry, &view);
      int pos = view.pos < 13 && c.holder(view.pos) == seat ? view.pos : c.bottom(seat);
      add_r_choice(c, pos, 0, value < 0 ? 0 : value, true);
      if (!live) all_distinct(c, 4, false, pos);
      else note_r_incomplete_list();
    }
    for (int i = c.first; i < c.count; i++)
      if (suit == trump) algo_r().choice[i].low_card = 0;
  }
  return r_choice_count();
}
