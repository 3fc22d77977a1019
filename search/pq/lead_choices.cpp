// Candidate leads of the side on lead in a suit, and the transfer check.
#include <cstring>
#include <utility>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/search_control.h"
#include "search/schemes/finesse.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct lead_choices_part {
  char why[48];
};
lead_choices_part& part() { return session_part<lead_choices_part>(PART_LEAD_CHOICES); }

void trace_one(int seat, const char* why, int card) {
  // The reason is stored before the log level is tested, so last_lead_reason() works with tracing
  // off. Text beyond 47 characters is cut.
  snprintf(part().why, sizeof(part().why), "%s", why);
  if (get_log_amount(LOG_PLAY_IDEA) >= 3)
    log_message(LOG_PLAY_IDEA, "%s 1lead %c: (%s) %s\n", get_trace_indent(), seat_letter(seat), why, card_text(card));
}

// The other side's longer hand.
int OL_seat(const suit_state* s, int x) { return x ? s->ns_long_seat : s->ew_long_seat; }

// A high card of an opponent falls under the side's top cards: a singleton
// second card, a doubleton third or a tripleton fourth with the cards above
// it held by the side.
bool fell_high_card(const suit_state* s, int x) {
  int y = x + 2;
  for (int k = 0; k < 2; k++) {
    int opp = 1 - x + 2 * k;   // the other side's North or East seat first
    const seat_holding& o = s->hold[opp];
    if (o.count == 0) continue;
    // Position 0 is the suit's highest card and is not tested here: find_lead_choices asks only
    // when Hh == T, so the side already holds it.
    const byte g1[] = {1, (byte)opp, 255};
    // For example, the opponent holds positions 2 and 7 and the side holds 0 and 1. Two rounds of
    // top cards use up both of his cards, so position 2 falls.
    const byte g2[] = {2, (byte)opp, 254, 1, (byte)x, (byte)y, 255};
    const byte g3[] = {3, (byte)opp, 254, 1, (byte)x, (byte)y, 254, 2, (byte)x, (byte)y, 255};
    if ((o.top == 1 && o.count == 1 && match_owner_lists(s->holder_at, g1)) ||
        (o.top == 2 && o.count <= 2 && match_owner_lists(s->holder_at, g2)) ||
        (o.top == 3 && o.count <= 3 && match_owner_lists(s->holder_at, g3)))
      return true;
  }
  return false;
}

// The declaring side's schemes for the lead: their number, the first card and
// the leading seat.
int lead_scheme_choices(const suit_state* s, int x, int32_t* cards, int32_t* tags, int& seat) {
  scheme_request req;
  fill_scen_scheme_request(&req, s, nullptr, cards, tags);
  // The requesting seat counts only when it belongs to the side on lead. A value of 4 or more,
  // such as 255, means no such seat, and x is used.
  req.seat = scen_state().request_seat < 4 && side_of(scen_state().request_seat) == (x & 1) ? scen_state().request_seat : x;
  // 255 marks the leader as not chosen; a value below 4 after the call takes precedence over
  // req.seat.
  req.leader = 255;
  int n = find_scheme_choices(&req);
  if (n <= 0) return 0;
  seat = req.leader < 4 ? req.leader : req.seat;
  int k = 0;
  // Compacts both arrays in place, which works because k never runs ahead of i. Only cards of this
  // suit held by the chosen leader stay; if none do, the result is 0 and find_lead_choices goes on
  // to its positional rules.
  for (int i = 0; i < n && i < 13; i++)
    if (cards[i] >= 0 && cards[i] < 52 && card_suit(cards[i]) == s->suit &&
        s->holder_at[s->pos_of_rank[card_rank(cards[i])]] == seat) {
      cards[k] = cards[i];
      tags[k] = tags[i];
      k++;
    }
  return k;
}

}  // namespace

// Points into the session part, so the text changes with the next lead that is chosen; copy it to
// keep it.
const char* last_lead_reason() { return part().why; }

// Picks one card for a seat that leads without help from its partner in the suit, as when
// find_lead_choices finds the partner void. The tests run from most to least specific and the
// first match decides. Besides the card it leaves the seat in scen_state().lead_seat, which the
// scenario builder reads.
int find_one_lead(byte* card, byte* tag, int seat) {
  const suit_state* s = get_psuit_suit_state(peek_psuit(scen_state().suit));
  const seat_holding& h = s->hold[seat];
  *tag = 1;
  scen_state().lead_seat = seat;
  int top = h.top, low = h.bottom;
  int pick = low;
  const char* why = "hope";
  if (h.solid) {
    pick = top;
    why = "all same";
  } else {
    bool must = false;
    // Visits the two opponents. If one has cards and even his lowest outranks this seat's top, he
    // must win the round, so a high card would be wasted. With top at position 3 and an opponent
    // holding 0 and 2, his bottom 2 is below 3 and the test holds.
    for (int q = next_seat(seat); q < 4 + next_seat(seat) && !must; q += 2) {
      const seat_holding& o = s->hold[q & 3];
      if (o.count > 0 && o.bottom < top) must = true;
    }
    int pa = partner_of(seat);
    int trump = scen_state().trump;
    // The range test comes first because a trump value above 3 means there is no trump suit whose
    // state could be read.
    bool partner_trumps = trump <= 3 && get_psuit_suit_state(peek_psuit(trump))->hold[pa].count > 0;
    if (must) {
      pick = low;
      why = "one must high";
    } else if (seat == get_trick_view()->declarer && scen_state().transfer[side_of(seat)] == 2 && partner_trumps) {
      pick = low;
      why = "need trans to partner";
    } else if (top == 0) {
      pick = 0;
      why = scen_state().transfer[side_of(seat)] == 2 ? "cash" : "default";
    } else {
      int f = side_of(seat) ? s->ns_long_seat : s->ew_long_seat;
      const seat_holding& fh = s->hold[f];
      // 15 stands for no second card; real positions run from 0 to 12.
      int second = h.count > 1 ? s->lists[h.first + 1] : 15;
      // The opponents' longer hand has a single card, so neither has more than one. With top 1,
      // his card at 3 and second 4, leading position 1 brings the 3 down and the 4 is still close
      // behind.
      if (fh.count == 1 && fh.top > top && fh.top <= top + 2 && second <= top + 3) {
        pick = top;
        why = "fish high";
      } else if (fh.count == 1 && second != 15 && fh.top == second + 1) {
        // The lone card lies directly under the second card: with second 4 and his card at 5, the
        // 4 is enough to draw it and the top card is kept.
        pick = second;
        why = "fish middle";
      } else if (second == top + 1) {
        pick = top;
        why = "high seq";
      } else {
        pick = low;
        // Starts below the top card, since top and second were just found not to touch. Holding
        // positions 1, 4, 5 and 8, the first touching pair is 4 and 5, and the 4 is led.
        for (int k = 1; k + 1 < h.count; k++) {
          int a = s->lists[h.first + k], b = s->lists[h.first + k + 1];
          if (b == a + 1) { pick = a; why = "seq"; break; }
        }
        // A card taken from a pair has another card below it, so pick still equals low exactly
        // when no pair was found.
        if (pick == low) {
          if (fh.count == 1 && fh.top > 0 && s->holder_at[fh.top - 1] == seat) { pick = fh.top - 1; why = "fish low"; }
        }
      }
    }
  }
  *card = (byte)card_at_pos(s, pick);
  trace_one(seat, why, *card);
  return 1;
}

// Returns the number of entries written, 0 when the side has no card in the suit. Schemes may give
// several leads from one seat; the positional rules give one. These rules work out two candidates,
// a first and a second seat with a position each, and the scenario kind settles at the end which
// is used.
int find_lead_choices(byte* card, byte* tag) {
  // card and tag hold up to 13 entries: several when schemes propose them.
  uint16_t si = peek_psuit(scen_state().suit);
  const suit_state* s = get_psuit_suit_state(si);
  const lohi_block* lohi = get_psuit_lohi(si);
  int x = scen_state().lead_side, y = x + 2;
  const seat_holding* H = s->hold;
  if (H[x].count == 0 || H[y].count == 0) {
    if (H[x].count == 0 && H[y].count == 0) {
      search_fault("find lead choice: both no cards, fatal\n");
      *card = 255;
      return 0;
    }
    return find_one_lead(card, tag, H[x].count ? x : y);
  }
  int L = x ? s->ew_long_seat : s->ns_long_seat;
  int S = partner_of(L);
  // A smaller position is a higher card, so Hh is the hand with the side's best card and O its
  // partner. T, the holder of position 0, may be an opponent.
  int Hh = H[x].top < H[y].top ? x : y;
  int O = partner_of(Hh);
  int T = s->holder_at[0];
  int OL = x ? s->ns_long_len : s->ew_long_len;
  const lohi_side& view = lohi->side[x & 1];
  auto tricks = [&](int seat) { return view.tricks[seat]; };
  int first_seat, first_pos, second_seat, second_pos;
  int n_scheme = 0, choice_seat = 255;
  int32_t choice_cards[13], choice_tags[13];
  *tag = 2;
  const char* why;
  if (H[x].solid && H[y].solid) {
    why = "all same";
    first_seat = S; first_pos = H[S].top; second_seat = L; second_pos = H[L].top;
  } else if (H[Hh].solid && H[Hh].bottom < H[O].top) {
    // Even the lowest card of Hh outranks all of O's cards, so Hh plays over O whichever hand
    // leads.
    why = "higher must";
    first_seat = Hh; first_pos = H[Hh].top; second_seat = O; second_pos = H[O].bottom;
  } else if ((n_scheme = lead_scheme_choices(s, x, choice_cards, choice_tags, choice_seat)) > 0) {
    why = "scheme";
    if (get_log_amount(LOG_PLAY_IDEA) >= 3)
      log_message(LOG_PLAY_IDEA, "%s2lead - scheme i %d, me %c, lead %c\n", get_trace_indent(), n_scheme,
                  scen_state().request_seat < 4 ? seat_letter(scen_state().request_seat) : '-', seat_letter(choice_seat));
    // This branch returns directly, so the entries skip the candidate swap, the choice by kind and
    // the tag changes below. All of them are led by choice_seat.
    for (int i = 0; i < n_scheme; i++) {
      // The position is a local copy that check_for_lead may raise, so a lone scheme lead of the
      // short hand's lowest card can turn into a higher one.
      int pos = s->pos_of_rank[card_rank(choice_cards[i])];
      if (n_scheme == 1 && choice_seat == S && H[L].count > H[S].count && choice_tags[0] == 0 && pos == H[S].bottom)
        check_for_lead(S, &pos, nullptr);
      card[i] = (byte)card_at_pos(s, pos);
      tag[i] = (byte)choice_tags[i];
    }
    scen_state().lead_seat = choice_seat;
    snprintf(part().why, sizeof(part().why), "%s", why);
    if (get_log_amount(LOG_PLAY_IDEA) >= 3)
      log_message(LOG_PLAY_IDEA, "%s 2lead %c: (%s) %s %s\n", get_trace_indent(), seat_letter(choice_seat), why,
                  card_text(*card), get_card_tag_name(*tag));
    return n_scheme;
  } else {
    int rL = 0, rS = 0;
    // Counts the side's unbroken run downward from its best card, split by hand. If L holds 0 and
    // 2, S holds 1 and an opponent 3, then rL is 2 and rS is 1.
    for (int p = H[Hh].top; p < s->total && (s->holder_at[p] == L || s->holder_at[p] == S); p++)
      (s->holder_at[p] == L ? rL : rS)++;
    // Stays true when the lowest card of T outranks the best card of each other hand that has any,
    // so T must win the round.
    bool t_high = true;
    for (int q = 0; q < 4; q++)
      if (q != T && H[q].count && H[q].top < H[T].bottom) t_high = false;
    if (rL >= OL) {
      // L's run alone lasts as long as the longer opposing hand. When S has a card in the run and
      // is short, L's candidate drops to its lowest card so that S can take the round.
      bool trans = rS > 0 && (H[S].count == 2 || (H[S].count >= 3 && S == x && scen_state().prefer_win[x & 1] == 2));
      why = trans ? "seq 1 longer - trans now" : "seq 1 longer";
      first_seat = S; first_pos = H[S].top; second_seat = L; second_pos = trans ? H[L].bottom : H[L].top;
    } else if (rS >= OL) {
      why = "seq 1 shorter";
      first_seat = S; first_pos = H[S].top; second_seat = L; second_pos = H[L].bottom;
    } else if (rL + rS >= OL && H[L].count >= OL) {
      why = "seq 2";
      first_seat = S; first_pos = H[S].top; second_seat = L; second_pos = H[L].bottom;
    } else if (t_high) {
      why = "one must high";
      first_seat = O; first_pos = H[O].bottom; second_seat = Hh; second_pos = Hh == T ? H[Hh].top : H[Hh].bottom;
    } else if (tricks(x) + tricks(y) == 0) {
      why = "no high card";
      first_seat = S; first_pos = H[S].bottom; second_seat = L; second_pos = H[L].bottom;
    } else if (Hh == T && fell_high_card(s, x)) {
      why = "fell high card";
      first_seat = O; first_pos = H[O].bottom; second_seat = Hh; second_pos = H[Hh].top;
    } else {
      // 255 means no seat and 15 no position; check_finesse may replace them, and kind starts from
      // the current tag.
      int X = 255, px = 15, py = 15, kind = *tag;
      bool found = check_finesse(x, y, s, lohi, &X, &px, &py, &kind);
      // F tells whether the positions between the best cards of Hh and O all belong to Hh. With Hh
      // at 0 and O at 2, an opponent's card at 1 makes F false.
      bool F = true;
      for (int p = H[Hh].top + 1; p < H[O].top && p < s->total; p++)
        if (s->holder_at[p] != Hh) F = false;
      if (found) {
        *tag = (byte)kind;
        if (X != 255) why = "start finess";
        else if (H[L].count > H[S].count && F) { X = L; why = "prep long"; }
        else { X = O; why = "prep finess"; }
      } else {
        why = "none";
        if (X == 255 && F && H[L].count > H[S].count) { X = L; why = "to shorter"; }
      }
      // Dropping X lets the later branches decide, among them the quick cash one, instead of
      // leading away from the top card when the transfer state is 2.
      if (X == Hh && Hh == T && !F && scen_state().transfer[x & 1] == 2) X = 255;
      if (X != 255) {
        int Y = partner_of(X);
        first_seat = X;
        // px belongs to seat x and py to seat y, so each applies only when its own seat leads;
        // otherwise the lowest card goes.
        first_pos = (X == x && px != 15) ? px : (X == y && py != 15) ? py : H[X].bottom;
        second_seat = Y;
        second_pos = (Y == x && px != 15) ? px : (Y == y && py != 15) ? py
                     : (!F && (tricks(X) == 0 || (Y == T && scen_state().transfer[x & 1] == 2))) ? H[Y].top : H[Y].bottom;
      } else if (Hh != T && !F && tricks(Hh) > 0) {
        why = "from lower"; *tag = 3;
        first_seat = O; first_pos = H[O].bottom; second_seat = Hh; second_pos = tricks(O) ? H[Hh].bottom : H[Hh].top;
      } else if (tricks(O) == 0) {
        why = "from lower"; *tag = 5;
        first_seat = O; first_pos = H[O].bottom; second_seat = Hh; second_pos = H[Hh].top;
      } else if (H[L].count > H[S].count && S == T && H[S].count == 2) {
        // S holds the top card with only one other, so L leads low to it and S's top card is used
        // up early rather than blocking the longer hand.
        why = "avoid block"; *tag = 5;
        first_seat = L; first_pos = H[L].bottom; second_seat = S; second_pos = H[S].top;
      } else if (Hh == T && !F && scen_state().transfer[x & 1] == 2) {
        why = "quick cash";
        first_seat = O; first_pos = H[O].bottom; second_seat = Hh; second_pos = H[Hh].top;
      } else {
        why = "default";
        first_seat = S; first_pos = H[S].bottom; second_seat = L; second_pos = H[L].bottom;
        if (H[L].count > H[S].count) *tag = 5;
      }
    }
  }
  const char* extra = "";
  if (H[L].count > H[S].count && H[L].count > H[OL_seat(s, x)].count && !H[S].solid) {
    // Points at whichever candidate is the short hand's lowest card, so that check_for_lead
    // changes that candidate directly. It is null when neither is.
    int* sp = first_seat == S && first_pos == H[S].bottom ? &first_pos
              : second_seat == S && second_pos == H[S].bottom ? &second_pos : nullptr;
    if (sp && check_for_lead(S, sp, nullptr)) extra = " /trans";
  }
  // Puts the requesting seat first. Only tag 2 may be swapped, because tags 3 and 5 depend on
  // which candidate is used and become 4 and 6 for the second.
  if (*tag == 2 && second_seat == scen_state().request_seat) {
    std::swap(first_seat, second_seat);
    std::swap(first_pos, second_pos);
  }
  int seat = first_seat, pos = first_pos;
  if (!(scen_state().kind == 1 || scen_state().kind == 3)) {
    seat = second_seat;
    pos = second_pos;
    if (*tag == 3) *tag = 4;
    else if (*tag == 5) *tag = 6;
  }
  // build_lead_scenarios takes the leading seat from here right after the call.
  scen_state().lead_seat = seat;
  *card = (byte)card_at_pos(s, pos);
  snprintf(part().why, sizeof(part().why), "%s%s", why, extra);
  if (get_log_amount(LOG_PLAY_IDEA) >= 3)
    log_message(LOG_PLAY_IDEA, "%s 2lead %c: (%s%s) %s %s\n", get_trace_indent(), seat_letter(seat), why, extra,
                card_text(*card), get_card_tag_name(*tag));
  return 1;
}

// Decides whether a seat should play higher than *row to keep the suit running to its partner. It
// returns 1 after changing *row and 0 when the card stands. A null trick means the seat is
// leading, and the last step runs only then.
int check_for_lead(int seat, int* row, const search_trick* trick) {
  uint16_t si = peek_psuit(scen_state().suit);
  const suit_state* s = get_psuit_suit_state(si);
  int pa = partner_of(seat);
  bool trace = get_log_amount(LOG_PLAY_IDEA) >= 3;
  if (trace) {
    log_message(LOG_PLAY_IDEA, "%s/check-trans p=%c not=%d trick= ", get_trace_indent(), seat_letter(seat),
                scen_state().no_entry[seat]);
    if (trick) log_search_trick(LOG_PLAY_IDEA, trick, 0);
    else log_message(LOG_PLAY_IDEA, "lead\n");
    log_suit_state(LOG_PLAY_IDEA, s, "");
  }
  int rc = 0;
  char code = '-';
  const seat_holding& h = s->hold[seat];
  const seat_holding& ph = s->hold[pa];
  int lho = next_seat(seat), rho = previous_seat(seat);
  // Codes T and U both keep the card as it is, and since code is no longer '-', they also shut off
  // the last step.
  if (scen_state().no_entry[seat] && !scen_state().no_entry[pa]) {
    code = 'T';
  } else if (scen_state().no_entry[seat] && scen_state().suit == scen_state().trump && h.count < ph.count &&
             s->hold[lho].count <= 1 && s->hold[rho].count <= 1) {
    code = 'U';
  } else if (h.count == 2 && ph.count > 2) {
    // A doubleton facing a longer holding: own stays true when no opponent's card lies between the
    // top card and *row. With the seat at 1 and 4 and the partner at 2 and 3, *row goes from 4 to
    // 1 at no cost.
    bool own = true;
    for (int p = *row - 1; p > h.top && p >= 0; p--)
      if (s->holder_at[p] != seat && s->holder_at[p] != pa) own = false;
    if (own && *row != h.top) {
      if (trace) log_message(LOG_PLAY_IDEA, "check_for_lead row %d not my_highest %d\n", *row, h.top);
      *row = h.top;
      rc = 1;
      code = 'E';
    } else {
      // Otherwise the top card is played if the side's run around it, counted both ways, is at
      // least as long as each opponent's holding.
      int run = 0;
      for (int p = h.top; p < s->total && (s->holder_at[p] == seat || s->holder_at[p] == pa); p++) run++;
      for (int p = h.top - 1; p >= 0 && (s->holder_at[p] == seat || s->holder_at[p] == pa); p--) run++;
      if (run >= s->hold[lho].count && run >= s->hold[rho].count && *row != h.top) {
        *row = h.top;
        rc = 1;
        code = 'S';
      }
    }
  }
  // A following seat keeps the card it wins with: a higher card of its own
  // would jump an opponent's card (a partner's card ends the walk), and that
  // card could then take a later round (queen-ten over the nine led, the
  // jack still out, wins with the ten).
  if (!rc && code == '-' && !trick) {
    int lh = get_psuit_lowest_high(si);
    // Walks toward higher cards, passing over opponents' cards, and takes the first one the seat
    // owns. With lh 2 and *row 6 it starts at 2, so positions 3 to 5 are not considered. With *row
    // 0 it does not run.
    for (int p = lh < *row ? lh : *row - 1; p >= 0 && p < *row; p--) {
      if (s->holder_at[p] == pa) break;
      if (s->holder_at[p] == seat) { *row = p; rc = 1; code = 'L'; break; }
    }
  }
  if (trace) log_message(LOG_PLAY_IDEA, "%src=%d (%c)\n", get_trace_indent(), rc, code);
  return rc;
}
