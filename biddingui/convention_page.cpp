/*
 * Builds a page's controls in the constructor, before its window exists, and files them by id in
 * controls_ for later lookup. The convention model supplies the buttons and also records the
 * control id given to each entry. SetupWindow copies the model's states onto the buttons through
 * ShowStates, and Apply copies them back on an editable page.
 */
#include "biddingui/convention_page.h"

#include <string>

#include "biddingui/convention_buttons.h"
#include "biddingui/convention_model.h"
#include "table/static_text.h"
#include "winkit/dialog_items.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {
const int CONTROL_HEIGHT = 16;
const int LABEL_KIND = 8;
const int BOX_TITLE_INDENT = 10;
}  // namespace

int convention_page_template(int screen_class, int char_width) {
  // Screen classes 0 and 1 ignore the character width. For any other class the width decides: 9
  // gives the narrow template, 10 the wide one.
  if (screen_class == 0) return IDD_CONVENTION_PAGE_0;
  if (screen_class == 1) return IDD_CONVENTION_PAGE_1;
  return char_width < 10 ? IDD_CONVENTION_PAGE_NARROW : IDD_CONVENTION_PAGE_WIDE;
}

TBidEditPage::TBidEditPage(TPropertySheet* sheet, const char* title, int page_index, bool editable)
    : TPropertyPage(sheet, convention_page_template(screen_class(), char_width()), title, 0, get_language_module()),
      page_index_(page_index),
      editable_(editable) {
  // This flag enables the property sheet's Help button for the page, which leads to Help().
  Flags |= PSP_HASHELP;
  Build();
}

// emplace keeps the first control of an id. The first decoration has id 1001, so the title of a
// box there gets 2001, the id of the first button; Build makes the buttons first, so lookups find
// the button.
void TBidEditPage::Enter(TWindow* control) { controls_.emplace(control->GetId(), control); }

TWindow* TBidEditPage::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void TBidEditPage::Build() {
  int id = CONVENTION_ID_FIRST;
  const std::vector<convention_entry>& list = conventions();
  for (size_t i = 0; i < list.size(); i++) {
    const convention_entry& e = list[i];
    // Skipped entries use up no id, so the shown ones are numbered without gaps: 2001, 2002 and so
    // on.
    if (e.page != page_index_ || e.state == ' ') continue;
    // The id goes into the model before the button is made, because the constructors below read it
    // from e.control_id.
    set_convention_control(i, id++);
    TWindow* button;
    bool start = starts_control_group(&last_group_, e);
    if (e.is_check) {
      // The toolkit's check boxes stand alone: the group start only ends the
      // radio group before them.
      button = new THCheckBox(this, e.control_id, e.text, e.x, e.y, e.name);
    } else {
      auto* radio = new THRadioButton(this, e.control_id, e.text, e.x, e.y, e.name, start, editable_);
      if ((int)radios_.size() < PAGE_RADIO_MAX) radios_.push_back(radio);
      button = radio;
    }
    Enter(button);
    // A view page keeps the states whatever is clicked.
    if (!editable_) OnNotify(e.control_id, BN_CLICKED, [this] { ShowStates(); });
  }
  for (THRadioButton* radio : radios_) create_radio_label(radio, this);
  int decoration_id = DECORATION_ID_FIRST;
  const std::vector<page_decoration>& decorations = page_decorations();
  for (size_t i = 0; i < decorations.size(); i++)
    if (decorations[i].page == page_index_) AddDecoration((int)i, decoration_id++);
}

void TBidEditPage::AddDecoration(int index, int id) {
  const page_decoration& d = page_decorations()[index];
  if (d.kind == 1) {
    Enter(new TGroupBox(this, id, "", d.x, d.y, d.x2 - d.x, d.y2 - d.y));
    std::string title = std::string("\\cB") + d.text + "\\cN";
    Enter(new TMStatic(this, id + CONVENTION_LABEL_STEP, title.c_str(), d.x + BOX_TITLE_INDENT, d.y,
                       text_width_estimate(d.text, false), CONTROL_HEIGHT, LABEL_KIND));
    return;
  }
  Enter(new TMStatic(this, id, d.text, d.x, d.y, text_width_estimate(d.text, false), CONTROL_HEIGHT, LABEL_KIND));
}

// Only 'Y' shows as checked. 'Y' and 'N' are enabled, and any other state is shown unchecked and
// disabled. An id without a control gives a null button and is passed over.
void TBidEditPage::ShowStates() {
  for (const convention_entry& e : conventions()) {
    if (e.page != page_index_ || e.control_id < 0) continue;
    auto* button = dynamic_cast<TCheckBox*>(Control(e.control_id));
    if (!button) continue;
    button->SetCheck(e.state == 'Y' ? BF_CHECKED : BF_UNCHECKED);
    button->EnableWindow(e.state == 'Y' || e.state == 'N');
  }
}

void TBidEditPage::SetupWindow() {
  TPropertyPage::SetupWindow();
  ShowStates();
}

bool TBidEditPage::Apply() {
  if (!editable_) return true;
  const std::vector<convention_entry>& list = conventions();
  for (size_t i = 0; i < list.size(); i++) {
    const convention_entry& e = list[i];
    // States other than 'Y' and 'N' belong to disabled buttons; skipping them keeps an unchecked
    // box from turning them into 'N'.
    if (e.page != page_index_ || e.control_id < 0 || (e.state != 'Y' && e.state != 'N')) continue;
    auto* button = dynamic_cast<TCheckBox*>(Control(e.control_id));
    if (button) set_convention_state(i, button->GetCheck() == BF_CHECKED ? 'Y' : 'N');
  }
  return true;
}

void TBidEditPage::Help() { show_dialog_help(this, editable_ ? "bidsys-edit" : "bidsys-view"); }
