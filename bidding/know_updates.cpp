/*
 * Writes what a call showed into the active viewpoint's two records of a player, the mirror record
 * and the best one. Each setter opens a frame, which supplies the records, the certainty and the
 * stamp, and leaves the best record alone when the frame is marked own. Setters that add to a
 * value or copy it do the mirror record first, because the best record may take over its result.
 * The ace, king and key-card answers end in set_know_points, so a changed honour count also moves
 * the points. Control and penalty statements draw further conclusions about cards, lengths and the
 * scene.
 */
#include "bidding/know_updates.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"

namespace {

// One update: the player's two records, the certainty to write and whether
// only the mirror record changes.
struct frame {
  player_know* best;
  player_know* mirr;
  int cert;
  // When true the best record must not be written, though it may still be read.
  bool own;
  int16_t stamp;
};

// On false the frame is not filled, so a caller has to leave at once.
bool open_frame(int player, frame* f) {
  if (player < 0 || player > 3 || !know_blocks_allocated()) return false;
  begin_player_update(player, &f->best, &f->mirr, &f->cert, &f->own);
  f->stamp = (int16_t)get_know_stamp();
  return true;
}

// The card conclusions of a control shown in suit (the conclusions' suit
// argument may name another suit, as the cue-bid's skip suit does): the
// player's entry of the record, the partner's mirror entry and the
// viewpoint's own entry in the same block.
void control_conclusions(int suit, int entry, int player, bool best, int value) {
  // Partner's entry comes from the mirror block even when the best record is updated; the
  // viewpoint's own entry comes from the block being updated.
  player_know* best_block;
  player_know* mirr_block;
  get_view_blocks(&best_block, &mirr_block);
  player_know* block = best ? best_block : mirr_block;
  int v = get_know_viewpoint();
  apply_control_shown(suit, &block[player].suits[entry], &mirr_block[partner_of(player)].suits[entry],
                      &block[v].suits[entry], value);
}

// Each confirmation adds 6 and stops at 255, since a wrap to a small number would turn a certain
// value into an unknown one.
inline byte raised(byte c) { return (byte)(c + 6 > 255 ? 255 : c + 6); }
inline int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The first statement of a value on a side sets the flag.
int16_t first_flag(int player, bool first, int16_t old, bool partner_flag) {
  // The flag goes on only if partner's is not set yet; this never takes it off again.
  if (first && !partner_flag) return 1;
  (void)player;
  return old;
}

// Whether the last call is a one-level bid in diamonds, hearts or spades two
// places after the first call that is not a pass, with a pass or double
// between (an overcall on the opening).
bool is_direct_overcall(int last) {
  int first = -1;
  for (int i = 0; i <= last; i++)
    if (call_strain(get_call(i)) != STRAIN_PASS) {
      first = i;
      break;
    }
  // With the calls pass, one club, pass, one heart, first is 1 and last is 3, so the test holds.
  if (first < 0 || first + 2 != last) return false;
  int between = call_strain(get_call(first + 1));
  int h = get_call(last);
  return (between == STRAIN_PASS || between == STRAIN_DOUBLE) && call_level(h) == 1 &&
         call_strain(h) >= DIAMONDS && call_strain(h) <= SPADES;
}

bool is_opening(int last) {
  for (int i = 0; i < last; i++)
    if (call_strain(get_call(i)) != STRAIN_PASS) return false;
  return call_level(get_call(last)) == 1;
}

// Softens a jump in the best record when an opponent of the viewpoint makes an early direct
// overcall without an alert. A third of the way back to the old value is kept: old 70 and new 130
// give 130 - 20 = 110. Changes of up to one point pass unaltered.
int points_correction(int player, int value, int old) {
  int v = get_know_viewpoint();
  int last = get_last_call_index();
  if (abs(old - value) <= 10 || (player != ((v + 1) & 3) && player != ((v + 3) & 3)) || last > 6 || last < 0)
    return value;
  int h = get_call(last);
  if (!is_direct_overcall(last) || is_call_alerted(last)) return value;
  int corrected = value + (old - value) / 3;
  log_message(LOG_BID_PROT, " x! %c (%c) know-best, bid:%s - points %d changed to %d\n", seat_letter(player),
              seat_letter(v), get_call_text(h, 'q'), value, corrected);
  return corrected;
}

// Lengthens the expected suit when the viewpoint itself is short there, since the cards must then
// lie with the others. It works for a one-level opening or direct overcall among the first seven
// calls, and the player serves only the log.
int length_correction(int player, int suit, int value) {
  int last = get_last_call_index();
  if (last > 6 || last < 0) return value;
  int v = get_know_viewpoint();
  int own = get_best_know(v, v)->suits[suit].exp_len;
  int h = get_call(last);
  int corrected = value;
  // With two own cards a value below 45 becomes 45; with one or none anything below 50 becomes 50.
  auto minor_rule = [&](int val) {
    int t = (own == 20 && val < 45) ? 45 : val;
    return (t < 50 && own <= 10) ? 50 : t;
  };
  if (is_opening(last)) {
    if (suit <= DIAMONDS) corrected = minor_rule(value);
    else if (own <= 10) corrected = value >= 50 && value <= 54 ? 55 : value < 50 ? 50 : value;
  } else if (is_direct_overcall(last)) {
    corrected = minor_rule(value);
  }
  if (corrected != value)
    log_message(LOG_BID_PROT, " x! %c (%c) know-best s:%c, bid:%s - length %d changed to %d\n",
                seat_letter(player), seat_letter(v), get_strain_text(suit)[0], get_call_text(h, 'q'), value,
                corrected);
  return corrected;
}

// Moves the suit's point range when partner's expected length has changed since the last visit.
// From 30 to 40 the maximum rises by 20, up to 500; from 40 to 30 the minimum rises by 20. The new
// length is stored, so a second call with the same values changes nothing.
void partner_adjust(suit_know& s, int pmin, int pexp) {
  s.partner_range[0] = (int16_t)pmin;
  int delta = pexp - s.partner_range[1];
  s.partner_range[1] = (int16_t)pexp;
  if (delta > 0) s.range_max = (int16_t)(s.range_max + 2 * delta > 500 ? 500 : s.range_max + 2 * delta);
  else if (delta < 0) s.range_min = (int16_t)(s.range_min + 2 * -delta);
}

// The ace count an ambiguous answer stands for, from the points shown by the
// player (P) and its partner (Q); limit is the count of the whole pack.
int pick_ace_count(int player, int n, int alt, int P, int Q, int own, int limit) {
  if (n == alt) return n;
  int v = get_know_viewpoint();
  bool one_side = (player & 1) == (v & 1);
  // The alternative must leave room for the viewpoint's own aces. For an opponent who would then
  // hold all the rest, partner must show less than 11 points; a count of four needs more than 15
  // points and at least 2 more than partner, so 160 against 130 passes.
  bool choose = (player == v || alt + own <= limit) && (one_side || alt + own != limit || Q < 110) &&
                (alt < 40 || (P > 150 && Q + 20 < P));
  if (!choose) return n;
  // Compares the points with 5 per ace for the alternative, and with 5 per ace plus 4 for the
  // first count. With n 10, alt 40 and P 160 the distances are 40 and 70, so the alternative wins.
  bool fit = abs(P - 5 * alt) < abs(P - 5 * n - 40);
  if (n != 0) return fit ? alt : n;
  // Starting from no aces, a partner stronger by 4 points or more keeps it at 0; otherwise 12
  // points or a better fit are enough for the alternative.
  return Q - 40 >= P ? 0 : (P >= 120 || fit) ? alt : 0;
}

}  // namespace

// 255 marks an empty call. The notrump range starts inverted, 400 to 0, and the two-notrump value
// at 400, so the first statement replaces them.
void reset_open_ovc_info(open_ovc_info* info) {
  for (ovc_entry& e : info->ovc) e = ovc_entry{255, 0, 0, 0};
  info->no_nt_from = 400;
  info->no_nt_to = 0;
  info->no_nt_strain = 0;
  info->no_2nt = 400;
  info->open_call = 255;
  info->open_position = 0;
}

// Sets the expected points, or shifts them when add is true. The fine value is kept at ten times
// the scale, and the plain points field changes only on a shift.
void set_know_points(int player, int value, bool first, bool add) {
  frame f;
  if (!open_frame(player, &f)) return;
  const player_know* partner = get_mirr_record(get_know_viewpoint(), partner_of(player));
  player_know& m = *f.mirr;
  m.dyn_stamp = f.stamp;
  if (add) {
    m.dyn_points = (int16_t)(m.dyn_points + value);
    m.dyn_points_fine = (int16_t)(m.dyn_points_fine + 10 * value);
    m.points = (int16_t)(m.points + value);
    m.dyn_cert = raised(m.dyn_cert);
    m.points_cert = raised(m.points_cert);
  } else {
    m.dyn_points = (int16_t)value;
    m.dyn_points_fine = (int16_t)(10 * value);
    m.dyn_cert = (byte)f.cert;
    m.dyn_flag = first_flag(player, first, m.dyn_flag, partner->dyn_flag != 0);
  }
  if (f.own) return;
  player_know& b = *f.best;
  b.dyn_stamp = f.stamp;
  if (add) {
    // The mirror's certainty has just been raised. Below 80 both records move by the same amount
    // and keep their difference; from 80 on, as when 74 becomes 80, the best record takes over the
    // mirror's values.
    if (m.dyn_cert < CERT_KNOWN) {
      b.dyn_points = (int16_t)(b.dyn_points + value);
      b.dyn_points_fine = (int16_t)(b.dyn_points_fine + 10 * value);
      b.points = (int16_t)(b.points + value);
    } else {
      b.dyn_points = m.dyn_points;
      b.dyn_points_fine = m.dyn_points_fine;
      b.points = m.points;
    }
    b.dyn_cert = raised(b.dyn_cert);
    b.points_cert = raised(b.points_cert);
  } else {
    // Only the best record gets the correction, measured against its own earlier value; the mirror
    // keeps what the call said.
    int v = points_correction(player, value, b.dyn_points);
    b.dyn_points = (int16_t)v;
    b.dyn_points_fine = (int16_t)(10 * v);
    b.dyn_cert = (byte)f.cert;
    b.dyn_flag = first_flag(player, first, b.dyn_flag, partner->dyn_flag != 0);
  }
}

void raise_know_min_points(int player, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r || !(r->min_points < value || force)) continue;
    r->min_points_stamp = f.stamp;
    // A minimum above the maximum stops there: with a maximum of 150, a value of 170 gives 150. A
    // forced value is written as it is and may also lower the minimum.
    r->min_points = (int16_t)(force || value <= r->max_points ? value : r->max_points);
  }
}

void lower_know_max_points(int player, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    // A record whose minimum is above its maximum accepts any value, even a higher one, as its old
    // maximum cannot be right.
    if (!r || !(r->max_points > value || r->min_points > r->max_points || force)) continue;
    r->max_points_stamp = f.stamp;
    r->max_points = (int16_t)value;
  }
}

// Changes the expected honour points of a suit and scales the chances of its jack to ace along
// with them. On a shift the best record copies the mirror's result, so the order of the loop
// matters.
void set_know_suit_hcp(int player, int suit, int value, bool add) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  suit_know& ms = f.mirr->suits[suit];
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    int old = s.suit_dyn_points;
    s.dyn_stamp = f.stamp;
    if (add) {
      if (r == f.mirr) {
        s.suit_dyn_points = (int16_t)(s.suit_dyn_points + value);
        s.suit_dyn_fine = (int16_t)(s.suit_dyn_fine + 10 * value);
        s.suit_points = (int16_t)(s.suit_points + value);
      } else {
        s.suit_dyn_points = ms.suit_dyn_points;
        s.suit_dyn_fine = ms.suit_dyn_fine;
        s.suit_points = ms.suit_points;
      }
      s.dyn_cert = raised(s.dyn_cert);
      s.points_cert = raised(s.points_cert);
    } else {
      s.suit_dyn_points = (int16_t)value;
      s.suit_dyn_fine = (int16_t)(10 * value);
      // A value between 11 and 89 just confirms, while one near 0 or 100 takes the certainty of
      // the call.
      s.dyn_cert = (value >= 11 && value <= 89) ? raised(s.dyn_cert) : (byte)f.cert;
    }
    s.suit_dyn_points = (int16_t)clampi(s.suit_dyn_points, 0, 100);
    s.suit_dyn_fine = (int16_t)clampi(s.suit_dyn_fine, 0, 1000);
    // One tenth of a point is worth one per cent: from 30 to 50 the ratio is 120, and a chance of
    // 40 becomes 48.
    int ratio = s.suit_dyn_points - old + 100;
    for (int rank = 9; rank <= 12; rank++) {
      int p = s.card_prob[rank];
      // Chances below 2 or above 98 are settled cards and stay; the others are kept within 2 to
      // 98, so scaling never settles a card.
      if (p < 2 || p > 98) continue;
      int np = p * ratio > 9749 ? 98 : (p * ratio + 50) / 100;
      s.card_prob[rank] = (byte)(np < 2 ? 2 : np);
    }
  }
}

void set_know_total_points(int player, int strain, int value, bool first, bool add) {
  frame f;
  if (strain < 0 || strain > 4 || !open_frame(player, &f)) return;
  const player_know* partner = get_mirr_record(get_know_viewpoint(), partner_of(player));
  int pmin = strain < 4 ? partner->suits[strain].min_len : 0;
  int pexp = strain < 4 ? partner->suits[strain].exp_len : 0;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    r->total_stamp = f.stamp;
    if (add) {
      // A shift starts from the notrump sum, from the total already stated for this strain, or
      // else from the suit's estimate. The stored strain is therefore overwritten only further
      // down.
      int base = strain == 4 ? r->nt_sum
                 : (r->total_set && r->total_strain == strain) ? r->total_points
                                                               : r->suits[strain].total_points;
      // The best record takes the mirror's new total, which needs the mirror to be done first.
      r->total_points = (int16_t)(r == f.mirr ? base + value : f.mirr->total_points);
      // Below 40 no total has been graded yet, so the certainty of the points serves as the start.
      int c = r->total_cert < CERT_GUESS ? r->dyn_cert : r->total_cert;
      r->total_cert = raised((byte)c);
    } else {
      r->total_points = (int16_t)value;
      r->total_cert = (byte)f.cert;
      r->total_flag = first_flag(player, first, r->total_flag, partner->total_flag != 0);
    }
    r->total_strain = (int16_t)strain;
    r->total_set = 1;
    if (strain < 4) partner_adjust(r->suits[strain], pmin, pexp);
  }
}

void raise_know_total_min(int player, int strain, int value, bool force) {
  frame f;
  if (strain < 0 || strain > 4 || !open_frame(player, &f)) return;
  const player_know* partner = get_mirr_record(get_know_viewpoint(), partner_of(player));
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    if (strain == 4) {
      if (!(r->total_min < value || force)) continue;
      // Flags 2 and 8 go with the minimum. They survive a rise of up to half a point and are
      // cleared by a larger or forced one.
      if (value - r->total_min > 5 || force) r->strictness = (int16_t)(r->strictness & ~(2 | 8));
      r->total_min_stamp = f.stamp;
      r->total_min = (int16_t)value;
    } else {
      suit_know& s = r->suits[strain];
      // Comes before the comparison, because it can lift the minimum itself: 100 may become 120,
      // and a value of 115 then no longer raises it.
      partner_adjust(s, partner->suits[strain].min_len, partner->suits[strain].exp_len);
      if (!(s.range_min < value || force)) continue;
      if (value - s.range_min > 5 || force) s.strictness = (byte)(s.strictness & ~(2 | 8));
      s.range_min_stamp = f.stamp;
      s.range_min = (int16_t)value;
    }
  }
}

void lower_know_total_max(int player, int strain, int value, bool force) {
  frame f;
  if (strain < 0 || strain > 4 || !open_frame(player, &f)) return;
  const player_know* partner = get_mirr_record(get_know_viewpoint(), partner_of(player));
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    // The pointers let notrump, kept in the record, and a suit, kept in its entry, share the steps
    // below.
    int16_t *mx, *mn, *st;
    if (strain == 4) {
      mx = &r->total_max;
      mn = &r->total_min;
      st = &r->total_max_stamp;
    } else {
      suit_know& s = r->suits[strain];
      partner_adjust(s, partner->suits[strain].min_len, partner->suits[strain].exp_len);
      mx = &s.range_max;
      mn = &s.range_min;
      st = &s.range_max_stamp;
    }
    // Accepts a lower value, or any value when the bounds contradict each other. Unless forced the
    // result stops at the minimum: with a minimum of 120, a value of 100 gives 120.
    if (!(value < *mx || *mx < *mn || force)) continue;
    if (*mx - value > 5 || force) {
      // Flags 4 and 16 go with the maximum, as 2 and 8 do with the minimum.
      if (strain == 4) r->strictness = (int16_t)(r->strictness & ~(4 | 16));
      else r->suits[strain].strictness = (byte)(r->suits[strain].strictness & ~(4 | 16));
    }
    *st = f.stamp;
    *mx = (int16_t)(force || value >= *mn ? value : *mn);
  }
}

// The range grows at either end and does not shrink without force. The strain is that of the
// latest statement, even if neither end moved.
void widen_know_no_nt(int player, int low, int high, int strain, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    if (low < r->ovc.no_nt_from || force) r->ovc.no_nt_from = (int16_t)low;
    if (high > r->ovc.no_nt_to || force) r->ovc.no_nt_to = (int16_t)high;
    r->ovc.no_nt_strain = (int16_t)strain;
  }
}

void lower_know_no_2nt(int player, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best})
    if (r && (value < r->ovc.no_2nt || force)) r->ovc.no_2nt = (int16_t)value;
}

// Works on the expected length alone; minimum and maximum have their own setters and are not
// compared here.
void set_know_length(int player, int suit, int value, bool add) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  suit_know& m = f.mirr->suits[suit];
  m.exp_len_stamp = f.stamp;
  if (add) {
    m.exp_len = (int16_t)(m.exp_len + value);
    m.len_cert = raised(m.len_cert);
  } else {
    m.exp_len = (int16_t)value;
    m.len_cert = (byte)f.cert;
  }
  if (f.own) return;
  suit_know& b = f.best->suits[suit];
  b.exp_len_stamp = f.stamp;
  if (add) {
    // The same rule as for points: shift both while the mirror is below 80, then copy the mirror.
    b.exp_len = m.len_cert < CERT_KNOWN ? (int16_t)(b.exp_len + value) : m.exp_len;
    b.len_cert = raised(b.len_cert);
  } else {
    // The correction for the viewpoint's own shortness touches the best record only.
    b.exp_len = (int16_t)length_correction(player, suit, value);
    b.len_cert = (byte)f.cert;
  }
}

// Forgets the bounds, so the suit may have 0 to 13 cards again, and leaves a mere guess as the
// expected length.
void set_know_length_open(int player, int suit, int value) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    s.exp_len_stamp = s.min_len_stamp = s.max_len_stamp = f.stamp;
    s.min_len = 0;
    s.max_len = 130;
    s.exp_len = (int16_t)value;
    // Keeps the knowledge step but drops the grade: 123 becomes 3 + 40 = 43.
    s.len_cert = (byte)(f.cert % 40 + CERT_GUESS);
  }
}

void raise_know_length_min(int player, int suit, int value, bool force, bool keep_sum) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    if (!(s.min_len < value || force)) continue;
    // Written before the sum is taken, since the sum includes this suit.
    s.min_len = (int16_t)value;
    s.min_len_stamp = f.stamp;
    if (!keep_sum) continue;
    int sum = 0;
    for (const suit_know& t : r->suits) sum += t.min_len;
    // The four minimums may not pass 13 cards, and this suit alone gives way: with 120 in the
    // others and a value of 20 the sum is 140, so 10 remains, and never less than 0.
    if (sum > 130) s.min_len = (int16_t)(s.min_len - (sum - 130) > 0 ? s.min_len - (sum - 130) : 0);
  }
}

void lower_know_length_max(int player, int suit, int value, bool force, bool keep_sum) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  for (player_know* r : {f.mirr, f.own ? nullptr : f.best}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    if (!(s.max_len > value || force)) continue;
    s.max_len = (int16_t)value;
    s.max_len_stamp = f.stamp;
    if (!keep_sum) continue;
    int sum = 0;
    for (const suit_know& t : r->suits) sum += t.max_len;
    // The four maximums must allow 13 cards: with 90 in the others and a value of 20 the sum is
    // 110, so the maximum goes back up to 40.
    if (sum < 130) s.max_len = (int16_t)(s.max_len + 130 - sum);
  }
}

// Sets the expected lengths only, so bounds stated earlier remain. The order of the arguments is
// spades down to clubs.
void set_know_pattern(int player, int spades, int hearts, int diamonds, int clubs) {
  set_know_length(player, SPADES, spades, false);
  set_know_length(player, HEARTS, hearts, false);
  set_know_length(player, DIAMONDS, diamonds, false);
  set_know_length(player, CLUBS, clubs, false);
}

// Notes that the player holds between low and high cards of the given rank or higher, in tenths,
// and then spreads this over the single cards and the suit's points.
void set_know_honours(int player, int suit, int rank, int low, int high) {
  frame f;
  if (rank < 7 || rank > 12 || low < 0 || low > high || suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    s.honour_stamp = f.stamp;
    s.honour_min = (int16_t)low;
    s.honour_max = (int16_t)high;
    s.honour = (byte)rank;
    s.honour_cert = (byte)f.cert;
  }
  // The best record is the base for the chances, even when the frame lets only the mirror change.
  const suit_know& bs = f.best->suits[suit];
  int i = 0;
  // Cards below 10 per cent are treated as absent and do not share in the count; if none is left
  // there is nothing to spread.
  for (int k = 12; k >= rank; k--)
    if (bs.card_prob[k] > 9) i++;
  if (i == 0) return;
  // The count becomes a chance per card: one to two cards among two candidates give bounds of 50
  // and 100 per cent.
  int lo = low * 10 / i, hi = high * 10 / i;
  if (lo > 100) lo = 100;
  int sum = 0;
  int old_points = bs.suit_dyn_points;
  for (int k = 12; k >= rank; k--) {
    int p = bs.card_prob[k];
    if (p < 10) continue;
    int np = p < lo ? lo : p;
    if (np > hi) np = hi;
    if (np == p) continue;
    // Per cent times hundredths of a point, so dividing by 1000 gives tenths. An ace going from 20
    // to 50 adds 30 * 420 = 12600, which rounds to 13.
    sum += (np - p) * kHonourWeight[k];
    set_know_card_prob(player, suit, k, np);
  }
  // Called last, as it also rescales the chances that are still open.
  if (sum != 0) set_know_suit_hcp(player, suit, old_points + (sum + 500) / 1000, false);
}

void set_know_card_prob(int player, int suit, int rank, int value) {
  frame f;
  if (value > 200 || suit < 0 || suit > 3 || rank < 0 || rank > 12 || !open_frame(player, &f)) return;
  // Values from 101 to 200 are taken as full certainty; above 200 the call was refused already.
  if (value > 100) value = 100;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    s.card_stamp = f.stamp;
    s.card_prob[rank] = (byte)value;
    // An ace that is at least even also sets the control: 100 per cent gives 20 and 75 per cent
    // gives 15.
    if (rank == 12 && value >= 50) {
      s.controls = (byte)((value * 20 + 50) / 100);
      s.controls_cert = (byte)f.cert;
    }
  }
}

// Notes an answer with two possible counts, n or alt in tenths, picks the likelier one and passes
// the difference on to the points.
void set_know_aces_kings(int player, int kind, int n, int alt, int minus_suit) {
  if (kind != 12 && kind != 11) {
    // For another kind a shift by 0 still renews the stamp and raises the certainty.
    set_know_points(player, 0, false, true);
    return;
  }
  frame f;
  if (!open_frame(player, &f)) return;
  int v = get_know_viewpoint();
  bool aces = kind == 12;
  player_know& m = *f.mirr;
  player_know& b = *f.best;
  honour_response& mr = aces ? m.ace_response : m.king_response;
  mr.count = (uint16_t)n;
  mr.alt_count = (uint16_t)alt;
  if (minus_suit >= 0 && minus_suit <= 3) mr.minus_suit = (byte)minus_suit;
  (aces ? m.ace_response_stamp : m.king_response_stamp) = f.stamp;
  (aces ? m.ace_response_cert : m.king_response_cert) = (byte)f.cert;
  int P = m.dyn_points, Q = get_mirr_record(v, partner_of(player))->dyn_points;
  const player_know* own = get_best_know(v, v);
  int g;
  if (!aces) {
    // The lower reading of the kings stays when partner is stronger, or when the alternative and
    // the viewpoint's own kings would make more than four.
    g = (P < Q || (player != v && alt + own->kings > 40)) ? n : alt;
  } else {
    g = pick_ace_count(player, n, alt, P, Q, own->aces, 40);
  }
  byte& mcount = aces ? m.aces : m.kings;
  byte& bcount = aces ? b.aces : b.kings;
  int delta;
  // For the own hand in mode 0 the true count is known, so the mirror takes it over and the points
  // do not move.
  if (f.own && get_bid_calc_mode() == 0) {
    mcount = bcount;
    delta = 0;
  } else {
    mcount = (byte)g;
    delta = g - bcount;
    // In other modes the best record keeps its count, though the difference is still measured
    // against it.
    if (get_bid_calc_mode() == 0) {
      bcount = (byte)g;
      (aces ? b.aces_cert : b.kings_cert) = (byte)f.cert;
      (aces ? b.ace_response_stamp : b.king_response_stamp) = f.stamp;
      (aces ? b.ace_response : b.king_response) = mr;
      (aces ? b.ace_response_cert : b.king_response_cert) = (byte)f.cert;
    }
  }
  (aces ? m.aces_cert : m.kings_cert) = (byte)f.cert;
  // An ace more, delta 10, gives 420 * 10 / 300 = 14 tenths; a king more gives 10.
  set_know_points(player, (aces ? 420 : 300) * delta / 300, false, true);
}

void raise_know_controls_min(int player, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr})
    if (r && (value > r->controls_min || force)) {
      r->controls_min = (byte)value;
      r->controls_min_stamp = f.stamp;
    }
}

void lower_know_controls_max(int player, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr})
    if (r && (value < r->controls_max || force)) {
      r->controls_max = (byte)value;
      r->controls_max_stamp = f.stamp;
    }
}

void raise_know_min_ctrls(int player, int strain, int value, bool force) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr})
    if (r && strain == r->total_strain && (value > r->min_ctrls || force)) {
      r->min_ctrls = (byte)value;
      r->min_ctrls_stamp = f.stamp;
    }
}

static void set_alt(int player, int which, int flag) {
  frame f;
  if (!open_frame(player, &f)) return;
  // Replaces the earlier value without comparing; the index tells the first from the second
  // alternative.
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    r->alt_value[which] = (byte)flag;
    r->alt_cert[which] = (byte)f.cert;
    r->alt_stamp[which] = f.stamp;
  }
}

void set_know_first_alt(int player, int flag) { set_alt(player, 0, flag); }
void set_know_second_alt(int player, int flag) { set_alt(player, 1, flag); }

void set_know_control(int player, int suit, int kind) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  // Kind 1 is worth 20 and kind 2 is worth 15; any other kind denies a control, from which
  // control_conclusions then draws low ace and king chances.
  int value = kind == 1 ? 20 : kind == 2 ? 15 : 0;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    s.controls_stamp = f.stamp;
    s.controls = (byte)value;
    s.controls_cert = (byte)f.cert;
    control_conclusions(suit, suit, player, r == f.best, value);
  }
}

void set_know_open_call(int player, int call, int position) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr})
    if (r) {
      r->ovc.open_call = (int16_t)call;
      r->ovc.open_position = (int16_t)position;
    }
}

void set_know_overcall(int player, int call, int rho_call, int lho_call, int position) {
  frame f;
  if (!open_frame(player, &f)) return;
  // Entry 0 is the overcall made, so a later one replaces it.
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr})
    if (r) r->ovc.ovc[0] = ovc_entry{(int16_t)call, (int16_t)rho_call, (int16_t)lho_call, (int16_t)position};
}

void add_know_no_overcall(int player, int call, int rho_call, int lho_call, int position) {
  frame f;
  if (!open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    // Takes the first empty entry from 1 to 4; once all four are filled a further one is dropped.
    for (int i = 1; i < 5; i++) {
      if (r->ovc.ovc[i].call != 255) continue;
      r->ovc.ovc[i] = ovc_entry{(int16_t)call, (int16_t)rho_call, (int16_t)lho_call, (int16_t)position};
      break;
    }
  }
}

// Stores a stopper grade. A comma stands for a penalty double, whose grade is worked out from the
// level and the opponents' lengths.
void set_know_stopper(int player, int suit, int grade, bool force) {
  frame f;
  if (suit < 0 || suit > 3 || !open_frame(player, &f)) return;
  bool penalty = grade == ',';
  if (penalty) {
    int e = get_level_at_turn(player);
    player_know* mirr_block;
    get_view_blocks(nullptr, &mirr_block);
    int lh = mirr_block[(player + 1) & 3].suits[suit].exp_len;
    int rh = mirr_block[(player + 3) & 3].suits[suit].exp_len;
    // Two or more expected cards extra on one side shift the grade: at level 4 it is 80 when even,
    // 81 when the player at +3 is longer and 82 when the one at +1 is.
    grade = rh >= lh + 20 ? 121 - 10 * e : lh >= rh + 20 ? 122 - 10 * e : 120 - 10 * e;
  }
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    suit_know& s = r->suits[suit];
    // A grade of 40 is not weakened to 38, 30 is not changed to 32, and from 50 up the grade stays
    // unless forced.
    if (!force && ((s.stopper == 40 && grade == 38) || (s.stopper == 30 && grade == 32) || s.stopper >= 50))
      continue;
    s.stopper_stamp = f.stamp;
    s.stopper = (byte)grade;
    // A record keeps its first penalty scene. The scene shows the mirror block in both cases,
    // while the pointer goes into the block that r belongs to.
    if (penalty && r->penalty_suit == 255) {
      player_know* best_block;
      player_know* mirr_block;
      get_view_blocks(&best_block, &mirr_block);
      record_penalty_scene(player, suit, r == f.best ? best_block : mirr_block, mirr_block);
    }
  }
}

void set_know_range_flags(int player, int strain, int flags) {
  frame f;
  if (strain < 0 || strain > 4 || !open_frame(player, &f)) return;
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    // Flags gather over several calls; passing 0 clears them all.
    if (strain == 4) r->strictness = (int16_t)(flags == 0 ? 0 : r->strictness | flags);
    else r->suits[strain].strictness = (byte)(flags == 0 ? 0 : r->suits[strain].strictness | flags);
  }
}

// Handles a cue-bid: it shows a control in the cued suit and denies one in the suits passed over
// since the previous cue. The cued suit must lie in 0-3, or the walk below would not end.
void set_know_cue_controls(int player, int skip, int cued, int previous, int kind) {
  frame f;
  if (cued < 0 || cued > 3 || !open_frame(player, &f)) return;
  int v = get_know_viewpoint();
  const suit_know& shown = f.mirr->suits[cued];
  // If partner is the viewpoint, its mirror record is read instead of its best record.
  const player_know* partner = partner_of(player) == v ? get_mirr_record(v, v) : get_best_know(v, partner_of(player));
  int value = 10;
  if (kind == 1) {
    value = 20;
  } else if (kind == 2) {
    // Kind 2 counts as a first control when this player or partner has already shown one there
    // with a certainty of 80 or more. It is read before the loop overwrites the entry.
    bool first = (shown.controls > 9 && shown.controls_cert > 79) ||
                 (partner->suits[cued].controls > 9 && partner->suits[cued].controls_cert >= 80);
    value = first ? 20 : 15;
  }
  for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
    if (!r) continue;
    suit_know& s = r->suits[cued];
    s.controls_stamp = f.stamp;
    s.controls = (byte)value;
    s.controls_cert = (byte)f.cert;
    control_conclusions(skip, cued, player, r == f.best, value);
  }
  const player_know* partner_mirr = get_mirr_record(v, partner_of(player));
  // Starts one suit above the previous cue and wraps after spades: previous 1 and cued 0 walk over
  // hearts and spades. If the next suit is the cued one, nothing was passed over.
  int start = (previous < 0 || previous > 2) ? 0 : previous + 1;
  for (int t = start; t != cued; t = (t + 1) & 3) {
    if (t == skip) continue;
    for (player_know* r : {f.own ? nullptr : f.best, f.mirr}) {
      if (!r) continue;
      suit_know& s = r->suits[t];
      // Kept before the new certainty is written, because it decides between a fresh denial and a
      // change to a control already shown.
      int old = s.controls_cert;
      s.controls_cert = (byte)f.cert;
      if (old < CERT_KNOWN) {
        s.controls_stamp = f.stamp;
        s.controls = 0;
        // A major in which partner has four sure cards is exempt: its control is set to 0, but
        // cards and length stay.
        if (t <= DIAMONDS || partner_mirr->suits[t].min_len < 40) {
          s.card_prob[11] = s.card_prob[12] = 1;
          // A void or a singleton would have been a control too, so at least two cards follow.
          if (s.min_len < 20) {
            s.min_len = 20;
            s.min_len_stamp = f.stamp;
          }
          if (s.exp_len < 20) s.exp_len = 20;
        }
      } else if (s.controls == 15) {
        // A control shown earlier as 15 is not withdrawn, only reduced to 10.
        s.controls = 10;
      }
    }
  }
}

// Like set_know_aces_kings, but the answer also counts the next lower honour of the suit plus as a
// key card: its king among aces, its queen among kings. That honour has to be taken out of the
// count again and given its own chance.
void set_know_key_cards(int player, int kind, int n, int alt, int plus, int minus) {
  frame f;
  if (kind < 1 || kind > 12 || plus < 0 || plus > 3) return;
  if ((kind != 12 && kind != 11) || !open_frame(player, &f)) return;
  int v = get_know_viewpoint();
  bool aces = kind == 12;
  int trump_rank = kind - 1, top = aces ? 12 : 11;
  player_know& m = *f.mirr;
  player_know& b = *f.best;
  const player_know* own = get_best_know(v, v);
  int t_best = b.suits[plus].card_prob[trump_rank];
  int t_mirr = m.suits[plus].card_prob[trump_rank];
  int V = own->suits[plus].card_prob[trump_rank];
  // Counted means the extra honour is assumed to be in the player's answer; shown without counted
  // means the viewpoint holds it.
  bool counted, shown, look = true;
  if (player == v) {
    counted = t_mirr >= 40;
    shown = false;
  } else if (V == 100 || V != 0) {
    shown = V == 100;
    counted = false;
    look = false;
  } else if (player == partner_of(v)) {
    shown = counted = true;
  } else {
    shown = false;
    counted = t_best >= 40;
  }
  // One key card may be the extra honour or a top honour. If the viewpoint lacks just one top
  // honour in a suit where the player can have cards, that suit is noted as the other candidate.
  int missing = -1;
  if (look && n == 10 && counted) {
    int found = 0;
    for (int s = 3; s >= 0; s--)
      if (own->suits[s].card_prob[top] <= 49 && m.suits[s].exp_len > 0) {
        missing = s;
        found++;
      }
    if (found != 1) missing = -1;
  }
  // Five key cards are possible, or four when the viewpoint holds the extra honour, because its
  // own ace or king count does not include it.
  int u = shown && !counted ? 40 : 50;
  honour_response& mr = aces ? m.ace_response : m.king_response;
  mr.count = (uint16_t)n;
  mr.alt_count = (uint16_t)alt;
  mr.plus_suit[0] = (byte)plus;
  if (minus >= 0 && minus <= 3) mr.minus_suit = (byte)minus;
  (aces ? m.ace_response_stamp : m.king_response_stamp) = f.stamp;
  (aces ? m.ace_response_cert : m.king_response_cert) = (byte)f.cert;
  int P = m.dyn_points, Q = get_mirr_record(v, partner_of(player))->dyn_points;
  int C;
  if (!aces) {
    C = n;
    int D = alt;
    // A likely king in the excluded suit is added to both readings, as the answer left it out.
    if (minus >= 0 && minus <= 3 && b.suits[minus].card_prob[11] >= 60) {
      C += 10;
      D += 10;
    }
    if (P >= Q && (player == v || u >= D + own->kings)) C = D;
  } else {
    C = n;
    if (n != alt && (player == v || u >= alt + own->aces) &&
        ((player & 1) == (v & 1) || alt + own->aces != u || Q < 110) &&
        pick_ace_count(player, n, alt, P, Q, own->aces, u) == alt)
      C = alt;
  }
  // Takes the extra honour out, so that aces or kings alone are stored: an answer of 20 leaves a
  // count of 10.
  int count = C > 9 && counted ? C - 10 : C;
  byte& mcount = aces ? m.aces : m.kings;
  byte& bcount = aces ? b.aces : b.kings;
  int delta;
  if (f.own && get_bid_calc_mode() == 0) {
    mcount = bcount;
    delta = 0;
  } else {
    delta = count - bcount;
    // With two candidates for one card the stored count is left alone, and only the chances below
    // are changed.
    if (missing < 0) {
      mcount = (byte)count;
      if (get_bid_calc_mode() == 0) {
        bcount = (byte)count;
        (aces ? b.aces_cert : b.kings_cert) = (byte)f.cert;
        (aces ? b.ace_response : b.king_response) = mr;
        (aces ? b.ace_response_cert : b.king_response_cert) = (byte)f.cert;
        (aces ? b.ace_response_stamp : b.king_response_stamp) = f.stamp;
      }
    }
  }
  (aces ? m.aces_cert : m.kings_cert) = (byte)f.cert;
  if (counted) {
    if (f.own && get_bid_calc_mode() == 0) {
      // For the own hand the real chance is copied, so the mirror learns nothing false from the
      // answer.
      m.suits[plus].card_prob[trump_rank] = (byte)t_best;
    } else {
      bool write_best = get_bid_calc_mode() == 0;
      // The mirror is written in every mode, the best record in mode 0 alone.
      auto put = [&](int suit, int rank, int value) {
        m.suits[suit].card_prob[rank] = (byte)value;
        if (write_best) b.suits[suit].card_prob[rank] = (byte)value;
      };
      if (C > 9) {
        // The rise in the chance also counts as honours: from 40 per cent it adds 6, and with a
        // count going from 0 to 10 the delta is 16, worth 22 tenths for aces.
        delta += (100 - t_best) / 10;
        if (missing < 0) {
          int own_count = aces ? own->aces : own->kings;
          // Certain only when this count and the viewpoint's own make up all four top honours.
          put(plus, trump_rank, count + own_count == 40 ? 100 : 95);
        } else {
          // One card for two places, so each gets an even chance.
          put(plus, trump_rank, 50);
          put(missing, top, 50);
        }
      } else {
        put(plus, trump_rank, 0);
        delta -= t_best / 10;
      }
    }
  }
  set_know_points(player, (aces ? 420 : 300) * delta / 300, false, true);
}

// Draws conclusions for a suit entry from a control k in tenths, using partner's entry P and the
// viewpoint's own cards V.
void apply_control_shown(int s, suit_know* X, const suit_know* P, const suit_know* V, int k) {
  if (k == 0) {
    // In a major with four sure cards at partner a denied control proves nothing, so the entry is
    // left as it is.
    if ((s == HEARTS || s == SPADES) && P->min_len >= 40) return;
    X->card_prob[12] = X->card_prob[11] = 1;
    // Neither void nor singleton is possible without a control, hence at least two cards.
    if (X->min_len < 20) {
      X->min_len = 20;
      X->min_len_stamp = (int16_t)get_know_stamp();
    }
    if (X->exp_len < 20) X->exp_len = 20;
    return;
  }
  // A card the viewpoint has itself cannot be the player's control, which leaves shortness or the
  // other honour.
  bool own_ace = V->card_prob[12] >= 90, own_king = V->card_prob[11] >= 90;
  if (own_ace) {
    // A first control without the ace means a void, provided no card in the suit is sure; every
    // card then gets the lowest chance.
    if (k == 20 && X->min_len == 0) {
      X->max_len = 0;
      X->max_len_stamp = (int16_t)get_know_stamp();
      X->exp_len = 0;
      memset(X->card_prob, 1, sizeof X->card_prob);
      X->suit_points = X->suit_dyn_fine = 0;
    } else if (own_king && X->min_len <= 10) {
      if (X->max_len > 10) {
        X->max_len = 10;
        X->max_len_stamp = (int16_t)get_know_stamp();
      }
      if (X->exp_len > 10) X->exp_len = 10;
      if (X->suit_dyn_points > 15) X->suit_dyn_points = 15;
      if (X->suit_dyn_fine > 150) X->suit_dyn_fine = 150;
      if (X->suit_points > 15) X->suit_points = 15;
    }
  }
  // With two sure cards the control is no shortness and must be an honour. A second-round control
  // with the viewpoint's ace points to the king, and with its king to the ace.
  if (X->min_len >= 20) {
    if (k == 20 && !own_ace) X->card_prob[12] = 99;
    if (k == 10 || k == 15) {
      if (own_ace && V->card_prob[11] <= 10) X->card_prob[11] = 99;
      if (own_king && V->card_prob[12] <= 10) X->card_prob[12] = 99;
    }
  }
}

// Copies the lengths and points of all four seats in source and ties the copy to the doubler's
// record in block. The scene belongs to the store, so the record must not free it.
void record_penalty_scene(int a, int s, player_know* block, const player_know* source) {
  // A simulated auction takes no place in the store, which is limited.
  if (is_bid_simulation_running()) return;
  penalty_scene* scene = new_penalty_scene();
  // When the store is full the record keeps its old penalty suit, so suit and scene are always set
  // together.
  if (!scene) return;
  scene->level = (int16_t)get_level_at_turn(a);
  for (int seat = 0; seat < 4; seat++) {
    const player_know& k = source[seat];
    int16_t* v = scene->seats[seat];
    for (int x = CLUBS; x <= SPADES; x++) {
      v[x] = k.suits[x].min_len;
      v[4 + x] = k.suits[x].exp_len;
      v[8 + x] = k.suits[x].max_len;
      v[12 + x] = k.suits[x].total_points;
    }
    v[16] = k.min_points;
    v[17] = k.dyn_points;
    v[18] = k.total_points;
    v[19] = k.total_strain;
  }
  block[a].penalty_suit = (int16_t)s;
  block[a].scene = scene;
}
