// Reads a text table's data file (data/LIB/STRINGS/*.tsv: id and six
// languages, UTF-8, "\r\n" written as an escape) in the 8-bit form the
// programs compile in: Windows-1252, Polish Windows-1250.
#pragma once
#include <iconv.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

inline std::string to_code_page(const std::string& utf8, const char* code_page) {
  iconv_t cd = iconv_open(code_page, "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size(), out_left = out.size();
  char* o = &out[0];
  if (iconv(cd, &in, &in_left, &o, &out_left) == (size_t)-1) out = "<not convertible>";
  else out.resize(out.size() - out_left);
  iconv_close(cd);
  return out;
}

// id -> the six texts.
inline std::map<int, std::vector<std::string>> read_text_tsv(const std::string& name) {
  std::map<int, std::vector<std::string>> rows;
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/LIB/STRINGS/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    std::vector<std::string> texts;
    for (size_t i = 1; i < cells.size(); i++) {
      std::string t = cells[i];
      for (size_t p; (p = t.find("\\r\\n")) != std::string::npos;) t.replace(p, 4, "\r\n");
      texts.push_back(to_code_page(t, i == 6 ? "CP1250" : "CP1252"));
    }
    rows[std::stoi(cells[0])] = texts;
  }
  return rows;
}
