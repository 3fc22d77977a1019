// Playing a deal file deal by deal.
#include "game/deal_run.h"

#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/play_delay.h"
#include "core/pools.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "files/deal_reader.h"
#include "files/lessons.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/play_start.h"
#include "game/player_messages.h"

namespace {

const size_t REMARK_BUFFER_SIZE = 8192;

// The deal in play is deal, with ctx as its reading state; ahead and ahead_ctx are the record read
// early and the state after it. While pending is set, ahead holds a deal that still has to be
// played; skipped tells that the record read ahead repeated the current deal and was passed over.
struct RunState {
  filein_context ctx;
  filein_context ahead_ctx;
  full_deal deal;
  full_deal ahead;
  char path[256];
  bool open;
  bool pending;
  bool skipped;
  int file_deals;  // deals in the file
};
RunState run;
// Allocated on first use and then reused for every deal. A record's remarks point into one of the
// two, so the current deal and the one read ahead must never share a buffer.
void* remark_buffers[2];

// The remark buffer that the record in use does not hold, cleared.
remark_list* fresh_remark_list(const full_deal* in_use) {
  static const char* const tags[2] = {"RMC1", "RMC2"};
  for (int i = 0; i < 2; i++)
    if (!remark_buffers[i]) remark_buffers[i] = mem_alloc(REMARK_BUFFER_SIZE, tags[i]);
  // Buffer 1 is taken only when the record in use holds buffer 0; with no remarks, or with buffer
  // 1 held, the choice is 0.
  int pick = in_use->remarks && (void*)in_use->remarks == remark_buffers[0] ? 1 : 0;
  memset(remark_buffers[pick], 0, REMARK_BUFFER_SIZE);
  return init_remark_list(remark_buffers[pick], REMARK_BUFFER_SIZE);
}

int read_into(filein_context* ctx, int n, full_deal* deal, const full_deal* in_use) {
  deal->remarks = fresh_remark_list(in_use);
  return read_filein_deal(ctx, n, deal);
}

// Call and card texts of the player messages are in the file language. A
// note of the file becomes the call's explanation.
void send_call(int call, int alert, const char* note) {
  char text[16];
  // The file language is ended below only if it was begun here, so a caller that already works in
  // it keeps it.
  bool switched = !is_file_language_active();
  if (switched) begin_file_language();
  snprintf(text, sizeof text, "%s", get_call_cell(call, 'p', alert != 0));
  if (switched) end_file_language();
  trim_blanks(text);
  set_feeding_file_move(true);
  int before = get_last_call_index();
  send_player_msg(get_bidder(), MSG_CALL_TEXT, text);
  set_feeding_file_move(false);
  // The note is attached only if the call index has grown; after a refused call it would otherwise
  // land on the call before it.
  if (note && get_last_call_index() > before) set_call_explanation(note, nullptr, 0);
}

void end_complete_auction(const full_deal& d) {
  // An unfinished auction is left open. A finished one ends with 'Y' when there is a declarer and
  // with 'N' when there is none.
  if (!is_bidding_complete()) return;
  end_bidding(valid_seat(get_declarer()) ? 'Y' : 'N');
  if (d.auction_open == 3) post_start_bidding_command();
}

// The played cards of the record, trick by trick; stops at a card that is
// missing, not held or refused. In read mode 3 only the opening lead.
void play_file_cards(const full_deal& d, int read_mode) {
  clear_table_trick();
  if (get_trick_number() < 0) advance_trick_turn(false);  // the opening lead is due
  int count = read_mode == 3 && d.played_count > 0 ? 1 : d.played_count;
  for (int i = 0; i < count; i++) {
    // The seat comes from the game, not from the record, so each card is fed to whoever is really
    // on turn after the previous trick.
    int seat = get_seat_to_play();
    if (!valid_seat(seat) || (get_gstat() != GSTAT_LEAD_DUE && get_gstat() != GSTAT_PLAY)) break;
    int card = NONE;
    if (d.play_order) {
      card = d.played[i];
    } else {
      // PBN: rows of four in columns from the declarer's left-hand opponent.
      int row = i / 4;
      // With declarer 2, seat 3 gets (3-2-1+8)&3 = 0, seat 0 gets 1, dummy gets 2 and declarer 3.
      // For the sixth card (i = 5, row 1), seat 0 therefore reads played[5], whatever the order of
      // play within the trick.
      int column = (seat - d.declarer - 1 + 8) & 3;
      if (row * 4 + column < d.played_count) card = d.played[row * 4 + column];
    }
    if (!is_card_code(card) || get_card_owner(card) != seat || get_card_status(card) != 'H') {
      redraw_table_trick(seat);
      break;
    }
    char text[8];
    bool switched = !is_file_language_active();
    if (switched) begin_file_language();
    snprintf(text, sizeof text, "%s", get_card_text(card));
    if (switched) end_file_language();
    set_feeding_file_move(true);
    char answer = send_player_msg(seat, MSG_CARD_TEXT, text);
    set_feeding_file_move(false);
    if (answer == 'N') {
      redraw_table_trick(seat);
      break;
    }
    call_do_follow_play(card);
  }
}

// The seat whose hand alone the record gives (13 cards, the other hands
// empty), or NONE.
int one_known_hand(const full_deal& d) {
  // Element 13 of each suit holds that suit's card count. A second hand with cards, or one with a
  // count other than 13, gives NONE, as does a record without any cards.
  int known = NONE;
  for (int seat = 0; seat < 4; seat++) {
    int count = d.hands[seat][0][13] + d.hands[seat][1][13] + d.hands[seat][2][13] + d.hands[seat][3][13];
    if (count == 0) continue;
    if (count != 13 || known != NONE) return NONE;
    known = seat;
  }
  return known;
}

// Applies the deal just read to the game as the read mode asks.
int run_full_deal() {
  // The steps build on each other: cards must be dealt before the hands are checked, calls come
  // before the contract is settled, and the contract before cards are played or a result is
  // claimed. The read mode limits how far this goes, and the game state is asked again before each
  // later stage.
  const full_deal& d = run.deal;
  int mode = run.ctx.read_mode;
  if (get_comparison() == 1 && mode != 4) add_second_result(&d, run.path);
  log_message(LOG_DEBUG, "... run_full_deal %s mode %c\n", d.title, "XCBLT"[mode >= 0 && mode <= 4 ? mode : 0]);
  set_instruct_list((instruction_item*)d.instructions);
  if (d.title[0]) set_deal_title(d.title, false);
  if (d.description[0]) set_deal_description(d.description);
  if (d.board > 0) set_deal_board_word(d.board);
  if (valid_seat(d.dealer)) set_dealer_seat(d.dealer);
  // In rubber scoring the vulnerability follows from the games won, so the record's value is not
  // applied.
  if (d.vulnerability >= 0 && d.vulnerability <= 3 && get_scoring_kind() != SCORING_RUBBER)
    set_vulnerability(d.vulnerability);
  int known = one_known_hand(d);
  if (known != NONE) {
    // A tournament log's board that ended before its whole deal was written.
    log_message(LOG_SYSERR, "Filein deal %s (line %d of %s): only the hand of %s is known, it cannot be played\n",
                d.title, d.line, run.path, get_seat_name(known));
    report_hand_count(next_seat(known), 0);
    return 1;
  }
  int given = 0;
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 3; suit >= 0; suit--)
      for (int rank = 12; rank >= 0; rank--)
        if (d.hands[seat][suit][rank]) {
          put_card_in_hand(seat, card_code(rank, suit), true);
          given++;
        }
  if (given == 0) return 1;
  for (int seat = 0; seat < 4; seat++) {
    // A kind given by the record wins; without one, the types change only if the context asks for
    // a reset, which makes seat 2 human and the others computer players.
    if (d.kinds[seat] >= 0 && d.kinds[seat] <= 2)
      set_player_type(seat, d.kinds[seat], 'F');
    else if (run.ctx.reset_flag)
      set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'F');
  }
  store_work_remark_list(d.remarks);
  reload_remark_window();
  bool complete = true;
  // check_hand stands before the && so that it runs for every seat, even after one hand has
  // failed.
  for (int seat = 0; seat < 4; seat++) complete = check_hand(seat, true) == 1 && complete;
  if (complete && !is_closed_room_instance()) show_new_deal(true);
  // A name that is really a word for a player type is not taken over as the player's name.
  if (mode >= 2)
    for (int seat = 0; seat < 4; seat++)
      if (d.names[seat][0] && parse_player_type_name(d.names[seat]) == NONE) set_player_name(seat, d.names[seat], 'B');
  if (mode >= 3 && d.call_count > 0 && get_gstat() <= GSTAT_DEAL_SHOWN) {
    enter_gstat(GSTAT_AUCTION);
    bool locked = false;
    // The delay is 0 while the recorded calls are fed and is put back afterwards.
    int delay = get_play_delay(&locked);
    set_play_delay(0, 'T');
    for (int i = 0; i < d.call_count; i++) send_call(d.calls[i], d.alerts[i], get_deal_call_note(&d, i));
    set_play_delay(delay, 'T');
  }
  if (mode >= 2) end_complete_auction(d);
  if (d.play_start) {
    play_start p;
    memset(&p, 0, sizeof p);
    p.contract = d.contract;
    p.double_state = d.double_state;
    p.declarer = d.declarer;
    p.tricks_won = d.result_given ? d.tricks : 0;
    for (int seat = 0; seat < 4; seat++) p.trick_cards[seat] = d.trick.card[seat];
    p.leader = d.trick.leader;
    p.card_count = d.trick.card_index;
    set_play_start(&p, true);
  } else if (mode >= 2 && get_gstat() <= 4 && d.call_count == 0 && d.contract_given && valid_seat(d.declarer)) {
    // A contract without any calls skips the auction: the state is entered only to be ended at
    // once with the contract set by hand. The contract packs level and strain, so 52 (3 * 16 + 4)
    // gives level 3, strain 4.
    if (get_gstat() < GSTAT_AUCTION) enter_gstat(GSTAT_AUCTION);
    set_contract_level(d.contract >> 4);
    set_contract_strain(d.contract & 15);
    set_double_state(d.double_state);
    set_declarer(d.declarer);
    end_bidding('Y');
  }
  if (mode >= 3 && (get_gstat() == GSTAT_LEAD_DUE || get_gstat() == GSTAT_PLAY)) play_file_cards(d, mode);
  if (mode == 4 && d.result_given && get_gstat() == GSTAT_PLAY) {
    // Only the difference is claimed: with 10 tricks recorded and 7 already won by declarer, 3 are
    // claimed.
    claim_remaining_tricks(d.tricks - count_declarer_tricks());
    end_by_claim(true);
  }
  log_message(LOG_DEBUG, "... end run_full_deal, nr_bids %d\n", d.call_count);
  return 1;
}

// Reads the next deal ahead; the same deal again is skipped.
void read_ahead() {
  // Reading goes on in a copy, so ctx keeps describing the deal in play, whose number and modes
  // other functions still ask for. At the end of the input or after a repeated deal ctx takes over
  // the advanced state, and the next read continues from there.
  run.ahead_ctx = run.ctx;
  if (!read_into(&run.ahead_ctx, 0, &run.ahead, &run.deal)) {
    run.ctx = run.ahead_ctx;
    return;
  }
  if (is_same_deal(&run.ahead, &run.deal)) {
    log_message(LOG_DEBUG, "... skipping same deal\n");
    run.ctx = run.ahead_ctx;
    run.skipped = true;
    if (get_comparison() == 1) store_repeated_deal_result(&run.ahead, run.path);
    return;
  }
  run.pending = true;
}

}  // namespace

int parse_inp(int n, const char* text) {
  // A text replaces the open source and is read from its start; null continues with the source
  // already set.
  if (text) {
    close_filein_context(&run.ctx);
    run.ctx.text = text;
    run.ctx.text_pos = 0;
    run.ctx.line[0] = 0;
    run.open = true;
  }
  return read_into(&run.ctx, n, &run.deal, &run.deal);
}

int read_deal_run(const char* path, int n) {
  log_message(LOG_DEBUG, "- read_deal_run %d n%d\n", n, run.pending ? 1 : 0);
  int got;
  // A positive n opens the file afresh and reads from deal n; otherwise the deal read ahead is
  // used if there is one, else the next is read from the open source.
  if (n > 0) {
    clear_filein_state();
    init_filein_context(&run.ctx, READ_RUN, get_file_read_mode());
    if (!path || !path[0]) return 0;
    snprintf(run.path, sizeof run.path, "%s", path);
    if (!open_filein_context(&run.ctx, path)) return 0;
    run.open = true;
    run.file_deals = count_dealfile_deals(path);
    got = parse_inp(n, nullptr);
  } else if (run.pending) {
    run.ctx = run.ahead_ctx;
    // The records are swapped, not just copied over, so each keeps its own remark buffer and the
    // old deal's buffer becomes free for the next read ahead.
    full_deal taken = run.ahead;
    run.ahead = run.deal;
    run.deal = taken;
    run.pending = false;
    got = 1;
  } else {
    if (!run.open) return 0;
    got = parse_inp(0, nullptr);
  }
  // Cleared before read_ahead, which may set it again for the deal now starting.
  run.skipped = false;
  if (!got) return 0;
  set_deal_file_place(get_current_fdn(), run.file_deals);
  run_full_deal();
  read_ahead();
  return 1;
}

void clear_filein_state() {
  close_filein_context(&run.ctx);
  // This context was copied from ctx and can hold the same file, which has just been closed;
  // dropping the pointer keeps it from being used or closed again.
  run.ahead_ctx.file = nullptr;
  init_filein_context(&run.ctx, READ_RUN, get_file_read_mode());
  init_full_deal(&run.deal);
  init_full_deal(&run.ahead);
  run.deal.remarks = run.ahead.remarks = nullptr;
  run.path[0] = 0;
  run.open = run.pending = run.skipped = false;
  run.file_deals = 0;
  set_deal_file_place(0, 0);
  set_feeding_file_move(false);
}

int get_current_fdn() { return run.open && run.ctx.deal_counter > 0 ? run.ctx.deal_counter - 1 : 0; }
bool was_same_deal_skipped() { return run.skipped; }
int get_default_classif() { return run.ctx.default_classif; }
const full_deal* get_current_file_deal() { return &run.deal; }

void show_deal_remarks() {
  if (!run.deal.remarks || !run.deal.remarks->first) return;
  store_work_remark_list(run.deal.remarks);
  open_remark_window(255);
  reload_remark_window();
}

bool has_dealfile_bids() {
  if (run.deal.call_count < 1) return false;
  int source = get_deal_source(nullptr, 0);
  bool ok = (source == DSRC_FILE && (run.ctx.bid_action != 0 || run.ctx.read_mode == 2)) ||
            (source == DSRC_PARAM_FILE && run.deal.auction_open != 0);
  log_message(LOG_DEBUG, "- deal_ref %d\n", source);
  if (source == DSRC_FILE) log_message(LOG_DEBUG, "- lr %d action %d\n", run.ctx.read_mode, run.ctx.bid_action);
  return ok;
}

const full_deal* get_dealfile_bids() { return has_dealfile_bids() ? &run.deal : nullptr; }

// Only the calls made so far are compared: an auction that is a shorter beginning of the recorded
// one does not differ, while one call beyond its end does.
bool different_dealfile_bids() {
  if (!has_dealfile_bids()) return false;
  int last = get_last_call_index();
  bool differ = false;
  for (int i = 0; i <= last && !differ; i++)
    differ = i >= run.deal.call_count || get_call(i) != run.deal.calls[i];
  log_message(LOG_DEBUG, "-- different_dealfile_bids rc=%d\n", differ ? 1 : 0);
  return differ;
}

void run_dealfile_bids() {
  log_message(LOG_DEBUG, "--> run_dealfile_bids, %d\n", run.deal.call_count);
  for (int i = 0; i < run.deal.call_count; i++)
    send_call(run.deal.calls[i], run.deal.alerts[i], get_deal_call_note(&run.deal, i));
  end_complete_auction(run.deal);
  log_message(LOG_DEBUG, "<-- run_dealfile_bids\n");
}

