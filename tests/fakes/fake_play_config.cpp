// Stand-in for card-play inference as the configuration and the game log's
// settings lines reach it: play strength per side, convention codes kept as
// text, fixed settings texts. Tests that link the engine library get the
// real ones.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/config_services.h"
#include "play/play_services.h"
#include "tests/fakes/fake_journal.h"

namespace {
// Index 0 is N/S and 1 is E/W. Both records start equal, so a test sees a difference between
// current and initial only after a change whose origin is not 'I'.
play_strength current[2] = {{40, 18, 10, 10, 9, 0}, {40, 18, 10, 10, 9, 0}};
play_strength initial[2] = {{40, 18, 10, 10, 9, 0}, {40, 18, 10, 10, 9, 0}};
std::string lead_codes[2][2], signal_codes[2];
}  // namespace

// Answers a pointer to the live record, not a copy, so a later set_play_strength for that side
// changes what the caller sees.
const play_strength* get_play_strength(int side, char letter) {
  return letter == 'I' ? &initial[side & 1] : &current[side & 1];
}
// Origin 'I' sets both records; with another origin the initial one keeps its value, so it can
// still be read with letter 'I'.
void set_play_strength(int side, const play_strength* record, char origin) {
  current[side & 1] = *record;
  if (origin == 'I') initial[side & 1] = *record;
}
// For "60c25" atoi stops at the 'c' and gives 60, then the number after the 'c' gives 25. Without
// a 'c' the preset values stay as they are.
void parse_play_strength(int side, const char* text, int t_value, char origin) {
  play_strength r = {atoi(text), 18, 10, 10, t_value, 0};
  const char* c = strchr(text, 'c');
  if (c) r.c = atoi(c + 1);
  set_play_strength(side, &r, origin);
}
// With separator ' ' the values 60 and 25 give "60 c25", which parse_play_strength reads back. The
// write has no bound, so out must be large enough.
char* format_play_strength(char* out, const play_strength* r, int, char separator) {
  sprintf(out, "%d%cc%d", r->deals, separator, r->c);
  return out;
}
int parse_lead_conv(int side, int kind, const char* codes) {
  lead_codes[side & 1][kind & 1] = codes;
  return 1;
}
int parse_signal_conv(int side, const char* codes) {
  signal_codes[side & 1] = codes;
  return 1;
}
// Appends at the end of out, which must therefore already hold a terminated string. Unless all is
// set, sides and kinds without stored codes are left out; with all they get the default text.
// Codes "X" for side 1, kind 0 and key "k" give "k.E/W.S = X".
void write_lead_conv_config(const char* key, char* out, bool all) {
  for (int side = 0; side < 2; side++)
    for (int kind = 0; kind < 2; kind++)
      if (all || !lead_codes[side][kind].empty())
        sprintf(out + strlen(out), "%s.%s.%c = %s\n", key, side ? "E/W" : "N/S", kind ? 'N' : 'S',
                lead_codes[side][kind].empty() ? "-hiA-lo2-ln4-lwN-3cH-" : lead_codes[side][kind].c_str());
}
void write_signal_conv_config(const char* key, char* out, bool all) {
  for (int side = 0; side < 2; side++)
    if (all || !signal_codes[side].empty())
      sprintf(out + strlen(out), "%s.%s = %s\n", key, side ? "E/W" : "N/S",
              signal_codes[side].empty() ? "-ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-" : signal_codes[side].c_str());
}
void load_param_file(const char* name) { fake_note("load_param_file %s", name); }
void set_one_param_value(int side, const char* name, int value) {
  fake_note("set_one_param_value %d %s %d", side, name, value);
}

// Settings-line texts and change flags (all set at the start, as a new game
// log asks for every settings line).
namespace {
int lead_conv_changed = 1, signal_conv_changed = 1, strength_changed = 1;
// Hands back the old value while storing the new one, so swapping in 0 reads and clears in one
// step: the first such call answers 1, the next 0.
int swap_flag(int* flag, int value) {
  int old = *flag;
  *flag = value;
  return old;
}
}  // namespace

// The text is fixed and does not follow what parse_lead_conv stored. The out buffer must hold
// PLAY_TEXT_SIZE bytes.
char* format_lead_conv(int side, int kind, char* out, int) {
  snprintf(out, PLAY_TEXT_SIZE, "%s %c: -hiA-lo2-ln4-lwN-3cH-", side ? "E/W" : "N/S", kind ? 'N' : 'S');
  return out;
}
char* format_signal_conv(int side, char* out, int) {
  snprintf(out, PLAY_TEXT_SIZE, "%s: -ldA-lwN-paA-pwN-dcC-maH-mcH-pcY-dsN-dnN-", side ? "E/W" : "N/S");
  return out;
}
const char* format_param_new() { return " Rnew N1 E0"; }
int print_changed_params(FILE* file, char prefix) {
  fprintf(file, "%cParams     : LEADSIM\n", prefix);
  return 1;
}
int swap_lead_conv_changed(int value) { return swap_flag(&lead_conv_changed, value); }
int swap_signal_conv_changed(int value) { return swap_flag(&signal_conv_changed, value); }
int swap_strength_changed(int value) { return swap_flag(&strength_changed, value); }
