// Trace texts, result comparison and the fault flag of the search.
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "core/log.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session: the fault flag and the buffers
// of the trace texts (two of a kind alternate, so that one line can show
// two).
struct search_trace_part {
  // Stays set, whether by a fault, the deadline or the stop flag, until clear_search_abandoned.
  bool abandoned = false;
  // Set together with abandoned by the deadline or the stop flag, but not by search_fault, so
  // callers can tell the two apart.
  bool out_of_time = false;
  // Nanoseconds on the steady clock; 0 means no deadline.
  int64_t deadline_ns = 0;
  // Borrowed from the caller, which must keep it alive while it is set here; null means no stop
  // flag.
  const std::atomic<bool>* stop = nullptr;
  uint32_t polls = 0;
  char card[2][4];
  int card_which = 0;
  // Forty blanks at most and the terminator.
  char indent[41];
  char trick_move[2][24];
  int trick_move_which = 0;
  char seat_pair[2][8];
  int seat_pair_which = 0;
  char dyna_state[96];
  char search_result[96];
};
search_trace_part& part() { return session_part<search_trace_part>(PART_SEARCH_TRACE); }

}  // namespace

// Logs the message, cut to 511 characters, and raises the flag. It returns normally, so the search
// goes on until its code polls is_search_abandoned.
void search_fault(const char* format, ...) {
  char line[512];
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof(line), format, ap);
  va_end(ap);
  log_message(LOG_SYSERR, "%s", line);
  part().abandoned = true;
}

// Polls between two looks at the clock: a poll costs a few instructions, a
// look at the clock some tens of nanoseconds.
const uint32_t kPollsPerClockLook = 256;

bool is_search_abandoned() {
  search_trace_part& p = part();
  // The quick way out: already abandoned, nothing to watch, or not the turn for a look. The
  // counter is tested before it grows, so the first poll after a new deadline looks, then every
  // 256th.
  if (p.abandoned || (!p.deadline_ns && !p.stop) || p.polls++ % kPollsPerClockLook) return p.abandoned;
  // Relaxed order is enough because the flag carries no other data with it.
  if (p.stop && p.stop->load(std::memory_order_relaxed)) {
    p.abandoned = p.out_of_time = true;
    return true;
  }
  if (!p.deadline_ns) return false;
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() >= p.deadline_ns)
    p.abandoned = p.out_of_time = true;
  return p.abandoned;
}
// Leaves the deadline and stop pointer in place, so a deadline already passed raises the flags
// again at a later look.
void clear_search_abandoned() { part().abandoned = part().out_of_time = false; }
void set_search_deadline(int64_t deadline_ns, const std::atomic<bool>* stop) {
  part().deadline_ns = deadline_ns;
  part().stop = stop;
  // Makes the next poll look at the stop flag and the clock at once.
  part().polls = 0;
}
bool is_search_out_of_time() { return part().out_of_time; }


// Two buffers take turns, so two results can stand in one log line; a third call overwrites the
// first.
const char* card_text(int card) {
  search_trace_part& t = part();
  t.card_which ^= 1;
  char* b = t.card[t.card_which];
  if (!is_card_code(card)) { strcpy(b, "--"); return b; }
  b[0] = strain_letter(card_suit(card));
  b[1] = rank_letter(card_rank(card));
  b[2] = 0;
  return b;
}

const char* side_name(int side) {
  return side == 0 ? "N/S" : side == 1 ? "E/W" : "---";
}

const char* get_trace_indent() {
  auto& blanks = part().indent;
  int d = search_state().trace_depth;
  // Keeps a negative or very deep trace depth within the 41-byte buffer.
  if (d < 0) d = 0;
  if (d > 40) d = 40;
  memset(blanks, ' ', (size_t)d);
  blanks[d] = 0;
  return blanks;
}

const char* format_trick_move(trick_pair p) {
  search_trace_part& t = part();
  t.trick_move_which ^= 1;
  char* b = t.trick_move[t.trick_move_which];
  if (p.marks) snprintf(b, 24, "t:%d-%d,m%d", p.ns, p.ew, p.marks);
  else snprintf(b, 24, "t:%d-%d", p.ns, p.ew);
  return b;
}

const char* format_seat_pair(int packed) {
  search_trace_part& t = part();
  t.seat_pair_which ^= 1;
  char* b = t.seat_pair[t.seat_pair_which];
  // The low byte is the first seat, the next byte the second: 0x0200 shows seats 0 and 2.
  snprintf(b, 8, "%c~%c ", seat_letter(packed & 255), seat_letter((packed >> 8) & 255));
  return b;
}

// Values 0 to 3 are plain stages; above them bit 4 marks an evaluation and bit 8 trump roles, so
// 12 reads EVTR, 4 EVAL and 8 TRMP.
const char* get_suit_state_kind_name(int state) {
  if (state == 0) return "CLN ";
  if (state == 1) return "SET ";
  if (state == 2 || state == 3) return "LOHI";
  if (state & 4) return (state & 8) ? "EVTR" : "EVAL";
  return (state & 8) ? "TRMP" : "?st?";
}

const char* get_weight_kind_name(int kind) {
  if (kind == 0) return "NONE";
  if (kind >= 1 && kind <= 5) return "DYNA";
  if (kind == 9) return "LAST";
  return "?we?";
}

const char* get_card_tag_name(int tag) {
  static const char* const names[] = {"none", "only", "equal", "+tri", "-tri", "+tra", "-tra", "noadd"};
  return tag >= 0 && tag <= 7 ? names[tag] : "?ht?";
}

const char* format_dyna_state(uint32_t kind, uint32_t counts, uint32_t counts2) {
  static const char* const kinds[] = {"NU", "SG", "SC", "DB", "SD", "FI", "AL"};
  auto& buf = part().dyna_state;
  auto plan = [](int b) -> const char* {
    static const char* const names[] = {"000 ", "TRI ", "QUI "};
    return b <= 2 ? names[b] : "?O? ";
  };
  // Each word carries four bytes, lowest first: kind, seat and two plans in the first, two tf
  // counts and two no counts in the second. The last two no counts come from counts2.
  int k0 = kind & 255;
  snprintf(buf, sizeof(buf), "%s %c %s%s tf N %d E %d ; no %d %d %d %d", k0 <= 6 ? kinds[k0] : "??",
           seat_letter((kind >> 8) & 255), plan((kind >> 16) & 255), plan((kind >> 24) & 255),
           (int)(counts & 255), (int)((counts >> 8) & 255), (int)((counts >> 16) & 255), (int)((counts >> 24) & 255),
           (int)(counts2 & 255), (int)((counts2 >> 8) & 255));
  return buf;
}

// Answers true when a gives the seat's side more tricks than b; equal counts answer false.
bool is_less_for_side(int seat, trick_pair a, trick_pair b) {
  return side_of(seat) ? a.ew > b.ew : a.ns > b.ns;
}

// Walks groups of a position followed by the seats allowed to hold it. 254 separates groups and
// 255 ends the list, so 0, 0, 2, 254, 1, 1, 255 asks for position 0 with seat 0 or 2 and position
// 1 with seat 1. Every group must match; an empty list does. Without the 254, a next position
// below 4 would be read as a seat.
bool match_owner_lists(const byte* holder_at, const byte* g) {
  while (*g != 255) {
    int row = *g++;
    bool ok = false;
    while (*g < 4) { if (holder_at[row] == *g) ok = true; g++; }
    if (!ok) return false;
    if (*g == 254) g++;
  }
  return true;
}

int get_tt_from_my_hand(int strain, int seat, const suit_state* s, int a, int m1, int m2,
                        int trace) {
  int pa = partner_of(seat);
  int i = 0, j = 0, t = 0;
  // Position 0 has one holder, so at most one of the runs i and j is above zero. The partner's run
  // counts only with an entry to it.
  for (int p = 0; p < s->total && s->holder_at[p] == seat && i < m1; p++) i++;
  if (a > 0)
    for (int p = 0; p < s->total && s->holder_at[p] == pa && j < m2; p++) j++;
  int len = side_of(seat) ? s->ew_long_len : s->ns_long_len;
  // The joint run from the top, whichever partner holds each card, limited by the side's longer
  // holding as one round uses a card from each hand. Seat, partner, seat, opponent with a longest
  // holding of 3 gives t = 3, although i is 1.
  for (int p = 0; p < s->total && (s->holder_at[p] == seat || s->holder_at[p] == pa) && t < len; p++)
    t++;
  int r = i > j ? i : j;
  if (t > r) r = t;
  if (trace && r > 0)
    log_message(LOG_PLAY_GENER, "%sget_tt_from_my_hand %c %c (a%d, m %d %d, t %d %d %d): %d\n",
                get_trace_indent(), seat_letter(seat), strain_letter(strain), a, m1, m2, i, j, t, r);
  return r;
}

// Top tricks of the seat's side in a suit cashed from the seat's hand (a:
// the partner's entries). Without an entry to the partner the run is cashed
// from the seat's hand: when the seat has no card below the partner's top
// card it cannot hand the lead over, and only its own cards take tricks. Nor
// does the run give more than the side's counted tricks in the suit: in a
// trump contract those already leave out the rounds the opponents ruff.
int tops_from_hand(int suit, int seat, const suit_state* s, int a, int mine, int theirs, int trace) {
  int r = get_tt_from_my_hand(suit, seat, s, a, mine, theirs, trace);
  const seat_holding& own = s->hold[seat];
  const seat_holding& pa = s->hold[partner_of(seat)];
  // A bottom position smaller than the partner's top means that all the seat's cards are higher.
  // With the seat at 0 and 1, the partner at 2 to 4 and no entry, a run of 3 is cut to 2.
  if (a <= 0 && pa.count > 0 && (own.count == 0 || own.bottom < pa.top) && r > own.count) r = own.count;
  if (r > mine + theirs) r = mine + theirs;
  return r;
}

// Tells whether a beats b for the seat's side, trying the tests in turn until one decides.
// Complete equality gives false, so a caller that replaces its best on true keeps the earlier one.
bool is_better_result(int kind, int seat, int n, int card_a, const search_result& a,
                      int card_b, const search_result& b) {
  int side = seat & 1;
  int ta = side ? a.sum_ew : a.sum_ns;
  int tb = side ? b.sum_ew : b.sum_ns;
  int la = side ? a.local_ew : a.local_ns;
  int lb = side ? b.local_ew : b.local_ns;
  bool same_suit = card_a != 255 && card_b != 255 && card_suit(card_a) == card_suit(card_b);
  if (kind == 1 && ta != tb) return ta > tb;
  if (kind == 4 || (kind == 5 && !same_suit)) {
    int d = ta > tb ? ta - tb : tb - ta;
    // The further apart the trick sums, the clearer the score must be to override them. Scores 30
    // and 18 decide at a difference below 3, as 30 > 28, but not at 3, where the margin is 15 and
    // the tests below take over.
    int margin = d < 3 ? 10 : d == 3 ? 15 : 20;
    int trump = get_search_trump();
    bool declaring = side == side_of(get_search_dummy());
    if (declaring) {
      // For the dummy's side a trump against another suit needs no margin, just the higher score.
      if (!same_suit && card_a != 255 && card_suit(card_a) == trump && a.score > b.score) return true;
      if (!same_suit && card_b != 255 && card_suit(card_b) == trump && b.score > a.score) return false;
      if (a.score > b.score + margin) return true;
      if (b.score > a.score + margin) return false;
    } else {
      // A higher score favours the dummy's side, so the defenders compare the other way round.
      if (b.score > a.score + margin) return true;
      if (a.score > b.score + margin) return false;
    }
  }
  if (n > 0 && card_a != 255 && same_suit) {
    // Weighs the local tricks against the sums. Sums 8 and 7 with locals 0 and 2 give 24 against
    // 25 here, so b wins; the weights below give 32 against 30 and a wins.
    if (kind == 3) return 3 * ta + 2 * la > 3 * tb + 2 * lb;
    return 4 * ta + la > 4 * tb + lb;
  }
  if (ta != tb) return ta > tb;
  if (card_a != 255 && same_suit) {
    if (la != lb) return la > lb;
  }
  bool declaring = side == side_of(get_search_dummy());
  return declaring ? a.score > b.score : a.score < b.score;
}

// One buffer serves every call, so two results cannot be shown in the same log line.
const char* format_search_result(const search_result& r) {
  auto& buf = part().search_result;
  int k = 0;
  // A zero score is left out; k then stays 0 and the sums start the text.
  if (r.score) k = snprintf(buf, sizeof(buf), "s %3d  ", r.score);
  char w[8];
  if (r.winner == 255) strcpy(w, " ");
  else snprintf(w, sizeof(w), " w %c ", seat_letter(r.winner));
  snprintf(buf + k, sizeof(buf) - (size_t)k, "sum %02d %02d  loc %d %d %s", r.sum_ns, r.sum_ew,
           r.local_ns, r.local_ew, w);
  return buf;
}

search_trick make_search_trick(const byte card[4], const byte tag[4], int leader, int winner, int played) {
  search_trick st;
  memcpy(st.card, card, 4);
  if (tag) memcpy(st.tag, tag, 4);
  else memset(st.tag, 0, 4);
  st.leader = (byte)leader;
  st.winner = (byte)winner;
  st.played = (byte)played;
  // Both bytes of each pair are 255, which is no seat.
  st.n_pair = st.p_pair = 0xffff;
  return st;
}

void log_search_trick(int channel, const search_trick* t, int with_sides) {
  if (!is_log_channel_on(channel)) return;
  if (t->played == 0) { log_message(channel, " NEW\n"); return; }
  char line[160];
  int k = snprintf(line, sizeof(line), " %c:", seat_letter(t->leader));
  // Follows the order of play from the leader, while cards and tags are indexed by seat. Cards not
  // yet played show as XX, and the star waits until the winner's card is there.
  for (int i = 0, s = t->leader; i < 4; i++, s = next_seat(s)) {
    k += snprintf(line + k, sizeof(line) - (size_t)k, " %s%s", t->card[s] == 255 ? "XX" : card_text(t->card[s]),
                  s == t->winner && t->card[s] != 255 ? "*" : "");
    if (t->tag[s]) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s", get_card_tag_name(t->tag[s]));
  }
  // The two seat pairs in one call rely on format_seat_pair's alternating buffers; with a single
  // one both would show the same text.
  if (with_sides)
    k += snprintf(line + k, sizeof(line) - (size_t)k, " tm %s  n %s p %s", side_name(side_of(t->winner)),
                  format_seat_pair(t->n_pair), format_seat_pair(t->p_pair));
  log_message(channel, "%s\n", line);
}

void log_suit_state(int channel, const suit_state* s, const char* title) {
  if (!is_log_channel_on(channel)) return;
  char line[200];
  int k = 0;
  if (s->trick)
    k += snprintf(line + k, sizeof(line) - (size_t)k, " move = %d ", s->trick->played);
  k += snprintf(line + k, sizeof(line) - (size_t)k, "%s", title);
  for (int seat = 0; seat < 4; seat++) {
    const seat_holding& h = s->hold[seat];
    k += snprintf(line + k, sizeof(line) - (size_t)k, " %c l%d: ", seat_letter(seat), h.count);
    // The seat's cards are a slice of the shared list, starting at first, each entry a position
    // that rank_at turns into a rank.
    for (int j = 0; j < h.count; j++)
      k += snprintf(line + k, sizeof(line) - (size_t)k, "%c ",
                    rank_letter(s->rank_at[s->lists[h.first + j]]));
  }
  log_message(channel, "%sf%d\n", line, s->shown_out);
}

void log_suit_lohi(int channel, const suit_state* s, const lohi_block* l, const char* title) {
  if (!is_log_channel_on(channel)) return;
  char line[400];
  int k = snprintf(line, sizeof(line), "%s", title);
  for (int v = 0; v < 2; v++) {
    const lohi_side& V = l->side[v];
    // When both sides' views are byte for byte alike, the second is noted as equal instead of
    // printed again.
    if (v == 1 && memcmp(&l->side[0], &l->side[1], sizeof(V)) == 0) {
      k += snprintf(line + k, sizeof(line) - (size_t)k, " = E/W ");
      break;
    }
    k += snprintf(line + k, sizeof(line) - (size_t)k, "%sv %s - h: ", get_trace_indent(), side_name(v));
    // The list of tops ends at 15 or after seven entries.
    for (int j = 0; j < 7 && V.top[j] != 15; j++) {
      k += snprintf(line + k, sizeof(line) - (size_t)k, "%c.%c", rank_letter(s->rank_at[V.top[j]]),
                    seat_letter(V.win[j]));
      if (V.tr[j] != 255) k += snprintf(line + k, sizeof(line) - (size_t)k, ">%c", seat_letter(V.tr[j]));
    }
    k += snprintf(line + k, sizeof(line) - (size_t)k, " tr: ");
    for (int seat = 0; seat < 4; seat++) {
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %c: ", seat_letter(seat));
      if (s->hold[seat].count > 0)
        k += snprintf(line + k, sizeof(line) - (size_t)k, "h %d ", V.tricks[seat]);
    }
  }
  log_message(channel, "%s - lh %c  ln %s %d + %c %d\n", line,
              rank_letter(s->rank_at[l->lowest_high < 13 ? l->lowest_high : 0]),
              side_name(side_of(s->longest)), l->length_short, seat_letter(s->longest),
              l->length_long);
}

void log_suit_trump_roles(int channel, const suit_state* s, const trump_block* t, const char* title) {
  // Roles mean something for the trump suit only, so other suits print nothing.
  if (!is_log_channel_on(channel) || s->suit != get_search_trump()) return;
  static const char* const roles[] = {"None", "Draw", "DrSt", "Stop", "DrRu", "StRu", "Ruff"};
  for (int v = 0; v < 2; v++) {
    char line[600];
    int k = snprintf(line, sizeof(line), "%s%s t-v %s: ", title, get_trace_indent(), side_name(v));
    for (int p = 0; p < s->total; p++) {
      int r = t->side[v].roles[p];
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %c=%s", rank_letter(s->rank_at[p]),
                    r <= 6 ? roles[r] : "?tr?");
      // Tested before the groups of four, as every eighth position is also a fourth: a new line
      // after eight cards, a gap after four.
      if (p % 8 == 7) k += snprintf(line + k, sizeof(line) - (size_t)k, "\n%s\t  ", title);
      else if (p % 4 == 3) k += snprintf(line + k, sizeof(line) - (size_t)k, " ");
    }
    const byte* r = t->side[v].ruffs;
    log_message(channel, "%s + ruff %d %d %d %d\n", line, r[0], r[1], r[2], r[3]);
  }
}

// Flags above 0 add the cards, exactly 1 leaves out the trick counts, and bit 8 adds the trump
// roles if the state has them. With 0 the state and the trick counts appear.
void log_psuit(int channel, uint16_t index, int flags) {
  if (!is_log_channel_on(channel)) return;
  psuit* p = get_psuit(index);
  log_message(channel, "%s%c: %s", get_trace_indent(), strain_letter(p->ss.suit),
              get_suit_state_kind_name(p->state));
  if (flags > 0) log_suit_state(channel, &p->ss, "");
  else log_message(channel, "\n");
  // States below 2 have no trick counts yet, so the block is not read for them.
  if (flags != 1 && p->state >= 2) log_suit_lohi(channel, &p->ss, &p->lohi, "");
  if ((flags & 8) && (p->state & 8)) log_suit_trump_roles(channel, &p->ss, &p->trump, "");
}
