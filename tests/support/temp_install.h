// A temporary installation folder for one test; removed afterwards.
#pragma once
#include <string>

class TempInstall {
 public:
  TempInstall();
  ~TempInstall();
  const std::string& dir() const { return dir_; }
  // Writes a file below the folder (creating parent folders).
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // The sample bidding system's compiled rules from the staged tree, for
  // tests that start the real bidding engine.
  void install_sample_rules() const;
  // A file or folder of the staged tree, copied to the same place below this
  // folder, for tests that need its pictures or templates: the staged tree
  // itself stays as staging wrote it.
  void copy_staged(const std::string& relative) const;

 private:
  std::string dir_;
};
