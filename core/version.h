// The program's name, and its version text, which is written into the
// header of every file the program writes (configuration, score sheets,
// deal files, filters).
#pragma once

inline constexpr char PRODUCT_NAME[] = "Zentor Bridge";
inline constexpr char PROGRAM_VERSION[] = "17.1";
