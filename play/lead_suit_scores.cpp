// Suit scores of the opening lead: every suit of the leader's hand gets the
// sum of named features read from the auction's picture of the four hands;
// the trump suit and suits where partner may ruff can force a single card.
#include <cstdio>
#include <cstring>

#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/opening_lead.h"

namespace {

const int NINE = 7, TEN = 8, JACK = 9, QUEEN = 10, KING = 11, ACE = 12;
// Honour values by rank: ten, jack, queen, king, ace.
const int HONOUR_VALUE[13] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 20, 30, 42};
// Bonus of the suit's top card for a broken three-card sequence.
const int TOP_BONUS[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 20, 30, 0};
// A side suit partner bid.
const int PARTNER_BID = 30;
// Three-card sequences by their top: T98 43, JT9 50, QJT 62, KQJ 72, AKQ 84.
const int SEQ3_VALUE[13] = {0, 0, 0, 0, 0, 0, 0, 0, 43, 50, 62, 72, 84};

// Broken honours: tenace top, base, extra, the ranks that must be missing.
struct fork_row {
  int top, second, base, extra;
  // Unused places hold -1, which missing_all() skips.
  int missing[4];
};
const fork_row FORKS[] = {
    {ACE, QUEEN, 62, 30, {KING, -1, -1, -1}},
    {KING, JACK, 38, 20, {ACE, QUEEN, -1, -1}},
    {QUEEN, TEN, 21, 20, {KING, JACK, -1, -1}},
    {JACK, NINE, 8, 8, {ACE, KING, QUEEN, TEN}},
};

// Working state for one suit. The pointers are borrowed from the scene and the caller's text
// buffer, so a view must not outlive the call that built it.
struct suit_view {
  const lead_scene* sc;
  int s;
  const suit_know* k[4];
  int me, pa, lho, rho;
  char* text;
  int total;

  // A card counts as held from 50 percent on, and a rank outside 0 to 12 counts as not held.
  bool holds(int r) const { return r >= 0 && r <= 12 && k[me]->card_prob[r] >= 50; }
  int pp(int r) const { return r >= 0 && r <= 12 ? k[pa]->card_prob[r] : 0; }
  // A sure card of partner turns a penalty into a bonus of the same size.
  int adj(int v, int r) const { return pp(r) >= 35 ? v * (200 - 3 * pp(r)) / 100 : v; }
  // The total and its written explanation grow together here. A full buffer cuts the text, but the
  // value still counts.
  void add(const char* name, int value) {
    total += value;
    size_t used = strlen(text);
    snprintf(text + used, LEAD_FEATURE_TEXT - used, " %s %d ", name, value);
  }
};

bool shown(const suit_know& k) { return k.min_len >= 40 || (k.min_len >= 30 && k.exp_len >= 45); }

// In tenths of a card: an expected 42 with four cards promised becomes 47, and 28 with nothing
// promised becomes 23.
int partner_length(const suit_know& k) {
  return k.exp_len + (k.min_len >= 40 ? 5 : 0) - (k.min_len == 0 ? 5 : 0);
}

int our_length(const lead_scene* sc, int s) {
  return sc->know[sc->leader]->suits[s].exp_len + partner_length(sc->know[partner_of(sc->leader)]->suits[s]);
}

// A suit is indicated when partner has shown it, or when the opponents between them have shown all
// three others, trumps included.
bool indicated(const lead_scene* sc, int s) {
  int lead = sc->leader;
  if (shown(sc->know[partner_of(lead)]->suits[s])) return true;
  for (int t = 0; t < 4; t++) {
    if (t == s) continue;
    if (!shown(sc->know[next_seat(lead)]->suits[t]) && !shown(sc->know[previous_seat(lead)]->suits[t])) return false;
  }
  return true;
}

// First three-card sequence from the top down; its top rank or -1.
int three_sequence(const suit_view& v) {
  for (int t = ACE; t >= TEN; t--)
    if (v.holds(t) && v.holds(t - 1) && v.holds(t - 2)) return t;
  return -1;
}

void score_sequences(suit_view& v, int own, int level, bool notrump, int top) {
  // Ranks are 0 (two) .. 12 (ace): at the 7 level only sequences headed by
  // the king or the ace count, at the 1 level every one.
  int t3 = three_sequence(v);
  if (t3 >= 0) {
    // A sequence too low for the level ends the search, so its top two cards are not scored as a
    // pair instead.
    if (t3 < level + 4) return;
    // Against a suit contract a sequence below a higher card is worth less: QJT on top gives 62,
    // but K with JT9 gives 30 + 8 = 38.
    v.add("seq-3", notrump || t3 == top ? SEQ3_VALUE[t3] : TOP_BONUS[top] + HONOUR_VALUE[t3]);
    return;
  }
  for (int t = ACE; t >= TEN; t--) {
    if (!v.holds(t) || !v.holds(t - 1)) continue;
    // Below level 5 king-queen needs the ten and queen-jack the nine. Only the highest touching
    // pair is looked at, whether it counts or not.
    bool counts = level >= 5 || t == ACE || t == JACK || t == TEN || (t == KING && v.holds(TEN)) ||
                  (t == QUEEN && v.holds(NINE));
    if (t >= level + 4 && counts) v.add("seq-2", HONOUR_VALUE[t] + (own > 20 ? 8 : 0));
    return;
  }
}

bool missing_all(const suit_view& v, const int* ranks) {
  for (int i = 0; i < 4; i++)
    if (ranks[i] >= 0 && v.holds(ranks[i])) return false;
  return true;
}

// Leading from a side suit of four cards or more costs a trick against a
// suit contract far less often than from a short one: a tenace or a lone
// honour there counts half.
int in_long_side_suit(const suit_view& v, int own, bool notrump, int value) {
  return !notrump && v.s != v.sc->strain && own >= 40 ? value / 2 : value;
}

// Honour leads: the first rule that matches subtracts its value.
void score_honours(suit_view& v, int own, bool notrump, bool ind) {
  const lead_scene* sc = v.sc;
  int B = sc->level <= 4 ? 42 : 30;
  for (const fork_row& f : FORKS) {
    if (!v.holds(f.top) || !v.holds(f.second) || !missing_all(v, f.missing)) continue;
    int value = f.base;
    int plain = own + v.k[v.pa]->exp_len;
    // The extra is spared when the suit is indicated, when both hands hold about nine cards, or
    // with four cards or more in notrump.
    if (!(ind || plain > 89 || (notrump && own >= 40))) value += f.extra;
    // The missing neighbours are weighed by partner's chance of holding them. For AQ with base 62
    // and the king at 50 percent this gives 62 * 50 / 100 = 31.
    value = v.adj(value, f.top - 1);
    if (f.top < ACE) value = v.adj(value, f.top + 1);
    // adj() goes below zero when partner nearly surely has the card, and a fork must not turn into
    // a bonus.
    if (value < 0) value = 0;
    // The card below the lower honour halves the loss: AQJ costs (62 + 30) / 2 = 46, and 23 from a
    // side suit of four cards against a trump contract.
    if (v.holds(f.top - 3)) value /= 2;
    v.add("fork", -in_long_side_suit(v, own, notrump, value));
    return;
  }
  if (v.holds(ACE) && !v.holds(KING) && !v.holds(QUEEN)) {
    int value;
    // At level 3, for example, a lone ace costs 42 in notrump, or 32 from four cards, and 52 from
    // a side suit that is not indicated.
    if (notrump)
      value = ind || own >= 40 ? B - 10 : B;
    else
      value = !ind && v.s != sc->strain && sc->level <= 5 ? B + 10 : B;
    v.add("1-ace", -v.adj(value, KING));
    return;
  }
  if (v.holds(KING) && !v.holds(QUEEN) && !v.holds(JACK)) {
    bool two = v.holds(ACE);
    int value = two ? 30 : (ind ? 30 : 38);
    value = v.adj(v.adj(value, ACE), QUEEN);
    v.add(two ? "2-honour" : "1-honour", -(two ? value : in_long_side_suit(v, own, notrump, value)));
    return;
  }
  if (v.holds(QUEEN) && !v.holds(JACK)) {
    // Queen-ten without the king has already been taken as a fork, so this is king-queen-ten,
    // which costs nothing.
    if (v.holds(TEN)) return;
    bool two = v.holds(KING);
    int value = two ? 12 : (ind ? 20 : 28);
    value = v.adj(v.adj(value, KING), JACK);
    v.add(two ? "2-honour" : "1-honour", -(two ? value : in_long_side_suit(v, own, notrump, value)));
    return;
  }
  if (v.holds(JACK) && !v.holds(TEN) && !v.holds(NINE)) {
    bool two = v.holds(QUEEN);
    int value = two ? 8 : (ind ? 8 : 16);
    value = v.adj(v.adj(value, QUEEN), TEN);
    v.add(two ? "2-honour" : "1-honour", -(two ? value : in_long_side_suit(v, own, notrump, value)));
  }
}

bool trump_sequence(const suit_view& v) {
  for (int t = ACE; t >= TEN; t--)
    if (v.holds(t) && v.holds(t - 1) && v.holds(t - 2)) return true;
  return false;
}

void score_trump_suit(suit_view& v, int own, lead_candidate* table) {
  const lead_scene* sc = v.sc;
  int L = sc->level, T = sc->strain;
  const player_know* me = sc->know[v.me];
  const player_know* pa = sc->know[v.pa];
  if (own == 10) v.add("single", -L);
  int top = -1;
  for (int r = ACE; r >= 0 && top < 0; r--)
    if (v.holds(r)) top = r;
  // A trump honour without a sequence or ace-king should not be spent on the lead, so the lowest
  // trump is forced.
  if (table && top >= JACK && !trump_sequence(v) && !(v.holds(ACE) && v.holds(KING))) {
    for (int r = 0; r <= 12; r++)
      if (v.holds(r)) {
        force_lead_card(table, T, r, MEANING_LOW_TRUMP);
        break;
      }
  }
  if (table && v.holds(ACE) && own == 20) force_lead_card(table, T, ACE, MEANING_TRUMP_ACE);
  int X = 0;
  for (int t = 0; t < 4; t++) {
    if (t == T) continue;
    int l = sc->know[v.lho]->suits[t].exp_len, r = sc->know[v.rho]->suits[t].exp_len;
    if ((l > r ? l : r) > X) X = l > r ? l : r;
  }
  // The longest side suit of either opponent counts from four cards on: 40 or less gives +5, 55
  // gives -10.
  v.add("side-suit", 45 - (X > 40 ? X : 40));
  // King second, queen third or jack fourth: guarded honours that may win a trick if the leader
  // leaves trumps alone.
  bool holding = (v.holds(KING) && own == 20) || (top == QUEEN && own == 30) || (top == JACK && own == 40);
  int our_points = me->points + pa->points;
  if (our_points >= 300 - 30 * L) {
    if (!(L >= 6 && holding)) {
      int shortest = 1300;
      for (int t = 0; t < 4; t++)
        if (t != T && our_length(sc, t) < shortest) shortest = our_length(sc, t);
      // At level 4 the limit is 180. With 190 points and a shortest joint side suit of 60 this
      // gives 44 + 120 - 150 = 14.
      v.add("opp-weak", our_points * 42 / (300 - 30 * L) + 2 * shortest - 150);
    }
  } else if (our_points > 260 - 30 * L) {
    int l = sc->know[v.lho]->suits[T].exp_len, r = sc->know[v.rho]->suits[T].exp_len;
    int short_opp = l < r - 10 ? v.lho : (r < l - 10 ? v.rho : NONE);
    if (short_opp != NONE && !holding) {
      int m = 40;
      for (int t = 0; t < 4; t++)
        if (t != T && sc->know[short_opp]->suits[t].exp_len < m) m = sc->know[short_opp]->suits[t].exp_len;
      if (m < 21) v.add("opp-ruff", (30 - m) * 3);
    }
  } else {
    // Very few points get a fixed -500, which also keeps zero out of the division. At level 4, 100
    // points give -(140 * 42 / 100) = -58.
    v.add("opp-strong", our_points < 21 ? -500 : -((260 - 30 * L) * 42 / our_points));
  }
  if (sc->void_flag) v.add("any-chicane", -30);
}

void score_side_suit(suit_view& v, int own, lead_candidate* table) {
  const lead_scene* sc = v.sc;
  int T = sc->strain;
  const suit_know& pa_trumps = v.sc->know[v.pa]->suits[T];
  const suit_know& pa_suit = *v.k[v.pa];
  // A ruff needs a trump, so partner must be expected to hold at least one.
  if (pa_trumps.exp_len >= 10) {
    const suit_know& my_trumps = sc->know[v.me]->suits[T];
    if (pa_suit.exp_len <= 5) {
      v.add("pa-chicane", 72);
    } else if (pa_suit.exp_len <= 15 &&
               (v.holds(ACE) || my_trumps.card_prob[ACE] >= 50 || my_trumps.card_prob[KING] >= 50)) {
      v.add("pa-single", 42);
      if (table && v.holds(ACE)) force_lead_card(table, v.s, ACE, MEANING_PARTNER_RUFF);
    }
  }
  // The singleton is worth what partner can contribute: 20 in trumps and 40 in the suit give 60 *
  // 42 / 100 = 25.
  if (own == 10 && v.k[v.me]->suit_points <= 19 && (pa_suit.suit_points > 19 || pa_trumps.suit_points >= 20))
    v.add("single", (pa_trumps.suit_points + pa_suit.suit_points) * 42 / 100);
}

void score_notrump_lengths(suit_view& v, int own, int pa_len, int opp_len) {
  const lead_scene* sc = v.sc;
  v.add("own-len", own / 2);
  // A weak hand plays for partner's suit: 45 with partner against 35 with the longer opponent
  // gives +20, and nothing further is added.
  if (sc->know[v.me]->points <= 39) {
    v.add("pa-difflen", (pa_len - opp_len) * 2);
    return;
  }
  int longest = 0;
  for (int t = 0; t < 4; t++)
    if (our_length(sc, t) > longest) longest = our_length(sc, t);
  int our = own + pa_len;
  // Never negative, because the longest joint length includes this suit. A gap of 15 costs 60,
  // while a gap of up to 10 earns the full joint length.
  int g = longest - our;
  if (g >= 11)
    v.add("short", -4 * g);
  else
    v.add("sum-len", our);
  int longer = own > pa_len ? own : pa_len;
  if (longer - opp_len >= 5) v.add("longer", longer - opp_len);
  v.add("opp-distr", 140 - 2 * opp_len - our);
}

}  // namespace

// Marks just the matching card. Without a match the table stays as it is.
void force_lead_card(lead_candidate table[13], int suit, int rank, int meaning) {
  int card = card_code(rank, suit);
  for (int i = 0; i < 13; i++)
    if (table[i].card == card) {
      table[i].pref = FORCED_PREF;
      table[i].meaning = (int16_t)meaning;
    }
}

// Adds up the features of one suit. text needs LEAD_FEATURE_TEXT bytes; table may be null, and
// then no card is forced.
int score_lead_suit(const lead_scene* sc, int s, lead_candidate* table, char* text) {
  text[0] = 0;
  suit_view v{};
  v.sc = sc;
  v.s = s;
  v.me = sc->leader;
  v.pa = partner_of(v.me);
  v.lho = next_seat(v.me);
  v.rho = previous_seat(v.me);
  for (int q = 0; q < 4; q++) v.k[q] = &sc->know[q]->suits[s];
  v.text = text;
  int L = sc->level, T = sc->strain;
  bool notrump = T == NOTRUMP;
  int own = v.k[v.me]->exp_len;
  int pa_len = partner_length(*v.k[v.pa]);
  int lho_len = v.k[v.lho]->exp_len, rho_len = v.k[v.rho]->exp_len;
  int opp_len = lho_len > rho_len ? lho_len : rho_len;
  bool ind = indicated(sc, s);
  int top = -1;
  for (int r = ACE; r >= 0 && top < 0; r--)
    if (v.holds(r)) top = r;

  v.add("bas", (v.k[v.me]->suit_points + v.k[v.pa]->suit_points) / 2);
  score_sequences(v, own, L, notrump, top);
  score_honours(v, own, notrump, ind);

  int d = v.k[v.lho]->suit_points - v.k[v.rho]->suit_points;
  int d2 = d;
  // Strength behind partner, with the hand that plays last, counts against the lead, by half in
  // trumps or an indicated suit: -30 becomes -15 and scores -10. The reduced value goes on into
  // "through lho".
  if (d < 0) {
    d2 = s == T || ind ? d / 2 : d;
    v.add("avoid rho", 2 * d2 / 3);
  }
  int pa_points = v.k[v.pa]->suit_points;
  if (v.k[v.me]->suit_points < pa_points && pa_points >= 20 && v.k[v.rho]->suit_points < pa_points) {
    int x = pa_len - lho_len + d2;
    if (x >= 6) v.add("through lho", x / 3);
  }
  if (s != T) {
    // Partner named the suit with a bid that showed three cards or more.
    if (v.k[v.pa]->min_len >= 30) v.add("pa-bid", PARTNER_BID);
    if (pa_len >= 20) {
      int y = pa_len - opp_len;
      if (L <= 4) v.add("pa-len", y / 2);
      if (y > 0) v.add("pa-len+", y);
    }
    // Large enough to put an ace ahead of the other features at the seven level.
    if (L == 7 && v.holds(ACE)) v.add("ace+", 1000);
  }
  if (L == 6 && v.holds(ACE) && !v.holds(KING)) {
    const suit_know& pk = *v.k[v.pa];
    int value = ind || own >= 60 || (pk.min_len >= 20 && pk.exp_len + own >= 80) ? 21 : 42;
    // Without a simulation to follow, the penalty is halved: 42 becomes 21, and 21 becomes 10.
    if (!sc->simulate) value /= 2;
    v.add("ace-", -value);
  }
  if (notrump) {
    if (L <= 5) score_notrump_lengths(v, own, pa_len, opp_len);
  } else {
    if (L <= 3) v.add("our-len", (own + pa_len) / 4);
    if (s != T)
      score_side_suit(v, own, table);
    else
      score_trump_suit(v, own, table);
  }
  log_message(LOG_PLAY_CHECK, " = %s: %s\n", get_strain_text(s), text);
  return v.total;
}
