// Scenario and final evaluation of a suit for a side's weight record.
//
// The scenario evaluation plays one trick of the suit with the side of the
// record on lead: the lead comes from the candidate leads of the side, every
// later card from the candidate follows (or discards) of its player. The
// request bytes set the scenario context: byte 0 the kind (1 and 3 take the
// first lead, 2 and 4 the second), byte 1 the seat on lead, bytes 2/3 the
// transfer state per side, bytes 4/5 the prefer-win bits per side, bytes 6-9
// the no-entry flags per seat. The first player with two candidates opens the
// alternative trick; later players of either trick take their first choice.
#include <algorithm>
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/pq/choices.h"
#include "search/pq/weight_eval.h"

namespace {

struct step_builder {
  int suit, trump;
  uint16_t trump_row;       // trump psuit of the record
  scen_trick* first;
  scen_trick* last;
  int count;
  bool branched;
};

scen_trick* new_step(const scen_trick& base) {
  scen_trick* t = (scen_trick*)pool_alloc_small(sizeof(scen_trick), "scen");
  *t = base;
  t->next = nullptr;
  return t;
}

void append_step(step_builder& b, scen_trick* t) {
  if (b.last) b.last->next = t;
  else b.first = t;
  b.last = t;
  b.count++;
}

// Plays the rest of the trick from its next player; completed tricks are
// appended to the builder's list.
void play_on(step_builder& b, scen_trick base, uint16_t trump_row) {
  int pos = base.count;
  int seat = (base.leader + pos) & 3;
  byte cards[16], tags[16];
  int n = find_trick_choices(seat, cards, tags);
  if (n < 1) return;
  int take = b.branched ? 1 : n > 2 ? 2 : n;
  if (take > 1) b.branched = true;
  search_state().trace_depth++;
  for (int i = 0; i < take && !is_search_abandoned(); i++) {
    scen_trick t = base;
    int card = cards[i];
    t.card[seat] = (byte)card;
    t.tag[seat] = tags[i];
    if (search_card_beats(t.card[t.winner], card, b.trump) && t.card[t.winner] != card) t.winner = (byte)seat;
    t.count++;
    push_psuit(psuit_after_play(peek_psuit(b.suit), seat, card, tags[i]));
    int cs = card_suit(card);
    bool pushed_disc = cs != b.suit && cs != b.trump;
    if (pushed_disc) push_psuit(psuit_after_card_del(peek_psuit(cs), seat, card));
    uint16_t tr = 0;
    if (b.trump <= 3 && b.trump != b.suit && cs == b.trump && trump_row) {
      tr = psuit_after_card_del(trump_row, seat, card);
      push_psuit(tr);
    }
    uint16_t next_trump = tr ? tr : trump_row;
    if (t.count == 4) {
      t.win_side = (byte)side_of(t.winner);
      byte lt = t.tag[t.leader];
      t.n_pair[0] = 255;
      t.n_pair[1] = (lt == 1 || lt == 3) ? t.leader : 255;
      if (t.winner != t.leader) { t.p_pair[0] = t.leader; t.p_pair[1] = t.winner; }
      else { t.p_pair[0] = 255; t.p_pair[1] = lt == 2 ? t.leader : 255; }
      t.row_after = psuit_after_own_trick(peek_psuit(b.suit));
      t.trump_row = 0;
      if (next_trump && next_trump != b.trump_row) {
        add_psuit_ref(next_trump);
        t.trump_row = next_trump;
      }
      append_step(b, new_step(t));
    } else {
      play_on(b, t, next_trump);
    }
    if (tr) release_psuit(pop_psuit(b.trump));
    if (pushed_disc) release_psuit(pop_psuit(cs));
    release_psuit(pop_psuit(b.suit));
  }
  search_state().trace_depth--;
}

}  // namespace

void free_weight_steps(weight_record* w) {
  if (w->request[0] >= 1 && w->request[0] <= 5) free_scen_tricks(static_cast<scen_trick*>(w->steps));
  w->steps = nullptr;
  w->count = 0;
}

bool eval_suit_scenarios(uint16_t index, uint16_t trump_psuit, int side, weight_record* head) {
  const suit_state* s = get_psuit_suit_state(index);
  int suit = s->suit;
  int trump = get_search_trump();
  int kind = head->request[0];
  if (kind < 1 || kind > 4) kind = 3;
  if (!(side ? s->ew_long_len : s->ns_long_len)) return false;
  scen_context saved = scen_state();
  byte saved_branch = search_state().branch_mark;
  scen_state().suit = suit;
  scen_state().trump = trump;
  scen_state().kind = kind;
  scen_state().lead_side = side;
  scen_state().request_seat = head->request[1] < 4 ? head->request[1] : 255;
  for (int j = 0; j < 2; j++) {
    scen_state().transfer[j] = head->request[2 + j];
    scen_state().prefer_win[j] = (byte)(head->request[4 + j] & 6);
  }
  for (int q = 0; q < 4; q++) scen_state().no_entry[q] = head->request[6 + q];
  push_psuit(index);
  bool trump_pushed = trump <= 3 && trump != suit && trump_psuit;
  if (trump_pushed) push_psuit(trump_psuit);
  step_builder b = {suit, trump, trump_pushed ? trump_psuit : (uint16_t)0, nullptr, nullptr, 0, false};
  // Room for every lead choice (a scheme can give several); the first is played.
  byte cards[13], tags[13];
  cards[0] = 255;
  tags[0] = 0;
  if (find_lead_choices(cards, tags) >= 1 && cards[0] != 255 && !is_search_abandoned()) {
    byte card = cards[0], tag = tags[0];
    int leader = scen_state().lead_seat;
    scen_trick t;
    memset(&t, 0, sizeof(t));
    memset(t.card, 255, 4);
    t.card[leader] = card;
    t.tag[leader] = tag;
    t.leader = t.winner = (byte)leader;
    t.count = 1;
    push_psuit(psuit_after_play(index, leader, card, tag));
    play_on(b, t, b.trump_row);
    release_psuit(pop_psuit(suit));
  }
  if (trump_pushed) pop_psuit(trump);
  pop_psuit(suit);
  scen_state() = saved;
  search_state().branch_mark = saved_branch;
  head->steps = b.first;
  head->count = (int16_t)b.count;
  return b.count > 0;
}

void fill_last_record(uint16_t index, uint16_t trump_psuit, int side, weight_record* w) {
  const suit_state* s = get_psuit_suit_state(index);
  const lohi_block* l = get_psuit_lohi(index);
  memset(w->request, 0, sizeof(w->request));
  memset(w->last_seats, 255, sizeof(w->last_seats));
  w->request[0] = WK_LAST;
  w->request[1] = (byte)side;
  w->request[2] = 255;
  w->trump_psuit = trump_psuit;
  w->steps = nullptr;
  w->count = s->total ? l->length_long : 0;
  if (w->count <= 0) {
    w->count = 0;
    return;
  }
  int long_seat = s->longest;
  w->request[2] = (byte)long_seat;
  w->request[3] = (byte)w->count;
  w->request[4] = (byte)long_seat;
  w->request[5] = (byte)partner_of(long_seat);
  if (!trump_psuit || get_search_trump() > 3 || get_search_trump() == s->suit) return;
  // The other side ruffs the long hand's extra tricks: first its long trump
  // hand, as many times as it holds trumps, then its partner.
  const suit_state* t = get_psuit_suit_state(trump_psuit);
  int other = 1 - side_of(long_seat);
  int first = other ? t->ew_long_seat : t->ns_long_seat;
  const int room = (int)sizeof(w->last_seats);
  int from_first = std::min<int>(t->hold[first].count, room);
  int from_partner = std::min<int>(t->hold[partner_of(first)].count, room - from_first);
  memset(w->last_seats, first, (size_t)from_first);
  memset(w->last_seats + from_first, partner_of(first), (size_t)from_partner);
}
