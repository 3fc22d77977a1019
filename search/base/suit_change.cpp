// Building a suit state from the hands and changing it card by card and trick
// by trick; positions are renumbered after every removal.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/suit_state.h"

namespace {

// Builds the record of one suit from the hands and the trick, and derives new suits from stored
// ones when a card is played, a card leaves or a trick is done. A state holds the same cards in
// several ways, rank to position, position to rank and holder, and positions by seat, so a removal
// must change them together. It runs in two steps: remove_card marks the slots, then close_gap or
// compact renumbers. The psuit functions change a copy of the stored state and return the index
// create_psuit gives for it.
const byte kRemoved = 63;

// A null source gives a zeroed trick; its played count of 0 makes add_trick_card treat the next
// card as the lead.
simtr* new_trick_copy(const simtr* src) {
  simtr* t = (simtr*)pool_alloc_small(sizeof(simtr), "simtr");
  if (src) *t = *src;
  else memset(t, 0, sizeof(*t));
  return t;
}

// Removes position p from the seat's list and marks it removed; answers p,
// or -1 when the seat does not hold the card.
int remove_card(suit_state* s, int seat, int card, const char* what) {
  bool valid = is_card_code(card) && card_suit(card) == s->suit;
  int rank = valid ? card_rank(card) : 63;
  int p = valid ? s->pos_of_rank[rank] : 63;
  // A bad card gets position 63 and a rank not in play has 15, so p > 12 catches both before
  // holder_at is read.
  if (p > 12 || s->holder_at[p] != seat) {
    search_fault("%s %s: trying to delete r %d (v %d) not owned by %c, fatal\n", what,
                 card_text(card), p, rank, seat_letter(seat));
    log_suit_state(LOG_SYSERR, s, "");
    return -1;
  }
  seat_holding& h = s->hold[seat];
  int k = 0;
  while (k < h.count && s->lists[h.first + k] != p) k++;
  // The later positions shift up one slot, which keeps the list running from high to low, and the
  // freed slot becomes 15.
  for (; k + 1 < h.count; k++) s->lists[h.first + k] = s->lists[h.first + k + 1];
  s->lists[h.first + h.count - 1] = 15;
  h.count--;
  s->pos_of_rank[rank] = kRemoved;
  // The mark must differ from 15: compact ends its scan at a 15, so an empty mark here would hide
  // the cards below the hole.
  s->rank_at[p] = kRemoved;
  s->holder_at[p] = kRemoved;
  return p;
}

// Closes the gaps the removed cards left: positions run from the highest card
// in play down, so a card's new position is the count of cards kept above it.
void compact(suit_state* s) {
  byte renum[16];
  memset(renum, 15, sizeof(renum));
  int n = 0;
  for (int p = 0; p < 13 && s->rank_at[p] != 15; p++) {
    byte rank = s->rank_at[p], holder = s->holder_at[p];
    // Clearing the slot first is harmless because n never exceeds p, so a kept card is written to
    // a slot already read. With positions 1 and 3 of five removed, 0, 2 and 4 become 0, 1 and 2.
    s->rank_at[p] = 15;
    s->holder_at[p] = 255;
    if (rank == kRemoved) continue;
    renum[p] = (byte)n;
    s->rank_at[n] = rank;
    s->holder_at[n] = holder;
    n++;
  }
  for (int r = 0; r < 13; r++) {
    byte q = s->pos_of_rank[r];
    if (q == kRemoved) s->pos_of_rank[r] = 15;
    else if (q != 15) s->pos_of_rank[r] = renum[q];
  }
  for (int seat = 0; seat < 4; seat++) {
    seat_holding& h = s->hold[seat];
    for (int k = 0; k < h.count; k++) s->lists[h.first + k] = renum[s->lists[h.first + k]];
  }
}

// compact() after the removal of the card of rank `rank` at position gap:
// the positions below it stay, those above it move down by one, and so do
// their ranks' positions and the seats' lists.
void close_gap(suit_state* s, int gap, int rank) {
  s->pos_of_rank[rank] = 15;
  int p = gap;
  for (; p + 1 < 13 && s->rank_at[p + 1] != 15; p++) {
    byte r = s->rank_at[p + 1];
    s->rank_at[p] = r;
    s->holder_at[p] = s->holder_at[p + 1];
    s->pos_of_rank[r] = (byte)p;
  }
  // p now stands at the last used slot. With five cards and gap 2, the cards at 3 and 4 went to 2
  // and 3 and slot 4 is emptied; if the lowest card left, the loop did not run and the gap itself
  // is emptied.
  s->rank_at[p] = 15;
  s->holder_at[p] = 255;
  for (int seat = 0; seat < 4; seat++) {
    seat_holding& h = s->hold[seat];
    for (int k = 0; k < h.count; k++) {
      byte& q = s->lists[h.first + k];
      q = (byte)(q - (q > gap));
    }
  }
}

}  // namespace

// Cards already played to the trick count as still held, so a hand row may lack them. The lists
// are filled with ranks first and turned into positions once all ranks in play are known.
void make_sequence(suit_state* out, int suit, const hand_row* rows[4],
                   const current_trick* trick, int keep_trick, int shown_out) {
  memset(out, 0, sizeof(*out));
  out->suit = (byte)suit;
  byte played[4] = {15, 15, 15, 15};
  if (trick && trick->played > 0) {
    bool note = true;
    if (keep_trick) {
      // With keep_trick, a trick led in another suit is not stored, and cards of this suit played
      // to it are not added back to the hands.
      note = card_in_suit(trick->card[trick->leader], suit);
      if (note) {
        simtr* t = new_trick_copy(nullptr);
        t->played = (byte)trick->played;
        t->leader = (byte)trick->leader;
        t->winner = (byte)trick->winner;
        for (int k = 0; k < 4; k++) t->card[k] = (byte)trick->card[k];
        out->trick = t;
      }
    }
    if (note)
      for (int k = 0, s = trick->leader; k < trick->played; k++, s = next_seat(s))
        if (card_in_suit(trick->card[s], suit)) played[s] = (byte)card_rank(trick->card[s]);
  }
  out->shown_out = (byte)shown_out;
  memset(out->pos_of_rank, 15, sizeof(out->pos_of_rank));
  memset(out->rank_at, 15, sizeof(out->rank_at));
  memset(out->lists, 15, sizeof(out->lists));
  memset(out->holder_at, 255, sizeof(out->holder_at));
  bool present[13] = {false};
  int idx = 0;
  for (int seat = 0; seat < 4; seat++) {
    seat_holding& h = out->hold[seat];
    h.first = (byte)idx;
    h.count = 0;
    for (int r = 12; r >= 0; r--) {
      bool has = (rows[seat] && rows[seat]->has[r]) || played[seat] == r;
      if (!has) continue;
      // A rank found twice, in two hands or in a hand and another seat's played card, would break
      // the one holder per position rule.
      if (present[r] || idx >= 16) {
        search_fault("make_sequence inconsistency, fatal\n");
        return;
      }
      present[r] = true;
      out->lists[idx++] = (byte)r;
      h.count++;
    }
    // The four lists lie end to end in one array, each closed by a 15: a first seat with three
    // cards makes the second start at 4. Thirteen cards and four ends fill the 17 slots.
    out->lists[idx++] = 15;
  }
  int n = 0;
  // Only ranks in play are counted: ranks 12, 10 and 3 get positions 0, 1 and 2.
  for (int r = 12; r >= 0; r--)
    if (present[r]) { out->pos_of_rank[r] = (byte)n; out->rank_at[n] = (byte)r; n++; }
  for (int k = 0; k < 17; k++)
    if (out->lists[k] != 15) out->lists[k] = out->pos_of_rank[out->lists[k]];
  int next[4];
  for (int seat = 0; seat < 4; seat++) next[seat] = 0;
  for (int p = 0; p < n; p++) {
    int seat = 0;
    // The lists ascend in position, so the holder of p must have it as its next unread entry; if
    // no seat does, the lists do not fit together.
    for (; seat < 4; seat++) {
      const seat_holding& h = out->hold[seat];
      if (next[seat] < h.count && out->lists[h.first + next[seat]] == p) break;
    }
    if (seat == 4) {
      search_fault("make_sequence inconsistency, fatal\n");
      return;
    }
    out->holder_at[p] = (byte)seat;
    next[seat]++;
  }
}

// Adds the card to a new trick record and leaves the one in src as it was. The card stays in its
// holder's list until a deletion. out may point at the trick field of src, since it is written
// last.
void add_trick_card(simtr** out, const suit_state* src, int seat, int card, int mark) {
  simtr* t = new_trick_copy(src->trick);
  t->card[seat] = (byte)card;
  t->mark[seat] = (byte)mark;
  // The lead sets leader and winner. A later card must beat the winning one, and as
  // search_card_beats is also true for equal ranks, the same card is excluded by its own test.
  if (t->played == 0) {
    t->leader = t->winner = (byte)seat;
  } else if (search_card_beats(t->card[t->winner], card, get_search_trump()) &&
             t->card[t->winner] != card) {
    t->winner = (byte)seat;
  }
  t->played++;
  *out = t;
}

void card_del(suit_state* s, int seat, int card) {
  if (s->trick) s->trick = new_trick_copy(s->trick);
  int p = remove_card(s, seat, card, "card_del");
  if (p >= 0) close_gap(s, p, card_rank(card));
}

// 255 stands for a seat without a card. Positions hold still while the cards are marked, so the
// lookups stay valid, and one compact at the end closes up to four gaps.
void trick_del(suit_state* s, const byte cards[4]) {
  s->trick = nullptr;
  bool any = false;
  for (int seat = 0; seat < 4; seat++) {
    int c = cards[seat];
    if (c == 255) continue;
    if (card_in_suit(c, s->suit)) {
      if (remove_card(s, seat, c, "trick_del") >= 0) any = true;
    } else if (seat != get_search_dummy()) {
      s->shown_out = 1;
    }
  }
  if (any) compact(s);
}

uint16_t psuit_after_play(uint16_t index, int seat, int card, int mark) {
  if (!is_card_code(card)) search_fault("psuit_after_play: no card for %c, fatal\n", seat_letter(seat));
  suit_state copy = *get_psuit_suit_state(index);
  add_trick_card(&copy.trick, &copy, seat, card, mark);
  return create_psuit(&copy);
}

uint16_t psuit_after_card_del(uint16_t index, int seat, int card) {
  suit_state copy = *get_psuit_suit_state(index);
  card_del(&copy, seat, card);
  return create_psuit(&copy);
}

uint16_t psuit_after_trick_del(uint16_t index, const byte cards[4]) {
  suit_state copy = *get_psuit_suit_state(index);
  trick_del(&copy, cards);
  return create_psuit(&copy);
}

uint16_t psuit_after_own_trick(uint16_t index) {
  suit_state copy = *get_psuit_suit_state(index);
  // Seats that have not played keep 255, so an unfinished trick removes just its played cards.
  // They are copied out first because trick_del drops the trick pointer.
  byte cards[4] = {255, 255, 255, 255};
  if (copy.trick)
    for (int k = 0, s = copy.trick->leader; k < copy.trick->played; k++, s = next_seat(s))
      cards[s] = copy.trick->card[s];
  trick_del(&copy, cards);
  return create_psuit(&copy);
}

uint16_t psuit_from_hands(int suit, const hand_row* rows[4], const current_trick* trick,
                          int shown_out) {
  suit_state s;
  make_sequence(&s, suit, rows, trick, 1, shown_out);
  return create_psuit(&s);
}
