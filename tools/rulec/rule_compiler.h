// The bidding-rule compiler: rule sources in the notation of README.md in,
// the compiled rule files of the program out.
#pragma once
#include <functional>
#include <string>

// Display-text languages, in the order of the files bas.ide .. bas.idp.
const char kTextLetters[] = "edfiap";

struct rule_output {
  std::string rl;        // bas.rl
  std::string bico;      // bico.rl
  std::string idx;       // bas.idx
  std::string texts[6];  // bas.ide, bas.idd, bas.idf, bas.idi, bas.ida, bas.idp
};

// Reads a source by the name it is included under ("bas" for the main file,
// "bico" for the conventions); false when there is none.
using source_reader = std::function<bool(const std::string& name, std::string* text)>;

// Compiles the conventions source "bico" (when the reader has one) and the main
// source "bas" with its includes. On failure the error is "file:line: message".
bool compile_rules(const source_reader& read, rule_output* out, std::string* error);

// A reader for the files <dir>/<name>.rul.
source_reader folder_reader(const std::string& dir);

// Writes bas.idx, bas.id<letter>, bas.rl and bico.rl into dir through
// temporary files renamed on success.
bool write_rule_files(const rule_output& out, const std::string& dir, std::string* error);
