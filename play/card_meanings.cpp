// Lead and signal meanings of cards: the conventions applied to a holding at
// one moment of the play, and the signal a played card gave.
#include "play/card_meanings.h"

#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/conventions.h"
#include "play/meaning_texts.h"
#include "play/views.h"

namespace {

enum { R2 = 0, R3 = 1, R4 = 2, R5 = 3, R6 = 4, R7 = 5, R8 = 6, R9 = 7, RT = 8, RJ = 9, RQ = 10, RK = 11, RA = 12 };

// The arrays being filled for one holding.
struct marks {
  const hand_suit* h;
  int16_t* meaning;
  int16_t* pref;
  int rank[13];  // held ranks, highest first
  int n;
};

void set(marks& m, int rank, int pref, int meaning) {
  m.pref[rank] = (int16_t)pref;
  m.meaning[rank] = (int16_t)meaning;
}

bool held(const marks& m, int rank) { return rank >= 0 && rank <= RA && m.h->held[rank]; }
int lowest(const marks& m) { return m.rank[m.n - 1]; }

// The run of touching held cards starting at rank top, its lowest rank.
int run_bottom(const marks& m, int top) {
  int r = top;
  while (held(m, r - 1)) r--;
  return r;
}

// Every held card below rank gets (pref, meaning).
void mark_below(marks& m, int rank, int pref, int meaning) {
  for (int r = rank - 1; r >= 0; r--)
    if (held(m, r)) set(m, r, pref, meaning);
}

// The opening-lead length card by the ln convention, with its preference.
void length_card(marks& m, int ln, int pref) {
  int card = 15, code = 0, other = 0;
  if (ln == 1 && m.n >= 4) card = m.rank[3], code = 81, other = -82;
  if (ln == 3 && m.n == 4) card = m.rank[2], code = 80, other = -80;
  if (ln == 3 && m.n >= 5) card = m.rank[4], code = 83, other = -83;
  if ((ln == 1 || ln == 3) && card != 15 && card >= R9) card = 15;  // too high: the lowest card instead
  if (card == 15) {
    set(m, lowest(m), pref, ln == 0 ? 0 : 5);
    return;
  }
  set(m, card, pref, code);
  for (int r = R9; r >= 0; r--)
    if (held(m, r) && r != card && m.meaning[r] == 0) set(m, r, -1, other);
}

void three_card_rule(marks& m, int tc) {
  int top = m.rank[0], mid = m.rank[1], low = m.rank[2];
  if (tc == 1) set(m, top, 90, 66), set(m, mid, -1, -66), set(m, low, -1, -66);
  else if (tc == 2) set(m, mid, 90, 65), set(m, top, -1, -65), set(m, low, -1, -65);
  else set(m, low, 90, 64), set(m, top, -1, -64), set(m, mid, -1, -64);
}

void opening_two_cards(marks& m, const lead_conv* lc, bool trump) {
  int top = m.rank[0], low = m.rank[1];
  if (top == RA && low == RK) {
    if (lc->hi == 2) set(m, RA, 90, 36), set(m, RK, 0, 0);
    else set(m, RK, 90, 35), set(m, RA, 0, 0);
  } else if (top == RA) {
    set(m, RA, 90, 16), set(m, low, -1, -16);
  } else if (top >= RT && low == top - 1 && top <= RK) {
    set(m, top, 90, 32);
    if (trump) set(m, low, 0, 0);
    else set(m, low, -1, -32);
  } else if (top >= RJ) {
    if (trump) set(m, low, 90, 17), set(m, top, 0, 0);
    else set(m, top, 90, 16), set(m, low, 0, 0);
  } else if (trump) {
    set(m, low, 90, 17), set(m, top, 0, 0);
  } else {
    set(m, top, 90, 16), set(m, low, -1, -16);
  }
}

void opening_long(marks& m, const lead_conv* lc, bool notrump, bool trump, int level) {
  int n = m.n, top = m.rank[0], second = m.rank[1], third = m.rank[2];
  int ln = lc->ln, tc = lc->tc;
  bool lo = lc->lo != 0;
  // 1. Ace and king.
  if (held(m, RA) && held(m, RK)) {
    if (lc->hi == 2) set(m, RK, 90, 33), set(m, RA, 0, 0);
    else set(m, RA, 90, 34), set(m, RK, lc->hi == 3 ? 45 : 0, 0);
    mark_below(m, RK, -1, -33);
    return;
  }
  // 2. A sequence of three from the king, queen, jack or ten.
  if (top >= RT && top <= RK && held(m, top - 1) && held(m, top - 2)) {
    int bottom = run_bottom(m, top);
    set(m, top, 90, 32);
    for (int r = top - 1; r >= bottom; r--) set(m, r, -1, -32);
    mark_below(m, bottom, -1, -34);
    return;
  }
  // 3.-6. A two-card sequence on top.
  if (top >= RT && top <= RK && held(m, top - 1) && !held(m, top - 2)) {
    int hon = top, next = top - 1;
    if (n == 3) {
      set(m, hon, 90, 32), set(m, next, -1, -32), set(m, third, -1, -34);
      return;
    }
    if (top == RK) {
      if (notrump && level < 6) {
        if (held(m, RT)) set(m, RK, 90, 32), set(m, RQ, -1, -32), set(m, RT, 0, 0), length_card(m, ln, 45);
        else set(m, RK, 45, 32), set(m, RQ, -1, -32), length_card(m, ln, 90);
      } else {
        set(m, RK, 90, 32), set(m, RQ, -1, -32), mark_below(m, RQ, -1, -34);
      }
      return;
    }
    if (trump) {
      set(m, lowest(m), 90, 17), set(m, hon, 0, 0), set(m, next, -1, -32);
      return;
    }
    if (top == RQ && notrump && !held(m, R9)) {
      set(m, RQ, 45, 32), set(m, RJ, -1, -32), length_card(m, ln, 90);
      return;
    }
    set(m, hon, 90, 32), set(m, next, -1, -32), length_card(m, ln, 45);
    return;
  }
  // 7. An interior sequence under the king or queen.
  if ((top == RK || top == RQ) && (second == RJ || second == RT) && second < top - 1 && third == second - 1) {
    int bottom = run_bottom(m, second);
    set(m, top, -1, -35), set(m, second, 90, 32);
    for (int r = second - 1; r >= bottom; r--) set(m, r, -1, -32);
    mark_below(m, bottom, -1, -34);
    return;
  }
  // 8. An interior sequence under the ace.
  if (top == RA && (second == RQ || second == RJ || second == RT) && third == second - 1) {
    int bottom = run_bottom(m, second);
    if (notrump) set(m, second, 90, 32), set(m, RA, 45, 0);
    else set(m, RA, 90, 0), set(m, second, 45, 0);
    for (int r = second - 1; r >= bottom; r--) set(m, r, -1, -32);
    mark_below(m, bottom, -1, -34);
    return;
  }
  if (top == RA && held(m, RQ) && !held(m, RJ) && held(m, RT) && held(m, R9)) {
    int bottom = run_bottom(m, RT);
    set(m, RT, 90, 32), set(m, RA, 45, 0), set(m, RQ, 0, 0);
    for (int r = RT - 1; r >= bottom; r--) set(m, r, -1, -32);
    mark_below(m, bottom, -1, -34);
    return;
  }
  // 9. Any other ace.
  if (top == RA) {
    if (notrump) {
      if (n == 3) {
        set(m, third, 90, 0), set(m, RA, 45, 0), set(m, second, 0, -1);
      } else {
        length_card(m, ln, 90);
        set(m, RA, 45, 0);
      }
    } else if (!trump) {
      set(m, RA, 90, 0), mark_below(m, RA, -1, -36);
      if (n >= 4) length_card(m, ln, 45);
    } else if (n == 3) {
      set(m, RA, 90, 0), mark_below(m, RA, -1, -36);
    } else {
      mark_below(m, RA, -1, -36), set(m, lowest(m), 90, 17), set(m, RA, 0, 0);
    }
    return;
  }
  // 10. Any other king, queen or jack on top.
  if (top >= RJ) {
    if (trump) set(m, lowest(m), 90, 17);
    else if (n == 3) set(m, third, 90, 0), set(m, second, 0, -1), set(m, top, 0, 0);
    else length_card(m, ln, 90);
    return;
  }
  // 11. The ten on top without the nine.
  if (top == RT) {
    if (trump) {
      set(m, lowest(m), 90, 17);
    } else if (n == 3) {
      if (tc == 1) set(m, second, 90, 5), set(m, RT, 0, 5), set(m, third, 0, 5);
      else if (tc == 2) set(m, second, 90, 65), set(m, third, -1, -65), set(m, RT, 0, 0);
      else set(m, third, 90, 64), set(m, second, -1, -64), set(m, RT, 0, 0);
    } else if (lo && (second <= R6 || third == second - 1)) {
      set(m, second, 90, 70), set(m, RT, 0, 0), length_card(m, ln, 45);
    } else {
      length_card(m, ln, 90), set(m, RT, 0, 0);
    }
    return;
  }
  // 12. Nothing above the nine.
  if (trump) {
    set(m, lowest(m), 90, 17);
  } else if (n == 3) {
    three_card_rule(m, tc);
  } else if (lo && top == R9 && second < R8) {
    set(m, second, 90, 70), length_card(m, ln, 45);
  } else {
    set(m, top, 90, 69), length_card(m, ln, 45);
  }
}

// Length meanings of a later first lead by the ln convention.
void later_length_meanings(marks& m, int ln, int pref) {
  int n = m.n, low = lowest(m);
  auto others = [&](int card, int code) {
    for (int r = R9; r >= 0; r--)
      if (held(m, r) && r != card && m.meaning[r] == 0) m.meaning[r] = (int16_t)code, m.pref[r] = (int16_t)pref;
  };
  auto fourth_or_lowest = [&](int card, int code, int next_lower) {
    if (card < R9 && (card <= R5 || card == next_lower + 1)) {
      m.meaning[card] = (int16_t)code;
      others(card, -code - (code == 81 ? 1 : 0));
    } else if (low <= R5) {
      m.meaning[low] = 71;
      others(low, -71);
    }
  };
  if (ln == 1) {
    int c4 = m.rank[3];
    if (n == 4) {
      if (c4 < R9) m.meaning[c4] = 81, others(c4, -82);
    } else {
      fourth_or_lowest(c4, 81, low);
    }
  } else if (ln == 3) {
    if (n == 4) {
      int c3 = m.rank[2];
      if (c3 < R9 && (c3 <= R5 || c3 == low + 1)) m.meaning[c3] = 80, others(c3, -80);
      else if (c3 < R9) m.meaning[low] = 71, others(low, -71);
    } else if (n == 5) {
      if (m.rank[4] < R9) m.meaning[m.rank[4]] = 83, others(m.rank[4], -83);
    } else {
      fourth_or_lowest(m.rank[4], 83, m.rank[5]);
    }
  }
}

void first_lead_later(marks& m, const lead_conv* lc, bool trump) {
  int n = m.n, top = m.rank[0];
  if (trump) {
    m.meaning[lowest(m)] = 17;
    return;
  }
  if (n == 2 && top <= RT) {
    m.meaning[top] = 16;
    if (m.meaning[m.rank[1]] == 0) m.meaning[m.rank[1]] = -16;
    return;
  }
  if (n == 3) {
    int mid = m.rank[1], low = m.rank[2];
    if (top >= RJ) {
      m.meaning[low] = 0;
      if (m.meaning[mid] == 0) m.meaning[mid] = -1;
    } else if (top == RT) {
      if (lc->tc == 1) m.meaning[RT] = 5, m.meaning[mid] = 5, m.meaning[low] = -66;
      else if (lc->tc == 2) m.meaning[mid] = 65, m.meaning[low] = -65;
      else {
        m.meaning[low] = 64;
        if (m.meaning[mid] != 32 && m.meaning[mid] != -32) m.meaning[mid] = -64;
      }
    } else {
      int code = lc->tc == 1 ? 66 : lc->tc == 2 ? 65 : 64;
      int chosen = lc->tc == 1 ? top : lc->tc == 2 ? mid : low;
      for (int i = 0; i < 3; i++) m.meaning[m.rank[i]] = (int16_t)(m.rank[i] == chosen ? code : -code);
    }
    return;
  }
  if (n >= 4 && top == RT && !held(m, R9)) {
    if (lc->lo) {
      m.meaning[m.rank[1]] = 70;
      later_length_meanings(m, lc->ln, -5);
    } else {
      later_length_meanings(m, lc->ln, 0);
    }
    return;
  }
  if (n >= 4 && top <= R9) {
    int chosen = lc->lo && top == R9 && m.rank[1] < R8 ? m.rank[1] : top;
    m.meaning[chosen] = (int16_t)(chosen == top ? 69 : 70);
    for (int i = 0; i < n; i++)
      if (m.rank[i] != chosen) m.pref[m.rank[i]] = -5;
    later_length_meanings(m, lc->ln, -5);
    return;
  }
  later_length_meanings(m, lc->ln, 0);
}

const int LOW_PREF[8] = {9, 7, 5, 3, 1, 1, 1, 1};
const int HIGH_PREF[8] = {1, 1, 1, 1, 3, 5, 7, 8};

void mark_spot_signals(marks& m, const signal_targets& t, int high_code, int low_code, int limit) {
  int top = (limit < RT ? limit : RT) - 1;
  for (int r = top; r >= 0; r--) {
    if (!held(m, r)) continue;
    if (r == R9 || r >= t.high_min) {
      set(m, r, HIGH_PREF[r], high_code);
    } else if (r == R2 || r <= t.low_max) {
      set(m, r, LOW_PREF[r], low_code);
    }
    if (r == R2) break;
  }
}

void mark_suit_pref(marks& m, const signal_targets& t) {
  static const int low_pref[7] = {9, 7, 5, 3, 1, 1, 1};   // two .. eight
  static const int high_pref[7] = {0, 1, 1, 1, 3, 5, 7};  // two .. eight
  if (held(m, R9)) set(m, R9, 9, 288);
  if (held(m, RT) && m.meaning[RT] == 0) set(m, RT, 9, 288);
  for (int r = R8; r >= R3; r--) {
    if (!held(m, r)) continue;
    if (r <= t.low_max) set(m, r, low_pref[r], 291);
    else if (r >= t.high_min) set(m, r, high_pref[r], 288);
  }
  if (held(m, R2)) set(m, R2, 9, 291);
}

void mark_odd_even(marks& m, int limit) {
  static const int pref[8] = {2, 4, 6, 8, 8, 6, 4, 2};
  int top = (limit < RT ? limit : RT) - 1;
  for (int r = top; r >= 0; r--)
    if (held(m, r)) set(m, r, pref[r], (r + 2) % 2 == 0 ? 260 : 261);
}

void mark_attitude(marks& m, const signal_targets& t, int ma, int limit) {
  if (ma == 3) mark_odd_even(m, limit);
  else if (ma == 2) mark_spot_signals(m, t, 258, 259, limit);
  else mark_spot_signals(m, t, 256, 257, limit);
}

void mark_count(marks& m, const signal_targets& t, int mc, int limit) {
  if (mc == 2) mark_spot_signals(m, t, 274, 275, limit);
  else mark_spot_signals(m, t, 272, 273, limit);
}

void mark_following(marks& m, const conv_snapshot& snap, int player) {
  int suit = snap.suit;
  int led_suit = card_suit(snap.led_card);
  const signal_conv* sc = get_signal_conv(side_of(player));
  if (suit == led_suit) {
    int w = snap.winning_card;
    int limit = card_suit(w) != suit ? 13 : card_rank(w);
    if (snap.position == 1 && card_suit(w) == suit && card_rank(w) < R9) limit = R9;
    for (int r = RA; r >= RT; r--) {
      if (!held(m, r) || r <= limit) continue;
      int lower = r - 1;
      while (lower >= 0 && !held(m, lower)) lower--;
      if (lower >= R8 && snap.equal[lower]) m.meaning[r] = -112, m.meaning[lower] = 112;
    }
    if (snap.position == 2 && limit >= RJ) {
      for (int r = RT; r <= RK; r++) {
        if (!held(m, r) || r >= limit || !snap.equal[r]) continue;
        int higher = r + 1;
        while (!held(m, higher)) higher++;
        m.meaning[higher] = 113, m.meaning[r] = -113;
      }
    }
    signal_kind kind;
    if (!select_signal_kind(&snap, player, card_code(snap.lowest, suit), &kind)) return;
    if (kind.kind == 3) mark_suit_pref(m, snap.targets);
    else if (kind.kind == 2) mark_count(m, snap.targets, kind.method, limit);
    else mark_attitude(m, snap.targets, kind.method, limit);
    return;
  }
  int strain = snap.strain;
  int partner = partner_of(player);
  if (suit != strain && snap.suit_led <= 1 && snap.followed[player] + snap.discarded[player] <= 2) {
    for (int r = RT; r <= RK; r++) {
      if (!held(m, r) || !snap.equal[r]) continue;
      int higher = r + 1;
      while (!held(m, higher)) higher++;
      m.meaning[higher] = 113, m.meaning[r] = -113;
    }
  }
  if (snap.lowest < RT && suit != strain && suit != led_suit && snap.led_by[player] == 0 &&
      snap.led_by[partner] == 0 && snap.suit_led <= 1 && snap.discarded[player] == 0) {
    int discard = strain == NOTRUMP ? sc->dn : sc->ds;
    if (discard == 1) mark_suit_pref(m, snap.targets);
    else if (sc->pa == 2) mark_count(m, snap.targets, sc->mc, 13);
    else mark_attitude(m, snap.targets, sc->pa == 1 ? sc->ma : 1, 13);
  }
}

int cards_in_hand(int seat, int suit) {
  int n = 0;
  for (int r = 0; r < 13; r++) {
    int c = card_code(r, suit);
    n += get_card_status(c) == 'H' && get_card_owner(c) == seat ? 1 : 0;
  }
  return n;
}

// The partner is not known to be void in trumps and is expected to hold
// fewer than 1.5 cards of the side suit.
bool partner_may_ruff(int player, int suit, int strain) {
  int partner = partner_of(player);
  int viewer = get_active_player();
  if (partner == viewer || partner == get_dummy() || !valid_seat(viewer))
    return cards_in_hand(partner, strain) > 0 && cards_in_hand(partner, suit) < 2;
  int slot = get_hidden_slot(viewer, partner);
  if (slot != 0 && slot != 1) return false;
  const pb_view* view = get_active_view();
  return view->hidden[slot][strain].max_len > 0 && view->hidden[slot][suit].exp_len < 15;
}

// What the cards left say about the count when the suit is led again.
void mark_present_count(marks& m) {
  int low = lowest(m);
  if (low == R9) return;
  if (m.n % 2 == 1) {
    m.meaning[low] = 96;
    if (low == R8 && held(m, R9)) m.meaning[R9] = -96;
    for (int r = R8; r >= 0; r--)
      if (held(m, r) && r != low && m.meaning[r] == 0) m.meaning[r] = -96;
    return;
  }
  if (low >= RK) return;
  int next = low + 1;
  while (!held(m, next)) next++;
  if (next > R9) return;
  if (next == R9) {
    if (low == R8) m.meaning[R8] = -97;
    return;
  }
  int top = R8;
  while (!held(m, top)) top--;
  m.meaning[top] = 97;
  for (int r = R8; r >= 0; r--)
    if (held(m, r) && r != top && m.meaning[r] == 0) m.meaning[r] = -97;
}

void mark_later_lead(marks& m, const conv_snapshot& snap, int player) {
  if (m.n < 2) return;
  const lead_conv* lc = get_lead_conv(side_of(player), snap.strain == NOTRUMP ? 1 : 0);
  if (held(m, RA) && held(m, RK)) {
    bool king = lc->hi == 2;
    if (m.n == 2) king = !king;
    if (king) m.meaning[RK] = (int16_t)(m.n == 2 ? 35 : 33), m.meaning[RA] = -1;
    else m.meaning[RA] = (int16_t)(m.n == 2 ? 36 : 34), m.meaning[RK] = -1;
  }
  for (int r = RK; r >= RT; r--) {
    if (!held(m, r) || !held(m, r - 1)) continue;
    if (m.meaning[r] == 0) m.meaning[r] = 32;
    m.meaning[r - 1] = -32;
  }
  int dummy = get_dummy();
  if (snap.led_by[snap.declarer] > 0 || (valid_seat(dummy) && snap.led_by[dummy] > 0)) return;
  int strain = snap.strain, suit = snap.suit;
  if (strain < NOTRUMP && suit != strain && partner_may_ruff(player, suit, strain)) {
    signal_targets t = snap.targets;
    int others[2], k = 0;
    for (int s = 3; s >= 0; s--)
      if (s != suit && s != strain) others[k++] = s;
    t.high_suit = others[0], t.low_suit = others[1];
    mark_suit_pref(m, t);
    return;
  }
  int mine = snap.led_by[player], partners = snap.led_by[partner_of(player)];
  if (mine == 0 && partners == 0) {
    first_lead_later(m, lc, suit == strain);
    return;
  }
  if (mine + partners == 1 && snap.discarded[player] == 0 && get_signal_conv(side_of(player))->pc)
    mark_present_count(m);
}

// Ranks of the suit whose place is known to the player: closed, in the
// current trick, or (from the first card on) in dummy.
bool rank_known(const conv_snapshot& snap, int rank) {
  int card = card_code(rank, snap.suit);
  if (snap.played[rank]) return true;
  for (int p = 0; p < 4; p++)
    if (snap.current.card[p] == card) return true;
  int dummy = get_dummy();
  return (snap.trick > 0 || snap.position > 0) && valid_seat(dummy) && get_card_owner(card) == dummy;
}

void spot_boundaries(conv_snapshot* snap) {
  int u_low = 0, u_high = 0;
  for (int r = R2; r <= R5; r++) u_low += rank_known(*snap, r) ? 0 : 1;
  for (int r = R6; r <= R9; r++) u_high += rank_known(*snap, r) ? 0 : 1;
  signal_targets& t = snap->targets;
  t.low_max = R5, t.high_min = R6;
  if (u_high >= u_low + 4) {
    t.low_max = R7, t.high_min = R8;
  } else if (u_high >= u_low + 2) {
    int r = R6;
    while (r < R9 && rank_known(*snap, r)) r++;
    t.low_max = r, t.high_min = r + 1;
  } else if (u_low >= u_high + 4) {
    t.low_max = R3, t.high_min = R4;
  } else if (u_low >= u_high + 2) {
    int r = R5;
    while (r > R2 && rank_known(*snap, r)) r--;
    t.high_min = r, t.low_max = r - 1;
  }
}

}  // namespace

int nth_highest_card(const hand_suit* holding, int n) {
  int k = 0;
  for (int r = RA; r >= 0; r--)
    if (holding->held[r] && ++k == n) return r;
  return 15;
}

void build_conv_snapshot(conv_snapshot* snap, int player, int suit, int trick, int position,
                         const hand_suit* holding) {
  memset(snap, 0, sizeof *snap);
  snap->player = player;
  snap->declarer = get_declarer();
  snap->suit = suit;
  snap->strain = get_contract_strain();
  snap->level = get_contract_level();
  snap->trick = trick;
  snap->position = position;
  snap->led_card = snap->winning_card = NONE;
  snap->highest = snap->lowest = 15;
  const TrickRecord* now = get_trick_record(trick);
  if (now) snap->current = *now;
  else snap->current = TrickRecord{{NONE, NONE, NONE, NONE}, NONE, NONE, 0};
  for (int n = 0; n < trick; n++) {
    const TrickRecord* r = get_trick_record(n);
    if (!r || !valid_seat(r->leader)) continue;
    int led = r->card[r->leader];
    if (!is_card_code(led)) continue;
    snap->tricks_led[r->leader]++;
    snap->suit_tricks[card_suit(led)]++;
    bool this_suit = card_suit(led) == suit;
    if (this_suit) {
      snap->led_by[r->leader]++;
      snap->suit_led++;
      snap->played[card_rank(led)] = 1;
    }
    for (int seat = next_seat(r->leader); seat != r->leader; seat = next_seat(seat)) {
      int c = r->card[seat];
      if (!card_in_suit(c, suit)) continue;
      snap->played[card_rank(c)] = 1;
      (this_suit ? snap->followed : snap->discarded)[seat]++;
    }
  }
  if (position > 0 && valid_seat(snap->current.leader)) {
    int seat = snap->current.leader;
    snap->led_card = snap->winning_card = snap->current.card[seat];
    for (int k = 1; k < position; k++) {
      seat = next_seat(seat);
      int c = snap->current.card[seat];
      if (is_card_code(c) && card_beats(snap->winning_card, c)) snap->winning_card = c;
    }
  }
  snap->targets.high_suit = snap->targets.mid_suit = snap->targets.low_suit = NONE;
  spot_boundaries(snap);
  if (!holding) return;
  int higher = -1;
  for (int r = RA; r >= 0; r--) {
    if (!holding->held[r]) continue;
    if (snap->highest == 15) snap->highest = r;
    snap->lowest = r;
    if (higher >= 0) {
      bool equal = true;
      for (int x = r + 1; x < higher; x++) equal = equal && snap->played[x];
      snap->equal[r] = equal;
    }
    higher = r;
  }
}

bool select_signal_kind(const conv_snapshot* snap, int player, int card, signal_kind* out) {
  memset(out, 0, sizeof *out);
  int suit = card_suit(card);
  if (!is_card_code(card) || card_rank(card) >= RT || !is_card_code(snap->led_card) ||
      card_suit(snap->led_card) != suit || snap->suit_led > 0)
    return false;
  int leader = snap->current.leader;
  const signal_conv* sc = get_signal_conv(side_of(player));
  int lead = snap->led_card;
  if (leader == partner_of(player)) {
    if (suit == snap->strain) return false;
    int r = snap->current.card[previous_seat(player)];
    int dummy = get_dummy();
    bool beats = is_card_code(r) && r != lead && card_beats(lead, r);
    bool covered = beats && card_rank(r) < RA &&
                   !(card_rank(r) == RK && get_card_owner(card_code(RA, suit)) == dummy);
    if (!beats && card_rank(lead) < RT) return false;
    if (card_rank(lead) == RA && snap->strain < NOTRUMP && snap->level < 6 && snap->tricks_led[leader] == 0) {
      bool may = is_natural_lead_suit(suit, 1, leader);
      log_message(LOG_DEBUG, " - can_lead_ace_without_king %c = %d (%s)\n", strain_letter(suit), may ? 1 : 0,
                  may ? "natural" : "not natural");
      if (!may) covered = true;
    }
    int conv = snap->trick == 0 ? sc->ld : sc->pa;
    out->led_by = 1;
    if (conv == 1 && !covered) {
      out->kind = 1, out->method = sc->ma;
    } else if (conv == 2 || conv == 1) {
      out->kind = 2, out->method = sc->mc;
    } else {
      return false;
    }
    out->flag = 'Y';
    return true;
  }
  out->led_by = 2;
  if (sc->dc == 3 && (snap->strain == NOTRUMP || suit == snap->strain)) {
    int led_suits = 0;
    for (int s = 0; s < 4; s++) led_suits += snap->suit_tricks[s] > 0 ? 1 : 0;
    if (led_suits == 1) {
      out->kind = 3, out->method = 1, out->flag = 'Y';
      return true;
    }
  }
  if (sc->dc == 2) {
    out->kind = 2, out->method = sc->mc, out->flag = 'Y';
    return true;
  }
  return false;
}

void mark_suit_conv(int player, int suit, int trick, int position, const hand_suit* holding, int16_t meaning[13],
                    int16_t preference[13], signal_targets* targets) {
  memset(meaning, 0, 13 * sizeof *meaning);
  memset(preference, 0, 13 * sizeof *preference);
  if (!holding || holding->length == 0) return;
  marks m{holding, meaning, preference, {}, 0};
  for (int r = RA; r >= 0; r--)
    if (holding->held[r]) m.rank[m.n++] = r;
  bool now = trick == get_trick_number() && position == get_trick_position();
  if (now)
    log_message(LOG_PLAY_CHECK, " --> mark_suit_conv: p %c s %s - tr %d m %d\n", seat_letter(player),
                get_strain_text(suit), trick, position);
  conv_snapshot snap;
  if (trick == 0 && position == 0) {
    int strain = get_contract_strain();
    const lead_conv* lc = get_lead_conv(side_of(player), strain == NOTRUMP ? 1 : 0);
    snap.targets = signal_targets{NONE, NONE, NONE, R5, R6};
    if (m.n == 1) set(m, m.rank[0], 90, 0);
    else if (m.n == 2) opening_two_cards(m, lc, suit == strain);
    else opening_long(m, lc, strain == NOTRUMP, suit == strain, get_contract_level());
  } else {
    build_conv_snapshot(&snap, player, suit, trick, position, holding);
    if (position > 0) mark_following(m, snap, player);
    else mark_later_lead(m, snap, player);
  }
  if (targets) *targets = snap.targets;
  if (now) {
    for (int i = 0; i < m.n; i++)
      log_message(LOG_PLAY_CHECK, "     %c (%d): %s\n", rank_letter(m.rank[i]), preference[m.rank[i]],
                  get_card_meaning_text(meaning[m.rank[i]]));
    log_message(LOG_PLAY_CHECK, "    (%s)\n", format_signal_targets(&snap.targets));
  }
}

int eval_suit_conv(int viewer, int player, int trick, int position, int card, signal_targets* targets) {
  log_message(LOG_PLAY_CHECK, "--> eval_suit_conv: me %c p %c - tr %d m %d - c %s\n", seat_letter(viewer),
              seat_letter(player), trick, position, get_card_text(card));
  int suit = card_suit(card), rank = card_rank(card);
  conv_snapshot snap;
  build_conv_snapshot(&snap, player, suit, trick, position, nullptr);
  signal_targets& t = snap.targets;
  int strain = snap.strain;
  int mark = 0;
  const signal_conv* sc = get_signal_conv(side_of(player));
  if (position == 0) {
    if (trick > 0 && strain != NOTRUMP && suit != strain) {
      int partner = partner_of(player);
      bool may_ruff;
      if (viewer == partner) {
        may_ruff = get_suit_length(viewer, suit) <= 1 && get_suit_length(viewer, strain) >= 1;
      } else {
        const pb_view* view = get_active_view();
        int slot = get_hidden_slot(viewer, partner);
        may_ruff = slot >= 0 && slot <= 1 && view->hidden[slot][strain].max_len > 0 &&
                   view->hidden[slot][suit].exp_len <= 14;
      }
      if (may_ruff) {
        int others[2], k = 0;
        for (int s = 3; s >= 0 && k < 2; s--)
          if (s != suit && s != strain) others[k++] = s;
        t.high_suit = others[0], t.low_suit = others[1];
        if (rank >= t.high_min && rank <= RT) mark = 65;
        else if (rank <= t.low_max) mark = 68;
      }
    }
  } else if (is_card_code(snap.led_card)) {
    int led_suit = card_suit(snap.led_card);
    int w = snap.winning_card;
    if (suit == led_suit && rank >= RT) {
      bool beats = card_beats(w, card) && card != w;
      if (!beats && position == 2) mark = 96;
      else if (beats && card_suit(w) == suit && rank - card_rank(w) > 1) mark = 97;
    } else if (suit != led_suit && rank >= RT && suit != strain && snap.suit_led <= 1 &&
               snap.followed[player] + snap.discarded[player] <= 2) {
      mark = 96;
    }
    signal_kind kind;
    bool has_kind = select_signal_kind(&snap, player, card, &kind);
    if (has_kind && suit == led_suit) {
      // As the defenders give them: a card over the trick's winning card
      // (second hand: over the nine) is played to win, not to signal.
      int limit = card_suit(w) != suit ? 13 : card_rank(w);
      if (position == 1 && card_suit(w) == suit && card_rank(w) < R9) limit = R9;
      if (rank >= limit) has_kind = false;
    }
    int partner = partner_of(player);
    if (!has_kind && rank < RT && suit != led_suit && suit != strain && snap.led_by[player] == 0 &&
        snap.led_by[partner] == 0 && snap.suit_led <= 1 && snap.discarded[player] == 0) {
      int discard = strain == NOTRUMP ? sc->dn : sc->ds;
      has_kind = true;
      if (discard == 1) kind.kind = 3;
      else if (sc->pa == 2) kind.kind = 2, kind.method = sc->mc;
      else if (sc->pa == 1) kind.kind = 1, kind.method = sc->ma;
      else has_kind = false;
    }
    if (has_kind && rank < RT) {
      bool high = rank >= t.high_min, low = rank <= t.low_max;
      if (kind.kind == 1) {
        if (kind.method == 3) mark = (rank + 2) % 2 == 0 ? 19 : 3;
        else if (high) mark = kind.method == 1 ? 1 : 17;
        else if (low) mark = kind.method == 1 ? 18 : 2;
      } else if (kind.kind == 2) {
        if (high) mark = kind.method == 1 ? 32 : 33;
        else if (low) mark = kind.method == 1 ? 35 : 34;
      } else if (kind.kind == 3) {
        if (high) mark = 65;
        else if (low) mark = 68;
      }
    }
  }
  if (mark != 0 && side_of(viewer) == side_of(player)) set_pb_signal_flag(player, suit, mark, card);
  if (targets) *targets = t;
  log_message(LOG_PLAY_CHECK, "<-- signal = %s (%s)\n", get_signal_mark_text(mark, NONE), format_signal_targets(&t));
  return mark;
}

const char* format_signal_targets(const signal_targets* t) {
  static char text[128];
  int n = 0;
  text[0] = 0;
  const char* names[3] = {" s high %s", " s mid %s", " s low %s"};
  const int32_t suits[3] = {t->high_suit, t->mid_suit, t->low_suit};
  for (int i = 0; i < 3; i++)
    if (suits[i] >= 0 && suits[i] <= 3) n += snprintf(text + n, sizeof text - n, names[i], get_strain_text(suits[i]));
  snprintf(text + n, sizeof text - n, " hl %c lh %c", t->low_max >= 0 ? rank_letter(t->low_max) : '-',
           rank_letter(t->high_min));
  return text;
}
