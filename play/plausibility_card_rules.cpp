// Plausibility rules for the card within the chosen suit: the cheapest
// winner and the high card as third hand, transfers of spot cards, the
// defenders' misleading cards and cards made equal by dummy.
#include <initializer_list>

#include "core/types.h"
#include "play/meaning_texts.h"
#include "play/plausibility.h"

namespace {

struct card_ctx {
  const play_context* pc;
  candidate_table* ct;
  plausi_area* a;
  int me, pa, lho, rho, my, their, n;
  bool usable(int i) const { return ct->row[i].card != NONE; }
  int suit(int i) const { return card_suit(ct->row[i].card); }
  int rank(int i) const { return card_rank(ct->row[i].card); }
  const suit_estimate& e(int s) const { return a->est[s & 3]; }
};

int F(int v) { return fading_weight(v, 0, 13); }

// Third hand: the cheapest winner when lho ruffs anyway, else high.
void third_hand(const card_ctx& c) {
  int L = c.pc->lead_suit, w = c.pc->winning_rank;
  if (c.pc->cards_in_trick != 2 || !c.pc->can_follow || c.pc->winning_suit != L) return;
  const suit_estimate& e = c.e(L);
  int T = c.pc->trump;
  if (T != NOTRUMP && L != T && c.pc->winner == c.rho && e.higher_len[c.lho] == 0 && c.e(T).exp_len[c.lho] > 0 &&
      w < e.my_high) {
    int weight = 10;
    for (int i = c.ct->count - 1; i >= 0; i--) {
      if (!c.usable(i) || c.suit(i) != L || c.rank(i) <= w) continue;
      add_loc_plausi(i, 2 * weight * c.n, "win cheap");
      if (weight > 2) weight -= 2;
    }
    return;
  }
  bool seven_fit = c.pc->trump == NOTRUMP && e.sum == 130 && e.side_max_high[c.their] <= 40 &&
                   ((e.exp_len[c.me] == 50 && e.exp_len[c.pa] == 20) || (e.exp_len[c.me] == 40 && e.exp_len[c.pa] == 30)) &&
                   e.top_holder[0] == c.me && 10 * e.exp_len[c.me] >= c.a->loc + 100;
  if (c.pc->declaring && seven_fit) return;
  bool u = !c.pc->declaring && e.signal_marked && e.signal_wrong && (e.top_holder[0] == c.me || e.top_holder[1] == c.me);
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) != L) continue;
    int d = c.rank(i);
    if (d <= w) continue;
    bool give = c.pc->winner != c.pa || u;
    if (!give) {
      int between = 0;
      for (int r = w + 1; r < d; r++) between += card_prob(c.lho, L, r);
      give = between > 50;
    }
    if (give) add_loc_plausi(i, 2 * d * c.n, "third high");
  }
}

// A spot card above a lower one of a suit that partner should run.
void transfers(const card_ctx& c) {
  if (c.pc->trick >= 6) return;
  for (int i = c.ct->count - 1; i > 0; i--) {
    if (!c.usable(i) || !c.usable(i - 1)) continue;
    int s = c.suit(i - 1);
    if (c.suit(i) != s || (c.pc->can_follow && s != c.pc->lead_suit)) continue;
    const suit_estimate& e = c.e(s);
    bool qualifies = e.side_min_exp[c.my] > 5 && !e.signal_marked && e.exp_len[c.pa] >= e.exp_len[c.me] &&
                     e.side_max_higher[c.their] + 5 <= e.exp_len[c.pa] &&
                     suit_extra_of(c.me, s) + 10 * (e.exp_len[c.pa] - e.exp_len[c.me]) - suit_extra_of(c.pa, s) >= 100;
    int d = c.rank(i - 1), lower = c.rank(i);
    if (qualifies && d < 8 && (lower < 4 || d < 6)) {
      add_loc_plausi(i - 1, -2 * d * c.n, "trans");
      add_plausi(i - 1, -F(d), "trans");
    }
  }
}

// Defenders following: a card whose meaning would mislead partner.
void misleading_cards(const card_ctx& c) {
  if (c.pc->declaring || c.pc->cards_in_trick == 0) return;
  int last = -1;
  for (int i = 1; i < c.ct->count; i++) {
    if (!c.usable(i) || !c.usable(i - 1) || c.suit(i) != c.suit(i - 1) || c.ct->row[i].eq != 2) continue;
    for (int k : {i - 1, i}) {
      int code = c.e(c.suit(k)).meaning[c.rank(k)];
      if (code >= 0 || k == last) continue;
      const char* text = get_card_meaning_text(-code);
      add_plausi(k, -100 * c.n, text);
      add_loc_plausi(k, -100 * c.n, text);
      last = k;
    }
  }
}

}  // namespace

void plausi_card_choice() {
  card_ctx c;
  c.pc = get_play_context();
  c.ct = get_candidate_table();
  c.a = get_plausi_area();
  c.me = c.pc->me;
  c.pa = c.pc->partner;
  c.lho = next_seat(c.me);
  c.rho = previous_seat(c.me);
  c.my = c.pc->me_side;
  c.their = c.pc->other_side;
  c.n = c.a->n_deals;
  if (c.pc->cards_in_trick == 2 && c.pc->can_follow) third_hand(c);
  if (c.pc->cards_in_trick == 0 || c.pc->can_follow) transfers(c);
  misleading_cards(c);
}
