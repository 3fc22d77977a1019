// zbridge itself, started from the installation tree on the test's X
// server: its main frame with menu bar, main child and status bar, a board
// dealt, and a clean end when the frame is closed (the exit command's
// question and saving, TApp::CanClose).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/window_pictures.h"

namespace {

const std::string ROOT = ZB_ROOT_PATH;

struct Found {
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

// The top-level window whose name starts with the product name.
Window find_named(Display* d, Window w) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = strncmp(name, "Zentor Bridge", 13) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window result = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !result; i++) result = find_named(d, children[i]);
    if (children) XFree(children);
  }
  return result;
}

Found find_frame(Display* d) {
  Found f;
  f.window = find_named(d, DefaultRootWindow(d));
  if (!f.window) return f;
  XWindowAttributes a;
  XGetWindowAttributes(d, f.window, &a);
  Window child;
  XTranslateCoordinates(d, f.window, DefaultRootWindow(d), 0, 0, &f.x, &f.y, &child);
  f.w = a.width;
  f.h = a.height;
  return f;
}

// The window manager's close request (the frame's close box).
void request_close(Display* d, Window w) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Distinct colours in a row band (text or frames show more than one).
  bool varied(int y0, int y1) const {
    const unsigned char* first = &rgb[3 * (y0 * w)];
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < w; x++)
        if (memcmp(&rgb[3 * (y * w + x)], first, 3) != 0) return true;
    return false;
  }
};

std::string save_png(const Shot& s, const std::string& name) {
  std::string build = ROOT.substr(0, ROOT.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  std::string path = build + "/tests/screenshots/" + name;
  rgb_picture picture;
  picture.width = s.w;
  picture.height = s.h;
  picture.rgb = s.rgb;
  return picture.SavePng(path) ? path : "";
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

TEST(ProgramRun, StartsToItsMainWindowDealsAndEndsWhenClosed) {
  owl::platform_init_for_tests();
  std::string err_path = ROOT.substr(0, ROOT.rfind('/')) + "/tests/zbridge-run.err";
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    freopen(err_path.c_str(), "w", stderr);
    std::string program = ROOT + "/zbridge";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(argv[0], argv);
    _exit(127);
  }
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Found frame;
  // The frame is up when it is mapped and its client shows the table.
  double up = -1;
  Shot shot;
  while (seconds_since(start) < 15) {
    frame = find_frame(d);
    if (frame.window && frame.w > 200 && frame.h > 200) {
      shot.w = frame.w;
      shot.h = frame.h;
      shot.rgb = grab_screen_rgb(frame.x, frame.y, frame.w, frame.h);
      if (!shot.rgb.empty() && shot.varied(frame.h / 3, frame.h / 2)) {
        up = seconds_since(start);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(up, 0) << "no main frame with its main child";
  printf("zbridge main window after %.3f s\n", up);
  // The first board is dealt and its auction runs to the human's turn.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  shot.rgb = grab_screen_rgb(frame.x, frame.y, frame.w, frame.h);
  std::string path = save_png(shot, "zbridge-main.png");
  EXPECT_FALSE(path.empty());
  // Menu bar at the top, text of the deal in the child, status panes at the bottom.
  EXPECT_TRUE(shot.varied(0, 30));
  EXPECT_TRUE(shot.varied(40, frame.h / 4));
  EXPECT_TRUE(shot.varied(frame.h - 30, frame.h));

  request_close(d, frame.window);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 500 && done == 0; i++) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  XCloseDisplay(d);
  ASSERT_NE(done, 0) << "zbridge did not end when its frame was closed";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream err(err_path);
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_EQ(text.str().find("LeakSanitizer"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("Segmentation"), std::string::npos) << text.str();
}
