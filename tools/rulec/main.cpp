// rulec: compiles a bidding system's rule sources into the program's rule files.
#include <cstdio>
#include <string>

#include "tools/rulec/rule_compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: rulec SOURCE-FOLDER OUTPUT-FOLDER\n");
    return 2;
  }
  rule_output out;
  std::string error;
  if (!compile_rules(folder_reader(argv[1]), &out, &error)) {
    fprintf(stderr, "%s/%s\n", argv[1], error.c_str());
    return 1;
  }
  if (!write_rule_files(out, argv[2], &error)) {
    fprintf(stderr, "rulec: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
