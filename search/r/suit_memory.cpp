// Working suit entries of algorithm r and the pool of remembered moves.
#include "search/r/suit_memory.h"
#include <cstddef>
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_trace.h"
#include "search/base/trump_counts.h"
#include "search/search_session.h"

namespace {

using q_suit_tables::kWorkingEntries;

struct level_size {
  int entries;
  int children;
};
// Indexed by memory level minus 1: level 3 gives 6000 entries and 6 children per parent. Entry
// numbers are kept in uint16_t, so a size here must stay below 65536.
const level_size kLevelSizes[5] = {{1000, 4}, {3000, 5}, {6000, 6}, {12000, 7}, {20000, 8}};

// This file's part of the search session.
struct suit_memory_part {
  // Body of a suit without cards, with its lohi block made. It is the source for empty working
  // entries and the fallback result when a checked read fails.
  q_suit_body blank;
  q_suit_entry* pool = nullptr;   // pool_size + 1 entries, index 0 unused
  int pool_size = 0;
  int pool_level = 0;
  int child_limit = 4;
  // Free entries: the stack of entries freed since the last clear (linked by
  // body.next), then every entry from `fresh` on, in ascending order, that was
  // not taken since the clear. Entries from `fresh` on hold stale data.
  uint16_t free_head = 0;
  int fresh = 1;
  // Covers both kinds of free entry, the freed stack and those from fresh on.
  int free_count = 0;
  ~suit_memory_part() { mem_free(pool); }
};
suit_memory_part& part() { return session_part<suit_memory_part>(PART_SUIT_MEMORY); }

// Packs the suit into one number: 2 * total + shown_out on top, then two bits per card. The shift
// by the missing cards puts the top part at bit 26 whatever the length. With two cards, shown_out
// 0 and holders 1 and 3 at places 0 and 1, the key is (4 << 26) + 13. An empty suit has key 0.
uint32_t q_key(const suit_state* s) {
  if (s->total == 0) return 0;
  uint32_t key = 2u * s->total + s->shown_out;
  key <<= 2 * (13 - s->total);
  for (int p = s->total - 1; p >= 0; p--) key = 4 * key + s->holder_at[p];
  return key;
}

// An entry without a pool entry and children. Child slots from child_count
// on are never read: they need no clearing.
void clear_header(q_suit_entry* e) {
  e->pool_index = 0;
  e->child_count = 0;
}

// A suit state after a change: summaries, state 1, key; no header. The lohi
// block and the discard cache's entries keep what they held: neither is read
// before it is made (see copy_entry).
void set_body(q_suit_entry* e, const suit_state* s) {
  clear_header(e);
  q_suit_body& b = e->body;
  // Clears by layout: the fields before ss here, and those from run_limit to the end below. A new
  // field between the two must be reset by name if it is read before it is made.
  memset(&b, 0, offsetof(q_suit_body, ss));
  memset(&b.trump, 0, sizeof(b.trump));
  b.discards.count = 0;
  b.discards.recent = 0;
  memset(b.run_limit, 0, sizeof(q_suit_body) - offsetof(q_suit_body, run_limit));
  e->body.ss = *s;
  // The entry outlives the call, so it must not keep a pointer to the caller's trick.
  e->body.ss.trick = nullptr;
  summarize_suit_state(&e->body.ss, 0);
  e->body.state = 1;
  e->body.key = q_key(&e->body.ss);
}

// The blank body is already in state 2, so a later read finds its lohi block ready and calculates
// nothing.
void set_empty(q_suit_entry* e, int suit) {
  clear_header(e);
  e->body = part().blank;
  e->body.ss.suit = (byte)suit;
}

bool valid_working(uint16_t index) { return index > 0 && index < kWorkingEntries; }

// An entry copied as far as its readers consult it: the children in use, the
// suit state, the lohi block once made (it is made afresh from the suit state
// otherwise), the trump block (zero until made), the discard results cached
// and the run and cash readings. Child slots and cache entries beyond their
// counts are never read. A full copy of the entry would cost several times
// more, at every move of the search.
void copy_entry(q_suit_entry& to, const q_suit_entry& from) {
  to.pool_index = from.pool_index;
  to.child_count = from.child_count;
  for (int k = 0; k < from.child_count; k++) to.child[k] = from.child[k];
  q_suit_body& t = to.body;
  const q_suit_body& f = from.body;
  // The two ends of the body are copied as bytes, up to lohi here and from run_limit on below. A
  // field added between them needs its own copy line.
  memcpy(&t, &f, offsetof(q_suit_body, lohi));
  if (f.state >= 2) t.lohi = f.lohi;
  t.trump = f.trump;
  t.discards.count = f.discards.count;
  t.discards.recent = f.discards.recent;
  for (int k = 0; k < f.discards.count; k++) t.discards.entry[k] = f.discards.entry[k];
  memcpy(t.run_limit, f.run_limit, sizeof(q_suit_body) - offsetof(q_suit_body, run_limit));
}

// A pool entry in use names itself.
bool live_in(const suit_memory_part& m, uint16_t index) {
  return m.pool && index > 0 && index < m.fresh && m.pool[index].pool_index == index;
}

// Frees the entry with its live descendants and pushes each on the free stack. The children go
// first, while the list still names them; with child_count reset earlier they would stay taken
// until the next clear.
void free_pool_entry(suit_memory_part& m, uint16_t index) {
  q_suit_entry& e = m.pool[index];
  for (int k = 0; k < e.child_count; k++)
    if (live_in(m, e.child[k].index)) free_pool_entry(m, e.child[k].index);
  e.pool_index = 0;
  e.child_count = 0;
  e.body.next = m.free_head;
  m.free_head = index;
  m.free_count++;
}

// Writes evaluations made on a working entry back into its pool entry.
void sync_to_pool(uint16_t index) {
  q_suit_entry& w = q_suit_work().work[index];
  const suit_memory_part& m = part();
  // The pool entry may have been freed or the pool cleared since the working entry was linked to
  // it; then there is nowhere to write back to.
  if (!live_in(m, w.pool_index)) return;
  q_suit_body& c = m.pool[w.pool_index].body;
  // Copies just the blocks the pool entry lacks. If it is in state 1 and the working entry in
  // state 10 (2 plus bit 8), both lohi and trump go over; from state 2 to 10, trump alone does.
  if (w.body.state > c.state) {
    if (c.state < 2 && w.body.state >= 2) c.lohi = w.body.lohi;
    if ((w.body.state & 8) && !(c.state & 8)) c.trump = w.body.trump;
    c.state = w.body.state;
  }
  // The discard cache and the cash and run readings can grow without a change of state, so they
  // are written back at every sync.
  c.discards = w.body.discards;
  memcpy(c.run_limit, w.body.run_limit, sizeof(c.run_limit));
  c.run_limit_known = w.body.run_limit_known;
  memcpy(c.own_cash, w.body.own_cash, sizeof(c.own_cash));
  c.own_cash_known = w.body.own_cash_known;
}

void trace_after(const char* what, uint16_t index) {
  if (!is_log_channel_on(LOG_PLAY_IDEA)) return;
  log_message(LOG_PLAY_IDEA, "%safter %s:\n", get_trace_indent(), what);
  log_q_suit(LOG_PLAY_IDEA, index, 32767);
}

// Entry check for the evaluating reads below. An index out of range or an entry in state 0 reports
// a fault and gives null, for which the caller supplies a fallback. An entry in state 1 gets its
// lohi block first, so a body returned from here is in state 2 or higher.
q_suit_body* checked(uint16_t index, const char* what) {
  if (!valid_working(index)) {
    search_fault("%s: q-suit %u out of range, fatal\n", what, index);
    return nullptr;
  }
  q_suit_body* b = &q_suit_work().work[index].body;
  // State 0 is what the zeroing in init and reset leaves until a suit is written into the slot.
  if (b->state == 0) {
    search_fault("%s: psuit %u still clean, fatal\n", what, index);
    return nullptr;
  }
  if (b->state == 1) {
    calc_suit_lohi(&b->ss, &b->lohi);
    b->state = 2;
    sync_to_pool(index);
    trace_after("make_lohi", index);
  }
  return b;
}

// Tells whether a new child is worth a pool entry: at least one of the first moves counts must
// exceed 1. Counts 1, 1, 3 qualify with moves 3 but not with moves 2. Without counts nothing is
// remembered.
bool remembered(const uint16_t counts[4], int moves) {
  if (!counts) return false;
  int sum = 0;
  for (int k = 0; k < moves; k++)
    if (counts[k] > 1) sum += counts[k];
  return sum > 0;
}

void map_entry(int suit, int trick, int position, uint16_t index) {
  if (trick >= 0 && trick < 13 && position >= 0 && position < 4)
    q_suit_work().map[trick][position][suit] = index;
}

// After the child was remembered, the parent's pool entry gets its new list.
void update_parent_pool(uint16_t parent) {
  // Without this, a later copy of the parent out of the pool would lack the new child. If storing
  // the child emptied the pool, the parent's pool_index is 0 by now and the call does nothing.
  q_suit_entry& p = q_suit_work().work[parent];
  const suit_memory_part& m = part();
  if (!live_in(m, p.pool_index)) return;
  q_suit_entry& c = m.pool[p.pool_index];
  c.child_count = p.child_count;
  memcpy(c.child, p.child, sizeof(c.child));
}

}  // namespace

// Sets up the blank body and the pool for the current memory level, clamped to 1 to 5. Working
// entries and map are zeroed, so suits must be entered again afterwards.
void init_q_suit_memory() {
  int level = get_memory_model();
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  memset(q_suit_work().work, 0, sizeof(q_suit_work().work));
  memset(q_suit_work().map, 0, sizeof(q_suit_work().map));

  q_suit_entry empty;
  suit_state s;
  const hand_row* rows[4] = {nullptr, nullptr, nullptr, nullptr};
  make_sequence(&s, SPADES, rows, nullptr, 0, 0);
  memset(&part().blank, 0, sizeof(part().blank));
  set_body(&empty, &s);
  part().blank = empty.body;
  part().blank.key = 0;
  calc_suit_lohi(&part().blank.ss, &part().blank.lohi);
  // set_body left state 1; with the lohi block just made, the blank counts as state 2. Its trump
  // block stays zero.
  part().blank.state = 2;

  const level_size& size = kLevelSizes[level - 1];
  part().child_limit = size.children;
  // At an unchanged level the pool memory is kept, and the clear at the end is enough to empty it.
  if (level != part().pool_level || !part().pool) {
    if (part().pool) mem_free(part().pool);
    part().pool_size = size.entries;
    // One entry extra, because index 0 stands for no entry.
    size_t bytes = (size_t)(part().pool_size + 1) * sizeof(q_suit_entry);
    part().pool = (q_suit_entry*)mem_alloc(bytes, "psuit_mem_tab");
    part().pool_level = level;
    log_message(LOG_DEBUG, "- q-adm-s: mem: elem %d, size %lu\n", part().pool_size,
                (unsigned long)bytes);
  }
  clear_q_suit_children();
}

// The pool stays allocated; reset_q_suit_memory or the destructor of the session part frees it.
void close_q_suit_memory() {}

// Gives the pool back and forgets its level, so the next init allocates again. The null pointer
// also keeps the destructor from freeing the same memory twice.
void reset_q_suit_memory() {
  if (part().pool) mem_free(part().pool);
  part().pool = nullptr;
  part().pool_size = 0;
  part().pool_level = 0;
  part().free_head = 0;
  part().free_count = 0;
  part().fresh = 1;
  memset(q_suit_work().work, 0, sizeof(q_suit_work().work));
  memset(q_suit_work().map, 0, sizeof(q_suit_work().map));
}

// Empties the pool without touching its entries: moving fresh back to 1 makes them all count as
// stale, so the cost does not depend on the pool size.
void clear_q_suit_children() {
  if (!part().pool) {
    init_q_suit_memory();   // first use without the table set-up
    return;
  }
  part().free_head = 0;
  part().fresh = 1;
  part().free_count = part().pool_size;
  // No working entry may keep an index into the emptied pool.
  for (int i = 1; i < kWorkingEntries; i++) {
    q_suit_work().work[i].pool_index = 0;
    q_suit_work().work[i].child_count = 0;
  }
}

// Enters a suit as it stands at the start of a trick, in the working slot chosen by suit and card
// count, and maps it at position 0. The caller's state is not changed. Returns 0 on a bad suit or
// null state, an index the readers here reject.
uint16_t q_suit_from_state(int suit, int trick, const suit_state* s) {
  if (suit < 0 || suit > 3 || !s) {
    search_fault("q_suit_from_state: suit %d, fatal\n", suit);
    return 0;
  }
  suit_state copy = *s;
  copy.suit = (byte)suit;
  copy.trick = nullptr;
  summarize_suit_state(&copy, 1);
  uint16_t x = q_suit_working_index(suit, copy.total);
  set_body(&q_suit_work().work[x], &copy);
  map_entry(suit, trick, 0, x);
  return x;
}

uint16_t q_suit_from_hands(int suit, int trick, const hand_row* rows[4],
                           const current_trick* cards, int shown_out) {
  suit_state s;
  make_sequence(&s, suit, rows, cards, 0, shown_out);
  return q_suit_from_state(suit, trick, &s);
}

// Gives the body as it is, in whatever state, and makes no lohi block; null for an index out of
// range.
q_suit_body* get_q_suit(uint16_t index) {
  return valid_working(index) ? &q_suit_work().work[index].body : nullptr;
}

// Stores working entry x in the pool as a new child of parent. Seat 0 to 3 marks a single discard
// by that seat; seat 255 marks a completed trick, and then the leader is kept too. The caller must
// have filled x beforehand, since its content is copied here.
void clear_qsuit_memtab(uint16_t parent, uint16_t x, int seat, const byte cards[4],
                        int leader) {
  suit_memory_part& m = part();
  q_suit_entry* work = q_suit_work().work;
  if (!m.pool || !valid_working(parent) || !valid_working(x)) return;
  q_suit_entry* p = &work[parent];
  // A full list is dropped as a whole with its subtrees, and the new child starts a fresh one.
  // With a limit of 4, the fifth child replaces the first four.
  if (p->child_count >= m.child_limit) {
    for (int k = 0; k < p->child_count; k++)
      if (live_in(m, p->child[k].index)) free_pool_entry(m, p->child[k].index);
    p->child_count = 0;
  }
  // With no entry left the whole pool is emptied. That also cuts the links of the working entries,
  // the parent included, so its child list restarts at 0 below.
  if (m.free_head == 0 && m.fresh > m.pool_size) {
    log_message(LOG_DEBUG, "-- clear_qsuit_memtab (full)\n");
    clear_q_suit_children();
  }
  if (m.free_head == 0 && m.fresh > m.pool_size) return;   // a pool without entries
  uint16_t index;
  if (m.free_head != 0) {
    index = m.free_head;
    m.free_head = m.pool[index].body.next;
  } else {
    index = (uint16_t)m.fresh++;
  }
  m.free_count--;
  q_suit_child& c = p->child[p->child_count++];
  c.index = index;
  c.seat = (byte)seat;
  c.leader = (byte)(seat == 255 ? leader : 255);
  memcpy(c.cards, cards, 4);
  // Set before the copy, so that the pool entry receives its own index and counts as live.
  work[x].pool_index = index;
  copy_entry(m.pool[index], work[x]);
}

// Carries the suit map from one position to the next after seat has played. A discard changes its
// suit at once; cards of the led suit are taken out together when the fourth card falls. A changed
// suit is copied from a remembered child if one matches, otherwise it is built anew and perhaps
// remembered.
void advance_q_suits(const byte cards[4], int seat, int trick, int played,
                     const uint16_t counts[4]) {
  if (trick < 0 || trick > 12 || played < 0 || played > 3 || seat < 0 || seat > 3) return;
  // The last card of the last trick has no next position to prepare.
  if (trick == 12 && played == 3) return;
  int next_trick = played < 3 ? trick : trick + 1;
  int next_pos = played < 3 ? played + 1 : 0;
  // Counts back round the table: seat 1 playing third (played 2) gives (1 - 2) & 3 = 3 as leader.
  int leader = (seat - played) & 3;
  int led = card_suit(cards[leader]);
  int card = cards[seat];
  q_suit_work_tables& tables = q_suit_work();
  q_suit_entry* work = tables.work;
  const suit_memory_part& m = part();
  // A map value of 0 means that no suit was entered for this position, so there is nothing to
  // advance from.
  if (!is_card_code(card) || !is_card_code(cards[leader]) || !tables.map[trick][played][card_suit(card)]) {
    search_fault("advance_q_suits: %c card %d at %d.%d not set up, fatal\n", seat_letter(seat),
                 card, trick, played);
    return;
  }
  // The next position's map starts as this one's and takes the suits that
  // change in place (a copy through a local array would be stored by halves
  // and read back whole, which the processor cannot forward).
  uint16_t* entry = tables.map[next_trick][next_pos];
  memcpy(entry, tables.map[trick][played], sizeof(tables.map[trick][played]));

  int cs = card_suit(card);
  if (cs != led) {
    uint16_t from = entry[cs];
    const q_suit_entry& P = work[from];
    int total = P.body.ss.total;
    uint16_t x = q_suit_working_index(cs, total > 0 ? total - 1 : 0);
    // The discard takes the last card, so the blank body serves and no pool entry is spent on it.
    if (total < 2) {
      set_empty(&work[x], cs);
    } else {
      int found = -1;
      // Seat and card identify a discard child. Trick children carry seat 255 and cannot match,
      // and live_in passes over children freed in the meantime.
      for (int k = 0; k < P.child_count && found < 0; k++)
        if (P.child[k].seat == seat && P.child[k].cards[seat] == card &&
            live_in(m, P.child[k].index))
          found = P.child[k].index;
      if (found > 0) {
        // The copy brings the pool index and child list along, so later evaluations sync back to
        // this pool entry and its own children can be found.
        copy_entry(work[x], m.pool[found]);
      } else {
        suit_state s = P.body.ss;
        card_del(&s, seat, card);
        set_body(&work[x], &s);
        // Looks at the counts up to and including this card. The body is built before it is
        // stored, and the parent's pool entry is updated last, once the new child is in its list.
        if (remembered(counts, played + 1)) {
          clear_qsuit_memtab(from, x, seat, cards, leader);
          update_parent_pool(from);
        }
      }
    }
    entry[cs] = x;
  }

  // The led suit has kept its entry from the start of the trick, since discards touch other suits.
  // Now its cards go at once: with 9 cards before and three of the four seats following, the new
  // slot is the one for 6.
  if (played == 3 && valid_working(entry[led])) {
    uint16_t from = entry[led];
    const q_suit_entry& P = work[from];
    int f = 0;
    for (int s = 0; s < 4; s++)
      if (card_in_suit(cards[s], led)) f++;
    int left = P.body.ss.total - f;
    if (left < 0) left = 0;
    uint16_t x = q_suit_working_index(led, left);
    int found = -1;
    for (int k = 0; k < P.child_count && found < 0; k++) {
      const q_suit_child& c = P.child[k];
      if (c.seat != 255 || c.leader != leader) continue;
      bool same = true;
      // Seats are compared just where one of the two cards is of the led suit. If a seat threw a
      // heart then and a club now on a spade lead, the child still fits, because the spades left
      // are the same.
      for (int s = 0; s < 4 && same; s++)
        if ((card_in_suit(cards[s], led) || card_in_suit(c.cards[s], led)) &&
            cards[s] != c.cards[s])
          same = false;
      if (same && live_in(m, c.index)) found = c.index;
    }
    if (found > 0) {
      copy_entry(work[x], m.pool[found]);
    } else {
      suit_state s = P.body.ss;
      trick_del(&s, cards);
      set_body(&work[x], &s);
      if (remembered(counts, 4)) {
        clear_qsuit_memtab(from, x, 255, cards, leader);
        update_parent_pool(from);
      }
    }
    entry[led] = x;
  }
}

// On a fault the caller gets the lohi block of the blank suit, not null.
const lohi_block* make_lohi_checked(uint16_t index) {
  q_suit_body* b = checked(index, "lohi");
  return b ? &b->lohi : &part().blank.lohi;
}

const trump_side* make_dtrump_checked(uint16_t index, int side) {
  q_suit_body* b = checked(index, "trump");
  if (!b) return &part().blank.trump.side[side & 1];
  // Bit 8 records that the trump block is made; state 2 becomes 10. The calculation covers both
  // sides and reads the lohi block, which checked has already provided.
  if (!(b->state & 8)) {
    calc_trump_roles(&b->ss, &b->lohi, &b->trump);
    b->state |= 8;
    sync_to_pool(index);
    trace_after("make_dtrump", index);
  }
  return &b->trump.side[side & 1];
}

// Calculated on first request for each side and then read from the entry; bit 0 or 1 of
// run_limit_known tells which side is done. Returns 255 on a fault.
int get_q_suit_run_limit_checked(uint16_t index, int side) {
  q_suit_body* b = checked(index, "run limit");
  if (!b) return 255;
  side &= 1;
  if (!(b->run_limit_known & (1 << side))) {
    b->run_limit[side] = (byte)suit_run_limit(&b->ss, side);
    b->run_limit_known = (byte)(b->run_limit_known | 1 << side);
    sync_to_pool(index);
  }
  return b->run_limit[side];
}

// Works like the run limit but per seat: seat 2 is marked by bit value 4. Returns 255 on a fault.
int get_q_suit_own_cash_checked(uint16_t index, int seat) {
  q_suit_body* b = checked(index, "own cash");
  if (!b) return 255;
  seat &= 3;
  if (!(b->own_cash_known & (1 << seat))) {
    b->own_cash[seat] = (byte)cash_from_hand(&b->ss, seat);
    b->own_cash_known = (byte)(b->own_cash_known | 1 << seat);
    sync_to_pool(index);
  }
  return b->own_cash[seat];
}

// On a fault both the request's cost and the return value are 100. The sync follows each call, as
// no flag here tells whether disc changed the cache.
int eval_q_suit_discard(uint16_t index, disc_request* req) {
  q_suit_body* b = checked(index, "discard");
  if (!b) return req->cost = 100;
  int value = disc(&b->ss, &b->lohi, &b->discards, req);
  sync_to_pool(index);
  return value;
}

// Flags of 1 print the suit state alone; other values add the lohi block once made, and bit 8 adds
// the trump block if its state bit is set. With 0 the suit state is left out.
void log_q_suit(int channel, uint16_t index, int flags) {
  if (!is_log_channel_on(channel) || !valid_working(index)) return;
  const q_suit_body& b = q_suit_work().work[index].body;
  char suit_text[2] = {strain_letter(b.ss.suit), 0};
  log_message(channel, "%s%s: %s", get_trace_indent(), suit_text,
              get_suit_state_kind_name(b.state));
  if (flags > 0) log_suit_state(channel, &b.ss, "");
  else log_message(channel, "\n");
  if (flags != 1 && b.state >= 2) log_suit_lohi(channel, &b.ss, &b.lohi, "");
  if ((flags & 8) && (b.state & 8)) log_suit_trump_roles(channel, &b.ss, &b.trump, "");
}

const q_suit_entry* get_q_suit_entry(uint16_t index) {
  return valid_working(index) ? &q_suit_work().work[index] : nullptr;
}

// Refuses entries from fresh on, but a freed entry below it is still returned, with pool_index 0.
const q_suit_entry* get_q_suit_pool_entry(uint16_t index) {
  return part().pool && index > 0 && index < part().fresh ? &part().pool[index] : nullptr;
}

int q_suit_pool_size() { return part().pool_size; }
int q_suit_child_limit() { return part().child_limit; }
int q_suit_pool_free_count() { return part().free_count; }
