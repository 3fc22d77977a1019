// zbridge itself, in the test's process on the test's X server: a deal bid
// and played by the computer at every seat (auto play). After each step
// the picture the program drew piece by piece into the play window (its hands,
// table and boxes) must be the picture a fresh paint of every window draws;
// a difference is a leftover the player would see. Run at the program's own
// frame size, a small one and a large one (the frame's, on the test's screen).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/wiring.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/tricks.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "table/control_line.h"
#include "table/play_window.h"
#include "tests/app/program_session.h"
#include "tests/platform/window_pictures.h"
#include "winkit/command_ids.h"

namespace {

int answer_box(const char*, const char*, UINT type) {
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

// Paints what waits to be painted (as the toolkit's paint events would), or
// with `fresh` everything anew. The control line's buttons are the toolkit's
// own: left out.
void paint_all(owl::TWindow& w, bool fresh) {
  if (fresh) w.Invalidate(true);
  w.UpdateWindow();
  for (owl::TWindow* c : w.Children())
    if (c->IsWindow() && c->IsWindowVisible() && c != get_main_control_line()) paint_all(*c, fresh);
}

owl::TRect control_line_place() {
  owl::TWindow* line = get_main_control_line();
  if (!line || !line->IsWindow() || !line->IsWindowVisible()) return owl::TRect();
  owl::TPoint at = line->GetPosition();
  owl::TRect r = line->GetClientRect();
  return owl::TRect(at.x, at.y, at.x + r.Width(), at.y + r.Height());
}

// The places of the play window's children, for naming where pixels differ.
std::string where(const owl::TWindow& play, int x, int y) {
  for (owl::TWindow* c : play.Children()) {
    if (!c->IsWindow() || !c->IsWindowVisible()) continue;
    owl::TPoint at = c->GetPosition();
    owl::TRect r = c->GetClientRect();
    if (x >= at.x && y >= at.y && x < at.x + r.Width() && y < at.y + r.Height())
      return std::string(typeid(*c).name()) + "@" + std::to_string(at.x) + "," + std::to_string(at.y);
  }
  return "play window";
}

// One step per timer tick: the deal is bid and played by auto play.
class DealWatcher : public owl::TWindow {
 public:
  DealWatcher(owl::TFrameWindow* frame, int width, int height, std::string name)
      : owl::TWindow(nullptr, "watcher"), frame_(frame), width_(width), height_(height), name_(std::move(name)) {
    Attr.Style = WS_POPUP;
    Attr.W = Attr.H = 4;
  }
  void Start() {
    Create();
    SetTimer(1, 100);
  }
  std::vector<std::string> failures;
  int checks = 0;

 protected:
  void EvTimer(UINT) override {
    if (busy_) return;
    busy_ = true;
    Step();
    busy_ = false;
  }

 private:
  void Command(int id) { frame_->RouteMenuCommand(id); }

  // The drawn picture against a fresh one; a difference is saved as a pair.
  void Check(const std::string& step) {
    TPlayWindow* play = get_main_play_window();
    if (!play) return;
    paint_all(*play, false);
    rgb_picture drawn = back_buffer_picture(*play);
    checks++;
    // Nothing drawn and no step taken since the last fresh paint: that
    // paint's picture stands (most ticks pass while the computer thinks).
    if (step == last_step_ && drawn.rgb == last_fresh_.rgb) return;
    paint_all(*play, true);
    rgb_picture fresh = back_buffer_picture(*play);
    last_step_ = step;
    last_fresh_ = fresh;
    if (drawn.width != fresh.width || drawn.height != fresh.height) return;
    owl::TRect line = control_line_place();
    int differ = 0, fx = 0, fy = 0;
    for (int y = 0; y < drawn.height; y++)
      for (int x = 0; x < drawn.width; x++)
        if (!line.Contains(owl::TPoint(x, y)) && drawn.At(x, y) != fresh.At(x, y) && differ++ == 0) fx = x, fy = y;
    if (!differ) return;
    std::string base = Shots() + "/leftover-" + name_ + "-" + std::to_string(saved_++);
    drawn.SavePng(base + "-drawn.png");
    fresh.SavePng(base + "-fresh.png");
    failures.push_back(name_ + " " + step + ": " + std::to_string(differ) + " pixels differ, first at " +
                       std::to_string(fx) + "," + std::to_string(fy) + " in " + where(*play, fx, fy) + " (" + base +
                       ")");
  }

  // The play window as drawn, for looking at.
  void Save(const std::string& what) {
    if (TPlayWindow* play = get_main_play_window())
      back_buffer_picture(*play).SavePng(Shots() + "/deal-drawing-" + name_ + "-" + what + ".png");
  }
  static std::string Shots() {
    mkdir((build_folder() + "/tests").c_str(), 0755);
    mkdir((build_folder() + "/tests/screenshots").c_str(), 0755);
    return build_folder() + "/tests/screenshots";
  }

  void Step() {
    ticks_++;
    switch (phase_) {
      case SETTLE:
        if (ticks_ == 30 && width_) frame_->GetWx()->SetSize(0, 0, width_, height_);
        if (ticks_ < 35) return;
        Check("the deal shown");
        // Every seat the computer's; the auction goes on from South's turn.
        Command(CM_AUTO_PLAY);
        Command(CM_NEXT_BID);
        phase_ = PLAY;
        return;
      case PLAY:
        Check("auction/play, state " + std::to_string(get_gstat()) + " call " + std::to_string(get_last_call_index()) +
              " trick " + std::to_string(get_trick_number()) + "." + std::to_string(get_trick_position()));
        if (get_trick_number() == 6 && get_trick_position() == 1 && !saved_play_) {
          Save("play");
          saved_play_ = true;
        }
        // The end of the play, a passed-out deal, or two minutes (a slow machine).
        if (get_gstat() == GSTAT_OVER || get_gstat() < GSTAT_AUCTION || watch_.Time() > 120000) {
          // Each tick, so that a modal loop left open ends too.
          owl::PostQuitMessage(0);
        }
        return;
    }
  }

  enum Phase { SETTLE, PLAY };
  owl::TFrameWindow* frame_;
  int width_, height_;
  std::string name_;
  Phase phase_ = SETTLE;
  wxStopWatch watch_;
  int ticks_ = 0, saved_ = 0;
  std::string last_step_;
  rgb_picture last_fresh_;
  bool busy_ = false, saved_play_ = false;
};

class WatchedApp : public TApp {
 public:
  WatchedApp(int argc, char** argv, int w, int h, const char* name) : TApp(argc, argv), w_(w), h_(h), name_(name) {}
  void InitMainWindow() override {
    TApp::InitMainWindow();
    watcher = new DealWatcher(dynamic_cast<owl::TFrameWindow*>(GetMainWindow()), w_, h_, name_);
    watcher->Start();
  }
  DealWatcher* watcher = nullptr;

 private:
  int w_, h_;
  const char* name_;
};

const struct {
  int w, h;
  const char* name;
} SIZES[] = {{0, 0, "start"}, {760, 560, "small"}, {1600, 1000, "large"}};

class DealDrawing : public ::testing::TestWithParam<int> {};

TEST_P(DealDrawing, EachStepLeavesThePictureAFreshPaintDraws) {
  const auto& size = SIZES[GetParam()];
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  InstallationCopy copy;
  ASSERT_FALSE(copy.dir().empty());
  ASSERT_EQ(chdir(copy.dir().c_str()), 0);
  set_install_dir(copy.dir().c_str());
  set_message_box_hook(answer_box);
  wire_program();
  char name[] = "zbridge";
  char* argv[] = {name, nullptr};
  std::vector<std::string> failures;
  int checks = 0;
  {
    WatchedApp app(1, argv, size.w, size.h, size.name);
    ASSERT_EQ(app.StartUpResult(), 0);
    app.Run(1, argv);
    ASSERT_NE(app.watcher, nullptr);
    failures = app.watcher->failures;
    checks = app.watcher->checks;
  }
  EXPECT_GT(checks, 60);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  set_message_box_hook(nullptr);
  // Out of the copy before it goes, for the next size.
  EXPECT_EQ(chdir(here), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DealDrawing, ::testing::Values(0, 1, 2));

}  // namespace
