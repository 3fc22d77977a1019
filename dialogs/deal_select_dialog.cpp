/*
 * Lists the deals of a file in a dialog and hands back the index of the chosen one. During
 * SetupWindow a file-level pointer names the list box, and the deal reader's callback adds a line
 * per deal, then extends it with description and players. At other times the pointer is null and
 * the line functions do nothing.
 */
#include "dialogs/deal_select_dialog.h"

#include <cstring>
#include <string>

#include "core/letters.h"
#include "files/deal_reader.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

const size_t LINE_LIMIT = 255;
owl::TListBox* deal_list_box = nullptr;

// The last line replaced by a longer one.
void replace_last_line(const std::string& line) {
  // Both callers have checked that the list is not empty, so last is at least 0.
  int last = deal_list_box->GetCount() - 1;
  deal_list_box->DeleteString(last);
  deal_list_box->AddString(line.c_str());
}

void add_listed_deal(const DealListEntry& entry) {
  add_deal_list_line(entry.title ? entry.title : "");
  if (entry.description && entry.description[0]) append_deal_list_text(entry.description);
  for (int seat = 0; seat < 4; seat++)
    if (entry.players[seat] && entry.players[seat][0]) append_deal_list_player(seat, entry.players[seat]);
}

}  // namespace

void add_deal_list_line(const char* text) {
  if (!deal_list_box) return;
  deal_list_box->AddString(std::string(text).substr(0, LINE_LIMIT).c_str());
}

void append_deal_list_text(const char* text) {
  if (!deal_list_box || deal_list_box->GetCount() == 0) return;
  std::string line = deal_list_box->GetString(deal_list_box->GetCount() - 1);
  // The tab takes one of the 255 characters: a line of 200 still accepts a text of 54, but not one
  // of 55.
  if (line.size() + strlen(text) > LINE_LIMIT - 1) return;
  replace_last_line(line + "\t" + text);
}

void append_deal_list_player(int seat, const char* name) {
  if (!deal_list_box || deal_list_box->GetCount() == 0) return;
  std::string line = deal_list_box->GetString(deal_list_box->GetCount() - 1);
  // The 3 stands for the blank, the seat letter and the colon.
  if (line.size() + 3 + strlen(name) > LINE_LIMIT) return;
  replace_last_line(line + " " + lang_seat_letter(seat) + ":" + name);
}

TDealSelDlg::TDealSelDlg(owl::TWindow* parent, const char* path, int* index)
    : TDialog(parent, IDD_DEAL_SELECT, get_language_module()), path_(path), index_(index) {
  List = new owl::TListBox(this, IDC_DS_LIST);
}

void TDealSelDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  deal_list_box = List;
  list_dealfile_contents(path_.c_str(), add_listed_deal);
  deal_list_box = nullptr;
}

void TDealSelDlg::CmOk() {
  int index = List->GetSelIndex();
  // Without a selection the dialog stays open and the caller's index is untouched.
  if (index < 0) return;
  *index_ = index;
  TDialog::CmOk();
}
