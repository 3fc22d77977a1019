// zbridge itself, started from the installation tree on the test's X server,
// and its windows found by their titles; screenshots of the screen.
#pragma once
#include <sys/types.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

// A viewable window on screen: its place in screen coordinates and size.
struct ScreenWindow {
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
  explicit operator bool() const { return window != 0; }
};

class ProgramSession {
 public:
  // Starts installation_root()/zbridge (or the program given) with the arguments; its
  // error output goes to the file err_path when one is given.
  explicit ProgramSession(const std::vector<std::string>& args = {}, const std::string& err_path = "",
                          const std::string& program = "");
  // Ends the program when it still runs.
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  bool Started() const { return pid_ > 0 && display_; }
  Display* display() const { return display_; }
  // The viewable window whose title starts with prefix; empty when none.
  ScreenWindow Find(const char* prefix) const;
  // The titles of the viewable windows on the display, joined by " | "
  // (what stood in the way when a test fails).
  std::string Titles() const;
  // Waits up to ms for it, keeping the test's own toolkit loop running.
  ScreenWindow WaitFor(const char* prefix, int ms) const;
  // Moves the pointer to a screen point.
  void MovePointer(int x, int y) const;
  // Gives the window the keyboard, as a window manager does on a click (the
  // test's X server runs none).
  void Focus(const ScreenWindow& w) const;
  // The window manager's close request (the frame's close box).
  void RequestClose(const ScreenWindow& w) const;
  // Waits up to ms for the program's end; false when it did not end (it is
  // killed then). status receives the wait status.
  bool WaitForExit(int ms, int* status);
  // Ends the program: a termination request, then a kill.
  void Stop();

 private:
  pid_t pid_ = -1;
  Display* display_ = nullptr;
};

// A copy of the installation tree in a folder of its own, with only its base
// configuration (no state, logs or saved tables of other runs); removed at
// the end.
class InstallationCopy {
 public:
  InstallationCopy();
  ~InstallationCopy();
  InstallationCopy(const InstallationCopy&) = delete;
  InstallationCopy& operator=(const InstallationCopy&) = delete;
  const std::string& dir() const { return dir_; }
  std::string program() const { return dir_ + "/zbridge"; }
  // Appends the lines to the named file of the copy's CONFIG folder.
  void AddConfig(const std::string& file, const std::string& lines) const;

 private:
  std::string dir_;
};

// South's passes on the bidding box until the box is closed for two seconds
// or ms run out: the Pass button clicked twice per turn, and a call check
// the pass brings answered with "Bid it". The engines' calls take their time
// on a loaded machine, so the bound is one of time, not of turns. Returns
// the turns.
int pass_until_the_bidding_box_closes(const ProgramSession& program, int ms);

// The viewable window on the display whose title starts with prefix.
ScreenWindow find_screen_window(Display* display, const char* prefix);
// The whole text of a file ("" when it cannot be read).
std::string read_text_file(const std::string& path);
// The names of a folder's files, without "." and "..".
std::vector<std::string> files_in_folder(const std::string& folder);
// The test program's own copy of the build's installation tree (made on first
// use, removed at the end); the program started without a path runs from it.
std::string installation_root();
// The folder of the build (the installation tree's parent).
std::string build_folder();
// RGB triples of the screen rectangle saved as <build>/tests/screenshots/name;
// the path, or "" when nothing could be grabbed or saved.
std::string save_screenshot(const std::string& name, int x, int y, int w, int h);
// Whether a band of rows of an RGB picture w pixels wide shows more than one colour.
bool rows_varied(const std::vector<unsigned char>& rgb, int w, int y0, int y1);
