/*
 * Lets the user search for authors by a mask and pick one from the list. CmSearch checks the mask
 * and launches a task, whose completion handler fills the list or reports why it is empty. CmOk
 * copies the chosen line to the caller's string, which must outlive the dialog.
 */
#include "dialogs/author_search_dialog.h"

#include <vector>

#include "net/web_exchange.h"
#include "net/web_task.h"
#include "platform/controls.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_NONE_FOUND = 429;
const int TEXT_SEARCH_FAILED = 430;
const int TEXT_CHOOSE_AUTHOR = 431;
}  // namespace

// Returns 0 or the number of the refusal text, and trims the mask in place. A mask of blanks only
// ends up empty and gives 428, not 427. "ab" is refused, while "abc" and "*" pass.
int check_author_mask(std::string* mask) {
  if (mask->empty()) return 427;
  size_t first = mask->find_first_not_of(" \t");
  size_t last = mask->find_last_not_of(" \t");
  *mask = first == std::string::npos ? "" : mask->substr(first, last - first + 1);
  if ((mask->empty() || (*mask)[0] != '*') && mask->size() <= 2) return 428;
  return 0;
}

TAuthorSearchDlg::TAuthorSearchDlg(owl::TWindow* parent, std::string* author)
    : TDialog(parent, IDD_AUTHOR_SEARCH, get_language_module()), author_(author) {
  List = new owl::TListBox(this, IDC_AS_LIST);
  Mask = new owl::TEdit(this, IDC_AS_MASK);
  task_.reset(new WebTask(this));
  OnCommand(IDC_AS_SEARCH, [this] { CmSearch(); });
  OnCommand(IDC_AS_HELP, [this] { show_dialog_help(this, "author-search"); });
}

TAuthorSearchDlg::~TAuthorSearchDlg() = default;

bool TAuthorSearchDlg::Busy() const { return task_->Busy(); }

void TAuthorSearchDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
}

void TAuthorSearchDlg::CmSearch() {
  std::string mask = Mask->GetText().substr(0, 127);
  int refused = check_author_mask(&mask);
  if (refused) {
    show_message_box(this, 1, MB_OK, refused);
    return;
  }
  List->ClearList();
  // Both lambdas share ownership, so the vector outlives this method for as long as either needs
  // it.
  auto names = std::make_shared<std::vector<std::string>>();
  task_->Launch([mask, names](std::string* message) { return run_list_authors(mask, names.get(), message); },
               [this, names](int code, const std::string& message) {
                 if (code == 100) {
                   for (const std::string& name : *names) List->AddString(name.c_str());
                 } else if (code == 101) {
                   show_message_box(this, 0, MB_OK, TEXT_NONE_FOUND);
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_SEARCH_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}

void TAuthorSearchDlg::CmOk() {
  // While a search runs, OK does nothing and the dialog stays open.
  if (Busy()) return;
  int index = List->GetSelIndex();
  std::string line = index >= 0 ? List->GetString(index).substr(0, 127) : "";
  if (line.empty()) {
    show_message_box(this, 1, MB_OK, TEXT_CHOOSE_AUTHOR);
    return;
  }
  *author_ = line;
  TDialog::CmOk();
}
