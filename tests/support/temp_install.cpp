/*
 * Gives a test an installation folder of its own under /tmp, registered through set_install_dir
 * and deleted with its content by the destructor. Relative paths in the other methods are resolved
 * below that folder.
 */
#include "tests/support/temp_install.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/fileutil.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;

TempInstall::TempInstall() {
  char pattern[] = "/tmp/zb-test-XXXXXX";
  // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
  dir_ = mkdtemp(pattern);
  set_install_dir(dir_.c_str());
}

TempInstall::~TempInstall() {
  // With an error code remove_all reports failure without throwing, which would end the program in
  // a destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TempInstall::write(const std::string& relative, const std::string& content) const {
  fs::path p = fs::path(dir_) / relative;
  // An ofstream creates no folders.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string TempInstall::read(const std::string& relative) const {
  return read_file((fs::path(dir_) / relative).string());
}

bool TempInstall::exists(const std::string& relative) const {
  return fs::exists(fs::path(dir_) / relative);
}

void TempInstall::install_sample_rules() const {
  for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
    write(std::string("BIDRULE/CMP/") + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
}

void TempInstall::copy_staged(const std::string& relative) const {
  fs::path to = fs::path(dir_) / relative;
  fs::create_directories(to.parent_path());
  fs::copy(fs::path(ZB_ROOT_PATH) / relative, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
