/*
 * Lists the cards a seat may play now as text with colour escapes, one line per card with its
 * meaning or its expected tricks. The seat is first sent a card proposal message under temporary
 * warning flags or a temporary cheating mode; then each playable card goes through judge_user_card
 * and its line is appended. Flags and mode belong to the whole program, so they are put back at
 * the end, and an early return after they change would leave them altered.
 */
#include "biddingui/card_evaluation.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "biddingui/card_judgement.h"
#include "core/card_table.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "core/types.h"
#include "platform/system.h"
#include "play/meaning_texts.h"

namespace {

const int TEXT_MEANINGS = 545, TEXT_TRICKS_BLIND = 546, TEXT_TRICKS_SEEN = 547;
const int CHEAT_NEVER = 0, CHEAT_ALWAYS = 6;

const char* const RED = "\\cr\\fwl\\fn\\cn", *const YELLOW = "\\cy\\fwl\\fn\\cn", *const PLAIN = "\\fwl\\fn",
                  *const GREEN = "\\cg\\fwl\\fn\\cn", *const BLUE = "\\cb\\fwl\\fn\\cn";

// Appends within the buffer; a line that does not fit is cut.
void append_eval(char* out, const char* format, ...) {
  // One place stays reserved for the final zero: with 2040 characters used, vsnprintf gets 8 and
  // writes at most 7.
  size_t used = strlen(out);
  if (used + 1 >= CARD_EVALUATION_SIZE) return;
  va_list args;
  va_start(args, format);
  vsnprintf(out + used, CARD_EVALUATION_SIZE - used, format, args);
  va_end(args);
}

bool holds_led_suit(int seat) {
  if (get_trick_position() == 0) return false;
  int led = get_lead_suit();
  for (int r = 0; r < 13; r++) {
    int c = card_code(r, led);
    if (get_card_status(c) == 'H' && get_card_owner(c) == seat) return true;
  }
  return false;
}

}  // namespace

const char* card_mark_colour(int mark) {
  if (mark < -1) return RED;
  // The 5 is picked out before the ranges; otherwise it would turn green with 6..255.
  if (mark == -1 || mark == 5) return YELLOW;
  if (mark <= 4) return PLAIN;
  return mark <= 255 ? GREEN : BLUE;
}

// A loss from the card check is 25 per grade above 1: grade 3 gives 50 (plain), grade 4 gives 75
// (red).
const char* card_loss_colour(int loss) {
  if (loss >= 61) return RED;
  return loss >= 11 ? PLAIN : GREEN;
}

void format_card_evaluation(int seat, int kind, char* out) {
  out[0] = 0;
  if (!valid_seat(seat) || kind < 1 || kind > 3) return;
  uint32_t saved_flags = get_pref_flags(1);
  int saved_cheat = get_cheating_mode();
  if (kind == 1) {
    append_eval(out, "%s\n\n", get_text_by_id(TEXT_MEANINGS));
    set_pref_flag(1, PF2_WARN_WRONG_DEFENSE, true);
    set_pref_flag(1, PF2_WARN_WEAK_CARD | PF2_WARN_WRONG_SIGNAL, false);
    adv_player_msg(seat, MSG_PROPOSE_CARD, "U");
  } else {
    append_eval(out, "%s\n\n", get_text_by_id(kind == 2 ? TEXT_TRICKS_BLIND : TEXT_TRICKS_SEEN));
    if (kind == 2 && saved_cheat != CHEAT_NEVER) set_cheating_mode(CHEAT_NEVER, 'T');
    if (kind == 3 && saved_cheat != CHEAT_ALWAYS) set_cheating_mode(CHEAT_ALWAYS, 'T');
    begin_wait_cursor();
    adv_player_msg(seat, MSG_PROPOSE_CARD, "T");
    end_wait_cursor();
  }
  // A seat holding the led suit must follow it, so its other suits are left out.
  bool led_only = holds_led_suit(seat);
  for (int suit = 3; suit >= 0; suit--) {
    if (led_only && suit != get_lead_suit()) continue;
    for (int rank = 12; rank >= 0; rank--) {
      int card = card_code(rank, suit);
      if (get_card_status(card) != 'H' || get_card_owner(card) != seat) continue;
      card_judgement j;
      judge_user_card(seat, card, &j);
      char suit_letter = get_strain_text(suit)[0];
      if (kind == 1) {
        const char* meaning = get_card_meaning_text(j.mark);
        append_eval(out, "\\s%c%c\\p05%s\\p09%s\n", suit_letter, lang_rank_letter(rank), card_mark_colour(j.mark),
               meaning ? meaning : "");
      } else {
        // Hundredths of a trick: best 925 with loss 50 gives 875, shown as 8.75.
        int value = j.best - j.loss;
        append_eval(out, "\\s%c%c\\p05%s\\p09%2d.%02d\n", suit_letter, lang_rank_letter(rank), card_loss_colour(j.loss),
               value / 100, value % 100);
      }
    }
  }
  // Restored bit by bit, so that other flags of the set keep their present value.
  for (uint32_t bit : {PF2_WARN_WRONG_DEFENSE, PF2_WARN_WEAK_CARD, PF2_WARN_WRONG_SIGNAL})
    set_pref_flag(1, bit, (saved_flags & bit) != 0);
  if (get_cheating_mode() != saved_cheat) set_cheating_mode(saved_cheat, 'T');
}
