// Penalty-double hand check: the defensive tricks a hand is expected to take
// against the scene's contract, in hundredths of a trick.
#include "play/penalty_hand.h"

#include <cstdio>
#include <cstring>

#include "bidding/know_relations.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// Estimates how many tricks a hand takes in defence and turns the surplus over the contract's
// allowance into a result from 0 to 100. For the trump suit and then each side suit,
// has_penalty_hand copies the holding into a summary, and summarize_penalty_suit adds the scene's
// lengths and points and the chances that the other seats hold the missing honours. The trump and
// side-suit estimates read those summaries, and their sum is compared with the level. Lengths are
// in tenths of a card, chances in percent and tricks in hundredths.
enum { R9 = 7, RT = 8, RJ = 9, RQ = 10, RK = 11, RA = 12 };
enum { PA = 0, PK = 1, PQ = 2 };

// Scene values of a seat: lengths by suit, then points and the special suit.
enum { SC_MIN = 0, SC_EXP = 4, SC_MAX = 8, SC_TPS = 12, SC_HCP_MIN = 16, SC_HCP_EXP = 17, SC_SPECIAL_TP = 18,
       SC_SPECIAL_SUIT = 19 };

int min_int(int a, int b) { return a < b ? a : b; }
int max_int(int a, int b) { return a > b ? a : b; }

void append_penalty(char* text, const char* format, int a, int b) {
  size_t n = strlen(text);
  // Text that does not fit is cut off, never written past the buffer. Formats with fewer than two
  // fields are fine, as printf ignores surplus arguments.
  if (n + 1 < PENALTY_TEXT_SIZE) snprintf(text + n, PENALTY_TEXT_SIZE - n, format, a, b);
}

// Trump value C of the trump holding of length L.
int trump_value(const penalty_suit_summary& t, int a) {
  const byte* h = t.holding.held;
  int L = t.holding.length;
  int rho = previous_seat(a), lho = next_seat(a);
  int v = h[RA] ? 100 : 0;
  // The king loses value by the chance that the ace sits over it with the left-hand opponent; a
  // bare king is worth half. With the ace in hand that chance is 0, so the king counts in full.
  if (h[RK]) v += L == 1 ? (100 - t.p_lho[PA]) / 2 : 100 - t.p_lho[PA];
  if (h[RQ] && h[RK]) {
    // King and queen alone are worth one trick, and partner's share is not added.
    if (L == 2) return 100;
    v += 100;
  } else if (h[RQ]) {
    int w = 100 - t.p_lho[PK];
    if (L == 1) w /= 4;
    else if (!h[RA] && L == 2) w /= 2;
    v += w;
  }
  if (h[RJ] && L >= 3) v += h[RQ] ? 100 : 100 - t.p_lho[PQ];
  if (h[RT] && L == 3) v += 20;
  if (L >= 4) {
    // True when the right-hand opponent is expected to hold over one trump more than the left-hand
    // one; the ten and nine then count for more.
    bool rho_longer = t.exp_len[rho] - t.exp_len[lho] > 10;
    v += L >= 5 ? 50 : 20;
    if (h[RT]) v += rho_longer ? 60 : 40;
    v += h[R9] ? (rho_longer ? 30 : 20) : 0;
  }
  v += t.p_partner[PA] + t.p_partner[PK] / 2 + t.p_partner[PQ] / 3;
  // There cannot be more trump tricks than trumps. K J 10 5 with 30 for the ace and 20 for the
  // queen on the left gives 70 + 80 + 20 + 40 = 210 before partner's honours, under the cap of
  // 400.
  return min_int(v, 100 * L);
}

// Tricks P of side suit i; O is how far it can be cashed before a ruff.
int side_suit_tricks(const penalty_suit_summary& si, const penalty_suit_summary& t, int a, bool trump_queen) {
  int rho = previous_seat(a), lho = next_seat(a);
  int d = max_int(t.tps[rho] - t.hcp_exp[rho], t.tps[lho] - t.hcp_exp[lho]);
  // Rounds in hundredths, up to 300. Shortest minimum 10, shortest maximum 40 and d 30 give
  // max(100, min(400, 200)) = 200, so two rounds.
  int o = max_int(10 * min_int(si.min_len[rho], si.min_len[lho]),
                  min_int(10 * min_int(si.max_len[rho], si.max_len[lho]), 230 - d));
  if (o > 300) o = 300;
  if (o <= 10) return 0;
  const byte* h = si.holding.held;
  int s = h[RA] ? 100 : si.p_partner[PA];
  // The first round is not scaled, so anything above 10 and up to 100 earns the full value of the
  // ace.
  if (o <= 100) return s;
  int u;
  if (h[RK]) {
    if (trump_queen) {
      u = 100;
    } else {
      u = 100 - si.p_lho[PA];
      if (!h[RA]) u += si.p_partner[PQ];
      if (si.holding.length == 1) u /= 2;
    }
  } else {
    int half = si.p_partner[PK] / 2;
    // Without the king, partner's chance of it counts half. With the trump queen it counts whole,
    // and an ace in hand adds the chance that the king lies on the right.
    u = trump_queen ? 2 * half + (h[RA] ? si.p_rho[PK] : 0) : half;
  }
  u = min_int(u, 100);
  // The second round counts by the part of it that can be cashed: s 100, u 80 and o 150 give 100 +
  // 40 = 140.
  if (o <= 200) return s + u * (o - 100) / 100;
  int w = 0;
  if (si.holding.length >= 3) {
    if (h[RA] && h[RK]) w = min_int(trump_queen ? 100 : h[RJ] ? 100 - si.p_lho[PQ] : si.p_partner[PQ], 100);
    else if (h[RA] || h[RK]) w = h[RJ] ? 50 : 0;
    else w = trump_queen ? (h[RJ] ? 100 : 50) : 0;
  }
  return s + u + w * (o - 200) / 100;
}

}  // namespace

// The caller must set out->holding first, because it decides which honours are missing.
void summarize_penalty_suit(int a, int s, const penalty_scene* scene, penalty_suit_summary* out) {
  for (int p = 0; p < 4; p++) {
    const int16_t* v = scene->seats[p];
    out->min_len[p] = v[SC_MIN + s];
    out->exp_len[p] = v[SC_EXP + s];
    out->max_len[p] = v[SC_MAX + s];
    out->hcp_min[p] = v[SC_HCP_MIN];
    out->hcp_exp[p] = v[SC_HCP_EXP];
    // The special total replaces the suit's own when the low three bits of the special suit name
    // this suit.
    out->tps[p] = (v[SC_SPECIAL_SUIT] & 7) == s ? v[SC_SPECIAL_TP] : v[SC_TPS + s];
  }
  // Clearing comes before the early return, so honours held in the hand, and all honours after
  // that return, read as chance 0.
  memset(out->p_partner, 0, sizeof out->p_partner);
  memset(out->p_rho, 0, sizeof out->p_rho);
  memset(out->p_lho, 0, sizeof out->p_lho);
  int pa = partner_of(a), rho = previous_seat(a), lho = next_seat(a);
  int lengths = 0, points = 0;
  for (int p = 0; p < 4; p++) {
    if (p == a) continue;
    lengths += out->exp_len[p];
    points += 3 * out->hcp_exp[p];
  }
  // Fewer than five cards expected with the other three seats: no chances.
  if (lengths < 50) return;
  int sb = 10 * lengths;
  for (int k = 0; k < TOP_CARDS; k++) {
    int rank = nth_honour_rank(k);
    if (out->holding.held[rank]) continue;
    int16_t* dest[3] = {&out->p_partner[k], &out->p_rho[k], &out->p_lho[k]};
    const int seats[3] = {pa, rho, lho};
    for (int j = 0; j < 3; j++) {
      int p = seats[j];
      // Each seat's share of 3 * points + 10 * length, in percent. Points 6 and length 20 among
      // totals of 30 and 90 give 21800 / 990 = 22. Beyond the top three honours only length
      // counts.
      int chance = k < 3 ? (300 * out->hcp_exp[p] + 1000 * out->exp_len[p]) / (points + sb)
                         : 1000 * out->exp_len[p] / sb;
      // Partner's chance is halved when the scene allows partner no points at all.
      if (j == 0 && k < 3 && out->hcp_min[p] == 0) chance /= 2;
      *dest[j] = (int16_t)chance;
    }
  }
}

void log_penalty_suit(int a, int s, const penalty_suit_summary* t) {
  const int c = LOG_BID_PROT;
  log_message(c, "\tsuit %c  ", strain_letter(s));
  for (int p = 0; p < 4; p++)
    log_message(c, "p:%c l: %d - %d e %d, hcp min %d exp %d, total %d\n\t\t", seat_letter(p), t->min_len[p],
                t->max_len[p], t->exp_len[p], t->hcp_min[p], t->hcp_exp[p], t->tps[p]);
  int pa = partner_of(a), rho = previous_seat(a), lho = next_seat(a);
  for (int k = 0; k < TOP_CARDS; k++) {
    int rank = nth_honour_rank(k);
    if (t->holding.held[rank]) continue;
    log_message(c, "%c: %c.%d %c.%d %c.%d ", rank_letter(rank), seat_letter(pa), t->p_partner[k],
                seat_letter(rho), t->p_rho[k], seat_letter(lho), t->p_lho[k]);
  }
  log_message(c, "\n");
}

// s is the trump suit and indexes hand, so it must be a real suit; text needs room for
// PENALTY_TEXT_SIZE bytes.
int has_penalty_hand(int a, const hand_suit* hand, const hand_eval* eval, bool* impossible, int s,
                     const penalty_scene* scene, char* text) {
  *impossible = false;
  bool trace = is_log_channel_on(LOG_BID_PROT);
  if (trace) {
    log_message(LOG_BID_PROT, "--> has_penalty_hand p:%c s:%c\n", seat_letter(a), strain_letter(s));
    log_message(LOG_BID_PROT, "- sum: hcp %d tp %d\n", eval->hcp, eval->tp);
    log_message(LOG_BID_PROT, "- scene: ");
    log_penalty_scene(LOG_BID_PROT, scene);
  }
  text[0] = 0;
  int result;
  const hand_suit& trumps = hand[s];
  const byte* th = trumps.held;
  // A void or a singleton below the queen ends with 0, whatever the side suits hold.
  if (trumps.length == 0 || (trumps.length == 1 && !th[RA] && !th[RK] && !th[RQ])) {
    snprintf(text, PENALTY_TEXT_SIZE, "short trump suit");
    result = 0;
  } else {
    penalty_suit_summary t;
    t.holding = trumps;
    summarize_penalty_suit(a, s, scene, &t);
    if (trace) log_penalty_suit(a, s, &t);
    int sum = trump_value(t, a);
    append_penalty(text, "tr: trump %d", sum, 0);
    for (int i = 3; i >= 0; i--) {
      if (i == s) continue;
      penalty_suit_summary si;
      si.holding = hand[i];
      summarize_penalty_suit(a, i, scene, &si);
      if (trace) log_penalty_suit(a, i, &si);
      int p = side_suit_tricks(si, t, a, th[RQ] != 0);
      append_penalty(text, " s-%c %d", strain_letter(i), p);
      sum += p;
    }
    // 7 minus level is what the defence gets when the contract just makes. At level 4, a sum of
    // 360 leaves e -60 and result 60; 280 gives 0, and from 400 on it is 100.
    int e = 700 - sum - 100 * scene->level;
    append_penalty(text, " = %d, diff %d", sum, e);
    result = min_int(max_int(-e, 0), 100);
  }
  if (trace) log_message(LOG_BID_PROT, "<-- rc %d (%s)\n", result, text);
  return result;
}
