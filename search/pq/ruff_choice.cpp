// Whether a player void in the led suit ruffs, and with which trump.
#include <cstring>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/request_view.h"

namespace {

// The trick as the ruffer sees it: the trump and led suit states, the
// seat's place in the trick and per seat its lowest trump, that trump's role
// and whether its side's trump view lets the seat ruff.
struct ruff_view {
  int seat, pa, next, pos, trump, suit;
  uint16_t ti;
  const suit_state* T;
  const suit_state* S;
  const simtr* t;
  int lowest[4], role[4];
  bool ruffmark[4];
};

// The ruff chosen so far: the trump's position and role, and why.
struct ruff_pick {
  int result;
  int chosen, role;
  bool good, overruff;
  const char* why;
  char mark;
};

const trump_side* roles_of(const ruff_view& v, int seat) {
  return get_psuit_trump_roles(v.ti, trump_view_side(v.T, side_of(seat)));
}

void read_trump_roles(ruff_view& v) {
  for (int s = 0; s < 4; s++) {
    v.lowest[s] = 15;
    v.role[s] = 0;
    v.ruffmark[s] = false;
    const seat_holding& h = v.T->hold[s];
    if (h.count == 0) continue;
    v.lowest[s] = h.bottom;
    const trump_side* r = roles_of(v, s);
    v.role[s] = r->roles[v.lowest[s]];
    v.ruffmark[s] = r->ruffs[s] > 0;
  }
}

// The partner wins the trick (or will) without the seat's ruff.
bool partner_wins(const ruff_view& v) {
  const suit_state* S = v.S;
  const suit_state* T = v.T;
  const simtr* t = v.t;
  int pa = v.pa, next = v.next;
  int wc = t->card[t->winner];
  bool ruffed = card_suit(wc) != v.suit;
  if (v.pos == 1) {
    if (S->hold[pa].count > 0)
      return S->holder_at[0] == pa && (S->hold[next].count > 0 || T->hold[next].count == 0 || !v.ruffmark[next]);
    if (T->hold[pa].count > 0 && v.ruffmark[pa]) return true;
    if (!v.ruffmark[pa] && !v.ruffmark[v.seat] && T->hold[pa].count > 0) return v.role[pa] <= v.role[v.seat];
    return false;
  }
  if (v.pos != 2 || t->winner != pa || ruffed) return t->winner == pa;
  bool wins;
  const seat_holding& nh = S->hold[next];
  if (nh.count > 0) wins = S->pos_of_rank[card_rank(wc)] < nh.top;
  else wins = T->hold[next].count == 0 || !v.ruffmark[next];
  // Declarer's side, everybody following so far: the partner's card at the
  // second or third position tells whether he can be trusted to win.
  int prev_card = t->card[previous_seat(v.seat)];
  int wpos = S->pos_of_rank[card_rank(wc)];
  if (side_of(get_trick_view()->declarer) == side_of(v.seat) && !S->shown_out && prev_card != 255 &&
      card_suit(prev_card) == v.suit) {
    if (wpos == 2 && S->holder_at[1] == pa) wins = false;
    else if (wpos == 1 && S->holder_at[2] == pa) wins = true;
  }
  return wins;
}

// Over a trump already in the trick: the seat's cheapest higher trump, not a
// drawing trump its side needs to draw with.
void overruff(const ruff_view& v, int no_other, ruff_pick& k) {
  const simtr* t = v.t;
  int wc = t->card[t->winner];
  // Trumps in play are numbered from the top; the winning trump is gone from T.
  int above = 15;
  const seat_holding& h = v.T->hold[v.seat];
  for (int q = h.count - 1; q >= 0; q--) {
    int p = v.T->lists[h.first + q];
    if (v.T->rank_at[p] > card_rank(wc)) { above = p; break; }
  }
  if (above == 15) {
    if (no_other) k.result = 1;
    else k.why = "cannot overruff";
    return;
  }
  k.chosen = above;
  k.role = roles_of(v, v.seat)->roles[k.chosen];
  k.good = k.role == TR_RUFF;
  k.overruff = true;
  k.result = 1;
  if (k.role == TR_DRAW && !no_other) {
    const seat_holding* H = v.T->hold;
    int mine = H[v.seat].count > H[v.pa].count ? H[v.seat].count : H[v.pa].count;
    if (!(mine > H[v.next].count && mine > H[previous_seat(v.seat)].count)) {
      k.result = 0;
      k.why = "would lose draw";
    }
  }
}

// The next seat, void in the suit, could overruff: a trump above its
// cheapest non-drawing one, or no ruff where the partner is winning.
void beat_next_seat(const ruff_view& v, int no_other, ruff_pick& k) {
  const suit_state* T = v.T;
  const trump_side* nv = roles_of(v, v.next);
  const seat_holding& nh = T->hold[v.next];
  int danger = 15;
  for (int q = 0; q < nh.count; q++) {
    int p = T->lists[nh.first + q];
    if (nv->roles[p] != TR_DRAW) { danger = p; break; }
  }
  if (danger == 15 || danger >= k.chosen) return;
  int better = 15;
  const seat_holding& h = T->hold[v.seat];
  for (int q = h.count - 1; q >= 0; q--) {
    int p = T->lists[h.first + q];
    if (p < danger) { better = p; break; }
  }
  const trump_side* r = roles_of(v, v.seat);
  if (better != 15 && r->roles[better] != TR_DRAW) {
    k.chosen = better;
    k.role = r->roles[better];
    k.good = k.role == TR_RUFF;
  } else if (!no_other && ((v.pos == 1 && v.S->holder_at[0] == v.pa) || (v.pos == 2 && v.t->winner == v.pa))) {
    k.result = 0;
    k.why = "would be overruffed";
  }
}

// The card of the ruff and its value: 0 for a good ruff, else by the role of
// the trump spent (an overruff at most 100). False on an unknown role.
bool ruff_card(const ruff_view& v, ruff_pick& k, byte* out_card, byte* out_tag, int* out_value) {
  const suit_state* T = v.T;
  if (T->hold[v.seat].count < T->hold[v.pa].count && k.chosen != 0) {
    // Above the partner's trumps: the seat's higher trump of an own run.
    bool seen_partner = false;
    for (int p = k.chosen - 1; p >= 0; p--) {
      int hh = T->holder_at[p];
      if (side_of(hh) != side_of(v.seat)) break;
      if (hh == v.pa) seen_partner = true;
      else if (seen_partner) { k.chosen = p; k.mark = 'H'; seen_partner = false; }
    }
  }
  *out_card = (byte)card_code(T->rank_at[k.chosen], v.trump);
  if (k.good) {
    k.why = "good ruff";
    *out_value = 0;
    *out_tag = 0;
    return true;
  }
  static const int values[] = {0, 1000, 600, 200, 200, 100, 10};
  static const char* const names[] = {"", "draw trump", "draw-stop trump", "stop trump",
                                "draw-ruff trump", "stop-ruff trump", "ruff trump"};
  if (k.role < 1 || k.role > 6) {
    search_fault("inv trump role %d, fatal", k.role);
    return false;
  }
  *out_tag = 7;
  *out_value = values[k.role];
  k.why = names[k.role];
  if (k.overruff && *out_value > 100) *out_value = 100;
  return true;
}

}  // namespace

int find_ruff_choice(int seat, int no_other, int flag, byte* out_card, byte* out_tag, int* out_value) {
  ruff_view v;
  v.trump = scen_state().trump;
  v.suit = scen_state().suit;
  *out_value = 0;
  *out_tag = 0;
  *out_card = 255;
  if (v.trump > 3 || v.suit == v.trump) return 0;
  v.ti = peek_psuit(v.trump);
  v.T = get_psuit_suit_state(v.ti);
  v.S = get_psuit_suit_state(peek_psuit(v.suit));
  v.t = v.S->trick;
  if (!v.t || v.T->hold[seat].count == 0) return 0;
  const simtr* t = v.t;
  v.seat = seat;
  v.pos = (seat - t->leader) & 3;   // place of the player in the trick
  v.pa = partner_of(seat);
  v.next = next_seat(seat);
  bool idea = get_log_amount(LOG_PLAY_IDEA) >= 3;
  int wc = t->card[t->winner];
  if (t->played == 4 &&
      (v.pos == 1 || card_suit(wc) == v.suit || t->winner == v.pa || (v.pos == 2 && t->winner == v.next))) {
    // The trick is complete: its card stands when nothing could change it.
    int c = t->card[seat];
    int result = c != 255 && card_suit(c) == v.trump;
    if (result) *out_card = (byte)c;
    if (idea)
      log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c) \n", get_trace_indent(), seat_letter(seat), flag,
                  result, "already done", ' ');
    return result;
  }
  read_trump_roles(v);
  ruff_pick k = {0, v.lowest[seat], v.role[seat], v.ruffmark[seat], false, "none", ' '};
  bool ruffed = card_suit(wc) != v.suit;
  bool pa_wins = partner_wins(v);
  if (pa_wins && !no_other && !flag) k.why = "partner wins";
  else if (!ruffed || pa_wins) k.result = 1;
  else overruff(v, no_other, k);
  if (k.result && v.pos <= 2 && v.S->hold[v.next].count == 0 && v.T->hold[v.next].count > 0)
    beat_next_seat(v, no_other, k);
  // Drawing trumps are kept while both opponents follow and hold more trumps.
  if (k.result && !no_other && v.S->hold[v.next].count > 0 && v.S->hold[previous_seat(seat)].count > 0 &&
      (k.role == TR_DRAW || k.role == TR_DRST) &&
      (v.T->hold[seat].count < v.T->hold[v.next].count || v.T->hold[seat].count < v.T->hold[previous_seat(seat)].count)) {
    k.result = 0;
    k.why = "not use draw now";
  }
  if (k.result && !ruff_card(v, k, out_card, out_tag, out_value)) return 0;
  if (idea) {
    if (k.result)
      log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c)  %s %d\n", get_trace_indent(), seat_letter(seat),
                  flag, k.result, k.why, k.mark, card_text(*out_card), *out_value);
    else
      log_message(LOG_PLAY_IDEA, "%s ruff %c %d: %d (%s %c) \n", get_trace_indent(), seat_letter(seat), flag,
                  k.result, k.why, k.mark);
  }
  return k.result;
}

int get_ruff_as_trump(int seat, int suit, int ruffs, int limit, int trace) {
  int trump = get_search_trump();
  if (trump > 3 || suit == trump || ruffs <= 0) return 0;
  const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
  int mine = T->hold[seat].count, theirs = T->hold[partner_of(seat)].count;
  // Ruffs in the longer trump hand only spend trumps that take their tricks anyway.
  int r = mine == 0 || mine > theirs ? 0 : ruffs;
  if (r > limit) r = limit;
  if (r > mine) r = mine;
  if (r < 0) r = 0;
  if (trace && r > 0)
    log_message(LOG_PLAY_IDEA, "%sget_ruff_as_trump %c %s: %d\n", get_trace_indent(), seat_letter(seat),
                get_strain_text(suit), r);
  return r;
}
