// A small position for the plausibility tests: the hands dealt into the card
// table (a few cards each), the play context of the seat to move with every
// hand open to it, candidates with their averaged search figures, and the
// driver's records and the search's trick-count table as the tests set them.
#pragma once
#include <cstring>
#include <string>

#include "core/card_table.h"
#include "core/tricks.h"
#include "play/conventions.h"
#include "play/plausibility.h"
#include "play/strength.h"
#include "play/views.h"
#include "search/search.h"
#include "tests/play/hand_text.h"
#include "tests/play/play_fixture.h"

// The play driver's records and the search's table until both are linked
// here; the linked ones win.
inline play_context test_context;
inline candidate_table test_candidates;
inline deal_result test_results[100];
inline trick_estimate_table test_estimates;
__attribute__((weak)) play_context* get_play_context() { return &test_context; }
__attribute__((weak)) candidate_table* get_candidate_table() { return &test_candidates; }
__attribute__((weak)) deal_result* get_deal_result(int deal) { return &test_results[deal % 100]; }
__attribute__((weak)) trick_estimate_table* get_estimate_sum() { return &test_estimates; }
__attribute__((weak)) void log_suit_trick_counts(int, const trick_estimate_table*, int) {}
__attribute__((weak)) const char* format_search_result(const search_result& r) {
  static char text[40];
  snprintf(text, sizeof text, "%d/%d", r.sum_ns, r.sum_ew);
  return text;
}

class PlausiTest : public PlayTest {
 public:
  decision_flags flags{};

  // Hands "spades.hearts.diamonds.clubs" of N E S W.
  void deal(int declarer, int level, int strain, const char* north, const char* east, const char* south,
            const char* west) {
    contract(declarer, level, strain);
    reset_conventions();
    reset_cards(false, NONE);
    clear_tricks();
    const char* text[4] = {north, east, south, west};
    for (int seat = 0; seat < 4; seat++) {
      hand_suit h[4];
      hand_of(text[seat], h);
      for (int s = 0; s < 4; s++)
        for (int r = 0; r < 13; r++)
          if (h[s].held[r]) put_card_in_hand(seat, card_code(r, s), false);
    }
    memset(&test_candidates, 0, sizeof test_candidates);
    memset(&test_estimates, 0, sizeof test_estimates);
    for (deal_result& d : test_results) {
      memset(&d, 0, sizeof d);
      d.weight = 100;
    }
    int32_t scores[14];
    for (int t = 0; t < 14; t++) scores[t] = t * 100;
    set_tricks_scores(scores);
  }
  // me to play at trick; the cards already in the trick from its leader.
  void position(int me, int trick, std::initializer_list<const char*> trick_cards = {}) {
    play_context& pc = test_context;
    memset(&pc, 0, sizeof pc);
    int declarer = get_declarer();
    pc.sees_all_hands = 1;
    pc.me = me;
    pc.partner = partner_of(me);
    pc.declarer = declarer;
    pc.sim_seat = NONE;
    pc.visible_hand = me == partner_of(declarer) ? declarer : partner_of(declarer);
    pc.me_side = side_of(me);
    pc.other_side = 1 - pc.me_side;
    pc.declarer_side = side_of(declarer);
    pc.declaring = pc.me_side == pc.declarer_side;
    pc.trump = get_contract_strain();
    pc.trick = trick;
    pc.plan_horizon = -1;
    for (int q = 0; q < 4; q++) pc.trick_copy.card[q] = NONE;
    int n = (int)trick_cards.size();
    pc.cards_in_trick = n;
    pc.leader = (me + 4 - n) & 3;
    pc.lead_card = pc.winning_card = NONE;
    pc.lead_suit = pc.winning_suit = NONE;
    pc.lead_rank = pc.winning_rank = 15;
    pc.winner = NONE;
    int seat = pc.leader;
    for (const char* t : trick_cards) {
      int card = card_of(t);
      pc.trick_copy.card[seat] = card;
      if (pc.lead_card == NONE) {
        pc.lead_card = card;
        pc.winning_card = card;
        pc.winner = seat;
      } else if (card_beats_with_trump(pc.winning_card, card, pc.trump)) {
        pc.winning_card = card;
        pc.winner = seat;
      }
      seat = next_seat(seat);
    }
    if (n) {
      pc.lead_suit = card_suit(pc.lead_card);
      pc.lead_rank = card_rank(pc.lead_card);
      pc.winning_suit = card_suit(pc.winning_card);
      pc.winning_rank = card_rank(pc.winning_card);
      pc.can_follow = count_suit_in_hands(me, pc.lead_suit, false) > 0;
    }
  }
  // Without every hand open: the hidden hands as the view pictures them,
  // exactly as dealt.
  void exact_view(int me, int trick) {
    test_context.sees_all_hands = 0;
    init_play_assumptions(me, trick);
    set_active_player(me, trick);
    for (pb_view* v : {get_active_view(), get_reference_view()})
      for (int seat = 0; seat < 4; seat++) {
        if (seat == me || seat == test_context.visible_hand) continue;
        for (int s = 0; s < 4; s++) {
          pb_suit& h = v->hidden[get_hidden_slot(me, seat)][s];
          int n = 0;
          for (int r = 0; r < 13; r++) {
            int card = card_code(r, s);
            h.prob[r] = get_card_status(card) == 'H' && get_card_owner(card) == seat ? 100 : 0;
            n += h.prob[r] ? 1 : 0;
          }
          h.min_len = h.max_len = (int16_t)n;
          h.exp_len = (int16_t)(10 * n);
        }
      }
  }
  static int card_of(const char* text) {
    return card_code(rank_letter_to_index(text[1]), strain_letter_to_index(text[0]));
  }
  // A candidate with me's side's sum and local tricks (hundredths).
  candidate_row& candidate(const char* card, int sum = 0, int loc = 0) {
    candidate_row& r = test_candidates.row[test_candidates.count++];
    r.card = (byte)card_of(card);
    int side = test_context.me_side;
    (side ? r.result.sum_ew : r.result.sum_ns) = sum;
    (side ? r.result.local_ew : r.result.local_ns) = loc;
    r.result.winner = NONE;
    return r;
  }
  int index_of(const char* card) const {
    for (int i = 0; i < test_candidates.count; i++)
      if (test_candidates.row[i].card == card_of(card)) return i;
    return -1;
  }
  // The value a reason gave the card in the main (or local) list; 0 none.
  int mod(const char* card, const char* reason, bool local = false) const {
    const plausi_area* a = get_plausi_area();
    int i = index_of(card), value = 0;
    if (i < 0) return 0;
    int count = local ? a->loc_count[i] : a->mod_count[i];
    for (int k = 0; k < count; k++) {
      const plausi_mod& m = local ? a->loc_mods[i][k] : a->mods[i][k];
      if (!strcmp(m.reason, reason)) value += m.value;
    }
    return value;
  }
  bool has(const char* card, const char* reason, bool local = false) const {
    const plausi_area* a = get_plausi_area();
    int i = index_of(card);
    int count = local ? a->loc_count[i] : a->mod_count[i];
    for (int k = 0; k < count; k++)
      if (!strcmp((local ? a->loc_mods[i][k] : a->mods[i][k]).reason, reason)) return true;
    return false;
  }
  // The two stages over n deals.
  int suit_stage(int n) {
    first_plausis(0, &flags);
    return suit_plausis(n, nullptr, &flags);
  }
};
