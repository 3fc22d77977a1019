// Sure-trick estimates: trump tricks of both sides and the tricks the side on
// lead can take at once; a position they decide needs no further search.
//
// Counting model. Every suit is replayed round by round along one side's
// high/low view (the trick plans of trick_plan.h); row 0 of a plan holds the
// rounds a side wins before it loses one. From it, per seat and suit:
//   i   instant tricks (row 0 t, less ruffs of the opponents in ruff mode),
//   r   ruffs by the seat,
//   an  entries (the lead comes to the seat),
//   al  length wins (the seat wins after its partner ran out),
//   ap  hand changes (the seat takes the lead from its partner's hand),
//   six hand changes of the seat in the other three suits.
// A seat's counted winners ("tops" i) are its side-suit winners that the
// entries of both hands allow to cash; "tops" a are its entries over all
// suits. The trump suit is counted over all four rows. The unsure mark "u"
// is set where entries or trumps may not suffice; it costs the leader one
// sure trick.
#include <cstring>
#include <initializer_list>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/base/trump_counts.h"
#include "search/pq/choices.h"
#include "search/pq/scenarios.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/pq/trick_plan.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
// Algorithm r's table, added into the same sum.
#include "search/r/algo_r.h"
#include "search/search.h"
#include "search/search_session.h"

namespace {
// This file's part of the search session.
struct trick_estimates_part {
  trick_estimate_table estimate;
  trick_estimate_table estimate_sum;
};
trick_estimates_part& part() { return session_part<trick_estimates_part>(PART_TRICK_ESTIMATES); }
}  // namespace

trick_estimate_table& estimate_table() { return part().estimate; }

trick_estimate_table* get_estimate_sum() { return &part().estimate_sum; }
void reset_estimate_sum() { memset(&part().estimate_sum, 0, sizeof(part().estimate_sum)); }

namespace {

bool trace_on() { return get_log_amount(LOG_PLAY_GENER) >= 5 && !search_state().alpha_active; }
bool idea_on() { return get_log_amount(LOG_PLAY_IDEA) >= 2 && !search_state().alpha_active; }

const suit_state* state_of(int suit) { return get_psuit_suit_state(peek_psuit(suit)); }

int trump_count(int seat) {
  int trump = get_search_trump();
  if (trump > 3) return 0;
  return state_of(trump)->hold[seat].count;
}

int16_t& cnt(int seat, int suit, int k) { return part().estimate.count[seat][suit][k]; }

// Rounds a seat wins after its partner has run out of the suit (row 0).
int length_wins(const suit_state* s, int seat, int tricks) {
  int pc = s->hold[partner_of(seat)].count;
  if (s->hold[seat].count <= pc) return 0;
  int v = tricks - pc;
  return v > 0 ? v : 0;
}

struct estimate_work {
  int trump, n, leader, s, o;
  bool u;
  bool modified;
  int P[2];   // trump tricks per side after the shortfall
};

// Trump counts of both sides: trump tricks, drawing, ruffs after drawing and
// the maximum ruffs per side suit.
void count_trumps(estimate_work& w) {
  int trump = w.trump;
  if (trump > 3) return;
  const suit_state* T = state_of(trump);
  if (T->total == 0) return;
  part().estimate.trumps_present = 1;
  if (trace_on()) log_message(LOG_PLAY_GENER, "%s--> trump_tricks %c\n", get_trace_indent(), seat_letter(w.leader));
  set_trump_views(0);
  for (int j = 0; j < 2; j++) {
    trick_plan& plan = part().estimate.plan_t[j][trump];
    plan_suit_tricks(&plan, 3, j, part().estimate.view[j], trump, 4);
    if (idea_on()) log_trick_plan(LOG_PLAY_IDEA, trump, &plan, 't');
    for (int x = j; x < 4; x += 2) {
      int t = 0;
      for (int k = 0; k < 4; k++) t += plan.row[k].c[x][PC_T];
      cnt(x, trump, EC_I) = (int16_t)t;
      part().estimate.trump_tricks[j] = (int16_t)(part().estimate.trump_tricks[j] + t);
      cnt(x, trump, EC_AN) = plan.row[0].c[x][PC_N];
      cnt(x, trump, EC_AL) = plan.row[0].c[x][PC_L];
      cnt(x, trump, EC_AP) = plan.row[0].c[x][PC_P];
      for (int k = 1; k < 4; k++) {
        part().estimate.te[x][0] = (int16_t)(part().estimate.te[x][0] + plan.row[k].c[x][PC_N]);
        part().estimate.te[x][1] = (int16_t)(part().estimate.te[x][1] + plan.row[k].c[x][PC_L]);
        part().estimate.te[x][2] = (int16_t)(part().estimate.te[x][2] + plan.row[k].c[x][PC_P]);
      }
    }
  }
  // Drawing: how many of the opponents' trumps a side can draw.
  count_trump_draw(T, trump, w.leader, part().estimate.count, part().estimate.can_draw, part().estimate.draw_all,
                   part().estimate.ruffs_after);
  // With trumps no longer than the opponents' the side on lead draws them
  // only by keeping the lead all the way. A round its view wins through the
  // leader (a finesse led from the leader's hand) leaves the lead in the
  // leader's hand or its partner's as the opponents choose, so every round
  // must then come from the leader's own trumps: with fewer trumps than the
  // opponents' longer hand the drawing is not sure.
  int ls = side_of(w.leader);
  if (part().estimate.draw_all[ls] && side_long_len(T, ls) == side_long_len(T, 1 - ls) &&
      trump_count(w.leader) < side_long_len(T, 1 - ls)) {
    const lohi_side& view = get_psuit_lohi(peek_psuit(trump))->side[part().estimate.view[ls]];
    for (int i = 0; i < 6 && view.top[i] != 15; i++)
      if (view.tr[i] == w.leader && view.win[i] == partner_of(w.leader)) part().estimate.draw_all[ls] = 0;
  }
  if (idea_on())
    log_message(LOG_PLAY_IDEA, "%strump2: can draw N/S %d E/W %d, ruffs after N/S %d E/W %d\n", get_trace_indent(),
                part().estimate.can_draw[0], part().estimate.can_draw[1], part().estimate.ruffs_after[0], part().estimate.ruffs_after[1]);
  // Maximum ruffs of a seat in each side suit, with the safe-ruff mark.
  bool idea = idea_on();
  char line[256] = "";
  int k = idea ? snprintf(line, sizeof(line), "%smax_ruffs: ", get_trace_indent()) : 0;
  for (int suit = 3; suit >= 0; suit--) {
    if (suit == trump) continue;
    const suit_state* s = state_of(suit);
    const lohi_block* l = get_psuit_lohi(peek_psuit(suit));
    if (idea) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s", get_strain_text(suit));
    for (int x = 0; x < 4; x++) {
      int mark = 0;
      int m = side_suit_ruffs(s, l, x, part().estimate.ruff_plus, &mark);
      if (m <= 0) continue;
      part().estimate.max_ruffs[x][suit] = (int16_t)m;
      if (idea) k += snprintf(line + k, sizeof(line) - (size_t)k, "%c %d b%d ", seat_letter(x), m, mark);
    }
  }
  if (idea) log_message(LOG_PLAY_IDEA, "%s\n", line);
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- trump_tricks r: %d %d\n", get_trace_indent(), part().estimate.trump_tricks[0],
                part().estimate.trump_tricks[1]);
}

// Scheme estimates lower the counted tricks of the declaring side's seats.
void apply_scheme_tricks(int j, int suit, trick_plan& G, int tricks_played) {
  const suit_state* s = state_of(suit);
  if (j != first_trick().declaring_side || side_of(s->holder_at[0]) != j || side_long_len(s, j) == 1 ||
      side_long_len(s, 1 - j) + side_short_len(s, 1 - j) < 2)
    return;
  scheme_tricks_request req;
  memset(&req, 0, sizeof(req));
  req.suit = s;
  req.seat = s->holder_at[0];
  req.trick_no = tricks_played;
  if (!find_scheme_tricks(&req)) return;
  for (int x = j; x < 4; x += 2) {
    int old = G.row[0].c[x][PC_T];
    int v = req.t_mode[x] == 2 ? req.t_value[x] + old : req.t_mode[x] == 1 ? req.t_value[x] : old;
    if (v >= old) continue;
    if (v < 0) v = 0;
    if (idea_on())
      log_message(LOG_PLAY_IDEA, "%smodify tt %c for %c from %d to %d\n", get_trace_indent(), strain_letter(suit),
                  seat_letter(x), old, v);
    G.row[0].c[x][PC_T] = (byte)v;
    for (int c : {PC_N, PC_L, PC_P})
      if (G.row[0].c[x][c] > v) G.row[0].c[x][c] = (byte)v;
  }
}

// Side suits: per seat the counts i, r, an, al, ap and the sixth count.
void count_side_suits(estimate_work& w) {
  int trump = w.trump;
  bool trumps = trump <= 3 && part().estimate.trumps_present;
  for (int j = 0; j < 2; j++) {
    if (idea_on()) log_message(LOG_PLAY_IDEA, "%schanges for %s\n", get_trace_indent(), side_name(j));
    for (int suit = 3; suit >= 0; suit--) {
      if (suit == trump) continue;
      const suit_state* s = state_of(suit);
      if (side_long_len(s, j) == 0) continue;
      trick_plan G;
      plan_suit_tricks(&G, 0, j, j, suit, 4);
      if (idea_on()) log_trick_plan(LOG_PLAY_IDEA, suit, &G, 'n');
      apply_scheme_tricks(j, suit, G, 13 - w.n);
      trick_plan& R = part().estimate.plan_t[j][suit];
      bool ruff_mode = false;
      if (trumps) {
        plan_suit_tricks(&R, 3, j, j, suit, trump);
        if (idea_on()) log_trick_plan(LOG_PLAY_IDEA, suit, &R, 't');
        const suit_state* T = state_of(trump);
        // Drawing keeps the suit's winners from the opponents' ruffs only
        // when the lead can then come to the suit's long hand: the drawing
        // ends in the hand that wins the last trump round. With both hands
        // equally long in trumps the long hand wins it only when its top
        // trump outranks the other hand's lowest (a single trump each: the
        // higher one takes the round, and the other hand's suit is stranded).
        int sl = j ? s->ew_long_seat : s->ns_long_seat;
        bool equal_trumps = T->hold[j].count == T->hold[j + 2].count && T->hold[j].count > 0 &&
                            T->hold[sl].top < T->hold[partner_of(sl)].bottom;
        bool draw = part().estimate.draw_all[j] &&
                    (side_long_len(T, 1 - j) == 0 || equal_trumps || s->hold[j].count == s->hold[j + 2].count ||
                     (j ? T->ew_long_seat == s->ew_long_seat : T->ns_long_seat == s->ns_long_seat));
        ruff_mode = !draw;
      } else {
        R = G;
      }
      int plus = 0;
      for (int x = j; x < 4; x += 2) {
        int A = G.row[0].c[x][PC_T];
        const trick_plan* src = &G;
        int i = A;
        if (trumps) {
          int B = R.row[0].c[x][PC_T] - R.row[0].c[x][PC_R] - R.row[0].c[x][PC_S];
          if (ruff_mode && B < A) { src = &R; i = B < 0 ? 0 : B; }
        }
        cnt(x, suit, EC_I) = (int16_t)i;
        cnt(x, suit, EC_R) = src->row[0].c[x][PC_R];
        if (ruff_mode)
          part().estimate.ruff_trumps[x] = (int16_t)(part().estimate.ruff_trumps[x] +
                                                get_ruff_as_trump(x, suit, cnt(x, suit, EC_R),
                                                                  part().estimate.ruff_plus[x] - part().estimate.ruff_trumps[x],
                                                                  idea_on()));
        // The longer hand of a blocked suit never takes the lead from the
        // shorter one in the suit: every card of it is below the partner's.
        bool blocked_long = part().estimate.block[suit][j] && s->hold[x].count > s->hold[partner_of(x)].count;
        if (i + cnt(x, suit, EC_R) > 0) {
          cnt(x, suit, EC_AN) = src->row[0].c[x][PC_N];
          cnt(x, suit, EC_AL) = (int16_t)(src->row[0].c[x][PC_L] ? src->row[0].c[x][PC_L] : length_wins(s, x, i));
          if (cnt(x, suit, EC_AN) == 0 && !blocked_long) cnt(x, suit, EC_AP) = src->row[0].c[x][PC_P];
        }
        plus += i;
      }
      part().estimate.before_opp[j][suit] = (int16_t)plus;
    }
  }
  if (trumps)
    for (int j = 0; j < 2; j++)
      part().estimate.before_opp[j][trump] = (int16_t)(part().estimate.plan_t[j][trump].row[0].plus > 0
                                                      ? part().estimate.plan_t[j][trump].row[0].plus : 0);
  for (int x = 0; x < 4; x++)
    for (int suit = 0; suit < 4; suit++) {
      int six = 0;
      for (int o = 0; o < 4; o++)
        if (o != suit) six += cnt(x, o, EC_AP);
      cnt(x, suit, EC_SIX) = (int16_t)six;
    }
}

// The entries of a seat outside a suit. While trumps are out, an entry in
// a suit an opponent can ruff is no entry for a lead through the opponents'
// trumps: the trumps it would draw are still there to ruff it.
int entries_for_lead(int t, int suit, int trump) {
  int e = part().estimate.tops_a[t] - cnt(t, suit, EC_AP);
  if (suit != trump) return e;
  for (int k = 0; k < 4; k++) {
    if (k == trump || cnt(t, k, EC_AP) == 0) continue;
    const suit_state* s = state_of(k);
    for (int o : {next_seat(t), previous_seat(t)})
      if (s->hold[o].count == 0 && trump_count(o) > 0) {
        e -= cnt(t, k, EC_AP);
        break;
      }
  }
  return e;
}

// The lead through an opponent's card (the first one after the transfer
// round that sits behind the transfer seat t) needs a card of the suit left
// in t's hand. Every round played first takes one: the rounds that clear
// the other opponent's higher cards, and the round t wins itself with the
// next card below when the opponent ducks, which leaves the lead with t.
bool finesse_lead_kept(const suit_state* s, const lohi_side& view, int i) {
  int t = view.tr[i];
  for (int p = view.top[i] + 1; p < 13 && s->holder_at[p] != 255; p++) {
    int h = s->holder_at[p];
    if (side_of(h) == side_of(t) || previous_seat(h) != t) continue;
    int before = p + 1 < 13 && s->holder_at[p + 1] == t ? 1 : 0;
    for (int q = 0; q < p; q++)
      if (s->holder_at[q] != h && side_of(s->holder_at[q]) == side_of(h)) before++;
    return s->hold[t].count > before;
  }
  return true;
}

// Rounds the side's view gives it through an opponent's card: the transfer
// seat leads towards its partner's winner (a finesse). Such a round needs the
// lead in the transfer seat's hand; with the lead in another hand (seat) and
// no entry to the transfer seat it is not sure. The transfer seat's own
// cards of the suit rank below the round's winner, so they are no entry to
// it: only its other suits are. first: the first such round's index.
int rounds_through(const lohi_side& view, int suit, int side, int seat, int trump, int* first = nullptr) {
  const suit_state* s = state_of(suit);
  int through = 0;
  for (int i = 0; i < 6 && view.top[i] != 15; i++) {
    int t = view.tr[i], wn = view.win[i];
    if (t < 4 && wn < 4 && side_of(wn) == side && t == partner_of(wn) &&
        ((t != seat && entries_for_lead(t, suit, trump) <= 0) || !finesse_lead_kept(s, view, i))) {
      if (through == 0 && first) *first = i;
      through++;
    }
  }
  return through;
}

// Without the lead through, the opponent's card the finesse would catch
// takes the round after the transfer round (first) and the lead with it:
// the side's further rounds need an entry to the winning hand.
int rounds_before_loss(const lohi_side& view, int suit, int first, int v, int through) {
  int wn = view.win[first];
  if (part().estimate.tops_a[wn] - cnt(wn, suit, EC_AP) > 0) return v - through > 0 ? v - through : 0;
  return first + 1 < v ? first + 1 : v;
}

// The partner's only entry may be a suit whose own tricks the seat counts
// from its hand: the partner's bare king beside the seat's ace and small
// cards. Crossing to it spends the partner's last card of the suit, and the
// seat's further cards of it need an entry of the seat's own; cashing them
// first drops the entry. Without an entry of the seat outside that suit only
// one plan stands: the tricks lost by the cheaper one come off the count.
int entry_conflict(int x, int trump, const int* counted, const bool* via_partner) {
  int p = partner_of(x);
  for (int k = 0; k < 4; k++) {
    int ap = cnt(p, k, EC_AP);
    if (k == trump || ap == 0 || ap < part().estimate.tops_a[p]) continue;
    if (state_of(k)->hold[p].count > ap || part().estimate.tops_a[x] - cnt(x, k, EC_AP) > 0) continue;
    int stranded = counted[k] - cnt(p, k, EC_I);
    if (stranded <= 0) continue;
    int crossing = 0;
    for (int m = 0; m < 4; m++)
      if (m != k && via_partner[m]) crossing += counted[m];
    return crossing < stranded ? crossing : stranded;
  }
  return 0;
}

// Counted winners of each seat: side-suit tricks that the entries allow to
// cash, with the best second try of one suit.
void count_winners(estimate_work& w, int* need_u) {
  int trump = w.trump;
  for (int x = 0; x < 4; x++) {
    int e = 0;
    for (int suit = 0; suit < 4; suit++) e += cnt(x, suit, EC_AP);
    part().estimate.tops_a[x] = (int16_t)e;
  }
  bool trace = trace_on();
  for (int x = 0; x < 4; x++) {
    int p = partner_of(x), side = side_of(x);
    int best = 0, tops = 0, late = 0;
    int counted[4] = {0, 0, 0, 0};
    bool via_partner[4] = {false, false, false, false};
    for (int suit = 3; suit >= 0; suit--) {
      if (suit == trump) continue;
      int v = cnt(x, suit, EC_I) + cnt(p, suit, EC_I);
      if (v == 0) continue;
      const suit_state* s = state_of(suit);
      const lohi_side& view = get_psuit_lohi(peek_psuit(suit))->side[side];
      int e = 1;
      if ((part().estimate.block[suit][side] && s->holder_at[0] == p) ||
          (s->hold[p].count > 0 && view.tricks[p] == s->hold[p].count) || cnt(x, suit, EC_AL) > 0 ||
          (trump <= 3 && part().estimate.draw_all[side] && trump_count(next_seat(x)) + trump_count(previous_seat(x)) > 0 &&
           trump_count(p) > trump_count(x)))
        e = 0;
      int first_through = 0;
      int through = rounds_through(view, suit, side, x, trump, &first_through);
      int cap = through > 0 ? rounds_before_loss(view, suit, first_through, v, through) : 0;
      int first = 0;
      for (int j = 0; j <= e; j++) {
        // The leader needs no entry for a suit whose first round it wins
        // itself: the lead is already in its hand.
        int ep = part().estimate.tops_a[p], ex = part().estimate.tops_a[x] + (x == w.leader && view.win[0] == x ? 1 : 0);
        int r;
        if (ep < cnt(p, suit, EC_AN) || ex + j < cnt(x, suit, EC_AN)) {
          r = tops_from_hand(suit, x, s, ep, cnt(x, suit, EC_I), cnt(p, suit, EC_I), trace);
          // Without an entry to the partner the top run is cashed only as far
          // as the lead can stay with or pass to the hand of the next winner.
          if (ep <= 0 && r > 0 && s->hold[p].count > 0) {
            int run = cash_from_hand(s, x);
            if (run < r) r = run;
          }
          if (r < cnt(p, suit, EC_I) && ep != 0) w.u = true;
        } else {
          if (cnt(p, suit, EC_AN) == ep && ep > 0 && j == e) {
            int r2 = tops_from_hand(suit, x, s, ep - 1, cnt(x, suit, EC_I), cnt(p, suit, EC_I), trace);
            if (v - r2 > part().estimate.need[p]) part().estimate.need[p] = (int16_t)(v - r2);
          }
          r = v;
          if (j == 0 && cnt(p, suit, EC_AN) > 0) via_partner[suit] = true;
          if (ex + j < cnt(x, suit, EC_AL) + cnt(x, suit, EC_AN) ||
              cnt(p, suit, EC_AL) + cnt(p, suit, EC_AN) > ep)
            w.u = true;
        }
        if (through > 0 && r > cap) r = cap;
        // A blocked suit, or one whose run ends in a hand with nothing more
        // to lead: the longer hand's own cards in it are no entry.
        if (part().estimate.limit[suit][side] != 255) {
          int lg = s->hold[x].count > s->hold[p].count ? x : p;
          r = blocked_suit_tricks(s, trump <= 3 ? state_of(trump) : nullptr, side, lg,
                                  part().estimate.tops_a[lg] - cnt(lg, suit, EC_AP) + (lg == x ? j : 0),
                                  trump <= 3 ? cnt(lg, trump, EC_AP) : 0, r, part().estimate.limit[suit][side]);
        }
        // Rounds after the one a finesse not taken loses come once the
        // opponents have had the lead.
        if (j == 0 && through > 0 && r > first_through + 1) late += r - (first_through + 1);
        if (j == 0) { first = r; tops += r; counted[suit] = r; }
        else if (r - first > best) best = r - first;
      }
    }
    tops -= entry_conflict(x, trump, counted, via_partner);
    part().estimate.tops_i[x] = (int16_t)(tops + best);
    part().estimate.after_loss[x] = (int16_t)late;
  }
  for (int side = 0; side < 2; side++) {
    int suits = 0, len = 0;
    for (int suit = 0; suit < 4; suit++)
      if (cnt(side, suit, EC_I) + cnt(side + 2, suit, EC_I) != 0) {
        suits++;
        len += cnt(side, suit, EC_AL) + cnt(side + 2, suit, EC_AL);
      }
    if (suits >= 2 && len > 0) w.u = true;
  }
  if (trace) {
    log_suit_trick_counts(LOG_PLAY_GENER, &part().estimate, 0);
    log_message(LOG_PLAY_GENER, "%sneed a: %d %d %d %d (u %d)\n", get_trace_indent(), part().estimate.need[0],
                part().estimate.need[1], part().estimate.need[2], part().estimate.need[3], w.u ? 1 : 0);
  }
  *need_u = w.u ? 1 : 0;
  if (w.modified) w.u = true;
}

// Trump tricks that the opponents' trumps or missing hand changes take away.
void trump_shortfall(estimate_work& w) {
  w.P[0] = part().estimate.trump_tricks[0];
  w.P[1] = part().estimate.trump_tricks[1];
  if (w.trump > 3 || !part().estimate.trumps_present) return;
  const suit_state* T = state_of(w.trump);
  if (cut_trump_tricks(T, w.trump, w.leader, part().estimate.count, part().estimate.te, w.P, trace_on())) w.u = true;
  // The trump rounds won through an opponent's trump need the lead as well.
  for (int side = 0; side < 2; side++) {
    int through = rounds_through(get_psuit_lohi(peek_psuit(w.trump))->side[part().estimate.view[side]], w.trump, side,
                                 w.leader, w.trump);
    w.P[side] = w.P[side] > through ? w.P[side] - through : 0;
  }
  int L = w.s, O = w.o;
  int Tl = side_long_len(T, side_of(T->longest));
  if (w.P[L] + w.P[O] < Tl) w.u = true;
}

// Change-of-hand analysis for the side on lead and the decision fields of a
// trump contract. Per suit k the change record holds
//   d  the other side's top tricks in k (what losing the lead in k gives away),
//   t  the long hand's length tricks lost when k is blocked in the short hand,
//   flags 1 "some": the partner of the seat on lead gets an entry in k,
//         2 "can":  and the partner has winners to cash in other suits,
//         4 "must": and k is the partner's only entry.
// Per side "changes suit" counts the suits with a hand change and "all" the
// side's entries over all suits; nr_nt counts the side suits in which the
// side on lead holds instant tricks.
void analyse_changes(estimate_work& w) {
  int L = w.s, x = w.leader, p = partner_of(x);
  bool idea = idea_on();
  for (int j = 0; j < 2; j++) {
    int sc = 0;
    for (int suit = 0; suit < 4; suit++)
      if (cnt(j, suit, EC_AN) + cnt(j, suit, EC_AP) + cnt(j + 2, suit, EC_AN) + cnt(j + 2, suit, EC_AP) > 0) sc++;
    part().estimate.change_suit[j] = (int16_t)sc;
    part().estimate.change_all[j] = (int16_t)(part().estimate.tops_a[j] + part().estimate.tops_a[j + 2]);
  }
  char line[256] = "";
  int k = idea ? snprintf(line, sizeof(line), "%sci:", get_trace_indent()) : 0;
  int nr_nt = 0;
  for (int suit = 3; suit >= 0; suit--) {
    suit_change_record& c = part().estimate.change[suit];
    const suit_state* s = state_of(suit);
    const lohi_block* l = get_psuit_lohi(peek_psuit(suit));
    const lohi_side& ov = l->side[w.o];
    c.d = (int16_t)(ov.tricks[w.o] + ov.tricks[w.o + 2]);
    c.t = 0;
    if (part().estimate.block[suit][L] && side_of(s->longest) == L) c.t = l->length_long;
    int entry = cnt(p, suit, EC_AN) + cnt(p, suit, EC_AP);
    int elsewhere = 0;
    for (int o = 0; o < 4; o++)
      if (o != suit && o != w.trump) elsewhere += cnt(p, o, EC_I);
    c.flags = 0;
    if (entry > 0) {
      c.flags |= 1;
      if (elsewhere > 0) {
        c.flags |= 2;
        if (part().estimate.tops_a[p] + cnt(p, suit, EC_AN) <= entry) c.flags |= 4;
      }
    }
    if (suit != w.trump && cnt(x, suit, EC_I) + cnt(p, suit, EC_I) > 0) nr_nt++;
    if (idea) {
      const char* name = c.flags & 4 ? "must" : c.flags & 2 ? "can" : c.flags & 1 ? "some" : "none";
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %s%s d%d t%d ", get_strain_text(suit), name, c.d, c.t);
    }
    if (idea && s->hold[p].count > 0 && entry == 0)
      log_message(LOG_PLAY_IDEA, "%s   no trans to %c, -own_plus %d -net %d\n", get_trace_indent(), seat_letter(p),
                  cnt(x, suit, EC_I), elsewhere);
    if (idea && side_long_len(s, L) > 0) {
      log_message(LOG_PLAY_IDEA, "%slch %s  d0 %c %d  t1 %c %d  n1 %c %d  t2 %c %d  n2 %c %d \n", get_trace_indent(),
                  get_strain_text(suit), seat_letter(x), c.d, seat_letter(x), cnt(x, suit, EC_I), seat_letter(x),
                  cnt(x, suit, EC_AN), seat_letter(p), cnt(p, suit, EC_I), seat_letter(p), cnt(p, suit, EC_AN));
      const trick_plan& plan = part().estimate.plan_t[L][suit];
      log_message(LOG_PLAY_IDEA, "%sana %s %s", get_trace_indent(), side_name(L), get_strain_text(suit));
      for (int r = 0; r < 4; r++)
        log_message(LOG_PLAY_IDEA, " %d. n%d w%d r%d", r, plan.row[r].n, plan.row[r].c[x][PC_T] + plan.row[r].c[p][PC_T],
                    plan.row[r].c[x][PC_R] + plan.row[r].c[p][PC_R]);
      log_message(LOG_PLAY_IDEA, "\n");
    }
  }
  if (idea)
    for (int q = L; q < 4; q += 2)
      if (part().estimate.need[q] > part().estimate.tops_a[q])
        log_message(LOG_PLAY_IDEA, "%s  %s no chance %d: %c need %d have %d\n", get_trace_indent(), side_name(L), q,
                    seat_letter(q), part().estimate.need[q], part().estimate.tops_a[q]);
  part().estimate.nr_nt = (int16_t)nr_nt;
  if (idea)
    log_message(LOG_PLAY_IDEA, "%s\n%s    changes suit %d %d all %d %d, nr_nt %d\n", line, get_trace_indent(),
                part().estimate.change_suit[0], part().estimate.change_suit[1], part().estimate.change_all[0],
                part().estimate.change_all[1], nr_nt);
  if (w.trump > 3 || !part().estimate.trumps_present) return;
  // Decision fields of the side on lead in a trump contract:
  //   ruffs  the ruffs its hands can still take (ruff limits),
  //   delta  tricks gained by drawing first: side-suit winners that the
  //          opponents could ruff, less the own ruffs that drawing spends,
  //   avoid  leading trumps only helps the opponents,
  //   should the side should draw trumps, now: it can draw them all at once,
  //   weak   the other side holds the longer trumps.
  const suit_state* T = state_of(w.trump);
  int own_t = side_long_len(T, L), opp_t = side_long_len(T, w.o);
  int ruffs = part().estimate.ruff_plus[L] + part().estimate.ruff_plus[L + 2];
  int exposed = 0;
  for (int suit = 0; suit < 4; suit++) {
    if (suit == w.trump) continue;
    int opp_ruffs = part().estimate.max_ruffs[w.o][suit] > part().estimate.max_ruffs[w.o + 2][suit]
                        ? part().estimate.max_ruffs[w.o][suit] : part().estimate.max_ruffs[w.o + 2][suit];
    int mine = cnt(L, suit, EC_I) + cnt(L + 2, suit, EC_I);
    exposed += opp_ruffs < mine ? opp_ruffs : mine;
  }
  part().estimate.ruffs = (int16_t)ruffs;
  part().estimate.delta_tricks = (int16_t)(exposed - (ruffs > part().estimate.ruffs_after[L] ? ruffs - part().estimate.ruffs_after[L] : 0));
  part().estimate.weak = (int16_t)(opp_t >= own_t ? 1 : 0);
  part().estimate.avoid = (int16_t)(own_t > 0 && opp_t > 0 && !part().estimate.can_draw[L] &&
                               part().estimate.trump_tricks[w.o] >= part().estimate.trump_tricks[L] ? 1 : 0);
  part().estimate.should = (int16_t)(own_t > 0 && opp_t > 0 && part().estimate.can_draw[L] && exposed > 0 ? 1 : 0);
  part().estimate.now = (int16_t)(part().estimate.should && part().estimate.draw_all[L] ? 1 : 0);
  if (idea)
    log_message(LOG_PLAY_IDEA, "%strump3: dtri %d dru %d  avoid %d should %d now %d weak %d\n", get_trace_indent(),
                part().estimate.delta_tricks, part().estimate.ruffs, part().estimate.avoid, part().estimate.should, part().estimate.now,
                part().estimate.weak);
}

void set_blocks() {
  for (int suit = 3; suit >= 0; suit--) {
    const suit_state* st = state_of(suit);
    for (int side = 0; side < 2; side++) {
      part().estimate.block[suit][side] = suit_blocked(st, side);
      part().estimate.limit[suit][side] = (byte)get_psuit_run_limit(peek_psuit(suit), side);
    }
  }
}

// The whole count of one position, shared by trump_tricks and via_tt.
void count_position(estimate_work& w, int leader, int n, int* need_u) {
  memset(&part().estimate, 0, sizeof(part().estimate));
  for (int side = 0; side < 2; side++)
    for (int suit = 0; suit < 4; suit++)
      for (int r = 0; r < 4; r++) part().estimate.plan_t[side][suit].row[r].b = 255;
  w.trump = get_search_trump();
  w.n = n;
  w.leader = leader;
  w.s = side_of(leader);
  w.o = 1 - w.s;
  w.u = false;
  w.modified = false;
  set_blocks();
  count_trumps(w);
  count_side_suits(w);
  count_winners(w, need_u);
  trump_shortfall(w);
}

}  // namespace

void set_trump_views(int views_only) {
  int trump = get_search_trump();
  if (trump > 3) return;
  uint16_t ti = peek_psuit(trump);
  const suit_state* T = get_psuit_suit_state(ti);
  if (T->total == 0) {
    part().estimate.trumps_present = 0;
    return;
  }
  part().estimate.view[0] = (int16_t)trump_view_side(T, 0);
  part().estimate.view[1] = (int16_t)trump_view_side(T, 1);
  bool idea = idea_on();
  char line[160] = "";
  int k = idea ? snprintf(line, sizeof(line), "%strump1: view %c %c, ", get_trace_indent(),
                          seat_letter(part().estimate.view[0]), seat_letter(part().estimate.view[1]))
               : 0;
  if (!views_only) {
    // Ruff potential: the side suits in which the seat is shorter than both
    // the opponents' and its own side's longer hand.
    const suit_state* suits[4];
    for (int suit = 0; suit < 4; suit++) suits[suit] = state_of(suit);
    for (int q = 0; q < 4; q++) {
      int potential = ruff_potential(suits, trump, q);
      int ruffs = get_psuit_trump_roles(ti, part().estimate.view[side_of(q)])->ruffs[q];
      if (T->hold[q].count == 0) ruffs = 0;
      part().estimate.ruff_plus[q] = (int16_t)(potential < ruffs ? potential : ruffs);
      if (idea)
        k += snprintf(line + k, sizeof(line) - (size_t)k, " %c %dm%d=%d", seat_letter(q), ruffs, potential,
                      part().estimate.ruff_plus[q]);
    }
  }
  if (idea) log_message(LOG_PLAY_IDEA, "%s\n", line);
}

void trump_tricks(int leader, int n, trick_pair* out) {
  if (get_search_trump() > 3) {
    memset(&part().estimate, 0, sizeof(part().estimate));
    return;
  }
  estimate_work w;
  int u = 0;
  count_position(w, leader, n, &u);
  for (int side = 0; side < 2; side++) {
    int t = w.P[side] < n ? w.P[side] : n;
    tp_set(*out, side, t);
    if (trace_on()) {
      log_message(LOG_PLAY_GENER, "%s%s trump: ", get_trace_indent(), side_name(side));
      for (int q = side; q < 4; q += 2) log_trick_counts(LOG_PLAY_GENER, q, part().estimate.count[q][w.trump]);
      log_message(LOG_PLAY_GENER, "\n");
    }
  }
  if (out->ns + out->ew > n) tp_set(*out, 1 - side_of(leader), n - tp_get(*out, side_of(leader)));
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- trump_tricks r: %s\n", get_trace_indent(), format_trick_move(*out));
}

int via_tt(int leader, int n, int dcl_so_far, trick_pair* out) {
  search_state().work_count += (uint64_t)n;
  int s = side_of(leader), o = 1 - s;
  int a = n - tp_get(*out, o);
  if (a < 0) a = 0;
  int need = first_trick().tricks_needed;
  int w = s == first_trick().declaring_side ? need - dcl_so_far : n + dcl_so_far - need + 1;
  if (w < 0 || w > a) w = a;
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s--> via_tt %c tricks: o %d a %d  w %d - %s\n", get_trace_indent(),
                seat_letter(leader), n, a, w, format_trick_move(*out));
  estimate_work work;
  int need_u = 0;
  count_position(work, leader, n, &need_u);
  // Sure tricks per seat: its counted winners and its side's trump tricks.
  int value[4];
  for (int q = 0; q < 4; q++) value[q] = part().estimate.tops_i[q] + work.P[side_of(q)];
  int t = value[leader];
  if (work.u && t > 0) t--;
  int c = value[next_seat(leader)] < value[previous_seat(leader)] ? value[next_seat(leader)]
                                                                  : value[previous_seat(leader)];
  if (t + c > n) part().estimate.over_flag = 1;
  // Winners the side makes only after losing the lead once are not sure
  // when the opponents' own winners would then take the tricks left.
  int claim = t;
  if (t + c > n && part().estimate.after_loss[leader] > 0) {
    claim = t - part().estimate.after_loss[leader];
    if (claim < n - c) claim = n - c;
  }
  // The opponents' top trumps each take a trick whatever the side on lead
  // does: nothing beats them, and a hand plays one card a trick.
  if (work.trump <= 3 && part().estimate.trumps_present) {
    const suit_state* T = state_of(work.trump);
    int held[4] = {0, 0, 0, 0}, top = 0;
    for (int p = 0; p < T->total && side_of(T->holder_at[p]) == o; p++)
      if (++held[T->holder_at[p]] > top) top = held[T->holder_at[p]];
    if (claim > n - top) claim = n - top;
  }
  int rc = 0, open = 0;
  if (claim >= a) {
    tp_set(*out, s, a);
    rc = 1;
  } else {
    if (claim > tp_get(*out, s)) tp_set(*out, s, claim);
    open = n - t - c;
    if (open < 0) {
      open = 0;
      c = n - t;
    }
    // Slack: no open trick is left to chance; the estimate decides only when
    // the sure tricks of both sides cover the rest.
    if (open == 0) {
      part().estimate.cash = 1;
      bool trumps_held = work.trump <= 3 && trump_count(leader) + trump_count(partner_of(leader)) > 0;
      if (!need_u && !trumps_held) {
        tp_set(*out, o, c < 0 ? 0 : c);
        rc = 1;
      }
    }
    if (!rc) analyse_changes(work);
  }
  part().estimate.open_tricks = (int16_t)open;
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s<-- via_tt rc %d, q %d, cash %d - %s\n", get_trace_indent(), rc, open,
                part().estimate.cash, format_trick_move(*out));
  return rc;
}

void mark_prefer_win(byte* flags, int suit) {
  const suit_state* s = state_of(suit);
  if (s->total < 4) return;
  int top = s->holder_at[0];
  int side = side_of(top);
  int pa = partner_of(top);
  if (side_short_len(s, side) < 2) return;
  int second = s->holder_at[1] == top ? s->holder_at[2] : s->holder_at[1];
  if (second != pa) return;
  int ct = part().estimate.count[top][suit][EC_I], cp = part().estimate.count[pa][suit][EC_I];
  int chosen;
  if (ct != cp) {
    chosen = ct > cp ? top : pa;
  } else {
    int trump = get_search_trump();
    if (trump > 3 || part().estimate.trump_tricks[side] == 0) return;
    int a = trump_count(top), b = trump_count(pa);
    if (a == b) return;
    chosen = a > b ? top : pa;
  }
  flags[side] = (byte)(flags[side] | prefer_win_bit(chosen));
  if (trace_on())
    log_message(LOG_PLAY_GENER, "%s prefer win %s%c\n", get_trace_indent(), get_strain_text(suit), seat_letter(chosen));
}

namespace {

// Test A: the tops the declaring side held at its last lead in the suits not
// led since.
int old_tops_total(const trick_view* tv) {
  int D = tv->last_dcl_leader, P = partner_of(D);
  int AD = 0, AP = 0;
  for (int suit = 0; suit < 4; suit++)
    if (!tv->suits_led_since[suit]) {
      AD += cnt(D, suit, EC_AP);
      AP += cnt(P, suit, EC_AP);
    }
  int total = 0, best = -1;
  bool trace = trace_on();
  for (int suit = 3; suit >= 0; suit--) {
    if (tv->suits_led_since[suit] || suit == tv->trump) continue;
    int iD = cnt(D, suit, EC_I), iP = cnt(P, suit, EC_I);
    if (iD + iP <= 0) continue;
    const suit_state* s = state_of(suit);
    auto value = [&](int extra) {
      if (AP < cnt(P, suit, EC_AN) || AD + extra < cnt(D, suit, EC_AN))
        return get_tt_from_my_hand(suit, D, s, AP, iD, iP, trace);
      return iD + iP - cnt(D, suit, EC_R) - cnt(P, suit, EC_R);
    };
    int f = value(0);
    total += f;
    const lohi_side& view = get_psuit_lohi(peek_psuit(suit))->side[side_of(D)];
    bool no_g = (part().estimate.block[suit][side_of(D)] && s->holder_at[0] == P) ||
                (s->hold[P].count > 0 && view.tricks[P] == s->hold[P].count) || cnt(D, suit, EC_AL) > 0;
    if (!no_g) {
      int g = value(1);
      if (g - f > best) best = g - f;
    }
  }
  if (best > 0) total += best;
  if (trace) log_message(LOG_PLAY_GENER, "%sold_dcl_tops %d\n", get_trace_indent(), total);
  return total;
}

}  // namespace

namespace {
// The declarer's earlier tops rule a deal out only for a defender to play.
bool defender_to_play(const trick_view& tv) { return side_of(tv.player) != tv.declaring_side; }
}  // namespace

bool may_reject_deal(const search_request& request) {
  return request.engine != ENGINE_P_Q || defender_to_play(request.view);
}

int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks) {
  const trick_view* tv = get_trick_view();
  int rejected = 0;
  int rc = 1;
  int leader = tv->played ? tv->leader : tv->player;
  trick_pair trumps = tp_make(0, 0);
  if (!exact) {
    trick_pair p = tp_make(0, 0);
    trump_tricks(leader, tricks_to_play, &p);
    trumps = p;
    rc = via_tt(leader, tricks_to_play, dcl_tricks, &p);
    int last = tv->last_dcl_lead;
    bool defender = defender_to_play(*tv);
    if (last != 255 && !tv->skip_dcl_tops) {
      bool trumps_in = part().estimate.trumps_present &&
                       (trump_count(leader) + trump_count(partner_of(leader)) > 0 ||
                        (tv->trump <= 3 && tv->suits_led_since[tv->trump]));
      if (tv->played == 0 && defender && !trumps_in && tv->last_dcl_leader < 4) {
        int total = old_tops_total(tv);
        if (total + tp_get(p, side_of(leader)) > tricks_to_play) rejected = 1;
      }
      if (part().estimate.over_flag && defender && rc == 1 && card_suit(last) != tv->trump) {
        int dcl = tv->declarer, dummy = partner_of(dcl), ls = card_suit(last);
        int sum = cnt(dcl, ls, EC_I) + cnt(dcl, ls, EC_R) + cnt(dummy, ls, EC_I) + cnt(dummy, ls, EC_R);
        if (sum == 0) rejected = 1;
      }
    }
    if (!rejected) add_trick_estimates(get_estimate_sum(), &part().estimate);
  }
  for (int suit = 3; suit >= 0; suit--) {
    byte* req = suit_scenarios(suit).flags;
    memset(req, 0, 10);
    req[1] = (byte)leader;
    for (int side = 0; side < 2; side++) {
      byte v = (!rc || exact) ? 1 : 2;
      if (!exact && suit == tv->trump && tp_get(trumps, side) >= 2) v = 1;
      req[2 + side] = v;
      req[4 + side] = (byte)((part().estimate.need[side] > 0 ? 8 : 0) + (part().estimate.need[side + 2] > 0 ? 16 : 0));
    }
    if (!exact) {
      const suit_state* T = tv->trump <= 3 ? state_of(tv->trump) : nullptr;
      for (int q = 0; q < 4; q++) {
        byte v = part().estimate.count[q][suit][EC_SIX] == 0 ? 1 : 0;
        if (part().estimate.trumps_present && suit != tv->trump && T && T->longest == q &&
            T->hold[q].count != T->hold[partner_of(q)].count)
          v = 0;
        req[6 + q] = v;
      }
      byte flags[2] = {0, 0};
      mark_prefer_win(flags, suit);
      req[4] = (byte)(req[4] | flags[0]);
      req[5] = (byte)(req[5] | flags[1]);
    }
    suit_branches(suit).open_tricks = part().estimate.open_tricks;
  }
  for (int suit = 0; suit < 4; suit++)
    for (int k = 0; k < 4; k++) memcpy(suit_branches(suit).requests[k], suit_scenarios(k).flags, 10);
  return rejected;
}

void add_trick_estimates(trick_estimate_table* sum, const trick_estimate_table* deal) {
  for (int q = 0; q < 4; q++) {
    for (int suit = 0; suit < 4; suit++)
      for (int k = 0; k < 6; k++) sum->count[q][suit][k] = (int16_t)(sum->count[q][suit][k] + deal->count[q][suit][k]);
    for (int k = 0; k < 3; k++) sum->te[q][k] = (int16_t)(sum->te[q][k] + deal->te[q][k]);
    sum->ruff_plus[q] = (int16_t)(sum->ruff_plus[q] + deal->ruff_plus[q]);
    sum->ruff_trumps[q] = (int16_t)(sum->ruff_trumps[q] + deal->ruff_trumps[q]);
    for (int suit = 0; suit < 4; suit++)
      sum->max_ruffs[q][suit] = (int16_t)(sum->max_ruffs[q][suit] + deal->max_ruffs[q][suit]);
    sum->tops_i[q] = (int16_t)(sum->tops_i[q] + deal->tops_i[q]);
    sum->tops_a[q] = (int16_t)(sum->tops_a[q] + deal->tops_a[q]);
  }
}

void add_trick_estimates_r(trick_estimate_table* sum, const r_estimate_table* deal) {
  for (int q = 0; q < 4; q++) {
    for (int suit = 0; suit < 4; suit++)
      for (int k = 0; k < 6; k++) sum->count[q][suit][k] = (int16_t)(sum->count[q][suit][k] + deal->count[q][suit][k]);
    sum->tops_i[q] = (int16_t)(sum->tops_i[q] + deal->tops[q]);
    sum->tops_a[q] = (int16_t)(sum->tops_a[q] + deal->entries[q]);
    if (deal->trump <= 3) sum->tops_i[q] = (int16_t)(sum->tops_i[q] + deal->count[q][deal->trump][0]);
  }
}

void log_trick_counts(int channel, int seat, const int16_t* c) {
  if (!is_log_channel_on(channel)) return;
  if (!c[0] && !c[1] && !c[2] && !c[3] && !c[4]) return;
  log_message(channel, "%c i%d r%d an%d al%d ap%d ", seat_letter(seat), c[0], c[1], c[2], c[3], c[4]);
}

void log_suit_trick_counts(int channel, const trick_estimate_table* t, int with_trumps) {
  if (!is_log_channel_on(channel)) return;
  const char* ind = get_trace_indent();
  for (int suit = 3; suit >= 0; suit--) {
    log_message(channel, "%sT-%s: ", ind, get_strain_text(suit));
    for (int q = 0; q < 4; q++) log_trick_counts(channel, q, t->count[q][suit]);
    log_message(channel, "\n");
  }
  log_message(channel, "%stops:", ind);
  for (int q = 0; q < 4; q++) log_message(channel, " %c i %d a %d ", seat_letter(q), t->tops_i[q], t->tops_a[q]);
  log_message(channel, "\n");
  if (!with_trumps) return;
  log_message(channel, "%s- trumps:\n", ind);
  for (int q = 0; q < 4; q++) {
    log_message(channel, " %c: TE(a) ", seat_letter(q));
    int16_t te[5] = {0, 0, t->te[q][0], t->te[q][1], t->te[q][2]};
    log_trick_counts(channel, q, te);
    log_message(channel, " - ruff: plus %d max ", t->ruff_plus[q]);
    for (int suit = 3; suit >= 0; suit--) log_message(channel, " %s %d ", get_strain_text(suit), t->max_ruffs[q][suit]);
    log_message(channel, "\n");
  }
  for (int side = 0; side < 2; side++) {
    log_message(channel, "%s: ", side_name(side));
    log_message(channel, " view %d, tricks %d, can_draw %d (all %d), ruffs_after %d\n", t->view[side],
                t->trump_tricks[side], t->can_draw[side], t->draw_all[side], t->ruffs_after[side]);
    log_message(channel, " before opp: ");
    for (int suit = 3; suit >= 0; suit--) log_message(channel, " %s %d ", get_strain_text(suit), t->before_opp[side][suit]);
    log_message(channel, "\n");
  }
  log_message(channel, " delta-tricks %d  ruffs %d  avoid %d should %d now %d weak %d\n", t->delta_tricks,
              t->ruffs, t->avoid, t->should, t->now, t->weak);
}
