// Card-play inference's keys: play strength, lead and signal conventions,
// play parameters, the threads a decision analyses on.
#include "play/config_keys.h"

#include <cstring>

#include "core/fileutil.h"
#include "core/worker_pool.h"
#include "play/config_services.h"

namespace {

// Gives an empty string when the side has no such record, so two missing records compare equal in
// write_strength.
std::string strength_text(int side, char letter) {
  char buffer[128] = {0};
  const play_strength* record = get_play_strength(side, letter);
  if (!record) return std::string();
  return format_play_strength(buffer, record, 1, ',');
}

// One value is handed to the text parser with 9 as its t_value. Two values are read as numbers and
// fill the first two fields, with -1 in the next two and the same 9. A bad side gives 0, but the
// text parser returns nothing, so its failures don't show in the result.
int read_strength(const ConfigLine& l, char origin) {
  int side = config_side_of_key(l.key[1]);
  if (side < 0) return 0;
  if (!l.value2[0]) {
    parse_play_strength(side, l.value1, 9, origin);
  } else {
    play_strength record = {config_number(l.value1), config_number(l.value2), -1, -1, 9, 0};
    set_play_strength(side, &record, origin);
  }
  return 1;
}
void write_strength(const char*, const ConfigWrite& to) {
  for (int side = 0; side < 2; side++) {
    std::string current = strength_text(side, 'U');
    // Compares formatted texts, not records, so a change the format doesn't show is not written
    // unless all keys are asked for.
    if (to.mode == CONFIG_WRITE_ALL || current != strength_text(side, 'I'))
      append_format(to.out, "strength.%s = %s\n", config_side_name(side), current.c_str());
  }
}

// conv.lead.<side>[.S|.N]: without the kind the codes are for both.
int read_lead(const ConfigLine& l, char) {
  int side = config_side_of_key(l.key[2]);
  if (side < 0) return 0;
  const char* kind = config_key_or_null(l, 3);
  // Kind 0 goes first, and a failure there leaves kind 1 unparsed.
  if (!kind) return parse_lead_conv(side, 0, l.value1) && parse_lead_conv(side, 1, l.value1) ? 1 : 0;
  if (kind[0] != 'S' && kind[0] != 'N') return 0;
  return parse_lead_conv(side, kind[0] == 'N' ? 1 : 0, l.value1) ? 1 : 0;
}
void write_lead(const char*, const ConfigWrite& to) {
  char buffer[3000] = {0};
  write_lead_conv_config("conv.lead", buffer, to.mode == CONFIG_WRITE_ALL);
  *to.out += buffer;
}

int read_signals(const ConfigLine& l, char) {
  int side = config_side_of_key(l.key[2]);
  if (side < 0) return 0;
  return parse_signal_conv(side, l.value1) ? 1 : 0;
}
void write_signals(const char*, const ConfigWrite& to) {
  char buffer[3000] = {0};
  write_signal_conv_config("conv.signals", buffer, to.mode == CONFIG_WRITE_ALL);
  *to.out += buffer;
}

// parameter.F... = file, parameter.N.<name> / parameter.E.<name> = value.
int read_parameter(const ConfigLine& l, char) {
  const char* key = l.key[1];
  // Tested before the side because a file key needs neither side nor name. The loader returns
  // nothing, so the line counts as read either way.
  if (key[0] == 'F') return load_param_file(l.value1), 1;
  int side = strcmp(key, "N") == 0 ? 0 : strcmp(key, "E") == 0 ? 1 : -1;
  const char* name = config_key_or_null(l, 2);
  if (side < 0 || !name) return 0;
  set_one_param_value(side, name, config_number(l.value1));
  return 1;
}

// threads = N: the most threads a card or call analyses on (0: every core).
int read_threads(const ConfigLine& l, char) {
  set_worker_cap(config_number(l.value1));
  return 1;
}
void write_threads(const char*, const ConfigWrite& to) {
  // A cap of 0 is the default and is left out of a partial write.
  if (to.mode == CONFIG_WRITE_ALL || get_worker_cap() != 0)
    append_format(to.out, "threads = %d\n", get_worker_cap());
}

// Both "convention" rows share the "conv" readers but have no writer, so codes read under either
// name are written once, as "conv". "parameter" has no writer either.
const ConfigKey kRows[] = {
    {"strength", nullptr, read_strength, write_strength},
    {"conv", "lead", read_lead, write_lead},
    {"conv", "signals", read_signals, write_signals},
    {"convention", "lead", read_lead, nullptr},
    {"convention", "signals", read_signals, nullptr},
    {"parameter", nullptr, read_parameter, nullptr},
    {"threads", nullptr, read_threads, write_threads},
};

}  // namespace

const ConfigKeyTable play_config_keys = make_config_key_table(kRows);
