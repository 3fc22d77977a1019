/*
 * Dispatches numbered messages to a seat, either to the engines or to the handler for seats whose
 * calls and cards come from outside. The second handler mostly forwards to the first, but ignores
 * requests to choose and prepares an explanation record before the engine interprets a call. That
 * record hangs on one file-wide header shared by all seats, so only one explanation exists at a
 * time. A call given as text is added to the auction, interpreted for its bidder and then sent to
 * the other three seats, the last of which releases the record.
 */
#include "game/player_messages.h"

#include <cstring>

#include "bidding/bid_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "game/call_choice.h"
#include "game/engine_calls.h"
#include "game/extern_engine.h"
#include "game/game_driver.h"
#include "game/startup_services.h"
#include "play/play_services.h"

namespace {

ExtKnowHeader header = {-1, 2, NONE, 0, 4, 0, 0, nullptr};

bool is_empty(const char* text) { return !text || !text[0]; }
char first_letter(const char* text) { return is_empty(text) ? 0 : text[0]; }
// A text of one letter gives its closing zero here: "S" yields 0, "SL" yields 'L'.
char second_letter(const char* text) { return is_empty(text) ? 0 : text[1]; }

// The seat's most recent call, 255 when it has made none.
int last_call_of(int seat) {
  for (int i = get_last_call_index(); i >= 0; i--)
    if (get_call_seat(i) == seat) return get_call(i);
  return NONE;
}

// Interpretation of another seat's call, own call, or the choice, by mode.
void run_bid_engine(int bidder, int viewpoint, int mode, int given) {
  // Game mode 2 uses the small bidding engine with the same arguments, so callers need not tell
  // the two apart.
  if (get_game_mode() == 2)
    get_engine_calls().mini_exec_bid(bidder, viewpoint, mode, given);
  else
    get_engine_calls().find_bid(bidder, viewpoint, mode, given);
}

// Message 26: the call given as text is added for the seat to bid.
char add_call_from_text(int seat, const char* text) {
  int level = 0, strain = CALL_PASS, alert = 0;
  int code = NONE;
  if (!is_empty(text)) {
    begin_file_language();
    code = parse_call_text(text, false, &level, &strain, &alert);
    end_file_language();
  }
  // An empty text never reaches the parser and is refused here, because code still holds NONE.
  if (code == NONE || strain == NONE) {
    log_message(LOG_SYSERR, "call text <%s> for %c refused\n", text ? text : "", lang_seat_letter(seat));
    return 'N';
  }
  if (!add_call(level, strain, alert)) {
    log_message(LOG_SYSERR, "call <%s> of %c refused\n", text, lang_seat_letter(seat));
    return 'N';
  }
  // With this flag bit set the call is in the auction, but no seat interprets it and no other seat
  // is told.
  if (get_call_text_flags() & 2) return 'Y';
  // The bidder's own interpretation comes first, then partner and the two opponents. Only the last
  // message carries 'L', which frees the explanation record, so the record outlives the earlier
  // interpretations. A new recipient must go before the "SL" one.
  run_bid_engine(seat, seat, 2, NONE);
  send_player_msg(partner_of(seat), MSG_OTHER_CALL, "S");
  send_player_msg(next_seat(seat), MSG_OTHER_CALL, "S");
  send_player_msg(previous_seat(seat), MSG_OTHER_CALL, "SL");
  return 'Y';
}

// Message 44: the card given as text is played by the seat to play.
char play_card_from_text(const char* text) {
  int card = NONE;
  if (!is_empty(text)) {
    begin_file_language();
    card = parse_card_text(text);
    end_file_language();
  }
  // An empty or unreadable text is not sorted out here: play_card gets whatever code results and
  // its refusal becomes 'N'.
  return play_card(card, !is_silent_replay()) ? 'Y' : 'N';
}

int check_level(const char* text) {
  switch (first_letter(text)) {
    case 'C': return 3;
    case 'T': return 2;
    case 'U': return 1;
    default: return 0;
  }
}

}  // namespace

// A refused call or card returns 'N' at once and skips the pending text. Every other handled
// message, even an unknown one, ends in 'Y'.
char adv_player_msg(int seat, int message, const char* text) {
  if (get_player_type(seat) == KIND_EXTERN && get_game_mode() == 1) return ' ';
  int side = seat & 1;
  switch (message) {
    case MSG_NEW_DEAL:
      fill_adv_know(seat);
      wb5_new_deal(seat);
      break;
    case MSG_CHOOSE_CALL:
      if (get_game_mode() == 2)
        get_engine_calls().mini_exec_bid(seat, seat, 0, NONE);
      else if (get_engine_bidding(side) == 1)
        wb5_make_bid(seat);
      else
        get_engine_calls().find_bid(seat, seat, 0, NONE);
      break;
    case MSG_EVALUATE_CALL: {
      int code = NONE, level, strain, alert;
      if (!is_empty(text)) code = parse_call_text(text, false, &level, &strain, &alert);
      run_bid_engine(seat, seat, 1, code);
      break;
    }
    case MSG_INTERPRET_CALL: {
      int bidder = is_empty(text) ? seat : lang_seat_letter_to_index(text[0]);
      if (bidder > 3) {
        log_message(LOG_SYSERR, "ADV  : player_msg 23: unknown seat <%s>\n", text);
        break;
      }
      get_engine_calls().find_bid(bidder, seat, 3, NONE);
      break;
    }
    case MSG_OTHER_CALL:
      // The last bidder's call is interpreted from this seat's viewpoint. The record may go only
      // after that, and only for the last seat told.
      run_bid_engine(get_last_bidder(), seat, 4, NONE);
      if (second_letter(text) == 'L') free_ext_know();
      break;
    case MSG_OWN_CALL:
      if (get_game_mode() == 2)
        get_engine_calls().mini_exec_bid(seat, seat, 2, NONE);
      else if (get_player_type(seat) != KIND_COMPUTER || first_letter(text) == 'F')
        get_engine_calls().find_bid(seat, seat, 2, NONE);
      break;
    case MSG_CALL_TEXT:
      if (add_call_from_text(seat, text) == 'N') return 'N';
      break;
    case MSG_PLAY_SETUP:
      get_engine_calls().prepare_card_play(seat);
      break;
    case MSG_LEAD_MADE:
      if (get_game_mode() != 2) know_after_dummy(seat);
      break;
    case MSG_CHOOSE_CARD:
      if (get_engine_playing(side) == 1)
        wb5_make_move(seat);
      else
        get_engine_calls().find_card(seat, 0, 0);
      break;
    case MSG_PROPOSE_CARD:
      get_engine_calls().find_card(seat, 1, check_level(text));
      break;
    case MSG_CARD_PLAYED:
      get_engine_calls().update_play_knowledge(seat);
      break;
    case MSG_CARD_TEXT:
      if (play_card_from_text(text) == 'N') return 'N';
      break;
    case MSG_TAKE_BACK:
      take_back_play_views(seat);
      break;
    default:
      log_message(LOG_SYSERR, "ADV  : unknown player_msg : %d\n", message);
      break;
  }
  if (!is_silent_replay()) show_pending_text();
  return 'Y';
}

char ext_player_msg(int seat, int message, const char* text) {
  switch (message) {
    // The choice is not the engine's for such a seat, so these requests are accepted and nothing
    // is done.
    case MSG_CHOOSE_CALL:
    case MSG_EVALUATE_CALL:
    case MSG_CHOOSE_CARD:
    case MSG_PROPOSE_CARD:
      break;
    case MSG_OTHER_CALL:
      // Comes before the engine message so that a new header and record are in place when the call
      // is interpreted.
      ext_know(get_last_bidder(), seat, false, first_letter(text) == 'N');
      adv_player_msg(seat, message, text);
      // adv_player_msg ignores an Extern seat in game mode 1 and then leaves the record alone, so
      // it is released here as well.
      if (second_letter(text) == 'L' && has_ext_know()) free_ext_know();
      break;
    case MSG_OWN_CALL:
      ext_know(get_last_bidder(), seat, false, first_letter(text) == 'N');
      adv_player_msg(seat, message, text);
      break;
    case MSG_CALL_TEXT:
    case MSG_CARD_TEXT:
      // A refused call or card stays refused; an ignored message is done.
      return adv_player_msg(seat, message, text) == 'N' ? 'N' : 'Y';
    case MSG_NEW_DEAL:
    case MSG_PLAY_SETUP:
    case MSG_LEAD_MADE:
    case MSG_CARD_PLAYED:
    case MSG_TAKE_BACK:
      adv_player_msg(seat, message, text);
      break;
    default:
      log_message(LOG_SYSERR, "EXT : unknown player_msg : %d\n", message);
      break;
  }
  return 'Y';
}

// Refreshes the shared header for the bidder's last call and, where an explanation is wanted,
// attaches a zeroed record and asks the user to fill it. The header is renewed even if nothing is
// asked. Every path answers 'Y', so callers must test has_ext_know to learn whether a record
// exists.
char ext_know(int bidder, int viewer, bool ask, bool need) {
  header.rule_id = -1;
  header.alert = 2;
  header.call = last_call_of(bidder);
  header.zero = 0;
  header.four = 4;
  header.flag = 0;
  // Without ask, only the bidder's own viewpoint leads to a question, and a computer's call is
  // never asked about.
  if (!((ask || bidder == viewer) && get_player_type(bidder) != KIND_COMPUTER)) return 'Y';
  free_ext_know();
  // A pass is recorded without ask only when needed and when the side has done more than pass.
  // With both flags false no call gets a record.
  if (header.call == CALL_PASS && !ask) {
    if (!need || has_side_only_passed(bidder)) return 'Y';
  } else if (!ask && !need) {
    return 'Y';
  }
  size_t size = get_player_know_size();
  header.record = static_cast<player_know*>(pool_alloc(size, "ext_know"));
  memset(static_cast<void*>(header.record), 0, size);
  if (!ask_user_explanation(bidder, ask)) free_ext_know();
  // The alert was preset to 2 as a mark for "unchanged", so any other value came from the
  // explanation and is passed on to the auction.
  if (header.alert != 2) set_call_alert(0, header.alert, 0);
  return 'Y';
}

// Uses the record left by ext_know and does not free it. A rule_id of -1 means no rule text, so
// the meaning is recorded with an empty one.
int apply_user_explanation(int bidder, int viewpoint) {
  if (!header.record) return 0;
  const char* text = header.rule_id == -1 ? "" : get_id(header.rule_id);
  header.origin = 'U';
  log_message(LOG_BID_EXPL, "_e user explanation for %s (mb:%d) of %s (l:%c)\n",
              get_call_text(header.call, 'p'), get_last_call_index(), get_seat_name(bidder),
              lang_seat_letter(viewpoint));
  record_call_meaning(text, &header, 0);
  get_engine_calls().enter_know_record(bidder, header.record);
  return 1;
}

ExtKnowHeader* get_ext_know_header() { return &header; }
player_know* get_ext_know() { return header.record; }
bool has_ext_know() { return header.record != nullptr; }

void free_ext_know() {
  if (!header.record) return;
  // The pool takes the size back, so get_player_know_size must give the same value here as at the
  // allocation.
  pool_free(header.record, get_player_know_size());
  header.record = nullptr;
}

void reset_player_messages_state() {
  // The record has to go before the header is overwritten, or its only pointer would be lost.
  free_ext_know();
  header = ExtKnowHeader{-1, 2, NONE, 0, 4, 0, 0, nullptr};
}
