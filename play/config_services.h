// What the configuration files call in card-play inference: play strength,
// lead and signal conventions, play parameters.
#pragma once

struct PlayStrength {
  int deals;
  int c, q, r, t;
  int reserved;
};

// letter 'I' the initial record, any other the current one.
const PlayStrength* get_play_strength(int side, char letter);
void set_play_strength(int side, const PlayStrength* record, char origin);
void parse_play_strength(int side, const char* text, int t_value, char origin);
char* format_play_strength(char* out, const PlayStrength* record, int form, char separator);
int parse_lead_conv(int side, int contract_kind, const char* codes);
int parse_signal_conv(int side, const char* codes);
void write_lead_conv_config(const char* key, char* out, bool all);
void write_signal_conv_config(const char* key, char* out, bool all);
void load_param_file(const char* name);
void set_one_param_value(int side, const char* name, int value);
