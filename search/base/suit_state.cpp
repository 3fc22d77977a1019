// The psuit table: shared, reference-counted suit states found by key, purged
// by generations, and the per-suit stacks of the current search line.
#include "search/base/suit_state.h"
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/pq/trick_plan.h"
#include "search/search_session.h"

namespace {

struct level_size { int psuits, slots, chain_limit; uint32_t clock_limit; };
const level_size kSizes[5] = {
  {1000, 2011, 4, 12000}, {4000, 8009, 6, 18000}, {8000, 15013, 8, 24000},
  {15000, 25013, 10, 32000}, {30000, 31013, 12, 60000}};


// A line takes one level of a suit per card that left the suit, besides the
// trick under way and the evaluations: 32 levels hold any line.
const int kStackLevels = 32;
struct suit_stack { uint16_t entry[kStackLevels]; int top; };

// This file's part of the search session.
struct suit_table_part {
  psuit* tab = nullptr;
  uint16_t* slots = nullptr;
  int count = 0;          // psuits, entry 0 unused
  int slot_count = 0;
  // Free psuits: the chain of those freed since the table was emptied, then
  // every entry from `fresh` on (never taken since; their contents are stale).
  uint16_t free = 0;
  int fresh = 1;
  int used = 0;
  uint32_t clock = 0;
  uint32_t quarter[4];
  uint32_t threshold = 0;
  bool active = false;
  bool purging = false;
  bool dropping = false;   // releases are void while everything is freed
  int sized_level = 0;
  uint32_t clock_limit = 12000;
  int chain_limit = 4;
  suit_stack stack[4] = {{{0}, -1}, {{0}, -1}, {{0}, -1}, {{0}, -1}};
  int stack_limit = kStackLevels;
  int trump = 4;
  int dummy = 255;
  ~suit_table_part();
};
suit_table_part& part() { return session_part<suit_table_part>(PART_SUIT_TABLE); }

void free_trick(simtr* t) {
  if (t) pool_free_small(t, sizeof(simtr));
}

// Frees one psuit with no references (no weight records are kept here).
// Drops the side's records older than the threshold; true when one is kept.
bool purge_weights(weight_record& head) {
  if (head.request[0] == WK_NONE || head.request[0] == WK_LAST) return false;
  bool kept = false;
  weight_record** link = &head.next;
  while (*link) {
    weight_record* w = *link;
    if (w->use < part().threshold) {
      *link = w->next;
      release_weight_contents(w);
      pool_free_small(w, sizeof(weight_record));
    } else {
      kept = true;
      link = &w->next;
    }
  }
  if (head.use >= part().threshold) return true;
  release_weight_contents(&head);
  weight_record* first = head.next;
  if (first) {
    head = *first;
    pool_free_small(first, sizeof(weight_record));
    kept = true;
  } else {
    memset(&head, 0, sizeof(head));
  }
  return kept;
}

void free_weights(weight_record& head) {
  release_weight_contents(&head);
  for (weight_record* w = head.next; w;) {
    weight_record* next = w->next;
    release_weight_contents(w);
    pool_free_small(w, sizeof(weight_record));
    w = next;
  }
  memset(&head, 0, sizeof(head));
}

bool purge_psuit(uint16_t index, int full) {
  psuit& p = part().tab[index];
  bool kept = false;
  if (p.state & 4)
    for (int side = 0; side < 2; side++) kept |= purge_weights(p.weights[side]);
  if (kept || !full) return false;
  free_trick(p.ss.trick);
  for (int side = 0; side < 2; side++) free_weights(p.weights[side]);
  uint16_t* link = &part().slots[p.slot];
  while (*link && *link != index) link = &part().tab[*link].next;
  if (!*link) {
    search_fault("trying to purge psuit %u not in list, fatal\n", index);
    return false;
  }
  *link = p.next;
  memset(&p, 0, sizeof(p));
  part().used--;
  p.next = part().free;
  part().free = index;
  return true;
}

uint32_t make_key(const suit_state* s) {
  if (s->total == 0) return s->suit;
  uint32_t key = 4u * s->total + 2u * s->shown_out + (s->trick ? 1u : 0u);
  key <<= 2 * (13 - s->total);
  for (int p = s->total - 1; p >= 0; p--) key = 4 * key + s->holder_at[p];
  return key;
}

// The chain of a state: its key, suit, ranks and trick under way, the bits
// mixed so that the chains stay short however alike the holdings of a line
// are. The key names the holders only; states of one holding with other
// ranks in play, or with other cards in the trick, are many in a search.
uint16_t make_slot(uint32_t key, const suit_state* s) {
  uint32_t r = 0;
  for (int p = 0; p < 13; p++) r = r * 31u + s->rank_at[p];
  if (s->trick) {
    const simtr& t = *s->trick;
    r = r * 31u + t.played * 4u + t.leader;
    for (int k = 0, seat = t.leader; k < t.played; k++, seat = next_seat(seat)) r = r * 61u + t.card[seat];
  }
  uint32_t v = (key + 0x9e3779b9u * (uint32_t)(s->suit + 1) + r * 0x27d4eb2du) * 0x85ebca6bu;
  v ^= v >> 13;
  v *= 0xc2b2ae35u;
  v ^= v >> 16;
  return (uint16_t)(v % (uint32_t)part().slot_count);
}

// What the psuits in use hold (trick copies, weight records), whatever their
// references.
void free_live_contents(suit_table_part& m) {
  for (int i = 1; m.tab && i < m.fresh; i++) {
    psuit& p = m.tab[i];
    if (p.state == 0) continue;
    free_trick(p.ss.trick);
    for (int side = 0; side < 2; side++) free_weights(p.weights[side]);
  }
}

suit_table_part::~suit_table_part() {
  free_live_contents(*this);
  mem_free(tab);
  mem_free(slots);
}

// Frees every psuit in use whatever its references (they cannot be trusted
// after an abandoned line) and empties the lohi cache without releasing.
void drop_live_psuits() {
  alloc_lohi_cache();
  part().purging = false;
  part().dropping = true;
  free_live_contents(part());
  part().dropping = false;
}

void clear_tables() {
  memset(part().slots, 0, sizeof(uint16_t) * (size_t)part().slot_count);
  part().free = 0;
  part().fresh = 1;
  part().clock = 0;
  part().used = 0;
  memset(part().quarter, 0, sizeof(part().quarter));
}

}  // namespace

void set_suit_context(int trump, int dummy) { part().trump = trump; part().dummy = dummy; }
int get_search_trump() { return part().trump; }
int get_search_dummy() { return part().dummy; }

void init_psuit_tables() {
  int level = get_memory_model();
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  if (part().active) return;
  const level_size& sz = kSizes[level - 1];
  part().clock_limit = sz.clock_limit;
  part().chain_limit = sz.chain_limit;
  if (level != part().sized_level || !part().tab) {
    if (part().tab) mem_free(part().tab);
    if (part().slots) mem_free(part().slots);
    part().count = sz.psuits;
    part().slot_count = sz.slots;
    log_message(LOG_DEBUG, "- p-suit-1: psuits %d, key_refs %d - need %lu\n", part().count,
                part().slot_count, (unsigned long)(sizeof(psuit) * (size_t)part().count));
    part().tab = (psuit*)mem_alloc(sizeof(psuit) * (size_t)part().count, "psuit_tab");
    part().slots = (uint16_t*)mem_alloc(sizeof(uint16_t) * (size_t)part().slot_count, "suitTI");
    part().sized_level = level;
  }
  part().active = true;
  clear_tables();
  for (int s = 0; s < 4; s++) part().stack[s].top = -1;
  alloc_lohi_cache();
}

void close_psuit_tables() {
  if (!part().active) return;
  if (part().used > 0) purge_old_psuits(1);
  if (part().used > 0) {
    // Reported by the purge: references were lost; nothing stays held.
    drop_live_psuits();
    clear_tables();
  }
  part().active = false;
}

void drop_psuit_tables() {
  if (!part().active) return;
  drop_live_psuits();
  clear_tables();
  for (int s = 0; s < 4; s++) part().stack[s].top = -1;
}

void reset_psuit_tables() {
  if (part().tab) mem_free(part().tab);
  if (part().slots) mem_free(part().slots);
  part().tab = nullptr;
  part().slots = nullptr;
  part().count = part().slot_count = 0;
  part().free = 0;
  part().fresh = 1;
  part().used = 0;
  part().clock = 0;
  memset(part().quarter, 0, sizeof(part().quarter));
  part().active = part().purging = false;
  part().sized_level = 0;
  for (int s = 0; s < 4; s++) part().stack[s].top = -1;
  part().trump = 4;
  part().dummy = 255;
  alloc_lohi_cache();
}

int psuit_used() { return part().used; }
int get_chain_limit() { return part().chain_limit; }
int psuit_capacity() { return part().count; }
uint32_t psuit_clock_value() { return part().clock; }
uint32_t psuit_quarter_mark(int k) { return part().quarter[k & 3]; }

void summarize_suit_state(suit_state* s, int totals_only) {
  int total = 0;
  for (int i = 0; i < 4; i++) total += s->hold[i].count;
  s->total = (byte)total;
  if (totals_only) return;
  for (int i = 0; i < 4; i++) {
    seat_holding& h = s->hold[i];
    if (h.count == 0) { h.top = h.bottom = 15; h.solid = 1; continue; }
    h.top = s->lists[h.first];
    h.bottom = s->lists[h.first + h.count - 1];
    h.solid = (h.top + h.count - 1 == h.bottom);
  }
  const seat_holding* H = s->hold;
  s->ns_equal = H[NORTH].count == H[SOUTH].count;
  if (H[NORTH].count < H[SOUTH].count) s->ns_long_seat = SOUTH;
  else if (H[NORTH].count > H[SOUTH].count) s->ns_long_seat = NORTH;
  else s->ns_long_seat = H[NORTH].top >= H[SOUTH].top ? SOUTH : NORTH;
  s->ns_short_seat = (byte)partner_of(s->ns_long_seat);
  s->ns_long_len = (byte)H[s->ns_long_seat].count;
  s->ns_short_len = (byte)H[s->ns_short_seat].count;
  s->ew_equal = H[EAST].count == H[WEST].count;
  if (H[EAST].count < H[WEST].count) s->ew_long_seat = WEST;
  else if (H[EAST].count > H[WEST].count) s->ew_long_seat = EAST;
  else s->ew_long_seat = H[EAST].top >= H[WEST].top ? WEST : EAST;
  s->ew_short_seat = (byte)partner_of(s->ew_long_seat);
  s->ew_long_len = (byte)H[s->ew_long_seat].count;
  s->ew_short_len = (byte)H[s->ew_short_seat].count;
  bool ns;
  if (s->ns_long_len != s->ew_long_len) ns = s->ns_long_len > s->ew_long_len;
  else ns = H[s->ns_long_seat].top < H[s->ew_long_seat].top;
  s->longest = ns ? s->ns_long_seat : s->ew_long_seat;
  s->ns_longest = ns;
  s->ew_longest = !ns;
}

int cheapest_above(const suit_state* s, int seat, int limit) {
  const seat_holding& h = s->hold[seat];
  for (int k = h.count - 1; k >= 0; k--) {
    int p = s->lists[h.first + k];
    if (p < limit) return p;
  }
  return 15;
}

bool same_suit_state(const suit_state* a, const suit_state* b) {
  if (a->total != b->total) return false;
  for (int i = 0; i < 4; i++) {
    if (a->hold[i].count != b->hold[i].count) return false;
    for (int k = 0; k < a->hold[i].count; k++)
      if (a->lists[a->hold[i].first + k] != b->lists[b->hold[i].first + k]) return false;
  }
  if (a->total >= 3) {
    if (a->shown_out != b->shown_out) return false;
    int n = a->total < 6 ? a->total - 1 : a->total < 10 ? 5 : 6;
    for (int p = 0; p < n; p++)
      if (a->rank_at[p] != b->rank_at[p]) return false;
  }
  if (!a->trick != !b->trick) return false;
  if (a->trick) {
    const simtr& x = *a->trick;
    const simtr& y = *b->trick;
    if (x.played != y.played || x.leader != y.leader) return false;
    for (int k = 0, s = x.leader; k < x.played; k++, s = next_seat(s))
      if (x.card[s] != y.card[s]) return false;
  }
  return true;
}

// A psuit is shared only by states with the same cards: its holders play
// their cards by rank, and its cached evaluations name cards by rank too, so
// a state whose low cards differ gets a psuit of its own.
uint16_t create_psuit(suit_state* s) {
  summarize_suit_state(s, 1);
  suit_table_part& m = part();
  if (!m.active || !m.tab) {
    search_fault("create_psuit: tables not set up, fatal\n");
    free_trick(s->trick);
    s->trick = nullptr;
    return 0;
  }
  uint32_t key = make_key(s);
  uint16_t slot = make_slot(key, s);
  for (uint16_t i = m.slots[slot]; i; i = m.tab[i].next) {
    psuit& p = m.tab[i];
    if (p.key == key && p.ss.suit == s->suit && memcmp(p.ss.rank_at, s->rank_at, sizeof(s->rank_at)) == 0 &&
        same_suit_state(s, &p.ss)) {
      p.refs++;
      free_trick(s->trick);
      s->trick = nullptr;
      return i;
    }
  }
  summarize_suit_state(s, 0);
  if (m.used + 1 >= m.count) purge_old_psuits(0);
  if (m.free == 0 && m.fresh >= m.count) {
    // Only referenced psuits are left: the analysis cannot go on.
    search_fault("create_psuit: free_index == 0, fatal\n");
    free_trick(s->trick);
    s->trick = nullptr;
    return 0;
  }
  uint16_t i;
  if (m.free != 0) {
    i = m.free;
    m.free = m.tab[i].next;
  } else {
    i = (uint16_t)m.fresh++;
  }
  psuit& p = m.tab[i];
  m.used++;
  int quarter = m.count / 4;
  for (int q = 1; q <= 4; q++)
    if (m.used + 1 == q * quarter) m.quarter[q - 1] = m.clock;
  memset(&p, 0, sizeof(p));
  p.ss = *s;
  s->trick = nullptr;
  p.state = 1;
  p.slot = slot;
  p.key = key;
  p.refs = 1;
  p.next = m.slots[slot];
  m.slots[slot] = i;
  return i;
}

void add_psuit_ref(uint16_t index) {
  if (index && part().tab) part().tab[index].refs++;
}

void release_psuit(uint16_t index) {
  if (!index || !part().tab || part().dropping) return;
  psuit& p = part().tab[index];
  if (p.refs < 1) {
    // An abandoned line unwinds over stacks it could not keep: its counts are
    // dropped with the tables (drop_psuit_tables).
    if (is_search_abandoned()) return;
    search_fault("trying to delete non-existing psuit, fatal\n");
    log_psuit(LOG_SYSERR, index, 32767);
    return;
  }
  p.refs--;
  if (p.refs == 0 && part().purging) purge_psuit(index, 1);
}

psuit* get_psuit(uint16_t index) { return &part().tab[index]; }
suit_state* get_psuit_suit_state(uint16_t index) { return &part().tab[index].ss; }

uint32_t tick_psuit_clock() {
  if (part().clock >= part().clock_limit) {
    for (int i = 1; i < part().fresh; i++) {
      if (!(part().tab[i].state & 4)) continue;
      for (int side = 0; side < 2; side++) {
        weight_record& h = part().tab[i].weights[side];
        if (h.request[0] == WK_NONE || h.request[0] == WK_LAST) continue;
        for (weight_record* w = &h; w; w = w->next) w->use >>= 2;
      }
    }
    for (int k = 0; k < 4; k++) part().quarter[k] >>= 2;
    part().clock >>= 2;
  }
  return ++part().clock;
}

void purge_old_psuits(int all) {
  if (!part().active) return;
  clear_lohi_cache();
  int before = part().used;
  part().purging = true;
  int pass = 0;
  for (pass = 0; pass < 4; pass++) {
    part().threshold = (all ? part().clock_limit : part().quarter[pass]) + (all ? 10 : 1);
    for (int i = 1; i < part().fresh; i++)
      if (part().tab[i].state != 0 && part().tab[i].refs == 0) purge_psuit((uint16_t)i, 1);
    if (all) {
      if (part().used > 0) search_fault("purge_old_psuits: remain %d, fatal\n", part().used);
      memset(part().quarter, 0, sizeof(part().quarter));
      part().purging = false;
      return;
    }
    if (part().used != before || pass > 2) break;
  }
  if (part().used == before) {
    // Every generation is young: drop all unreferenced psuits (they are a cache).
    log_message(LOG_DEBUG, "purge_old_psuits: unable to purge by age (%d in use)\n", part().used);
    part().threshold = 0xffffffffu;
    for (int i = 1; i < part().fresh; i++)
      if (part().tab[i].state != 0 && part().tab[i].refs == 0) purge_psuit((uint16_t)i, 1);
    pass = 3;
  }
  int shift = pass + 1 > 4 ? 4 : pass + 1;
  for (int k = 0; k < 4; k++) part().quarter[k] = k + shift < 4 ? part().quarter[k + shift] : 0;
  part().purging = false;
}

void push_psuit(uint16_t index) {
  int suit = part().tab ? part().tab[index].ss.suit : 255;
  if (suit > 3) {
    search_fault("push_psuit suit %d, ind %u, fatal\n", suit, index);
    return;
  }
  suit_stack& st = part().stack[suit];
  if (st.top >= part().stack_limit - 1) {
    search_fault("push_psuit level %d (s %d), fatal\n", st.top + 1, suit);
    return;
  }
  st.entry[++st.top] = index;
}

uint16_t pop_psuit(int suit) {
  if (suit < 0 || suit > 3) { search_fault("pop_psuit suit %d, fatal\n", suit); return 0; }
  suit_stack& st = part().stack[suit];
  if (st.top < 0) { search_fault("pop_psuit level %d (s %d), fatal\n", st.top, suit); return 0; }
  return st.entry[st.top--];
}

uint16_t peek_psuit(int suit) {
  if (suit < 0 || suit > 3) { search_fault("peek_psuit suit %d, fatal\n", suit); return 0; }
  suit_stack& st = part().stack[suit];
  if (st.top < 0) { search_fault("peek_psuit level %d (s %d), fatal\n", st.top, suit); return 0; }
  return st.entry[st.top];
}

int psuit_stack_level(int suit) { return part().stack[suit & 3].top; }

void set_psuit_stack_limit(int levels) {
  part().stack_limit = levels > 0 && levels < kStackLevels ? levels : kStackLevels;
}
