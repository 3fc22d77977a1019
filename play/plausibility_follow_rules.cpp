// Plausibility rules of the suit stage when following: the last tricks, the
// declaring side's variation, the defenders' goal, ruffing against
// discarding and the choice of a discard, the no-winner mode and the
// card-order preference.
#include <algorithm>
#include <initializer_list>

#include "core/card_table.h"
#include "core/tricks.h"
#include "core/types.h"
#include "play/plausibility.h"

namespace {



int F(int v) { return fading_weight(v, 0, 13); }
int F8(int v) { return fading_weight(v, 0, 8); }
// The end trick of 26 lies beyond the thirteen tricks of a deal, unlike those of F and F8.
int F26(int v) { return fading_weight(v, 0, 26); }

// Does the candidate beat the card now winning the trick?
bool wins_now(const rule_context& c, int i) {
  // On lead there is no winning card yet, so any candidate counts as winning.
  return c.pc->winning_card == NONE || card_beats_with_trump(c.pc->winning_card, c.ct->row[i].card, c.pc->trump);
}

// May the opponent still to play after me (lho) be void in the led suit and
// hold a trump, so that partner's winner may yet be ruffed?
bool lho_may_ruff(const rule_context& c) {
  // As fourth hand nobody plays after me. Callers must rule out notrump beforehand, because the
  // trump is used as a suit below.
  if (c.pc->cards_in_trick > 2 || c.pc->lead_suit == NONE) return false;
  return min_len_of(c.lho, c.pc->lead_suit) == 0 && max_len_of(c.lho, c.pc->trump) > 0;
}

void ruffs(const rule_context& c) {
  int T = c.pc->trump;
  if (T == NOTRUMP) return;
  // The discards are surveyed first: partner's best winning chance among them sets the penalty for
  // ruffing, and their best side sum is what a guarding ruff has to exceed.
  int best_pa = 0, best_discard = 0;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) == T) continue;
    if (c.ct->row[i].win_pct[c.pa] > best_pa) best_pa = c.ct->row[i].win_pct[c.pa];
    if (side_sum(c.ct->row[i], c.my) > best_discard) best_discard = side_sum(c.ct->row[i], c.my);
  }
  // Partner's winner is not sure while lho may ruff it. The avoid-ruff
  // judgement is read then the way that keeps the trick: where the analysed
  // deals make the declaring side's ruff worth more than any discard, no
  // penalty pushes the side off it (the ruff is weighed as any other ruff).
  bool ruff_guards = c.pc->declaring && lho_may_ruff(c);
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) != T) continue;
    int J = plausi_param(c.pc->declaring ? "J_RUFF_AVOID_01" : "J_RUFF_AVOID_02");
    // The larger divisor halves the penalty for a ruff whose side sum reaches 100 per open trick.
    // With J = 10 and best_pa = 90, m is 3 instead of 6. Integer division can also give 0, which
    // lets the ruff go on to the later branches.
    int h = side_sum(c.ct->row[i], c.my) == 100 * c.a->open ? 300 : 150;
    int m = ruff_guards && side_sum(c.ct->row[i], c.my) > best_discard ? 0 : J * best_pa / h;
    if (m >= 1) {
      add_plausi(i, -m * c.a->n_deals, "avoid ruff");
    } else if (!wins_now(c, i)) {
      // A ruff below an earlier ruff only throws a trump away.
      int v = F(plausi_param(c.pc->declaring ? "J_UNDERRUFF_01" : "J_UNDERRUFF_02"));
      if (v) add_plausi(i, -v, "underruff");
    } else if (ruff_plus_of(c.me) > 99) {
      if (c.pc->declaring)
        add_plausi(i, plausi_param("J_RUFF_01") * c.a->n_deals * 2 / 10, "decl ruff");
      else
        add_plausi(i, plausi_param("J_RUFF_02") * c.a->n_deals * 5 / 10, "opp ruff");
    }
  }
}

// Tells how much a guarded high card is worth keeping, from its place p among the top cards and my
// length. Place 0 needs no guard and gets 0, as does a card the opponents' longest holding is too
// short to reach: p = 2 against 20, which is two cards.
int hold_value(const rule_context& c, int s) {
  const suit_estimate& e = c.e(s);
  int p = e.my_high_pos;
  if (p < 1 || p > 3 || p * 10 >= e.side_max_high[c.their]) return 0;
  // Lengths are in tenths of a card; L is in whole cards, while a2 keeps the tenths.
  int a = e.exp_len[c.me], L = a / 10, a2 = a - e.side_max_high[c.their];
  int v = 0;
  if (L == p) {
    v = p == 1 ? 5 : 10 - p;
  } else if (L == p + 1) {
    // Exactly enough guards, where one discard would bare the card, gives the highest values. The
    // third-best card with two guards (p = 2, L = 3) against an opponent's 40 has a2 = -10 and
    // scores 20 - 4 = 16.
    v = a2 > 0 ? (20 - a2 > 10 ? 20 - a2 : 10) : 20;
    v -= 2 * p;
  } else if (p < 3 && L == p + 2) {
    int h = a2 < 10 ? 10 - a2 : 0;
    int lho = next_seat(c.me);
    if (card_prob(lho, s, e.my_high) <= 10) {
      if (p == 1 || card_prob(lho, s, e.my_second) <= 10)
        h = 0;
      else if (h > 10)
        h = 10;
    } else if (h > 10) {
      h = 10;
    }
    if (h > p) v = h - p;
  }
  if (s == c.pc->trump) v /= 2;
  return v;
}

void defenders_discards(const rule_context& c) {
  int T = c.pc->trump;
  bool no_trumps = T == NOTRUMP || c.e(T).exp_len[c.me] == 0;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    int s = c.suit(i);
    const suit_estimate& e = c.e(s);
    const candidate_row& r = c.ct->row[i];
    // A trump that wins in at least 90 percent and nearly reaches the wanted sum is a ruff, not a
    // discard, so the length rules leave it alone.
    if (s == T && r.win_pct[c.me] >= 90 && side_sum(r, c.my) + 10 >= c.a->want) continue;
    if (s != T && e.side_max_exp[c.my] > e.side_max_high[c.their]) {
      int v = F26(e.side_max_exp[c.my] - e.side_max_high[c.their]) * plausi_param("J_DISCARD_LONG_01");
      if (e.side_max_higher[c.their] == 0 && c.a->want <= 100 && c.a->best <= 100 && no_trumps)
        add_plausi(i, v / 10, "useless suit");
      else
        add_plausi(i, v / 30, "from our long");
    }
    if (T != NOTRUMP && c.e(T).exp_len[c.me] == 0 && c.e(T).side_max_exp[c.their] > 9 &&
        e.exp_len[c.me] > e.side_max_high[c.their])
      add_plausi(i, F26(e.exp_len[c.me] - e.side_max_high[c.their]) * plausi_param("J_DISCARD_LONG_02") / 30,
                 "from my long");
    int hold = hold_value(c, s);
    if (hold) add_plausi(i, -(F26(hold) * plausi_param("J_DISCARD_HOLD")) / 10, "hold suit");
  }
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = c.e(s);
    // Both marks come from plausi_discard_signals; without an earlier run of it no suit passes
    // this test.
    if (!e.signal_marked) continue;
    int value = 0;
    const char* reason = nullptr;
    if (e.signal_wrong) {
      // Since no card of the suit gives the wanted message, the whole suit is discouraged and the
      // discard moves elsewhere.
      value = -F(plausi_param("J_DISCARD_WRONG_SIGNAL"));
      reason = "no signal card";
    } else if (e.my_high == 12 && ((e.top_count_seat[c.me] > 1 && e.side_max_high[c.their] < e.side_max_exp[c.my]) ||
                                   e.top_sure_holder[1] == c.pa || e.side_max_higher[c.their] < e.side_max_exp[c.my])) {
      value = F(plausi_param("J_DISCARD_SIGNAL_ACE"));
      reason = "signal ace";
    }
    if (!reason) continue;
    for (int i = 0; i < c.ct->count; i++)
      if (c.usable(i) && c.suit(i) == s) add_plausi(i, value, reason);
  }
}

}  // namespace

void plausi_last_cards() {
  rule_context c = make_rule_context();
  if (c.pc->declaring && c.pc->cards_in_trick == 0 && c.pc->trick <= 4) return;
  // Sums count 100 per trick, so 1300 is above or equal to any real result. Without a usable
  // candidate both ranges below are missed.
  int b = 0, a = 1300;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    if (side_sum(c.ct->row[i], c.my) > b) b = side_sum(c.ct->row[i], c.my);
    if (side_sum(c.ct->row[i], c.their) < a) a = side_sum(c.ct->row[i], c.their);
  }
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) == c.pc->trump) continue;
    // My own chance weighs four times partner's: 50 and 20 give (20 + 200) / 2 = 110 before the
    // parameter. The rule applies when the best sum is close to one trick.
    int d = c.ct->row[i].win_pct[c.me], e = c.ct->row[i].win_pct[c.pa];
    if (b > 80 && b < 120)
      add_plausi(i, (e + 4 * d) / 2 * plausi_param(c.pc->declaring ? "J_LAST_OWN_01" : "J_LAST_OWN_02") / 10,
                 "last own");
    if (a > 80 && a < 120) {
      // 100 - d - e is the opponents' chance of winning this trick. The declaring side fears it
      // most in suits where its shorter hand has fewer than two cards.
      int f = -3;
      if (c.pc->declaring) {
        int m = c.e(c.suit(i)).side_min_exp[c.my];
        f = m > 29 ? -2 : (m < 20 ? -10 : -6);
      }
      add_plausi(i, plausi_param(c.pc->declaring ? "J_LAST_OPP_01" : "J_LAST_OPP_02") * (100 - d - e) * f / 10,
                 "last opp");
    }
  }
}

void plausi_variation() {
  rule_context c = make_rule_context();
  if (c.pc->trick < (c.pc->trump == NOTRUMP ? 5 : 6)) return;
  // The steadiest candidate that still reaches the needed tricks becomes the yardstick; on equal
  // variation the first one stays. If none reaches them, nobody is penalised.
  int pick = -1;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && side_sum(c.ct->row[i], c.my) >= 100 * c.a->needed &&
        (pick < 0 || c.ct->row[i].vari < c.ct->row[pick].vari))
      pick = i;
  if (pick < 0) return;
  int low = c.ct->row[pick].vari;
  int d = c.ct->row[pick].win_pct[c.me] + c.ct->row[pick].win_pct[c.pa];
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.ct->row[i].vari <= low) continue;
    int g = c.ct->row[i].vari - low;
    if (c.suit(i) == c.pc->trump && c.pc->cards_in_trick == 0) g *= 2;
    int diff = c.ct->row[i].win_pct[c.me] + c.ct->row[i].win_pct[c.pa] - d;
    // A candidate more likely to win this trick than the yardstick pays more for its variation. A
    // scaled weight of 40 with J = 5 and a lead of 30 points gives 40 * 5 * 130 / 5000 = 5.
    int k = diff < 0 ? 100 : diff + 100;
    add_plausi(i, -(scaled_weight(g) * plausi_param("J_LOW_VARI") * k) / 5000, "high vari");
  }
}

void plausi_save_goal() {
  rule_context c = make_rule_context();
  if (c.pc->trick < 7) return;
  int most = -1, least = 1 << 30;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    if (c.ct->row[i].goal > most) most = c.ct->row[i].goal;
    if (c.ct->row[i].goal < least) least = c.ct->row[i].goal;
  }
  if (most == least) return;
  // The shortfall against the best goal figure costs 100 a point: 12 against 15 gives -300.
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.ct->row[i].goal < most) add_plausi(i, (c.ct->row[i].goal - most) * 100, "save goal");
}

void plausi_discards() {
  rule_context c = make_rule_context();
  // Ruffs are judged before the return below, which ends the function for a declaring hand that
  // still has trumps.
  ruffs(c);
  int T = c.pc->trump;
  if (c.pc->declaring) {
    if (!(T == NOTRUMP || c.pc->lead_suit == T || c.e(T).exp_len[c.me] == 0)) return;
    for (int i = 0; i < c.ct->count; i++) {
      if (!c.usable(i)) continue;
      const suit_estimate& e = c.e(c.suit(i));
      // The two highest cards count twice, once by holder and once in the top count. A suit with
      // just the top card gives x = 2 and is discouraged; a single lesser top card gives 1 and
      // stays neutral.
      int x = (e.top_holder[0] == c.me) + (e.top_holder[1] == c.me) + e.top_count_seat[c.me];
      if (x == 0) add_plausi(i, F8(2 * plausi_param("J_DISCARD_WEAK")), "no honors");
      if (x > 1) add_plausi(i, -F8((x - 1) * plausi_param("J_DISCARD_WEAK")), "from honors");
    }
    return;
  }
  defenders_discards(c);
}

void plausi_no_winner() {
  rule_context c = make_rule_context();
  int L = c.pc->lead_suit;
  // Without a card in the led suit the mode is left as it was, as it is below once a candidate
  // wins in more than 5 percent.
  if (L == NONE || c.e(L).my_high == 15) return;
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.ct->row[i].win_pct[c.me] > 5) return;
  int pos = c.pc->cards_in_trick;
  bool defender = !c.pc->declaring;
  if (pos == 3 || (defender && pos == 2 && c.e(L).my_high <= 8) || (defender && pos == 1 && L == c.pc->trump))
    c.a->mode = 3;
  else
    c.a->mode = 2;
}

namespace {

// The declaring side ruffing as second or third hand while lho may overruff:
// the highest of at least two of me's trumps just above lho's lowest
// possible trump (partner's trumps passed over), or 15 when the ruff is safe
// or cannot be made so.
int overruff_limit(const rule_context& c, int card) {
  int T = c.pc->trump;
  int pos = c.pc->cards_in_trick;
  if (!c.pc->declaring || (pos != 1 && pos != 2) || c.pc->can_follow || T == NOTRUMP || card_suit(card) != T ||
      !lho_may_ruff(c))
    return 15;
  int longest = std::max(max_len_of(c.lho, T), max_len_of(c.rho, T)) / 10;
  // M caps the search: a longest opposing holding of three gives 8, and each higher trump whose
  // status is not 'H' lowers it by one. The floor of 6 applies before that lowering.
  int m0 = std::max(11 - longest, 6), M = m0;
  for (int r = 12; r > m0; r--)
    if (get_card_status(card_code(r, T)) != 'H') M--;
  // The lowest trump above my card that lho may hold. If there is none, 15 remains and the next
  // test calls the ruff safe.
  int r0 = 15;
  for (int r = card_rank(card) + 1; r <= 12 && r0 == 15; r++)
    if (card_prob(c.lho, T, r) > 0) r0 = r;
  if (r0 >= M) return 15;
  int counted = 0, u = 15;
  // With r0 = 4 and M = 8, my 5 and 7 around partner's 6 count as two and give u = 7. A rank that
  // neither of us surely holds ends the run.
  for (int r = r0 + 1; r <= M; r++) {
    if (card_prob(c.me, T, r) == 100) {
      counted++;
      u = r;
    } else if (card_prob(c.pa, T, r) != 100) {
      break;
    }
  }
  return counted >= 2 ? u : 15;
}

}  // namespace

// Low cards by default; the top of a sequence where it matters; a ruff that
// lho may overruff counts as the card above the trumps that stop him.
void plausi_card_order() {
  rule_context c = make_rule_context();
  int n = c.a->n_deals;
  bool following = c.pc->cards_in_trick > 0;
  int prev_suit = NONE, prev_kind = 0;  // 1 low, 2 seq
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i)) continue;
    int s = c.suit(i), d = c.rank(i);
    const suit_estimate& e = c.e(s);
    int kind = 1;
    if (c.pc->can_follow || !following) {
      // The suit's first usable card, its highest, decides for the lower ones too, so that a suit
      // is not ordered high and low at once.
      if (s == prev_suit) {
        kind = prev_kind;
      } else if (e.side_max_higher[c.their] > 15 &&
                 (e.seq * 10 >= e.side_max_higher[c.their] || (c.a->flags && c.a->flags->many_high) ||
                  (c.pc->declaring && e.top_sure_holder[0] == c.me && e.top_sure_holder[1] != c.me &&
                   e.top_sure_holder[1] != c.pa))) {
        // The led suit has been ruffed, so a high card can no longer win.
        if (following && s != c.pc->winning_suit) {
          kind = 1;
        } else {
          bool x = following && d < c.pc->winning_rank;
          if (following && c.pc->winner == c.pa) {
            // Partner is winning, so a low card will do unless an opponent may hold a rank
            // between: over partner's 8, my 11 is judged by ranks 9 and 10.
            x = true;
            for (int r = c.pc->winning_rank + 1; r < d; r++)
              if (side_card_prob(c.their, s, r) >= 26) x = false;
          }
          if ((!following || c.pc->cards_in_trick == 1) && !x) {
            if (e.top_sure_holder[0] == c.pa || e.top_sure_holder[1] == c.pa)
              kind = 1;
            else if (e.top_sure_holder[2] == c.pa)
              kind = e.top_sure_holder[1] == c.me ? 1 : 2;
            else
              kind = 2;
          } else {
            kind = x ? 1 : 2;
          }
        }
      }
    }
    prev_suit = s;
    // Saved before the overruff test, so that kind 3 is not passed on to the next card.
    prev_kind = kind;
    int u = following && !c.pc->can_follow ? overruff_limit(c, c.ct->row[i].card) : 15;
    if (u != 15) kind = 3;
    // An overruffable card is priced as if it were rank u + 1: a 3 with u = 7 and 20 deals gets
    // -160 instead of -60.
    int value = kind == 2 ? d * n : kind == 3 ? -(u + 1) * n : -d * n;
    const char* reason = kind == 2 ? "seq" : kind == 3 ? "ovruff" : "low";
    add_loc_plausi(i, value, reason);
    if (following && !c.pc->can_follow && c.pc->trick <= 9) {
      // Small cards of a marked suit are left out of the main list, where the preference for low
      // cards would otherwise compete with the signal.
      bool signal_spot = e.signal_marked && d < 8;
      // The weight shrinks as the play goes on: at trick 4 a value of -100 becomes -595 / 10 =
      // -59.
      if (!(c.ct->row[i].low_pct > 94) && !signal_spot) add_plausi(i, ((10 - c.pc->trick) * value + 5) / 10, reason);
    }
  }
}
