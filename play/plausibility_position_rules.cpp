// Plausibility rules for second, third and fourth hand following suit:
// ducking, winning low, not overtaking partner's winner, and the declaring
// side's cheap winner to the opening lead and finesse as third hand.
#include <algorithm>

#include "core/types.h"
#include "play/plausibility.h"

namespace {



// Weights the cards of a player following suit, with one entry point for each seat after the
// leader. Second and fourth hand first rule out blocked doubletons and later ask should_duck
// whether holding up is worth it; third hand splits into a finesse rule for the declaring side and
// a rule against overtaking for defenders. False cards are a separate pass that also marks the
// suit estimate. Lengths are in tenths of a card, and ranks count from 0 for the deuce, so 7 is
// the nine, 12 the ace, and 15 stands for no card.
int F(int v) { return fading_weight(v, 0, 13); }

// Both partners on exact doubletons holding the two top cards: nothing to judge.
bool blocked_doubletons(const rule_context& c) {
  const suit_estimate& e = c.e(c.L);
  return c.pc->declaring && e.exp_len[c.me] == 20 && e.exp_len[c.pa] == 20 && c.us(e.top_holder[0]) &&
         c.us(e.top_holder[1]);
}

// Is ducking with k sure winners worth considering?
bool should_duck(const rule_context& c, int k) {
  const suit_estimate& e = c.e(c.L);
  int T = c.pc->trump;
  bool second = c.pc->cards_in_trick == 1;
  if (c.a->cash) return false;
  // Winners that already cover the shorter opponent's length leave nothing to gain by waiting: k 2
  // against a length of 20 says no. Second hand in trumps and a lone winner at notrump are exempt.
  if (k * 10 >= e.side_min_exp[c.their] && !(c.L == T && second) && !(k == 1 && T == NOTRUMP)) return false;
  int mine = e.side_max_exp[c.my], theirs = e.side_max_high[c.their];
  // Ducking is refused when our longest holding matches or beats theirs. A defender in second seat
  // skips this test, and one in fourth seat with a single winner is refused only if strictly
  // longer.
  if (mine >= theirs && (c.pc->declaring || (!second && (k != 1 || mine > theirs)))) return false;
  if (ruff_plus_of(c.pa) > 50 && e.exp_len[c.pa] < 11 && c.L != T) return false;
  if (c.pc->declaring && T != NOTRUMP) {
    const suit_estimate& t = c.e(T);
    // Tells whether a hand has trumps enough against the opponents, either by itself or as the
    // shorter partner of a long holding. Such a hand with at most two cards of the suit can ruff
    // later, so ducking gains little.
    auto trump_test = [&](int seat) {
      int own = t.exp_len[seat], other = t.exp_len[partner_of(seat)];
      return own > t.side_max_higher[c.their] || (other >= own && own >= t.side_max_high[c.their]);
    };
    if (e.exp_len[c.me] <= 20 && trump_test(c.me)) return false;
    if (e.exp_len[c.pa] <= 20 && trump_test(c.pa)) return false;
  }
  if (!c.pc->declaring && (T == NOTRUMP || c.L == T) && e.side_min_low[c.their] <= 10) {
    // Ducking here depends on partner possibly holding a card that beats the current winner. The
    // scan stops at rank 11, so an ace alone does not count.
    for (int r = c.pc->winning_rank + 1; r <= 11; r++)
      if (card_prob(c.pa, c.L, r) > 0) return true;
    return false;
  }
  return true;
}

// The declaring side's second hand to the opening lead, holding a lower top
// card than partner's: the cheapest card that may win gets a chance, and a
// still cheaper one beside it a smaller one. Answers whether it applied.
bool cheap_win_chance(const rule_context& c) {
  const suit_estimate& e = c.e(c.L);
  const byte* h = e.top_holder;
  const byte* r = e.top_rank;
  int led = c.pc->lead_rank;
  bool shape = h[0] == c.pa || (h[0] == c.me && h[1] == c.pa) ||
               (led <= 8 && (h[2] == c.pa || (h[1] == c.pa && h[2] == c.me)));
  if (!c.pc->declaring || c.pc->trick != 0 || !c.us(h[1]) || !shape || e.exp_len[c.pa] <= 10 ||
      e.exp_len[c.me] + e.exp_len[c.pa] <= 40)
    return false;
  auto P = [&](int seat, int rank) { return card_prob(seat, c.L, rank); };
  // o is the first choice and t the second; 15 in both means that the rule found no card.
  int q = e.h6, q7 = e.h7, o = 15, t = 15;
  if (h[3] == c.me && !c.us(h[2]) && !c.us(h[4]) && !(P(c.pa, q) > 0 && e.exp_len[c.pa] > 20 && led != 8)) {
    if (P(c.me, q) >= 50 && led <= 7) o = q, t = r[3];
    else o = r[3];
  } else if (h[4] == c.me && !c.us(h[3]) && side_card_prob(c.my, c.L, q) == 0 &&
             (P(c.pa, q7) == 0 || e.exp_len[c.pa] < 21 || led == 7)) {
    if (P(c.me, q7) >= 50 && led <= 6) o = q7, t = r[4];
    else o = r[4];
  }
  if (o == 15 && t == 15) return false;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) != c.L) continue;
    // The first choice starts from 20 and the second from 10, before each is scaled by its own
    // parameter in tenths.
    if (c.rank(i) == o)
      add_plausi(i, scaled_weight(20) * plausi_param("J_POS2_TR1_CHEAP_WIN_01") / 10, "chance-1-2-1");
    if (c.rank(i) == t)
      add_plausi(i, scaled_weight(10) * plausi_param("J_POS2_TR1_CHEAP_WIN_02") / 10, "chance-1-2-2");
  }
  // A true answer makes plausi_second_hand stop, so the ducking rules do not run on top of these
  // weights.
  return true;
}

void duck_second(const rule_context& c) {
  const suit_estimate& e = c.e(c.L);
  int k = 0, m = 0, lowest = -1;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    if (c.ct->row[i].win_pct[c.me] >= 90)
      k++;
    else
      m++;
    // Ends as the last usable candidate, which is the lowest card only because candidates are
    // listed from high to low.
    lowest = i;
  }
  // Without both a likely winner and a likely loser there is no choice to weigh.
  if (!k || !m || e.top_rank[3] == 15 || !should_duck(c, k)) return;
  int J;
  if (c.pc->declaring) {
    J = plausi_param("J_POS2_DUCK_01");
  } else {
    int pa_tops = 0;
    for (int t = 0; t < 4; t++) pa_tops += card_prob(c.pa, c.L, e.top_rank[t]);
    J = plausi_param(e.top_rank[0] == 15 || pa_tops <= 40 ? "J_POS2_DUCK_03" : "J_POS2_DUCK_02");
  }
  // The three halvings add up: a parameter of 40 falls to 5 if all apply. The first one applies
  // when every open trick is wanted, so that a duck would give up one that is needed.
  if (c.a->want >= 100 * c.a->open) J /= 2;
  if (c.pc->trump != NOTRUMP && e.exp_len[c.pa] <= 5) J /= 2;
  if (c.L == c.pc->trump && e.top_sure_holder[0] == c.me && e.exp_len[c.me] == 20) J /= 2;
  int u = fading_weight(J, 0, 26);
  // The lowest card qualifies even if it is one of the top four; other losers must rank below the
  // fourth top card, so honours are not encouraged as ducks.
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.ct->row[i].win_pct[c.me] <= 9 && (c.rank(i) < e.top_rank[3] || i == lowest))
      add_plausi(i, u, "duck2");
}

// A weight of the finesse rule with its reason.
struct finesse_weight {
  int value;
  const char* reason;
};

// The declaring side's third hand over partner's lead: the weights against
// playing its highest (e) and second-highest (d) card when a lower card
// finesses against an opponent's honour. l is partner's card, g rho's.
void finesse_weights(const rule_context& c, finesse_weight* e, finesse_weight* d) {
  const suit_estimate& s = c.e(c.L);
  const byte* h = s.top_holder;
  const byte* t = s.top_side;
  const byte* r = s.top_rank;
  int my = c.my, L = c.L;
  // The caller must have checked that both cards are on the table, because neither is tested for
  // NONE here.
  int l = card_rank(c.pc->trick_copy.card[c.pa]), g = card_rank(c.pc->trick_copy.card[c.rho]);
  bool single = s.exp_len[c.pa] == 10;
  auto gap = [&](int a, int b) { return is_gap_out(L, a, b); };
  const finesse_weight none = {0, nullptr}, F6 = {6, "finesse"}, P15 = {15, "finesse+"};
  *e = *d = none;
  if (h[0] == c.me && t[1] != my) {
    // Once the right-hand opponent has played the second-best card there is nothing left to
    // finesse, and with one trick needed in a plain suit the risk is not taken.
    if (g == r[1] || (L != c.pc->trump && c.a->needed == 1)) return;
    if (h[2] == c.me) {
      *e = !gap(r[2], l) || single ? F6 : P15;
      // The second-highest card is also weighted down when a still lower one could do the job,
      // either the fifth top in my hand or the one partner has led.
      if (g != r[3] && t[3] != my) {
        finesse_weight d0 = none;
        if (h[4] == c.me)
          d0 = gap(r[4], l) ? finesse_weight{8, "finesse2+"} : finesse_weight{4, "finesse2"};
        else if (l == r[4])
          d0 = s.h6 != 15 && gap(l, s.h6) ? finesse_weight{8, "finesse2+"} : finesse_weight{4, "finesse2"};
        if (!single) *d = d0;
        if (c.e(L).exp_len[c.pa] > 29) d->value *= 2;
      }
      // With exactly five cards between the opponents, both weights are withdrawn if our lower
      // cards are strong enough and partner has the length for it.
      if (s.exp_len[c.lho] + s.exp_len[c.rho] == 50) {
        int sure6 = side_card_prob(my, L, s.h6);
        if (((h[4] == c.me || (h[4] == c.pa && sure6 == 100)) && s.exp_len[c.pa] >= 20) ||
            (h[4] == c.pa && s.exp_len[c.pa] >= 30 && (l != r[4] || sure6 == 100)))
          *e = *d = none;
      }
      return;
    }
    if (h[2] == c.pa) {
      *e = gap(r[2], s.my_second) ? F6 : none;
      if (gap(r[2], l) && !single) *e = P15;
      return;
    }
    if (r[3] != 15 && r[3] > g && t[3] == my && t[4] == my) {
      *e = {12, "finesse"};
      return;
    }
  } else if (t[0] == my) {
    // Our side holds the two top cards in different hands and lacks the third, so the finesse is
    // against that third card.
    if (t[1] == my && h[0] != h[1] && t[2] != my) {
      // Too few cards on the right, a third-best or better card already played there, or a plain
      // suit with fewer than three tricks needed all leave the weights at zero.
      if (s.exp_len[c.rho] <= 19 || g >= r[2] || (c.a->needed < 3 && L != c.pc->trump)) return;
      if (l < r[1] && h[3] == c.me && h[4] != c.pa) *e = F6;
      if (l < r[1] && l == r[3]) *e = F6;
      if (t[3] == my && t[4] == my && (l == r[3] || l == r[4])) *e = {12, "finesse+"};
      return;
    }
  } else if (t[1] == my && t[2] != my) {
    if (g >= r[2]) return;
    if (h[3] == c.me) {
      *e = !gap(r[3], l) || single ? F6 : P15;
      return;
    }
    if (h[3] == c.pa) {
      *e = gap(r[3], s.my_second) ? F6 : none;
      if (gap(r[3], l) && !single) *e = P15;
      return;
    }
  }
  if (h[0] == c.me) {
    if (s.seq > 2) return;
    // The suit is still complete, and our seven cards lie 5-2 or 4-3 with no opponent above four
    // at the upper estimate.
    bool seven_fit = c.pc->trump == NOTRUMP && s.sum == 130 && s.side_max_high[c.their] < 41 &&
                     ((s.exp_len[c.me] == 50 && s.exp_len[c.pa] == 20) || (s.exp_len[c.me] == 40 && s.exp_len[c.pa] == 30));
    if (!c.a->cash && seven_fit) {
      // The bar rises with the local tricks: five cards give 500, which passes only while loc is
      // at most 400.
      if (10 * s.exp_len[c.me] >= c.a->loc + 100) {
        *e = {12, "nt 7-cards"};
        if (h[1] == c.me) *d = *e;
      }
      return;
    }
  }
  if (s.seq != 1) return;
  // The candidate that takes most local tricks against the highest card.
  int P = -1, Q = 0, R = 0, O = 0;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) != L) continue;
    int loc = side_loc(c.ct->row[i], my);
    if (loc > P) P = loc, Q = c.ct->row[i].win_pct[c.me];
    if (c.rank(i) == s.my_high) R = loc, O = c.ct->row[i].win_pct[c.me];
  }
  // Weight is given only if another card takes more local tricks while winning less often than the
  // highest. Both gaps are capped at 50, so 30 more in tricks and 40 less in wins give 12, and 25
  // is the most possible.
  if (R < P && O > Q) *e = {std::min(P - R, 50) * std::min(O - Q, 50) / 100, "loc better"};
}

void finesse_third_hand(const rule_context& c) {
  const suit_estimate& s = c.e(c.L);
  int partner_card = c.pc->trick_copy.card[c.pa], rho_card = c.pc->trick_copy.card[c.rho];
  if (s.sum <= 40 || s.exp_len[c.rho] < 13 || s.exp_len[c.lho] < 4 || partner_card == NONE ||
      rho_card == NONE || card_suit(rho_card) != c.L)
    return;
  finesse_weight e, d;
  finesse_weights(c, &e, &d);
  int T = c.pc->trump;
  bool single = s.exp_len[c.pa] == 10;
  bool trumpless = !(T != NOTRUMP && c.L != T && single && c.e(T).exp_len[c.pa] > 0);
  // Partner has led a singleton and still has trumps, so later rounds can be ruffed and the
  // highest card is held back only half as much: 15 becomes 7.
  if (s.top_holder[0] == c.me && !trumpless) e.value /= 2;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) != c.L) continue;
    const finesse_weight& w = c.rank(i) == s.my_high ? e : c.rank(i) == s.my_second ? d : finesse_weight{0, nullptr};
    if (!w.value) continue;
    // The penalty scales with what the opponents take against this card, capped at 100: 60 turns a
    // weight of 15 into 9.
    int theirs = std::min(side_sum(c.ct->row[i], c.their), 100);
    int J = plausi_param(c.rank(i) == s.my_high ? "J_POS3_FINESS_01" : "J_POS3_FINESS_02");
    add_plausi(i, -(fading_weight(theirs * w.value / 100, 0, 26) * J) / 10, w.reason);
  }
}

}  // namespace

void plausi_second_hand() {
  rule_context c = make_rule_context();
  // The order matters, because cheap_win_chance adds weights while it answers and must not run for
  // blocked doubletons.
  if (blocked_doubletons(c) || cheap_win_chance(c)) return;
  const suit_estimate& e = c.e(c.L);
  if (c.pc->declaring && c.pc->lead_rank <= 9 && !c.us(e.top_holder[0]) && !c.us(e.top_holder[1]) &&
      e.top_holder[2] == c.me && e.exp_len[c.me] == 20 && !c.us(e.top_holder[3]) &&
      (e.top_holder[4] != c.pa || e.exp_len[c.pa] <= 20) && c.ct->count > 1 &&
      side_loc(c.ct->row[1], c.my) < side_loc(c.ct->row[0], c.my) + 10) {
    add_plausi(0, scaled_weight(50), "play queen sec");
    return;
  }
  // With the whole suit still out and a nine, ten or jack as the higher of two cards, the lower
  // one gains by its lead in local tricks. There is no return here, so duck_second still runs.
  if (c.pc->declaring && e.sum == 130 && c.pc->lead_rank <= 6 && e.my_high >= 7 && e.my_high <= 9 &&
      e.exp_len[c.me] == 20 && e.exp_len[c.pa] >= 30 && e.exp_len[c.pa] <= 40 && c.ct->count > 1) {
    int first = side_loc(c.ct->row[0], c.my), second = side_loc(c.ct->row[1], c.my);
    if (first < second) add_plausi(1, scaled_weight(second - first), "hand2_cards2-low");
  }
  duck_second(c);
}

void plausi_third_hand() {
  rule_context c = make_rule_context();
  if (c.pc->declaring) {
    finesse_third_hand(c);
    return;
  }
  // Partner's card is the second-best out and me holds the best: keep it.
  const suit_estimate& e = c.e(c.L);
  if (e.exp_len[c.me] <= 29 || c.pc->trick >= 2) return;
  int partner_card = c.pc->trick_copy.card[c.pa];
  if (partner_card == NONE) return;
  int pr = card_rank(partner_card), f = 15;
  if (pr == e.top_rank[1] && e.my_high == e.top_rank[0]) f = e.top_rank[0];
  // The same pattern one step down: partner's third-best card is not overtaken by my second-best.
  if (pr == e.top_rank[2] && e.my_high == e.top_rank[1]) f = e.top_rank[1];
  if (f == 15) return;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.rank(i) == f) add_plausi(i, -scaled_weight(plausi_param("J_POS3_NOT_OVERTAKE")), "not overtake");
}

void plausi_fourth_hand() {
  rule_context c = make_rule_context();
  if (blocked_doubletons(c)) return;
  const suit_estimate& e = c.e(c.L);
  int k = 0, j = 0;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i)) (c.ct->row[i].win_pct[c.me] >= 100 ? k : j)++;
  // Win as cheaply as the opponents' cards allow.
  int x = 15, b = 15;
  // The last match stands, so x ends as the lowest usable card that wins for our side, and b as
  // the cheapest higher card the opponents may hold.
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
  // Cards above b are wasteful. With x the nine and a jack possible against us, my queen, king and
  // ace are all weighted down.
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
    // Only cards that cannot win count as ducks in this seat, since the other three cards are
    // known.
    if (!c.usable(i) || c.ct->row[i].win_pct[c.me] != 0) continue;
    int g = g0, own = side_loc(c.ct->row[i], c.my);
    // A duck that costs local tricks loses weight for it: 250 at best against 200 for this card
    // takes 10 off g.
    if (own < c.a->loc) g -= (c.a->loc - own) / 5;
    // The weight doubles when my second-best card faces the top, third and fourth on the declaring
    // side, as with a king against ace, queen and jack.
    if (!c.pc->declaring && e.my_high_pos == 1 && e.top_side[0] == dside && e.top_side[2] == dside &&
        e.top_side[3] == dside)
      g *= 2;
    if (g > 0) add_plausi(i, F(g), "duck4");
  }
}

// Defenders' false cards from T-9-x and J-9-x-x while the suit is fresh.
void plausi_false_cards() {
  rule_context c = make_rule_context();
  if (c.pc->declaring || !c.pc->can_follow || c.L == NONE) return;
  suit_estimate& e = c.a->est[c.L];
  if (e.sum != 130) return;
  // Gives 15 for a seat that has not played and -1 for a card of another suit, which is why the
  // tests below also ask for values of at least 0.
  auto trick_rank = [&](int seat) {
    int card = c.pc->trick_copy.card[seat];
    return card != NONE && card_in_suit(card, c.L) ? card_rank(card) : (card == NONE ? 15 : -1);
  };
  int b = trick_rank(c.lho), rc = trick_rank(c.rho), p = trick_rank(c.pa);
  auto P = [&](int seat, int r) { return card_prob(seat, c.L, r); };
  int n = 0, first = -1, second = -1;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i)) {
      if (n == 0) first = i;
      if (n == 1) second = i;
      n++;
    }
  if (n < 3) return;
  bool fourth = c.pc->cards_in_trick == 3, second_hand = c.pc->cards_in_trick == 1;
  int J = 0;
  if (n == 3 && c.rank(first) == 8 && c.rank(second) == 7) {
    // For T-9-x, the right-hand opponent has played the king or ace and probably holds both, the
    // jack is likely on the left, and partner may have the queen. The second pattern needs a jack
    // or queen from the right instead.
    bool kind1 = ((fourth && b < 7 && p >= 0 && p < 7 && rc >= 11) || (second_hand && rc >= 11)) &&
                 e.exp_len[c.pa] <= 30 && P(c.lho, 9) >= 80 && P(c.rho, 11) >= 66 && P(c.rho, 12) >= 66 &&
                 P(c.pa, 10) > 17;
    bool kind2 = fourth && b < 7 && (rc == 9 || rc == 10) && p >= 0 && p < 7 && e.exp_len[c.pa] <= 25 &&
                 P(c.pa, 11) > 17 && P(c.lho, 9) + P(c.lho, 10) > 99;
    if (kind1 || kind2) J = plausi_param("J_DECEPT_01");
  }
  if (n == 4 && c.rank(first) == 9 && c.rank(second) == 7) {
    bool when = (fourth && b >= 10 && p >= 0 && p < 8 && rc >= 0 && rc < 8) || (second_hand && rc >= 0 && rc < 8);
    if (when && e.exp_len[c.pa] <= 20 && P(c.lho, 8) >= 80 && e.top_count_seat[c.lho] == 3 &&
        e.top_count_seat[c.rho] == 1)
      J = plausi_param("J_DECEPT_02");
  }
  if (!J) return;
  // The mark goes into the shared estimate and not into a copy, so it outlasts this call.
  e.false_card = 1;
  const char* reason = n == 3 ? "fc: T-9-x" : "fc: J-9-x-x";
  // In both patterns the second candidate is the nine, and it is raised in the local weights as
  // well as the general ones.
  add_plausi(second, scaled_weight(J), reason);
  add_loc_plausi(second, scaled_weight(J), reason);
}
