/*
 * Turns knowledge records into text, either as a full trace for a log channel or as short ranges
 * for the bid information. log_player_know prints one record with its opening and overcall data,
 * suits and relations. format_points_text and format_suit_text first decide which bounds are worth
 * showing and were stated by the call asked for, then pass them to format_range_text. The short
 * texts are appended, so the output buffer must already hold a terminated string, and size always
 * means the whole buffer.
 */
#include "bidding/know_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bidding/know_relations.h"
#include "bidding/value_texts.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"

namespace {

int append_know(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int append_know(char* out, int size, const char* format, ...) {
  int len = (int)strlen(out);
  // With no room left the text stays as it is; otherwise vsnprintf cuts the addition and ends it
  // with a zero.
  if (len + 1 >= size) return len;
  va_list args;
  va_start(args, format);
  vsnprintf(out + len, size - len, format, args);
  va_end(args);
  // Measured again, because vsnprintf's result would count characters that were cut off.
  return (int)strlen(out);
}

bool belongs(int stamp, int k) { return is_stamp_of_call(stamp, k); }
bool belongs2(int stamp, int other, int k) { return is_either_stamp_of_call(stamp, other, k); }

}  // namespace

void log_open_ovc_info(int c, const open_ovc_info* info) {
  if (info->open_call != 255)
    log_message(c, "\topen %s (pos %d) ; no_nt %2d - %2d (s%d)  no_2NT %d\n", get_call_text(info->open_call, 'p'),
                info->open_position, info->no_nt_from, info->no_nt_to, info->no_nt_strain, info->no_2nt);
  for (int i = 0; i < 5; i++) {
    const ovc_entry& e = info->ovc[i];
    if (e.call == 255) continue;
    // Two of the three call texts are copied, so the line does not rely on get_call_text keeping
    // earlier results while it is called again.
    char call[16], rho[16];
    snprintf(call, sizeof call, "%s", get_call_text(e.call, 'p'));
    snprintf(rho, sizeof rho, "%s", get_call_text(e.rho_call, 'p'));
    log_message(c, "\t%s %s (pos %d - rho %s lho %s) \n", i == 0 ? "is ovc" : "no ovc", call, e.position, rho,
                get_call_text(e.lho_call, 'p'));
  }
}

void log_player_know(int c, const player_know* r) {
  // Leaves before all the formatting when nobody listens to the channel.
  if (!is_log_channel_on(c)) return;
  log_message(c, "pts %2d %s", r->points, format_graded_value(r->points_cert));
  log_message(c, " d %2d (%3d) %s [%s] m%d", r->dyn_points, r->dyn_points_fine, format_graded_value(r->dyn_cert),
              format_stamp_text(r->dyn_stamp), r->dyn_flag);
  log_message(c, " rg %2d [%s] - %3d [%s]  nt-sum %2d\n", r->min_points, format_stamp_text(r->min_points_stamp),
              r->max_points, format_stamp_text(r->max_points_stamp), r->nt_sum);
  log_message(c, "\twith %s [s%d] tps %d %s [%s] m%d rg %d [%s] - %3d [%s] strict %s\n",
              get_strain_text(r->total_strain & 7), r->total_set, r->total_points, format_graded_value(r->total_cert),
              format_stamp_text(r->total_stamp), r->total_flag, r->total_min, format_stamp_text(r->total_min_stamp),
              r->total_max, format_stamp_text(r->total_max_stamp), format_range_flags(r->strictness));
  // 255 means no penalty double was noted, and then the scene pointer is not used.
  if (r->penalty_suit != 255) {
    log_message(c, "\tpen-X s:%c ", strain_letter(r->penalty_suit & 3));
    log_penalty_scene(c, r->scene);
  }
  log_message(c, "\taces %2d %s; sum %s %s [%s]", r->aces, format_graded_value(r->aces_cert),
              format_length_relation(&r->ace_response, 12), format_graded_value(r->ace_response_cert),
              format_stamp_text(r->ace_response_stamp));
  log_message(c, " ; any-0 %d %s [%s]\n", r->alt_value[0], format_graded_value(r->alt_cert[0]),
              format_stamp_text(r->alt_stamp[0]));
  log_message(c, "\tkngs %2d %s; sum %s %s [%s]", r->kings, format_graded_value(r->kings_cert),
              format_length_relation(&r->king_response, 11), format_graded_value(r->king_response_cert),
              format_stamp_text(r->king_response_stamp));
  log_message(c, " ; any-1 %d %s [%s]\n", r->alt_value[1], format_graded_value(r->alt_cert[1]),
              format_stamp_text(r->alt_stamp[1]));
  log_message(c, "\tA2+K1 %d [%s] - %d [%s], min ctrls %d [%s]\n", r->controls_min,
              format_stamp_text(r->controls_min_stamp), r->controls_max, format_stamp_text(r->controls_max_stamp),
              r->min_ctrls, format_stamp_text(r->min_ctrls_stamp));
  log_open_ovc_info(c, &r->ovc);
  for (int si = 3; si >= 0; si--) {
    const suit_know& s = r->suits[si];
    log_message(c, " %s", get_strain_name_padded(si));
    log_message(c, "l %2d [%s] - %2d [%s]  %2d %s [%s] p%2d %s d%2d (%3d) %s [%s]\n", s.min_len,
                format_stamp_text(s.min_len_stamp), s.max_len, format_stamp_text(s.max_len_stamp), s.exp_len,
                format_graded_value(s.len_cert), format_stamp_text(s.exp_len_stamp), s.suit_points,
                format_graded_value(s.points_cert), s.suit_dyn_points, s.suit_dyn_fine,
                format_graded_value(s.dyn_cert), format_stamp_text(s.dyn_stamp));
    log_message(c, "\tctl %2d %s [%s] hon %c %2d-%2d %s [%s] stp %s [%s]\n", s.controls,
                format_graded_value(s.controls_cert), format_stamp_text(s.controls_stamp), rank_letter(s.honour),
                s.honour_min, s.honour_max, format_graded_value(s.honour_cert), format_stamp_text(s.honour_stamp),
                get_stopper_text(s.stopper), format_stamp_text(s.stopper_stamp));
    const byte* p = s.card_prob;
    log_message(c, "\tA%d, K%d, Q%d, J%d, T%d, N%d [%s] ; T2 %d, T3 %d ; tps %2d (pa %d/%d)", p[12], p[11], p[10],
                p[9], p[8], p[7], format_stamp_text(s.card_stamp), s.winner_share[0], s.winner_share[1],
                s.total_points, s.partner_range[0], s.partner_range[1]);
    // 0 and 500 are the open ends of the range, so this part appears once either side has been
    // narrowed.
    if (s.range_min > 0 || s.range_max < 500)
      log_message(c, " (rg %d[%s]-%d[%s] pa %d/%d str %s)", s.range_min, format_stamp_text(s.range_min_stamp),
                  s.range_max, format_stamp_text(s.range_max_stamp), s.partner_range[0], s.partner_range[1],
                  format_range_flags(s.strictness));
    log_message(c, "\n");
  }
  log_suit_relations(c, "", r->relations, 0);
}

void format_range_text(bool has_min, int min, bool has_exp, int exp, bool has_max, int max, char* out, int size) {
  if (!has_min && !has_exp && !has_max) return;
  // Tenths become whole points with a half going inwards: a minimum of 115 shows as 12, a maximum
  // of 115 as 11 and one of 116 as 12.
  int rmin = (min + 5) / 10, rmax = (max + 4) / 10;
  // The expected value counts in whole points here.
  if (has_min && !has_max && !(has_exp && (exp + 5) / 10 > rmin + 2)) {
    append_know(out, size, "%d+ ", rmin);
    return;
  }
  if (has_max && !has_min && !has_exp) {
    append_know(out, size, "<=%d", rmax);
    return;
  }
  if (has_min) append_know(out, size, "%d", rmin);
  else append_know(out, size, " ");
  append_know(out, size, "/");
  // Rounding inwards can cross the bounds, as 125 to 125 gives 13 and 12; no expected value fits
  // between them, so its place stays blank.
  if (has_exp && !(has_min && has_max && rmin > rmax)) {
    int e = exp;
    // One tenth off a whole point is dropped, so 121 and 119 both show as 12, while 125 shows as
    // 12.5.
    if (e % 10 == 1) e -= 1;
    else if (e % 10 == 9) e += 1;
    // The expected value is held inside the rounded bounds: with a minimum of 116 shown as 12, an
    // expected 118 becomes 12 as well.
    if (has_min && e < 10 * rmin) e = 10 * rmin;
    if (has_max && e > 10 * rmax) e = 10 * rmax;
    if (e % 10) append_know(out, size, "%d.%d", e / 10, e % 10);
    else append_know(out, size, "%d", e / 10);
  } else {
    append_know(out, size, " ");
  }
  append_know(out, size, "/");
  if (has_max) append_know(out, size, "%d", rmax);
  else append_know(out, size, " ");
}

// Tries the notrump total or the suit total first and falls back to plain points. The answer tells
// the caller which kind was written, so suits 0-3, 4, 8 and 255 must stay distinct.
int format_points_text(char* out, int size, int strain, const player_know* r, int k, int kind) {
  // A low minimum is shown only when it lies within 3 points of the expected value; from 5 points
  // up it always counts as worth showing.
  bool pmin = (r->min_points >= 50 || r->dyn_points - r->min_points <= 30) &&
              belongs2(r->min_points_stamp, r->dyn_stamp, k);
  bool pexp = r->dyn_cert > 79 && belongs(r->dyn_stamp, k);
  // A maximum counts when it is at most 199 and no more than 40 above the expected value, or when
  // the whole range spans 50 or less.
  bool pmax = ((r->max_points <= 199 && r->max_points - r->dyn_points < 41) || r->max_points - r->min_points <= 50) &&
              belongs2(r->max_points_stamp, r->dyn_stamp, k);
  bool points_shown = pmin || pexp || pmax;
  // Kind 2 asks for plain points. Kinds 8 and 16 try the total in any case, the others only when
  // its minimum is more than a point above the plain minimum.
  if (strain > 3 && kind != 2 && (kind == 8 || kind == 16 || r->total_min > r->min_points + 10)) {
    int nt = r->nt_sum;
    bool tmin = (r->total_min >= 50 || nt - r->total_min <= 30) && belongs2(r->total_min_stamp, r->total_stamp, k);
    bool texp = r->total_set && belongs(r->total_stamp, k);
    bool tmax = ((r->total_max <= 199 && r->total_max - nt < 41) || r->total_max - r->total_min <= 50) &&
                belongs2(r->total_max_stamp, r->total_stamp, k);
    // The total is passed over when its expected value is 3 points or more above the plain one, or
    // its maximum is 3 points or more above the plain maximum; the plain points are then used.
    if ((tmin || texp || tmax) && !(texp && nt >= r->dyn_points + 30) &&
        (!tmax || r->total_max < r->max_points + 30)) {
      format_range_text(tmin, r->total_min, texp, nt, tmax, r->total_max, out, size);
      // Kind 4 adds the plain points in brackets behind the total.
      if (kind == 4 && points_shown) {
        append_know(out, size, "  (%s: ", get_language() == LANG_GERMAN ? "F" : "H");
        format_range_text(pmin, r->min_points, pexp, r->dyn_points, pmax, r->max_points, out, size);
        append_know(out, size, ")");
      }
      return 4;
    }
  }
  if (strain <= 3 && kind != 2) {
    const suit_know& s = r->suits[strain];
    bool stated = strain == r->total_strain;
    // The record's own total applies when it was given for this very suit; otherwise the suit's
    // estimate is used, and then just for the comparison with plain points, since sexp is false.
    int e = stated ? r->total_points : s.total_points;
    bool smin = s.range_min > 0 && belongs(s.range_min_stamp, k);
    bool sexp = stated && r->total_set && belongs(r->total_stamp, k);
    bool smax = s.range_max < 500 && belongs(s.range_max_stamp, k);
    if (smin || sexp || smax) {
      format_range_text(smin, s.range_min, sexp, e, smax, s.range_max, out, size);
      if ((kind == 4 || e >= r->dyn_points + 50) && points_shown) {
        append_know(out, size, "  (%s: ", get_language() == LANG_GERMAN ? "F" : "H");
        format_range_text(pmin, r->min_points, pexp, r->dyn_points, pmax, r->max_points, out, size);
        append_know(out, size, ")");
      }
      return strain;
    }
  }
  if (!points_shown) return 255;
  format_range_text(pmin, r->min_points, pexp, r->dyn_points, pmax, r->max_points, out, size);
  return 8;
}

// The range comes first, then cards, controls and stopper, each only if its own stamp belongs to
// the call.
bool format_suit_text(char* out, int size, int suit, const player_know* r, int k, bool lengths_only) {
  const suit_know& s = r->suits[suit & 3];
  int start = (int)strlen(out);
  // From 5 tenths a minimum rounds to one card; below that it would read 0.
  bool smin = s.min_len > 4 && belongs(s.min_len_stamp, k);
  // Beside these stopper grades a minimum of two cards or fewer is left out.
  if (smin && s.min_len <= 20 && (s.stopper == 36 || s.stopper == 38 || s.stopper == 40)) smin = false;
  bool sexp = s.len_cert >= 80 && belongs(s.exp_len_stamp, k);
  bool smax = belongs(s.max_len_stamp, k) &&
              (s.max_len - s.min_len <= 30 ||
               (s.max_len <= 60 && s.max_len - s.exp_len <= 22 && (s.max_len < 40 || s.len_cert >= 80)));
  // With at most one card possible, an expected length of 9 against a maximum of 10 says nothing
  // more.
  if (smax && s.max_len <= 10 && s.exp_len >= s.max_len - 1) sexp = false;
  format_range_text(smin, s.min_len, sexp, s.exp_len, smax, s.max_len, out, size);
  if (!lengths_only) {
    if (belongs(s.card_stamp, k))
      for (int rank = 12; rank >= 10; rank--)
        if (s.card_prob[rank] > 74) append_know(out, size, " %c=%d%c", lang_rank_letter(rank), s.card_prob[rank], '%');
    if (s.controls_cert > 79 && belongs(s.controls_stamp, k))
      append_know(out, size, " %s %s", get_text_by_id(110), get_control_text(s.controls));
    if (s.stopper != 0 && belongs(s.stopper_stamp, k))
      append_know(out, size, " %s %s", get_text_by_id(112), get_stopper_text(s.stopper));
  }
  // Compared with the starting length, since the buffer may hold text from before the call.
  return (int)strlen(out) > start;
}
