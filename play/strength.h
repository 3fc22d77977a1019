// Play strength of each side: deals per card decision, search depth, deep
// share, algorithm r and budget adaptation; the limits derived from it, the
// search limits of one analysis and the declarer's score by tricks.
#pragma once
#include <cstdint>
#include "play/config_services.h"

// The most deals one decision of the side may reach (3 x deals), and the
// larger of both sides' limits (90 before any strength is stored).
int get_strength_3n_limit(int side);
int get_largest_3n_limit();

// Both sides back to the strength of the program's start (the tests).
void reset_play_strength();

// The stored check of the user's card (player 255 = invalid); every change of
// strength or conventions invalidates it.
void reset_user_play_info();
int get_user_play_info_player();
void set_user_play_info_player(int seat);

// Search limits of one analysis for the side at the trick; change is the
// depth change, deep the deep-analysis flag, sees_all_hands 1 when the seat
// analyses with all hands open.
void set_analysis_budget(int side, int trick, int change, int deep, int sees_all_hands);
// The same for a contract other than the one in play (a simulated deal's).
void set_contract_analysis_budget(int side, int level, int strain, int trick, int change, int deep,
                                  int sees_all_hands);

// Declarer's scores for 0..13 tricks, set at the play set-up; outside 0..13
// the score is extended by the step at the nearer end.
void set_tricks_scores(const int32_t scores[14]);
int get_tricks_score(int tricks);
