/*
 * Shows a seat's call meaning and knowledge record on one form, either read-only or for editing
 * into the user's records. Values go from the records through fill_bid_eval_form into a
 * bid_eval_form and on to the controls; OK in edit mode takes them back through ReadForm and
 * store_bid_eval_form. The suit relations bypass that form and travel as a linked list, which the
 * dialog copies when editing. The two functions at the end fetch the records, build the caption
 * and run the dialog; the editing one also answers whether the explanation is to be kept.
 */
#include "biddingui/bid_eval_dialog.h"

#include <cstdio>
#include <cstring>

#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/know_types.h"
#include "bidding/rule_files.h"
#include "bidding/value_texts.h"
#include "biddingui/bid_list_fill.h"
#include "biddingui/suit_icon.h"
#include "core/auction.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int TEXT_CAPTION_VIEW = 8, TEXT_CAPTION_EDIT = 9, TEXT_CLOSE = 47, TEXT_EDIT_STORED = 62,
          TEXT_EXPLAIN = 63, TEXT_UNKNOWN_CONVENTION = 91;
const int UNUSED_BUTTONS[] = {183, 184, 185};
// Blanks are trimmed away when the form is stored, so this entry counts as an empty name and is
// not looked up as a convention.
const char* const NO_CONVENTION = "  ";

// The form's value fields as edit controls (read-only when viewing).
TEdit* field_control(const TDialog* d, int id) { return dynamic_cast<TEdit*>(d->ChildWithId(id)); }

// The index of the list entry with the text, or -1.
int find_entry(const TComboBox* box, const char* text) {
  for (int i = 0; i < box->GetCount(); i++)
    if (box->GetString(i) == text) return i;
  return -1;
}

// Adds a text that the list lacks, so a record's value can be shown even when it is not among the
// standard choices.
void select_text(TComboBox* box, const char* text) {
  int i = find_entry(box, text);
  if (i < 0) i = box->AddString(text);
  box->SetSelIndex(i);
}

}  // namespace

// The record pointers are kept, not copied, so the records must outlive the dialog. The standard
// pair supplies the first contents, the user pair receives the result; a viewer passes null for
// the user pair.
TBidEvalDlg::TBidEvalDlg(TWindow* parent, const char* caption, const player_mem* standard_meaning,
                         const player_know* standard_know, player_mem* user_meaning, player_know* user_know,
                         bool editable, bool cancel_allowed, bool full_view)
    : TDialog(parent, BIDEVAL_TEMPLATE, get_language_module()),
      StandardMeaning(standard_meaning),
      StandardKnow(standard_know),
      UserMeaning(user_meaning),
      UserKnow(user_know),
      Editable(editable),
      CancelAllowed(cancel_allowed),
      FullView(full_view),
      Caption(caption) {
  for (int suit = 0; suit < 4; suit++) {
    // The icon uses the row's base id and the two boxes offsets 24 and 25, next to the edit fields
    // that fill_suit addresses at offsets 10 to 23.
    int row = bid_eval_row(suit);
    Icons[suit] = new TSuitIcon(this, row, suit);
    Controls[suit] = new TComboBox(this, row + 24);
    Stoppers[suit] = new TComboBox(this, row + 25);
  }
  Convention = new TComboBox(this, IDC_BIDEVAL_CONVENTION);
  Strain = new TComboBox(this, IDC_BIDEVAL_STRAIN);
  Relations = new TListBox(this, IDC_BIDEVAL_RELATIONS);
  for (int id : {IDC_BIDEVAL_ARTIFICIAL, IDC_BIDEVAL_FORCING, IDC_BIDEVAL_ANY0, IDC_BIDEVAL_ANY1})
    new TCheckBox(this, id);
  // Starts at 1 because field 0 is the call, which Fill writes as plain dialog text and which gets
  // no edit control.
  for (int i = 1; i < BID_EVAL_FIELD_COUNT; i++) new TEdit(this, bid_eval_field_ids[i]);
  ResponseTable();
}

// Frees only the dialog's own list; Store has given the user record a copy of it.
TBidEvalDlg::~TBidEvalDlg() { free_rel_items(&RelationCopy); }

void TBidEvalDlg::ResponseTable() {
  OnCommand(IDOK, [this] {
    // When editing, OK closes the form only if Store accepts it; after an unknown convention the
    // form stays open with the typed values.
    if (!Editable || Store()) CloseWindow(IDOK);
  });
  OnCommand(IDC_BIDEVAL_HELP, [this] {
    set_help_dialog(this);
    show_help_topic(Editable ? "bid-eval-in" : "bid-eval-out", "");
  });
  OnCommand(IDC_BIDEVAL_RESET, [this] {
    if (Editable) Reset();
  });
}

void TBidEvalDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  SetCaption(Caption.c_str());
  for (int id : UNUSED_BUTTONS) ShowTemplateItem(id, SW_HIDE);
  if (!Editable) {
    ShowTemplateItem(IDC_BIDEVAL_RESET, SW_HIDE);
    ShowTemplateItem(IDCANCEL, SW_HIDE);
    SetDlgItemText(IDOK, get_text_by_id(TEXT_CLOSE));
    for (int i = 1; i < BID_EVAL_FIELD_COUNT; i++)
      if (TEdit* e = field_control(this, bid_eval_field_ids[i])) e->SetReadOnly(true);
  } else if (!CancelAllowed) {
    ShowTemplateItem(IDCANCEL, SW_HIDE);
  }
  // The form always opens with the standard pair. To edit a stored explanation the caller passes
  // the stored records in that place.
  Fill(StandardMeaning, StandardKnow);
}

void TBidEvalDlg::FillLists(const bid_eval_form& f) {
  if (!Editable) {
    // Viewing: each box holds only the value shown.
    if (f.convention[0]) select_text(Convention, f.convention);
    Strain->AddString(get_strain_text(f.strain));
    Strain->SetSelIndex(0);
    for (int suit = 0; suit < 4; suit++) {
      select_text(Controls[suit], f.control[suit]);
      select_text(Stoppers[suit], f.stopper[suit]);
    }
    return;
  }
  // The choice lists are built once; a later fill only selects.
  if (!ListsBuilt) {
    // The search returns a negative number at the end; n + 1 resumes behind the identifier just
    // found.
    for (int n = next_set_convention_id(0); n >= 0; n = next_set_convention_id(n + 1))
      if (const char* name = get_id(n)) Convention->AddString(name);
    Convention->AddString(NO_CONVENTION);
    for (int s = 0; s <= 4; s++) Strain->AddString(get_strain_text(s));
    for (int suit = 0; suit < 4; suit++) {
      for (int v : bid_eval_control_values) Controls[suit]->AddString(get_control_text(v));
      for (int g : bid_eval_stopper_grades) Stoppers[suit]->AddString(get_stopper_text(g));
    }
    ListsBuilt = true;
  }
  select_text(Convention, f.convention[0] ? f.convention : NO_CONVENTION);
  // Uses the strain number as the list index and so relies on the entries having been added in the
  // order 0 to 4.
  Strain->SetSelIndex(f.strain);
  for (int suit = 0; suit < 4; suit++) {
    select_text(Controls[suit], f.control[suit]);
    select_text(Stoppers[suit], f.stopper[suit]);
  }
}

// Called at set-up and again by Reset, so it must overwrite whatever the controls hold.
void TBidEvalDlg::Fill(const player_mem* meaning, const player_know* know) {
  bid_eval_form f;
  fill_bid_eval_form(&f, meaning, know, FullView);
  SetDlgItemText(IDC_BIDEVAL_CALL, f.fields[0]);
  for (int i = 1; i < BID_EVAL_FIELD_COUNT; i++) SetDlgItemText(bid_eval_field_ids[i], f.fields[i]);
  auto set_check = [this](int id, bool on) {
    if (auto* c = dynamic_cast<TCheckBox*>(ChildWithId(id))) c->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
  };
  set_check(IDC_BIDEVAL_ARTIFICIAL, f.artificial);
  set_check(IDC_BIDEVAL_FORCING, f.forcing);
  set_check(IDC_BIDEVAL_ANY0, f.any0);
  set_check(IDC_BIDEVAL_ANY1, f.any1);
  FillLists(f);
  if (Editable) {
    // Editing shows a copy of the relations, which Store later hands to the user record. Viewing
    // only reads the record's list and needs no copy.
    copy_rel_items(know->relations, &RelationCopy, true);
    ShowRelations(RelationCopy);
  } else {
    ShowRelations(know->relations);
  }
}

void TBidEvalDlg::ShowRelations(const rel_item* list) {
  Relations->ClearList();
  for (const rel_item* r = list; r; r = r->next) {
    char line[256];
    Relations->AddString(format_rel_item(line, sizeof line, r, true, false));
  }
}

// Collects the controls into a cleared form. Texts longer than their field are cut by snprintf,
// and nothing is checked here; parsing is left to store_bid_eval_form.
void TBidEvalDlg::ReadForm(bid_eval_form* f) const {
  memset(f, 0, sizeof *f);
  for (int i = 0; i < BID_EVAL_FIELD_COUNT; i++)
    snprintf(f->fields[i], BID_EVAL_FIELD_SIZE, "%s", GetDlgItemText(bid_eval_field_ids[i]).c_str());
  auto checked = [this](int id) {
    auto* c = dynamic_cast<TCheckBox*>(ChildWithId(id));
    return c && c->GetCheck() == BF_CHECKED;
  };
  f->artificial = checked(IDC_BIDEVAL_ARTIFICIAL);
  f->forcing = checked(IDC_BIDEVAL_FORCING);
  f->any0 = checked(IDC_BIDEVAL_ANY0);
  f->any1 = checked(IDC_BIDEVAL_ANY1);
  snprintf(f->convention, sizeof f->convention, "%s", Convention->GetText().c_str());
  std::string strain = Strain->GetText();
  // Only the first letter counts. An empty box or an unknown letter gives 4, which the storing
  // code treats as no suit.
  f->strain = strain.empty() ? 4 : lang_strain_letter_to_index((unsigned char)strain[0]);
  if (f->strain < 0 || f->strain > 4) f->strain = 4;
  for (int suit = 0; suit < 4; suit++) {
    snprintf(f->control[suit], BID_EVAL_FIELD_SIZE, "%s", Controls[suit]->GetText().c_str());
    snprintf(f->stopper[suit], BID_EVAL_FIELD_SIZE, "%s", Stoppers[suit]->GetText().c_str());
  }
}

bool TBidEvalDlg::Store() {
  // Without user records there is nothing to store, and OK may close the form.
  if (!UserMeaning || !UserKnow) return true;
  bid_eval_form f;
  ReadForm(&f);
  char unknown[BID_EVAL_NAME_SIZE] = "";
  if (!store_bid_eval_form(&f, UserMeaning, UserKnow, unknown)) {
    show_message_box(this, 4, MB_OK, TEXT_UNKNOWN_CONVENTION, nullptr, nullptr, unknown);
    return false;
  }
  // Reached only when the form was accepted, so a refused convention leaves the user's relations
  // alone.
  copy_rel_items(RelationCopy, &UserKnow->relations, true);
  return true;
}

void TBidEvalDlg::Reset() {
  if (!UserKnow || !UserMeaning) return;
  // The list must go before the record is zeroed, or its only pointer would be lost. The clearing
  // takes effect in the user record at once, not at OK; the meaning is kept and shown again.
  free_rel_items(&UserKnow->relations);
  memset(static_cast<void*>(UserKnow), 0, sizeof *UserKnow);
  Fill(UserMeaning, UserKnow);
}

void open_bid_eval_dialog(TWindow* parent, int viewer, int seat, bool best) {
  if (!valid_seat(viewer) || !valid_seat(seat)) return;
  player_mem* meaning = nullptr;
  player_know* know = nullptr;
  get_know_records(viewer, seat, best, &meaning, &know);
  if (!meaning || !know) return;
  char caption[256];
  // Four calls make a round: last call index 3 gives round 1, index 4 round 2.
  MsgArg args[3] = {get_last_call_index() / 4 + 1, get_seat_name(viewer), get_seat_name(seat)};
  format_checked(caption, sizeof caption, get_text_by_id(TEXT_CAPTION_VIEW), args, 3);
  // The best flag also serves as full view, so values from the best block appear without the
  // certainty limits.
  TBidEvalDlg dialog(parent, caption, meaning, know, nullptr, nullptr, false, false, best);
  dialog.Execute();
}

// Interprets the call as a trial to get the standard records, then runs the dialog. The knowledge
// goes straight into the record from get_ext_know, while convention and strain are edited in a
// local copy and reach the header only on OK.
bool edit_bidding_evaluation(TWindow* parent, int seat, bool edit_stored) {
  log_message(LOG_BID_EXPL, "--> edit_bidding_evaluation\n");
  ExtKnowHeader* header = get_ext_know_header();
  player_know* user_know = get_ext_know();
  if (!valid_seat(seat) || !user_know) return false;
  // The viewpoint: in a tournament the highest seat played by the computer.
  int viewpoint = seat;
  if (get_game_mode() == 1)
    for (int s = 0; s < 4; s++)
      if (get_player_type(s) == KIND_COMPUTER) viewpoint = s;
  // The standard explanation: the call interpreted as a trial and taken back,
  // so that the engine's knowledge stays as it was.
  static player_know standard_know;  // large: kept off the stack
  player_mem standard_meaning{};
  // No convention and no suit: the defaults that stand if the trial yields no meaning.
  standard_meaning.name = -1;
  standard_meaning.trump = 4;
  char text[4] = "";
  if (get_game_mode() == 1) snprintf(text, sizeof text, "%c", lang_seat_letter(seat));
  set_bid_calc_mode(1);
  adv_player_msg(viewpoint, MSG_INTERPRET_CALL, text);
  player_mem* meaning = nullptr;
  player_know* know = nullptr;
  read_trial_records(viewpoint, seat, &meaning, &know);
  if (meaning) standard_meaning = *meaning;
  // The static record still holds the previous run's values. It can be zeroed without freeing
  // because that run released its relations at the end.
  memset(static_cast<void*>(&standard_know), 0, sizeof standard_know);
  // Copied before the calculation mode is reset, while the trial's records can still be read.
  if (know) copy_player_know(know, &standard_know, true, false);
  reset_bid_calc_mode(1);

  // The user's meaning starts as the standard one and takes over the stored convention, and the
  // stored strain if it is a suit; 4 leaves the standard strain.
  player_mem user_meaning = standard_meaning;
  user_meaning.name = header->rule_id;
  if (header->four <= 3) user_meaning.trump = header->four;
  const player_mem* shown_meaning = edit_stored ? &user_meaning : &standard_meaning;
  const player_know* shown_know = edit_stored ? user_know : &standard_know;
  char caption[256];
  const char* title = get_text_by_id(edit_stored ? TEXT_EDIT_STORED : TEXT_EXPLAIN);
  MsgArg args[3] = {title, get_call_text(get_call(get_last_call_index()), 'l'), get_seat_name(seat)};
  format_checked(caption, sizeof caption, get_text_by_id(TEXT_CAPTION_EDIT), args, 3);
  int result;
  {
    // The block ends the dialog's life before the relations it was given are freed. Cancel is
    // offered only for a new explanation.
    TBidEvalDlg dialog(parent, caption, shown_meaning, shown_know, &user_meaning, user_know, true, !edit_stored, false);
    result = dialog.Execute();
  }
  // A stored explanation is kept however the dialog ends; a new one only after OK and a difference
  // from the standard.
  bool keep = edit_stored;
  if (result == IDOK) {
    header->rule_id = user_meaning.name;
    header->four = user_meaning.trump <= 3 ? user_meaning.trump : 4;
    if (!edit_stored) keep = explanation_differs(&standard_meaning, &standard_know, &user_meaning, user_know);
  }
  free_rel_items(&standard_know.relations);
  return keep;
}
