// Building and freeing the scenario lists of a trick.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/scenarios.h"
#include "search/search_session.h"

namespace {
// This file's part of the search session.
struct scenarios_part {
  // Both arrays are indexed by suit, and a suit's two entries describe the same scenarios: one has
  // the tricks, the other the side effects and branching of each.
  scenario_record scen_rec[4];
  branch_record branch_rec[4];
};
scenarios_part& part() { return session_part<scenarios_part>(PART_SCENARIOS); }
}  // namespace

scenario_record& suit_scenarios(int suit) { return part().scen_rec[suit & 3]; }
branch_record& suit_branches(int suit) { return part().branch_rec[suit & 3]; }

namespace {

// Holds the tails of two lists that grow in step, so the nth trick belongs to the nth description.
struct builder {
  scenario_record* rec;
  branch_record* br;
  scen_trick* last_trick;
  branch_desc* last_desc;
};

scen_trick* new_trick(const char* tag) { return (scen_trick*)pool_alloc_small(sizeof(scen_trick), tag); }
branch_desc* new_desc(const char* tag) { return (branch_desc*)pool_alloc_small(sizeof(branch_desc), tag); }

// A new scenario (trick and description) at the end of the lists.
void append_scenario(builder& b, scen_trick* t, branch_desc* d) {
  b.last_trick->next = t;
  b.last_trick = t;
  b.last_desc->next = d;
  b.last_desc = d;
  b.rec->count++;
}

// A copied description names the same rows as its source, and free_scenarios releases them once
// per description, so each copy needs references of its own.
void add_refs(const branch_desc* d) {
  for (int s = 0; s < 4; s++) add_psuit_ref(d->disc_row[s]);
  for (int k = 0; k < d->extra_count; k++) add_psuit_ref(d->extra[k]);
}

// Adds one seat's card to the trick and calls itself for the next seat until four cards are down.
// The first choice continues in t itself, while each further one gets a copy of the trick as it
// stood on entry. Rows pushed for a card are popped before the next choice is tried, so that
// choice starts from the same stacks.
void build_follow_scenarios(builder& b, scen_trick* t, branch_desc* d, uint16_t trump_row) {
  int pos = t->count;
  int seat = (t->leader + pos) & 3;
  int suit = scen_state().suit;
  int trump = scen_state().trump;
  byte cards[16], tags[16];
  search_state().trace_depth++;
  int n = find_trick_choices(seat, cards, tags);
  // One branching position per trick outside the first trick.
  if (n > 1 && (scen_state().kind == 3 || scen_state().kind == 4)) scen_state().kind -= 2;
  // The trick so far, kept for the alternatives.
  scen_trick base = *t;
  // Both snapshots must be taken before the loop, because the first choice and the calls below it
  // write into t and d.
  branch_desc base_desc = *d;
  for (int i = 0; i < n && !is_search_abandoned(); i++) {
    scen_trick* cur = t;
    branch_desc* cd = d;
    if (i > 0) {
      cur = new_trick("scen");
      *cur = base;
      cur->next = nullptr;
      cd = new_desc("fscen");
      *cd = base_desc;
      cd->next = nullptr;
      // Each line that leaves this fork carries the bit of its position, the first one included:
      // two choices at position 2 set bit value 4 in both. departure is set only in the copies.
      cd->level_mask = (byte)(base_desc.level_mask | (1 << pos));
      cd->departure = (byte)pos;
      add_refs(cd);
      append_scenario(b, cur, cd);
    } else if (n > 1) {
      cd->level_mask = (byte)(cd->level_mask | (1 << pos));
    }
    int card = cards[i];
    cur->card[seat] = (byte)card;
    cur->tag[seat] = tags[i];
    if (search_card_beats(cur->card[cur->winner], card, trump) && cur->card[cur->winner] != card)
      cur->winner = (byte)seat;
    cur->count++;
    // The new row goes on top of the suit's stack, where deeper calls find it with peek_psuit; the
    // pop at the end of the loop gives its reference back.
    uint16_t played = psuit_after_play(peek_psuit(suit), seat, card, tags[i]);
    push_psuit(played);
    int cs = card_suit(card);
    bool pushed_disc = false;
    if (cs != suit && cs != trump) {
      uint16_t r = psuit_after_card_del(peek_psuit(cs), seat, card);
      push_psuit(r);
      pushed_disc = true;
      // A second discard from the same suit starts from the row that already lacks the first. The
      // newer row therefore covers both, and the older one moves to extra so that it is still
      // released with the description.
      if (cd->disc_flag[cs]) {
        if (cd->extra_count >= 12) {
          search_fault("too many extra deletes %d! fatal\n", cd->extra_count);
        } else {
          cd->extra[cd->extra_count++] = cd->disc_row[cs];
          cd->disc_row[cs] = r;
          add_psuit_ref(r);
        }
      } else {
        cd->disc_flag[cs] = 1;
        cd->disc_row[cs] = r;
        add_psuit_ref(r);
      }
    }
    // tr is the trump row after this card and holds one reference whether the card was a trump or
    // not, so the code below can release it or hand it over the same way. It stays 0 without
    // trumps or when trumps are led.
    uint16_t tr = 0;
    if (trump <= 3 && trump != suit) {
      if (cs == trump) tr = psuit_after_card_del(trump_row, seat, card);
      else { tr = trump_row; add_psuit_ref(tr); }
    }
    if (tr && cs == trump) push_psuit(tr);
    if (cur->count == 4) {
      cur->win_side = (byte)side_of(cur->winner);
      byte lt = cur->tag[cur->leader];
      // 255 means no seat. If seat 0 leads and seat 2 wins, p_pair is 0 and 2; if seat 0 wins its
      // own lead with tag 2, it is 255 and 0. Cards copied by build_first_scenarios have tag 0, so
      // a leader taken from there adds no seat through its tag.
      cur->n_pair[0] = 255;
      cur->n_pair[1] = (lt == 1 || lt == 3) ? cur->leader : 255;
      if (cur->winner != cur->leader) { cur->p_pair[0] = cur->leader; cur->p_pair[1] = cur->winner; }
      else { cur->p_pair[0] = 255; cur->p_pair[1] = lt == 2 ? cur->leader : 255; }
      // This must be computed while the row with all four cards is still on the stack.
      cur->row_after = psuit_after_own_trick(peek_psuit(suit));
      // A trick keeps a trump row only if it differs from the record's; 0 stands for unchanged
      // trumps.
      if (tr && tr != b.rec->trump_row) cur->trump_row = tr;
      else { cur->trump_row = 0; release_psuit(tr); }
    } else {
      build_follow_scenarios(b, cur, cd, tr ? tr : trump_row);
      if (tr) release_psuit(tr);
    }
    // This push took no reference of its own, so unlike the two pops below, nothing is released
    // here.
    if (tr && cs == trump) pop_psuit(trump);
    if (pushed_disc) release_psuit(pop_psuit(cs));
    release_psuit(pop_psuit(suit));
  }
  search_state().trace_depth--;
}

// The lead alternatives of the side on lead, each followed out to a complete trick.
void build_lead_scenarios(builder& b, scen_trick* t, branch_desc* d, uint16_t trump_row) {
  int suit = scen_state().suit;
  byte cards[13], tags[13];
  search_state().trace_depth++;
  int n = find_lead_choices(cards, tags);
  // Valid only after find_lead_choices, which sets it; all alternatives are led by this one seat.
  int seat = scen_state().lead_seat;
  if (n > 1) {
    if (scen_state().kind == 4) scen_state().kind = 2;
    else if (scen_state().kind == 3) scen_state().kind = 1;
  }
  for (int i = 0; i < n && !is_search_abandoned(); i++) {
    scen_trick* cur = t;
    branch_desc* cd = d;
    if (i > 0) {
      cur = new_trick("scen");
      cd = new_desc("fscen");
      memset(cd, 0, sizeof(*cd));
      cd->level_mask = 1;
      cd->departure = 0;
      append_scenario(b, cur, cd);
    } else if (n > 1) {
      cd->level_mask |= 1;
    }
    // Clearing also resets the link to the next trick. That is harmless because cur is the last in
    // the list until the followers add theirs.
    memset(cur, 0, sizeof(*cur));
    memset(cur->card, 255, 4);
    cur->card[seat] = cards[i];
    cur->tag[seat] = tags[i];
    cur->leader = cur->winner = (byte)seat;
    cur->count = 1;
    push_psuit(psuit_after_play(peek_psuit(suit), seat, cards[i], tags[i]));
    build_follow_scenarios(b, cur, cd, trump_row);
    release_psuit(pop_psuit(suit));
  }
  search_state().trace_depth--;
}

}  // namespace

// Fills the record with the possible tricks of one suit from the given row. The old lists are
// freed before the row is read, so the caller's row must not depend on them to stay alive.
void build_scenarios(scenario_record* rec, branch_record* br, uint16_t row, int side, int kind) {
  free_scenarios(rec, br);
  const suit_state* s = get_psuit_suit_state(row);
  int trump = get_search_trump();
  // The builders lower the kind once a trick has branched, so the caller's value is put back after
  // the build.
  int saved_kind = scen_state().kind;
  scen_state().suit = s->suit;
  scen_state().trump = trump;
  scen_state().kind = kind;
  scen_state().lead_side = side;
  rec->kind = (byte)kind;
  rec->trump_row = trump <= 3 && trump != s->suit ? peek_psuit(trump) : 0;
  rec->stamp = tick_psuit_clock();
  if (s->total == 0 || (s->hold[side].count == 0 && s->hold[side + 2].count == 0)) {
    search_fault("find lead choice: both no cards, fatal\n");
    rec->kind = 0;
    return;
  }
  push_psuit(row);
  // The row belongs to the caller; this extra reference balances the release after the pop.
  add_psuit_ref(row);
  scen_trick* t = new_trick("scen1");
  branch_desc* d = new_desc("fscen1");
  memset(t, 0, sizeof(*t));
  memset(d, 0, sizeof(*d));
  rec->first = t;
  rec->count = 1;
  br->first = d;
  builder b = {rec, br, t, d};
  build_lead_scenarios(b, t, d, rec->trump_row);
  release_psuit(pop_psuit(s->suit));
  scen_state().kind = saved_kind;
}

// Continues a trick that is already under way: the cards played so far are fixed and only the
// remaining seats choose. Kind 5 is not lowered at a fork, so more than one seat may branch.
void build_first_scenarios(scenario_record* rec, branch_record* br, int suit, int trump, int side) {
  free_scenarios(rec, br);
  scen_state().suit = suit;
  scen_state().trump = trump;
  scen_state().kind = 5;
  // The flags are still there because free_scenarios does not touch them.
  scen_state().lead_side = side;
  // The flags of the suit's evaluation request (filled per deal) steer the followers.
  scen_state().request_seat = rec->flags[1] < 4 ? rec->flags[1] : 255;
  for (int j = 0; j < 2; j++) {
    scen_state().transfer[j] = rec->flags[2 + j];
    // Keeps bits 2 and 4 only, so a flag of 3 becomes 2, the value find_lead_choices compares
    // with.
    scen_state().prefer_win[j] = (byte)(rec->flags[4 + j] & 6);
  }
  for (int q = 0; q < 4; q++) scen_state().no_entry[q] = rec->flags[6 + q];
  rec->kind = 5;
  rec->trump_row = trump <= 3 && trump != suit ? peek_psuit(trump) : 0;
  rec->stamp = tick_psuit_clock();
  const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
  if (!s->trick || s->trick->played == 0) {
    search_fault("empty first scen! fatal\n");
    rec->kind = 0;
    return;
  }
  scen_trick* t = new_trick("scen1");
  memset(t->card, 255, 4);
  for (int k = 0, q = s->trick->leader; k < s->trick->played; k++, q = next_seat(q)) {
    t->card[q] = s->trick->card[q];
    t->tag[q] = 0;
  }
  t->leader = s->trick->leader;
  t->winner = s->trick->winner;
  t->count = s->trick->played;
  branch_desc* d = new_desc("fscen1");
  rec->first = t;
  rec->count = 1;
  br->first = d;
  builder b = {rec, br, t, d};
  // The current row is already on top of the suit's stack, so nothing is pushed here as
  // build_scenarios does.
  build_follow_scenarios(b, t, d, rec->trump_row);
}

void free_scen_tricks(scen_trick* first) {
  for (scen_trick* t = first; t;) {
    scen_trick* next = t->next;
    // Each trick owns these two references, taken when its fourth card was placed.
    release_psuit(t->row_after);
    release_psuit(t->trump_row);
    pool_free_small(t, sizeof(scen_trick));
    t = next;
  }
}

// Leaves the branch list, the flags and the record's own trump_row alone; that row was only
// peeked, so there is no reference to release.
void free_scenario_list(scenario_record* rec) {
  free_scen_tricks(rec->first);
  rec->first = nullptr;
  rec->kind = 0;
  rec->count = 0;
}

void free_scenarios(scenario_record* rec, branch_record* br) {
  free_scenario_list(rec);
  for (branch_desc* d = br->first; d;) {
    branch_desc* next = d->next;
    // Matches the references taken when discards were recorded and when descriptions were copied
    // by add_refs.
    for (int s = 0; s < 4; s++) release_psuit(d->disc_row[s]);
    for (int k = 0; k < d->extra_count; k++) release_psuit(d->extra[k]);
    pool_free_small(d, sizeof(branch_desc));
    d = next;
  }
  br->first = nullptr;
}
