/*
 * Composes the texts of three status panes and a progress field from the current game state and
 * keeps them on a bar at the bottom of the frame. The formatting functions only write into a
 * caller's buffer, while the set-up and update functions pass the results to the gadgets. Both
 * sides meet in file-level pointers, which are null before the set-up and again once the bar is
 * destroyed, so updates at those times leave the bar alone. A progress run starts with a reset,
 * and later reports redraw only when the star count changes.
 */
#include "app/status_bar.h"
#include "app/check_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bidding/config_services.h"
#include "game/deal_source.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "files/bidding_systems.h"
#include "platform/frame.h"
#include "play/config_services.h"
#include "winkit/layout.h"

namespace {
owl::TControlBar* status_bar = nullptr;
owl::TTextGadget* panes[3] = {nullptr, nullptr, nullptr};
owl::TTextGadget* progress_field = nullptr;
int progress_stars = 0;
const int PROGRESS_WIDTH = 63;

// The frame takes its bar down when it closes, and a close can come while a
// long run in the window thread still reports its progress: the bar then
// forgets its panes as it goes.
class StatusBar : public owl::TControlBar {
 public:
  StatusBar() : owl::TControlBar(nullptr) {}
  ~StatusBar() override { forget_status_bar(); }
};

// Pads with blanks to 63 characters and cuts anything longer, so a short text such as "***" is
// followed by 60 blanks.
void set_progress_text(const char* text) {
  if (!progress_field) return;
  char padded[PROGRESS_WIDTH + 1];
  snprintf(padded, sizeof padded, "%-63s", text);
  progress_field->SetText(padded);
}

// The file's name without folder and extension.
std::string bare_name(const char* path) {
  std::string s = path;
  size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  // The folder is already gone here, so a dot in a folder name cannot be taken for the extension.
  // Only the last dot counts: "x/a.b.c" gives "a.b", and a name such as ".abc" stays whole.
  size_t dot = s.rfind('.');
  if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
  return s;
}

void format_source_pane(char* out, size_t size) {
  std::string text;
  if (get_game_mode() == 1) {
    text = std::string("1-") + get_fixed_text(29);
  } else {
    int session = get_net_session();
    if (session == 1) text = get_fixed_text(138);
    if (session == 2) text = std::string(get_fixed_text(138)) + "-3:";
    // This assigns rather than appends, so the server label replaces a session text chosen just
    // above. The deal source is then added behind whatever prefix stands.
    if (is_net_server()) text = get_fixed_text_label(137);
  }
  char reference[512] = "";
  switch (get_deal_source(reference, sizeof reference)) {
    case DSRC_GENERATOR: text += get_text_by_id(380); break;
    case DSRC_FILE:
    case DSRC_PARAM_FILE: text += bare_name(reference); break;
    case DSRC_SCORE_TABLE:
      if (reference[0]) text += bare_name(reference) + " - ";
      text += get_text_by_id(382);
      break;
    case DSRC_ENTERED: text += get_text_by_id(381); break;
    default: break;
  }
  snprintf(out, size, "%s", text.c_str());
}

void format_systems_pane(char* out, size_t size) {
  if (get_game_mode() == 2) {
    snprintf(out, size, "DereDovira");
    return;
  }
  char a[256], b[256];
  format_pair_bidsys_text(0, a, false);
  format_pair_bidsys_text(1, b, false);
  snprintf(out, size, "%s  ;  %s", a, b);
}

void format_strength_pane(char* out, size_t size) {
  char strength[256] = "";
  format_play_strength(strength, get_play_strength(0, 'U'), 0, ' ');
  char simul[128] = "";
  int mode = get_bidsimul_mode(0);
  if (mode != 0) snprintf(simul, sizeof simul, "/ Bs:%s", get_bidsimul_mode_name(mode));
  snprintf(out, size, "MB:%d / %c:%s %s", memory_model_megabytes(get_memory_model()), get_fixed_text(42)[0],
           strength, simul);
}
}  // namespace

void status_pane_widths(int frame_width, int out[3]) {
  // A frame 1270 wide gives 5, 10, 5 and one of 1271 gives 6, 12, 6; the set-up multiplies these
  // by 4.
  int n = frame_width > 1270 ? 6 : 5;
  out[0] = n;
  out[1] = 2 * n;
  out[2] = n;
}

void format_status_pane(int id, char* out, size_t size) {
  // An id other than the three panes leaves an empty string, so size must be at least 1.
  out[0] = 0;
  if (id == PANE_SOURCE) format_source_pane(out, size);
  if (id == PANE_SYSTEMS) format_systems_pane(out, size);
  if (id == PANE_STRENGTH) format_strength_pane(out, size);
}

bool format_progress_text(int percent, int a, int b, int* stars_shown, char* out, size_t size) {
  if (percent < 0 || percent > 100 || !is_pref_flag(1, PF2_SHOW_PROGRESS_BAR)) return false;
  // Percent 0 and 1 give no star, 2 to 6 give one, and 97 to 100 give twenty.
  int stars = (percent + 3) / 5;
  // This also holds back the " a / b" form: new numbers appear only when the percentage reaches
  // another star count.
  if (stars == *stars_shown) return false;
  *stars_shown = stars;
  if (b < a) {
    int n = percent < 2 ? 0 : (stars > 1 ? stars : 1);
    std::string s(n, '*');
    snprintf(out, size, "%s", s.c_str());
  } else {
    snprintf(out, size, " %d / %d", a, b);
  }
  return true;
}

void setup_status_bar(owl::TDecoratedFrame& frame, int frame_width) {
  log_message(LOG_DEBUG, "--> Setting Statusbar (cx %d cy %d frame_w %d)\n", char_width(), char_height(), frame_width);
  status_bar = new StatusBar;
  status_bar->Insert(new owl::TTextGadget(PANE_FIRST, owl::TTextGadget::Recessed, owl::TTextGadget::Left, 6));
  // The progress field stands beside the first pane, empty until a run.
  progress_field = new owl::TTextGadget(PANE_PROGRESS, owl::TTextGadget::None, owl::TTextGadget::Left, 12);
  status_bar->Insert(progress_field);
  int widths[3];
  status_pane_widths(frame_width, widths);
  const int ids[3] = {PANE_SOURCE, PANE_SYSTEMS, PANE_STRENGTH};
  for (int i = 0; i < 3; i++) {
    panes[i] = new owl::TTextGadget(ids[i], owl::TTextGadget::Recessed, owl::TTextGadget::Left, widths[i] * 4);
    status_bar->Insert(panes[i]);
  }
  frame.Insert(*status_bar, owl::TDecoratedFrame::Bottom);
  // All three panes must exist by now, because the update uses them without a test once the bar is
  // set.
  update_status_panes();
  log_message(LOG_DEBUG, "<-- Setting Statusbar\n");
}

void update_status_panes() {
  // Comes before the test for the bar, so the check window is refreshed even without one.
  refresh_check_window();
  if (!status_bar) return;
  const int ids[3] = {PANE_SOURCE, PANE_SYSTEMS, PANE_STRENGTH};
  for (int i = 0; i < 3; i++) {
    char text[512];
    format_status_pane(ids[i], text, sizeof text);
    panes[i]->SetText(text);
  }
}

void reset_progress_pane(bool start) {
  progress_stars = 0;
  set_progress_text(start ? "*" : " ");
}

void update_progress_pane(int percent, int a, int b) {
  if (!progress_field) return;
  char text[PROGRESS_WIDTH + 1];
  if (format_progress_text(percent, a, b, &progress_stars, text, sizeof text)) set_progress_text(text);
}

owl::TControlBar* get_status_bar() { return status_bar; }

// Clears the pointers and deletes nothing; the bar's destructor calls it.
void forget_status_bar() {
  status_bar = nullptr;
  progress_field = nullptr;
  for (auto*& p : panes) p = nullptr;
}
