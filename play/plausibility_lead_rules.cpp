// Plausibility rules for the seat on lead: long and isolated suits, short
// suits at notrump, and the defenders' and the declaring side's own rules.
#include <initializer_list>

#include "core/tricks.h"
#include "core/types.h"
#include "play/plausibility.h"

namespace {



// Adds signed weights to the candidate cards of the seat on lead, so that promising leads gain and
// doubtful ones lose. The defender and declarer entry points share three passes, on long suits,
// short suits and top cards, and add rules of their own side around them. The rules read suit
// estimates and win percentages from a rule_context and report through add_plausi, directly or
// through to_suit. Lengths are in tenths of a card, so 10 is one card, and a top_rank of 15 means
// that no such card is left.
int F(int v) { return fading_weight(v, 0, 13); }

// The same value goes to each usable card of the suit, so this shifts the suit against other suits
// but not one card of it against another. A negative value discourages.
void to_suit(const rule_context& c, int s, int value, const char* reason) {
  for (int i = 0; i < c.ct->count; i++)
    if (c.usable(i) && c.suit(i) == s) add_plausi(i, value, reason);
}

// The suit partner led first in this deal, while it is still partner's suit.
int partners_suit(const rule_context& c) {
  int first = NONE, from = 0;
  for (int t = 0; t < c.pc->trick && first == NONE; t++) {
    const TrickRecord* tr = get_trick_record(t);
    if (tr && tr->leader == c.pa && tr->card[c.pa] != NONE) {
      first = card_suit(tr->card[c.pa]);
      from = t;
    }
  }
  if (first == NONE) return NONE;
  // The second pass starts again from trick 0 because a lead of the suit by me cancels it at
  // whatever time, while a lead by the declaring side counts only from partner's own lead on. If
  // partner led hearts in trick 2, a declarer's heart in trick 1 does no harm, but one in trick 3
  // cancels the suit.
  for (int t = 0; t < c.pc->trick; t++) {
    const TrickRecord* tr = get_trick_record(t);
    if (!tr || tr->leader == NONE || tr->card[tr->leader] == NONE) continue;
    bool led = card_suit(tr->card[tr->leader]) == first;
    if (led && tr->leader == c.me) return NONE;
    if (led && t >= from && side_of(tr->leader) == c.pc->declarer_side) return NONE;
  }
  return first;
}

void suit_of_partner(const rule_context& c) {
  if (c.pc->trick < 1 || c.pc->trick > 6) return;
  int L = partners_suit(c);
  if (L == NONE) return;
  const suit_estimate& e = c.e(L);
  // The rule is given up only when my length exceeds both partner's upper estimate and the longest
  // upper estimate among the opponents.
  if (!(e.exp_len[c.me] <= e.high_len[c.pa] || e.exp_len[c.me] <= e.side_max_high[c.their])) return;
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) == c.pc->trump) continue;
    const suit_estimate& o = c.e(c.suit(i));
    if (o.top_sure_holder[0] == c.me && o.top_sure_holder[1] == c.me && c.ct->row[i].win_pct[c.me] > 97) return;
  }
  to_suit(c, L, F(plausi_param("J_RETURN_PARTNER")), "suit of pa");
}

void try_low(const rule_context& c) {
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = c.e(s);
    if (e.exp_len[c.me] <= 19 || e.exp_len[c.pa] <= 5 || e.top_rank[2] == 15 || e.side_max_exp[c.their] <= 10 ||
        e.iso)
      continue;
    // Two patterns qualify: the left-hand opponent holds the top over my second-best, or that
    // opponent is void with clearly more trumps than the right-hand one, who probably holds the
    // card below my top.
    bool behind = e.top_sure_holder[0] == c.lho && e.top_sure_holder[1] == c.me && e.top_sure_holder[2] != c.me;
    const suit_estimate& t = c.e(c.pc->trump);
    bool ruff = c.pc->trump != NOTRUMP && e.exp_len[c.lho] == 0 && e.top_sure_holder[0] == c.me &&
                t.exp_len[c.rho] + 5 < t.exp_len[c.lho] && card_prob(c.rho, s, e.top_rank[1]) > 50;
    if (!behind && !ruff) continue;
    for (int i = 0; i < c.ct->count; i++)
      if (c.usable(i) && c.suit(i) == s) {
        // Only the first usable card of the suit is weighted down, which makes the later ones
        // relatively more attractive.
        add_plausi(i, -fading_weight(plausi_param("J_TRY_LOW"), 0, 26), "try low");
        break;
      }
  }
}

void play_trump(const rule_context& c) {
  int T = c.pc->trump;
  if (T == NOTRUMP || c.pc->trick < 1) return;
  int dummy = partner_of(c.pc->declarer);
  if (c.e(T).exp_len[c.me] <= 0 || c.e(T).exp_len[c.pc->declarer] <= 0 || c.e(T).exp_len[dummy] <= 0) return;
  bool led_some = false;
  // A single trump lead by declarer or dummy ends the rule. It also needs at least one recorded
  // lead of another suit by them, so silence alone proves nothing.
  for (int t = 0; t < c.pc->trick; t++) {
    const TrickRecord* tr = get_trick_record(t);
    if (!tr || tr->leader == NONE || side_of(tr->leader) != c.pc->declarer_side) continue;
    if (card_suit(tr->card[tr->leader]) == T) return;
    led_some = true;
  }
  if (led_some) to_suit(c, T, F(plausi_param("J_PLAY_TRUMP")), "play trump");
}

void cash_setting(const rule_context& c) {
  if (c.pc->trick >= 9 || c.a->needed != 1 || c.a->trump_best >= 90 || c.a->best >= 250) return;
  int J = plausi_param(c.a->no_opp ? "J_CASH_SETTING_NT" : "J_CASH_SETTING_S");
  for (int i = 0; i < c.ct->count; i++) {
    int w = c.ct->row[i].win_pct[c.me];
    // The parameter is scaled by the win chance with rounding: 40 at 95 percent gives (3800 + 50)
    // / 100 = 38.
    if (c.usable(i) && c.suit(i) != c.pc->trump && w > 89)
      add_plausi(i, fading_weight((J * w + 50) / 100, 3, 13), "cash setting");
  }
}

// A defender's ace (or touching top) is spared; the small cards under it are
// discouraged.
void avoid_underlead(const rule_context& c) {
  int J = plausi_param(c.a->no_opp ? "J_UNDERLEAD_01" : "J_UNDERLEAD_02");
  for (int s = 3; s >= 0; s--) {
    if (s == c.pc->trump) continue;
    const suit_estimate& e = c.e(s);
    int u = 0;
    // u grades how much there is to lose under my highest card: 20 for the top with touching
    // cards, 10 for a single top or a longer sequence from second-best, and 5 for exactly two
    // touching from second-best in a suit contract.
    if (e.my_high_pos == 0) u = e.seq > 1 ? 20 : (e.seq == 1 ? 10 : 0);
    if (e.my_high_pos == 1 && e.seq == 2 && c.pc->trump != NOTRUMP) u = 5;
    if (e.my_high_pos == 1 && e.seq > 2) u = 10;
    if (!u) continue;
    int value = J * fading_weight(u, 0, 9);
    // The value is divided by ten when it is added, so anything from -9 to 9 would come out as
    // zero.
    if (value <= 9 && value >= -9) continue;
    bool sparing = true, first = true;
    for (int i = 0; i < c.ct->count; i++) {
      if (!c.usable(i) || c.suit(i) != s) continue;
      // The first card of the suit is spared, and so are cards marked eq that follow it directly.
      // With A-K-5-3 and the king marked eq, only the 5 and the 3 are discouraged; after the first
      // unmarked card, sparing does not resume.
      if (first || (sparing && c.ct->row[i].eq)) {
        first = false;
        continue;
      }
      sparing = false;
      add_plausi(i, -value / 10, "avoid underlead");
    }
  }
}

int F9(int v) { return fading_weight(v, 0, 9); }

// A null reason or a zero value means no opinion, and plausi_top_cards then adds nothing.
struct top_verdict {
  int value;
  const char* reason;
};

// Which seat's top cards decide the suit, and what that asks of the lead.
top_verdict top_card_verdict(const rule_context& c, int s) {
  const suit_estimate& e = c.e(s);
  bool declaring = c.pc->declaring, trumps = s == c.pc->trump;
  int their = c.their, decl = c.pc->declarer;
  const byte* h = e.top_sure_holder;
  auto us = [&](int seat) { return c.ours(seat); };
  auto P = [&](int seat, int k) { return card_prob(seat, s, e.top_rank[k]); };
  // A percentage that shrinks as the suit gets longer for us: delta_high 4 gives 80, 9 gives 55,
  // and 10 or more stays at 50.
  int k = e.delta_high < 1 ? 100 : (e.delta_high < 10 ? 100 - 5 * e.delta_high : 50);
  if (us(h[0]) && us(h[1])) return {0, nullptr};
  if (h[0] == c.pa) return {0, nullptr};
  bool short_holder = false;
  // Finds an opponent likely to hold both the top and the third card, and notes whether that hand
  // is down to about one card. The right-hand opponent is tried first, and the search stops at the
  // first match.
  for (int q : {c.rho, c.lho})
    if (P(q, 0) + P(q, 2) >= 80) {
      short_holder = e.higher_len[q] <= 10;
      break;
    }
  // Both top cards on our side were dealt with above, so from here my top card has no sure second
  // beside it.
  if (h[0] == c.me) {
    if (e.side_max_higher[their] <= 10) return {0, nullptr};
    bool side_ok = declaring ? e.exp_len[c.me] != 10
                             : e.higher_len[decl] > 10 && (!trumps || e.exp_len[c.pa] > 0) && c.a->want != 100;
    if (!side_ok) return {0, nullptr};
    if (e.exp_len[c.pa] < 15 && !trumps && ruff_plus_of(c.pa) > 99)
      return {F9(plausi_param(declaring ? "J_UNCLEAR_02" : "J_UNCLEAR_03")), "pa may ruff"};
    if (c.a->cash) return {0, nullptr};
    if (declaring) {
      int kk = e.lead_seat == c.pa && tops_a_of(c.pa) > 99 ? k + e.lead_delta : k;
      return {-(kk * F9(plausi_param("J_UNCLEAR_04")) + 50) / 100, "1. only"};
    }
    // An opponent's second or third card that is nearly bare, or both of them in a two-card
    // holding, can fall under my top card, so the lead is not discouraged.
    for (int q : {c.lho, c.rho}) {
      if ((h[1] == q || h[2] == q) && e.higher_len[q] <= 10) return {0, nullptr};
      if (h[1] == q && h[2] == q && e.higher_len[q] <= 20) return {0, nullptr};
    }
    bool suit_contract = c.pc->trump != NOTRUMP;
    int lho_trumps = suit_contract ? c.e(c.pc->trump).exp_len[c.lho] : 0;
    int rho_trumps = suit_contract ? c.e(c.pc->trump).exp_len[c.rho] : 0;
    if (!trumps && e.higher_len[c.lho] <= 10 && tops_a_of(c.rho) == 0 && (!suit_contract || rho_trumps == 0))
      return {0, nullptr};
    if (e.higher_len[c.rho] <= 10 && tops_a_of(c.lho) == 0 && !(suit_contract && lho_trumps > 0)) return {0, nullptr};
    // The right-hand opponent's chance of the second card counts twice the left-hand one's, and
    // partner's counts in our favour. With a parameter of 4 and chances of 60, 40 and 10 the sum
    // is 4 + 75 / 10 = 11.
    int sum = plausi_param("J_UNCLEAR_05") + (P(c.rho, 1) + 5 + P(c.lho, 1) / 2 - P(c.pa, 1)) / 10;
    return sum > 0 ? top_verdict{-scaled_weight(sum), "1. only"} : top_verdict{0, nullptr};
  }
  if (h[0] != NONE && us(h[0])) return {0, nullptr};
  if (!declaring && h[0] == NONE && e.side_max_higher[their] > 10 && e.higher_len[decl] > 10 && h[1] == c.me &&
      (e.exp_len[c.pa] >= 6 || ruff_plus_of(c.pa) < 100) && !us(h[2])) {
    // Partner's chance of the fourth card stands in at half value when the third is impossible
    // there. The penalty fades as partner's cards add up: cc 100 leaves half the parameter, and
    // 180 ends it.
    int third = P(c.pa, 2) ? P(c.pa, 2) : P(c.pa, 3) / 2;
    int cc = P(c.pa, 0) + third + (short_holder ? 50 : 0);
    if (cc < 180) return {-F(plausi_param("J_UNCLEAR_07") * (200 - cc) / 200), "2. only 1/3?"};
  }
  if (trumps && c.a->opp_highest) return {0, nullptr};
  // By now the top card is with an opponent or not placed, so leading the suit can drive it out
  // and set up our second and third.
  if (us(h[1]) && us(h[2]) && (us(h[3]) || e.delta_high > 0 || e.side_max_high[their] < 21)) {
    const char* name = !declaring ? "J_UNCLEAR_12" : (!c.a->no_opp && !c.a->ignore ? "J_UNCLEAR_11" : "J_UNCLEAR_10");
    return {F9(plausi_param(name)), "establish 2."};
  }
  // The holder of the top card has fewer than 1.3 cards at the upper estimate and must soon play
  // it, which earns only a token weight.
  bool highest_must = us(h[1]) && !(us(h[1]) && us(h[2])) && h[0] != NONE && e.high_len[h[0]] < 13;
  if (highest_must) return {F9(1), "highest must"};
  if (h[1] == c.me && e.side_max_higher[their] > 10 && !(declaring && e.exp_len[c.me] == 10) && !short_holder) {
    if (declaring) return {-F9(plausi_param("J_UNCLEAR_13")), "2. only"};
    int J = plausi_param(c.pc->trump == NOTRUMP ? "J_UNCLEAR_14" : "J_UNCLEAR_15");
    int x = (P(c.rho, 0) + P(c.lho, 0) / 2 - P(c.pa, 0) + P(c.rho, 2) + P(c.lho, 2) / 2 - P(c.pa, 2)) / 4;
    return {-(F(x + 10 * J) + 5) / 10, "2. only"};
  }
  if (!declaring && h[1] == c.pa && e.side_max_higher[their] > 10 && !short_holder)
    return {-F9(P(c.rho, 0) * plausi_param("J_UNCLEAR_17") / 100), "pa 2. only"};
  if (declaring && !us(h[1]) && us(h[2]) && us(h[3])) {
    if (us(h[4])) return {F9(plausi_param(c.a->ignore ? "J_UNCLEAR_18" : "J_UNCLEAR_19")), "establish 3."};
    int f = F9(plausi_param("J_UNCLEAR_20"));
    // The product must reach 50, because the rounding in the next step would otherwise give zero.
    if (e.side_max_high[their] > 29 && e.side_min_low[their] > 9 && f * k > 49)
      return {-(f * k + 50) / 100, "avoid 3.-4. only"};
  }
  return {0, nullptr};
}

}  // namespace

void plausi_top_cards() {
  rule_context c = make_rule_context();
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = c.e(s);
    // top_card_verdict looks up ranks 0 to 3, so a suit with fewer than four top cards left is not
    // passed to it.
    if (e.exp_len[c.me] <= 0 || e.top_rank[3] == 15 || e.side_max_exp[c.their] <= 0 || e.iso) continue;
    top_verdict v = top_card_verdict(c, s);
    if (v.reason && v.value) to_suit(c, s, v.value, v.reason);
  }
}

void plausi_long_suits() {
  rule_context c = make_rule_context();
  plausi_area* a = c.a;
  // For a defender, one plain suit that an opponent may ruff, being short there and no longer than
  // the other opponent, ends the whole pass and not only that suit.
  if (!c.pc->declaring && !a->ignore)
    for (int s = 0; s < 4; s++) {
      if (s == c.pc->trump) continue;
      for (int q : {c.lho, c.rho})
        if (ruff_plus_of(q) >= 50 && c.e(s).exp_len[q] < 15 && c.e(s).exp_len[q] <= c.e(s).exp_len[partner_of(q)])
          return;
    }
  bool running[4] = {false}, any_iso = false;
  if (a->ignore)
    for (int s = 0; s < 4; s++) {
      const suit_estimate& e = c.e(s);
      bool pa_top = e.top_count_seat[c.pa] > 0;
      // A suit marked here as running gets no "shall long" weight later, since partner has a top
      // card and our side's length or three top cards already carry it.
      if (c.pc->declaring && pa_top &&
          (10 * e.side_max_exp[c.my] <= e.pt + 10 ||
           (e.top_side[0] == c.my && e.top_side[1] == c.my && e.top_side[2] == c.my)))
        running[s] = true;
      if (s != c.pc->trump && e.iso) any_iso = true;
    }
  for (int i = 0; i < c.ct->count; i++) {
    if (!c.usable(i) || c.suit(i) == c.pc->trump) continue;
    int s = c.suit(i);
    const suit_estimate& e = c.e(s);
    int my_sum = side_sum(c.ct->row[i], c.my);
    if (a->ignore) {
      if (!c.pc->sees_all_hands && a->no_opp) {
        if (e.iso) {
          // The weight grows with the tricks not yet covered and never uses less than 10 for them:
          // open 5 and my_sum 380 give 500 - 380 - 20 = 100. Adding the rank favours the higher
          // card when the rest is equal.
          int rest = 100 * a->open - my_sum - 20;
          add_plausi(i, (c.rank(i) + (rest > 10 ? rest : 10)) * a->n_deals, "isolated abs");
          a->mode = 1;
        } else if (any_iso) {
          add_plausi(i, -(my_sum < 100 ? my_sum : 100) * a->n_deals, "other is isolated");
        }
      } else if (e.iso) {
        int J = plausi_param(c.pc->declaring ? "J_SUIT_ISO_01" : "J_SUIT_ISO_02");
        if (J > 0) add_plausi(i, F(J), "isolated");
      }
      if (e.delta_higher > 0) {
        int v;
        if (!c.pc->declaring) {
          // One trick needed halves the weight: a parameter of 10 and delta_high 12 give 127 / 14
          // = 9, or 127 / 28 = 4.
          v = (plausi_param(a->no_opp ? "J_SUIT_LONG_03" : "J_SUIT_LONG_04") * e.delta_high + 7) /
              (a->needed == 1 ? 28 : 14);
        } else if (running[s]) {
          v = 0;
        } else {
          int u = plausi_param(a->no_opp ? "J_SUIT_LONG_01" : "J_SUIT_LONG_02") * e.delta_high;
          v = (u + 7) / 14;
          // With our side holding the top, two singletons cancel the bonus, and a second top of
          // ours halves it when the hands are equally long or the two tops are split.
          if (e.top_side[0] == c.my) {
            if (e.exp_len[c.me] == 10 && e.exp_len[c.pa] == 10)
              v = 0;
            else if (u > 6 && e.top_side[1] == c.my &&
                     (e.exp_len[c.pa] == e.exp_len[c.me] || e.top_holder[0] != e.top_holder[1]))
              v /= 2;
          }
        }
        if (e.lead_seat == c.pa) v -= e.lead_delta / 3;
        if (v > 0 && F(v) > 0) add_plausi(i, F(v), "shall long");
      }
    }
    // This weight comes on top of the one above when ignore is set, so one card can receive both.
    if (c.pc->trump == NOTRUMP || !a->draw || a->ignore) {
      int v = e.delta_high;
      if (e.lead_seat == c.pa) v -= (e.lead_delta + 2) / 4;
      if (c.pc->declaring && e.delta_high > 0 && e.lead_seat == c.me) v += (e.lead_delta + 1) / 2;
      const char* name = c.pc->declaring ? (a->no_opp ? "J_SUIT_LONG_05" : "J_SUIT_LONG_06")
                                         : (a->no_opp ? "J_SUIT_LONG_07" : "J_SUIT_LONG_08");
      int w = F(v * plausi_param(name) / 10);
      if (w / 5) add_plausi(i, w / 5, "prefer long");
    }
  }
}

void plausi_avoid_short() {
  rule_context c = make_rule_context();
  if (c.pc->trump != NOTRUMP) return;
  int best = 0;
  for (int s = 0; s < 4; s++)
    if (c.e(s).delta_high >= 0 && c.e(s).lead_seat == c.me && c.e(s).lead_delta > best) best = c.e(s).lead_delta;
  if (best > 100) best = 100;
  for (int s = 3; s >= 0; s--) {
    const suit_estimate& e = c.e(s);
    if (e.delta_high >= 0) continue;
    int b = -e.delta_high;
    if (!c.pc->declaring) {
      if (e.top_holder[0] == c.me) b += 10;
    } else if (e.top_side[0] == c.my) {
      int g = e.lead_seat == c.me ? e.lead_delta : 0;
      if (!g) b += 10;
      // The shortage grows by how far this suit's lead_delta lags behind the best suit. With
      // delta_high -15, g 0 and best 13, b becomes 15 + 10 + 4 = 29.
      if (g < best) b += (best + 3 - g) / 4;
    }
    int J = plausi_param(c.pc->declaring ? "J_SUIT_SHORT_01" : "J_SUIT_SHORT_02");
    int v = fading_weight((J * b + 10) / 20, 0, 9);
    if (v) to_suit(c, s, -v, "avoid short");
  }
}

void plausi_defender_lead() {
  plausi_long_suits();
  plausi_avoid_short();
  plausi_top_cards();
  // The shared passes build their own contexts; the five defender rules below work from this one.
  rule_context c = make_rule_context();
  try_low(c);
  suit_of_partner(c);
  play_trump(c);
  cash_setting(c);
  avoid_underlead(c);
}

void plausi_declarer_lead() {
  rule_context c = make_rule_context();
  plausi_area* a = c.a;
  int T = c.pc->trump;
  if (T != NOTRUMP && (a->avoid || a->no_opp)) {
    int rest = 100 * a->open - a->best;
    // Tricks still open beyond the best estimate, capped at 1.5 tricks: open 8 and best 700 leave
    // 100, so e is 10.
    int e = (rest < 150 ? rest : 150) / 10;
    const suit_estimate& t = c.e(T);
    for (int i = 0; i < c.ct->count; i++) {
      if (!c.usable(i) || c.suit(i) != T) continue;
      int h = e + 5;
      if (t.side_min_exp[c.my] >= 1) h = e + 10 + (c.ct->row[i].win_pct[c.me] > 90 ? 5 : 0);
      if (t.side_max_exp[c.my] == 10) h += 10;
      int v = h * plausi_param("J_TRUMP_05");
      if (v > 9) add_plausi(i, -F(v / 10), "no opp trump");
    }
  }
  // Ruffing with the long trumps: the rule applies when the tricks wanted
  // are in reach, i.e. want (hundredths) minus best is at most 199; want
  // rather than needed x 100 so that a contract already made or lost
  // measures against the sure tricks as the other rules do.
  if (T != NOTRUMP && c.pc->trick <= 4 && c.e(T).exp_len[c.pa] > 0 && a->want - a->best <= 199) {
    const suit_estimate& t = c.e(T);
    // Positive only while partner's trumps are less than two cards longer than the opponents'
    // longest upper estimate. Estimates of 30 against 40 give 10.
    int l = t.side_max_high[c.their] - t.exp_len[c.pa] + 20;
    for (int i = 0; i < c.ct->count; i++) {
      if (!c.usable(i) || c.suit(i) == T) continue;
      const suit_estimate& e = c.e(c.suit(i));
      const candidate_row& r = c.ct->row[i];
      if (e.exp_len[c.pa] == 0 && r.win_pct[c.pa] >= 50 && r.win_pct[c.me] <= 25 && t.exp_len[c.me] < t.exp_len[c.pa] &&
          t.side_max_exp[c.their] > 0 && l > 0 && e.exp_len[c.me] < e.side_max_high[c.their])
        add_plausi(i, -F(l), "ruff with long");
    }
  }
  plausi_long_suits();
  plausi_avoid_short();
  if (!a->cash) {
    bool all_led = true;
    for (int s = 0; s < 4; s++) {
      const suit_estimate& e = c.e(s);
      if (!(e.exp_len[c.me] == 0 || e.top_holder[0] == c.me || (e.top_holder[0] == c.pa && e.top_holder[1] == c.me)))
        all_led = false;
    }
    if (!all_led)
      for (int s = 3; s >= 0; s--) {
        const suit_estimate& e = c.e(s);
        if (e.tt <= 50 || e.exp_len[c.pa] <= 0 || e.tt < e.pt - 10) continue;
        // The penalty needs the suit to be free of ruffs: no trumps left with the opponents for
        // the trump suit itself, and for a plain suit notrump, little ruffing by either of us, or
        // a low before_opp_of.
        bool safe = s == T ? e.side_max_high[c.their] < 1
                           : (T == NOTRUMP || (ruff_plus_of(c.me) <= 50 && ruff_plus_of(c.pa) < 51) ||
                              before_opp_of(c.my, s) <= 50);
        if (!safe) continue;
        int l = F(plausi_param(a->ignore ? "J_TT_01" : "J_TT_02"));
        // h is a percentage that suit_extra_of reduces, and below 11 the penalty is dropped. An
        // extra of 40 gives 80, which turns l 25 into 20.
        int h = 100 - suit_extra_of(c.me, s) / 2;
        if (h >= 11) to_suit(c, s, -(h * l + 50) / 100, "avoid tt");
      }
  }
  plausi_top_cards();
}
