// Grading of the user's card and claim in the analysis replay.
#pragma once

// Grades a user's card (1 fine, 4, 5); the engine's card and a comment (at
// most 320 bytes with its zero) through the outputs. GRADE_NOT_GRADED when
// the engine holds no analysis of the position (the comment says so).
int check_user_card(int card, int* engine_card, char* comment);
// Grades a claim of the declaring side's tricks: 1 right, 5 wrong, or
// GRADE_NOT_GRADED.
int check_user_claim(int tricks, char* comment);
const int GRADE_NOT_GRADED = -1;
// The comment of a card or claim that was not graded.
const char* get_not_graded_text();
