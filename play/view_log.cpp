// Dumps of the play assumptions and the natural-lead test read from the
// auction's picture of the hands.
#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/types.h"
#include "play/views.h"

namespace {

// Point values are printed raw, in tenths, the unit in which set_pb_hcp and set_pb_tp_range store
// them.
void log_summary(int channel, const pb_player& p) {
  log_message(channel, " (C%d): hcp rg %d-%d (i-%d-%d), exp %d (%s)\n", p.cards, p.hcp_min, p.hcp_max, p.hcp_vague,
              p.hcp_vague2, p.hcp_exp, format_graded_value(p.cert_hcp_exp));
  log_message(channel, "\ttpN %d-%d (s%s), ", p.tp_nt_min, p.tp_nt_max, format_range_flags(p.tp_nt_flags));
  log_message(channel, "tpS(%c) %d-%d (s%s) (pa %d/%d)\n", strain_letter(p.tp_suit), p.tp_suit_min, p.tp_suit_max,
              format_range_flags(p.tp_suit_flags), p.tp_pa_min, p.tp_pa_max);
  // NONE marks a player without a recorded penalty suit; the scene is read only when a suit is
  // set.
  if (p.penalty_suit != NONE) {
    log_message(channel, "\tpen-X s:%c ", strain_letter(p.penalty_suit));
    log_penalty_scene(channel, p.penalty_scene);
  }
  log_message(channel, "\tmin ctls %d ; in (%s): # %d (%d) + %s + %s - %s\n", p.min_ctrls,
              format_graded_value(p.cert_aces), p.aces, p.aces_alt, get_strain_text(p.aces_plus1),
              get_strain_text(p.aces_plus2), get_strain_text(p.aces_minus));
}

// lowest_rank cuts only the card list at the end; the bounds and grades are printed whatever it
// is. Rank 12 is the ace and rank 0 the two.
void log_suit(int channel, int suit, const pb_suit& s, int lowest_rank) {
  log_message(channel, "  %s  rg %d-%d,", get_strain_text(suit), s.min_len, s.max_len);
  // exp_len is in tenths of a card and exp_len_fine in hundredths, so 3.5 cards show as 35 and
  // 350.
  log_message(channel, " fx%d, exp %d %d (%s), ", s.all_rest, s.exp_len, s.exp_len_fine,
              format_graded_value(s.cert_len));
  log_message(channel, "hcp %d (%s), hon-%c %d-%d (%s)\n", s.exp_hcp, format_graded_value(s.cert_hcp),
              lang_rank_letter(s.hon_rank), s.hon_low, s.hon_high, format_graded_value(s.cert_hon));
  log_message(channel, "\t!ak%d !kq%d 1k%d 1q%d, ctls %d (%s), stp %s\n", s.deny_ak, s.deny_kq,
              s.unlikely_single_k, s.unlikely_single_q, s.controls, format_graded_value(s.cert_ctrl),
              get_stopper_text(s.stopper));
  log_message(channel, "\tvals (G-%s ", format_graded_value(s.cert_prob));
  log_message(channel, "A-%s ", format_graded_value(s.cert_a));
  log_message(channel, "K-%s ", format_graded_value(s.cert_k));
  log_message(channel, "Q-%s ", format_graded_value(s.cert_q));
  log_message(channel, "J-%s) :", format_graded_value(s.cert_j));
  for (int rank = 12; rank >= lowest_rank; rank--)
    if (s.prob[rank]) log_message(channel, " %c/%d", lang_rank_letter(rank), s.prob[rank]);
  log_message(channel, "\n");
}

// min_len 4 or more, or 3 with an expected length of 3.9 or more.
bool has_shown(const pb_suit& s) { return s.min_len >= 4 || (s.min_len == 3 && s.exp_len >= 39); }

}  // namespace

// Leaves before any text is built when there is no view or the channel is off. trick counts from
// 0, hence the 1 added for display.
void log_pb_view(int channel, int viewer, int trick, const pb_view* v) {
  if (!v || !is_log_channel_on(channel)) return;
  log_message(channel, "++ assumptions of %s at trick %d\n", get_seat_name(viewer), trick + 1);
  log_message(channel, "  = summary info\n");
  for (int suit = SPADES; suit >= CLUBS; suit--) {
    log_message(channel, "  %s -  miss %d, sum_hcp %2d ", get_strain_text(suit), v->pool[suit].unknown,
                v->pool[suit].unknown_hcp);
    // Breaks the line after hearts and after clubs, which puts two suits on each line.
    if (suit == HEARTS || suit == CLUBS) log_message(channel, "\n");
  }
  for (int slot = 0; slot < 2; slot++) {
    log_message(channel, "  = about %s", get_seat_name(get_hidden_player(viewer, slot)));
    log_summary(channel, v->summary[slot]);
    log_open_ovc_info(channel, v->bid_info[slot]);
    for (int suit = SPADES; suit >= CLUBS; suit--) log_suit(channel, suit, v->hidden[slot][suit], 0);
    log_suit_relations(channel, "", v->relations[slot], 0);
  }
  // Signals exist for the two defenders only, so nothing is printed while there is no declarer.
  // Index 0 is the seat after declarer, index 1 the seat before.
  int declarer = get_declarer();
  for (int d = 0; d < 2 && declarer != NONE; d++) {
    log_message(channel, "  = signals %s", get_seat_name(d == 0 ? next_seat(declarer) : previous_seat(declarer)));
    log_signal_marks(channel, &v->signals[d]);
  }
}

void log_active_view(int channel) {
  log_pb_view(channel, get_active_player(), get_active_trick(), get_active_view());
}

// Covers all four seats, unlike log_pb_view, which covers the two hidden from the viewer. Single
// cards are listed from rank 5, the seven, upwards.
void log_bidding_shown(int channel) {
  const pb_shown* shown = get_active_shown();
  if (!shown || !is_log_channel_on(channel)) return;
  log_message(channel, "++ bidding shown as of %s\n", get_seat_name(get_active_player()));
  for (int seat = NORTH; seat <= WEST; seat++) {
    log_message(channel, "  = about %s", get_seat_name(seat));
    log_summary(channel, shown->summary[seat]);
    for (int suit = SPADES; suit >= CLUBS; suit--) log_suit(channel, suit, shown->suit[seat][suit], 5);
  }
}

// use_dummy_cards: some callers pass a trick number; any nonzero value reads
// dummy's suits from its cards instead of the auction.
bool is_natural_lead_suit(int suit, int use_dummy_cards, int seat) {
  // Three ways to qualify, tried in order: partner has shown the suit, the two hands together are
  // long enough in it, or it is the one suit the declaring side has not shown. Without a picture
  // of the auction the answer is false.
  const pb_shown* shown = get_active_shown();
  if (!shown) return false;
  const pb_suit* mine = shown->suit[seat & 3];
  const pb_suit* partner = shown->suit[partner_of(seat & 3)];
  if (has_shown(partner[suit])) return true;
  // Our own length counts only with support: at least 4 cards with 4.4 expected here and at least
  // 2 with 2.9 expected opposite, so 7.3 or more expected between the two hands.
  if (mine[suit].min_len >= 4 && mine[suit].exp_len >= 44 && partner[suit].min_len >= 2 &&
      partner[suit].exp_len >= 29)
    return true;
  int declarer = get_declarer(), dummy = get_dummy();
  if (declarer == NONE || dummy == NONE) return false;
  int unbid = 0, last_unbid = NONE;
  for (int s = 0; s < 4; s++) {
    // A suit counts as bid when either hand of the declaring side has shown it. With dummy's cards
    // in use, four or more real cards there count as shown, whatever the auction said.
    bool bid = has_shown(shown->suit[declarer][s]) ||
               (use_dummy_cards ? get_suit_length(dummy, s) > 3 : has_shown(shown->suit[dummy][s]));
    if (!bid) unbid++, last_unbid = s;
  }
  // If spades, hearts and diamonds are shown, only clubs passes. With two suits left over, neither
  // does, although last_unbid holds one of them.
  return unbid == 1 && last_unbid == suit;
}
