// What the configuration files call in card-play inference: play strength,
// lead and signal conventions, play parameters.
#pragma once
#include "play/play_services.h"  // play_strength, get_play_strength

void set_play_strength(int side, const play_strength* record, char origin);
void parse_play_strength(int side, const char* text, int t_value, char origin);
char* format_play_strength(char* out, const play_strength* record, int form, char separator);
int parse_lead_conv(int side, int contract_kind, const char* codes);
int parse_signal_conv(int side, const char* codes);
void write_lead_conv_config(const char* key, char* out, bool all);
void write_signal_conv_config(const char* key, char* out, bool all);
void load_param_file(const char* name);
void set_one_param_value(int side, const char* name, int value);
