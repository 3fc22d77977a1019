// The bidding engine's keys: bid simulation, the rule language's memory and
// files, and each pair's bidding system.
#include "bidding/config_keys.h"

#include "bidding/config_services.h"
#include "core/fileutil.h"
#include "files/bidding_systems.h"

namespace {

int read_bidsimul(const ConfigLine& l, char origin) {
  int side = config_side_of_key(l.key[1]);
  if (side < 0) return 0;
  // The second letter tells the modes apart: "off" has 'f', "ext" has 'x', and "auto" or anything
  // else gives 0. Testing the first letter keeps an empty value from being read past its end.
  char c = l.value1[0] ? l.value1[1] : 0;
  set_bidsimul_mode(side, c == 'f' ? 1 : c == 'x' ? 2 : 0, origin);
  return 1;
}
void write_bidsimul(const char*, const ConfigWrite& to) {
  for (int side = 0; side < 2; side++) {
    int mode = get_bidsimul_mode(side);
    // Unless everything is wanted, only a side whose mode differs from its initial one is written,
    // which keeps defaults out of the output.
    if (to.mode == CONFIG_WRITE_ALL || mode != get_initial_bidsimul_mode(side))
      append_format(to.out, "bidsimul.%s = %s\n", config_side_name(side), get_bidsimul_mode_name(mode));
  }
}

// The comma operator runs the setter and then answers 1, the same answer read_bidsimul gives for
// an accepted line.
int read_max_vars(const ConfigLine& l, char) { return set_max_rule_vars(config_number(l.value1)), 1; }
int read_max_states(const ConfigLine& l, char) { return set_max_rule_states(config_number(l.value1)), 1; }
int read_bidrule_suffix(const ConfigLine& l, char) { return set_bidrule_suffix(l.value1, 0), 1; }
int read_lang_bidid(const ConfigLine& l, char) { return set_lang_bidid(l.value1[0]), 1; }

int read_bidding_system(const ConfigLine& l, char) {
  // The side is the third part of this key, after "conv" and "bidding", whereas bidsimul has it
  // second.
  int side = config_side_of_key(l.key[2]);
  if (side < 0) return 0;
  return load_pair_bidding_system(side, l.value1, false);
}
// The state file leaves the systems to DEFAULT.BRS.
void write_bidding_system(const char*, const ConfigWrite& to) {
  if (to.mode == CONFIG_WRITE_STATE)
    save_default_bidding_systems(true, true);
  else
    write_bidsys_config_lines("conv.bidding", to.out, to.mode == CONFIG_WRITE_ALL);
}

// Rows with a null writer are only read. "convention" shares its reader with "conv", so both
// spellings load a system but only "conv" is written back.
const ConfigKey kRows[] = {
    {"bidsimul", nullptr, read_bidsimul, write_bidsimul},
    {"memory", "vars", read_max_vars, nullptr},
    {"memory", "states", read_max_states, nullptr},
    {"memory", "bid_ids", accept_config_line, nullptr},
    {"directory", "bidrule_suffix", read_bidrule_suffix, nullptr},
    {"directory", "lang_bidid", read_lang_bidid, nullptr},
    {"conv", "bidding", read_bidding_system, write_bidding_system},
    {"convention", "bidding", read_bidding_system, nullptr},
};

}  // namespace

const ConfigKeyTable bidding_config_keys = make_config_key_table(kRows);
