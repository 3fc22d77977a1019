/*
 * Edits the list of prepared choices for one position of the auction or the play. The constructor
 * calls BuildWorking, which describes the position in Working and looks up a matching instruction,
 * kept in Stored. Adding, editing and deleting change the list that Actions points to, and a
 * successful change ends in DoUpdate, which refills the visible rows. CmOk then copies Working
 * over Stored or adds it as a new instruction. A null Working or detail means that the position
 * could not be built: Actions answers null and CmOk stores nothing.
 */
#include "dialogs/prepare_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "dialogs/action_list.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/dialog_items.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int FIXED_BID_SEQUENCE = 161, FIXED_CARD_SEQUENCE = 162, FIXED_LEAD = 44, FIXED_BID = 24, FIXED_CARD = 22,
          FIXED_CONTRACT = 8;
const int AUCTION_CALLS = 60, VALUE_LIMIT = 31, COMMENT_LIMIT = 1023;
const char* const INVALID_CALL[2] = {"Invalid call", "Ung\xfcltiges Gebot"};

// The card of place k (0..3 from the leader) of trick t, or 255.
int played_card_at(int trick, int k) {
  const TrickRecord* r = get_trick_record(trick);
  if (!r || r->leader > 3) return 255;
  // Cards are stored by seat, so the place is turned into a seat first: leader 3 and place 2 give
  // seat 1.
  return r->card[(r->leader + k) & 3];
}

// Splits a card number into suit (low two bits) and rank, and makes both ends of the range equal:
// 50 gives suit 2 and rank 12. The mask also keeps the top two bits, so 255 for no card becomes
// suit 195, outside 0 to 3.
card_range one_card(int card) {
  return card_range{(int16_t)(card & 0xc3), (uint8_t)(card >> 2), (uint8_t)(card >> 2)};
}

// Items of a sequence text: "," between them and a blank after every fourth.
void append_item(std::string* out, const std::string& item, int i, int count) {
  *out += item;
  if (i + 1 < count) *out += ",";
  // Six items come out as "a,b,c,d, e,f"; a list of exactly four ends in a blank without a comma.
  if ((i + 1) % 4 == 0) *out += " ";
}

std::string call_item(int call) {
  std::string text = get_call_text(call, 'q');
  // Cuts the text at a blank in third place, then drops one leading blank, so "1N x" becomes "1N".
  if (text.size() > 2 && text[2] == ' ') text.resize(2);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

TPreparDlg::TPreparDlg(TWindow* parent, int trick, int step)
    : TDialog(parent, IDD_PREPARE, get_language_module()), Trick(trick), Step(step) {
  // Has to come first, since the action list is created with the instruction kind that this sets.
  BuildWorking();
  ActionList = new TActionList(this, IDC_ACTION_LIST, Working ? Working->kind : INSTRUCT_BIDS);
  Value = new TEdit(this, IDC_VALUE);
  VerdictBox = new TComboBox(this, IDC_VERDICT_BOX);
  Comment = new TEdit(this, IDC_COMMENT);
  ResponseTable();
}

TPreparDlg::~TPreparDlg() = default;

void TPreparDlg::ResponseTable() {
  OnCommand(IDC_ADD_ACTION, [this] { CmAddAction(); });
  OnCommand(IDC_EDIT_ACTION, [this] { CmEditAction(); });
  OnCommand(IDC_DELETE_ACTION, [this] { CmDeleteAction(); });
  OnCommand(IDHELP, [this] { CmHelp(); });
}

// The instruction of the position, from the editor's store. A position in the
// auction before any call has no calls (the play window passes -1 there).
void TPreparDlg::BuildWorking() {
  Working = (instruction_item*)alloc_instr_space(sizeof(instruction_item));
  if (!Working) return;
  if (Trick < 0) {
    // Step is limited to 0..60 and written back, because PositionValueText reads call number Step
    // as the choice made. With Step 3 the sequence holds calls 0 to 2 and the choice is call 3.
    int count = Step < 0 ? 0 : Step > AUCTION_CALLS ? AUCTION_CALLS : Step;
    Step = count;
    auto* d = (bid_sequence_detail*)alloc_instr_space(sizeof(bid_sequence_detail));
    // An empty sequence still asks for one element, so the size is never zero and a null answer
    // means that the allocation failed.
    auto* calls = (int32_t*)alloc_instr_space(4 * (count > 0 ? count : 1));
    if (!d || !calls) return;
    for (int i = 0; i < count; i++) calls[i] = get_call(i);
    d->calls = calls;
    d->count = count;
    Working->kind = INSTRUCT_BIDS;
    Working->detail = d;
  } else if (Trick == 0 && Step == 0) {
    auto* d = (lead_position_detail*)alloc_instr_space(sizeof(lead_position_detail));
    if (!d) return;
    d->declarer = (int16_t)get_declarer();
    d->strain = (int16_t)get_contract_strain();
    d->level = (int16_t)get_contract_level();
    d->double_state = (int16_t)get_double_state();
    Working->kind = INSTRUCT_LEAD;
    Working->detail = d;
  } else {
    if (Trick > 12) Trick = 12;
    if (Step < 0 || Step > 3) Step = 0;
    // Counts the cards before the position: trick 2, step 1 gives 4 * 2 + 1 = 9, two whole tricks
    // and the first card of the third.
    int count = 4 * Trick + Step;
    auto* d = (card_sequence_detail*)alloc_instr_space(sizeof(card_sequence_detail));
    auto* ranges = (card_range*)alloc_instr_space((int)sizeof(card_range) * (count > 0 ? count : 1));
    if (!d || !ranges) return;
    int n = 0;
    // The test on n ends the walk inside the last trick, so the card at the position itself is
    // left out.
    for (int t = 0; t <= Trick && n < count; t++)
      for (int k = 0; k < 4 && n < count; k++) ranges[n++] = one_card(played_card_at(t, k));
    d->ranges = ranges;
    d->count = count;
    Working->kind = INSTRUCT_CARDS;
    Working->detail = d;
  }
  // The search compares against Working, so kind and detail must be complete by now. The early
  // returns above skip it and leave Stored null.
  Stored = find_instruct_item(Working);
}

// Answers the address of the head pointer, so insert_action and remove_action can replace the
// first action in place. The kind decides which detail type the cast uses, so kind and detail must
// always be set together.
instruction_case** TPreparDlg::Actions() {
  if (!Working || !Working->detail) return nullptr;
  switch (Working->kind) {
    case INSTRUCT_BIDS: return &((bid_sequence_detail*)Working->detail)->cases;
    case INSTRUCT_LEAD: return &((lead_position_detail*)Working->detail)->cases;
    case INSTRUCT_CARDS: return &((card_sequence_detail*)Working->detail)->cases;
    default: return nullptr;
  }
}

std::string TPreparDlg::SequenceText() const {
  std::string out;
  if (!Working || !Working->detail) return out;
  if (Working->kind == INSTRUCT_LEAD) {
    auto* d = (const lead_position_detail*)Working->detail;
    char text[160];
    snprintf(text, sizeof text, "%s :  %d%s %s %s", get_fixed_text(FIXED_CONTRACT), d->level,
             get_strain_text(d->strain), d->double_state > 1 ? get_double_mark(d->double_state) : "",
             get_seat_name(d->declarer));
    return text;
  }
  if (Working->kind == INSTRUCT_BIDS) {
    auto* d = (const bid_sequence_detail*)Working->detail;
    if (d->count == 0) return "start";
    for (int i = 0; i < d->count; i++) append_item(&out, call_item(d->calls[i]), i, d->count);
    return out;
  }
  auto* d = (const card_sequence_detail*)Working->detail;
  if (d->count == 0) return "start";
  for (int i = 0; i < d->count; i++) append_item(&out, card_range_text(d->ranges[i]), i, d->count);
  return out;
}

// The choice actually made at the position.
std::string TPreparDlg::PositionValueText() const {
  if (!Working) return "";
  if (Working->kind == INSTRUCT_BIDS) {
    int call = get_call(Step);
    return call == 255 ? "" : call_item(call);
  }
  // The opening lead is place 0 of trick 0. A place without a card answers 255, which gives an
  // empty text.
  int card = Working->kind == INSTRUCT_LEAD ? played_card_at(0, 0) : played_card_at(Trick, Step);
  return card == 255 ? "" : get_card_text(card);
}

void TPreparDlg::PlaceBesideTable() {
  TRect r = GetWindowRect();
  int w = r.right - r.left, h = r.bottom - r.top;
  const play_layout& l = layout_main();
  // Centres the dialog in the gap between the table's right edge and the screen's. With the edge
  // at 800, a screen of 1280 and a width of 400, x is (800 + 1280 - 400) / 2 = 840, which leaves
  // 40 on both sides.
  int x = (l.window_rect.left + l.table_rect.right + screen_width() - w) / 2;
  // A dialog wider than the gap is moved left over the table until it ends 4 pixels before the
  // screen edge.
  if (x + w > screen_width() - 4) x = screen_width() - 4 - w;
  int y = l.window_rect.top + l.table_rect.bottom + get_system_metrics(SM_CYCAPTION) - h;
  // A dialog taller than the space above the table's bottom edge would start off the screen, so
  // its top is held at 5.
  if (y <= 4) y = 5;
  MoveWindow(x, y, w, h, true);
}

void TPreparDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  PlaceBesideTable();
  int kind = Working ? Working->kind : INSTRUCT_BIDS;
  SetDlgItemText(IDC_PREP_HEADING, get_fixed_text(kind == INSTRUCT_BIDS   ? FIXED_BID_SEQUENCE
                                                  : kind == INSTRUCT_LEAD ? FIXED_LEAD
                                                                          : FIXED_CARD_SEQUENCE));
  SetDlgItemText(IDC_VALUE_LABEL, get_fixed_text(kind == INSTRUCT_BIDS ? FIXED_BID : FIXED_CARD));
  // Only a position without a stored instruction is offered the choice actually made as its first
  // value.
  if (!Stored) Value->SetText(PositionValueText().c_str());
  SetDlgItemText(IDC_PREP_SEQUENCE, SequenceText().c_str());
  // Entries are added from VERDICT_OK upwards; CmEditAction relies on this order when it selects
  // entry verdict - 1.
  for (int v = VERDICT_OK; v <= VERDICT_WRONG; v++) VerdictBox->AddString(classification_text(v));
  VerdictBox->SetSelIndex(Stored ? 3 : 0);
  DoUpdate();
}

void TPreparDlg::CmAddAction() {
  instruction_case** head = Actions();
  if (!head) return;
  std::string word = item_text(this, IDC_VERDICT_BOX, 31);
  // A text that matches none of the other verdicts counts as VERDICT_OK.
  int verdict = VERDICT_OK;
  for (int v = VERDICT_WRONG; v > VERDICT_OK; v--)
    if (word == classification_text(v)) {
      verdict = v;
      break;
    }
  std::string comment = item_text(this, IDC_COMMENT, COMMENT_LIMIT), value = item_text(this, IDC_VALUE, VALUE_LIMIT);
  instruction_case action{};
  action.verdict = verdict;
  if (Working->kind == INSTRUCT_BIDS) {
    int level = 0, strain = 255, alert = 0;
    int call = parse_call_text(value.c_str(), true, &level, &strain, &alert);
    // Strain starts at 255, so a parse that sets no strain is refused like call 255. The return
    // comes before any allocation, so the list and the fields stay as they are for another try.
    if (call == 255 || strain == 255) {
      show_message_box(this, 0, MB_OK, 0, INVALID_CALL[get_language() == 1 ? 1 : 0]);
      return;
    }
    action.call = call;
  } else {
    int error = parse_action_card_range(value.c_str(), &action.range);
    if (error != RANGE_OK) {
      show_message_box(this, 0, MB_OK, 0, card_range_error_text(error, get_language()));
      return;
    }
  }
  auto* stored = (instruction_case*)alloc_instr_space(sizeof(instruction_case));
  if (!stored) return;
  *stored = action;
  // Comments of one or two characters are dropped, which also catches the "-" that CmEditAction
  // shows for an action without text.
  if (comment.size() >= 3) {
    stored->text = (char*)mem_alloc(comment.size() + 1, "action-text");
    memcpy(stored->text, comment.c_str(), comment.size() + 1);
  }
  insert_action(head, stored);
  DoUpdate();
}

// Moves the selected action from the list into the fields. It is then no longer part of Working
// until CmAddAction inserts it again, at the place its verdict calls for.
void TPreparDlg::CmEditAction() {
  const action_entry* e = ActionList->Entry(ActionList->GetSelIndex());
  if (!e || !e->action) return;
  const instruction_case* a = e->action;
  if (Working->kind == INSTRUCT_BIDS)
    Value->SetText(call_item(a->call).c_str());
  else
    Value->SetText(card_range_text(a->range));
  Comment->SetText(a->text ? a->text : "-");
  if (a->verdict >= VERDICT_OK && a->verdict <= VERDICT_WRONG) VerdictBox->SetSelIndex(a->verdict - 1);
  // Looks up the selected row again by itself, so nothing before this call may refill the list or
  // change the selection.
  CmDeleteAction();
}

void TPreparDlg::CmDeleteAction() {
  const action_entry* e = ActionList->Entry(ActionList->GetSelIndex());
  instruction_case** head = Actions();
  if (!e || !head) return;
  remove_action(head, e->position);
  DoUpdate();
}

// A null head, from a position that could not be built, gives an empty list.
int TPreparDlg::DoUpdate() {
  instruction_case** head = Actions();
  int rows = ActionList->Fill(head ? *head : nullptr);
  log_message(LOG_DEBUG, "<-- do_update nr %d\n", rows);
  return rows;
}

void TPreparDlg::CmOk() {
  if (Working && Working->detail) {
    // Overwriting the instruction that was found avoids a second one for the same position.
    if (Stored)
      copy_instruct_item(Stored, Working);
    else
      add_instruct_item(Working);
  }
  TDialog::CmOk();
}

void TPreparDlg::CmHelp() { show_dialog_help(this, "actionlist"); }

void open_prepare_dialog(TWindow* play_window, int trick, int step) {
  log_message(LOG_DEBUG, "-- prepare dialog Tr %d St %d\n", trick, step);
  TPreparDlg dlg(play_window, trick, step);
  dlg.Execute();
}

void prepare_at_review_position() {
  TPlayWindow* w = get_main_play_window();
  if (!w) return;
  const TTable& t = *w->Table;
  // ReviewNextCard moves the review on, so trick and step are read only afterwards; t is a
  // reference and shows the new values.
  if (t.review_fresh) w->ReviewNextCard();
  int step = t.review_step;
  // The dialog knows cards 0 to 3, so a full trick at step 4 becomes its last card, 3. In the
  // auction step 3 becomes 2: two calls form the sequence and the third is the choice. Step 0
  // gives -1, which BuildWorking raises to 0.
  if (t.review_trick < 0 || step == 4) step--;
  open_prepare_dialog(w, t.review_trick, step);
}
