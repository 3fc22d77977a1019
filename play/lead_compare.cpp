// Lead suit comparison: the led suit against one other suit of the hand.
#include "play/lead_compare.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/views.h"

namespace {

enum { R9 = 7, RT = 8, RJ = 9, RQ = 10, RK = 11, RA = 12 };

struct holding_terms {
  bool A, K, Q, J, T, N;  // ace .. nine held
  int len;
  // All three judge the highest honour of the suit. touching means the next honour down is held
  // too (AK, KQ or QJ), unsupported that it is not. isolated is narrower because lower cards can
  // help: KJT is unsupported but not isolated. A jack-high suit is never touching or unsupported.
  bool isolated, touching, unsupported;
};

holding_terms terms_of(const hand_suit& s) {
  holding_terms h;
  h.A = s.held[RA], h.K = s.held[RK], h.Q = s.held[RQ], h.J = s.held[RJ], h.T = s.held[RT], h.N = s.held[R9];
  h.len = s.length;
  // The highest honour alone picks the test, so the order from ace to jack matters: AQ4 stops at
  // the ace and is not isolated, K94 stops at the king and is.
  if (h.A) h.isolated = !h.K && !h.Q && !h.J;
  else if (h.K) h.isolated = !h.Q && !(h.J && h.T);
  else if (h.Q) h.isolated = !h.J && !(h.T && h.N);
  else if (h.J) h.isolated = !h.T;
  else h.isolated = false;
  h.touching = (h.A && h.K) || (!h.A && h.K && h.Q) || (!h.A && !h.K && h.Q && h.J);
  h.unsupported = (h.A && !h.K) || (!h.A && h.K && !h.Q) || (!h.A && !h.K && h.Q && !h.J);
  return h;
}

char suit_char(int s) { return get_strain_text(s)[0]; }

// Cuts the text at LEAD_REASON_SIZE, so a reason buffer needs that many bytes. Callers join it to
// a result with the comma operator: return say(...), 50 writes the reason and yields 50.
void say(char* reason, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(reason, LEAD_REASON_SIZE, format, args);
  va_end(args);
}

// Puts prefix in front of the reason already written.
void prefix(char* reason, const char* text) {
  // The old text moves up before the new one goes in front, by memmove because the two places
  // overlap. If both do not fit, the old text loses its tail: a prefix of 8 characters leaves room
  // for 55. The prefix itself must be shorter than LEAD_REASON_SIZE.
  size_t n = strlen(text), have = strlen(reason);
  if (n + have >= LEAD_REASON_SIZE) have = LEAD_REASON_SIZE - 1 - n;
  memmove(reason + n, reason, have);
  memcpy(reason, text, n);
  reason[n + have] = 0;
}

bool shown(const lead_summary* s, int seat, int suit) {
  int m = s->min_len[seat][suit];
  return m >= 4 || (m == 3 && s->exp_len[seat][suit] >= 39);
}

bool is_major(int s) { return s >= HEARTS; }

int count_aqk(const holding_terms& h) { return h.A + h.K + h.Q; }

int better_in_notrump_slam(const holding_terms& a, const holding_terms& b, bool seq1, int x1, int x2, int s1,
                           int s2, int level, char* reason) {
  // The tests run in turn, a later match overwrites the reason of an earlier one, and no match
  // leaves 0.
  int rc = 0;
  say(reason, "neutral");
  if (level == 7 && b.A) rc = 100, say(reason, "N-%c:A", suit_char(s2));
  if (b.touching && !seq1) rc = 100, say(reason, "Nsl-%c:H2", suit_char(s2));
  // A longer s2 is not enough here. Leading s1 must also cost more: its honour is isolated while
  // that of s2 is not, or it holds a king, or failing kings a queen, that s2 lacks.
  if (!a.A && !b.A && !seq1 && x1 < x2 && a.len < b.len && (a.isolated || !b.isolated)) {
    if (a.isolated && !b.isolated) rc = 100, say(reason, "Nl-%c:H1-%c:H0", suit_char(s1), suit_char(s2));
    else if (!b.K && a.K) rc = 100, say(reason, "Nl-%c:K-%c:K0", suit_char(s1), suit_char(s2));
    else if (!b.K && !a.K && a.Q && !b.Q) rc = 100, say(reason, "Nl-%c:Q-%c:Q0", suit_char(s1), suit_char(s2));
  }
  return rc;
}

int better_in_notrump(const holding_terms& a, const holding_terms& b, bool seq1, int s1, int s2, char* reason) {
  // Past this filter s2 has touching honours, at least five cards, or four cards headed by
  // jack-ten or by nothing above the ten.
  if (!b.touching) {
    if (b.len < 4) return say(reason, "N-short-%c", suit_char(s2)), 0;
    if (b.len == 4 && b.isolated) return say(reason, "N-%c:H1", suit_char(s2)), 0;
    if (b.len == 4 && b.unsupported) return say(reason, "N-%c:fork", suit_char(s2)), 0;
  }
  int rc = 0;
  say(reason, "neutral");
  if (is_major(s1) == is_major(s2)) {
    if (b.len <= a.len + 1 && b.isolated && !a.isolated) {
      say(reason, "Na-%c:H2", suit_char(s1));
    } else if (a.len < b.len) {
      // With s2 longer, the final 50 is left for an isolated s2 against an s1 that is not. The gap
      // is then at least two cards, since the branch above turned down a gap of one: four cards
      // against six give 50, four against five give 0.
      if (seq1 && !b.touching) say(reason, "Nb-%c:H2", suit_char(s1));
      else if (!b.isolated || a.isolated) rc = 100, say(reason, "Nb-%c:l+1", suit_char(s2));
      else rc = 50, say(reason, "NbH1-%c:l+1", suit_char(s2));
    } else if (b.touching && !seq1) {
      rc = 100, say(reason, "Nb-%c:H2", suit_char(s2));
    }
  } else if (!is_major(s1)) {
    // A major against a minor starts at 100, and each of the three tests below can take it back to
    // 0.
    rc = 100, say(reason, "Nc-%c", suit_char(s2));
    if (!b.touching && seq1) rc = 0, say(reason, "Nc-%c:H2", suit_char(s1));
    if (!a.isolated && b.isolated && b.len <= a.len + 1) rc = 0, say(reason, "Nd-%c", suit_char(s1));
    if (b.len <= a.len && count_aqk(b) < count_aqk(a)) rc = 0, say(reason, "Ne-%c:H", suit_char(s1));
  } else if (b.len > a.len) {
    // Jack and ten are tested apart from seq1, which misses them below a higher honour, as in KJT.
    if (b.touching && !seq1 && !(a.J && a.T)) rc = 100, say(reason, "Nf-%c", suit_char(s1));
    else if (b.len > a.len + 1) rc = 50, say(reason, "Ng-%c-%c", suit_char(s1), suit_char(s2));
  }
  return rc;
}

// Only ace in s1 against touching honours in s2 gives 100 here; the other matches stop at 50.
int better_in_suit(const holding_terms& a, const holding_terms& b, bool seq1, int s1, int s2, char* reason) {
  if (a.A) {
    if (b.touching) return say(reason, "S-%c:A-%c:H2", suit_char(s1), suit_char(s2)), 100;
    return say(reason, "neutral"), 0;
  }
  if (b.len >= a.len) {
    if (b.touching && !seq1 && !(a.J && a.T)) return say(reason, "Sb-%c-%c", suit_char(s1), suit_char(s2)), 50;
    if (!b.A && !b.K && a.isolated && b.isolated && a.K)
      return say(reason, "Sc-%c-%c", suit_char(s1), suit_char(s2)), 50;
  }
  if (!b.A && !b.K && !b.Q && !b.J && a.isolated) return say(reason, "Sn-%c-%c", suit_char(s1), suit_char(s2)), 50;
  return say(reason, "neutral"), 0;
}

}  // namespace

void build_lead_summary(int viewer, int, lead_summary* out) {
  (void)viewer;
  // The numbers come from the record that is active at this moment, so the wanted view must be
  // active before the call.
  const pb_shown* shown_record = get_active_shown();
  for (int p = 0; p < 4; p++)
    for (int s = 0; s < 4; s++) {
      out->min_len[p][s] = shown_record->suit[p][s].min_len;
      out->exp_len[p][s] = shown_record->suit[p][s].exp_len;
    }
}

int is_better(const hand_suit* hand, const lead_summary* sum, int s1, int s2, int leader, char* reason) {
  holding_terms a = terms_of(hand[s1]), b = terms_of(hand[s2]);
  int pa = partner_of(leader);
  int level = get_contract_level();
  bool notrump = get_contract_strain() == NOTRUMP;
  int x1 = sum->exp_len[pa][s1] > 10 * a.len ? sum->exp_len[pa][s1] : 10 * a.len;
  int x2 = sum->exp_len[pa][s2] > x1 ? sum->exp_len[pa][s2] : 10 * b.len;
  bool seq1 = a.touching || (notrump && !a.A && !a.K && !a.Q && a.J && a.T);
  int rc;
  say(reason, "neutral");
  // Below level 6 s1 stays ahead when it is two or more cards longer, five against three for
  // instance, and in notrump also when x1 reaches x2 plus half a card. This must come first, or
  // the honour tests would favour a much shorter suit.
  if (level < 6 && !(a.len <= b.len + 1 && (!notrump || x1 < x2 + 5))) {
    rc = 0, say(reason, "%c:longer", suit_char(s1));
  } else if (a.isolated && b.touching) {
    rc = 100, say(reason, "%c:H1-%c:H2", suit_char(s1), suit_char(s2));
  } else if (a.len <= b.len && !seq1 && b.A && b.K) {
    rc = 100, say(reason, "%c:H01-%c:AK", suit_char(s1), suit_char(s2));
  } else if (a.len <= b.len && !seq1 && b.K && b.Q && b.J) {
    rc = 100, say(reason, "%c:H01-%c:KQJ", suit_char(s1), suit_char(s2));
  } else if (notrump && level >= 6) {
    rc = better_in_notrump_slam(a, b, seq1, x1, x2, s1, s2, level, reason);
  } else if (notrump) {
    rc = better_in_notrump(a, b, seq1, s1, s2, reason);
  } else {
    rc = better_in_suit(a, b, seq1, s1, s2, reason);
  }
  log_message(LOG_DEBUG, "-- is_better, s1:%c s2:%c rc:%d, r:%s\n", strain_letter(s1), strain_letter(s2), rc,
              reason);
  return rc;
}

int is_much_better(const hand_suit* hand, const lead_summary* sum, int s1, int s2, int leader, int flag,
                   char* reason) {
  holding_terms a = terms_of(hand[s1]), b = terms_of(hand[s2]);
  int pa = partner_of(leader);
  int rc;
  if (get_contract_strain() == NOTRUMP && a.len == 1) {
    rc = 100, say(reason, "only single of %c", suit_char(s1));
  } else if (get_contract_strain() == NOTRUMP &&
             sum->exp_len[pa][s1] + 10 * a.len <= sum->exp_len[pa][s2] + 10 * b.len) {
    // Both hands count, in tenths: three cards with 25 from partner make 55, four cards with 20
    // make 60, so s2 wins.
    rc = 100, say(reason, "%c at least as long as %c", suit_char(s2), suit_char(s1));
  } else if (b.unsupported) {
    rc = 0, say(reason, "single hon of %c", suit_char(s2));
  } else if (!a.touching || (b.A && b.K && b.Q) || (!b.A && b.K && b.Q && b.J) ||
             (!b.A && !b.K && b.Q && b.J && b.T) || (!b.Q && b.J && b.T && b.N)) {
    // Asks the question with the suits swapped and takes the rest to 100, so s2 gets the full 100
    // unless is_better() finds something in favour of s1.
    rc = 100 - is_better(hand, sum, s2, s1, leader, reason);
  } else {
    rc = 0, say(reason, "honseq of %c", suit_char(s1));
  }
  log_message(LOG_DEBUG, "-- is_much_better, s1:%c s2:%c o:%d rc:%d, r:%s\n", strain_letter(s1),
              strain_letter(s2), flag, rc, reason);
  return rc;
}

// Special cases come first and mostly settle the rating at once. After them the suits shown by
// partner decide, then those shown by declarer or dummy, and last the plain comparison. A 0 with
// an empty reason means that nothing speaks against the card.
int rate_lead_suit(const hand_suit* hand, const lead_summary* sum, int leader, int card, int t, char* reason) {
  reason[0] = 0;
  int L = card_suit(card);
  int level = get_contract_level();
  int strain = get_contract_strain();
  bool suit_contract = strain < NOTRUMP;
  int pa = partner_of(leader);
  holding_terms l = terms_of(hand[L]), o = terms_of(hand[t]);
  if (o.len == 0 || (l.A && l.K)) return 0;
  if (L == strain) {
    bool single_honour = (l.A && l.Q && !l.K && !l.J) || (l.K && !l.A && !l.Q) || (l.Q && !l.A && !l.K && !l.J);
    if (!single_honour) return 0;
    if (o.K && o.Q && !o.A) return say(reason, "from trump hon instead KQ of %c", suit_char(t)), 50;
    if (o.A && o.K) say(reason, "from trump hon instead AK of %c", suit_char(t));
    return 0;
  }
  if (suit_contract && level < 7 && l.len == 1) return 0;
  if (t == strain && sum->min_len[pa][L] <= 2) {
    if (o.A || o.K || o.Q || (o.J && o.len > 3)) return 0;
    int v = 0;
    // Up to level 5 an ace without the king counts unless queen and jack both back it; from level
    // 6 on it takes ace-queen without the jack.
    bool ace_lead = l.A && !l.K && (level < 6 ? (!l.Q || !l.J) : (l.Q && !l.J));
    if (ace_lead || (l.Q && !l.A && !l.K && !l.J)) v = 25;
    else if (l.K && !l.A && !l.Q) v = 30;
    // A king without ace and queen rates 30 against a single small trump, 60 against two, and 30
    // again against J64 of trumps.
    if (o.len > 1) v *= 2;
    if (o.J && o.len == 3) v /= 2;
    if (v > 0) say(reason, "pref trump %c", suit_char(t));
    return v;
  }
  // A singleton is led for a ruff, so the leader needs a trump, and a sequence in the suit led is
  // excuse enough for not trying it.
  if (o.len == 1 && !shown(sum, pa, L) && suit_contract && level < 7 && l.len >= 2 && hand[strain].length > 0) {
    if ((l.A && l.K) || (!l.A && l.K && l.Q) || (!l.A && !l.K && l.Q && l.J) ||
        (!l.A && !l.K && !l.Q && l.J && l.T))
      return 0;
    say(reason, "pref single %c", suit_char(t));
    return shown(sum, pa, t) ? 100 : 50;
  }
  if (l.A) {
    bool ace_led = card_rank(card) == RA;
    if (level >= 6 && ace_led) return 0;
    // The ace was held but a lower card led. From level 6 on that rates 100 whatever else is
    // known.
    if (!ace_led && (level >= 6 || (suit_contract && !shown(sum, pa, L) && !o.A)))
      return say(reason, "underlead ace of %c", suit_char(L)), 100;
  }
  if (!suit_contract && sum->min_len[pa][t] == 0 && sum->min_len[leader][t] > 3 &&
      !((o.A && o.K) || (!o.A && o.K && o.Q) || (!o.A && !o.K && o.Q && o.J)))
    return 0;
  if (suit_contract && o.A && !o.K) return 0;
  if (shown(sum, pa, L)) {
    if (!shown(sum, pa, t)) return say(reason, "pa-s1"), 0;
    int rc = is_better(hand, sum, L, t, leader, reason);
    prefix(reason, "pa-s1+2/");
    return rc;
  }
  if (shown(sum, pa, t)) {
    // The suits are swapped: the call tells how far L beats partner's suit t, and what is missing
    // to 100 speaks against the card.
    int rc = 100 - is_much_better(hand, sum, t, L, leader, 0, reason);
    prefix(reason, "pa-s2/");
    return rc;
  }
  int decl = get_declarer(), dummy = get_dummy();
  auto side_shown = [&](int s) { return shown(sum, decl, s) || shown(sum, dummy, s); };
  auto side_len = [&](int s) {
    return sum->exp_len[decl][s] > sum->exp_len[dummy][s] ? sum->exp_len[decl][s] : sum->exp_len[dummy][s];
  };
  bool shown_l = side_shown(L), shown_t = side_shown(t);
  if (shown_l && !shown_t) {
    int rc = 100 - is_much_better(hand, sum, t, L, leader, 0, reason);
    prefix(reason, "opp-s1/");
    return rc;
  }
  if (shown_l && shown_t) {
    if (side_len(t) > side_len(L)) return say(reason, "opp-s1 shorter"), 0;
    int rc = is_better(hand, sum, L, t, leader, reason);
    prefix(reason, "opp-s1+2/");
    return rc;
  }
  if (shown_t) return say(reason, "opp-s2"), 0;
  return is_better(hand, sum, L, t, leader, reason);
}
