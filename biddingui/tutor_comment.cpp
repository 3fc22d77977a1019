/*
 * Decides whether a card chosen by a human needs a comment, builds the comment and asks the user.
 * A lesson's instruction takes precedence; without one the engine's judgement is used if a warning
 * preference is set. Both makers fill a tutor_comment, which run_tutor_comment shows in a modal
 * dialog whose answer becomes the return value. A false from a maker means the card goes ahead.
 */
#include "biddingui/tutor_comment.h"

#include <cstdio>
#include <cstring>

#include "biddingui/card_judgement.h"
#include "biddingui/play_warn_dialog.h"
#include "game/deal_run.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/types.h"
#include "files/lessons.h"
#include "platform/window.h"
#include "play/meaning_texts.h"
#include "winkit/command_ids.h"
#include "winkit/context_menu.h"
#include "winkit/message_box.h"

namespace {

const char* const PRODUCT = "Zentor Bridge";
const int TEXT_WEAK_HEADING = 286, TEXT_WEAK_LINE = 287, TEXT_DEFENCE_HEADING = 288;
const int FIXED_CARD = 22, FIXED_IS = 63;

bool german() { return get_language() == LANG_GERMAN; }

// Copies at most TUTOR_LINE_SIZE - 1 characters.
void set_line(char* line, const char* text) {
  size_t n = strnlen(text, TUTOR_LINE_SIZE - 1);
  memcpy(line, text, n);
  line[n] = 0;
}

// Splits the comment at line feeds into three lines; the rest is dropped.
void split_comment(const char* text, tutor_comment* out) {
  int line = 0, used = 0;
  for (const char* p = text; *p && line < 3; p++) {
    if (*p == '\n') {
      line++;
      used = 0;
    } else if (used < TUTOR_LINE_SIZE - 1) {
      out->lines[line][used++] = *p;
    }
  }
}

// A line from a numbered text: the text file's format is checked against
// the arguments, and the line is cut to its buffer.
void format_line(char* line, int text_id, MsgArg a, MsgArg b) {
  MsgArg args[2] = {a, b};
  format_checked(line, TUTOR_LINE_SIZE, get_text_by_id(text_id), args, 2);
}

// Leaves all texts empty, and an empty second line is what makes TPlayWarn choose its one-line
// template.
void clear_comment(tutor_comment* out) { memset(out, 0, sizeof *out); }

}  // namespace

void format_tutor_card(int card, char out[12]) {
  snprintf(out, 12, "\\s%c%c", get_strain_text(card_suit(card))[0], lang_rank_letter(card_rank(card)));
}

bool make_lesson_comment(int classification, int default_classification, int card, const char* text,
                         tutor_comment* out) {
  clear_comment(out);
  if (classification == CLASS_OK || classification == CLASS_OK2) return false;
  // A card the lesson does not list is judged by the lesson's default: 7 with default 3 may still
  // be played, 7 with default 4 may not.
  out->ok_allowed = classification == CLASS_WARNING ||
                    (classification == CLASS_NOT_LISTED && default_classification == CLASS_WARNING);
  char card_text[12];
  format_tutor_card(card, card_text);
  if (text) {
    snprintf(out->heading, TUTOR_LINE_SIZE, "%s%s :", german() ? "Kommentar des Trainers zu " : "Comment of the tutor to ",
             card_text);
    split_comment(text, out);
  } else {
    snprintf(out->heading, TUTOR_LINE_SIZE, "%s%s :",
             german() ? "Kein Kommentar des Trainers zu " : "No comment of the tutor to ", card_text);
    // Without a text from the lesson a general remark fills the only line.
    set_line(out->lines[0], german() ? "(wahrscheinlich eine schlechte Karte)" : "(probably a bad card)");
  }
  return true;
}

bool make_engine_comment(uint32_t pref_word, const card_judgement& j, int card, tutor_comment* out) {
  clear_comment(out);
  if (!j.warn) return false;
  char card_text[12];
  format_tutor_card(card, card_text);
  char buffer[512];
  // The defence warning is tested first, so a card that qualifies for both gets this one. With its
  // flag off or no mark, the loss warning still has its chance.
  if ((pref_word & PF2_WARN_WRONG_DEFENSE) && j.mark != 0) {
    format_line(out->heading, TEXT_DEFENCE_HEADING, PRODUCT, card_text);
    const char* meaning = get_card_meaning_text(j.mark);
    if (!meaning) meaning = "";
    // French needs the negated verb before a meaning that begins with "pas".
    const char* verb = get_language() == LANG_FRENCH && strncmp(meaning, "pas", 3) == 0 ? "n'est" : get_fixed_text(FIXED_IS);
    snprintf(buffer, sizeof buffer, "%s %s %s.", get_fixed_text(FIXED_CARD), verb, meaning);
    set_line(out->lines[0], buffer);
  } else if ((pref_word & PF2_WARN_WEAK_CARD) && j.loss > 0) {
    format_line(out->heading, TEXT_WEAK_HEADING, PRODUCT, card_text);
    format_line(out->lines[0], TEXT_WEAK_LINE, j.loss / 100, (j.loss % 100 + 5) / 10);
  } else {
    return false;
  }
  // The engine only warns, so the card may be played in spite of its comment.
  out->ok_allowed = true;
  return true;
}

bool run_tutor_comment(owl::TWindow* parent, const tutor_comment& c) {
  int result;
  {
    // The dialog keeps pointers into c, which therefore has to live until Execute returns.
    TPlayWarn dialog(parent, c.ok_allowed, c.heading, c.lines[0], c.lines[1], c.lines[2]);
    result = dialog.Execute();
  }
  // Only OK lays the card; every other result, including a plain close, takes it back.
  if (result == IDOK) return false;
  if (result == IDC_WARN_HINT) {
    owl::TWindow* main = get_command_window();
    // The hint request is queued, so the caller can take the card back before the main window
    // handles it.
    if (main) main->PostMessage(WM_COMMAND, CM_HINT, 0);
  }
  return true;
}

bool show_tutor_comment(owl::TWindow* parent, int seat, int card) {
  if (get_player_type(seat) != KIND_HUMAN) return false;
  int verdict = 0;
  const char* text = nullptr;
  // is_instruct_play receives the address of this copy, so card itself keeps the user's choice.
  int asked = card;
  tutor_comment comment;
  if (is_instruct_play(&asked, &verdict, &text)) {
    log_message(LOG_PLAY_CHECK, " - instruct classif %d\n", verdict);
    if (!make_lesson_comment(verdict, get_default_classif(), card, text, &comment)) return false;
  } else {
    uint32_t word = get_pref_flags(1);
    // The judgement is skipped altogether when none of the warnings is switched on.
    if (!(word & (PF2_WARN_WRONG_DEFENSE | PF2_WARN_WEAK_CARD | PF2_WARN_WRONG_SIGNAL))) return false;
    card_judgement j;
    judge_user_card(seat, card, &j);
    if (!make_engine_comment(word, j, card, &comment)) return false;
  }
  return run_tutor_comment(parent, comment);
}
