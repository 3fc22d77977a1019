// What the play engine is told during the play (set-up, a card played) and
// the two queries on the stored check: should the user be warned about a
// card, does a claim agree with the analysis.
#include <cstdlib>
#include <cstring>

#include "play/play_hooks.h"
#include "bidding/know_blocks.h"
#include "bidding/know_handover.h"
#include "bidding/know_relations.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "play/bidding_handover.h"
#include "play/card_inference.h"
#include "play/card_meanings.h"
#include "play/knowledge_handover.h"
#include "play/meaning_texts.h"
#include "play/play_context.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/result_summary.h"
#include "play/strength.h"
#include "play/views.h"

namespace {

// The view index runs against the rank number handed on: index 0 removes rank 12 and index 12
// removes rank 0.
void remove_held_cards(int viewer, int holder) {
  for (int suit = 3; suit >= 0; suit--) {
    int view[13];
    get_suit_view(HOOK_TRICK_CURRENT, holder, suit, view);
    (void)viewer;
    for (int k = 0; k < 13; k++)
      if (view[k] == 'H') remove_unknown_card(suit, 12 - k);
  }
}

// Late signals: from trick 6 on only while the seat still holds the whole suit.
bool late_signal_warns(int seat, int card, int trick, const char** code) {
  if (trick < 6) return true;
  // With three cards left of a five-card suit, 3 >= 5 fails, so the warning is dropped and the
  // code becomes LATE2.
  if (count_suit_in_hands(seat, card_suit(card), false) >= get_suit_length(seat, card_suit(card))) return true;
  *code = "LATE2";
  return false;
}

}  // namespace

void prepare_card_play(int seat) {
  if (seat == get_dummy()) return;
  remember_warning_text(255, nullptr);
  init_play_assumptions(seat, 0);
  // Declarer also plays dummy's cards, so both hands start with fresh assumptions.
  if (seat == get_declarer()) init_play_assumptions(get_dummy(), 0);
  set_active_player(seat, 0);
  remove_held_cards(seat, seat);
  int32_t scores[14];
  int declarer = get_declarer();
  // Fourteen entries cover 0 to 13 tricks; without a declarer seat (0 to 3) they are all zero.
  for (int k = 0; k <= 13; k++)
    scores[k] = declarer < 4 ? enter_to_match_table(is_seat_vulnerable(declarer), k, true) : 0;
  set_tricks_scores(scores);
  // Trick numbers start at 0, so 13 matches none of the thirteen tricks and a claim compared with
  // this entry is refused as "T".
  make_user_play_info()->trick = 13;
}

void update_play_knowledge(int seat) {
  int s = get_seat_to_play();
  bool dummy = seat == get_dummy();
  set_active_player(seat, 13);
  select_param_side(seat & 1);
  int trick = get_trick_number(), position = get_trick_position();
  // The opening lead: dummy's cards leave the unknown ones only now, and before the even-split
  // view is built from what remains.
  if (trick == 0 && position == 0) {
    if (!dummy) get_knowledge_handover().fill_bidding_shown(seat);
    know_after_attack(seat);
    if (!dummy) {
      remove_held_cards(seat, get_dummy());
      init_view_even_split(seat);
    }
    get_knowledge_handover().adv_fill_base(seat);
  }
  if (s != seat && s != get_dummy()) eval_before_finess(seat, s);
  // Signals are evaluated here only for a defender's own card.
  if (s == seat && (seat & 1) == get_defender_side())
    eval_suit_conv(seat, seat, trick, position, get_current_trick_card(seat), nullptr);
  if (position == 3 && !dummy) eval_trick(seat);
}

void activate_player_view(int seat) { set_active_player(seat, 13); }

// Returns 1 to warn. A failed state check leaves all three outputs at 0; a card missing from the
// candidates still reports best.
int is_user_card_warn(int seat, int card, int* best, int* diff, int* mark) {
  *best = *diff = *mark = 0;
  const char* code = check_play_info_state(seat);
  int answer = 0;
  if (!code) {
    const user_play_info* info = get_user_play_info();
    *best = info->best;
    int k = 0;
    while (k < MAX_CANDIDATES && info->cards[k] != card) k++;
    if (k == MAX_CANDIDATES) {
      code = "NF";
    } else {
      code = "OK";
      *diff = info->diff[k];
      *mark = info->mark[k];
      int ok = info->ok[k];
      bool replay = is_silent_replay();
      bool defense = is_pref_flag(1, PF2_WARN_WRONG_DEFENSE) || replay;
      // Cost goes before meaning: the mark is cleared so the warning rests on diff alone. A diff
      // of 30 warns in silent replay, but otherwise the preference and at least 50 are needed.
      if ((replay && *diff >= 20) || (is_pref_flag(1, PF2_WARN_WEAK_CARD) && *diff >= 50)) {
        *mark = 0;
        answer = 1;
      } else if (defense && *mark <= -2) {
        answer = late_signal_warns(seat, card, info->trick, &code);
      } else if (ok == 2 && (is_pref_flag(1, PF2_WARN_WRONG_SIGNAL) || replay)) {
        // A signal is faulted only if another card of the same suit costs no more: at diff 10, an
        // alternative at 10 counts, one at 15 does not. Slots holding 255 are skipped before their
        // suit is compared.
        for (int j = 0; j < MAX_CANDIDATES; j++) {
          if (j == k || info->cards[j] == 255 || card_suit(info->cards[j]) != card_suit(card)) continue;
          if (info->diff[j] > *diff) continue;
          answer = *mark != 0 ? late_signal_warns(seat, card, info->trick, &code) : 1;
          break;
        }
      }
    }
  }
  log_message(LOG_PLAY_CHECK, "<-- is_user_card_warn %c %s = %d (%s) diff %d mark %s\n", seat_letter(seat),
              get_card_text(card), answer, code, *diff, get_card_meaning_text(*mark));
  return answer;
}

int is_claim_ok(int seat, int claimed, int claimer, int* claim_out, int* expected_out) {
  const user_play_info* info = get_user_play_info();
  int player = get_user_play_info_player();
  if (info)
    log_message(LOG_DEBUG, "--> is_claim_ok pl %c for %d (by %c) - p %c tr %d\n", seat_letter(seat), claimed,
                seat_letter(claimer), seat_letter(player), info->trick);
  const char* code = nullptr;
  // The null test must come first, as the later ones read info.
  if (!info) code = "N";
  else if (player != seat) code = "P";
  else if (info->trick != get_trick_number()) code = "T";
  else if (info->sees_all != is_seat_hand_known(seat)) code = "CH";
  if (code) {
    if (claim_out) *claim_out = -1;
    if (expected_out) *expected_out = -1;
    log_message(LOG_DEBUG, "--= rc %d (%s) [c %d exp %d]\n", 0, code, -1, -1);
    return 0;
  }
  bool declaring = (seat & 1) == get_declarer_side();
  // The claim counts declarer's tricks, so a defender takes the rest: 3 claimed with 8 left
  // becomes 5.
  if (!declaring) claimed = count_tricks_left() - claimed;
  // The analysis is in hundredths of a trick, hence the factor 100.
  int c = 100 * claimed, e = info->best;
  int m = declaring ? 15 : 35;
  int answer;
  // Without a claimer the claim must match both ways; otherwise only a claim too favourable to the
  // claimer's side fails. For a declaring seat with e 480 and c 400, its own side's claim passes
  // (400 <= 495), the opponents' fails (400 < 465).
  if (claimer == 255) answer = abs(c - e) <= m;
  else if ((claimer & 1) == (seat & 1)) answer = c <= e + m;
  else answer = c >= e - m;
  if (claim_out) *claim_out = c;
  if (expected_out) *expected_out = e;
  log_message(LOG_DEBUG, "--= rc %d (%s) [c %d exp %d]\n", answer, "F", c, e);
  return answer;
}
