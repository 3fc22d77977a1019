/*
 * Shows the conventions of one bidding system in a property sheet, either to look at or to edit.
 * Both views and edits go through run_editor, which selects the system, sets the layout, reads the
 * conventions and then builds the sheet; the order matters because the sheet's constructor walks
 * the page table that the reading filled. The conventions stay loaded after the sheet has closed,
 * so that an edit can still be written, and the caller frees them.
 */
#include "biddingui/bidding_system_editor.h"

#include <cstdio>
#include <string>

#include "biddingui/convention_model.h"
#include "biddingui/convention_page.h"
#include "core/texts.h"
#include "files/bidding_systems.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {

const int TEXT_BIDDING_SYSTEM = 13;
const int TEXT_CANNOT_OPEN = 77;
const size_t CAPTION_MAX = 39;

std::string editor_caption() {
  std::string caption = std::string(strip_first_ampersand(get_text_by_id(TEXT_BIDDING_SYSTEM))) + " " +
                        get_editor_system_name();
  return caption.substr(0, CAPTION_MAX);
}

// Reads the system, runs the sheet; answers the sheet's result.
int run_editor(TWindow* parent, const char* name, bool editable) {
  choose_editor_system(name);
  set_convention_layout(screen_class(), char_width());
  read_conventions();
  TNewBiddingEditDlg sheet(parent, editable);
  return sheet.Execute();
}

}  // namespace

TNewBiddingEditDlg::TNewBiddingEditDlg(TWindow* parent, bool editable)
    : TPropertySheet(parent, "temp", 0, false, 0, get_language_module()), editable_(editable) {
  // The pages end at the first empty title or at CONVENTION_PAGES, so a full table needs no
  // closing entry.
  for (int i = 0; i < CONVENTION_PAGES && convention_page_at(i).title[0]; i++)
    new TBidEditPage(this, convention_page_at(i).title, i, editable);
  title_ = editor_caption();
}

void edit_bidding_system(TWindow* parent, int pair) {
  view_system_conventions(parent, get_pair_bidsys_name(pair));
}

void view_system_conventions(TWindow* parent, const char* name) {
  run_editor(parent, name, false);
  free_conventions();
}

bool edit_system_conventions(TWindow* parent, const char* name) {
  bool confirmed = run_editor(parent, name, true) == IDOK;
  // Writing must come before free_conventions. A failed write shows its message but does not
  // change the result, which tells only how the sheet ended.
  if (confirmed && !write_conventions())
    show_message_box(parent, 4, MB_OK, TEXT_CANNOT_OPEN, nullptr, nullptr, get_editor_system_path());
  free_conventions();
  return confirmed;
}
