// Plausibility rules for the card within the chosen suit: the cheapest
// winner and the high card as third hand, transfers of spot cards, the
// defenders' misleading cards and cards made equal by dummy; a high card
// kept where a lower one of the suit does the same work.
#include <initializer_list>

#include "core/types.h"
#include "play/meaning_texts.h"
#include "play/plausibility.h"

namespace {


int F(int v) { return fading_weight(v, 0, 13); }

// Third hand: the cheapest winner when lho ruffs anyway, else high.
void third_hand(const rule_context& c) {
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
void transfers(const rule_context& c) {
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
void misleading_cards(const rule_context& c) {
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

// On lead: the high card where the side's top cards should be played
// first, and no honour given up unsupported.
void lead_high(const rule_context& c) {
  auto us = [&](int seat) { return seat == c.me || seat == c.pa; };
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    int s = c.suit(i), d = c.rank(i);
    const suit_estimate& e = c.e(s);
    int dt = e.top_count_side[c.my] - e.top_count_side[c.their];
    bool test = (e.delta_high >= 1 && dt >= 0) || (e.delta_high == 0 && dt >= 1) ||
                (c.pc->declaring && dt > 0 && e.delta_exp >= 0);
    bool lead = false, forced = false;
    int mine = e.top_count_seat[c.me], his = e.top_count_seat[c.pa];
    if (test) {
      if (!his) {
        lead = side_loc(c.ct->row[i], c.their) < 10 || (e.top_holder[0] == c.me && e.top_holder[1] == c.me);
      } else if (mine) {
        if (!c.pc->declaring && e.exp_len[c.me] == 20 && e.exp_len[c.pa] > 20 &&
            e.side_max_high[c.their] + 10 <= e.exp_len[c.pa] && d == e.my_high) {
          add_plausi(i, F(10), "unblock l");
          add_loc_plausi(i, F(10) / 2, "unblock l");
        }
        if (c.ct->row[i].win_pct[c.me] < 95) {
          if (e.top_sure_holder[0] == c.pa && e.exp_len[c.pa] > 19 && !us(e.top_holder[1]) &&
              e.top_sure_holder[1] != c.rho) {
            bool shorter = e.exp_len[c.me] < e.exp_len[c.pa];
            if ((us(e.top_holder[2]) && us(e.top_holder[3]) && us(e.top_holder[4])) ||
                (e.top_holder[2] == c.me && e.top_holder[3] == c.me && shorter && e.side_max_exp[c.their] <= 25))
              lead = forced = true;
          }
        } else {
          lead = e.exp_len[c.me] < e.exp_len[c.pa] || (e.exp_len[c.me] == e.exp_len[c.pa] && his < mine);
        }
      }
    }
    if (lead) {
      add_loc_plausi(i, 2 * d * c.n, "lead high");
      if (forced && d >= e.top_rank[4])
        add_plausi(i, F(15), "lead f high");
      else
        add_plausi(i, F(d), "lead high");
      continue;
    }
    int p = e.my_high_pos;
    if (!c.pc->declaring && d == e.my_high && p >= 1 && p <= 3 && e.exp_len[c.me] > 29 && e.my_second_pos > p + 1) {
      int below = e.top_holder[p + 1 < 5 ? p + 1 : 4];
      if (e.my_second_pos != p + 2 || (below != NONE && e.exp_len[below] > 10))
        add_plausi(i, -F(25), "avoid unsupported");
    }
  }
}

// Declarer on lead: cash the top card when partner holds the third.
void cash_first(const rule_context& c) {
  if (!c.pc->declaring) return;
  auto us = [&](int seat) { return seat == c.me || seat == c.pa; };
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    const suit_estimate& e = c.e(c.suit(i));
    int me = e.exp_len[c.me], pa = e.exp_len[c.pa], l = e.exp_len[c.lho], r = e.exp_len[c.rho];
    if (c.rank(i) == e.top_rank[0] && me > 10 && pa > 20 && !(me >= 40 && pa == 30) && l >= 10 && r >= 10 &&
        l + r > 30 && e.top_holder[2] == c.pa && !us(e.top_holder[1]) && !us(e.top_holder[3]))
      add_plausi(i, F(15), "cash #1 opp #3");
  }
}

// Equal cards: the declarer varies them, and after dummy the card that
// dummy's holding makes equal to a lower one is not wasted.
void equal_pairs(const rule_context& c) {
  bool declarer_moves = c.pc->declaring && c.me == c.pc->declarer &&
                        (c.pc->cards_in_trick == 0 || (c.pc->can_follow && c.pc->cards_in_trick % 2 == 1));
  bool small = false;
  for (int s = 0; s < 4; s++)
    if (card_prob(c.me, s, 1) == 100 || card_prob(c.me, s, 2) == 100) small = true;
  int dummy = partner_of(c.pc->declarer);
  int dummy_card = c.pc->cards_in_trick > 0 ? c.pc->trick_copy.card[dummy] : NONE;
  bool after_dummy = dummy_card != NONE && previous_seat(c.me) == dummy;
  for (int i = 1; i < c.ct->count; i++) {
    if (!c.usable(i) || !c.usable(i - 1) || c.suit(i) != c.suit(i - 1)) continue;
    int s = c.suit(i), a = c.rank(i - 1), b = c.rank(i);
    if (c.ct->row[i].eq == 2 && declarer_moves && small && b > 6) {
      if (c.ct->row[i - 1].eq == 2)
        add_loc_plausi(i - 1, 2 * c.n, "flip3");
      else
        add_loc_plausi(i - 1, c.n, "flip2");
      add_loc_plausi(i, -c.n, "flip");
    }
    if (after_dummy && card_in_suit(dummy_card, s) && card_rank(dummy_card) < b &&
        (a >= 8 || c.e(s).top_rank[2] <= a) && a - b > 1) {
      bool all = true;
      for (int r = b + 1; r < a; r++)
        if (card_prob(dummy, s, r) != 100) all = false;
      if (all) add_loc_plausi(i - 1, -100 * c.n, "dummy-eq");
    }
  }
}

// The size of the group of equivalent candidates around row i (a row's
// eq mark ties it to the row before).
int equal_group(const rule_context& c, int i) {
  int l = 1;
  for (int k = i; k > 0 && c.ct->row[k].eq && c.usable(k - 1); k--) l++;
  for (int k = i + 1; k < c.ct->count && c.usable(k) && c.ct->row[k].eq; k++) l++;
  return l;
}

// May a high card that wins the trick still be worth keeping? Only when a
// seat after me shows its last top cards, or as a second hand that wins
// too seldom; a ruff only as fourth hand or where lho may overruff.
bool winner_considered(const rule_context& c, int i) {
  const suit_estimate& e = c.e(c.L);
  if (c.suit(i) != c.L)
    return c.suit(i) != c.pc->winning_suit &&
           (c.pc->cards_in_trick == 3 || c.e(c.suit(i)).lower_len[c.lho] >= 10);
  if (c.pc->cards_in_trick == 3) return false;
  for (int seat = next_seat(c.me); seat != c.pc->leader; seat = next_seat(seat)) {
    bool exact = e.lower_len[seat] == e.higher_len[seat];
    if (exact && e.top_sure_holder[0] == seat &&
        (e.lower_len[seat] == 10 || (e.lower_len[seat] == 20 && e.top_sure_holder[1] == seat)))
      return true;
  }
  const int16_t* w = c.ct->row[i].win_pct;
  bool partner_tops = e.top_count_seat[c.pa] >= 2 && e.exp_len[c.pa] >= e.exp_len[c.me] + 10;
  bool my_tops = c.pc->declaring && e.top_count_seat[c.me] >= 2;
  return c.pc->cards_in_trick == 1 && w[c.me] <= 29 && w[c.me] + w[c.pa] <= 65 && !partner_tops && !my_tops;
}

// The defender's weight as second hand in the led suit (0: not weighed),
// d the candidate's rank, l its group of equivalent cards.
int second_hand_weight(const rule_context& c, int i, int d, int l, bool pair) {
  const suit_estimate& e = c.e(c.L);
  int u = c.pc->lead_rank;
  auto P = [&](int seat, int r) { return r >= 0 && r <= 12 ? card_prob(seat, c.L, r) : 0; };
  if (u >= d) return e.exp_len[c.pa] < e.exp_len[c.me] + 10 ? 4 : 2;
  int v = 4;
  if (e.sum == 130) {
    if (d == 10) v = pair ? 3 : 5;
    else if (d == 9) v = pair ? 4 : 7;
    else if (d < 9 && d == e.my_high - (pair ? 1 : 0)) v = pair ? 5 : 9;
  }
  int w1 = P(c.me, u - 1), w2 = P(c.me, u - 2), t;
  if (d == u + 1) {
    if ((u == 9 || u == 10) && P(c.lho, u + 2) > 49 && P(c.pa, u - 1) > 4 && e.exp_len[c.pa] > 10) return 0;
    l += w1 == 100 ? (w2 == 100 ? 2 : 1) : 0;
    if (l > 2) return 0;
    t = l == 2 ? 1 : 2;
  } else {
    t = l > 1 ? 2 : v;
    if (d == u + 2 && (pair ? w1 == 100 : w1 == 100 && w2 == 100)) t = 1;
  }
  return side_loc(c.ct->row[i], c.my) < 6 ? 2 * t : t;
}

// A card that does not need to go now, with a lower card of the suit beside
// it: keep the high card.
void avoid_throw(const rule_context& c) {
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    int s = c.suit(i), d = c.rank(i);
    const suit_estimate& e = c.e(s);
    if (e.false_card || e.seq * 10 >= e.side_max_higher[c.their] || e.top_rank[3] == 15) continue;
    int low = e.sum >= 120 ? 7 : 6;
    if (d < e.top_rank[3] && (d < low || (d == low && (c.pc->cards_in_trick == 2 || e.signal_marked)))) continue;
    int next = i + 1;
    while (next < c.ct->count && !c.usable(next)) next++;
    if (next >= c.ct->count || c.suit(next) != s) continue;
    bool wins = c.pc->winning_card == NONE || card_beats_with_trump(c.pc->winning_card, c.ct->row[i].card, c.pc->trump);
    if (wins && !winner_considered(c, i)) continue;
    int l = equal_group(c, i);
    bool pair = l == 2;
    if (wins && (l >= 3 || (pair && c.a->needed == 1 && e.top_holder[1] == c.me && e.top_holder[2] == c.me))) continue;
    int t = 2;
    if (!c.pc->declaring && c.pc->cards_in_trick == 1 && s == c.L) t = second_hand_weight(c, i, d, l, pair);
    if (!t) continue;
    int J = plausi_param(c.pc->declaring ? "J_AVOID_THROW_01" : "J_AVOID_THROW_02");
    int v = fading_weight(d * t, 0, s == c.L ? e.sum / 10 + 13 : 19) * J;
    if (v > 9) add_plausi(i, -v / 10, "avoid throw");
  }
}

}  // namespace

void plausi_card_choice() {
  rule_context c = make_rule_context();
  if (c.pc->cards_in_trick == 0) {
    lead_high(c);
    cash_first(c);
  }
  if (c.pc->cards_in_trick == 2 && c.pc->can_follow) third_hand(c);
  if (c.pc->cards_in_trick == 0 || c.pc->can_follow) transfers(c);
  misleading_cards(c);
  equal_pairs(c);
}

void plausi_avoid_throw() {
  rule_context c = make_rule_context();
  if (c.pc->cards_in_trick > 0) avoid_throw(c);
}
