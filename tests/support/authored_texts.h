// The authored (UTF-8) texts of the six languages, as the tests compare the
// program's 8-bit texts with them: the catalogue by number and the built-in
// texts.
#pragma once
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// ZT-S-<letter>.INP: number -> text with its escapes resolved.
inline std::map<int, std::string> authored_catalogue(char letter) {
  std::map<int, std::string> texts;
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/STRINGS/ZT-S-" + letter + ".INP");
  for (std::string line; std::getline(in, line);) {
    size_t open = line.find(",\"");
    if (line.empty() || line[0] == '#' || open == std::string::npos || line.back() != '"') continue;
    std::string text;
    for (size_t i = open + 2; i + 1 < line.size(); i++) {
      if (line[i] == '\\' && i + 2 < line.size()) {
        char c = line[++i];
        text += c == 'n' ? '\n' : c;
      } else {
        text += line[i];
      }
    }
    texts[std::stoi(line.substr(0, open))] = text;
  }
  return texts;
}

// fixed-texts.tsv, one language (0 English .. 5 Polish): number -> text;
// numbers whose cell is empty (English shown) are left out.
inline std::map<int, std::string> authored_fixed_texts(int language) {
  std::map<int, std::string> texts;
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/STRINGS/fixed-texts.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream cells(line);
    std::string cell, number;
    std::getline(cells, number, '\t');
    for (int i = 0; i <= language && std::getline(cells, cell, '\t'); i++) {
    }
    if (!cell.empty()) texts[std::stoi(number)] = cell;
  }
  return texts;
}
