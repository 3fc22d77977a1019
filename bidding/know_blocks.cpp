/*
 * Keeps what each of the four seats knows about all four hands: for every viewpoint a "best" block
 * with its own reading and a "mirror" block with the picture that can be shared with the others.
 * fill_adv_know starts a viewpoint from its actual cards. After that aktiv_adv_know selects the
 * viewpoint, the begin_*_update functions hand out records and count the changes, and
 * calc_adv_know recomputes the blocks those counts call for. The selected viewpoint, stamp,
 * calculation mode and counters are shared state, so the order of these calls matters. Further
 * functions save and restore the blocks around simulations and revise them once the opening lead
 * and the dummy are seen.
 */
#include "bidding/know_blocks.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "bidding/bid_context.h"
#include "bidding/hand_model.h"
#include "bidding/know_relations.h"
#include "bidding/know_texts.h"
#include "bidding/know_updates.h"
#include "bidding/knowledge_view.h"
#include "bidding/rule_calls.h"
#include "bidding/value_texts.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"

namespace {

struct know_view_state {
  // Grows by 2 with each calc_adv_know outside a trial and is added to the certainty of new
  // updates, so later information ranks above earlier information of the same kind.
  int step;
  int simpler;
};

// Per viewpoint: live best and mirror, saved best and mirror.
player_know* bk_best[4];
player_know* bk_mirr[4];
player_know* sbk_best[4];
player_know* sbk_mirr[4];
// Holds the viewpoint's mirror block during a trial calculation. It also serves as the sign that
// the engine has started: it is allocated last, and most entry points return at once while it is
// null.
player_know* temp_know = nullptr;

int viewpoint = 0;
int stamp = 0;
int calc_mode = 0;
// Both are zeroed by aktiv_adv_know and raised in begin_player_update. An update of the
// viewpoint's own record raises only updates_all, which lets calc_adv_know leave the best block
// alone.
int updates_others = 0, updates_all = 0;
know_view_state view_state[4], saved_view_state[4];

bool log_on(int channel) { return get_log_amount_for_seat(channel, viewpoint) > 0; }

// Ownership of the relation lists of one block pair: every mirror record
// owns its list, the viewpoint's own best record owns its list, and the best
// record of every other player shares the mirror record's list.
void free_pair_lists(player_know* best, player_know* mirr, int v) {
  // The best record of another player holds the same pointer as the mirror record, so it is only
  // cleared here; freeing it as well would release one list twice.
  for (int r = 0; r < 4; r++) {
    free_rel_items(&mirr[r].relations);
    if (r == v) free_rel_items(&best[r].relations);
    else best[r].relations = nullptr;
  }
}

// Copies one block pair over another, the destination getting its own lists.
void copy_pair(const player_know* best, const player_know* mirr, player_know* to_best,
               player_know* to_mirr, int v) {
  // The old lists must go first, because the record copies below overwrite the pointers to them.
  free_pair_lists(to_best, to_mirr, v);
  for (int r = 0; r < 4; r++) {
    copy_player_know(&mirr[r], &to_mirr[r], true, false);
    if (r == v) {
      copy_player_know(&best[r], &to_best[r], true, false);
    } else {
      // This plain copy brings along the source's list pointer, which the next line replaces with
      // the destination's own mirror list. Without that the two pairs would share one list.
      copy_player_know(&best[r], &to_best[r], false, false);
      to_best[r].relations = to_mirr[r].relations;
    }
  }
}

void log_state(const char* text) { log_message(LOG_DEBUG, "%s", text); }

// Counts only cards still in hand (status 'H'); a card that has been played is reported as not
// held.
bool holds_card(int seat, int suit, int rank) {
  const CardEntry* e = get_card_entry(card_code(rank, suit));
  return e && e->owner == seat && e->status == 'H';
}

void clear_block(player_know* block) {
  for (int r = 0; r < 4; r++) init_player_know(&block[r]);
}

// Passes a third of a change in one seat's card probability on to another seat. The division
// truncates towards zero and the result stays within 1 to 99, so a card never becomes certain or
// impossible here: 22 with a delta of -7 gives 20.
int spread_value(int value, int delta) {
  int v = value + delta / 3;
  return v < 1 ? 1 : v > 99 ? 99 : v;
}

// What each seat learnt of the others in the auction, on channel 4.
void report_bidding_info() {
  int amount = 0;
  bool screen = false, log = false, error = false;
  get_log_channel_flags(LOG_BID_EXPL, &amount, &screen, &log, &error);
  // The report goes to the log only; the channel's earlier flags are put back at the end. The loop
  // also leaves the last seat as the selected viewpoint.
  set_log_channel_flags(LOG_BID_EXPL, amount, false, true, false);
  for (int c = 0; c < 4; c++) {
    aktiv_adv_know(c);
    const player_know& actual = bk_best[c][c];
    for (int i = 0; i < 4; i++) {
      if (i == c) continue;
      const player_know& seen = bk_best[i][c];
      char line[400];
      int n = snprintf(line, sizeof line, "%s%c about %c :", "%bb ", seat_letter(i), seat_letter(c));
      int start = n;
      if (seen.points_cert >= CERT_KNOWN)
        n += snprintf(line + n, sizeof line - n, " stat c%03d %03d %03d", seen.points_cert, seen.points, actual.points);
      if (seen.dyn_cert >= CERT_KNOWN)
        n += snprintf(line + n, sizeof line - n, " dyn c%03d %03d %03d", seen.dyn_cert, seen.dyn_points,
                      actual.dyn_points);
      for (int s = 3; s >= 0; s--)
        if (seen.suits[s].len_cert >= CERT_KNOWN)
          n += snprintf(line + n, sizeof line - n, " s:%c len c%03d %02d %02d", strain_letter(s), seen.suits[s].len_cert,
                        seen.suits[s].exp_len, actual.suits[s].exp_len);
      // A line is written only if at least one figure has reached CERT_KNOWN, since otherwise n
      // still equals the length of the heading.
      if (n > start) log_message(LOG_BID_EXPL, "%s\n", line);
    }
  }
  set_log_channel_flags(LOG_BID_EXPL, amount, screen, log, error);
}

// A deal that starts with the play: the defenders get rough knowledge of the
// declaring side from its actual hands.
void give_defenders_rough_knowledge(int amount) {
  int declarer = get_declarer();
  int trump = get_contract_strain();
  for (int c = 0; c < 4; c++) {
    if ((c & 1) == (declarer & 1)) continue;
    aktiv_adv_know(c);
    if (amount > 0) log_message(LOG_BID_KNOW, "- adding data for %c\n", seat_letter(c));
    for (int i : {declarer, partner_of(declarer)}) {
      const player_know& own = bk_best[i][i];
      int P = own.points;
      set_know_points(i, P, false, false);
      // The points are given as a band of 20 on either side, cut off at 0 below; above 280 the
      // upper bound is the exact figure. With 150 points the defenders get 130 to 170.
      raise_know_min_points(i, P - 20 > 0 ? P - 20 : 0, false);
      lower_know_max_points(i, P <= 280 ? P + 20 : P, false);
      for (int s = 3; s >= 0; s--) {
        int L = own.suits[s].exp_len;
        int L2 = bk_best[partner_of(i)][partner_of(i)].suits[s].exp_len;
        int lo = L - 10 > 0 ? L - 10 : 0;
        // Lengths are in tenths of a card. The trump suit must still show eight cards together
        // with partner's actual length: with 50 opposite 30 the lower bound 40 would make only 70,
        // so it stays at 50.
        if (s == trump && lo + L2 < 80) lo = L;
        int hi = L <= 90 ? L + 10 : L;
        bool major = s >= HEARTS;
        // In notrump the upper bound may not suggest a nine-card major fit. With 40 opposite 40,
        // hi would be 50 and the sum 90, so hi falls back to 40.
        if (major && trump == 4 && hi + L2 > 89) hi = L;
        if (major && trump < HEARTS) {
          int fit = own.suits[trump].exp_len + bk_best[partner_of(i)][partner_of(i)].suits[trump].exp_len;
          // When a minor is trump, the major's greatest possible fit must stay shorter than the
          // trump fit. With a trump fit of 90 and a major of 40 opposite 40, an upper bound of 50
          // would equal it, so the exact length is used.
          if (!(fit > L2 + hi)) hi = L;
        }
        set_know_length(i, s, L, false);
        raise_know_length_min(i, s, lo, false, false);
        lower_know_length_max(i, s, hi, false, false);
      }
      calc_adv_know(i);
    }
  }
}

}  // namespace

// Answers false when the blocks already exist, so a second call cannot replace blocks that are in
// use.
bool alloc_know_blocks() {
  if (temp_know) return false;
  for (int v = 0; v < 4; v++) {
    bk_best[v] = (player_know*)mem_alloc(sizeof(know_block), "bk_best");
    bk_mirr[v] = (player_know*)mem_alloc(sizeof(know_block), "bk_mirr");
    sbk_best[v] = (player_know*)mem_alloc(sizeof(know_block), "sbk_best");
    sbk_mirr[v] = (player_know*)mem_alloc(sizeof(know_block), "sbk_mirr");
  }
  temp_know = (player_know*)mem_alloc(sizeof(know_block), "temp_know");
  // The card-play search reads what the auction showed from here on.
  set_auction_view({get_mirr_know, get_simul_knowledge});
  return true;
}

bool know_blocks_allocated() { return temp_know != nullptr; }

void free_know_blocks() {
  if (!temp_know) return;
  // The relation lists hang on the records, so they are released before the blocks that hold the
  // pointers.
  for (int v = 0; v < 4; v++) {
    free_pair_lists(bk_best[v], bk_mirr[v], v);
    free_pair_lists(sbk_best[v], sbk_mirr[v], v);
    mem_free(bk_best[v]);
    mem_free(bk_mirr[v]);
    mem_free(sbk_best[v]);
    mem_free(sbk_mirr[v]);
    bk_best[v] = bk_mirr[v] = sbk_best[v] = sbk_mirr[v] = nullptr;
  }
  for (int r = 0; r < 4; r++) free_rel_items(&temp_know[r].relations);
  mem_free(temp_know);
  temp_know = nullptr;
  viewpoint = stamp = calc_mode = updates_others = updates_all = 0;
  memset(view_state, 0, sizeof view_state);
  memset(saved_view_state, 0, sizeof saved_view_state);
  reset_penalty_scenes();
  remember_warning_text(255, nullptr);
}

int get_know_viewpoint() { return viewpoint; }
int get_know_stamp() { return stamp; }
void set_know_stamp(int value) { stamp = value; }
void set_bid_calc_mode(int mode) { calc_mode = mode; }
int get_bid_calc_mode() { return calc_mode; }
bool is_trial_calc_mode() { return calc_mode >= 1 && calc_mode <= 3; }

// Seats two apart are partners, so the flag is set for both players of the side.
void set_simpler_counting(int side, int flag) {
  view_state[side & 1].simpler = flag;
  view_state[(side & 1) + 2].simpler = flag;
}

bool uses_simpler_counting() { return get_game_mode() == 2 || view_state[viewpoint].simpler == 1; }
int get_know_step(int v) { return view_state[v & 3].step; }
int get_step_offset() { return view_state[viewpoint].step > 0 ? view_state[viewpoint].step - 1 : 0; }

player_know* get_best_know(int v, int player) { return &bk_best[v & 3][player & 3]; }
player_know* get_mirr_record(int v, int player) { return &bk_mirr[v & 3][player & 3]; }
player_know* get_saved_best(int v, int player) { return &sbk_best[v & 3][player & 3]; }
player_know* get_saved_mirr(int v, int player) { return &sbk_mirr[v & 3][player & 3]; }
player_know* get_temp_know(int player) { return &temp_know[player & 3]; }

void get_view_blocks(player_know** best, player_know** mirror) {
  if (best) *best = bk_best[viewpoint];
  if (mirror) *mirror = bk_mirr[viewpoint];
}

void get_view_player(int player, player_know** best, player_know** mirror) {
  if (best) *best = &bk_best[viewpoint][player & 3];
  if (mirror) *mirror = &bk_mirr[viewpoint][player & 3];
}

void get_view_suit(int player, int suit, suit_know** best, suit_know** mirror) {
  if (best) *best = &bk_best[viewpoint][player & 3].suits[suit & 3];
  if (mirror) *mirror = &bk_mirr[viewpoint][player & 3].suits[suit & 3];
}

// Kind 2 always gives the mirror record. Kind 1 gives it only for the viewpoint itself, that is,
// its hand as shown to the others, and the best record for everybody else. Other kinds give the
// best record.
player_know* get_view_record(int player, int kind) {
  player &= 3;
  if (kind == 2 || (kind == 1 && player == viewpoint)) return &bk_mirr[viewpoint][player];
  return &bk_best[viewpoint][player];
}

// Call this before changing a record: without the counting here calc_adv_know finds nothing to do.
// The certainty offered is higher for the viewpoint and its partner (CERT_SURE) than for the
// opponents, plus the current step. The own flag is also set for every player in calculation mode
// 3. Each output pointer may be null.
void begin_player_update(int player, player_know** best, player_know** mirror, int* certainty,
                         bool* own) {
  player &= 3;
  get_view_player(player, best, mirror);
  if (player != viewpoint) updates_others++;
  updates_all++;
  int base = (player == viewpoint || player == partner_of(viewpoint)) ? CERT_SURE : CERT_KNOWN;
  if (certainty) *certainty = base + view_state[viewpoint].step;
  if (own) *own = player == viewpoint || calc_mode == 3;
}

void begin_suit_update(int player, int suit, suit_know** best, suit_know** mirror, int* certainty,
                       bool* own) {
  player_know *b, *m;
  begin_player_update(player, &b, &m, certainty, own);
  if (best) *best = &b->suits[suit & 3];
  if (mirror) *mirror = &m->suits[suit & 3];
}

int get_update_count(bool others_only) { return others_only ? updates_others : updates_all; }

// Sets the widest bounds: minimums are 0 and maximums open, such as 130 for thirteen cards in
// tenths. The relations pointer is wiped without being freed, so the caller must have released or
// kept the list beforehand.
void init_player_know(player_know* r) {
  memset(r, 0, sizeof *r);
  r->total_strain = 4;
  r->penalty_suit = 255;
  r->max_points = 400;
  r->total_max = 500;
  r->controls_max = 120;
  for (honour_response* h : {&r->ace_response, &r->king_response})
    h->plus_suit[0] = h->plus_suit[1] = h->minus_suit = 4;
  reset_open_ovc_info(&r->ovc);
  for (suit_know& s : r->suits) {
    s.max_len = 130;
    s.range_max = 500;
    s.honour_max = 130;
  }
}

// With copy_relations the destination gets a list of its own. Without it both records point to the
// same list, and the caller has to settle which one owns it. Unless free_old is set, the
// destination's old list must already have been released or be held elsewhere.
void copy_player_know(const player_know* source, player_know* dest, bool copy_relations,
                      bool free_old) {
  if (free_old) free_rel_items(&dest->relations);
  if (source == dest) return;
  rel_item* list = source->relations;
  memcpy(dest, source, sizeof *dest);
  if (copy_relations) {
    dest->relations = nullptr;
    copy_rel_items(list, &dest->relations, false);
  }
}

void fill_adv_know(int v) {
  if (!temp_know) return;  // the engine has not started
  v &= 3;
  if (log_on(LOG_BID_KNOW)) log_message(LOG_BID_KNOW, "%s : p %s\n", "fill_adv_know", get_seat_name(v));
  viewpoint = v;
  stamp = 0;
  free_pair_lists(bk_best[v], bk_mirr[v], v);
  clear_block(bk_best[v]);
  clear_block(bk_mirr[v]);
  reset_penalty_scenes();
  for (int s = 3; s >= 0; s--) {
    for (int k = 12; k >= 0; k--) {
      bool held = holds_card(v, s, k);
      for (int p = 0; p < 4; p++) {
        // The viewpoint knows its own cards for certain, and each card it lacks is split evenly
        // over the other three at 33.
        bk_best[v][p].suits[s].card_prob[k] = (byte)(p == v ? (held ? 100 : 0) : (held ? 0 : 33));
        // The mirror leans only slightly towards the truth, so that it does not give the hand
        // away. The four seats add up to 100 either way: 34 + 3 * 22 for a held card, 22 + 3 * 26
        // for one not held.
        bk_mirr[v][p].suits[s].card_prob[k] = (byte)(p == v ? (held ? 34 : 22) : (held ? 22 : 26));
      }
    }
  }
  calc_know_hands(bk_best[v], 1, 255);
  calc_know_hands(bk_mirr[v], 2, 255);
  log_know_blocks(LOG_BID_KNOW);
  // The bid context is filled for every viewpoint in mode 1, but in mode 0 only along with North.
  if (get_game_mode() == 1 || (get_game_mode() == 0 && v == NORTH)) get_rule_calls().fill_bid_context();
  remember_warning_text(255, nullptr);
}

// Selects the viewpoint for the updates that follow and starts the change count afresh. While a
// calculation mode is set it also puts the mirror block aside in temp_know, from where
// reset_bid_calc_mode brings it back; the mode therefore has to be set before this call.
void aktiv_adv_know(int v) {
  if (!temp_know) return;  // the engine has not started
  viewpoint = v & 3;
  updates_others = updates_all = 0;
  stamp = get_last_call_index() + 1;
  if (calc_mode > 0) {
    log_message(LOG_DEBUG, "- aktiv_adv_know l %c km %d\n", seat_letter(viewpoint), calc_mode);
    for (int r = 0; r < 4; r++) {
      free_rel_items(&temp_know[r].relations);
      copy_player_know(&bk_mirr[viewpoint][r], &temp_know[r], true, false);
    }
  }
}

void calc_adv_know(int bidder) {
  if (!temp_know) return;  // the engine has not started
  bidder &= 3;
  bool logging = log_on(LOG_BID_KNOW);
  if (logging)
    log_message(LOG_BID_KNOW, "--> %s bidder %s listener %s\n", "calc_adv_know", get_seat_name_padded(bidder),
                get_seat_name_padded(viewpoint));
  if (updates_others + updates_all <= 0) return;
  // Updates may have changed the start of the mirror's list, so the best record takes the pointer
  // over again before it is used.
  if (bidder != viewpoint) bk_best[viewpoint][bidder].relations = bk_mirr[viewpoint][bidder].relations;
  // The best block is recomputed only if another player's record was touched; the mirror block
  // after any update, since it also holds what the viewpoint showed of itself.
  if (updates_others > 0) update_know_hands(bk_best[viewpoint], 1, bidder);
  if (updates_all > 0) update_know_hands(bk_mirr[viewpoint], 2, bidder);
  // Trial calculations do not advance the step, so trying out a call does not raise the certainty
  // of later real updates.
  if (calc_mode == 0) view_state[viewpoint].step += 2;
  if (logging) log_know_blocks(LOG_BID_KNOW);
}

// Ends a trial. With a mode above 0 the mirrors are taken back from temp_know, which
// aktiv_adv_know must have filled for the same viewpoint; mode 0 only clears the calculation mode.
void reset_bid_calc_mode(int mode) {
  if (!temp_know) {
    calc_mode = 0;
    return;
  }
  if (mode > 0) {
    log_message(LOG_DEBUG, "- reset_bid_calc_mode m %d\n", mode);
    player_know* mirr = bk_mirr[viewpoint];
    for (int r = 0; r < 4; r++) {
      copy_player_know(&temp_know[r], &mirr[r], true, true);
      // Restoring the mirror freed the list that this best record shared, so its pointer has to be
      // renewed at once.
      if (r != viewpoint) bk_best[viewpoint][r].relations = mirr[r].relations;
    }
  }
  calc_mode = 0;
}

void k_bid_simul_on() {
  if (!temp_know) return;  // the engine has not started
  log_state("--> k_bid_simul_on\n");
  for (int v = 0; v < 4; v++) {
    saved_view_state[v] = view_state[v];
    copy_pair(bk_best[v], bk_mirr[v], sbk_best[v], sbk_mirr[v], v);
  }
  log_state("<-- k_bid_simul_on\n");
}

// Goes back to the state saved by k_bid_simul_on but keeps the saved copy, so it can be repeated
// between several simulated auctions.
void k_bid_simul_back() {
  if (!temp_know) return;  // the engine has not started
  log_state("--> k_bid_simul_back\n");
  for (int v = 0; v < 4; v++) {
    view_state[v] = saved_view_state[v];
    copy_pair(sbk_best[v], sbk_mirr[v], bk_best[v], bk_mirr[v], v);
  }
  log_state("<-- k_bid_simul_back\n");
}

// Ends the simulation by moving the saved blocks back instead of copying them. The saved records
// then have no lists left, so a later release of the saved pair does not free lists the live
// records now own.
void k_bid_simul_off() {
  if (!temp_know) return;  // the engine has not started
  log_state("--> k_bid_simul_off\n");
  for (int v = 0; v < 4; v++) {
    view_state[v] = saved_view_state[v];
    free_pair_lists(bk_best[v], bk_mirr[v], v);
    memcpy(bk_best[v], sbk_best[v], sizeof(know_block));
    memcpy(bk_mirr[v], sbk_mirr[v], sizeof(know_block));
    // The live records take the saved lists over.
    for (int r = 0; r < 4; r++) {
      sbk_mirr[v][r].relations = nullptr;
      sbk_best[v][r].relations = nullptr;
    }
  }
  log_state("<-- k_bid_simul_off\n");
}

// Gives the other three seats the hands of an assumed deal. Each seat starts from p's mirror
// block, the shared picture of the auction, and then adds its own dealt cards. Their live blocks
// and view states are overwritten, while p's own stay as they are.
void set_simul_hands(int p, const hand_set* deal) {
  if (!temp_know) return;  // the engine has not started
  p &= 3;
  log_message(LOG_DEBUG, "--> set_simul_hands p %c\n", seat_letter(p));
  for (int i = 0; i < 4; i++) {
    if (i == p) continue;
    view_state[i] = view_state[p];
    player_know* ib = bk_best[i];
    player_know* im = bk_mirr[i];
    free_pair_lists(ib, im, i);
    for (int r = 0; r < 4; r++) {
      copy_player_know(&bk_mirr[p][r], &im[r], true, false);
      copy_player_know(&bk_mirr[p][r], &ib[r], false, false);
      // The seat's own best record must own its list, so it starts with none rather than sharing
      // the mirror's.
      ib[r].relations = r == i ? nullptr : im[r].relations;
    }
    viewpoint = i;
    stamp = get_last_call_index() + 1;
    for (int s = 3; s >= 0; s--) {
      for (int k = 12; k >= 0; k--) {
        int a = im[i].suits[s].card_prob[k];
        int c = ib[i].suits[s].card_prob[k];
        bool held = deal->suits[i][s].held[k] != 0;
        int nb = held ? 100 : 0;
        // The mirror shifts only a little towards the dealt hand, up 8 or down 4 within 1 to 99. A
        // held card at 34 goes to 42, and the other seats then get a delta of 34 + 1 - 42 = -7.
        int nm = held ? (a + 8 < 99 ? a + 8 : 99) : (a - 4 > 1 ? a - 4 : 1);
        im[i].suits[s].card_prob[k] = (byte)nm;
        ib[i].suits[s].card_prob[k] = (byte)nb;
        for (int q = 0; q < 4; q++) {
          if (q == i) continue;
          byte& qm = im[q].suits[s].card_prob[k];
          byte& qb = ib[q].suits[s].card_prob[k];
          qm = (byte)spread_value(qm, a + 1 - nm);
          // In the best block a held card is impossible elsewhere. For a card not held, the seat's
          // former share is spread: 26 gives 27 / 3 = 9 more for each other seat.
          qb = held ? 0 : (byte)spread_value(qb, c + 1 - nb);
        }
      }
    }
    player_know& own = ib[i];
    auto strip = [](byte& cert) {
      // Takes whole bands of 40 off the certainty and keeps the step within the band, where up to
      // 3 below a band still counts as that band. So 85 becomes 5, and 78 gives -2, which is
      // stored as 0. The figures from the auction thereby lose their weight against the dealt
      // cards.
      int step = ((cert + 3) % 40) - 3;
      cert = (byte)(step < 0 ? 0 : step);
    };
    for (byte* c : {&own.points_cert, &own.dyn_cert, &own.total_cert, &own.ace_response_cert,
                    &own.king_response_cert, &own.aces_cert, &own.kings_cert, &own.alt_cert[0],
                    &own.alt_cert[1]})
      strip(*c);
    for (suit_know& sk : own.suits) {
      strip(sk.len_cert);
      strip(sk.points_cert);
      strip(sk.dyn_cert);
      strip(sk.controls_cert);
    }
    calc_know_hands(ib, 1, 255);
    calc_know_hands(im, 2, 255);
    for (int r = 0; r < 4; r++) {
      bool to_mirr = false, to_best = false;
      for (int s = 0; s < 4; s++) {
        const suit_know& shown = bk_mirr[p][r].suits[s];
        // Lengths known from the auction are written again after calc_know_hands has worked from
        // the card probabilities. For the seat itself only the mirror takes them, as its best
        // record must follow the dealt cards.
        if (shown.len_cert < CERT_KNOWN) continue;
        im[r].suits[s].exp_len = shown.exp_len;
        im[r].suits[s].len_cert = shown.len_cert;
        to_mirr = true;
        if (r != i) {
          ib[r].suits[s].exp_len = shown.exp_len;
          ib[r].suits[s].len_cert = shown.len_cert;
          to_best = true;
        }
      }
      if (to_mirr) update_know_hands(im, 2, r);
      if (to_best) update_know_hands(ib, 1, r);
    }
    log_message(LOG_BID_KNOW, "set_simul %s - restore\n", get_seat_name(i));
    log_know_blocks(LOG_BID_KNOW);
  }
  // The loop moved the viewpoint to each seat in turn, so p is selected again for the caller.
  viewpoint = p;
  stamp = get_last_call_index() + 1;
  log_message(LOG_DEBUG, "<-- set_simul_hands\n");
}

// Empties all live blocks and starts the steps anew, while the simpler-counting flags stay. The
// zeroed records do not have the open bounds of init_player_know, so fill_adv_know has to run
// before they are used.
void reset_k_bid() {
  if (!temp_know) return;  // the engine has not started
  log_state("--> reset_k_bid\n");
  for (int v = 0; v < 4; v++) {
    view_state[v].step = 0;
    free_pair_lists(bk_best[v], bk_mirr[v], v);
    memset(bk_best[v], 0, sizeof(know_block));
    memset(bk_mirr[v], 0, sizeof(know_block));
  }
  for (int r = 0; r < 4; r++) free_rel_items(&temp_know[r].relations);
  memset(temp_know, 0, sizeof(know_block));
}

void release_saved_relations() {
  if (!temp_know) return;  // the engine has not started
  for (int v = 0; v < 4; v++) free_pair_lists(sbk_best[v], sbk_mirr[v], v);
}

// Saves the blocks but not the view states, in the same place k_bid_simul_on uses; a call during a
// simulation would therefore replace the state to return to.
void save_know_blocks() {
  if (!temp_know) return;  // the engine has not started
  for (int v = 0; v < 4; v++) copy_pair(bk_best[v], bk_mirr[v], sbk_best[v], sbk_mirr[v], v);
}

void restore_saved_know(int v) {
  if (!temp_know) return;  // the engine has not started
  v &= 3;
  copy_pair(sbk_best[v], sbk_mirr[v], bk_best[v], bk_mirr[v], v);
}

// Replaces v's estimate of the dummy by the visible cards and corrects the two hidden hands for
// the difference. Except in mode 2 it begins from the saved blocks, so these must have been saved
// before. Dummy itself, and a deal without a dummy, are skipped.
void know_after_dummy(int v) {
  if (!temp_know) return;  // the engine has not started
  v &= 3;
  int dummy = get_dummy();
  if (dummy > 3 || v == dummy) return;
  if (get_game_mode() != 2) restore_saved_know(v);
  viewpoint = v;
  stamp = get_last_call_index() + 3;
  player_know* best = bk_best[v];
  player_know old = best[dummy];
  old.relations = nullptr;
  // The list belongs to the mirror record. The pointer is held here because init_player_know would
  // wipe it.
  rel_item* keep = best[dummy].relations;
  init_player_know(&best[dummy]);
  best[dummy].relations = keep;
  for (int s = 0; s < 4; s++) {
    for (int k = 0; k < 13; k++) {
      bool held = holds_card(dummy, s, k);
      for (int q = 0; q < 4; q++) {
        if (q == v || q == dummy) continue;
        byte& hp = best[q].suits[s].card_prob[k];
        if (held) hp = 0;
        else hp = (byte)(hp + old.suits[s].card_prob[k] / 2 > 100 ? 100 : hp + old.suits[s].card_prob[k] / 2);
      }
      best[dummy].suits[s].card_prob[k] = held ? 100 : 0;
    }
  }
  calc_know_hands(best, 4, dummy);
  log_message(LOG_BID_KNOW, "AFTER DUMMY: Knowledge %s\n", get_seat_name(v));
  const player_know& now = best[dummy];
  for (int q = 0; q < 4; q++) {
    if (q == v || q == dummy) continue;
    player_know& h = best[q];
    // Dummy is weaker than its promised minimum, so a maximum that was derived from dummy's calls
    // was too low. If dummy promised 120 and has 100, a maximum of 80 rises to 100. Bounds whose
    // stamp comes from another seat are left alone.
    int more = old.min_points - now.points;
    if (more > 0 && is_stamp_by_seat(dummy, h.max_points_stamp)) {
      log_message(LOG_BID_KNOW, "* increasing max_points of %c from %d by %d\n", seat_letter(q), h.max_points, more);
      h.max_points = (int16_t)(h.max_points + more);
    }
    // The opposite case: dummy has more than its maximum, so minimums that came from dummy's calls
    // drop by the surplus, but not below 0.
    int less = now.points - old.max_points;
    if (less > 0 && is_stamp_by_seat(dummy, h.min_points_stamp)) {
      log_message(LOG_BID_KNOW, "* decreasing min_points of %c from %d by %d\n", seat_letter(q), h.min_points, less);
      h.min_points = (int16_t)(h.min_points > less ? h.min_points - less : 0);
    }
    for (int s = 3; s >= 0; s--) {
      suit_know& hs = h.suits[s];
      int len = now.suits[s].exp_len;
      // Lengths are corrected in the same way but without the stamp test: if dummy promised 40 and
      // shows 30, the others' maximum of 50 becomes 60.
      int up = old.suits[s].min_len - len;
      if (up > 0) {
        log_message(LOG_BID_KNOW, "* increasing max_length of p %c s %c from %d by %d\n", seat_letter(q),
                    strain_letter(s), hs.max_len, up);
        hs.max_len = (int16_t)(hs.max_len + up);
      }
      int down = len - old.suits[s].max_len;
      if (down > 0) {
        log_message(LOG_BID_KNOW, "* decreasing min_length of p %c s %c from %d by %d\n", seat_letter(q),
                    strain_letter(s), hs.min_len, down);
        hs.min_len = (int16_t)(hs.min_len > down ? hs.min_len - down : 0);
      }
    }
  }
  calc_know_hands(best, 4, 255);
  log_know_blocks(LOG_BID_KNOW);
  if (get_game_mode() == 2) {
    log_message(LOG_BID_KNOW, "-- mini-calc-hands %s\n", get_seat_name(v));
    update_know_hands(best, 1, dummy);
    log_know_blocks(LOG_BID_KNOW);
  }
}

// Draws conclusions from the opening lead about the leader's length and strength, as seen by v.
// The leader learns nothing from its own lead and is skipped, though viewpoint and stamp are set
// even then.
void know_after_attack(int v) {
  if (!temp_know) return;  // the engine has not started
  v &= 3;
  viewpoint = v;
  stamp = get_last_call_index() + 2;
  int declarer = get_declarer();
  if (declarer > 3) return;
  int leader = next_seat(declarer);
  if (v == leader) return;
  int dummy = partner_of(declarer);
  int lead = -1;
  for (int c = 0; c < 52; c++) {
    const CardEntry* e = get_card_entry(c);
    // The lead is the leader's card of trick 0 that is no longer in hand.
    if (e && e->owner == leader && e->trick == 0 && e->status != 'H') lead = c;
  }
  if (lead < 0) return;
  int s = card_suit(lead), rank = card_rank(lead);
  int trump = get_contract_strain();
  player_know* best = bk_best[v];
  player_know* mirr = bk_mirr[v];
  player_know& L = best[leader];
  suit_know& ls = L.suits[s];
  int first = 0;
  while (first == v || first == leader || first == dummy) first++;
  const player_know& F = best[first];
  auto lift = [](byte& mine, byte other) {
    // Puts the leader's certainty 6 above the higher of the two, so its new figures outrank those
    // of the other hidden hand when the block is recomputed; the sum is capped to fit a byte.
    int c = (mine > other ? mine : other) + 6;
    mine = (byte)(c > 255 ? 255 : c);
  };
  lift(ls.len_cert, F.suits[s].len_cert);
  lift(ls.points_cert, F.suits[s].points_cert);
  lift(L.points_cert, F.points_cert);
  int shown = 0;
  bool suit_shown[4] = {false, false, false, false};
  for (int t = 0; t < 4; t++) {
    for (int seat : {declarer, dummy}) {
      const suit_know& m = mirr[seat].suits[t];
      // A suit counts as shown by the declaring side when one of its hands is expected to hold
      // four cards, with at least three of them sure.
      if (m.exp_len >= 40 && m.min_len >= 30) suit_shown[t] = true;
    }
    if (suit_shown[t]) shown++;
  }
  bool suit_contract = trump < 4;
  int E = ls.exp_len;
  int P = best[partner_of(leader)].suits[s].exp_len;
  // A lead normally suggests half a card more than expected. Trumps, suits the declaring side has
  // shown and suits where the leader's partner is long do not get this, and an expected length
  // below 11 becomes a singleton, since the card led proves one.
  int B = E + 5;
  if (suit_contract && (s == trump || suit_shown[s])) B = E;
  if (P > 39) B = P > E ? E - 1 : E;
  if (E < 11) B = 10;
  auto may_hold = [&](int r) { return r >= 0 && ls.card_prob[r] > 0; };
  int N;
  bool done = false;
  if (E >= 11 && E <= 30 && P > 39 && rank >= 9 && rank <= 11) {
    // The leader is probably leading partner's suit with an honour. If the next lower card cannot
    // be there, length is unlikely: with E 28, P 40 and the king led, B is 27 and N becomes 18,
    // about a doubleton.
    N = (B > 18 && !may_hold(rank - 1)) ? 18 : B;
    done = true;
  } else if (E >= 11 && E <= 30 && P <= 39 && suit_contract && s != trump) {
    // For a short side suit against a trump contract, a low card is read as a singleton. A ten or
    // higher keeps the length B only if the card below it may be held too, and an ace leaves the
    // expectation unchanged.
    if (rank == 12) N = E;
    else if (rank >= 8 && E >= 21) N = may_hold(rank - 1) ? B : 10;
    else N = 10;
  } else {
    N = B;
  }
  if (!done) {
    // Against notrump, up to level 5, players tend to lead from length, so a suit of middling
    // expectation gains a whole card.
    if (E >= 26 && E <= 44 && P <= 39 && trump == 4 && get_contract_level() <= 5 && (shown < 2 || suit_shown[s]))
      N = E + 10;
    if (E > 59) N = E;
  }
  ls.exp_len = (int16_t)N;
  if (rank >= 9) {
    int h = kHonourWeight[rank];
    int t = (h + 5) / 10;
    // If the leader was credited with very little, the honour alone sets the points; otherwise
    // only a third is added, as part of it was already expected. A weight of 300 gives t = 30: 15
    // points become 30, but 100 become 110.
    if (2 * t / 3 >= L.points) L.points = (int16_t)t;
    else L.points = (int16_t)(L.points + (h + 5) / 30);
    int u = h + h / 2 + 5;
    if (ls.suit_points < u / 20) ls.suit_points = (int16_t)(u / 10);
    else ls.suit_points = (int16_t)(ls.suit_points + u / 20);
  } else {
    int inc = 5;
    if (rank <= 5 && ls.suit_points >= 15 && L.points > 29 && (E > 39 || (trump == 4 && E >= 30))) inc = 15;
    // A low card read as a singleton leaves no room for honours in the suit, so its points drop to
    // 0.
    ls.suit_points = (int16_t)(N >= 11 ? ls.suit_points + inc : 0);
  }
  update_know_hands(best, 3, leader);
  log_message(LOG_BID_KNOW, "AFTER ATTACK: Knowledge %s\n", get_seat_name(v));
  log_know_blocks(LOG_BID_KNOW);
}

void log_know_blocks(int channel) {
  if (!temp_know) return;  // the engine has not started
  if (!log_on(channel)) return;
  log_message(channel, "========================================\n");
  for (int p = 0; p < 4; p++) {
    log_message(channel, "%s BEST: ", get_seat_name(p));
    log_player_know(channel, &bk_best[viewpoint][p]);
    log_message(channel, "** %s MIRR: ", get_seat_name(p));
    log_player_know(channel, &bk_mirr[viewpoint][p]);
    log_message(channel, "------------------------------\n");
  }
}

void check_have_bidding_info() {
  if (!temp_know) return;  // the engine has not started
  int amount = 0;
  for (int s = 0; s < 4; s++)
    if (get_log_amount_for_seat(LOG_BID_KNOW, s) > amount) amount = get_log_amount_for_seat(LOG_BID_KNOW, s);
  bool complete = is_bidding_complete() != 0;
  if (amount > 0) log_message(LOG_BID_KNOW, "--> check_have_bidding_info eob %d\n", complete ? 1 : 0);
  // A finished auction, or any mode but 0, has knowledge from the calls and at most gets reported.
  // Otherwise the play began without a full auction, and the defenders are given rough figures if
  // there is a declarer.
  if (complete || get_game_mode() != 0) {
    if (get_analyse_bids() >= 5 && get_game_mode() == 0) report_bidding_info();
  } else if (get_declarer() > 3) {
    log_message(LOG_BID_KNOW, "-- no declarer?\n");
  } else {
    give_defenders_rough_knowledge(amount);
  }
  if (amount > 0) log_message(LOG_BID_KNOW, "<-- check_have_bidding_info\n");
}

size_t get_player_know_size() { return sizeof(player_know); }
