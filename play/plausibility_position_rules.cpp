// Plausibility rules for second, third and fourth hand following suit:
// ducking, winning low and not overtaking partner's winner.
#include "core/types.h"
#include "play/plausibility.h"

namespace {

struct pos_ctx {
  const play_context* pc;
  candidate_table* ct;
  plausi_area* a;
  int me, pa, lho, rho, my, their, L;
  bool usable(int i) const { return ct->row[i].card != NONE; }
  int rank(int i) const { return card_rank(ct->row[i].card); }
  const suit_estimate& e(int s) const { return a->est[s & 3]; }
  bool us(int seat) const { return seat == me || seat == pa; }
};

pos_ctx make_ctx() {
  pos_ctx c;
  c.pc = get_play_context();
  c.ct = get_candidate_table();
  c.a = get_plausi_area();
  c.me = c.pc->me;
  c.pa = c.pc->partner;
  c.lho = next_seat(c.me);
  c.rho = previous_seat(c.me);
  c.my = c.pc->me_side;
  c.their = c.pc->other_side;
  c.L = c.pc->lead_suit;
  return c;
}

int F(int v) { return fading_weight(v, 0, 13); }

// Both partners on exact doubletons holding the two top cards: nothing to judge.
bool blocked_doubletons(const pos_ctx& c) {
  const suit_estimate& e = c.e(c.L);
  return c.pc->declaring && e.exp_len[c.me] == 20 && e.exp_len[c.pa] == 20 && c.us(e.top_holder[0]) &&
         c.us(e.top_holder[1]);
}

// Is ducking with k sure winners worth considering?
bool should_duck(const pos_ctx& c, int k) {
  const suit_estimate& e = c.e(c.L);
  int T = c.pc->trump;
  bool second = c.pc->cards_in_trick == 1;
  if (c.a->cash) return false;
  if (k * 10 >= e.side_min_exp[c.their] && !(c.L == T && second) && !(k == 1 && T == NOTRUMP)) return false;
  int mine = e.side_max_exp[c.my], theirs = e.side_max_high[c.their];
  if (mine >= theirs && (c.pc->declaring || (!second && (k != 1 || mine > theirs)))) return false;
  if (ruff_plus_of(c.pa) > 50 && e.exp_len[c.pa] < 11 && c.L != T) return false;
  if (c.pc->declaring && T != NOTRUMP) {
    const suit_estimate& t = c.e(T);
    auto trump_test = [&](int seat) {
      int own = t.exp_len[seat], other = t.exp_len[partner_of(seat)];
      return own > t.side_max_higher[c.their] || (other >= own && own >= t.side_max_high[c.their]);
    };
    if (e.exp_len[c.me] <= 20 && trump_test(c.me)) return false;
    if (e.exp_len[c.pa] <= 20 && trump_test(c.pa)) return false;
  }
  if (!c.pc->declaring && (T == NOTRUMP || c.L == T) && e.side_min_low[c.their] <= 10) {
    for (int r = c.pc->winning_rank + 1; r <= 11; r++)
      if (card_prob(c.pa, c.L, r) > 0) return true;
    return false;
  }
  return true;
}

void duck_second(const pos_ctx& c) {
  const suit_estimate& e = c.e(c.L);
  int k = 0, m = 0, lowest = -1;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    if (c.ct->row[i].win_pct[c.me] >= 90)
      k++;
    else
      m++;
    lowest = i;
  }
  if (!k || !m || e.top_rank[3] == 15 || !should_duck(c, k)) return;
  int J;
  if (c.pc->declaring) {
    J = plausi_param("J_POS2_DUCK_01");
  } else {
    int pa_tops = 0;
    for (int t = 0; t < 4; t++) pa_tops += card_prob(c.pa, c.L, e.top_rank[t]);
    J = plausi_param(e.top_rank[0] == 15 || pa_tops <= 40 ? "J_POS2_DUCK_03" : "J_POS2_DUCK_02");
  }
  if (c.a->want >= 100 * c.a->open) J /= 2;
  if (c.pc->trump != NOTRUMP && e.exp_len[c.pa] <= 5) J /= 2;
  if (c.L == c.pc->trump && e.top_sure_holder[0] == c.me && e.exp_len[c.me] == 20) J /= 2;
  int u = fading_weight(J, 0, 26);
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.ct->row[i].win_pct[c.me] <= 9 && (c.rank(i) < e.top_rank[3] || i == lowest))
      add_plausi(i, u, "duck2");
}

}  // namespace

void plausi_second_hand() {
  pos_ctx c = make_ctx();
  if (blocked_doubletons(c)) return;
  const suit_estimate& e = c.e(c.L);
  if (c.pc->declaring && c.pc->lead_rank <= 9 && !c.us(e.top_holder[0]) && !c.us(e.top_holder[1]) &&
      e.top_holder[2] == c.me && e.exp_len[c.me] == 20 && !c.us(e.top_holder[3]) &&
      (e.top_holder[4] != c.pa || e.exp_len[c.pa] <= 20) && c.ct->count > 1 &&
      side_loc(c.ct->row[1], c.my) < side_loc(c.ct->row[0], c.my) + 10) {
    add_plausi(0, scaled_weight(50), "play queen sec");
    return;
  }
  if (c.pc->declaring && e.sum == 130 && c.pc->lead_rank <= 6 && e.my_high >= 7 && e.my_high <= 9 &&
      e.exp_len[c.me] == 20 && e.exp_len[c.pa] >= 30 && e.exp_len[c.pa] <= 40 && c.ct->count > 1) {
    int first = side_loc(c.ct->row[0], c.my), second = side_loc(c.ct->row[1], c.my);
    if (first < second) add_plausi(1, scaled_weight(second - first), "hand2_cards2-low");
  }
  duck_second(c);
}

void plausi_third_hand() {
  pos_ctx c = make_ctx();
  if (c.pc->declaring) return;
  // Partner's card is the second-best out and me holds the best: keep it.
  const suit_estimate& e = c.e(c.L);
  if (e.exp_len[c.me] <= 29 || c.pc->trick >= 2) return;
  int partner_card = c.pc->trick_copy.card[c.pa];
  if (partner_card == NONE) return;
  int pr = card_rank(partner_card), f = 15;
  if (pr == e.top_rank[1] && e.my_high == e.top_rank[0]) f = e.top_rank[0];
  if (pr == e.top_rank[2] && e.my_high == e.top_rank[1]) f = e.top_rank[1];
  if (f == 15) return;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.rank(i) == f) add_plausi(i, -scaled_weight(plausi_param("J_POS3_NOT_OVERTAKE")), "not overtake");
}

void plausi_fourth_hand() {
  pos_ctx c = make_ctx();
  if (blocked_doubletons(c)) return;
  const suit_estimate& e = c.e(c.L);
  int k = 0, j = 0;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i)) (c.ct->row[i].win_pct[c.me] >= 100 ? k : j)++;
  // Win as cheaply as the opponents' cards allow.
  int x = 15, b = 15;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.ct->row[i].win_pct[c.me] + c.ct->row[i].win_pct[c.pa] <= 99) continue;
    x = c.rank(i);
    b = 15;
    for (int r = x + 1; r <= 12; r++)
      if (side_card_prob(c.their, c.L, r) > 9) {
        b = r;
        break;
      }
  }
  if (x != 15 && b != 15 && x < b && c.pc->winning_suit == c.L && e.exp_len[c.me] > 29 && c.pc->trick <= 2) {
    int v = F(plausi_param(c.pc->declaring ? "J_POS4_WIN_LOW_01" : "J_POS4_WIN_LOW_02"));
    for (int i = 0; i < c.ct->count; i++)
      if (c.usable(i) && c.rank(i) > b) add_plausi(i, -v, "win low");
  }
  if (!k || !j || (c.pc->trump != NOTRUMP && c.a->loc >= 200) || !should_duck(c, k)) return;
  int g0 = plausi_param(!c.pc->declaring ? "J_POS4_DUCK_03"
                                         : (c.me == c.pc->declarer ? "J_POS4_DUCK_02" : "J_POS4_DUCK_01"));
  if (!c.pc->declaring && c.L == c.pc->trump && e.top_sure_holder[0] == c.me && e.exp_len[c.me] == 20) g0 /= 2;
  int dside = c.pc->declarer_side;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.ct->row[i].win_pct[c.me] != 0) continue;
    int g = g0, own = side_loc(c.ct->row[i], c.my);
    if (own < c.a->loc) g -= (c.a->loc - own) / 5;
    if (!c.pc->declaring && e.my_high_pos == 1 && e.top_side[0] == dside && e.top_side[2] == dside &&
        e.top_side[3] == dside)
      g *= 2;
    if (g > 0) add_plausi(i, F(g), "duck4");
  }
}
