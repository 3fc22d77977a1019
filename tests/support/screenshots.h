// Where the window tests leave their pictures: below the build folder (the
// parent of the staged tree), whatever the test's current folder.
#pragma once
#include <sys/stat.h>
#include <string>

inline std::string shot_dir() {
  std::string build = ZB_ROOT_PATH;
  build = build.substr(0, build.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  return build + "/tests/screenshots";
}
