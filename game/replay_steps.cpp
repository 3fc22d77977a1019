/*
 * Replays a finished deal from a private copy of its calls and cards, one step per request,
 * through the same messages as live play. start_replay_steps takes the copy and starts the silent
 * replay; next_replay_step then works through calls, cards and a possible claim in that order. All
 * progress is kept in one static ReplayList, so a single replay can run at a time. A step to be
 * graded is first announced without being made, and the following request grades and makes it.
 * format_replay_step turns a returned step into text and needs no replay state.
 */
#include "game/replay_steps.h"

#include <cstdio>
#include <cstring>

#include "bidding/bid_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "game/call_grading.h"
#include "game/engine_calls.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/user_grading.h"
#include "play/play_services.h"

namespace {

// Longer auctions are cut to this many calls when the replay starts.
const int REPLAY_CALLS_MAX = 62;

// The recorded deal together with the cursor into it. call_step and card_step are the next entries
// to make, and each phase ends when its cursor reaches its count.
struct ReplayList {
  bool active;
  // Set between the announcement of a graded step and its execution; the cursor does not move
  // while it is set.
  bool waiting;
  bool calls_checked;
  bool cards_checked;
  bool seats_checked[4];
  bool claim_pending;
  int16_t call_step;
  int16_t call_count;
  int16_t card_step;
  int16_t card_count;
  int16_t declarer_tricks;
  int16_t calls[REPLAY_CALLS_MAX];
  int16_t cards[52];
};

ReplayList replay = {};

// Calls of the seat are graded; on the declaring side a mark of either
// partner covers the cards of both.
bool is_call_checked(int seat) { return replay.calls_checked && replay.seats_checked[seat]; }

bool is_card_checked(int seat, int index) {
  // Indexes 48 to 51 are the last trick, where each seat has one card left and nothing to choose,
  // so they are not graded.
  if (!replay.cards_checked || index >= 48) return false;
  if (replay.seats_checked[seat]) return true;
  int declarer = get_declarer();
  return valid_seat(declarer) && side_of(seat) == side_of(declarer) && replay.seats_checked[partner_of(seat)];
}

// Flattens the trick records into playing order, starting from each trick's leader: leader 3 gives
// seats 3, 0, 1, 2. The first missing leader or card ends the copy, so a deal broken off after two
// cards of the second trick gives card_count 6.
void copy_played_cards() {
  replay.card_count = 0;
  if (!valid_seat(get_declarer())) return;
  for (int t = 0; t < 13; t++) {
    const TrickRecord* r = get_trick_record(t);
    if (!r || !valid_seat(r->leader)) return;
    for (int i = 0; i < 4; i++) {
      int card = r->card[(r->leader + i) & 3];
      if (!is_card_code(card)) return;
      replay.cards[replay.card_count++] = (int16_t)card;
    }
  }
}

// Message 26 with the call in the file language to the seat to call.
void make_call_step(int call) {
  char text[16];
  begin_file_language();
  snprintf(text, sizeof text, "%s", get_call_text(call, 'q'));
  end_file_language();
  send_player_msg(get_bidder(), MSG_CALL_TEXT, text);
  if (is_bidding_complete()) end_bidding(valid_seat(get_declarer()) ? 'Y' : 'N');
}

// The call step; false when it was only announced.
bool call_step(bool fast, ReplayStep* step, bool* graded) {
  // Leaves through the announcement on the first visit to a graded call, with the cursor unmoved.
  // The second visit finds waiting set and goes on. In fast mode the call is graded and made on
  // one visit.
  int call = replay.calls[replay.call_step];
  step->kind = REPLAY_CALL;
  step->index = replay.call_step;
  step->value = (int16_t)call;
  bool checked = is_call_checked(get_bidder());
  *graded = checked;
  if (checked && !fast && !replay.waiting) {
    step->state = REPLAY_ANNOUNCED;
    replay.waiting = true;
    return false;
  }
  replay.waiting = false;
  if (checked) {
    int engine_call = NONE;
    // Grading must precede make_call_step, because the engine judges the call against the auction
    // before it is added.
    step->grade = get_engine_calls().check_user_bid(call, 0, true, &engine_call, step->text);
  }
  replay.call_step++;
  make_call_step(call);
  step->state = REPLAY_DONE;
  return true;
}

bool card_step(bool fast, ReplayStep* step) {
  int index = replay.card_step;
  int card = replay.cards[index];
  step->kind = REPLAY_CARD;
  step->index = (int16_t)index;
  step->value = (int16_t)card;
  // Only on the first visit: after an announcement the turn has already moved to this seat, and a
  // second advance would go past it.
  if (!replay.waiting) advance_trick_turn(false);
  int seat = get_seat_to_play();
  bool checked = valid_seat(seat) && is_card_checked(seat, index);
  if (checked && !fast && !replay.waiting) {
    step->state = REPLAY_ANNOUNCED;
    replay.waiting = true;
    return false;
  }
  replay.waiting = false;
  if (checked) {
    int engine_card = NONE;
    // Graded while the card is still in the hand, before the message below plays it.
    step->grade = get_engine_calls().check_user_card(card, &engine_card, step->text);
  }
  replay.card_step++;
  char text[4];
  begin_file_language();
  snprintf(text, sizeof text, "%s", get_card_text(card));
  end_file_language();
  if (send_player_msg(seat, MSG_CARD_TEXT, text) != 'Y')
    log_message(LOG_SYSERR, "replay: card %s of %c refused\n", text, lang_seat_letter(seat));
  // The opening lead is on the table first; only then does card play start.
  if (index == 0) start_card_play();
  int dummy = get_dummy();
  for (int i = 0; i < 4; i++) {
    int other = (seat + i) & 3;
    // The three seats other than dummy update their view of the play, beginning with the seat that
    // played if it is not dummy itself.
    if (other != dummy) send_player_msg(other, MSG_CARD_PLAYED, "");
  }
  if (is_trick_complete()) {
    close_trick();
    // Trick numbers count from 0, so 12 is the thirteenth and last trick.
    if (get_trick_number() >= 12) end_play();
  }
  step->state = REPLAY_DONE;
  return true;
}

void claim_step(ReplayStep* step) {
  replay.claim_pending = false;
  step->kind = REPLAY_CLAIM;
  step->index = replay.card_step;
  step->value = replay.declarer_tricks;
  // A finished trick that is still on the table counts for declarer; an unfinished one must not.
  int won = is_trick_complete() ? count_declarer_tricks() : count_declarer_tricks_before();
  // Only the tricks still missing are claimed: 9 recorded and 6 won leaves 3. A negative rest
  // becomes 0.
  int due = replay.declarer_tricks - won;
  if (due < 0) due = 0;
  int declarer = get_declarer();
  if (replay.cards_checked && valid_seat(declarer) &&
      (replay.seats_checked[declarer] || replay.seats_checked[partner_of(declarer)]))
    step->grade = get_engine_calls().check_user_claim(due, step->text);
  claim_remaining_tricks(due);
  end_by_claim(false);
  step->state = REPLAY_DONE;
}

}  // namespace

bool is_replay_active() { return replay.active; }

void start_replay_steps(bool calls_checked, bool cards_checked, const bool seats_checked[4]) {
  // Calls, cards and the trick count must all be copied before start_silent_replay at the end,
  // since the replay makes the deal anew and the live records no longer hold it.
  replay = ReplayList{};
  replay.calls_checked = calls_checked;
  replay.cards_checked = cards_checked;
  for (int s = 0; s < 4; s++) replay.seats_checked[s] = seats_checked && seats_checked[s];
  int count = get_last_call_index() + 1;
  if (count > REPLAY_CALLS_MAX) count = REPLAY_CALLS_MAX;
  for (int i = 0; i < count; i++) replay.calls[i] = (int16_t)get_call(i);
  replay.call_count = (int16_t)count;
  copy_played_cards();
  // Fewer than 52 recorded cards under a valid declarer means that the play ended early, so a
  // claim step closes the replay.
  replay.claim_pending = valid_seat(get_declarer()) && replay.card_count < 52;
  replay.declarer_tricks = (int16_t)count_declarer_tricks();
  replay.active = true;
  log_message(LOG_DEBUG, "-- start_replay_steps calls %d cards %d tricks %d\n", replay.call_count,
              replay.card_count, replay.declarer_tricks);
  start_silent_replay(true);
}

// Loops until a step deserves a pause. Ungraded calls run on without being returned even when fast
// is false. In fast mode nothing pauses: one request runs to the end and the caller sees only
// REPLAY_FINISHED.
int next_replay_step(bool fast, ReplayStep* step) {
  memset(step, 0, sizeof *step);
  if (!replay.active) return 0;
  for (;;) {
    memset(step, 0, sizeof *step);
    if (replay.call_step < replay.call_count) {
      bool graded = false;
      if (!call_step(fast, step, &graded)) return REPLAY_PAUSE_ANNOUNCED;
      if (!fast && graded) return REPLAY_PAUSE_STEP;
    } else if (replay.card_step < replay.card_count) {
      if (!card_step(fast, step)) return REPLAY_PAUSE_ANNOUNCED;
      if (!fast) return REPLAY_PAUSE_STEP;
    } else if (replay.claim_pending) {
      claim_step(step);
      if (!fast) return REPLAY_PAUSE_STEP;
    } else {
      end_silent_replay();
      replay.active = false;
      step->state = REPLAY_FINISHED;
      return 0;
    }
  }
}

char* format_replay_step(char* out, int size, const ReplayStep* step, bool with_state) {
  int n = 0;
  switch (step->kind) {
    case REPLAY_CALL: {
      int call = step->value;
      int strain = call_strain(call);
      // Passes and doubles are shown with the caller's seat, counted from the dealer: dealer 1 and
      // index 6 give (1 + 6) & 3 = 3. Other calls show the round instead, here 6 / 4 + 1 = 2.
      if (strain == STRAIN_PASS || strain == STRAIN_DOUBLE || strain == STRAIN_REDOUBLE)
        n = snprintf(out, size, "%c:%s", lang_seat_letter((get_dealer() + step->index) & 3),
                     get_call_text(call, 'h'));
      else
        n = snprintf(out, size, "#%d %s", step->index / 4 + 1, get_call_text(call, 'h'));
      break;
    }
    case REPLAY_CARD: {
      int card = step->value;
      char rank[3] = {lang_rank_letter(card_rank(card)), 0, 0};
      // Rank 8 is the ten, written with two digits instead of the language's single letter.
      if (card_rank(card) == 8) strcpy(rank, "10");
      n = snprintf(out, size, "#%02d \\s%c%s", step->index / 4 + 1, get_strain_text(card_suit(card))[0],
                   rank);
      break;
    }
    case REPLAY_CLAIM: {
      int language = get_language();
      const char* word = language == LANG_GERMAN ? "Claim" : (language == LANG_FRENCH ? "tabler" : "claim");
      n = snprintf(out, size, "#%02d %s %d", (step->index + 1) / 4 + 1, word, step->value);
      break;
    }
    default:
      // The end of the replay is no step: only its state is told.
      if (step->state == REPLAY_FINISHED) {
        snprintf(out, size, "%s", with_state ? get_fixed_text(175 + REPLAY_FINISHED - 1) : "");
        return out;
      }
      n = snprintf(out, size, "?ak%d", step->kind);
      break;
  }
  // A line that already filled the buffer gets no state, as size - n would leave no room for it.
  if (with_state && n >= 0 && n < size) {
    if (step->state >= REPLAY_ANNOUNCED && step->state <= REPLAY_FINISHED)
      snprintf(out + n, size - n, " %s", get_fixed_text(175 + step->state - 1));
    else
      snprintf(out + n, size - n, " ?as%d", step->state);
  }
  return out;
}

void reset_replay_state() { replay = ReplayList{}; }
