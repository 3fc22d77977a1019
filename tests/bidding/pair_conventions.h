// Both pairs on the conventions of a system file's text, as the engine reads
// them from the file itself.
#pragma once

#include <cstdio>
#include <string>

#include "bidding/config_services.h"

inline void play_conventions_both_pairs(const std::string& lines) {
  for (int pair = 0; pair < 2; pair++) {
    FILE* f = tmpfile();
    fputs(lines.c_str(), f);
    rewind(f);
    make_convention(pair, f);
    fclose(f);
  }
}
