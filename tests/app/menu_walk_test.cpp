// zbridge itself, in the test's process on the test's X server: every item of
// the menu bar the program built is chosen in turn, as a click on it would
// (a menu event to the frame). Each enabled item must show a window or a
// dialog, show a message, start a program or change what the program shows;
// each new window is photographed and then closed by the window manager's
// close, and once more by its Cancel or Close button and by Escape when it
// has one. The Help button of the table's control line is chosen last. The
// test looks for new windows and changed state, not for "no crash".
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documents.h"
#include "app/wiring.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "platform/frame.h"
#include "platform/native.h"
#include "platform/system.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/window_pictures.h"
#include "winkit/command_ids.h"

namespace {

// What the items did besides windows: message boxes (answered No or
// Cancel), file choosers (cancelled) and started programs.
std::vector<std::string> boxes, choosers, started;
int record_box(const char* text, const char*, UINT type) {
  boxes.push_back(text ? text : "");
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}
bool record_chooser(const char* title, const char*, std::string*) {
  choosers.push_back(title);
  return false;
}
bool record_start(const std::vector<std::string>& argv) {
  started.push_back(argv.empty() ? "" : argv.back());
  return true;
}

// The items that end the program; the shell tests check their questions.
bool ends_program(int id) { return id == CM_EXIT || id == CM_SAVE_AND_QUIT; }

struct MenuItem {
  int id;
  std::string label;
};

void collect_items(const owl::TMenu& m, const std::string& path, std::vector<MenuItem>& items) {
  for (int i = 0; i < m.GetMenuItemCount(); i++) {
    std::string label = path + " > " + m.GetItemText(i);
    if (const owl::TMenu* popup = m.GetSubMenu(i))
      collect_items(*popup, label, items);
    else if (m.GetItemId(i) != 0)
      items.push_back({m.GetItemId(i), label});
  }
}

std::set<wxWindow*> shown_windows() {
  std::set<wxWindow*> shown;
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShown() && !w->IsBeingDeleted()) shown.insert(w);
  return shown;
}

bool still_shown(wxWindow* w) { return shown_windows().count(w) != 0; }

// The button that closes a window without acting: Cancel, else Close, else
// (a window of text alone) OK.
wxButton* closing_button(wxWindow* w) {
  std::string close = strip_first_ampersand(get_text_by_id(47));
  wxButton* ok = nullptr;
  std::function<wxButton*(wxWindow*)> find = [&](wxWindow* parent) -> wxButton* {
    for (wxWindow* c : parent->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(c)) {
        std::string label = owl::narrow(b->GetLabel());
        label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
        if (b->GetId() == IDCANCEL || b->GetId() == wxID_CANCEL || label == close) return b;
        if (b->GetId() == IDOK || b->GetId() == wxID_OK) ok = b;
      }
      if (wxButton* b = find(c)) return b;
    }
    return nullptr;
  };
  wxButton* b = find(w);
  return b ? b : ok;
}

void click(wxWindow* target) {
  wxSize size = target->GetSize();
  wxUIActionSimulator sim;
  sim.MouseMove(target->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
  sim.MouseClick();
}

std::string shot_name(const MenuItem& item) {
  std::string name = "menu-" + std::to_string(item.id) + "-";
  for (char c : item.label.substr(item.label.rfind('>') + 1))
    if (isalnum((unsigned char)c)) name += (char)tolower((unsigned char)c);
  return name + ".png";
}

// The walk: one step per timer tick, so that it also runs inside the modal
// loops of the dialogs it opens.
class MenuWalker : public owl::TWindow {
 public:
  explicit MenuWalker(owl::TFrameWindow* frame) : owl::TWindow(nullptr, "walker"), frame_(frame) {
    Attr.Style = WS_POPUP;
    Attr.W = Attr.H = 4;
  }
  void Start() {
    Create();
    SetTimer(1, 100);
  }
  std::vector<std::string> failures, report;

 protected:
  void EvTimer(UINT) override {
    if (busy_) return;
    busy_ = true;
    Step();
    busy_ = false;
  }

 private:
  enum Phase { SETTLE, CHOOSE, WATCH, CLOSE, WAIT_CLOSED, DONE };
  // The ways a window is closed, in turn.
  enum Way { BY_WINDOW_MANAGER, BY_BUTTON, BY_ESCAPE, WAYS };

  // What the program shows: the game state, the frame's caption, the
  // picture of the main frame and the windows on the screen.
  std::string State() const {
    std::string s = std::to_string(get_gstat()) + "|" + frame_->GetCaption() + "|";
    wxRect r = frame_->GetWx()->GetScreenRect();
    std::vector<unsigned char> rgb = grab_screen_rgb(r.x, r.y, r.width, r.height);
    s += std::to_string(std::hash<std::string>()(std::string(rgb.begin(), rgb.end())));
    for (wxWindow* w : shown_windows()) s += "|" + std::to_string(reinterpret_cast<uintptr_t>(w));
    return s;
  }

  bool Enabled(int id) {
    owl::TCommandEnabler ce(id);
    owl::TWindow* start = frame_->GetClientWindow() ? frame_->GetClientWindow() : frame_;
    bool found = false;
    for (owl::TWindow* w = start; w && !found; w = w->GetParent()) found = w->DispatchCommandEnable(ce);
    if (!found) owl::TApplication::Current()->DispatchCommandEnable(ce);
    return !ce.WasHandled() || ce.IsEnabled();
  }

  // Arranging and closing the floating windows need one to act on: the
  // record, away from its place.
  void Prepare(int id) {
    if (id != CM_ARRANGE_ICONS && id != CM_CLOSE_ALL_WINDOWS) return;
    frame_->RouteMenuCommand(CM_RECORD_WINDOW);
    for (wxWindow* w : shown_windows())
      if (owl::narrow(w->GetLabel()).rfind(get_text_by_id(3), 0) == 0) w->Move(700, 600);
  }

  void Choose() {
    Prepare(items_[next_].id);
    before_ = shown_windows();
    state_ = State();
    counts_ = boxes.size() + choosers.size() + started.size();
    wxQueueEvent(frame_->GetWx(), new wxCommandEvent(wxEVT_MENU, items_[next_].id));
    ticks_ = 0;
    phase_ = WATCH;
  }

  // The first new window, or none.
  wxWindow* NewWindow() const {
    for (wxWindow* w : shown_windows())
      if (!before_.count(w)) return w;
    return nullptr;
  }

  void NextItem() {
    next_++;
    way_ = BY_WINDOW_MANAGER;
    phase_ = CHOOSE;
  }

  void Step() {
    switch (phase_) {
      case SETTLE:
        // The first deal is on the table and its auction waits for South.
        if (++ticks_ < 40) return;
        collect_items(*frame_->GetMenu(), "", items_);
        // And the Help button of the table's control line.
        items_.push_back({CM_SITUATION_HELP, " > control line > Help"});
        phase_ = CHOOSE;
        return;
      case CHOOSE:
        while (next_ < items_.size() && (ends_program(items_[next_].id) || !Enabled(items_[next_].id))) {
          report.push_back("grey or ending: " + items_[next_].label);
          next_++;
        }
        if (next_ >= items_.size()) {
          phase_ = DONE;
          KillTimer(1);
          owl::PostQuitMessage(0);
          return;
        }
        Choose();
        return;
      case WATCH: Watch(); return;
      case CLOSE: Close(); return;
      case WAIT_CLOSED: WaitClosed(); return;
      case DONE: return;
    }
  }

  void Watch() {
    const MenuItem& item = items_[next_];
    ticks_++;
    if ((window_ = NewWindow()) != nullptr) {
      // Let it draw, then photograph it (the first opening only).
      if (ticks_ < (way_ == BY_WINDOW_MANAGER ? 5 : 2)) return;
      if (way_ == BY_WINDOW_MANAGER) {
        wxRect r = window_->GetScreenRect();
        rgb_picture p;
        p.width = r.width;
        p.height = r.height;
        p.rgb = grab_screen_rgb(r.x, r.y, r.width, r.height);
        std::string dir = build_folder() + "/tests/screenshots";
        p.SavePng(dir + "/" + shot_name(item));
        report.push_back("window \"" + owl::narrow(window_->GetLabel()) + "\": " + item.label);
      }
      phase_ = CLOSE;
      return;
    }
    if (ticks_ < 4) return;
    bool acted = boxes.size() + choosers.size() + started.size() != counts_ || State() != state_;
    if (acted) {
      std::string what = boxes.size() + choosers.size() + started.size() != counts_ ? "message, chooser or program"
                                                                                    : "changed state";
      report.push_back(what + ": " + item.label);
      NextItem();
      return;
    }
    if (ticks_ < 30) return;
    failures.push_back("does nothing: " + item.label);
    NextItem();
  }

  void Close() {
    ticks_ = 0;
    phase_ = WAIT_CLOSED;
    switch (way_) {
      case BY_WINDOW_MANAGER: window_->Close(); return;
      case BY_BUTTON:
        if (wxButton* b = closing_button(window_)) {
          click(b);
          return;
        }
        break;
      case BY_ESCAPE:
        if (dynamic_cast<wxDialog*>(window_) && window_->FindWindow(IDCANCEL)) {
          // The key as the toolkit hands it to a dialog first.
          wxKeyEvent key(wxEVT_CHAR_HOOK);
          key.m_keyCode = WXK_ESCAPE;
          key.SetEventObject(window_);
          wxQueueEvent(window_->GetEventHandler(), key.Clone());
          return;
        }
        break;
      default: break;
    }
    // No such way for this window: on to the next.
    window_->Close();
    way_ = WAYS;
  }

  void WaitClosed() {
    const MenuItem& item = items_[next_];
    if (still_shown(window_)) {
      if (++ticks_ < 20) return;
      static const char* const ways[] = {"the window manager's close", "its button", "Escape"};
      failures.push_back(std::string("not closed by ") + ways[way_ < WAYS ? way_ : 0] + ": " + item.label);
      // Out of the way for the next items.
      window_->Hide();
      NextItem();
      return;
    }
    if (++way_ >= WAYS) {
      NextItem();
      return;
    }
    Choose();
  }

  owl::TFrameWindow* frame_;
  std::vector<MenuItem> items_;
  size_t next_ = 0;
  int way_ = BY_WINDOW_MANAGER;
  Phase phase_ = SETTLE;
  int ticks_ = 0;
  bool busy_ = false;
  std::set<wxWindow*> before_;
  std::string state_;
  size_t counts_ = 0;
  wxWindow* window_ = nullptr;
};

// The program's application with the walk started beside its main window.
class WalkedApp : public TApp {
 public:
  WalkedApp(int argc, char** argv) : TApp(argc, argv) {}
  void InitMainWindow() override {
    TApp::InitMainWindow();
    walker = new MenuWalker(dynamic_cast<owl::TFrameWindow*>(GetMainWindow()));
    walker->Start();
  }
  MenuWalker* walker = nullptr;
};

TEST(MenuWalk, EveryItemOfTheMainMenuShowsOrDoesSomethingAndItsWindowsClose) {
  InstallationCopy copy;
  ASSERT_FALSE(copy.dir().empty());
  ASSERT_EQ(chdir(copy.dir().c_str()), 0);
  set_install_dir(copy.dir().c_str());
  set_message_box_hook(record_box);
  set_file_dialog_hook(record_chooser);
  set_program_starter(record_start);
  wire_program();
  char name[] = "zbridge";
  char* argv[] = {name, nullptr};
  std::vector<std::string> failures, report;
  {
    WalkedApp app(1, argv);
    ASSERT_EQ(app.StartUpResult(), 0);
    app.Run(1, argv);
    ASSERT_NE(app.walker, nullptr);
    failures = app.walker->failures;
    report = app.walker->report;
  }
  for (const std::string& line : report) printf("%s\n", line.c_str());
  EXPECT_GT(report.size(), 60u);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  set_message_box_hook(nullptr);
  set_file_dialog_hook(nullptr);
  set_program_starter(nullptr);
}

}  // namespace
