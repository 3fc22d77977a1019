// The two preference flag words and their defaults.
#include "core/preferences.h"

namespace {

uint32_t flags[2] = {PREF_FLAGS1_START, PREF_FLAGS2_START};
// A snapshot that set_pref_flag leaves alone, so current flags can differ from their defaults.
uint32_t defaults[2] = {PREF_FLAGS1_START, PREF_FLAGS2_START};

}  // namespace

// Only the lowest bit of word counts, so 2 reads word 0. With several bits in the mask, one set
// bit is enough for true.
bool is_pref_flag(int word, uint32_t bit) { return (flags[word & 1] & bit) != 0; }

void set_pref_flag(int word, uint32_t bit, bool on) {
  if (on)
    flags[word & 1] |= bit;
  else
    flags[word & 1] &= ~bit;
}

uint32_t get_pref_flags(int word) { return flags[word & 1]; }

void take_pref_flag_defaults() {
  defaults[0] = flags[0];
  defaults[1] = flags[1];
}

bool is_default_pref_flag(int word, uint32_t bit) { return (defaults[word & 1] & bit) != 0; }

void reset_pref_flags() {
  flags[0] = defaults[0] = PREF_FLAGS1_START;
  flags[1] = defaults[1] = PREF_FLAGS2_START;
}
