// The program's version text, written into the header of every file the
// program writes (configuration, score sheets, deal files, filters).
#pragma once

inline constexpr char PROGRAM_VERSION[] = "17.1";
