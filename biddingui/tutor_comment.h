// The tutor's comment on a card the human chose: in a lesson the comment of
// the lesson's instruction, otherwise the engine's judgement when the user
// asked for card warnings. The answer decides whether the card is laid.
#pragma once
#include <cstdint>

namespace owl {
class TWindow;
}
struct card_judgement;

const int TUTOR_LINE_SIZE = 128;

struct tutor_comment {
  bool ok_allowed;  // the card may be played anyway
  char heading[TUTOR_LINE_SIZE];
  char lines[3][TUTOR_LINE_SIZE];
};

// Lesson classifications of a card.
enum TutorClass { CLASS_OK = 1, CLASS_OK2 = 2, CLASS_WARNING = 3, CLASS_WRONG = 4, CLASS_NOT_LISTED = 7 };

// The card as "\s" with suit and rank letters of the interface language.
void format_tutor_card(int card, char out[12]);
// A lesson's comment; false when the card goes ahead without a word.
bool make_lesson_comment(int classification, int default_classification, int card, const char* text,
                         tutor_comment* out);
// The engine's warning under the preference word's warn flags; false when
// there is nothing to say.
bool make_engine_comment(uint32_t pref_word, const card_judgement& judgement, int card, tutor_comment* out);

// False: lay the card; true: take it back (the hint button also asks the
// main window for a hint).
bool show_tutor_comment(owl::TWindow* parent, int seat, int card);
// Shows a made comment and answers as show_tutor_comment.
bool run_tutor_comment(owl::TWindow* parent, const tutor_comment& comment);
