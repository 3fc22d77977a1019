// Play-assumption views: the snapshot areas per viewer and trick, the
// active view, the slot tables of the hidden players, copy-forward,
// take-back and the read-only queries.
#include "play/views.h"

#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/tricks.h"
#include "core/types.h"
#include "play/bidding_handover.h"
#include "play/knowledge_handover.h"

namespace {

// Three viewer columns serve four seats because dummy reads declarer's views; the first index is
// the trick, 0 to 12.
pb_view (*save_pb)[3] = nullptr;  // [trick][viewer]
pb_view* first_pb = nullptr;      // [viewer]
pb_shown* bidding_shown = nullptr;
pb_view* save_current = nullptr;

pb_view* active_view = nullptr;
pb_shown* active_shown = nullptr;
pb_view* reference_view = nullptr;
int active_player = NONE;
int active_trick = 0;
int start_trick = 0;
bool silent = false;

int hidden_player[4][2] = {{NONE, NONE}, {NONE, NONE}, {NONE, NONE}, {NONE, NONE}};
int hidden_slot[4][4];

void allocate_areas() {
  if (save_pb) return;
  save_pb = (pb_view(*)[3])mem_alloc(13 * 3 * sizeof(pb_view), "save_Pb");
  first_pb = (pb_view*)mem_alloc(3 * sizeof(pb_view), "first_Pb");
  bidding_shown = (pb_shown*)mem_alloc(3 * sizeof(pb_shown), "bidding_shown");
  save_current = (pb_view*)mem_alloc(sizeof(pb_view), "save_current");
}

// Dummy is served by declarer's views.
int viewer_seat(int seat) { return seat == get_dummy() ? get_declarer() : seat; }
// Packs the viewing seats into 0 to 2 by closing the gap dummy leaves. With dummy at seat 1, seats
// 0, 2 and 3 give 0, 1 and 2, and dummy gives declarer's index. Without a dummy, seat 3 is capped
// to 2 to stay inside the areas.
int viewer_index(int seat) {
  seat = viewer_seat(seat) & 3;
  int dummy = get_dummy();
  return dummy != NONE && seat > dummy ? seat - 1 : seat > 2 ? 2 : seat;
}

int current_trick() {
  int t = get_trick_number();
  return t < 0 ? 0 : t > 12 ? 12 : t;
}

void set_slots(int viewer, int slot0, int slot1) {
  for (int s = 0; s < 4; s++) hidden_slot[viewer][s] = 0;
  hidden_player[viewer][0] = slot0;
  hidden_player[viewer][1] = slot1;
  hidden_slot[viewer][slot1] = 1;
}

// Builds the picture before any card is seen: 13 cards and 100 tenths of points per suit (43 + 31
// + 19 + 7), 400 for the deck, and 50 for each card. Only slot 0 is filled; init_view_even_split
// copies it to slot 1 later.
void set_up_view(pb_view* v, int trick) {
  memset(v, 0, sizeof *v);
  for (pb_pool& p : v->pool) p.unknown = 13, p.unknown_hcp = 100;
  pb_player& s = v->summary[0];
  s.cards = (int16_t)(13 - trick);
  s.hcp_max = 400;
  s.tp_nt_max = 500;
  s.tp_suit_max = 500;
  s.aces_plus1 = s.aces_plus2 = s.aces_minus = 4;
  s.tp_suit = 4;
  s.penalty_suit = NONE;
  reset_open_ovc_info(v->bid_info[0]);
  reset_signal_marks(&v->signals[0]);
  for (pb_suit& suit : v->hidden[0]) {
    suit.max_len = 13;
    suit.hon_high = 130;
    memset(suit.prob, 50, sizeof suit.prob);
  }
}

}  // namespace

pb_view* get_active_view() { return active_view; }
pb_view* get_reference_view() { return reference_view; }
pb_shown* get_active_shown() { return active_shown; }
int get_active_player() { return active_player; }
int get_active_trick() { return active_trick; }
int get_start_trick() { return start_trick; }
bool is_silent() { return silent; }

void clear_play_views() {
  if (save_pb) memset(save_pb, 0, 13 * 3 * sizeof(pb_view));
}

void init_play_assumptions(int seat, int trick) {
  start_trick = trick;
  allocate_areas();
  int declarer = get_declarer(), dummy = get_dummy();
  if (seat == declarer) {
    set_slots(seat, next_seat(seat), previous_seat(seat));
    // Seen from dummy the order is reversed, so both seats of the declaring side give the same
    // opponent the same slot.
    if (dummy != NONE) set_slots(dummy, previous_seat(dummy), next_seat(dummy));
  } else if (seat == dummy) {
    set_slots(seat, previous_seat(seat), next_seat(seat));
    return;
  } else {
    set_slots(seat, declarer, partner_of(seat));
  }
  int vi = viewer_index(seat);
  for (int t = 0; t < 13; t++) save_pb[t][vi].relations[0] = save_pb[t][vi].relations[1] = nullptr;
  active_view = &save_pb[trick][vi];
  set_up_view(active_view, trick);
  pb_shown* shown = &bidding_shown[vi];
  for (int p = 0; p < 4; p++) {
    memcpy(shown->suit[p], active_view->hidden[0], sizeof shown->suit[p]);
    // The auction's picture covers four hands, so each card starts at 25 here instead of the 50
    // used for two hidden hands.
    for (pb_suit& suit : shown->suit[p]) memset(suit.prob, 25, sizeof suit.prob);
    shown->summary[p] = active_view->summary[0];
  }
}

// Shares the cards still at 50 equally between the hidden hands. With four cards of a suit
// removed, nine remain: exp_len reaches 90 and halves to 45, that is 4.5 cards. The sums build on
// the zeros left by set_up_view, so this runs once per set-up, after the removals.
void init_view_even_split(int seat) {
  if (!save_pb || seat == get_dummy()) return;
  int vi = viewer_index(seat);
  pb_view* v = &save_pb[start_trick][vi];
  pb_player& s0 = v->summary[0];
  for (pb_suit& suit : v->hidden[0]) {
    for (int rank = 12; rank >= 0; rank--) {
      if (suit.prob[rank] != 50) continue;
      suit.exp_len += 10;
      suit.exp_len_fine += 100;
      suit.exp_hcp += CARD_POINTS[rank];
      s0.hcp_exp += CARD_POINTS[rank];
    }
    suit.exp_len /= 2;
    suit.exp_len_fine /= 2;
    suit.exp_hcp /= 2;
    suit.cert_len = suit.cert_hcp = suit.cert_prob = 40;
    suit.cert_a = suit.cert_k = suit.cert_q = suit.cert_j = 40;
  }
  memcpy(v->hidden[1], v->hidden[0], sizeof v->hidden[1]);
  s0.hcp_exp /= 2;
  s0.cert_hcp_exp = 40;
  v->summary[1] = s0;
  memcpy(v->bid_info[1], v->bid_info[0], sizeof v->bid_info[1]);
  v->signals[1] = v->signals[0];
  // The trick before the start keeps a base from which take_back_play_views can rebuild the
  // starting trick; first_pb is that trick's reference view.
  if (start_trick > 0) save_pb[start_trick - 1][vi] = *v;
  first_pb[vi] = *v;
}

// Changes slot 0 and the pool only, so it must run before slot 1 is copied. A seen king lowers the
// suit's unknown points from 100 to 69 and hcp_max from 400 to 369. Pass a card once, since every
// call counts it again.
void remove_unknown_card(int suit, int rank) {
  if (!active_view || suit < 0 || suit > 3 || rank < 0 || rank > 12) return;
  pb_view* v = active_view;
  v->pool[suit].unknown--;
  if (rank >= 9) {
    v->pool[suit].unknown_hcp -= CARD_POINTS[rank];
    v->summary[0].hcp_max -= CARD_POINTS[rank];
  }
  v->hidden[0][suit].max_len--;
  v->hidden[0][suit].prob[rank] = 0;
}

void set_active_player(int seat, int trick) {
  if (!save_pb) return;
  if (trick == 13) trick = current_trick();
  if (trick < 0 || trick > 12) trick = current_trick();
  if (get_log_amount(LOG_PLAY_KNOW) > 1)
    log_message(LOG_PLAY_KNOW, "*** set_active_player: %s %d\n", get_seat_name(seat), trick + 1);
  active_player = seat;
  active_trick = trick;
  int vi = viewer_index(seat);
  active_view = &save_pb[trick][vi];
  active_shown = &bidding_shown[vi];
  // Conclusions carry over between tricks: a view not yet valid starts as a copy of the one
  // before. Only one trick is bridged, so the previous trick's view must already be filled.
  if (trick > start_trick && active_view->valid == 0) {
    *active_view = save_pb[trick - 1][vi];
    active_view->valid = 1;
  }
  // Invalidating the next trick makes it copy this view again, including whatever is concluded
  // here from now on.
  if (trick <= 11) save_pb[trick + 1][vi].valid = 0;
  reference_view = trick > start_trick ? &save_pb[trick - 1][vi] : &first_pb[vi];
}

pb_view* get_view_at_trick(int trick) {
  if (!save_pb) return nullptr;
  if (trick < 0 || trick > 12) {
    log_message(LOG_SYSERR, "-- inv tr %d\n", trick);
    trick = current_trick();
  }
  return &save_pb[trick][viewer_index(active_player == NONE ? 0 : active_player)];
}

void take_back_play_views(int) {
  if (!save_pb) return;
  int t = current_trick();
  for (int vi = 0; vi < 3; vi++) {
    // Later tricks are copied again by set_active_player once valid is 0, but it does not do so
    // for the starting trick, which needs its saved base.
    if (start_trick > 0 && t == start_trick) save_pb[t][vi] = save_pb[t - 1][vi];
    save_pb[t][vi].valid = 0;
  }
  active_view = &save_pb[t][2];
}

// There is one backup, so a second save replaces the first. restore_current_view writes to
// whichever view is active then, so player and trick must not have changed; silent stays on until
// end_silent.
void save_current_view() {
  if (!active_view) return;
  *save_current = *active_view;
  silent = true;
}

void restore_current_view() {
  if (active_view) *active_view = *save_current;
}

void end_silent() { silent = false; }

int get_hidden_slot(int viewer, int seat) { return hidden_slot[viewer & 3][seat & 3]; }
int get_hidden_player(int viewer, int slot) { return hidden_player[viewer & 3][slot & 1]; }

int player_to_defense(int seat) {
  int declarer = get_declarer();
  if (declarer != NONE && seat == next_seat(declarer)) return 0;
  if (declarer != NONE && seat == previous_seat(declarer)) return 1;
  log_message(LOG_SYSERR, "inv player_to_defense %d\n", seat);
  return 0;
}

bool is_suit_settled(int suit) {
  return active_view && active_view->hidden[0][suit & 3].settled && active_view->hidden[1][suit & 3].settled;
}

// Reads the reference view, so conclusions written into the active trick's view do not show here;
// without a reference the answer is an even 50.
int get_pb_card_prob(int seat, int suit, int rank) {
  if (!reference_view || active_player == NONE) return 50;
  int slot = get_hidden_slot(viewer_seat(active_player), seat);
  return reference_view->hidden[slot][suit & 3].prob[rank < 0 || rank > 12 ? 0 : rank];
}

int get_slot0_card_prob(int card) {
  const pb_suit* s0 = &active_view->hidden[0][card_suit(card)];
  // A void in either hand decides the card: it cannot be in slot 0, or it must be. Slot 0 is
  // tested first, so 0 wins if both are void.
  if (s0->max_len == 0) return 0;
  if (active_view->hidden[1][card_suit(card)].max_len == 0) return 100;
  return s0->prob[card_rank(card)];
}

void hand_over_bidding_knowledge(int viewer) {
  if (!save_pb || viewer == get_dummy()) return;
  // The order matters: the removals work on the view activated here, the even split counts only
  // cards still at 50, and the base knowledge is added on top of the split.
  set_active_player(viewer, 0);
  get_knowledge_handover().fill_bidding_shown(viewer);
  int dummy = get_dummy();
  for (int card = 0; card < 52; card++)
    if (dummy != NONE && get_card_owner(card) == dummy) remove_unknown_card(card_suit(card), card_rank(card));
  init_view_even_split(viewer);
  get_knowledge_handover().adv_fill_base(viewer);
}
