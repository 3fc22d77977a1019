// The replay's picture of one suit: the cards still in the four hands by
// position, and the position of the suit's lowest high card as the card
// search's high/low record gives it for a suit with no trick under way.
#include "play/plausibility_replay.h"

namespace {

// Walks the positions from the top for one side (v: 0 N/S, 1 E/W) and
// notes each card that takes a round; the lowest high card is the lowest
// position noted.
struct high_walk {
  const suit_positions* s;
  int v;
  int n = 0;
  int maxpos = 0;
  int pending = 13;
  int spare[4] = {0, 0, 0, 0};
  int top[7];

  int holder_of(int p) const { return owner_at(s, p); }
  int suit_count(int seat) const { return seat < 4 ? s->count[seat] : 0; }

  void note_play(int p) {
    if (n >= 6) return;
    if (pending != 13 && n == pending + 1) {
      top[n] = top[pending];
      top[pending] = p;
      pending = 13;
    } else {
      top[n] = p;
    }
    n++;
    if (p > maxpos) maxpos = p;
  }

  void note_wins(int p, int h) {
    int m = partner_of(h), lho = next_seat(h), rho = previous_seat(h);
    if (suit_count(h) >= n + 2) spare[h]++;
    if (side_of(h) == v) {
      if (spare[lho] > 0) spare[lho]--;
      else if (suit_count(m) == 0 && spare[rho] > 0) spare[rho]--;
      else note_play(p);
      return;
    }
    if (suit_count(rho) == 0 || spare[lho] <= 0) {
      note_play(p);
      return;
    }
    spare[lho]--;
    int hn = holder_of(p + 1);
    if (suit_count(h) > 2 && n == 1 && suit_count(rho) == 1 && (hn == lho || hn == rho)) {
      pending = 1;
      note_play(p);
    }
  }

  // Two rounds for the other side, the top card and a finesse: the high
  // cards reach the position the finessed card lies at.
  bool try_finesse(int O) {
    if (O != 2) return false;
    int a = holder_of(0), b = holder_of(1);
    if (a == NONE || b == NONE || side_of(a) == side_of(b) || b == next_seat(a)) return false;
    int c = partner_of(a);
    if (suit_count(a) == 1 || suit_count(b) > 2 || suit_count(c) == 0 || suit_count(partner_of(b)) > 2) return false;
    if (!(suit_count(b) >= 2 || suit_count(partner_of(b)) == 2) || holder_of(2) != c) return false;
    int d = holder_of(3);
    if (d == c || d == a) {
      maxpos = d == c ? 2 : 3;
    } else if (d == b) {
      maxpos = 3;
    } else if ((suit_count(b) >= 2 && suit_count(partner_of(b)) >= 2) || suit_count(b) != 1 || suit_count(c) < 2) {
      maxpos = 4;
    } else {
      maxpos = 3;
    }
    return true;
  }

  void walk_suit(int O) {
    if (O <= 0) return;
    for (int p = 0; n < 6 && holder_of(p) != NONE; p++) {
      int h = holder_of(p), m = partner_of(h), hn = holder_of(p + 1), hp = p ? holder_of(p - 1) : NONE;
      if (n < suit_count(h)) {
        note_wins(p, h);
      } else if (n < suit_count(m)) {
        if (hp == m) {
          if (n > 0 && p == top[n - 1] + 1) note_wins(p, h);
          else note_play(p - 1), spare[h]++;
        } else if (hn == m) {
          if (spare[previous_seat(h)] <= 0) {
            note_wins(p, h);
          } else {
            note_play(p + 1);
            spare[h]++;
            spare[previous_seat(h)]--;
            p++;
          }
        }
      } else if (hp != m && hn != m && p == 1) {
        if (hp < 4) spare[hp] = 0;
        if (maxpos < 1) maxpos = 1;
      }
      if (n >= O) break;
    }
  }
};

// The longer hand of a side: the longer count, on equal counts the hand
// whose top card is lower.
int long_seat(const suit_positions* s, int side) {
  int a = side, b = side + 2;
  if (s->count[a] != s->count[b]) return s->count[a] > s->count[b] ? a : b;
  return s->top[a] >= s->top[b] ? b : a;
}

int lowest_high(const suit_positions* s) {
  if (s->total == 0) return 0;
  int ns = long_seat(s, 0), ew = long_seat(s, 1);
  bool ns_longest = s->count[ns] != s->count[ew] ? s->count[ns] > s->count[ew] : s->top[ns] < s->top[ew];
  int O = ns_longest ? s->count[ew] : s->count[ns];
  int lh = 0;
  for (int v = 0; v < 2; v++) {
    high_walk w;
    w.s = s;
    w.v = v;
    if (!w.try_finesse(O)) w.walk_suit(O);
    if (w.maxpos > lh) lh = w.maxpos;
  }
  while (lh + 1 < s->total && s->owner[lh + 1] == s->owner[lh]) lh++;
  return lh;
}

}  // namespace

void build_suit_positions(const hand_set* hands, int suit, suit_positions* sp) {
  sp->total = 0;
  for (int p = 0; p < 4; p++) sp->count[p] = 0, sp->top[p] = sp->low[p] = 15;
  for (int r = 0; r < 13; r++) sp->pos_of_rank[r] = 15;
  // A card is placed once, with the first seat holding it.
  for (int rank = 12; rank >= 0; rank--)
    for (int p = 0; p < 4; p++)
      if (hands->suits[p][suit].held[rank]) {
        int k = sp->total++;
        sp->owner[k] = p;
        sp->pos_of_rank[rank] = k;
        if (sp->count[p]++ == 0) sp->top[p] = k;
        sp->low[p] = k;
        break;
      }
  sp->lowest_high = lowest_high(sp);
}
