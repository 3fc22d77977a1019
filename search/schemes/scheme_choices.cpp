// Cards proposed by the suit schemes for a seat of the declaring side.
#include <cstring>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct scheme_choices_part {
  // Set on each path through choices and read by last_scheme_choice_reason. It points to string
  // literals, so it needs no freeing, and choices also compares its text to pick the forced high
  // card.
  const char* reason = "";
};
scheme_choices_part& part() { return session_part<scheme_choices_part>(PART_SCHEME_CHOICES); }

// The range test lets callers pass 15, the mark for no card, and get false.
bool holds(const suit_state* s, int seat, int pos) { return pos >= 0 && pos < 14 && s->holder_at[pos] == seat; }
int top_of(const suit_state* s, int seat) { return s->hold[seat].count ? s->lists[s->hold[seat].first] : 15; }
int low_of(const suit_state* s, int seat) {
  return s->hold[seat].count ? s->lists[s->hold[seat].first + s->hold[seat].count - 1] : 15;
}
bool opponent_of(int a, int b) { return side_of(a) != side_of(b); }

// Writes slot n and returns the new count, so play_line appends with it while choices passes 0 to
// fill the first slot.
int choose(scheme_request* req, int n, int pos, int tag) {
  req->cards[n] = card_at_pos(req->suit, pos);
  req->tags[n] = tag;
  return n + 1;
}

// Step of the play line: the cards of the trick lie in the expression's ranges.
bool trick_fits(const suit_state* s, const simtr* t, const trick_expr* e) {
  // The ranges are kept in order of play from the leader, not by seat, and hold positions among
  // the cards left. A range written as A, position 0, therefore fits a king once the ace is gone.
  for (int i = 0, seat = t->leader; i < t->played && i < 3; i++, seat = next_seat(seat)) {
    int c = t->card[seat];
    if (c > 51 || card_suit(c) != s->suit) return false;
    int pos = s->pos_of_rank[card_rank(c)];
    if (pos == 15 || pos < e->played[i][0] || pos > e->played[i][1]) return false;
  }
  return true;
}

// Walks the line's expressions and proposes the card of each one that fits the seat and the d
// cards already played. The caller gets the number of cards, or 0 so that it can try its next
// source.
int play_line(scheme_request* req, int line_no, int rotation, int d, scheme_trick_record* rec) {
  const suit_state* s = req->suit;
  const scheme_line* line = get_scheme_line(line_no);
  int seat = req->seat, cur = seat, n = 0;
  bool switched = false;
  for (const trick_expr* e = &line->play; e;) {
    // An expression that failed to compile has seat 255 and drops out here. The rotation turns the
    // written seats onto the table: seat 3 with rotation 2 is (3 + 2) & 3 = 1.
    bool fits = e->seat < 4 && e->count == d && ((e->seat + rotation) & 3) == cur;
    // Flags 1, 2 and 4 come from the suffixes q, n and p after the seat in the scheme text.
    if (fits && (e->flags & 1) && req->side_state[side_of(cur)] != 2) fits = false;
    if (fits && (e->flags & 2) && !req->seat_marks[cur]) fits = false;
    if (fits && (e->flags & 4) && !(req->side_bits[side_of(cur)] & prefer_win_bit(cur))) fits = false;
    if (fits && d > 0 && !(req->trick && trick_fits(s, req->trick, e))) fits = false;
    if (fits && !s->hold[cur].count) fits = false;
    if (!fits) {
      e = e->next;
      continue;
    }
    if (d == 0) {
      // In scenarios 1 and 3 a lead written with t- or r- (modes 4 and 6) passes the lead to
      // partner, and the list is read again from its head for that hand. The switched flag allows
      // this once, so the walk cannot loop.
      if (!req->all && (req->scenario == 1 || req->scenario == 3) && cur == seat && !switched &&
          (e->mode == 4 || e->mode == 6)) {
        cur = partner_of(seat);
        switched = true;
        e = &line->play;
        continue;
      }
      req->leader = cur;
    }
    int pos;
    const seat_holding& h = s->hold[cur];
    if (e->card == 20) pos = top_of(s, cur);
    else if (e->card == 30) pos = low_of(s, cur);
    else if (e->card > 20 && e->card < 30) {
      // Cards 21 to 28 count down from the top of the hand and stop at its lowest card: 22 is the
      // third highest, but the second in a hand of two.
      int k = e->card - 20 < h.count ? e->card - 20 : h.count - 1;
      pos = s->lists[h.first + k];
    } else pos = e->card;
    // Catches both the 15 of an empty hand and a position with no card left in it.
    if (pos > 12 || s->rank_at[pos] > 12) {
      e = e->next;
      continue;
    }
    if (d == 2 && req->trick) {
      int led = req->trick->card[req->trick->leader];
      int hpos = led <= 51 ? s->pos_of_rank[card_rank(led)] : 15;
      int partner = partner_of(cur);
      // When each card between the chosen one and partner's led card belongs to the side, the
      // chosen card wins no more than the led one, so the lowest card goes instead. With partner
      // leading position 4 and the seat holding 3 and 6, 6 is played. The suit of the led card was
      // checked by trick_fits.
      bool between = pos >= 2 && pos < hpos && hpos < 15;
      for (int p = pos + 1; between && p < hpos; p++)
        if (!holds(s, cur, p) && !holds(s, partner, p)) between = false;
      if (between && s->hold[partner].count >= 2 && low_of(s, cur) > hpos) {
        log_message(LOG_PLAY_IDEA, "%s change scheme row %d to %d\n", get_trace_indent(), pos, low_of(s, cur));
        pos = low_of(s, cur);
      }
    }
    n = choose(req, n, pos, e->mode);
    // Unless all cards are wanted, one is enough for the leader and third hand, while second and
    // fourth hand may get two.
    if (!req->all && (((d == 0 || d == 2) && n >= 1) || n >= 2)) break;
    e = e->next;
  }
  if (!n) return 0;
  int suit = s->suit;
  if (line->flag == 1) {
    // From the next trick on, choices takes its force high branch for this suit.
    rec->force_high_from[suit] = (int16_t)(req->trick_no + 1);
    mark_scheme_record_changed(rec);
  }
  if (get_log_amount(LOG_PLAY_IDEA) >= 3) {
    log_message(LOG_PLAY_IDEA, "%s scheme %d (F%d): cards ", get_trace_indent(), line_no, line->flag);
    for (int i = 0; i < n; i++) log_message(LOG_PLAY_IDEA, " %s", card_text(req->cards[i]));
    log_message(LOG_PLAY_IDEA, "\n");
  }
  // A single card from a hand that holds the top card over an opponent's second one is remembered,
  // so that choices can repeat the play later when no line is found.
  if (n == 1 && (d > 0 || req->leader == seat) && holds(s, seat, 0) && s->holder_at[1] < 4 &&
      opponent_of(s->holder_at[1], seat)) {
    int pos = s->pos_of_rank[card_rank(req->cards[0])];
    scheme_decision* dec = rec->decisions[seat][suit];
    mark_scheme_record_changed(rec);
    // Trick numbers end at 12, so 13 switches the old decision off unless a new one is stored
    // below.
    dec[d].from = 13;
    bool stored = false;
    if (pos != 0) {
      // The fields are the first trick, the card and a second card that must also be held.
      // Position 2 played at trick 3 gives {4, 2, 0}, which asks for positions 2 and 0 from trick
      // 4 on. Third hand keeps it for leading as well.
      dec[d] = {(int16_t)(req->trick_no + 1), (int16_t)pos, 0};
      if (d == 2) dec[0] = dec[d];
      stored = true;
    } else if (d == 2) {
      // A next card of 15 means that no second card is required.
      dec[d] = {(int16_t)(req->trick_no + 1), 0, 15};
      stored = true;
    }
    if (stored)
      log_message(LOG_PLAY_IDEA, "%s sc force to play later val %c\n", get_trace_indent(),
                  rank_letter(s->rank_at[pos]));
  }
  return n;
}

// True when the seat should cash the top card so that partner, with a single card in the suit, can
// ruff the next round.
bool ruff_high(const scheme_request* req, int d, int seat) {
  const suit_state* s = req->suit;
  const suit_state* t = req->trump;
  int partner = partner_of(seat);
  if (!t || t->suit == s->suit || !holds(s, seat, 0) || !holds(s, seat, 2)) return false;
  if (s->hold[seat].count <= s->hold[partner].count || s->hold[partner].count != 1) return false;
  if (!(s->hold[seat].count > 2 || (s->hold[seat].count == 2 && req->trick_no >= 9))) return false;
  if (s->holder_at[1] > 3 || !opponent_of(s->holder_at[1], seat) || (d != 0 && d != 2)) return false;
  if (holds(s, partner, 3) && req->trick_no < 9) return false;
  if (req->seat_marks[seat] && !req->seat_marks[partner]) return false;
  if (!t->hold[partner].count) return false;
  int lho = next_seat(seat), rho = partner_of(lho);
  int opp = s->hold[lho].count + s->hold[rho].count;
  // Each side counts its longer trump hand, not the sum: 4 and 3 against 3 and 2 compares 4 with
  // 3.
  int own_trumps = t->hold[seat].count > t->hold[partner].count ? t->hold[seat].count : t->hold[partner].count;
  int opp_trumps = t->hold[lho].count > t->hold[rho].count ? t->hold[lho].count : t->hold[rho].count;
  // The more cards the opponents hold in the suit, the more trumps are asked for; with six or more
  // the plan is dropped.
  if (opp <= 4) return own_trumps > opp_trumps;
  if (opp == 5) return t->hold[partner].count >= 2 && own_trumps >= opp_trumps + 2;
  return false;
}

// Tries its sources in a fixed order: a forced high card, the high card before a ruff, a line of
// the scheme table, then the remembered decision. The first that yields a card ends the search.
int choices(scheme_request* req) {
  const suit_state* s = req->suit;
  int seat = req->seat;
  if (!s || seat < 0 || seat > 3 || !get_scheme_record(-1)) {
    part().reason = "no scheme";
    return 0;
  }
  scheme_trick_record* rec = use_scheme_record(req->trick_no);
  int suit = s->suit, partner = partner_of(seat);
  int d = req->trick ? req->trick->played : 0;
  int lho = next_seat(seat), rho = partner_of(lho);
  // The comma operator binds last, so this stores the reason and returns 0; the returns below work
  // the same way.
  if (s->shown_out) return part().reason = "fix suit", 0;
  if (s->hold[lho].count + s->hold[rho].count < 2) return part().reason = "opp have at most 1 card", 0;
  if (!rec->scheme_found[seat][suit]) return part().reason = "no scheme", 0;
  bool high = d == 2 && (req->side_bits[side_of(seat)] & 1);
  bool short_has = (s->hold[seat].count < s->hold[partner].count ? s->hold[seat].count : s->hold[partner].count) > 0;
  bool live = rec->scheme_live[seat][suit] != 0;
  bool usable = live && short_has;
  part().reason = "must_trans";
  if (live && rec->no_entry[seat] && short_has && (holds(s, seat, 0) || (holds(s, seat, 1) && holds(s, partner, 0)))) {
    part().reason = "no underlead";
    high = true;
  }
  if (req->trick_no >= rec->force_high_from[suit]) part().reason = "force high";
  // The branch depends on the exact text stored above, so the two literals must stay equal.
  if (high || !strcmp(part().reason, "force high")) {
    int t = -1;
    if (holds(s, seat, 0) && (d == 0 || d == 2)) t = 0;
    else if (holds(s, partner, 0) && holds(s, seat, 1) && (d == 0 || d == 2)) t = 1;
    else if (d == 0 && holds(s, partner, 0) && s->hold[seat].count) t = low_of(s, seat);
    // With none of the three cases t stays -1 and the later sources are tried.
    if (t >= 0) {
      int honour = -1;
      for (int p = 1; p <= 2 && honour < 0; p++)
        if (s->holder_at[p] < 4 && opponent_of(s->holder_at[p], seat)) honour = p;
      const scheme_card_view* v = rec->views[seat][lho];
      int rank = honour >= 0 ? s->rank_at[honour] : 0;
      int pl = honour >= 0 ? v[suit].prob[rank] : 0;
      int pr = honour >= 0 ? rec->views[seat][rho][suit].prob[rank] : 0;
      // A missing card placed with one opponent at 80 or more makes the forced high card
      // pointless, so control falls through to the ruff and the scheme lines. Values of 85 and 15
      // cancel it, 60 and 40 do not.
      if (honour >= 0 && (pl >= 80 || pr >= 80)) {
        if (get_log_amount(LOG_PLAY_IDEA) >= 3)
          log_message(LOG_PLAY_IDEA, "%scancel play high because val %c can be located: lho %d, rho %d\n",
                      get_trace_indent(), rank_letter(rank), pl, pr);
      } else {
        choose(req, 0, t, 0);
        if (d == 0) req->leader = seat;
        if (get_log_amount(LOG_PLAY_IDEA) >= 3)
          log_message(LOG_PLAY_IDEA, "%s force play high: %s %s\n", get_trace_indent(), card_text(req->cards[0]),
                      part().reason);
        return 1;
      }
    }
  }
  if (ruff_high(req, d, seat)) {
    choose(req, 0, 0, 0);
    if (d == 0) req->leader = seat;
    log_message(LOG_PLAY_IDEA, "%s play high for ruff: %s %s\n", get_trace_indent(), card_text(req->cards[0]),
                "ruff out");
    return part().reason = "ruff out", 1;
  }
  if (usable) {
    int rotation = 0;
    int line = search_scheme_line(&rotation, seat, s, req->trick);
    if (line >= 0) {
      int n = play_line(req, line, rotation, d, rec);
      if (n) return part().reason = "found", n;
    }
  }
  const scheme_decision& dec = rec->decisions[seat][suit][d < 4 ? d : 3];
  // Positions are tested against the present suit state, so a decision lapses as soon as the seat
  // no longer holds them.
  if (req->trick_no < dec.from || !holds(s, seat, dec.card) ||
      (dec.next_card != 15 && !holds(s, seat, dec.next_card)))
    return part().reason = "no scheme line", 0;
  if (d == 2 && req->trick) {
    int w = req->trick->winner, wc = req->trick->card[w];
    int trump = get_trick_view()->trump;
    // The right-hand opponent has just played; if that card is winning, the remembered card is
    // used only when it beats it. When partner is winning no such test is made.
    if (w == rho && !search_card_beats(wc, card_at_pos(s, dec.card), trump)) return part().reason = "no scheme line", 0;
  }
  choose(req, 0, dec.card, 0);
  if (d == 0) req->leader = seat;
  log_message(LOG_PLAY_IDEA, "%s done decision for %s\n", get_trace_indent(), card_text(req->cards[0]));
  return part().reason = "done decision", 1;
}

}  // namespace

int find_scheme_choices(scheme_request* req) {
  // The seat is masked and a null suit replaced because this trace runs before choices has checked
  // either.
  if (get_log_amount(LOG_PLAY_GENER) >= 6)
    log_message(LOG_PLAY_GENER, "%s--> find_scheme_choices %c %c, tr %d\n", get_trace_indent(),
                seat_letter(req->seat & 3), strain_letter(req->suit ? req->suit->suit : 4), req->trick_no);
  int n = choices(req);
  if (get_log_amount(LOG_PLAY_GENER) >= 6)
    log_message(LOG_PLAY_GENER, "%s<-- find_scheme_choices: %d %s\n", get_trace_indent(), n, part().reason);
  return n;
}

const char* last_scheme_choice_reason() { return part().reason; }
