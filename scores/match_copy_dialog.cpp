/*
 * Makes a copy of a match sheet under a new name: one function proposes a dated name, the dialog
 * lets the user change it, and another function writes the copy. The dialog touches no file; on OK
 * it puts the tidied name into the caller's string, which must outlive the dialog.
 */
#include "scores/match_copy_dialog.h"

#include <cstdio>

#include "core/fileutil.h"
#include "game/score_sheet.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_COPY_CAPTION = 59;
const int FIXED_MATCH = 19;
}  // namespace

std::string propose_copy_name(const std::string& folder) {
  char stamp[64];
  make_date_stamp(stamp);
  std::string name = std::string("M") + stamp;
  // The bare stamp is tested first, then the stamp with 1, 2 and so on, so a second copy under one
  // stamp ends in 1.
  for (int digit = 1; digit <= 9 && file_exists((folder + "/" + name + ".zss").c_str()); digit++)
    name = std::string("M") + stamp + std::to_string(digit);
  return name;
}

bool copy_match_sheet(const std::string& from, const std::string& to) {
  FILE* in;
  if (!open_file(&in, from.c_str(), "r", true)) return false;
  FILE* out;
  if (!open_file(&out, to.c_str(), "w", true)) {
    fclose(in);
    return false;
  }
  copy_score_sheet_as_local(in, out);
  fclose(in);
  // Closing writes out what is still buffered, so a full disk may show only here.
  return fclose(out) == 0;
}

TCopyMatchDlg::TCopyMatchDlg(owl::TWindow* parent, const std::string& source, std::string* name)
    : TDialog(parent, IDD_MATCH_COPY, get_language_module()), source_(source), name_(name) {
  Name = new owl::TEdit(this, IDC_MC_NAME);
  OnCommand(IDC_MC_HELP, [this] { show_dialog_help(this, "match-copy"); });
}

void TCopyMatchDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  char caption[256];
  copy_text_by_id(TEXT_COPY_CAPTION, caption, 120);
  SetCaption((std::string(caption) + get_fixed_text(FIXED_MATCH) + " " + source_).c_str());
  Name->SetText(name_->c_str());
}

void TCopyMatchDlg::CmOk() {
  char name[64];
  snprintf(name, sizeof name, "%s", Name->GetText().substr(0, 29).c_str());
  // Outer blanks go first, else they would become dashes too.
  trim_blanks(name);
  blanks_to_dashes(name);
  *name_ = name;
  TDialog::CmOk();
}
