#include "tests/platform/control_facts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>

namespace {

std::vector<std::string> assertions;

void collect(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
  assertions.push_back((file + ":" + wxString::Format("%d", line) + ": " + cond + ": " + msg).utf8_str().data());
}

const char* kind_of(wxWindow* w) {
  if (wxDynamicCast(w, wxStaticText)) return "static";
  if (wxDynamicCast(w, wxStaticBox)) return "box";
  if (wxDynamicCast(w, wxCheckBox)) return "check";
  if (wxDynamicCast(w, wxRadioButton)) return "radio";
  if (wxDynamicCast(w, wxButton)) return "button";
  return nullptr;
}

void add_controls(wxWindow* parent, std::vector<ControlFacts>* out) {
  for (wxWindow* w : parent->GetChildren()) {
    const char* kind = kind_of(w);
    if (kind && w->IsShown() && !w->GetLabel().empty()) {
      ControlFacts f;
      f.id = w->GetId();
      f.kind = kind;
      wxString text = wxControl::RemoveMnemonics(w->GetLabel());
      f.label = text.utf8_str().data();
      int line_height = w->GetCharHeight();
      for (const wxString& line : wxSplit(text, '\n', 0)) {
        wxSize size = w->GetTextExtent(line);
        f.text_width = std::max(f.text_width, size.x);
        f.text_height += std::max(size.y, line_height);
      }
      // Check and radio buttons draw their mark before the text.
      if (f.kind == "check" || f.kind == "radio") f.text_width += w->GetBestSize().x - w->GetTextExtent(text).x;
      // A button's face and a box's frame take a little on each side.
      if (f.kind == "button") f.text_width += 8;
      wxSize given = w->GetSize();
      f.width = given.x;
      f.height = given.y;
      out->push_back(f);
    }
    add_controls(w, out);
  }
}

}  // namespace

bool ControlFacts::cut() const {
  // The toolkit sizes a box to its label by a measure of its own, which may
  // come out a pixel or two short of the text's.
  if (kind == "box") return text_width > width + 3;
  if (kind == "static") {
    // A static text wraps its words over the lines its height holds.
    int lines = text_height > 0 && height >= 2 * text_height ? height / text_height : 1;
    return text_width > width * lines;
  }
  return text_width > width;
}

std::vector<ControlFacts> labelled_controls(const owl::TWindow& w) {
  std::vector<ControlFacts> out;
  if (w.GetWx()) add_controls(w.GetWx(), &out);
  return out;
}

void collect_toolkit_assertions() { wxSetAssertHandler(collect); }

std::vector<std::string> take_toolkit_assertions() {
  std::vector<std::string> out;
  out.swap(assertions);
  return out;
}
