/*
 * Manages the two frames that hold score windows, the main one and a second one with a name in its
 * title. Opening raises a frame that still has its native window and otherwise builds a new one in
 * the MDI client of the application's main window. The array of frames is indexed by the flag
 * "second", false for the main frame.
 */
#include "scores/score_child.h"

#include <string>

#include "core/texts.h"
#include "platform/application.h"
#include "scores/match_view.h"
#include "scores/rubber_view.h"
#include "scores/score_window.h"
#include "scores/shown_table.h"
#include "winkit/layout.h"

namespace {

TScoreMDIChild* children[2] = {nullptr, nullptr};  // main, second

// The window and its views are marked for redrawing first, so the raised frame shows the present
// scores.
void raise_child(TScoreMDIChild* child, TScoreWindow* window) {
  window->Invalidate(true);
  window->InvalidateViews();
  child->Show(SW_RESTORE);
  child->SetFocus();
}

// A frame closed by the window manager keeps its object but no longer has
// a native window: the next opening makes a new one.
bool is_open(TScoreMDIChild* child, TScoreWindow* window) { return child && window && child->IsWindow(); }

// Gives null when there is no MDI client, so the stored frame may be null after an opening;
// is_open allows for that.
TScoreMDIChild* make_score_child(const char* title, bool second) {
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return nullptr;
  // Made without a parent and then passed to the frame as its client. It has to come first, as the
  // frame's constructor reads its size.
  auto* window = new TScoreWindow(nullptr, second);
  auto* child = new TScoreMDIChild(*client, title, window);
  child->Create();
  return child;
}

}  // namespace

TScoreMDIChild* score_child(bool second) { return children[second]; }

TScoreMDIChild::TScoreMDIChild(owl::TMDIClient& parent, const char* title, TScoreWindow* client)
    : owl::TMDIChild(parent, title, client, true) {
  Attr.Style &= ~WS_MAXIMIZEBOX;
  SetIconId(3);
  SetIconFile("LIB/ICON-2.png");
  // Centred over the play window, its lower edge four lines above the play window's.
  const frame_rect& play = layout_main().client_rect;
  // With a play area from 0 to 800 and a client 500 wide, x is 150. With a bottom of 600, a height
  // of 300 and lines of 16, y is 236. Negative results become 0 below, before the client's origin
  // is added.
  int x = play.left + (play.right - play.left - client->Attr.W) / 2;
  int y = play.bottom - client->Attr.H - 4 * score_line_unit();
  owl::TPoint origin = parent.GetWindowRect().TopLeft();
  Attr.X = origin.x + (x > 0 ? x : 0);
  Attr.Y = origin.y + (y > 0 ? y : 0);
}

owl::TMDIClient* find_mdi_client() {
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  // The main window may be the MDI client itself or a frame around one; both forms are accepted.
  if (auto* client = dynamic_cast<owl::TMDIClient*>(main)) return client;
  auto* frame = dynamic_cast<owl::TFrameWindow*>(main);
  return frame ? dynamic_cast<owl::TMDIClient*>(frame->GetClientWindow()) : nullptr;
}

void open_score_window() {
  if (is_open(children[0], score_window(false))) {
    raise_child(children[0], score_window(false));
    return;
  }
  std::string title = get_text_by_id(2);
  children[0] = make_score_child(title.c_str(), false);
}

void open_second_score_window(const char* name) {
  // Built before the test because an open frame gets the new title too. A null or empty name
  // leaves the plain title.
  std::string title = get_text_by_id(2);
  if (name && *name) title += std::string(" ") + get_fixed_text(118) + " " + name;
  if (is_open(children[1], score_window(true))) {
    children[1]->SetCaption(title.c_str());
    raise_child(children[1], score_window(true));
    return;
  }
  children[1] = make_score_child(title.c_str(), true);
}

void invalidate_score_window() {
  TScoreWindow* window = score_window(false);
  if (!window) return;
  window->Invalidate(true);
  // The views are windows of their own and need their own redraw.
  window->InvalidateViews();
}
