// Grading of the user's card and claim in the analysis replay: the engine
// analyses the position for the seat (player message 42, asked of the
// engine whoever holds the seat, as a human's or a remote player's handler
// ignores it) and the stored check is compared with the user's choice.
// Without an analysis for the position the result is "not graded".
#include "game/user_grading.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "play/meaning_texts.h"
#include "play/play_hooks.h"
#include "play/play_services.h"
#include "play/result_summary.h"

namespace {

// Callers must pass a comment buffer of at least this size, since the functions get a bare pointer
// and write up to this limit.
const int COMMENT_SIZE = 320;
const int GERMAN = 1;

// The text is copied so that the lower-casing leaves the text table alone; German nouns keep their
// capital. The next call overwrites the result.
const char* tricks_word() {
  static char word[64];
  snprintf(word, sizeof word, "%s", get_fixed_text(10));
  if (get_language() != GERMAN) word[0] = (char)tolower((unsigned char)word[0]);
  return word;
}

void card_letters(int card, char* suit, char* rank) {
  *suit = strain_letter(card_suit(card));
  *rank = rank_letter(card_rank(card));
}

int not_graded(char* comment, const char* code) {
  snprintf(comment, COMMENT_SIZE, "%s", get_not_graded_text());
  log_message(LOG_PLAY_CHECK, "- not graded (%s)\n", code);
  return GRADE_NOT_GRADED;
}

}  // namespace

const char* get_not_graded_text() { return "not graded"; }

// Asks the engine for its own card, then measures both cards on the same analysis. A differing
// mark decides first, then the loss in tricks, which a second analysis under cheating mode 6 must
// confirm.
int check_user_card(int card, int* engine_card, char* comment) {
  int seat = get_seat_to_play();
  comment[0] = 0;
  adv_player_msg(seat, MSG_PROPOSE_CARD, "U");
  *engine_card = get_proposed_card();
  // The engine's own card is graded 1 before the analysis is checked, so it never ends as not
  // graded.
  if (card == *engine_card) return 1;
  if (const char* code = check_play_info_state(seat)) return not_graded(comment, code);
  int best, user_loss, user_mark, engine_loss, engine_mark;
  if (!is_user_card_warn(seat, card, &best, &user_loss, &user_mark)) return 1;
  is_user_card_warn(seat, *engine_card, &best, &engine_loss, &engine_mark);
  char suit, rank;
  card_letters(*engine_card, &suit, &rank);
  // A marked card whose mark differs from that of the engine's card gets 4, whatever its loss.
  if (user_mark != 0 && user_mark != engine_mark) {
    const char* meaning = get_card_meaning_text(user_mark);
    // French negation encloses the verb, so a meaning that starts with "pas" needs "n'est" before
    // it.
    const char* is = get_language() == 2 && strncmp(meaning, "pas", 3) == 0 ? "n'est" : get_fixed_text(63);
    snprintf(comment, COMMENT_SIZE, "%s %s - %s \\s%c%c", is, meaning, get_fixed_text(201), suit, rank);
    return 4;
  }
  int d = user_loss - engine_loss;
  if (d <= 0) return 1;
  // Losses are in hundredths of a trick, rounded to tenths: d = 47 gives 52 and prints 0.5, d = 96
  // gives 101 and prints 1.0.
  snprintf(comment, COMMENT_SIZE, "%s \\s%c%c (%s%d.%d %s)", get_fixed_text(201), suit, rank, get_fixed_text(202),
           (d + 5) / 100, ((d + 5) % 100) / 10, tricks_word());
  // The mode is saved here and restored before any return. The output engine_card is not fetched
  // again, so the second pass measures the same two cards.
  int cheating = get_cheating_mode();
  set_cheating_mode(6, 'T');
  adv_player_msg(seat, MSG_PROPOSE_CARD, "U");
  int dd_user, dd_engine;
  is_user_card_warn(seat, card, &best, &dd_user, &user_mark);
  is_user_card_warn(seat, *engine_card, &best, &dd_engine, &engine_mark);
  set_cheating_mode(cheating, 'T');
  int dd = dd_user - dd_engine;
  log_message(LOG_PLAY_CHECK, "- check_user_card: diff:%d dd:%d (/100 tr)\n", d, dd);
  // The second analysis only confirms; the grade follows the first loss, with 5 from above half a
  // trick.
  if (dd > 0) return d > 50 ? 5 : 4;
  log_message(LOG_PLAY_CHECK, "- non dd cancelled: %s\n", comment);
  comment[0] = 0;
  return 1;
}

int check_user_claim(int tricks, char* comment) {
  comment[0] = 0;
  int cheating = get_cheating_mode();
  set_cheating_mode(6, 'T');
  int seat = get_seat_to_play();
  adv_player_msg(seat, MSG_PROPOSE_CARD, "C");
  // The -1 values show afterwards whether is_claim_ok filled in both results.
  int claimed = -1, expected = -1;
  is_claim_ok(seat, tricks, 255, &claimed, &expected);
  set_cheating_mode(cheating, 'T');
  if (claimed < 0 || expected < 0) return not_graded(comment, "no analysis");
  // Results for a defending seat are turned into the declarer's tricks: with 5 left, 200 becomes
  // 300.
  if ((seat & 1) != get_declarer_side()) {
    claimed = 100 * count_tricks_left() - claimed;
    expected = 100 * count_tricks_left() - expected;
  }
  int won = is_trick_complete() ? count_declarer_tricks() : count_declarer_tricks_before();
  int k = snprintf(comment, COMMENT_SIZE, "%d %s", won + claimed / 100, tricks_word());
  if (expected == claimed) return 1;
  // With 6 tricks won, claimed 300 and expected 250, the comment names 9 and then 8.50. A
  // difference in either direction grades 5.
  expected += won * 100;
  k += snprintf(comment + k, COMMENT_SIZE - k, " - %s %d", get_fixed_text(203), expected / 100);
  if (expected % 100) snprintf(comment + k, COMMENT_SIZE - k, ".%02d", expected % 100);
  return 5;
}
