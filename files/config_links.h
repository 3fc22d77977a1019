// Game-core services that the configuration files call and that have no
// header on this branch yet (play delay, scoring, match table).
#pragma once

void set_play_delay(int value, char mode);
int get_play_delay(bool* locked);

void set_scoring_kind(int kind, char origin);
int get_scoring_kind();
int get_initial_scoring_kind();
bool get_score_for_ew();
void set_score_for_ew(bool flag);

int count_boards_first_result();
