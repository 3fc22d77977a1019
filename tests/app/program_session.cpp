/*
 * Runs a program as a child process and works it from outside, as a user at the screen would. The
 * constructor forks and execs it, then opens the test's own X connection, through which windows
 * are found by title prefix and sent focus, pointer moves and close requests. The process id and
 * that connection are the state a session's methods share, and ending the child sets the id back
 * to -1. Temporary copies of the staged tree give the program a folder it may write to, and the
 * remaining helpers grab, save and compare screen pixels.
 */
#include "tests/app/program_session.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/application.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"

namespace {

// The installation tree as staging wrote it; the tests only read it.
const std::string STAGED = ZB_ROOT_PATH;

// Searches depth first, a window before its children, and stops at the first title that matches.
// Whether that window is mapped is left to the caller.
Window find_named(Display* d, Window w, const char* prefix) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = strncmp(name, prefix, strlen(prefix)) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window result = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !result; i++) result = find_named(d, children[i], prefix);
    if (children) XFree(children);
  }
  return result;
}

// The names of the viewable named windows under w, joined by " | ".
void add_viewable_names(Display* d, Window w, std::string* out) {
  char* name = nullptr;
  XWindowAttributes a;
  if (XFetchName(d, w, &name) && name) {
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) *out += (out->empty() ? "" : " | ") + std::string(name);
    XFree(name);
  }
  // The children are walked even when this window is unnamed or unmapped, since titled windows may
  // sit below untitled ones.
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; i++) add_viewable_names(d, children[i], out);
    if (children) XFree(children);
  }
}

}  // namespace

std::string ProgramSession::Titles() const {
  std::string names;
  if (display_) add_viewable_names(display_, DefaultRootWindow(display_), &names);
  return names;
}

ProgramSession::ProgramSession(const std::vector<std::string>& args, const std::string& err_path,
                               const std::string& program) {
  owl::platform_init_for_tests();
  std::vector<std::string> line{program.empty() ? installation_root() + "/zbridge" : program};
  line.insert(line.end(), args.begin(), args.end());
  pid_ = fork();
  // The child leaves only through execv or _exit. A plain exit would run the static destructors
  // inherited from the test, and the one in installation_root() would delete the tree the test
  // still uses.
  if (pid_ == 0) {
    if (!err_path.empty() && !freopen(err_path.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Opened after the fork, so the child does not inherit the connection's socket.
  display_ = XOpenDisplay(nullptr);
}

ProgramSession::~ProgramSession() {
  Stop();
  if (display_) XCloseDisplay(display_);
}

ScreenWindow find_screen_window(Display* display, const char* prefix) {
  ScreenWindow f;
  if (!display) return f;
  Window w = find_named(display, DefaultRootWindow(display), prefix);
  XWindowAttributes a;
  if (!w || !XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return f;
  Window child;
  // The attributes give a position relative to the parent window, so the window's own origin is
  // translated to the root to get screen coordinates.
  XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &f.x, &f.y, &child);
  f.window = w;
  f.w = a.width;
  f.h = a.height;
  return f;
}

std::string installation_root() {
  // The program writes its state, logs and temporary files below its own
  // folder, and tests add deal and rule files there: one copy of the staged
  // tree serves the whole test program, so that the staged tree stays as
  // staging wrote it.
  static const InstallationCopy copy;
  return copy.dir();
}

std::string read_text_file(const std::string& path) { return read_file(path); }

// A folder that cannot be opened gives an empty list. The names come in readdir's order, which is
// not sorted.
std::vector<std::string> files_in_folder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

ScreenWindow ProgramSession::Find(const char* prefix) const { return find_screen_window(display_, prefix); }

// Looks at least once, even with ms at 0.
ScreenWindow ProgramSession::WaitFor(const char* prefix, int ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    ScreenWindow f = Find(prefix);
    if (f || std::chrono::steady_clock::now() >= end) return f;
    owl::pump_for(50);
  }
}

int pass_until_the_bidding_box_closes(const ProgramSession& program, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int turns = 0;
  while (std::chrono::steady_clock::now() < end) {
    // "Bid it" at dialog units 6, 62, 50 x 14 of the check's 240 x 82.
    if (ScreenWindow check = program.Find("Call check")) {
      // The button's centre is 6 + 50/2 = 31 across and 62 + 14/2 = 69 down. Multiplying before
      // dividing keeps the integer scaling exact: a check 480 pixels wide is clicked at 480 * 31 /
      // 240 = 62.
      click_screen(check.x + check.w * 31 / 240, check.y + check.h * 69 / 82);
      owl::pump_for(1000);
      // Answering a check is not counted as a turn.
      continue;
    }
    // A box that is gone for two seconds is closed for good.
    ScreenWindow box = program.WaitFor("Bidding box", 2000);
    if (!box) break;
    // Pass at dialog units 1, 108, 34 x 14 of the box's 108 x 173.
    int x = box.x + box.w * 18 / 108, y = box.y + box.h * 115 / 173;
    click_screen(x, y);
    owl::pump_for(700);
    click_screen(x, y);
    owl::pump_for(1500);
    turns++;
  }
  return turns;
}

void ProgramSession::MovePointer(int x, int y) const {
  if (!display_) return;
  XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
  // Xlib buffers requests, so without the flush the move could stay unsent during the wait.
  XFlush(display_);
  owl::pump_for(50);
}

void ProgramSession::Focus(const ScreenWindow& w) const {
  if (!display_ || !w) return;
  XSetInputFocus(display_, w.window, RevertToPointerRoot, CurrentTime);
  XFlush(display_);
  owl::pump_for(50);
}

// Sends the WM_DELETE_WINDOW message of the WM_PROTOCOLS convention, which asks the program to
// close the window itself, so its own closing code runs. It does not wait; WaitForExit does.
void ProgramSession::RequestClose(const ScreenWindow& w) const {
  if (!display_ || !w) return;
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.window;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(display_, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w.window, False, NoEventMask, &e);
  XFlush(display_);
}

// Polls every 20 ms, so 10000 ms allows about 500 looks. After a kill the second waitpid blocks
// until the child is reaped, and status then shows the signal.
bool ProgramSession::WaitForExit(int ms, int* status) {
  if (pid_ <= 0) return false;
  pid_t done = 0;
  for (int waited = 0; done == 0 && waited < ms; waited += 20) {
    done = waitpid(pid_, status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, status, 0);
  }
  // The process is reaped and its id may be reused, so forgetting it keeps a later Stop or the
  // destructor from signalling a stranger.
  pid_ = -1;
  return done != 0;
}

void ProgramSession::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  WaitForExit(5000, &status);
}

// dir() stays empty when the folder cannot be made or a copying step fails, which callers can test
// for. The find step deletes the B-*.CFB files directly in CONFIG except B-INIT.CFB.
InstallationCopy::InstallationCopy() {
  char pattern[] = "/tmp/zb-install-XXXXXX";
  if (!mkdtemp(pattern)) return;
  dir_ = pattern;
  std::string copy = "cp -r " + STAGED + "/. " + dir_ + " && find " + dir_ +
                     "/CONFIG -maxdepth 1 -name 'B-*.CFB' ! -name B-INIT.CFB -delete && rm -rf " + dir_ +
                     "/DATA/LOG " + dir_ + "/DATA/*-MATCHES";
  if (system(copy.c_str()) != 0) dir_.clear();
}

InstallationCopy::~InstallationCopy() {
  if (!dir_.empty() && system(("rm -rf " + dir_).c_str()) != 0) perror(dir_.c_str());
}

void InstallationCopy::AddConfig(const std::string& file, const std::string& lines) const {
  // The temporary stream closes at the end of the statement, so the lines are written out before
  // the caller goes on.
  std::ofstream(dir_ + "/CONFIG/" + file, std::ios::app) << lines;
}

std::string build_folder() { return STAGED.substr(0, STAGED.rfind('/')); }

std::string save_screenshot(const std::string& name, int x, int y, int w, int h) {
  std::string build = build_folder();
  // mkdir makes one level at a time, so the parent comes first. Its result is ignored because the
  // folder usually exists already.
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  rgb_picture p;
  p.width = w;
  p.height = h;
  p.rgb = grab_screen_rgb(x, y, w, h);
  std::string path = build + "/tests/screenshots/" + name;
  return !p.rgb.empty() && p.SavePng(path) ? path : "";
}

// Rows run from y0 up to but not including y1. A picture too short for the band counts as not
// varied: 400 pixels wide with y1 at 30 needs 36000 bytes.
bool rows_varied(const std::vector<unsigned char>& rgb, int w, int y0, int y1) {
  if (rgb.size() < (size_t)(3 * w * y1)) return false;
  // Comparing with the band's first pixel is enough, because two colours in the band mean at least
  // one pixel differs from it.
  const unsigned char* first = &rgb[3 * (y0 * w)];
  for (int y = y0; y < y1; y++)
    for (int x = 0; x < w; x++)
      if (memcmp(&rgb[3 * (y * w + x)], first, 3) != 0) return true;
  return false;
}
