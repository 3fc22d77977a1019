// Stand-in for card-play inference as the configuration reaches it: play
// strength per side and convention codes kept as text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/config_services.h"
#include "tests/fakes/fake_journal.h"

namespace {
PlayStrength current[2] = {{40, 18, 10, 10, 9, 0}, {40, 18, 10, 10, 9, 0}};
PlayStrength initial[2] = {{40, 18, 10, 10, 9, 0}, {40, 18, 10, 10, 9, 0}};
std::string lead_codes[2][2], signal_codes[2];
}  // namespace

const PlayStrength* get_play_strength(int side, char letter) {
  return letter == 'I' ? &initial[side & 1] : &current[side & 1];
}
void set_play_strength(int side, const PlayStrength* record, char origin) {
  current[side & 1] = *record;
  if (origin == 'I') initial[side & 1] = *record;
}
void parse_play_strength(int side, const char* text, int t_value, char origin) {
  PlayStrength r = {atoi(text), 18, 10, 10, t_value, 0};
  const char* c = strchr(text, 'c');
  if (c) r.c = atoi(c + 1);
  set_play_strength(side, &r, origin);
}
char* format_play_strength(char* out, const PlayStrength* r, int, char separator) {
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
