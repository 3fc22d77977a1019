// The warning about a human's call: the lesson's verdict and comment, or the
// bidding engine's grade and criticism, turned into the title and the body
// of the warning dialog. Plain C++ over the game core.
#pragma once
#include "files/lessons.h"  // the lesson verdicts

const int CALL_WARNING_TEXT = 400;

struct call_warning {
  bool ok_allowed;  // the call may be made anyway
  char title[160];
  char body[CALL_WARNING_TEXT];
};

// The lesson's prescription (comment may be null or empty); false when the
// call goes ahead without a word (verdicts 1 and 2).
bool make_lesson_call_warning(int verdict, const char* comment, int call, int language, call_warning* out);
// The engine's grade (1 as the engine's own call, 2 different, 3 and above
// doubtful) with its criticism; false when there is nothing to say.
bool make_engine_call_warning(int grade, const char* criticism, int call, call_warning* out);
// The body's first three lines, each ended by its line feed; a rest after
// the last line feed is not shown.
void split_warning_body(const char* body, char lines[3][CALL_WARNING_TEXT]);
