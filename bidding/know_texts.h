// Knowledge texts: the trace of a knowledge record in the log channels and
// the short range texts of the bid information.
#pragma once
#include "bidding/know_types.h"

void log_player_know(int channel, const player_know* record);
void log_open_ovc_info(int channel, const open_ovc_info* info);
// Appends the range text of up to three parts (values in tenths) to out.
void format_range_text(bool has_min, int min, bool has_exp, int exp, bool has_max, int max, char* out, int size);
// Points text of the values the call at index k stated (k = 0: all values):
// 8 points, 4 total points, the suit for a suit text, 255 nothing.
int format_points_text(char* out, int size, int strain, const player_know* record, int k, int kind);
// Length, card, control and stopper text of one suit; true when written.
bool format_suit_text(char* out, int size, int suit, const player_know* record, int k, bool lengths_only);
