// Lead choices of algorithm r: per suit a few leads for a stated reason,
// then every other distinct card of the suit; spades first.
#include <cstring>
#include <initializer_list>
#include "core/letters.h"
#include "core/log.h"
#include "search/algo_r.h"
#include "search/algo_r_choice_ctx.h"
#include "search/decision_store.h"
#include "search/search_trace.h"

namespace {

// The suit context plus what the lead rules need. Positions count from 0 for the highest card, so
// a smaller number is the stronger card. completion_hint is the hint that complete_r_choices gets
// for the cards no rule named.
struct lead_ctx : r_suit_ctx {
  const lohi_block* lohi;
  int completion_hint;
  int trace;
};

// Adds the low lead, except where a low card would be poor: a doubleton opposite a longer pa may
// start with its top card, and a short holding may lead a middle card.
void add_lowest_lead_r(lead_ctx& c) {
  int seat = c.seat, pa = c.pa;
  int top = c.top(seat), bot = c.bottom(seat);
  if (c.cnt(seat) == 2 && c.cnt(pa) > 2) {
    bool opp_between = false;
    for (int p = top + 1; p < bot; p++)
      if (c.theirs(p)) opp_between = true;
    // Counts the cards of pa that directly adjoin our top card on both sides. With ours at 2 and 5
    // and pa at 0, 1 and 3, touch is 3, so an opponent's card at 4 does not matter if neither
    // opponent has more than three cards.
    int touch = 0;
    for (int p = top - 1; p >= 0 && c.holder(p) == pa; p--) touch++;
    for (int p = top + 1; p < 13 && c.holder(p) == pa; p++) touch++;
    if (!opp_between || (touch >= c.cnt(c.nx) && touch >= c.cnt(c.pv))) {
      add_r_choice(c, top, 0, 0, true);
      add_r_choice(c, bot, 1, 0, true);
      return;
    }
  }
  if (c.cnt(pa) > c.cnt(seat) && c.cnt(pa) > c.cnt(c.nx) && c.cnt(pa) > c.cnt(c.pv) &&
      (c.rec[RS_SEAT + seat] == 0 || c.rec[RS_SEAT + pa])) {
    // Looks below lowest_high for our first card ahead of any card of pa. With lowest_high 3, an
    // opponent at 4 and ours at 5 and 8, it leads 5; had pa held 4, the lowest would be led.
    for (int p = c.lohi->lowest_high + 1; p < 13 && c.holder(p) != 255; p++) {
      if (c.holder(p) == pa) break;
      if (c.holder(p) == seat) {
        if (p != bot) {
          add_r_choice(c, p, 0, 0, true);
          return;
        }
        break;
      }
    }
  }
  add_r_choice(c, bot, 0, 0, true);
}

int opp_top(const lead_ctx& c) { return c.top(c.nx) < c.top(c.pv) ? c.top(c.nx) : c.top(c.pv); }

// Returns false when the suit's list is not completed.
bool lead_rules(lead_ctx& c) {
  // The rules are tried in order and the first that settles the suit returns, so each later rule
  // may count on the earlier conditions being false. Moving a rule changes what the ones after it
  // can assume.
  int seat = c.seat, pa = c.pa, nx = c.nx, pv = c.pv;
  int top = c.top(seat), bot = c.bottom(seat);
  const suit_state* s = c.s;
  bool pa_trumps = c.trump && c.trump->hold[pa].count > 0;
  if (s->hold[seat].solid) {
    c.reason = "no choice";
    add_r_choice(c, top, 0, 0, true);
    // We hold positions 1 and 2 and pa is void but has trumps: the second card is offered too, as
    // a lead to ruff.
    if (top == 1 && c.cnt(seat) >= 2 && c.cnt(pa) == 0 && pa_trumps && !s->shown_out && c.holder(2) == seat) {
      c.reason = "try ruff also";
      // The flag goes on the last entry, so it may be set only when add_r_choice answered true.
      if (add_r_choice(c, 2, 1, 0, false)) g_r.choice[c.count - 1].low_card = (byte)(s->total < 6);
    }
    return false;
  }
  // Even the lowest card of pa beats our best, so pa wins whatever we play and our lowest card
  // costs least. With pa at 0 and 1 and ours at 4 and 7, the lead is 7.
  if (c.cnt(pa) > 0 && s->hold[pa].solid && c.bottom(pa) < top) {
    c.reason = "partner must high";
    add_r_choice(c, bot, 0, 0, true);
    if (c.cnt(seat) > 1) note_r_incomplete_list();
    return false;
  }
  if (r_store_mode(4, 5) && r_declaring_seat(seat)) {
    int cards[13], hints[13];
    // Stored choices are cards, while add_r_choice takes positions, hence the way through
    // card_rank and pos_of_rank.
    int k = store_choices_r(c, cards, hints, c.trace);
    if (k > 0) {
      c.reason = "d-scheme";
      for (int i = 0; i < k; i++) add_r_choice(c, s->pos_of_rank[card_rank(cards[i])], hints[i], 0, true);
      note_r_incomplete_list();
      return false;
    }
  }
  {
    int cards[13], tags[13];
    int k = scheme_choices_r(c, cards, tags);
    if (k == 1 && r_store_mode(3, 3) && r_declaring_seat(seat) && ds_may_decide(g_r_header.trick)) {
      int more[13], hints[13];
      // The single scheme card is handed in as the first entry. The result is used only if the
      // store makes it more than one card; otherwise the plain scheme list below applies.
      more[0] = cards[0];
      hints[0] = 0;
      int j = store_choices_r(c, more, hints, c.trace);
      if (j > 1) {
        c.reason = "d+p-scheme";
        for (int i = 0; i < j; i++) add_r_choice(c, s->pos_of_rank[card_rank(more[i])], hints[i], 0, true);
        note_r_incomplete_list();
        return false;
      }
    }
    if (k > 0) {
      c.reason = "p-scheme";
      int from = c.count;
      for (int i = 0; i < k; i++)
        add_r_choice(c, s->pos_of_rank[card_rank(cards[i])], tags[i] == 7 ? 7 : 0, 0, true);
      bool top_named = false;
      for (int i = from; i < c.count; i++)
        if (s->pos_of_rank[card_rank(g_r.choice[i].card)] == top) top_named = true;
      // The highest card cannot be counted on when an opponent is void here and still has trumps.
      // Without that danger, and with position 0 ours but not named, the cards just added are
      // marked as promised.
      bool no_ruff = true;
      for (int x : {nx, pv})
        if (c.cnt(x) == 0 && c.trump && c.trump->hold[x].count > 0) no_ruff = false;
      if (!top_named && top == 0 && no_ruff)
        for (int i = from; i < c.count; i++) g_r.choice[i].promised = 1;
      note_r_incomplete_list();
      return false;
    }
  }
  c.completion_hint = 4;
  int otop = opp_top(c);
  if (c.cnt(pa) == 0) {
    // An opponent whose lowest card beats our top must win the trick, so no high card is spent on
    // it.
    if ((c.cnt(nx) > 0 && c.bottom(nx) < top) || (c.cnt(pv) > 0 && c.bottom(pv) < top)) {
      c.reason = "one opp must high";
      add_r_choice(c, bot, 0, 0, true);
      return true;
    }
    if (top == 0) {
      const lohi_side& V = c.lohi->side[side_of(seat)];
      c.reason = V.tricks[nx] == 0 && V.tricks[pv] == 0 ? "opp no high" : "default high";
      add_r_choice(c, 0, 0, 0, true);
      return true;
    }
    int short_opp = c.cnt(nx) <= c.cnt(pv) ? nx : pv;
    int second = c.nth(seat, 1);
    // A singleton just under our top falls to it: with ours at 2 and 4 and the singleton at 3, we
    // lead 2. The limits on the distances keep our next card close behind.
    if (c.cnt(short_opp) == 1 && c.top(short_opp) > top && c.top(short_opp) <= top + 2 && second <= top + 3) {
      c.reason = "fish high";
      add_r_choice(c, top, 0, 0, true);
    } else if (c.cnt(short_opp) == 1 && second != 15 && c.top(short_opp) == second + 1) {
      // Here the singleton lies directly under our second card: with ours at 1 and 5 and the
      // singleton at 6, we lead 5 and keep the top.
      c.reason = "fish middle";
      add_r_choice(c, second, 0, 0, true);
    } else {
      // Finds our highest pair of neighbouring cards. From 2, 5 and 6 it leads 5 with completion
      // hint 3; from 3 and 4 it leads the top itself and the hint stays 4.
      int seq = -1;
      for (int p = top; p < 12 && c.holder(p) != 255; p++)
        if (c.holder(p) == seat && c.holder(p + 1) == seat) { seq = p; break; }
      if (seq >= 0) {
        c.reason = "seq";
        add_r_choice(c, seq, 0, 0, true);
        c.completion_hint = seq == top ? 4 : 3;
      } else {
        c.reason = "no good";
        add_r_choice(c, bot, 0, 0, true);
        c.completion_hint = 3;
      }
    }
    if (c.trump && !s->shown_out && pa_trumps) {
      // With pa void and holding trumps, the lowest card is offered as well, provided each
      // opponent has fewer cards in the suit than we have.
      int longer_opp = c.cnt(nx) > c.cnt(pv) ? c.cnt(nx) : c.cnt(pv);
      if (!c.marks[bot] && longer_opp < c.cnt(seat)) add_r_choice(c, bot, 1, 0, true);
    }
    return true;
  }
  int ptop = c.top(pa);
  if (top < otop && ptop < otop) {
    // Both hands can win, and the order of the two leads depends on length: the longer hand starts
    // low, the shorter one high. At equal length the flag bits decide, bit 2 for seats 0 and 1 and
    // bit 4 for the others; with neither set we count as the longer.
    if (c.cnt(seat) > c.cnt(pa) ||
        (c.cnt(seat) == c.cnt(pa) && ((c.rec[RS_FLAGS_NS + side_of(seat)] & 6) == 0 ||
                                      (c.rec[RS_FLAGS_NS + side_of(seat)] & (seat < 2 ? 2 : 4))))) {
      c.reason = "play tops - longer (or prefer me)";
      add_r_choice(c, bot, 0, 0, true);
      add_r_choice(c, top, 0, 0, true);
    } else {
      c.reason = "play tops - shorter (or prefer pa)";
      add_r_choice(c, top, 0, 0, true);
      add_r_choice(c, bot, 0, 0, true);
    }
    return true;
  }
  if (top < otop) {
    // R counts our unbroken cards from position 0. With two of them, a next card held by an
    // opponent with at most two cards must fall when both are cashed; with three the limit is
    // three.
    int R = 0;
    for (int p = 0; p < 13 && c.holder(p) == seat; p++) R++;
    if (R >= 4) {
      c.reason = "cash long tops";
      add_r_choice(c, top, 0, 0, true);
    } else if (R >= 2) {
      int h = c.holder(R);
      if ((h == nx || h == pv) && c.cnt(h) <= (R == 2 ? 2 : 3)) c.reason = "drop opp honor";
      else c.reason = "cash tops";
      add_r_choice(c, top, 0, 0, true);
    } else {
      int n1 = c.holder(1);
      if ((n1 == nx || n1 == pv) && c.cnt(n1) == 1) {
        c.reason = "drop opp h2";
        add_r_choice(c, top, 0, 0, true);
      } else if (n1 == pv && (c.holder(2) == seat || (c.holder(2) == pa && c.ours(3)))) {
        c.reason = "have impass";
        add_r_choice(c, top, 5, 0, true);
      } else {
        c.reason = "no touch suit";
        add_r_choice(c, top, 6, 0, true);
      }
    }
    return true;
  }
  if (ptop < otop) {
    c.reason = "to high pa";
    int B = bot;
    // When we are shorter than pa, we lead our highest card below lowest_high: with lowest_high 3
    // and ours at 2, 5 and 8 that is 5. If no card lies below it, the lowest is led.
    if (c.cnt(seat) < c.cnt(pa))
      for (int k = 0; k < c.cnt(seat); k++)
        if (c.nth(seat, k) > c.lohi->lowest_high) { B = c.nth(seat, k); break; }
    add_r_choice(c, B, 0, 0, true);
    return true;
  }
  if ((c.cnt(nx) > 0 && c.bottom(nx) < top) || (c.cnt(pv) > 0 && c.bottom(pv) < top)) {
    c.reason = "one opp must high";
    add_lowest_lead_r(c);
    return true;
  }
  if (ptop < top) {
    c.reason = "to higher pa";
    add_lowest_lead_r(c);
    return true;
  }
  bool run = c.holder(top + 1) == seat;
  if (run) {
    c.reason = "my sequence - pa low";
    add_r_choice(c, top, 0, 0, true);
  } else {
    c.reason = "bad suit";
    add_r_choice(c, bot, 6, 0, true);
  }
  return true;
}

int suit_lead_choices(int suit, int trace) {
  lead_ctx c;
  fill_r_suit_ctx(c, suit, g_r_header.trick, 0, g_r_header.seat);
  c.lohi = r_suit_lohi(c.entry);
  c.completion_hint = 4;
  c.trace = trace;
  // The count may already include other suits, so this suit's choices are the entries from first
  // on, and the difference is the result.
  int first = c.count;
  if (lead_rules(c)) complete_r_choices(c, 0, c.completion_hint, 0);
  set_last_r_reason(c.reason, c.reason2);
  if (trace && get_log_amount(LOG_PLAY_IDEA) >= 1) {
    char line[200];
    int k = snprintf(line, sizeof(line), "%s lead %c: #%d %s", get_trace_indent(), seat_letter(c.seat),
                     c.count - first, c.reason);
    for (int i = first; i < c.count; i++)
      k += snprintf(line + k, sizeof(line) - (size_t)k, " %s", card_text(g_r.choice[i].card));
    log_message(LOG_PLAY_IDEA, "%s\n", line);
  }
  return c.count - first;
}

}  // namespace

int make_r_lead_choices(int trace) {
  int total = 0;
  // Suits without a card of the leading seat are passed over, so the lead rules can rely on at
  // least one card to lead.
  for (int suit = 3; suit >= 0; suit--)
    if (r_state_at(suit, g_r_header.trick, 0)->hold[g_r_header.seat].count > 0)
      total += suit_lead_choices(suit, trace);
  return total;
}
