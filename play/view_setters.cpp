// Setters of the play assumptions and the updates of a card seen played or
// a suit shown out: every length change goes through one rule that keeps
// the two hidden players' minima and maxima consistent.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/types.h"
#include "files/game_log.h"
#include "play/views.h"

namespace {

pb_view* view() { return get_active_view(); }
int slot_of(int seat) { return get_hidden_slot(get_active_player(), seat); }
int other_player(int slot) { return get_hidden_player(get_active_player(), 1 - slot); }
char viewer_letter() { return lang_seat_letter(get_active_player()); }
bool know_on() { return is_log_channel_on(LOG_PLAY_KNOW); }
const char* viewer_name() { return get_seat_name(get_active_player()); }

// A certainty up to 9 is a step added to the present grade, anything larger replaces it: grade 80
// becomes 82 with certainty 2, but 120 with certainty 120. The result is held to 0..255 so that
// the byte cannot wrap.
void apply_grade(uint8_t* grade, int certainty) {
  int g = certainty <= 9 ? *grade + certainty : certainty;
  *grade = (uint8_t)(g > 255 ? 255 : g < 0 ? 0 : g);
}
void add_grade(uint8_t* grade, int n) { apply_grade(grade, n); }

// Cards a seat at the same side as the viewer shows are sure; others known.
int side_grade(int seat) { return side_of(seat) == side_of(get_active_player()) ? 120 : 80; }

// Turns hundredths of a card into tenths, rounding half up: 245 gives 25 and 244 gives 24.
int16_t rounded_tenths(int fine) { return (int16_t)((fine + 5) / 10); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Fixes both hidden hands in a suit whose holder of each card is known. Cards are counted from
// probabilities of exactly 100, so callers must bring those up to date first.
void settle_suit(int suit) {
  pb_view* v = view();
  for (pb_suit* s : {&v->hidden[0][suit], &v->hidden[1][suit]}) {
    s->settled = 1;
    s->cert_len = s->cert_hcp = s->cert_a = s->cert_k = s->cert_prob = 160;
    int cards = 0, points = 0;
    // A hand without room for the suit counts no cards, even if a probability of 100 is left in
    // it.
    if (s->max_len > 0)
      for (int rank = 0; rank < 13; rank++)
        if (s->prob[rank] == 100) cards++, points += CARD_POINTS[rank];
    s->exp_len = (int16_t)(10 * cards);
    s->exp_len_fine = (int16_t)(100 * cards);
    s->exp_hcp = (int16_t)points;
  }
}

// The length rule: the only place where minima and maxima change.
void propagate_min_len(int slot, int suit, int d) {
  // Works on the invariant that the hidden hands share the suit's unknown cards: one hand's
  // minimum and the other's maximum add up to that number. Callers therefore give only a new
  // minimum d for one hand, and a maximum is set through the other hand's minimum.
  pb_view* v = view();
  pb_suit* me = v->hidden[slot];
  pb_suit* ot = v->hidden[1 - slot];
  const pb_pool* pool = v->pool;
  int cards = v->summary[slot].cards;
  int u = pool[suit].unknown;
  int m = me[suit].min_len;
  // Lowering takes back a bound that has proved wrong. From minimum 3 to 0, h is 3: the other hand
  // may hold 3 more here, this hand may hold 3 more in each other suit, and the other hand's
  // minima there drop by 3, all within 0 and the unknown cards.
  if (d < m) {
    int h = m - d;
    me[suit].min_len = (int16_t)(m - h < 0 ? 0 : m - h);
    ot[suit].max_len = (int16_t)(ot[suit].max_len + h > u ? u : ot[suit].max_len + h);
    for (int s = SPADES; s >= CLUBS; s--) {
      if (s == suit) continue;
      int mx = me[s].max_len + h, mn = ot[s].min_len - h;
      me[s].max_len = (int16_t)(mx > pool[s].unknown ? pool[s].unknown : mx);
      ot[s].min_len = (int16_t)(mn < 0 ? 0 : mn);
    }
    return;
  }
  if (d > cards || d > u) {
    log_message(LOG_DEBUG, "%s:  %c new_min %d %c too large! (%s)\n", viewer_name(),
                lang_seat_letter(get_hidden_player(get_active_player(), slot)), d, strain_letter(suit),
                get_deal_title());
    d = cards;
  }
  // With 5 cards unknown and a new minimum of 3, the other hand can have at most 2.
  me[suit].min_len = (int16_t)d;
  ot[suit].max_len = (int16_t)(u - d);
  // The new minimum contradicts the old maximum, so the maximum gives way and this hand's length
  // becomes exactly d. The extra cards must come from somewhere, so each other suit first loosens
  // its minimum by one where it can.
  if (me[suit].max_len < d) {
    me[suit].max_len = (int16_t)d;
    ot[suit].min_len = (int16_t)(u - d);
    for (int s = SPADES; s >= CLUBS; s--) {
      if (s == suit || me[s].min_len <= 0 || ot[s].max_len <= 0) continue;
      me[s].min_len--;
      ot[s].max_len++;
    }
    // What the other three suits cannot hold must lie in suit s. With 8 cards in the hand and
    // maxima of 6 in total elsewhere, s has at least 2.
    for (int s = SPADES; s >= CLUBS; s--) {
      if (s == suit) continue;
      int rest = 0;
      for (int o = 0; o < 4; o++)
        if (o != s) rest += me[o].max_len;
      if (cards - rest > me[s].min_len) {
        me[s].min_len = (int16_t)(cards - rest);
        ot[s].max_len = (int16_t)(pool[s].unknown - me[s].min_len);
      }
    }
  }
  // The mirror of the step above: cards promised elsewhere leave less room here. With 8 cards and
  // minima of 4 in total in the other three suits, this maximum falls to 4 and the other hand's
  // minimum becomes the unknown cards less 4. It also runs when d equals the present minimum,
  // which note_card_played relies on.
  for (int s = SPADES; s >= CLUBS; s--) {
    if (s == suit) continue;
    int rest = 0;
    for (int o = 0; o < 4; o++)
      if (o != s) rest += me[o].min_len;
    if (cards - rest < me[s].max_len) {
      me[s].max_len = (int16_t)(cards - rest);
      ot[s].min_len = (int16_t)(pool[s].unknown - me[s].max_len);
    }
  }
  // A hand whose maximum fell to 0 by arithmetic hands its likely cards to the other hand, but as
  // 1 and 99 rather than 0 and 100, because only set_pb_void and settle_suit make a suit final.
  // Ranks with less than 40 between the two hands stay as they are.
  for (int s = 0; s < 4; s++) {
    if (me[s].settled || me[s].max_len != 0) continue;
    for (int rank = 0; rank < 13; rank++)
      if (me[s].prob[rank] + ot[s].prob[rank] >= 40) me[s].prob[rank] = 1, ot[s].prob[rank] = 99;
  }
}

// A player whose settled suits hold all its cards is void in the others.
void complete_voids() {
  // Lengths are summed in tenths: a hand of 5 cards with settled suits of 3 and 2 gives 30 + 20 =
  // 50, so its remaining suits are empty. set_pb_void calls back into this function; the recursion
  // ends because a suit is marked settled before the call.
  pb_view* v = view();
  for (int slot = 0; slot < 2; slot++) {
    int sum = 0;
    for (const pb_suit& s : v->hidden[slot])
      if (s.settled) sum += s.exp_len;
    if (sum != v->summary[slot].cards * 10) continue;
    int seat = get_hidden_player(get_active_player(), slot);
    for (int suit = SPADES; suit >= CLUBS; suit--)
      if (!v->hidden[slot][suit].settled) set_pb_void(seat, suit);
  }
}

// Moves the part of value below lo or above hi to other.
void bound_into(int16_t* value, int lo, int hi, int16_t* other) {
  // The sum of both values stays the same: 30 with limits 50..90 and 70 in the other hand become
  // 50 and 50.
  int before = *value;
  int now = before < lo ? lo : before;
  now = now > hi ? hi : now;
  *value = (int16_t)now;
  *other = (int16_t)(*other - (now - before));
}

// Brings one player's points back into a possible range and lets the other player absorb the
// difference. total is the expected points of both together; a maximum of 120 with a total of 100
// becomes 100 and raises the other's minimum by 20.
void repair_player(pb_player* a, pb_player* b, int total) {
  if (a->hcp_exp < 0) b->hcp_exp = (int16_t)(b->hcp_exp + a->hcp_exp), a->hcp_exp = 0;
  if (a->hcp_min < 0) b->hcp_max = (int16_t)(b->hcp_max + a->hcp_min), a->hcp_min = 0;
  if (a->hcp_max < 0) a->hcp_max = 0;
  if (a->hcp_max > total) b->hcp_min = (int16_t)(b->hcp_min + a->hcp_max - total), a->hcp_max = (int16_t)total;
  // The upper limit is never passed below the lower one; with a crossed range the expected value
  // goes to the minimum.
  bound_into(&a->hcp_exp, a->hcp_min, a->hcp_max > a->hcp_min ? a->hcp_max : a->hcp_min, &b->hcp_exp);
}

// A calibration line: the generation channel for the moment at amount 2,
// to the log file only.
void stat_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The channel's own settings are saved first and put back after the message, otherwise every later
// generation message would follow the temporary ones. Text beyond 399 characters is cut.
void stat_line(const char* format, ...) {
  int amount;
  bool screen, log, error;
  get_log_channel_flags(LOG_PLAY_GENER, &amount, &screen, &log, &error);
  set_log_channel_flags(LOG_PLAY_GENER, 2, false, true, false);
  char line[400];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Passed through "%s" so that a percent sign in the finished text is not read as a format again.
  log_message(LOG_PLAY_GENER, "%s", line);
  set_log_channel_flags(LOG_PLAY_GENER, amount, screen, log, error);
}

// Indexed by the kind given to eval_card, so the order must match its numbers 0 to 4.
const char* kEvalWords[] = {"facts", "card-concl", "trick-concl", "generation", "card change"};

}  // namespace

// Returns true when the bounds were changed. It only ever raises the minimum; a length at or below
// the present one is dropped.
bool set_pb_min_len(int seat, int suit, int length) {
  if (length <= 0) return false;
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s min len %s: %d\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), length);
  pb_view* v = view();
  int slot = slot_of(seat);
  pb_suit* me = &v->hidden[slot][suit];
  const pb_suit* ot = &v->hidden[1 - slot][suit];
  int u = v->pool[suit].unknown;
  // The wish is cut to what is possible: length 5 with 6 cards unknown and an own maximum of 4
  // gives 4. A maximum of 0 does not cut, so evidence of a card can reopen a suit believed empty.
  int d = length < u ? length : u;
  if (me->max_len > 0 && me->max_len < d) d = me->max_len;
  if (me->min_len >= d) return false;
  // The other hand was recorded as holding all the rest, so this contradicts an earlier
  // conclusion. It is logged, more mildly when the player has under 3 cards left, and the new
  // minimum is applied all the same.
  if (ot->all_rest && !is_silent())
    log_message(v->summary[slot].cards < 3 ? LOG_PLAY_KNOW : LOG_SYSERR,
                "%s:  pb error: %s may not own a %s any more! (%s)\n", get_seat_name_padded(get_active_player()),
                get_seat_name_padded(seat), get_strain_text(suit), get_deal_title());
  if (u - ot->min_len < d && know_on())
    log_message(LOG_PLAY_KNOW, "! %c:   I am surprised that %s still owns so many (%d) %s!\n", viewer_letter(),
                get_seat_name(seat), d, get_strain_text(suit));
  propagate_min_len(slot, suit, d);
  return true;
}

// A maximum for one hand is stored as a minimum for the other: with 7 cards unknown, at most 2
// here means at least 5 there. True says that length was below the stored maximum.
bool set_pb_max_len(int seat, int suit, int length) {
  if (length < 0) length = 0;
  pb_view* v = view();
  int slot = slot_of(seat);
  const pb_suit* me = &v->hidden[slot][suit];
  if (length >= me->max_len) return false;
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s max len %s: %d\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), length);
  // The own minimum wins over a smaller maximum, so a limit of 1 against a minimum of 3 becomes 3.
  int keep = length > me->min_len ? length : me->min_len;
  set_pb_min_len(other_player(slot), suit, v->pool[suit].unknown - keep);
  return true;
}

void set_pb_exp_len(int seat, int suit, int length, int certainty, const char* source) {
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s exp len %s: %d/10 (c %s r %s)\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), length, format_graded_value(certainty), source);
  // An estimate outside the hard bounds is dropped together with its certainty: with 2 to 4 cards
  // possible, only 20 to 40 is accepted. The log line above appears either way.
  if (length < s->min_len * 10 || length > s->max_len * 10) return;
  s->exp_len = (int16_t)length;
  s->exp_len_fine = (int16_t)(length * 10);
  apply_grade(&s->cert_len, certainty);
}

void set_pb_exp_hcp(int seat, int suit, int points, int certainty) {
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  // A weak estimate is not taken when the hand can have neither the ace nor the king. From
  // certainty 80 upwards it is always stored.
  bool ignored = certainty < 80 && s->prob[12] == 0 && s->prob[11] == 0;
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s exp hcp %s: %d/10 (%s)%s\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), points, format_graded_value(certainty), ignored ? " - ignored!" : "");
  if (ignored) return;
  s->exp_hcp = (int16_t)points;
  apply_grade(&s->cert_hcp, certainty);
}

// Sets one card's chance in percent without touching the expected points of the suit;
// set_pb_prob_high is the variant that moves them for ace and king. count_it raises the suit's
// certainty by one step and is handed back unchanged.
int set_pb_prob(int seat, int suit, int rank, int probability, int count_it, const char* source) {
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s (%s) prob %s%c: %d\n", viewer_letter(), get_seat_name(seat), source,
                get_strain_text(suit), lang_rank_letter(rank), probability);
  if (rank == 9) s->cert_j = (uint8_t)side_grade(seat);
  if (rank == 10) s->cert_q = (uint8_t)side_grade(seat);
  s->prob[rank] = (uint8_t)clamp(probability, 0, 100);
  if (count_it) add_grade(&s->cert_prob, 1);
  return count_it;
}

int set_pb_prob_high(int seat, int suit, int rank, int probability, int count_it, const char* source) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s (%s) prob high %s%c: %d\n", viewer_letter(), get_seat_name(seat), source,
                get_strain_text(suit), lang_rank_letter(rank), probability);
  // Queen and lower carry no correction of the expected points and take the plain path, which also
  // logs them a second time.
  if (rank < 11) return set_pb_prob(seat, suit, rank, probability, count_it, source);
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  (rank == 11 ? s->cert_k : s->cert_a) = (uint8_t)side_grade(seat);
  probability = clamp(probability, 0, 100);
  int d = probability - s->prob[rank];
  // The expected points move by the change in chance: a king going from 40 to 70 adds 30 percent
  // of its points. Falls and rises are computed apart because integer division rounds towards
  // zero, and adding 50 to a negative amount would round it unevenly.
  if (d < 0) s->exp_hcp = (int16_t)(s->exp_hcp - (-d * CARD_POINTS[rank] + 50) / 100);
  if (d > 0) s->exp_hcp = (int16_t)(s->exp_hcp + (d * CARD_POINTS[rank] + 50) / 100);
  s->prob[rank] = (uint8_t)probability;
  if (count_it) add_grade(&s->cert_prob, 1);
  return count_it;
}

// Rank 12 denies ace and king together, rank 11 king and queen; other ranks are only logged.
// note_card_played uses the flag: once one card of the pair appears, the other becomes unlikely in
// the same hand.
void set_pb_deny_comb(int seat, int suit, int rank, const char* source) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s (%s) deny comb %s %c\n", viewer_letter(), get_seat_name(seat), source,
                get_strain_text(suit), lang_rank_letter(rank));
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  if (rank == 11) s->deny_kq = 1;
  if (rank == 12) s->deny_ak = 1;
}

// Takes effect for the queen (10) and the king (11); any other rank leaves the view unchanged.
void set_pb_unlikely_single(int seat, int suit, int rank, const char* source) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s (%s) unlikely_single %s %c\n", viewer_letter(), get_seat_name(seat),
                source, get_strain_text(suit), lang_rank_letter(rank));
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  if (rank == 10) s->unlikely_single_q = 1;
  if (rank == 11) s->unlikely_single_k = 1;
}

void set_pb_controls(int seat, int suit, int controls, int certainty) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s controls %s: %d (%s)\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), controls, format_graded_value(certainty));
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  s->controls = (uint8_t)controls;
  apply_grade(&s->cert_ctrl, certainty);
}

void set_pb_shown_stopper(int seat, int suit, int grade) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s shown_stopper %s %s\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), get_stopper_text(grade));
  view()->hidden[slot_of(seat)][suit].stopper = (uint8_t)grade;
}

// low and high are tenths of a card, and rank is the lowest honour the count reaches down to.
void set_pb_honours(int seat, int suit, int rank, int low, int high, int certainty) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s honours %s to %c: %d/10 %d/10 (%s)\n", viewer_letter(),
                get_seat_name(seat), get_strain_text(suit), lang_rank_letter(rank), low, high,
                format_graded_value(certainty));
  pb_suit* s = &view()->hidden[slot_of(seat)][suit];
  s->hon_low = (int16_t)low;
  s->hon_high = (int16_t)high;
  s->hon_rank = (uint8_t)rank;
  apply_grade(&s->cert_hon, certainty);
}

void set_pb_signal_flag(int seat, int suit, int mark, int card) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s signal_flag %s %s\n", viewer_letter(), get_seat_name(seat),
                get_strain_text(suit), get_signal_mark_text(mark, card));
  uint8_t(*slots)[2] = view()->signals[player_to_defense(seat)].slot[suit & 3];
  // Each defender has three places per suit, filled in the order the signals come. Mark 0 means a
  // free place; a fourth signal is logged and dropped.
  for (int i = 0; i < 3; i++) {
    if (slots[i][0] != 0) continue;
    slots[i][0] = (uint8_t)mark;
    slots[i][1] = (uint8_t)card;
    return;
  }
  log_message(LOG_PLAY_KNOW, "? already three signals used !\n");
}

void set_pb_hcp(int seat, int min, int exp, int certainty, int max) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s has hcp:  min %d/10  exp %d/10 (%s)  max %d/10\n", viewer_letter(),
                get_seat_name(seat), min, exp, format_graded_value(certainty), max);
  // The range must span at least 18 tenths, or the expected value would have no room inside it.
  // 100 to 110 gives d = 9 / 2 = 4 and becomes 96 to 114.
  if (max - min <= 17) {
    int d = (min - max + 19) / 2;
    min -= d;
    max += d;
    log_message(LOG_PLAY_KNOW, "+ diff max-min too small, adapt to %d %d\n", min, max);
  }
  // The expected value is kept 5 tenths inside both ends: in 96 to 114, 112 becomes 109. After the
  // widening above, the two corrections cannot work against each other.
  if (exp > max - 5) {
    exp = max - 5;
    log_message(LOG_PLAY_KNOW, "+ decrease exp hcp to %d\n", exp);
  }
  if (exp < min + 5) {
    exp = min + 5;
    log_message(LOG_PLAY_KNOW, "+ increase exp hcp to %d\n", exp);
  }
  int slot = slot_of(seat);
  pb_player* me = &view()->summary[slot];
  pb_player* ot = &view()->summary[1 - slot];
  // The points out of sight are shared by two players, so raising one minimum lowers the other's
  // maximum by the same amount: from 50 to 80 takes 30 off. A new minimum above the own maximum is
  // ignored, and the upper end below is treated alike.
  if (me->hcp_min < min && me->hcp_max >= min) {
    ot->hcp_max = (int16_t)(ot->hcp_max - (min - me->hcp_min));
    me->hcp_min = (int16_t)min;
  }
  if (max < me->hcp_max && max >= me->hcp_min) {
    ot->hcp_min = (int16_t)(ot->hcp_min + (me->hcp_max - max));
    me->hcp_max = (int16_t)max;
  }
  // Checked against the stored range, not the one passed in, since either end may have been
  // refused.
  if (exp >= me->hcp_min && exp <= me->hcp_max) {
    me->hcp_exp = (int16_t)exp;
    apply_grade(&me->cert_hcp_exp, certainty);
  }
}

void set_pb_tp_range(int seat, int suit, int min, int max, int flags, int partner_min, int partner_max) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s has tp-rg: %d/10 - %d/10 (s %s) (t:%c - pa %d/10-%d/10)\n",
                viewer_letter(), get_seat_name(seat), min, max, format_range_flags(flags), strain_letter(suit),
                partner_min, partner_max);
  // Here the least span is 10 tenths: 100 to 104 gives g = 7 / 2 = 3 and becomes 97 to 107.
  if (max - min <= 9) {
    int g = (min - max + 11) / 2;
    min -= g;
    max += g;
    log_message(LOG_PLAY_KNOW, "+ diff max-min too small, adapt to %d %d\n", min, max);
  }
  pb_player* p = &view()->summary[slot_of(seat)];
  // Strain 4 is no trump and has its own fields; the partner range is kept for suits only.
  if (suit == 4) {
    p->tp_nt_min = (int16_t)min;
    p->tp_nt_max = (int16_t)max;
    p->tp_nt_flags = (uint16_t)flags;
    return;
  }
  p->tp_suit_set = 1;
  p->tp_suit = (int16_t)suit;
  p->tp_suit_min = (int16_t)min;
  p->tp_suit_max = (int16_t)max;
  p->tp_suit_flags = (uint16_t)flags;
  p->tp_pa_min = (int16_t)partner_min;
  p->tp_pa_max = (int16_t)partner_max;
}

void set_pb_penalty(int seat, int suit, int32_t scene) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s has penalty for %c\n", viewer_letter(), get_seat_name(seat),
                strain_letter(suit));
  // No trump is refused as well, and a penalty suit stored earlier stays in place.
  if (suit < 0 || suit >= 4) {
    log_message(LOG_PLAY_KNOW, "+ invalid trump %d\n", suit);
    return;
  }
  pb_player* p = &view()->summary[slot_of(seat)];
  p->penalty_suit = (int16_t)suit;
  p->penalty_scene = scene;
}

void set_pb_bid_info(int seat, const int16_t* record) {
  if (know_on()) {
    log_message(LOG_PLAY_KNOW, "+ %c: %s bid_info:\n", viewer_letter(), get_seat_name(seat));
    log_open_ovc_info(LOG_PLAY_KNOW, record);
  }
  // Copies a whole record by the size of the destination, so the caller's array must be at least
  // that long.
  memcpy(view()->bid_info[slot_of(seat)], record, sizeof view()->bid_info[0]);
}

void set_pb_min_ctrls(int seat, int controls) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s has min ctrls: %d/10\n", viewer_letter(), get_seat_name(seat), controls);
  view()->summary[slot_of(seat)].min_ctrls = (int16_t)controls;
}

void set_pb_sum_aces(int seat, const ace_statement* r, int certainty) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "+ %c: %s has sum aces : %d/10 (%d/10) + %s + %s - %s (%s)\n", viewer_letter(),
                get_seat_name(seat), r->aces, r->aces_alt, get_strain_text(r->plus1), get_strain_text(r->plus2),
                get_strain_text(r->minus), format_graded_value(certainty));
  pb_player* p = &view()->summary[slot_of(seat)];
  p->aces = r->aces;
  p->aces_alt = r->aces_alt;
  p->aces_plus1 = r->plus1;
  p->aces_plus2 = r->plus2;
  p->aces_minus = r->minus;
  p->aces_extra = r->extra;
  apply_grade(&p->cert_aces, certainty);
}

// Only the head pointer is stored, so the list must live as long as the view is read.
void set_pb_suit_relations(int seat, rel_item* head) { view()->relations[slot_of(seat)] = head; }

void set_pb_void(int seat, int suit) {
  pb_view* v = view();
  int u = v->pool[suit].unknown;
  // With no unknown card left there is nothing to hand to the other player.
  if (u == 0) return;
  int slot = slot_of(seat);
  pb_suit* me = &v->hidden[slot][suit];
  pb_suit* ot = &v->hidden[1 - slot][suit];
  // The hand is already recorded as holding all remaining cards, so the new claim is logged and
  // refused rather than turning a final suit round.
  if (me->all_rest) {
    if (!is_silent())
      log_message(v->summary[slot].cards < 3 ? LOG_PLAY_KNOW : LOG_SYSERR,
                  "%s:  pb error: %s must still own a %s! (%s)\n", get_seat_name_padded(get_active_player()),
                  get_seat_name_padded(seat), get_strain_text(suit), get_deal_title());
    return;
  }
  // The promised cards are released first, which also gives the hand's other suits room for them;
  // only then can the other hand be raised to all u cards.
  if (me->min_len > 0) {
    if (know_on())
      log_message(LOG_PLAY_KNOW, "! %c:   I am surprised, %s should own %d %s!\n", viewer_letter(),
                  get_seat_name_padded(seat), me->min_len, get_strain_text(suit));
    propagate_min_len(slot, suit, 0);
  }
  propagate_min_len(1 - slot, suit, u);
  ot->all_rest = 1;
  // The two chances together tell whether a card is still out: 30 and 45 make 75, so the other
  // hand gets it for certain. This has to come before settle_suit, which counts the probabilities
  // of 100.
  for (int rank = 12; rank >= 0; rank--) {
    if (me->prob[rank] + ot->prob[rank] >= 40) ot->prob[rank] = 100;
    me->prob[rank] = 0;
  }
  settle_suit(suit);
  if (!is_silent() && get_log_amount(LOG_PLAY_KNOW) >= 2)
    log_message(LOG_PLAY_KNOW, "++ %s has no card in %s\n", get_seat_name(seat), get_strain_text(suit));
  // Settling this suit may have accounted for the last cards of a hand, which empties its other
  // suits too.
  complete_voids();
}

void note_card_played(int seat, int suit, int rank) {
  pb_view* v = view();
  int slot = slot_of(seat);
  pb_suit* me = &v->hidden[slot][suit];
  pb_suit* ot = &v->hidden[1 - slot][suit];
  pb_player* pme = &v->summary[slot];
  pb_player* pot = &v->summary[1 - slot];
  bool quiet = is_silent();
  // The chance before the card appeared; it is needed further down, after the stored value has
  // been cleared.
  int p = me->prob[rank];
  if (ot->all_rest && !quiet) {
    char line[200];
    snprintf(line, sizeof line, "-- %s: tr %d - pb error: %s may not own a %s any more!\n",
             get_seat_name_padded(get_active_player()), get_trick_number() + 1, get_seat_name_padded(seat),
             get_strain_text(suit));
    write_to_game_log(line);
    if (know_on()) log_message(LOG_PLAY_KNOW, "%s", line);
  }
  // By the bounds, the other hand held every unknown card. One is released, which lifts this
  // player's maximum by one so that the card can be taken off it below.
  if (ot->min_len == v->pool[suit].unknown) {
    if (!quiet && know_on())
      log_message(LOG_PLAY_KNOW, "! %c:   I am surprised, %s should not own any %s!\n", viewer_letter(),
                  get_seat_name_padded(seat), get_strain_text(suit));
    propagate_min_len(1 - slot, suit, v->pool[suit].unknown - 1);
  }
  v->pool[suit].unknown--;
  pme->cards--;
  me->played++;
  me->max_len--;
  // Keeps minimum and opposite maximum adding up to the unknown cards. With 6 unknown and a
  // minimum of 2, the other's maximum of 4 still fits 5 and 1; with a minimum of 0 it has to fall
  // from 6 to 5.
  if (me->min_len >= 1)
    me->min_len--;
  else
    ot->max_len--;
  // The minimum is unchanged; the call serves to tighten the maxima of all suits now that the hand
  // has one card fewer.
  propagate_min_len(slot, suit, me->min_len);

  int u = v->pool[suit].unknown + 1;
  if (u < 1) u = 1;  // a card that was not outstanding (already logged)
  // o is how much of the card, in hundredths, comes off this player's expected length; the other
  // hand bears the rest. It averages the card's own chance with that of any unknown card: p 40,
  // expected 300 and 6 unknown give (40 + 1 + 50) / 2 = 45.
  int o = (p + 1 + (me->exp_len_fine + u / 2) / u) / 2;
  if (!quiet) {
    int leader = get_trick_leader();
    // The card that leads to the trick is charged more heavily to its player.
    if (leader == seat && get_current_trick_card(leader) == card_code(rank, suit)) o += 10;
    if (o <= 49) {
      // r tells how near the other hand's expected length is to its minimum: 100 when it is there,
      // 0 when a full card above. The nearer it is, the less it can give up, so o moves from 50
      // towards 100 - o. With o 45 and r 40 the result is 52.
      int r = ot->min_len * 100 + 100 - ot->exp_len_fine;
      if (r > 0) {
        if (r > 100) r = 100;
        o = ((100 - o) * r + 50 + (100 - r) * 50) / 100;
      }
    }
  }
  o = clamp(o, 50, 100);
  // The expected length must stay within the new bounds. This comes after the clamp and may take o
  // outside 50..100.
  if (me->exp_len_fine - o < me->min_len * 100) o = me->exp_len_fine - me->min_len * 100;
  if (me->exp_len_fine - o > me->max_len * 100) o = me->exp_len_fine - me->max_len * 100;
  me->exp_len_fine = (int16_t)(me->exp_len_fine - o);
  me->exp_len = rounded_tenths(me->exp_len_fine);
  add_grade(&me->cert_len, 2);
  // Together the two lengths fall by exactly one card: 300 and 300 with o 55 become 245 and 255.
  ot->exp_len_fine = (int16_t)(ot->exp_len_fine + o - 100);
  ot->exp_len = rounded_tenths(ot->exp_len_fine);
  me->prob[rank] = ot->prob[rank] = 0;

  if (rank >= 9) {
    int c = CARD_POINTS[rank];
    v->pool[suit].unknown_hcp = (int16_t)(v->pool[suit].unknown_hcp - c);
    // Points are split like length: s1 comes off the player's total and s2 off the suit. A jack,
    // queen, king or ace that was 50 percent likely costs 70 percent of its points in s1 and, in a
    // real play, 50 percent in s2; the remainder is charged to the other player.
    int s1 = p < 80 ? (c * (p + 20) + 50) / 100 : c;
    int s2 = quiet ? (p < 90 ? (c * (p + 10) + 50) / 100 : c) : (c * p + 50) / 100;
    // The range drops by the card's points, but its maximum not below zero; the shortfall c - k
    // comes off the other player's range.
    int k = c < pme->hcp_max ? c : pme->hcp_max;
    int partners[2] = {NONE, NONE};
    if (me->deny_ak && rank == 12) partners[0] = 11;
    if (me->deny_ak && rank == 11) partners[0] = 12;
    if (me->deny_kq && rank == 11) partners[1] = 10;
    if (me->deny_kq && rank == 10) partners[1] = 11;
    // The other card of a denied pair falls to 1 percent, and part of its points leaves this hand
    // as well. With q at 60, s1 grows by 20 percent of that card's points and s2 by 50 percent.
    // Since the other player is charged c - s1 and c - s2, those points pass to that player.
    for (int partner : partners) {
      if (partner == NONE || me->prob[partner] <= 1) continue;
      int q = me->prob[partner];
      me->prob[partner] = 1;
      add_grade(&me->cert_prob, 1);
      s1 += (CARD_POINTS[partner] * q + 150) / 300;
      s2 += (CARD_POINTS[partner] * q + 60) / 120;
    }
    pme->hcp_min = (int16_t)(pme->hcp_min - k);
    pme->hcp_max = (int16_t)(pme->hcp_max - k);
    pme->hcp_exp = (int16_t)(pme->hcp_exp - s1);
    add_grade(&pme->cert_hcp_exp, 2);
    me->exp_hcp = (int16_t)(me->exp_hcp - s2);
    add_grade(&me->cert_hcp, 2);
    pot->hcp_min = (int16_t)(pot->hcp_min - (c - k));
    pot->hcp_max = (int16_t)(pot->hcp_max - (c - k));
    pot->hcp_exp = (int16_t)(pot->hcp_exp - (c - s1));
    ot->exp_hcp = (int16_t)(ot->exp_hcp - (c - s2));
    pb_player* a = &v->summary[0];
    pb_player* b = &v->summary[1];
    int total = a->hcp_exp + b->hcp_exp;
    if (a->hcp_exp < 0) b->hcp_exp = (int16_t)(b->hcp_exp + a->hcp_exp), a->hcp_exp = 0;
    if (me->exp_hcp < 0) ot->exp_hcp = (int16_t)(ot->exp_hcp + me->exp_hcp), me->exp_hcp = 0;
    // Run in both directions, because what one player gives up may push the other out of range.
    // total was taken before the repairs.
    repair_player(a, b, total);
    repair_player(b, a, total);
  }
  // The last unknown card of the suit is gone, so both hands are final in it.
  if (v->pool[suit].unknown == 0) settle_suit(suit);
  // Voids are looked for only when the player is expected to have under 0.6 of a card left in the
  // suit.
  if (me->exp_len < 6) complete_voids();
  if (!quiet && get_analyse_cards_in_mode() == 3 && !me->settled)
    stat_line("_s2 p:%c o1:%d ml=%d \n", lang_seat_letter(seat), p, o);
  if (know_on() && (!quiet || get_log_amount(LOG_PLAY_KNOW) >= 5))
    log_message(LOG_PLAY_KNOW, "++%c %c: %c has played %s\n", quiet ? 'G' : ' ', viewer_letter(),
                lang_seat_letter(seat), get_card_text(card_code(rank, suit)));
  if (quiet) check_pb_consistency();
}

void trans_bid_know_finish() {
  pb_view* v = view();
  log_message(LOG_PLAY_KNOW, "++ %c: trans_bid_know_finish\n", viewer_letter());
  if (get_log_amount(LOG_PLAY_KNOW) > 3) {
    log_message(LOG_PLAY_KNOW, "## immediate\n");
    log_active_view(LOG_PLAY_KNOW);
  }
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    int u = v->pool[suit].unknown;
    // Both minima cannot be met, for instance 4 and 4 with 7 cards unknown. Neither is preferred:
    // both hands go back to 0 up to all unknown cards.
    if (v->hidden[0][suit].min_len + v->hidden[1][suit].min_len <= u) continue;
    log_message(LOG_PLAY_KNOW, "! suit %s: inconsistent min_length\n", get_strain_text(suit));
    for (pb_suit* s : {&v->hidden[0][suit], &v->hidden[1][suit]}) s->min_len = 0, s->max_len = (int16_t)u;
  }
  for (int slot = 0; slot < 2; slot++) {
    pb_suit* me = v->hidden[slot];
    pb_suit* ot = v->hidden[1 - slot];
    int sum = 0;
    for (int s = 0; s < 4; s++) sum += me[s].min_len;
    // A hand promised more than 13 cards has up to l taken off each suit's minimum: a sum of 15
    // gives l = 1 and leaves 11 if every suit can give one. Its maxima are opened fully, and the
    // other hand's minima go to 0 to match.
    if (sum <= 13) continue;
    log_message(LOG_PLAY_KNOW, "! pl %c: inconsistent min_length\n",
                lang_seat_letter(get_hidden_player(get_active_player(), slot)));
    int l = (sum - 10) / 4;
    for (int s = SPADES; s >= CLUBS; s--) {
      int cut = l < me[s].min_len ? l : me[s].min_len;
      me[s].min_len = (int16_t)(me[s].min_len - cut);
      ot[s].max_len = (int16_t)(ot[s].max_len + cut);
      me[s].max_len = v->pool[s].unknown;
      ot[s].min_len = 0;
    }
  }
  balance_hidden_hcp();
  for (int pass = 0; pass < 2; pass++)
    for (int slot = 0; slot < 2; slot++)
      for (int s = SPADES; s >= CLUBS; s--) normalise_suit_record(&v->hidden[slot][s]);
  check_pb_consistency();
  for (pb_player& p : v->summary) {
    // hcp_vague is set when the point minimum is 0 or lies well below a tp minimum: 10 tenths or
    // more for no trump, 15 for a suit.
    bool suit_range = p.tp_suit_set && p.tp_suit < 4 && p.tp_suit_min >= p.hcp_min + 15;
    p.hcp_vague = p.hcp_min == 0 || p.tp_nt_min >= p.hcp_min + 10 || suit_range;
  }
  // Copied last, so that the reference receives the repaired bounds and the hcp_vague marks.
  if (get_reference_view()) *get_reference_view() = *v;
}

// kind only selects the word in the log, and a value outside 0..4 is shown as "facts"; the
// consistency check runs the same for each.
void eval_card(int kind) {
  if (know_on())
    log_message(LOG_PLAY_KNOW, "++ %c: eval_card (after %s)\n", viewer_letter(),
                kind >= 0 && kind <= 4 ? kEvalWords[kind] : kEvalWords[0]);
  check_pb_consistency();
}

void log_card_stat_line(int kind, int seat, int suit, int rank) {
  pb_view* v = view();
  if (!v || v->hidden[slot_of(seat)][suit].settled) return;
  char line[400];
  int n;
  // Dummy counts as declarer here, so the estimates below are printed for the two hidden hands
  // only.
  int viewer = get_active_player() == get_dummy() ? get_declarer() : get_active_player();
  if (kind == 1) {
    int leader = get_trick_leader();
    // A lead is marked l and a digit for how often the side has led the suit, this time included:
    // two earlier leads give l3. Any other card gets f or d for followed or discarded, then w or l
    // for whether the seat is winning the trick.
    char mode[3] = {'l', '1', 0};
    if (leader == seat && get_trick_position() == 0) {
      int trick = get_trick_number();
      for (int t = 0; t < trick; t++) {
        const TrickRecord* r = get_trick_record(t);
        if (r && r->leader != NONE && side_of(r->leader) == side_of(seat) && card_in_suit(r->card[r->leader], suit))
          mode[1]++;
      }
    } else {
      int led = get_lead_suit();
      mode[0] = led == suit ? 'f' : 'd';
      mode[1] = get_trick_record(get_trick_number()) && get_trick_record(get_trick_number())->winner == seat ? 'w' : 'l';
    }
    n = snprintf(line, sizeof line, "_s%d p:%c v:%c c:%c%c t:%02d m:%d-%c%c ", kind, lang_seat_letter(seat),
                 viewer_letter(), strain_letter(suit), rank_letter(rank), get_trick_number() + 1,
                 get_trick_position() + 1, mode[0], mode[1]);
  } else {
    // Padded to a fixed width in place of the play details of kind 1.
    n = snprintf(line, sizeof line, "%-31s", kind == 3 ? "_s3" : "_s2");
  }
  for (int s = NORTH; s <= WEST && n < (int)sizeof line; s++) {
    // For kind 1 the card has already left the hand, so it is added back. Real lengths are scaled
    // by 100 to compare directly with the expected ones: 3 cards left plus the one played show as
    // 400.
    int cards = get_suit_length(s, suit) + (kind == 1 && s == seat ? 1 : 0);
    n += snprintf(line + n, sizeof line - n, " %c:r:%d", lang_seat_letter(s), cards * 100);
    if (s != viewer && s != get_dummy())
      n += snprintf(line + n, sizeof line - n, "-e:%d", v->hidden[slot_of(s)][suit].exp_len_fine);
  }
  if (rank >= 10) {
    static const int kRanks[] = {12, 11, 10, 9};
    const pb_suit* me = &v->hidden[slot_of(seat)][suit];
    // For a queen or higher, lists the other honours from ace to jack that were still in doubt,
    // each chance beside 1 or 0 for whether the seat really has the card. Chances of 0 and 100 are
    // left out.
    for (int r : kRanks) {
      if (r == rank || me->prob[r] == 0 || me->prob[r] == 100 || n >= (int)sizeof line) continue;
      n += snprintf(line + n, sizeof line - n, " %c:p:%02d:r:%c", rank_letter(r), me->prob[r],
                    get_card_owner(card_code(r, suit)) == seat ? '1' : '0');
    }
  }
  stat_line("%s\n", line);
}
