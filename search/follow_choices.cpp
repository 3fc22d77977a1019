// Candidate cards of a following player: one named situation decides the
// ordered list; a void player gets ruffs and the cheapest discards.
#include <algorithm>
#include <cstring>
#include "core/log.h"
#include "search/choices.h"
#include "search/discard_eval.h"
#include "search/search_control.h"
#include "search/search_trace.h"
#include "search/suit_state.h"

// Picks the cards worth trying for a player who is not on lead. find_follow_choices serves a seat
// that can follow suit: it packs the trick into a follow_view, tests named situations in a fixed
// order until one yields a card, and otherwise lists one card per run of equals.
// find_other_choices and find_best_discard serve a void seat by pooling a ruff with side suit
// discards and sorting them lowest value first. All three read g_scen, so it must describe the
// current trick before the call; the first two also obey the limits in g_search and leave their
// reason in g_reason.
scen_context g_scen = {0, 4, 5, {1, 1}, {0, 0, 0, 0}, {0, 0}, 0, 255, 255};

namespace {

char g_reason[64];
const char* g_extra = "";

// Positions count from the top of the suit: 0 is the highest card and a smaller position wins. 15
// lies below every real position, so it stands for a card that any holding beats, and a void
// hand's top is set to it too.
struct follow_view {
  const suit_state* s;
  const simtr* t;
  int seat, pa, lho, rho;
  int place;        // 1 second hand, 2 third, 3 fourth
  int win_pos;      // position of the winning card, 15 when ruffed
};

int card_at(const suit_state* s, int p) { return card_code(s->rank_at[p], s->suit); }

int lowest(const follow_view& v) { return v.s->hold[v.seat].bottom; }
int highest(const follow_view& v) { return v.s->hold[v.seat].top; }

// The lowest card of the seat that beats position w (15 when none).
int lowest_above(const follow_view& v, int w) {
  const seat_holding& h = v.s->hold[v.seat];
  // Walks from the bottom card upwards, so the first hit is the cheapest winner. With cards at 1,
  // 4 and 8, w = 6 gives 4 and w = 1 gives 15.
  for (int k = h.count - 1; k >= 0; k--) {
    int p = v.s->lists[h.first + k];
    if (p < w) return p;
  }
  return 15;
}

// The lowest card of the seat's run of equal cards that starts at p.
int low_of_run(const follow_view& v, int p) {
  while (p + 1 < v.s->total && v.s->holder_at[p + 1] == v.seat) p++;
  return p;
}

bool played_in_trick(const follow_view& v, int seat) {
  for (int k = 0, s = v.t->leader; k < v.t->played; k++, s = next_seat(s))
    if (s == seat) return true;
  return false;
}

int one(const char* why, int pos) {
  snprintf(g_reason, sizeof(g_reason), "%s", why);
  return pos;
}

// One card for a second hand.
int second_hand(const follow_view& v) {
  const suit_state* s = v.s;
  int lead = v.win_pos;
  int my_top = highest(v);
  int pa_top = s->hold[v.pa].top;
  int lho_top = s->hold[v.lho].count ? s->hold[v.lho].top : 15;
  // Partner's cards form one run that touches this seat's top card, so a high card here gains
  // nothing over partner's.
  if (s->hold[v.pa].count > 0 && s->hold[v.pa].solid && (pa_top == my_top + 1 || s->hold[v.pa].bottom + 1 == my_top))
    return one("pa no choice", lowest(v));
  // Partner plays last to this trick, so a top card above both the lead and lho's best can still
  // win it and this seat keeps its high cards.
  if (s->hold[v.pa].count > 0 && pa_top < lead && pa_top < lho_top) return one("pa can win", lowest(v));
  if (my_top < lead && my_top < lho_top) {
    // The smaller position is the stronger card, so beating bar beats both. With the lead at 5,
    // lho's top at 3 and own cards at 1, 2 and 7, the choice is 2. my_top is already above bar, so
    // the result cannot be 15.
    int bar = lead < lho_top ? lead : lho_top;
    // The card is the same as for "take"; only the reason text differs.
    if (g_scen.transfer[side_of(v.seat)] == 2) return one("must cash", lowest_above(v, bar));
    return one("take", lowest_above(v, bar));
  }
  return one("wait with #2", lowest(v));
}

// One card for a third hand.
int third_hand(const follow_view& v) {
  const suit_state* s = v.s;
  int w = v.win_pos;
  int lho_top = s->hold[v.lho].count ? s->hold[v.lho].top : 15;
  bool pa_wins = v.t->winner == v.pa;
  // lho cannot beat the card now winning, so the cheapest card above w is enough to take the
  // trick.
  if (lho_top > w) {
    if (pa_wins) return one("lho cannot", lowest(v));
    int p = lowest_above(v, w);
    if (p != 15) return one("third win", p);
    return one("duck", lowest(v));
  }
  if (pa_wins) return one("partner already won", lowest(v));
  // Here lho's top is above w, so a card that beats lho_top beats the winning card as well.
  int p = lowest_above(v, lho_top);
  if (p != 15) return one("third high", p);
  return one("duck", lowest(v));
}

// An insertion sort that moves the three arrays together. Equal values keep their order, so a ruff
// entered first stays ahead of a discard of the same value.
void sort_by_value(int n, byte* cards, int* values, byte* tags) {
  for (int a = 1; a < n; a++)
    for (int b = a; b > 0 && values[b - 1] > values[b]; b--) {
      std::swap(values[b], values[b - 1]);
      std::swap(cards[b], cards[b - 1]);
      std::swap(tags[b], tags[b - 1]);
    }
}

// The seat's discard from one side suit: its value, and the card through out
// (no_entry: the scenario's entry marks per seat, or none).
int side_suit_discard(int seat, int suit, const byte* no_entry, byte* card) {
  uint16_t i = peek_psuit(suit);
  disc_request r;
  memset(&r, 0, sizeof(r));
  r.seat = (byte)seat;
  r.w = (byte)seat;
  r.m = 3;
  if (no_entry)
    for (int q = 0; q < 4; q++) r.no[q] = no_entry[q];
  // The call also sets r.pos, the position of the card to throw, so it has to come before the rank
  // lookup below.
  int value = eval_psuit_discard(i, &r);
  *card = (byte)card_code(get_psuit_suit_state(i)->rank_at[r.pos], suit);
  return value;
}

}  // namespace

// Points to the shared buffer: the text changes with the next choice, so a caller that wants to
// keep it must copy it.
const char* last_choice_reason() { return g_reason; }

// Needs a seat that still holds the suit of g_scen, because each choice is a position in its
// holding. Returns the number of cards written, at least 1, with all tags 0.
int find_follow_choices(int seat, byte* cards, byte* tags) {
  follow_view v;
  uint16_t si = peek_psuit(g_scen.suit);
  v.s = get_psuit_suit_state(si);
  v.t = v.s->trick;
  v.seat = seat;
  v.pa = partner_of(seat);
  v.lho = next_seat(seat);
  v.rho = previous_seat(seat);
  v.place = v.t ? v.t->played : 0;
  int wc = v.t ? v.t->card[v.t->winner] : 255;
  v.win_pos = wc != 255 && card_suit(wc) == g_scen.suit ? v.s->pos_of_rank[card_rank(wc)] : 15;
  const suit_state* s = v.s;
  const seat_holding& h = s->hold[seat];
  g_extra = "";
  // One card unless the scenario allows more. In kind 5 a one_suit search drops back to one card
  // once branch_mark is set, which this function does below when it offers several.
  int limit = 1;
  if (g_scen.kind == 3 || g_scen.kind == 4) limit = 2;
  else if (g_scen.kind == 5) limit = g_search.one_suit && g_search.branch_mark ? 1 : g_search.follow_limit;
  int list[13];
  int n = 0;
  bool normal = false;
  if (g_scen.kind == 5 && limit >= 13) {
    normal = !g_search.one_suit;
    if (!normal) list[n++] = one("default", lowest(v));
  } else if (h.solid) {
    list[n++] = one("all same", lowest(v));
  } else {
    bool done = false;
    if (v.place == 1 || v.place == 2) {
      // Looks at the hands still to play, partner included. If even the lowest card of one of them
      // beats this seat's best, the seat cannot win the trick and plays low.
      for (int q = v.lho; q != v.t->leader && !done; q = next_seat(q)) {
        if (played_in_trick(v, q) || s->hold[q].count == 0) continue;
        if (s->hold[q].bottom < h.top) { list[n++] = one("one must high", lowest(v)); done = true; }
      }
    }
    // The winning card is of another suit, so no card of this suit can take the trick. wc is 255
    // when there is no trick, which must not count as a ruff.
    if (!done && v.win_pos == 15 && wc != 255) { list[n++] = one("suit trumped", lowest(v)); done = true; }
    if (!done && v.win_pos < h.top) { list[n++] = one("cannot cover", lowest(v)); done = true; }
    if (!done && h.top == 0 && s->hold[v.pa].count <= 1) {
      // Counts the seat's unbroken run from the highest card down. A run of 3 against opponents
      // holding 3 and 2 draws all their cards, so the seat takes the trick at once with its top
      // card.
      int run = 0;
      for (int p = 0; p < s->total && s->holder_at[p] == seat; p++) run++;
      if (run >= s->hold[v.lho].count && run >= s->hold[v.rho].count) {
        list[n++] = one("can cash out", h.top);
        done = true;
      }
    }
    if (!done && (v.place == 3 || (g_scen.kind == 5 && limit >= 2 && !g_search.one_suit))) {
      normal = limit >= 2;
      if (!normal) list[n++] = one("default", lowest(v));
      done = true;
    }
    if (!done) {
      int p = v.place == 1 ? second_hand(v) : third_hand(v);
      list[n++] = p == 15 ? lowest(v) : p;
    }
  }
  if (normal) {
    snprintf(g_reason, sizeof(g_reason), "normal");
    // Starting at -2 keeps position 0 from looking like the continuation of a run. Each run then
    // enters the list once, by its highest card.
    int prev = -2;
    int lh = get_psuit_lowest_high(si);
    for (int k = 0; k < h.count && n < 3 + (limit >= 13 ? 10 : 0); k++) {
      int p = s->lists[h.first + k];
      if (p == prev + 1) { prev = p; continue; }
      prev = p;
      // Cards below lh count as small, and one of them is enough. With cards at 2, 3, 6 and 9 and
      // lh = 7, second hand lists 2, 6 and 9; a limit of 2 then keeps 2 and 6.
      if (limit < 13 && p > lh) {
        list[n++] = v.place == 2 ? p : lowest(v);
        break;
      }
      list[n++] = p;
    }
    // The list was built from high to low. It stays so only when the top card beats a winning card
    // of this suit; otherwise the cheapest card moves to the front.
    if (n >= 2 && !(v.win_pos != 15 && h.top < v.win_pos)) std::reverse(list, list + n);
  }
  // Partner winning with nothing to fear: play high; a covering card goes low in its run.
  if (n == 1 && v.place >= 2 && v.t->winner == v.pa && g_scen.suit != g_scen.trump) {
    // Safe means that no hand still to play holds a card above even this seat's lowest. For fourth
    // hand lho is the leader, so the loop does not run and safe stays true.
    bool safe = true;
    for (int q = v.lho; q != v.t->leader; q = next_seat(q))
      if (s->hold[q].count && s->hold[q].top < lowest(v)) safe = false;
    if (safe && !h.solid) { list[0] = h.top; snprintf(g_reason, sizeof(g_reason), "all high"); }
  } else if (n == 1 && v.win_pos != 15 && list[0] < v.win_pos && list[0] != low_of_run(v, list[0])) {
    // The cards of a run take the trick equally well, so the lowest of them is spent.
    list[0] = low_of_run(v, list[0]);
    g_extra = "/cover in seq";
  }
  int count = n < limit ? n : limit;
  if (count < 1) count = 1;
  for (int i = 0; i < count; i++) {
    cards[i] = (byte)card_at(s, list[i]);
    tags[i] = 0;
  }
  if (count > 1) g_search.branch_mark = 1;
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    char line[160];
    int k = snprintf(line, sizeof(line), "%s suit %c: %d (%s %s) ", get_trace_indent(), seat_letter(seat), count,
                     g_reason, g_extra);
    for (int i = 0; i < count; i++) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s ", card_text(cards[i]));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return count;
}

// Writes the cards for a seat that is void in the suit of g_scen and returns their number. At full
// width it lists one card per run in every other suit, without values; otherwise it weighs one
// ruff against one discard per side suit.
int find_other_choices(int seat, byte* cards, byte* tags) {
  int trump = g_scen.trump;
  int n = 0;
  int values[16];
  snprintf(g_reason, sizeof(g_reason), "other");
  if (g_scen.kind == 5 && g_search.other_limit >= 13) {
    const simtr* t = get_psuit_suit_state(peek_psuit(g_scen.suit))->trick;
    int win = t ? t->card[t->winner] : 255;
    for (int suit = 0; suit < 4; suit++) {
      if (suit == g_scen.suit) continue;
      const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
      const seat_holding& h = s->hold[seat];
      int prev = -2, prev_rank = -1;
      for (int k = h.count - 1; k >= 0; k--) {
        int p = s->lists[h.first + k];
        // The scan goes from low to high, so a run is listed by its lowest card. Neighbouring
        // trumps are not equal when the winning trump ranks between them: against a 7, a 5 loses
        // and a 9 overruffs, so both are listed.
        bool equal = prev == p + 1;
        if (equal && suit == trump && win != 255 && card_suit(win) == trump && card_rank(win) > prev_rank &&
            card_rank(win) < s->rank_at[p])
          equal = false;
        if (!equal) { cards[n] = (byte)card_code(s->rank_at[p], suit); tags[n] = 0; n++; }
        prev = p;
        prev_rank = s->rank_at[p];
      }
    }
  } else {
    bool has_trumps = trump <= 3 && get_psuit_suit_state(peek_psuit(trump))->hold[seat].count > 0;
    bool ruff = false;
    if (has_trumps) {
      byte c, tag;
      int value;
      if (find_ruff_choice(seat, 0, 0, &c, &tag, &value)) {
        cards[n] = c;
        tags[n] = tag;
        values[n] = value;
        n++;
        ruff = true;
      }
    }
    // Outside kind 5 only a ruff is offered. Without one the result is a single card 255, which
    // callers must take as no card.
    if (g_scen.kind != 5) {
      if (n == 0) { cards[0] = 255; tags[0] = 0; n = 1; }
      return n;
    }
    if (!(ruff && g_search.other_limit == 1 && g_scen.transfer[side_of(seat)] == 2)) {
      for (int suit = 0; suit < 4; suit++) {
        if (suit == g_scen.suit || suit == trump) continue;
        if (get_psuit_suit_state(peek_psuit(suit))->hold[seat].count == 0) continue;
        values[n] = side_suit_discard(seat, suit, g_scen.no_entry, &cards[n]);
        tags[n] = 0;
        n++;
      }
      // Only trumps are left and no ruff was proposed, yet a card must be played. The value 100
      // passes the bars below, so this card is kept.
      if (n == 0 && has_trumps) {
        const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
        cards[n] = (byte)card_code(T->rank_at[T->hold[seat].bottom], trump);
        tags[n] = 0;
        values[n] = 100;
        n++;
      }
      sort_by_value(n, cards, values, tags);
      if (n > 0) {
        int take = 1;
        // With a ruff, or when even the cheapest discard is dear, everything up to 899 is kept:
        // 150, 400, 950 keeps two. If the first value is above 899 all are kept, since the cut
        // would leave nothing.
        if (values[0] > 100 || ruff) {
          take = 0;
          while (take < n && (values[0] > 899 || values[take] <= 899)) take++;
        } else {
          // The cheapest card is kept in any case. With values 40, 110 and 300, a limit of 2 uses
          // the bar 120 and keeps two; a limit of 3 uses 500 and keeps all three.
          int bar = g_search.other_limit >= 3 ? 500 : 120;
          while (take < n && values[take] <= bar) take++;
        }
        if (take > g_search.other_limit) {
          if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
            char line[160];
            int k = snprintf(line, sizeof(line), "%s will reduce %d choices to %d\n%s", get_trace_indent(), take,
                             g_search.other_limit, get_trace_indent());
            for (int i = 0; i < take; i++)
              k += snprintf(line + k, sizeof(line) - (size_t)k, " %s=%d ", card_text(cards[i]), values[i]);
            log_message(LOG_PLAY_IDEA, "%s\n", line);
          }
          take = g_search.other_limit;
        }
        n = take;
      }
    }
  }
  if (n == 0) {
    search_fault("find choice inconsistency, fatal\n");
    return 0;
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    char line[160];
    int k = snprintf(line, sizeof(line), "%s find other %c: %d ", get_trace_indent(), seat_letter(seat), n);
    for (int i = 0; i < n; i++) k += snprintf(line + k, sizeof(line) - (size_t)k, " %s ", card_text(cards[i]));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return n;
}

// Returns the candidates sorted by value, lowest first, so cards[0] may be a ruff or a discard. A
// limit of 0 or less returns the whole list. Unlike find_other_choices it ignores the scenario's
// entry marks and applies no value bars.
int find_best_discard(int seat, int limit, byte* cards, int* values) {
  int trump = g_scen.trump;
  int n = 0;
  byte tags[16];
  bool has_trumps = trump <= 3 && get_psuit_suit_state(peek_psuit(trump))->hold[seat].count > 0;
  if (has_trumps && g_scen.suit != trump) {
    byte c, tag;
    int value;
    if (find_ruff_choice(seat, 0, 0, &c, &tag, &value)) {
      cards[n] = c;
      values[n] = value;
      tags[n] = tag;
      n++;
    }
  }
  for (int suit = 0; suit < 4; suit++) {
    if (suit == g_scen.suit || suit == trump) continue;
    if (get_psuit_suit_state(peek_psuit(suit))->hold[seat].count == 0) continue;
    values[n] = side_suit_discard(seat, suit, nullptr, &cards[n]);
    tags[n] = 0;
    n++;
  }
  if (n == 0) {
    if (!has_trumps) {
      search_fault("find best discard inconsistency, fatal\n");
      return 0;
    }
    // No ruff was proposed and no side suit card is held, so the lowest trump is the forced play.
    const suit_state* T = get_psuit_suit_state(peek_psuit(trump));
    cards[0] = (byte)card_code(T->rank_at[T->hold[seat].bottom], trump);
    values[0] = 0;
    n = 1;
  }
  sort_by_value(n, cards, values, tags);
  if (n > limit && limit > 0) n = limit;
  if (get_log_amount(LOG_PLAY_IDEA) >= 2)
    log_message(LOG_PLAY_IDEA, "%sfind_best_discard %c (%d): %s\n", get_trace_indent(), seat_letter(seat), n,
                card_text(cards[0]));
  return n;
}
