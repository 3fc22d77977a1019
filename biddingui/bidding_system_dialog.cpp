/*
 * Lists the bidding system files of one family and works on the selected one. FillSystemList
 * rebuilds the list after a change of family, a copy, an import or a deletion, and the actions on
 * a system get its name from the selected row through SelectedName. Assign loads a system for pair
 * 0 (NS) or 1 (EW) and updates ns_name or ew_name, which decide the preselected row and which
 * systems may not be deleted. selection_used records whether the latest selection was put to use,
 * and CmOk asks before closing when it was not.
 */
#include "biddingui/bidding_system_dialog.h"

#include <cstring>

#include "biddingui/bidding_system_editor.h"
#include "biddingui/bidding_system_files.h"
#include "biddingui/bidsys_export_dialog.h"
#include "biddingui/bidsys_import_dialog.h"
#include "biddingui/convention_model.h"
#include "biddingui/new_copy_dialog.h"
#include "core/fileutil.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "files/bidding_systems.h"
#include "files/config_reader.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_CLOSE = 47;
const int TEXT_EXISTS = 71;
const int TEXT_NOT_LOADED = 73;
const int TEXT_IN_USE = 74;
const int TEXT_DELETE = 75;
const int TEXT_UNUSED_SELECTION = 169;
const int TEXT_SELECT_FIRST = 170;
const int LIST_TAB_STOP = 46;
const int ITEM_MAX = 159;
const int COPY_BUFFER = 256;
// Controls that only the full form shows.
const int FULL_FORM_ONLY[] = {104, 105, 106, 133, 134, 135, 136, 137, 138, 102, 103, 111, 112, 115, 116, 613};
const int CONTROL_HIDDEN_IN_FULL_FORM = 121;

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for letters outside
  // ASCII.
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}
std::string first_column(const std::string& item) {
  // As large as the buffer in which FillSystemList builds an item, so a first column from that
  // list fits.
  char name[ITEM_MAX + 1];
  copy_list_column_to_tab(item.c_str(), name);
  return name;
}
}  // namespace

TBiddingSystemDlg::TBiddingSystemDlg(TWindow* parent, bool first_run)
    : TDialog(parent, IDD_BIDDING_SYSTEM, get_language_module()),
      ns_name(get_pair_bidsys_name(0)),
      ew_name(get_pair_bidsys_name(1)),
      auction_idle(get_gstat() != GSTAT_AUCTION),
      first_run_(first_run) {
  Systems = new TListBox(this, IDC_BS_SYSTEMS);
  for (const SystemFamilyButton& b : SYSTEM_FAMILY_BUTTONS) new TRadioButton(this, b.id);
  wrap_push_buttons(this, {IDOK, IDC_BS_ASSIGN_NS, IDC_BS_ASSIGN_EW, IDC_BS_ASSIGN_BOTH});
  // These stay null in the first-run form, so code that fills them must test the pointers.
  if (!first_run) {
    NsSystem = new TListBox(this, IDC_BS_NS);
    EwSystem = new TListBox(this, IDC_BS_EW);
  }
  family = get_bidsys_family_letter(ns_name.c_str());
  log_message(LOG_DEBUG, "- ctor TBiddingSystemdlg: NS_system:%s group:%c\n", ns_name.c_str(), family);
  OnCommand(IDC_BS_ASSIGN_NS, [this] { AssignNs(); });
  OnCommand(IDC_BS_ASSIGN_EW, [this] { AssignEw(); });
  OnCommand(IDC_BS_ASSIGN_BOTH, [this] {
    // Tested once here; otherwise AssignNs and AssignEw would each show the message.
    if (Systems->GetSelIndex() < 0) {
      show_message_box(this, 1, MB_OK, TEXT_SELECT_FIRST);
      return;
    }
    AssignNs();
    AssignEw();
  });
  OnCommand(IDC_BS_VIEW, [this] { ViewSelected(); });
  OnCommand(IDC_BS_EDIT, [this] { EditSelected(); });
  OnCommand(IDC_BS_COPY, [this] { CopySelected(); });
  OnCommand(IDC_BS_DELETE, [this] { DeleteSelected(); });
  OnCommand(IDC_BS_EXPORT, [this] { ExportSelected(); });
  OnCommand(IDC_BS_IMPORT, [this] { ImportSystem(); });
  for (const SystemFamilyButton& b : SYSTEM_FAMILY_BUTTONS) {
    // Copied so that the handler holds its own value instead of a reference to the loop variable.
    char letter = b.letter;
    OnCommand(b.id, [this, letter] {
      if (letter == 'A') log_message(LOG_DEBUG, "- BsAmerican clicked\n");
      if (letter == 'V') log_message(LOG_DEBUG, "- BsOther clicked\n");
      if (letter == 'X') log_message(LOG_DEBUG, "- BsAll clicked\n");
      SetFamily(letter);
    });
  }
  // The flag starts true, so closing without touching the list asks nothing. After a new
  // selection, assigning or viewing sets it again.
  OnNotify(IDC_BS_SYSTEMS, LBN_SELCHANGE, [this] { selection_used = false; });
  if (!first_run) {
    // The pairs' lines only display.
    OnNotify(IDC_BS_NS, LBN_SELCHANGE, [this] { NsSystem->SetSelIndex(-1); });
    OnNotify(IDC_BS_EW, LBN_SELCHANGE, [this] { EwSystem->SetSelIndex(-1); });
  }
  OnCommand(IDC_BS_HELP, [this] { show_dialog_help(this, first_run_ ? "bidding-sys-i" : "bidding-system"); });
}

void TBiddingSystemDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  Systems->SetTabStops({LIST_TAB_STOP});
  set_checked(this, system_family_button(family), true);
  if (first_run_) {
    for (int id : FULL_FORM_ONLY) HideItem(id);
  } else {
    set_item_text(this, IDOK, get_text_by_id(TEXT_CLOSE));
    NsSystem->SetTabStops({LIST_TAB_STOP});
    EwSystem->SetTabStops({LIST_TAB_STOP});
    // auction_idle was read once in the constructor, so the buttons keep this state until the
    // dialog closes.
    for (int id : {IDC_BS_ASSIGN_NS, IDC_BS_ASSIGN_EW, IDC_BS_ASSIGN_BOTH}) enable_item(this, id, auction_idle);
    HideItem(CONTROL_HIDDEN_IN_FULL_FORM);
  }
  FillSystemList();
}

void TBiddingSystemDlg::HideItem(int id) {
  // Only some controls have a child object; the others are known just from the template and are
  // hidden by id.
  if (ChildWithId(id)) show_item(this, id, false);
  else ShowTemplateItem(id, SW_HIDE);
}

int TBiddingSystemDlg::FindSystem(TListBox* list, const std::string& name) const {
  // Case is ignored, so "Abc" finds "ABC"; the first match wins and -1 means none.
  for (int i = 0; i < list->GetCount(); i++)
    if (upper(first_column(list->GetString(i))) == upper(name)) return i;
  return -1;
}

void TBiddingSystemDlg::FillSystemList() {
  Systems->ClearList();
  char pattern[PATH_MAX_LEN];
  make_bidsys_path(pattern, "*");
  int state = 1;
  while (const char* file = find_file_next(pattern, &state)) {
    std::string name = file;
    // Only the last extension goes: "a.b.ext" becomes "a.b".
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    // Family X lets every file through.
    if (family != 'X' && get_bidsys_family_letter(name.c_str()) != family) continue;
    char path[PATH_MAX_LEN], description[256], item[ITEM_MAX + 1];
    make_bidsys_path(path, name.c_str());
    get_file_description(path, description);
    join_list_columns(item, name.c_str(), description);
    Systems->AddString(item);
  }
  // The NS system is selected when listed, and the EW one only when NS is not. A pair whose system
  // is filtered out keeps the text its line already has.
  int ns = FindSystem(Systems, ns_name);
  if (ns >= 0) {
    if (NsSystem) {
      NsSystem->ClearList();
      NsSystem->AddString(Systems->GetString(ns).c_str());
    }
    Systems->SetSelIndex(ns);
  }
  int ew = FindSystem(Systems, ew_name);
  if (ew >= 0) {
    if (EwSystem) {
      EwSystem->ClearList();
      EwSystem->AddString(Systems->GetString(ew).c_str());
    }
    if (ns < 0) Systems->SetSelIndex(ew);
  }
}

bool TBiddingSystemDlg::SelectedName(std::string* name) {
  int index = Systems->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_SELECT_FIRST);
    return false;
  }
  *name = first_column(Systems->GetString(index).substr(0, ITEM_MAX));
  return true;
}

// Loads the selected system for the pair and shows it in line, which may be null. The stored name
// is read back from get_pair_bidsys_name rather than taken from the selection, also after a failed
// load.
bool TBiddingSystemDlg::Assign(int pair, TListBox* line) {
  std::string name;
  if (!SelectedName(&name)) return false;
  if (line) {
    line->ClearList();
    line->AddString(Systems->GetString(Systems->GetSelIndex()).c_str());
  }
  if (!load_pair_bidding_system(pair, name.c_str(), true))
    show_message_box(this, 4, MB_OK, TEXT_NOT_LOADED, nullptr, nullptr, name.c_str(), get_side_name(pair));
  (pair == 0 ? ns_name : ew_name) = get_pair_bidsys_name(pair);
  selection_used = true;
  return true;
}

void TBiddingSystemDlg::AssignNs() { Assign(0, NsSystem); }
void TBiddingSystemDlg::AssignEw() { Assign(1, EwSystem); }

void TBiddingSystemDlg::ViewSelected() {
  std::string name;
  if (!SelectedName(&name)) return;
  view_system_conventions(this, name.c_str());
  selection_used = true;
}

void TBiddingSystemDlg::EditSelected() {
  std::string name;
  if (!SelectedName(&name)) return;
  if (!edit_system_conventions(this, name.c_str())) return;
  // A changed system in use takes effect at once.
  int index = Systems->GetSelIndex();
  // Assign works on the selection, so a row must still be selected after the editor closes. A
  // system used by both pairs is loaded for both.
  if (index < 0) return;
  std::string now = first_column(Systems->GetString(index));
  if (now == ns_name) AssignNs();
  if (now == ew_name) AssignEw();
}

void TBiddingSystemDlg::CopySelected() {
  std::string name;
  if (!SelectedName(&name)) return;
  choose_editor_system(name.c_str());
  char new_name[COPY_BUFFER] = "", description[COPY_BUFFER] = "";
  TNewCopyDlg copy(this, new_name, description);
  // An empty name counts as a cancel.
  if (copy.Execute() != IDOK || !new_name[0]) return;
  SystemCopyResult result =
      copy_bidding_system(name.c_str(), new_name, description, get_language_key(get_language()));
  if (result == COPY_EXISTS) {
    char path[PATH_MAX_LEN];
    make_bidsys_path(path, new_name);
    show_message_box(this, 3, MB_OK, TEXT_EXISTS, nullptr, nullptr, path);
    return;
  }
  // SetFamily also refills the list, so either branch brings it up to date.
  char new_family = get_bidsys_family_letter(new_name);
  if (new_family != family) SetFamily(new_family);
  else FillSystemList();
}

void TBiddingSystemDlg::SetFamily(char letter) {
  // The old button is unchecked while family still names it.
  if (letter != family) set_checked(this, system_family_button(family), false);
  family = letter;
  set_checked(this, system_family_button(family), true);
  FillSystemList();
}

void TBiddingSystemDlg::DeleteSelected() {
  std::string name;
  if (!SelectedName(&name)) return;
  // A system held by either pair is refused before any question about deleting it.
  if (name == ns_name || name == ew_name) {
    show_message_box(this, 3, MB_OK, TEXT_IN_USE);
    return;
  }
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE, nullptr, nullptr, name.c_str()) != IDYES) return;
  char path[PATH_MAX_LEN];
  make_bidsys_path(path, name.c_str());
  delete_file(path);
  FillSystemList();
}

void TBiddingSystemDlg::ExportSelected() {
  std::string name;
  if (!SelectedName(&name)) return;
  choose_editor_system(name.c_str());
  TBidsysExportDlg dialog(this);
  dialog.Execute();
}

void TBiddingSystemDlg::ImportSystem() {
  // The dialog gets a pointer to this string, so it is declared first and outlives the dialog.
  std::string name;
  TBidsysImportDlg dialog(this, &name);
  if (dialog.Execute() != IDOK) return;
  char new_family = get_bidsys_family_letter(name.c_str());
  if (new_family != family) SetFamily(new_family);
  else FillSystemList();
}

void TBiddingSystemDlg::CmOk() {
  // One system serves both pairs here. Assigning sets selection_used, so the question below does
  // not follow it.
  if (first_run_) {
    if (Systems->GetSelIndex() < 0) {
      show_message_box(this, 1, MB_OK, TEXT_SELECT_FIRST);
    } else {
      AssignNs();
      AssignEw();
    }
  }
  // During an auction the full form's assign buttons are disabled, so the question is skipped.
  // Only an answer of No keeps the dialog open.
  if (auction_idle && !selection_used &&
      show_message_box(this, 3, MB_YESNO, TEXT_UNUSED_SELECTION) == IDNO)
    return;
  TDialog::CmOk();
}

void open_bidding_system_dialog(TWindow* parent, bool first_run) {
  TBiddingSystemDlg dialog(parent, first_run);
  dialog.Execute();
}
