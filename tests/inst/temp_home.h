// A temporary home folder for the setup and uninstall tests: HOME, the
// desktop folder named in ~/.config/user-dirs.dirs, TMPDIR, the C locale,
// and an installation folder (with a blank in its name) holding a
// stand-in bridge program, the uninstaller, the readme and the settings.
#pragma once
#include <string>

class TempHome {
 public:
  TempHome();
  ~TempHome();
  const std::string& home() const { return home_; }
  const std::string& install() const { return install_; }
  std::string desktop() const { return home_ + "/Schreibtisch"; }
  std::string applications() const { return home_ + "/.local/share/applications"; }
  void write(const std::string& path, const std::string& text, bool program = false) const;
  std::string read(const std::string& path) const;
  bool exists(const std::string& path) const;
  // The settings file of the installation (section [zdemo]).
  void settings(const std::string& lines) const;

 private:
  std::string home_, install_;
};
