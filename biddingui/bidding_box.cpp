/*
 * Takes a call from buttons or typed text, checks it and posts it to the owner, or to a window
 * that has borrowed the box. Button presses go through ChooseCall into the text field and CmOk
 * reads the field back, so clicked and typed calls pass the same tests. UpdateButtons prepares the
 * box for the current bidder and stores that seat in Bidder; CmOk ignores a confirmation when the
 * auction's bidder differs. After posting to the owner, the box stays blocked until UpdateButtons
 * runs again.
 */
#include "biddingui/bidding_box.h"

#include <cstdio>
#include <string>

#include "bidding/bid_services.h"
#include "biddingui/bid_controls.h"
#include "biddingui/bid_warn_dialog.h"
#include "biddingui/call_entry.h"
#include "biddingui/call_grading_hooks.h"
#include "biddingui/call_warning.h"
#include "core/auction.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "files/lessons.h"
#include "game/call_grading.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int TEXT_CAPTION = 524, TEXT_BORROWED = 52, TEXT_PASS = 526, TEXT_DOUBLE = 527,
          TEXT_REDOUBLE = 528, TEXT_NON_STANDARD = 529, TEXT_HELP = 36, TEXT_NO_CALL = 68,
          TEXT_ILLEGAL_CALL = 69;
const int FIXED_OK = 146, FIXED_BID = 24, FIXED_POINTS = 97, FIXED_CONTRACT = 8, FIXED_OF = 119;
const int WINDOW_KIND_BIDBOX = 0;
// A call is one number: the level above the low four bits and the denomination in them, so 0x31
// splits into 3 and 1. These three have level 0, and 255 stands for no call.
const int PASS = 7, DOUBLE = 5, REDOUBLE = 6;

TBiddingDlg* open_box = nullptr;

bool is_mini_game() { return get_game_mode() == 2; }

}  // namespace

TBiddingDlg* get_open_bidding_box() { return open_box; }

TBiddingDlg::TBiddingDlg(TWindow* owner)
    : TDialog(owner, get_bidbox_layout() == 'L' ? BIDBOX_LARGE : BIDBOX_SMALL, get_program_module()),
      Owner(owner) {
  MiniMode = PointPhase = is_mini_game();
  for (int i = 0; i < 35; i++)
    BidButtons[i] = new TBidButton(this, IDC_BID_FIRST + i, PointPhase ? bid_button_points_code(i) : bid_button_call(i));
  CallText = new TBidText(this, IDC_CALL_TEXT);
  Header = new TStatic(this, IDC_HEADER);
  NonStandard = new TCheckBox(this, IDC_NON_STANDARD);
  for (int i = 0; i < 3; i++) CallButtons[i] = new TButton(this, IDC_PASS + i);
  ResponseTable();
  open_box = this;
}

// The child objects belong to the box (window objects are deleted by their parent).
TBiddingDlg::~TBiddingDlg() {
  if (open_box == this) open_box = nullptr;
}

void TBiddingDlg::ResponseTable() {
  OnCommand(IDC_BOX_OK, [this] { CmOk(); });
  OnCommand(IDC_BOX_HELP, [this] { CmHelp(); });
  // In the point phase these three buttons state 0, 36 and 37 points instead. Pass is tested with
  // PF_SC_PASS as well as the flag used for the bids.
  OnCommand(IDC_PASS, [this] { ChooseCall(PointPhase ? points_to_call_code(0) : PASS, is_pref_flag(0, PF_SC_PASS | PF_SC_BIDS)); });
  OnCommand(IDC_DOUBLE, [this] { ChooseCall(PointPhase ? points_to_call_code(36) : DOUBLE, is_pref_flag(0, PF_SC_BIDS)); });
  OnCommand(IDC_REDOUBLE, [this] { ChooseCall(PointPhase ? points_to_call_code(37) : REDOUBLE, is_pref_flag(0, PF_SC_BIDS)); });
  for (int i = 0; i < 35; i++) OnCommand(IDC_BID_FIRST + i, [this, i] { CmBidButton(i); });
}

void TBiddingDlg::SetupWindow() {
  TDialog::SetupWindow();
  SetCaption(get_text_by_id(TEXT_CAPTION));
  SetDlgItemText(IDC_PASS, get_text_by_id(TEXT_PASS));
  SetDlgItemText(IDC_DOUBLE, get_text_by_id(TEXT_DOUBLE));
  SetDlgItemText(IDC_REDOUBLE, get_text_by_id(TEXT_REDOUBLE));
  SetDlgItemText(IDC_NON_STANDARD, get_text_by_id(TEXT_NON_STANDARD));
  SetDlgItemText(IDC_BOX_HELP, get_text_by_id(TEXT_HELP));
  SetDlgItemText(IDC_BOX_OK, get_fixed_text(FIXED_OK));
  // The order matters: placing uses the window size, so fitting comes first, and the saved
  // position is restored last so that it can replace the computed one.
  FitToControls();
  PlaceWindow();
  UpdateButtons();
  restore_window_pos(this, WINDOW_KIND_BIDBOX);
}

void TBiddingDlg::Destroy(int retVal) {
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_BIDBOX);
  TDialog::Destroy(retVal);
}

void TBiddingDlg::EvClose() {
  if (Closable) TDialog::EvClose();
}

void TBiddingDlg::UpdateButtons() {
  Bidder = get_bidder();
  // Worked out anew on each update: in Mini bridge a round number below 2 asks for points, and
  // from 2 on for a contract.
  PointPhase = MiniMode && get_bid_round(Bidder) < 2;
  const char* word = get_fixed_text(PointPhase ? FIXED_POINTS : MiniMode ? FIXED_CONTRACT : FIXED_BID);
  char header[128];
  const char* seat = valid_seat(Bidder) ? get_seat_name(Bidder) : "";
  switch (get_language()) {
    case LANG_ENGLISH: snprintf(header, sizeof header, "%s's %s :", seat, word); break;
    case LANG_GERMAN:
    case LANG_DANISH: snprintf(header, sizeof header, "%ss %s :", seat, word); break;
    default: snprintf(header, sizeof header, "%s %s %s :", word, get_fixed_text(FIXED_OF), seat); break;
  }
  SetDlgItemText(IDC_HEADER, header);
  if (PointPhase) {
    SetDlgItemText(IDC_PASS, "0");
    SetDlgItemText(IDC_DOUBLE, "36");
    SetDlgItemText(IDC_REDOUBLE, "37");
    NonStandard->Show(SW_HIDE);
    return;
  }
  if (MiniMode) {
    for (int i = 0; i < 35; i++) {
      // In Mini bridge the constructor gave the buttons point codes, so each gets its call code
      // here and is repainted. Calls that are not Mini contracts are hidden.
      BidButtons[i]->Code = bid_button_call(i);
      BidButtons[i]->Show(is_mini_contract_call(BidButtons[i]->Code) ? SW_SHOW : SW_HIDE);
      BidButtons[i]->Invalidate(true);
    }
    for (TButton* b : CallButtons) b->Show(SW_HIDE);
    NonStandard->Show(SW_HIDE);
    return;
  }
  NonStandard->Uncheck();
  // Partners sit two seats apart modulo 4, so seat 3 gives 5 & 3 = 1. An invalid bidder falls back
  // to seat 0 to keep the lookup in range.
  int partner = valid_seat(Bidder) ? (Bidder + 2) & 3 : 0;
  NonStandard->EnableWindow(get_player_type(partner) != KIND_COMPUTER);
  CallButtons[1]->EnableWindow(check_call(Bidder, 0, DOUBLE, false) != 0);
  CallButtons[2]->EnableWindow(check_call(Bidder, 0, REDOUBLE, false) != 0);
  for (int i = 0; i < 35; i++) {
    int c = bid_button_call(i);
    BidButtons[i]->EnableWindow(check_call(Bidder, c >> 4, c & 15, false) != 0);
  }
}

// The template's size is in units of the box's own font; the toolkit may
// measure the frame with another one, so the client area is fitted to the
// controls: Pass spans 1..106 units across, header and check box 3..169 down.
void TBiddingDlg::FitToControls() {
  TRect pass = CallButtons[0]->GetWindowRect(), redbl = CallButtons[2]->GetWindowRect();
  TRect head = Header->GetWindowRect(), check = NonStandard->GetWindowRect();
  int across = redbl.right - pass.left, down = check.bottom - head.top;
  if (across <= 0 || down <= 0) return;
  TRect win = GetWindowRect(), client = GetClientRect();
  // Pass to Redouble covers 105 of the 108 units wanted, so 210 measured pixels give a client
  // width of 216. Multiplying first keeps the integer division from losing the ratio, and window
  // size minus client size adds the frame.
  int w = across * 108 / 105 + (win.right - win.left) - (client.right - client.left);
  int h = down * 173 / 166 + (win.bottom - win.top) - (client.bottom - client.top);
  SetWindowPos(0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Next to the table: the strip left or right of it, level with the human's
// hand when only one of the pair is human.
void TBiddingDlg::PlaceWindow() {
  TPlayWindow* pw = get_main_play_window();
  if (!pw || !pw->Table || !pw->Table->IsWindow()) return;
  // Seats count modulo 4 from the bottom one: b = 2 gives t = 0, l = 3 and r = 1.
  int b = get_south_player(), t = (b + 2) & 3, l = (b + 1) & 3, r = (t + 1) & 3;
  auto is = [](int seat, int kind) { return get_player_type(seat) == kind; };
  auto by_preference = [&] {
    // Preference means right only for setting 'E', with seat 1 a computer and expl_pos() not 1.
    if (get_bidbox_pos() != 'E') return false;
    return !(!is(1, KIND_COMPUTER) || expl_pos() == 1);
  };
  // With a computer on the left, preference decides if the top is a computer too or the bottom is
  // not. Otherwise the box goes right when the right seat is a computer, or when the left one is
  // human and the right one is not.
  bool right;
  if (is(l, KIND_COMPUTER) && (is(t, KIND_COMPUTER) || !is(b, KIND_COMPUTER)))
    right = by_preference();
  else if (is(r, KIND_COMPUTER) || (is(l, KIND_HUMAN) && !is(r, KIND_HUMAN)))
    right = true;
  else
    right = by_preference();
  TRect area = pw->GetWindowRect(), table = pw->Table->GetWindowRect(), box = GetWindowRect();
  int w = box.right - box.left, h = box.bottom - box.top;
  // Centres the box in the strip: with the table ending at 800, the area at 1000 and a width of
  // 120, x is 840, leaving 40 on each side.
  int x = right ? (table.right + area.right - w) / 2 : (area.left + table.left - w) / 2;
  int y;
  if (is(b, KIND_HUMAN) && !is(t, KIND_HUMAN))
    y = table.bottom - h;
  else if (!is(b, KIND_HUMAN) && is(t, KIND_HUMAN))
    y = table.top;
  else
    y = (area.top + area.bottom - h) / 2;
  SetWindowPos(x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TBiddingDlg::NextBidder() {
  UpdateButtons();
  CallText->SetText("");
  // Without SWP_NOZORDER the zero handle means the top of the window order, so the box is raised
  // without being activated.
  SetWindowPos(0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TBiddingDlg::ProposeCall(int call) { CallText->SetCall(call); }

int TBiddingDlg::GetCall() { return CallText->GetCall(); }

bool TBiddingDlg::IsNonStandard() { return NonStandard->GetCheck() == BF_CHECKED; }

void TBiddingDlg::SetCallTarget(TWindow* target) {
  CallTarget = target;
  if (target) {
    std::string caption = std::string(get_text_by_id(TEXT_CAPTION)) + " - " + strip_ampersands(get_text_by_id(TEXT_BORROWED));
    SetCaption(caption.c_str());
  } else {
    SetCaption(get_text_by_id(TEXT_CAPTION));
    // Empties the field so that a call entered for the borrower is not left there for the auction.
    CallText->SetText("");
  }
}

// A second choice of the same call, or a one-click preference, makes it.
void TBiddingDlg::ChooseCall(int call, bool at_once) {
  // SetCall must stand first: with the operands swapped, a one-click choice would skip it and CmOk
  // would read the old text.
  if (CallText->SetCall(call) || at_once)
    CmOk();
  else
    CallText->SetFocus();
}

void TBiddingDlg::CmBidButton(int index) {
  ChooseCall(PointPhase ? bid_button_points_code(index) : BidButtons[index]->Code, is_pref_flag(0, PF_SC_BIDS));
}

void TBiddingDlg::CmOk() {
  int bidder = get_bidder();
  log_message(LOG_DEBUG, "- BidBox: CmOk p %c (b %c)\n", lang_seat_letter(bidder), lang_seat_letter(Bidder));
  // The auction moved on (a second confirmation): nothing for the next bidder.
  if (bidder != Bidder) return;
  if (!CallText->IsValid()) {
    show_message_box(this, 3, MB_OK, TEXT_NO_CALL);
    CallText->SetFocus();
    return;
  }
  int c = GetCall();
  if (c == 255) {
    show_message_box(this, 3, MB_OK, TEXT_NO_CALL);
    CallText->SetFocus();
    return;
  }
  // Disabled buttons do not stop a typed call, so legality is tested again here.
  if (!check_call(bidder, c >> 4, c & 15, false)) {
    show_message_box(this, 3, MB_OK, TEXT_ILLEGAL_CALL);
    CallText->SetFocus();
    return;
  }
  if (!IsNonStandard() && !CallTarget && WarnCall(c)) return;
  TWindow* target = CallTarget ? CallTarget : Owner;
  if (!target) return;
  // One call per turn: a second confirmation before the box is refreshed
  // for the next bidder would otherwise be read for that bidder.
  if (!CallTarget) Bidder = 255;
  target->PostMessage(WM_COMMAND, CM_CALL_MADE, c);
}

void TBiddingDlg::CmHelp() {
  set_help_dialog(this);
  show_help_topic(PointPhase ? "bidbox-m-p" : MiniMode ? "bidbox-m-s" : "bidbox", "");
}

// The lesson's prescription, else the engine's judgement when the user asked
// for warnings; true when the call is held back.
bool TBiddingDlg::WarnCall(int c) {
  int bidder = get_bidder();
  if (get_player_type(bidder) != KIND_HUMAN) return false;
  call_warning w{};
  int recommended = 255;
  int call = c, verdict = 0;
  const char* comment = nullptr;
  // The lesson is asked about the user's call first, and if it answers, the engine is not
  // consulted, even when no warning results. The second query starts from 255 to fetch the call
  // the lesson wants.
  if (get_instruct_bid(&call, &verdict, &comment)) {
    log_message(LOG_BID_EXPL, " - instruct classif %d\n", verdict);
    if (!make_lesson_call_warning(verdict, comment, c, get_language(), &w)) return false;
    int wanted = VERDICT_OK;
    recommended = 255;
    if (!get_instruct_bid(&recommended, &wanted, &comment)) recommended = 255;
  } else {
    bool wrong = is_pref_flag(1, PF2_WARN_WRONG_BID), different = is_pref_flag(1, PF2_WARN_DIFFERENT_BID);
    if (!wrong && !different) return false;
    // Programs and tests without the engine's grading have nothing to say.
    if (!call_grading_hooks.check_user_bid) return false;
    char criticism[320] = "";
    // In Mini bridge either preference sets the first flag and the second stays false; otherwise
    // each preference goes into its own flag.
    int grade = call_grading_hooks.check_user_bid(c, MiniMode ? (wrong || different) : different, !MiniMode && wrong, &recommended,
                               criticism);
    if (!make_engine_call_warning(grade, criticism, c, &w)) return false;
  }
  TBidWarn warn(Owner ? Owner : this, w.ok_allowed, w.title, w.body);
  int answer = warn.Execute();
  // Without its template the warning cannot be shown: the call is not held back.
  if (answer == -1) log_message(LOG_SYSERR, "- bid warning template missing\n");
  if (answer == IDOK || answer == -1) return false;
  // The recommended call is only put into the field; returning true stops CmOk, so the user still
  // has to confirm it.
  if (answer == IDC_BIDWARN_RECOMMENDED && recommended != 255) CallText->SetCall(recommended);
  return true;
}
