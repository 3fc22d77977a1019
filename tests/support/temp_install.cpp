#include "tests/support/temp_install.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fileutil.h"

namespace fs = std::filesystem;

TempInstall::TempInstall() {
  char pattern[] = "/tmp/zb-test-XXXXXX";
  dir_ = mkdtemp(pattern);
  set_install_dir(dir_.c_str());
}

TempInstall::~TempInstall() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TempInstall::write(const std::string& relative, const std::string& content) const {
  fs::path p = fs::path(dir_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string TempInstall::read(const std::string& relative) const {
  std::ifstream in(fs::path(dir_) / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempInstall::exists(const std::string& relative) const {
  return fs::exists(fs::path(dir_) / relative);
}

void TempInstall::install_sample_rules() const {
  for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"}) {
    std::ifstream in(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    write(std::string("BIDRULE/CMP/") + f, text.str());
  }
}
