// zbridge from the installation tree: the bidding box opens for South and
// the human's passes, clicked on the box, carry the auction to its end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/application.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"

namespace {

const std::string ROOT = ZB_ROOT_PATH;

struct Found {
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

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

Found find_window(Display* d, const char* prefix) {
  Found f;
  f.window = find_named(d, DefaultRootWindow(d), prefix);
  if (!f.window) return f;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, f.window, &a) || a.map_state != IsViewable) return Found();
  Window child;
  XTranslateCoordinates(d, f.window, DefaultRootWindow(d), 0, 0, &f.x, &f.y, &child);
  f.w = a.width;
  f.h = a.height;
  return f;
}

void save_screen(const char* name) {
  std::string build = ROOT.substr(0, ROOT.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  rgb_picture p;
  p.width = 1280;
  p.height = 1024;
  p.rgb = grab_screen_rgb(0, 0, p.width, p.height);
  if (!p.rgb.empty()) p.SavePng(build + "/tests/screenshots/" + name);
}

}  // namespace

TEST(ZbridgeAuction, HumanPassesThroughTheBiddingBox) {
  owl::platform_init_for_tests();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string program = ROOT + "/zbridge";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(argv[0], argv);
    _exit(127);
  }
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Found box;
  for (int i = 0; i < 400 && !box.window; i++) {
    box = find_window(d, "Bidding box");
    if (!box.window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  owl::pump_for(1500);
  save_screen("zbridge-bidding-box.png");
  ASSERT_NE(box.window, 0u) << "no bidding box for South";
  // Pass (dialog units 1, 108, 34 x 14 of 108 x 160), clicked twice per turn.
  int turns = 0;
  while (turns < 12) {
    box = find_window(d, "Bidding box");
    if (!box.window) break;
    int x = box.x + box.w * 18 / 108, y = box.y + box.h * 115 / 160;
    click_screen(x, y);
    owl::pump_for(700);
    click_screen(x, y);
    owl::pump_for(1500);
    turns++;
  }
  save_screen("zbridge-after-auction.png");
  EXPECT_GE(turns, 1);
  EXPECT_FALSE(find_window(d, "Bidding box").window) << "the box stayed open after " << turns << " turns";
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  XCloseDisplay(d);
}
