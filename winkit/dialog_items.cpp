/*
 * Reaches a dialog's controls by id: the wrap functions create a window object for each listed
 * control, and the other helpers find it again through ChildWithId. Wrapping must therefore come
 * first; with no object for an id, the setters do nothing and the queries answer unchecked or an
 * empty text.
 */
#include "winkit/dialog_items.h"

#include <cstdlib>

#include "core/help.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "winkit/command_ids.h"
#include "winkit/text_window.h"

using namespace owl;

void wrap_check_boxes(TWindow* w, std::initializer_list<int> ids) {
  for (int id : ids) new TCheckBox(w, id);
}

void wrap_radio_buttons(TWindow* w, std::initializer_list<int> ids) {
  for (int id : ids) new TRadioButton(w, id);
}

void wrap_edits(TWindow* w, std::initializer_list<int> ids) {
  for (int id : ids) new TEdit(w, id);
}

void wrap_push_buttons(TWindow* w, std::initializer_list<int> ids) {
  for (int id : ids) new TButton(w, id);
}

// Serves radio buttons as well, since OWL derives TRadioButton from TCheckBox; a greyed third
// state counts as not checked.
bool is_checked(const TWindow* w, int id) {
  auto* c = dynamic_cast<TCheckBox*>(w->ChildWithId(id));
  return c && c->GetCheck() == BF_CHECKED;
}

void set_checked(TWindow* w, int id, bool on) {
  if (auto* c = dynamic_cast<TCheckBox*>(w->ChildWithId(id))) c->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void enable_item(TWindow* w, int id, bool on) {
  if (TWindow* c = w->ChildWithId(id)) c->EnableWindow(on);
}

void show_item(TWindow* w, int id, bool show) {
  if (TWindow* c = w->ChildWithId(id)) c->Show(show ? SW_SHOWNORMAL : SW_HIDE);
}

std::string item_text(const TWindow* w, int id, int max) {
  auto* c = dynamic_cast<TControl*>(w->ChildWithId(id));
  std::string text = c ? c->GetText() : std::string();
  if ((int)text.size() > max) text.resize(max);
  return text;
}

void set_item_text(TWindow* w, int id, const char* text) {
  if (auto* c = dynamic_cast<TControl*>(w->ChildWithId(id))) c->SetText(text);
}

// "12 tricks" gives 12 and "x12" gives 0; a number too large for long is held at its limit by
// strtol.
long leading_number(const char* text) { return text ? strtol(text, nullptr, 10) : 0; }

void show_dialog_help(TWindow* w, const char* topic) {
  set_help_dialog(w);
  show_help_topic(topic, "");
}

void request_program_close() {
  TApplication* app = TApplication::Current();
  TWindow* main = app ? app->GetMainWindow() : nullptr;
  // Posted, not sent, so the calling handler can return before the exit command is handled.
  if (main) main->PostMessage(WM_COMMAND, CM_EXIT, 0);
}
