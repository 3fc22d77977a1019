/*
 * Builds the title and body of the warning about a user's call and splits a body into the lines to
 * show. A lesson's verdict and comment or the engine's grade and criticism fill the same record.
 * Both builders return false and leave the record untouched when no warning is due, so callers
 * must test the result before reading it. Line feeds in the body are what the splitting goes by.
 */
#include "biddingui/call_warning.h"

#include <cstdio>
#include <cstring>

#include "core/letters.h"
#include "core/texts.h"

namespace {
const int TEXT_DIFFERENT = 289, TEXT_DOUBTFUL = 290;

// The words of the lesson's warning: German, and English for every other language.
struct lesson_words {
  const char* comment;
  const char* no_comment;
  // The parts of the title before and after the call's name.
  const char* not_recommended[2];
  const char* not_recommended_body;
  const char* bad_bid_body;
};
const lesson_words kEnglish = {"Comment of the tutor to ", "No comment of the tutor to ",
                               {"The bid ", " is not the recommended bid."},
                               "(This does not imply a statement\n if it describes the hand acceptably.)\n",
                               "(probably a bad bid)\n"};
const lesson_words kGerman = {"Kommentar des Trainers zu ", "Kein Kommentar des Trainers zu ",
                              {"Das Gebot ", " ist nicht das empfohlene Gebot."},
                              "(Das beinhaltet keine Aussage,\n ob es die Hand noch akzeptabel beschreibt.)\n",
                              "(wahrscheinlich ein schlechtes Gebot)\n"};
}  // namespace

bool make_lesson_call_warning(int verdict, const char* comment, int call, int language, call_warning* out) {
  if (verdict == VERDICT_OK || verdict == VERDICT_OK2) return false;
  const lesson_words& w = language == LANG_GERMAN ? kGerman : kEnglish;
  // Of the verdicts that warn, only these two let the user keep the call.
  out->ok_allowed = verdict == VERDICT_WARNING || verdict == VERDICT_DIFFERENT;
  const char* name = get_call_text(call, 'g');
  // A comment from the lesson takes precedence over the standard sentences, whatever the verdict.
  if (comment && comment[0]) {
    snprintf(out->title, sizeof out->title, "%s%s :", w.comment, name);
    snprintf(out->body, sizeof out->body, "%s", comment);
  } else if (verdict == VERDICT_DIFFERENT) {
    snprintf(out->title, sizeof out->title, "%s%s%s", w.not_recommended[0], name, w.not_recommended[1]);
    snprintf(out->body, sizeof out->body, "%s", w.not_recommended_body);
  } else {
    snprintf(out->title, sizeof out->title, "%s%s :", w.no_comment, name);
    snprintf(out->body, sizeof out->body, "%s", w.bad_bid_body);
  }
  return true;
}

bool make_engine_call_warning(int grade, const char* criticism, int call, call_warning* out) {
  // Grade 2 has a fixed title, from 3 on the title names the call, and lower grades give no
  // warning.
  if (grade == 2)
    snprintf(out->title, sizeof out->title, "%s", get_text_by_id(TEXT_DIFFERENT));
  else if (grade >= 3)
    snprintf(out->title, sizeof out->title, "%s%s :", get_text_by_id(TEXT_DOUBTFUL), get_call_text(call, 'g'));
  else
    return false;
  out->ok_allowed = true;
  // The warning shows only lines ended by a line feed; the engine's criticism
  // ends its last line without one, so it gets one here.
  const char* text = criticism ? criticism : "";
  size_t n = strlen(text);
  // An empty criticism stays empty, so that no blank line is added for it.
  snprintf(out->body, sizeof out->body, "%s%s", text, n > 0 && text[n - 1] != '\n' ? "\n" : "");
  return true;
}

void split_warning_body(const char* body, char lines[3][CALL_WARNING_TEXT]) {
  // All lines are emptied first, because the loop below returns early when the body has fewer than
  // three.
  for (int i = 0; i < 3; i++) lines[i][0] = 0;
  const char* p = body ? body : "";
  for (int i = 0; i < 3; i++) {
    const char* end = strchr(p, '\n');
    // For "a", a line feed and "b", the first line becomes "a" and the "b" is dropped.
    if (!end) return;
    size_t n = (size_t)(end - p);
    // A long line is cut to 399 characters to leave room for the zero; p still moves past the
    // whole line, so the next one starts in the right place.
    if (n >= CALL_WARNING_TEXT) n = CALL_WARNING_TEXT - 1;
    memcpy(lines[i], p, n);
    lines[i][n] = 0;
    p = end + 1;
  }
}
