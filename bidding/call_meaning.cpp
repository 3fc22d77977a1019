/*
 * Keeps a table of 34 records of what calls mean: one for each viewpoint and bidder, a saved copy
 * of those sixteen, and two scratch records. A caller allocates and resets the table, picks the
 * current record with select_player_mem, and record_call_meaning then fills that record from the
 * given one and, for mark 'P', from the rule memory, before handing on the explanation. The
 * selected viewpoint and bidder are shared state that the pass handling, get_call_kind and
 * check_answer also read, so the selection has to come first.
 */
#include "bidding/call_meaning.h"

#include <cstring>
#include <string>

#include "bidding/rule_files.h"
#include "bidding/rule_memory.h"
#include "bidding/rule_services.h"
#include "bidding/rule_trace.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/types.h"
#include "files/game_log.h"

namespace {

player_mem* records = nullptr;   // 0..15 working, 16..31 saved, 32..33 scratch
player_mem* current = nullptr;
int cur_viewpoint = 0;
int cur_bidder = 0;

// Zero is a real trump suit and may be a real identifier, so the "none" values must be written
// after the memset.
void reset_record(player_mem& r) {
  memset(&r, 0, sizeof r);
  r.name = -1;
  r.trump = 4;
  r.min_contract = 255;
}

int state_value(int id) { return get_zust_value(find_zust(id), 0); }
int var_value(int id, int slot) { return get_var_value(make_var_ref(id, slot)); }

// 255 marks an empty slot in the explanation values: 4 stays 4, while 5 or -1 becomes 255.
int16_t strain_or_none(int v) { return (int16_t)(v >= 0 && v <= 4 ? v : 255); }

}  // namespace

void alloc_player_mem() {
  if (!records) records = (player_mem*)mem_alloc(sizeof(player_mem) * PLAYER_MEM_COUNT, "player_mem");
  current = &records[0];
}

void reset_player_mem() {
  if (!records) return;
  for (int i = 0; i < PLAYER_MEM_COUNT; i++) reset_record(records[i]);
}

void free_player_mem() {
  if (records) mem_free(records);
  records = current = nullptr;
  cur_viewpoint = cur_bidder = 0;
}

// The index is not masked here, so both seats must be 0..3: viewpoint 2 and bidder 3 give record
// 11. Scratch 1 and 2 stand for records 32 and 33, and copy matters only with one of them. The
// seats are remembered even when a scratch record becomes current.
void select_player_mem(int viewpoint, int bidder, int scratch, bool copy) {
  cur_viewpoint = viewpoint;
  cur_bidder = bidder;
  if (!records) return;
  current = &records[4 * viewpoint + bidder];
  if (scratch == 1 || scratch == 2) {
    if (copy) records[31 + scratch] = *current;
    current = &records[31 + scratch];
  }
}

void copy_scratch_player_mem(int from, int to) {
  if (records) records[31 + to] = records[31 + from];
}

void save_player_mem() {
  if (records) memcpy(&records[16], &records[0], 16 * sizeof(player_mem));
}

void restore_player_mem() {
  if (records) memcpy(&records[0], &records[16], 16 * sizeof(player_mem));
}

// Copies the seat's own row of four bidders over the rows of the other three viewpoints, so that
// all four then hold the same meanings.
void spread_player_mem(int seat) {
  if (!records) return;
  for (int b = 0; b < 4; b++)
    if (b != seat) memcpy(&records[4 * b], &records[4 * seat], 4 * sizeof(player_mem));
}

player_mem* get_player_mem(int viewpoint, int bidder, int scratch) {
  if (!records) return nullptr;
  if (scratch == 1 || scratch == 2) return &records[31 + scratch];
  return &records[4 * (viewpoint & 3) + (bidder & 3)];
}

void record_call_meaning(const char* text, const player_mem* m, bool silent) {
  if (!current) return;
  player_mem& r = *current;
  r = *m;
  // The alert bit is split off: a given kind of 5 is stored as kind 4 and kind_given 5.
  r.kind = m->kind & ~1;
  r.kind_given = m->kind;
  int16_t values[8];
  bool has_text = text && text[0];
  // For mark 'P' the given forcing flags are dropped and rebuilt from the rule memory, which must
  // therefore already hold the effects of this call. A forcing state of 1 with its limit child at
  // 1 gives 1 + 4 = 5.
  if (m->mark == 'P') {
    r.forcing = 0;
    zustand* forcing = find_zust(predef_ids().forcing);
    if (get_zust_value(forcing, 0) == 1) r.forcing |= 1;
    for (zustand* sub = forcing->child; sub; sub = sub->next) {
      if (sub->id == predef_ids().game && get_zust_value(sub, 0) == 1) r.forcing |= 2;
      if (sub->id == predef_ids().limit && get_zust_value(sub, 0) == 1) r.forcing |= 4;
    }
    if (state_value(predef_ids().penalty_double) == 1) r.forcing |= 8;
    if (state_value(predef_ids().take_out_double) == 1) r.forcing |= 16;
    if (r.forcing & 4) r.min_contract = var_value(predef_ids().minimum_contract, 0);
    int trump_var = var_value(predef_ids().trump_suit, 0);
    bool agreed = state_value(predef_ids().trump_agreed) == 1;
    if (agreed) r.trump = trump_var > 3 ? 4 : trump_var;
    if (has_text) {
      // Without an agreed trump the record keeps the given trump, but the text still receives the
      // suit variable as it stands.
      values[0] = strain_or_none(agreed ? r.trump : trump_var);
      values[1] = strain_or_none(var_value(predef_ids().trump_suit, 1));
      const int16_t ids[6] = {predef_ids().own_call_1,     predef_ids().own_call_2,
                              predef_ids().partner_call_1, predef_ids().partner_call_2,
                              predef_ids().opponent_call_1, predef_ids().opponent_call_2};
      for (int i = 0; i < 6; i++) values[2 + i] = strain_or_none(var_value(ids[i], 0));
    }
  }
  // The array has no initial values, so each case that did not fill it above must do so here.
  if (!(m->mark == 'P' && has_text))
    for (int i = 0; i < 8; i++) values[i] = 255;
  if (r.call == CALL_PASS && records) {
    const player_mem& rho = records[4 * cur_viewpoint + previous_seat(cur_bidder)];
    const player_mem& partner = records[4 * cur_viewpoint + partner_of(cur_bidder)];
    // After a pass on the right, a pass is marked 'N' if the forcing memo is set, or if partner's
    // call has kind 4 and flag 4 is not set on this pass.
    if (rho.call == CALL_PASS) {
      if (state_value(predef_ids().memo_forcing) == 1) r.mark = 'N';
      if (partner.kind == 4 && !(r.flags & 4)) r.mark = 'N';
    }
  }
  if (!silent) {
    // The viewpoint's own call counts only when that seat is not played by the computer; calls of
    // other seats count in each case.
    bool count = cur_bidder == cur_viewpoint ? is_not_computer_seat(cur_bidder) : true;
    set_call_explanation(has_text ? text : "", values, count ? 1 : 0);
  }
}

// The explanation a human gave for a call, as the game core hands it over.
void record_call_meaning(const char* text, const ExtKnowHeader* header, int flag) {
  if (!header) return;
  player_mem m{};
  m.name = header->rule_id;
  m.kind = (uint16_t)header->alert;
  m.call = header->call;
  m.flags = header->zero;
  m.trump = header->four;
  m.min_contract = 255;
  m.forcing = (uint16_t)header->flag;
  m.mark = (uint16_t)header->origin;
  record_call_meaning(text, &m, flag != 0);
}

int get_call_kind(int seat) {
  player_mem* r = get_player_mem(cur_viewpoint, seat, 0);
  return r ? r->kind : 0;
}

bool check_answer(int seat, int rel_seat, int id) {
  player_mem* r = get_player_mem(cur_viewpoint, (seat + rel_seat) & 3, 0);
  // The relative seat wraps round the table: seat 3 with rel_seat 2 looks at seat 1.
  return r && r->name == id;
}

void log_bid_def(int channel, const player_mem* r) {
  if (!r || r->call == 0) return;
  std::string line = "Bid ";
  line += get_call_text(r->call, 'p');
  line += " ";
  if (r->kind == 2) line += "= nat ";
  if (r->kind == 4) line += "= art ";
  if (r->name != -1 && r->name >= 0 && r->name < get_id_count()) {
    const char* t = get_id(r->name);
    if (t[0] && t[0] != '-' && t[0] != '_') {
      line += " name: ";
      line += t;
    }
  }
  char buf[96];
  snprintf(buf, sizeof buf, " - %c T=%s S=%s", r->mark ? r->mark : ' ',
           get_strain_text(r->trump), format_spec_flags(r->flags));
  line += buf;
  if (r->forcing & 1) {
    // The combined test must come before the single bits: flags 7 print "glf", flags 5 print "lf".
    // Without bit 1 neither game nor limit is shown.
    if ((r->forcing & 6) == 6) line += " glf";
    else if (r->forcing & 2) line += " gf";
    else if (r->forcing & 4) line += " lf";
    else line += " f";
  }
  if (r->forcing & 8) line += " p";
  if (r->forcing & 16) line += " t";
  line += "\n";
  log_message(channel, "%s", line.c_str());
}
