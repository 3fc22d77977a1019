/*
 * Runs the dialog in which a user searches for an online partner, chooses or answers one, and
 * follows the polling of the partnership. The dialog keeps no progress of its own: the search and
 * partnership buttons call functions of the polling machine, and Refresh then redraws list,
 * buttons and status text from online_machine(). The machine reaches back through the hooks that
 * the constructor installs and the destructor empties, so they are in force only while a dialog
 * object exists. The poll timer runs on the parent of the net windows, not on this dialog.
 * CanClose does the leaving work: it tells the server, stops the timer and ends the machine.
 */
#include "net/online_window.h"

#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "net/online_moves.h"
#include "net/online_states.h"
#include "net/own_data_dialog.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_CAPTION = 313, TEXT_CONFIRM_CLOSE = 327, TEXT_NOT_SELECTED = 353, TEXT_TOO_SHORT = 472,
          TEXT_NO_PARTNER_TEXT = 473;
// The longest search text in bytes. CmList cuts the text to it, and tidy adds one byte to its
// buffer for the terminating null.
const size_t PARTNER_MAX = 80;
// split_online_list_line searches for these three blanks and the bracket with its own literals, so
// a change here needs the same change there.
const char* const LIST_SEPARATOR = "   (";

// Control texts by number.
const int CONTROL_TEXTS[][2] = {{IDC_ONLINE_NAME_LABEL, 228}, {IDC_ONLINE_NAME_BUTTON, 228},
                                {IDC_ONLINE_SEAT_LABEL, 229}, {IDC_ONLINE_ANY_SEAT, 230},
                                {IDC_ONLINE_PARTNER_LABEL, 231}, {IDC_ONLINE_PLAYERS_LABEL, 333},
                                {IDC_ONLINE_LIST, 168},       {IDC_ONLINE_SELECT, 305},
                                {IDC_ONLINE_ACCEPT, 532},     {IDC_ONLINE_REJECT, 306},
                                {IDC_ONLINE_STOP, 307},       {IDC_ONLINE_DISCONNECT, 304},
                                {IDC_ONLINE_MESSAGES_LABEL, 326}, {IDC_ONLINE_HELP, 36},
                                {IDC_ONLINE_CLOSE, 47}};

// The one window object. The hooks are plain functions without a this pointer and find the dialog
// through it; the destructor clears it.
TOnlineConnectDlg* online_window = nullptr;
// True while close_online_window takes the window down, so that CanClose asks no question that the
// user could answer with No.
bool closing = false;

// Without a parent window no timer is set, and so no poll is driven.
void main_timer(int ms) {
  if (owl::TWindow* w = get_net_windows_parent()) w->SetTimer(ONLINE_TIMER, ms);
}
void main_timer_off() {
  if (owl::TWindow* w = get_net_windows_parent()) w->KillTimer(ONLINE_TIMER);
}

// Tabs become blanks before the blanks are collapsed, so that a mixed run shrinks to one: "abc\t
// def" ends as "abc def".
std::string tidy(const std::string& text) {
  char buffer[PARTNER_MAX + 1];
  snprintf(buffer, sizeof buffer, "%s", text.c_str());
  for (char* p = buffer; *p; p++)
    if (*p == '\t') *p = ' ';
  trim_blanks(buffer);
  collapse_blanks(buffer);
  return buffer;
}

owl::TListBox* players(owl::TWindow* w) { return dynamic_cast<owl::TListBox*>(w->ChildWithId(IDC_ONLINE_PLAYERS)); }
owl::TComboBox* partner_box(owl::TWindow* w) {
  return dynamic_cast<owl::TComboBox*>(w->ChildWithId(IDC_ONLINE_PARTNER));
}

bool has_account() { return get_config().exchange.fullname[0] != 0; }

}  // namespace

std::string online_list_line(const std::string& name, const std::string& short_name) {
  return name + LIST_SEPARATOR + short_name + ")";
}

// "Name   (abc)" gives "Name" and "abc". Without three blanks the whole line is the name, since
// substr up to npos takes everything, and the short name stays empty. A name must therefore not
// contain three blanks itself.
void split_online_list_line(const std::string& line, std::string* name, std::string* short_name) {
  size_t p = line.find("   ");
  *name = line.substr(0, p);
  short_name->clear();
  if (p == std::string::npos) return;
  size_t q = line.find('(', p);
  if (q == std::string::npos) return;
  *short_name = line.substr(q + 1);
  // Only the last bracket belongs to the line format; "a(b))" keeps its inner pair and becomes
  // "a(b)".
  if (!short_name->empty() && short_name->back() == ')') short_name->pop_back();
}

TOnlineConnectDlg::TOnlineConnectDlg(owl::TWindow* parent) : owl::TDialog(parent, IDD_ONLINE, get_language_module()) {
  // The control objects are not kept in members; players() and partner_box() find them again by
  // their ids and cast them to these types.
  new owl::TComboBox(this, IDC_ONLINE_PARTNER);
  new owl::TListBox(this, IDC_ONLINE_PLAYERS);
  new owl::TEdit(this, IDC_ONLINE_MESSAGES);
  for (int id : {IDC_ONLINE_NAME_BUTTON, IDC_ONLINE_LIST, IDC_ONLINE_STOP, IDC_ONLINE_SELECT, IDC_ONLINE_ACCEPT,
                 IDC_ONLINE_REJECT, IDC_ONLINE_DISCONNECT})
    new owl::TButton(this, id);
  for (int id : {IDC_ONLINE_NORTH, IDC_ONLINE_SOUTH, IDC_ONLINE_ANY_SEAT}) new owl::TRadioButton(this, id);
  for (int id : {IDC_ONLINE_NAME_LINE, IDC_ONLINE_NAME_LABEL}) new owl::TStatic(this, id);
  OnlineHooks hooks;
  hooks.start_poll_timer = main_timer;
  hooks.stop_poll_timer = main_timer_off;
  // The machine may call this when the dialog object exists but its window does not, so both are
  // tested before controls are touched.
  hooks.refresh = [] {
    if (online_window && online_window->IsWindow()) online_window->Refresh();
  };
  hooks.tell_user = [](int text_id, const char* argument) {
    show_message_box(online_window, 3, MB_OK, text_id, nullptr, nullptr, argument);
  };
  hooks.bring_back = [] {
    if (!online_window) return;
    online_window->Show(SW_RESTORE);
    online_window->Show(SW_SHOW);
  };
  set_online_hooks(hooks);
  ResponseTable();
}

// The hooks are emptied so that the machine cannot call into a deleted dialog. The test against
// this leaves the pointer alone when it names another window.
TOnlineConnectDlg::~TOnlineConnectDlg() {
  if (online_window == this) online_window = nullptr;
  main_timer_off();
  set_online_hooks(OnlineHooks{});
}

void TOnlineConnectDlg::ResponseTable() {
  for (int id : {(int)IDC_ONLINE_CLOSE, (int)IDCANCEL})
    OnCommand(id, [this] {
      log_message(LOG_DEBUG, "-- CmCancel\n");
      CloseWindow(IDCANCEL);
    });
  // Enter sends IDOK in a Windows dialog; the empty handler keeps the window open.
  OnCommand(IDOK, [] {});
  OnCommand(IDC_ONLINE_NAME_BUTTON, [this] {
    open_own_data_dialog(this);
    // Leaving the own data dialog without an account changes nothing here: the machine stays in
    // ONLINE_NO_ACCOUNT.
    if (has_account()) ShowAccount();
    Refresh();
  });
  OnCommand(IDC_ONLINE_LIST, [this] { CmList(); });
  OnCommand(IDC_ONLINE_SELECT, [this] { CmSelect(); });
  OnCommand(IDC_ONLINE_ACCEPT, [this] { CmAccept(); });
  OnCommand(IDC_ONLINE_REJECT, [this] { CmReject(); });
  OnCommand(IDC_ONLINE_STOP, [this] { CmStop(); });
  OnCommand(IDC_ONLINE_DISCONNECT, [this] { CmDisconnect(); });
  OnCommand(IDC_ONLINE_HELP, [this] {
    set_help_dialog(this);
    int s = online_machine().state;
    // States 0 and 1 share a help topic, 2 to 4 share the next, and the partnership states from 5
    // on share the last.
    show_help_topic(s <= ONLINE_IDLE ? "connect-zts-a" : s >= ONLINE_NEXT_DEAL ? "connect-zts-e" : "connect-zts-b",
                    nullptr);
  });
}

// Call it only when the identity has a full name, because it also moves the machine to idle, which
// enables the search button at the next Refresh. The first stored partner is preselected as the
// search text.
void TOnlineConnectDlg::ShowAccount() {
  const ExchangeIdentity& id = get_config().exchange;
  SetDlgItemText(IDC_ONLINE_NAME_LINE, (std::string(id.fullname) + LIST_SEPARATOR + id.shortname + ")").c_str());
  online_note_account();
  owl::TComboBox* box = partner_box(this);
  box->ClearList();
  for (int i = 0; i < id.partner_count; i++) box->AddString(id.partners[i]);
  if (box->GetCount() > 0) box->SetSelIndex(0);
}

void TOnlineConnectDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  online_window = this;
  clear_saved_net_player_names();
  SetCaption(get_text_by_id(TEXT_CAPTION));
  for (const auto& t : CONTROL_TEXTS) SetDlgItemText(t[0], get_text_by_id(t[1]));
  SetDlgItemText(IDC_ONLINE_NORTH, get_seat_name(0));
  SetDlgItemText(IDC_ONLINE_SOUTH, get_seat_name(2));
  // The seat names count North as 0 and South as 2, but pref_seat uses 1 and 2 for them; any other
  // value checks the any-seat button.
  int pref = get_config().exchange.pref_seat;
  SendDlgItemMessage(pref == 1 ? IDC_ONLINE_NORTH : pref == 2 ? IDC_ONLINE_SOUTH : IDC_ONLINE_ANY_SEAT, owl::BM_SETCHECK,
                     BF_CHECKED);
  // The fresh machine must be in place before ShowAccount, which makes it idle. In the other order
  // the idle state would be overwritten by ONLINE_NO_ACCOUNT although there is an account.
  set_online_machine(OnlineMachine{});
  if (has_account()) ShowAccount();
  Refresh();
}

void TOnlineConnectDlg::CmList() {
  std::string text = partner_box(this)->GetText().substr(0, PARTNER_MAX);
  if (text.empty()) {
    show_message_box(this, 1, MB_OK, TEXT_NO_PARTNER_TEXT);
    return;
  }
  text = tidy(text);
  // Clearing a combo box empties its edit field too, so the tidied text is put in afterwards.
  partner_box(this)->ClearList();
  SetDlgItemText(IDC_ONLINE_PARTNER, text.c_str());
  // A text that begins with '*' may be short; others need at least four characters. Input of
  // blanks alone is empty by now, text[0] then reads the terminating null, and it is refused as
  // too short.
  if (text[0] != '*' && text.size() < 4) {
    show_message_box(this, 1, MB_OK, TEXT_TOO_SHORT);
    return;
  }
  OnlinePair pair;
  // "X" stands for no fixed seat and is also the result when no radio button is checked.
  pair.own_seat = SendDlgItemMessage(IDC_ONLINE_NORTH, owl::BM_GETCHECK) == BF_CHECKED   ? "N"
                  : SendDlgItemMessage(IDC_ONLINE_SOUTH, owl::BM_GETCHECK) == BF_CHECKED ? "S"
                                                                                         : "X";
  pair.own_name = get_config().exchange.fullname;
  pair.own_short = get_config().exchange.shortname[0] ? get_config().exchange.shortname : " ";
  pair.partner_name = text;
  // State 2 is set and shown before the first poll goes out in online_start_search below, so the
  // window already shows the search while the poll runs.
  online_prepare_search(pair);
  Refresh();
  // A search gives up the deal in hand; with no deal there is nothing to reset.
  if (get_gstat() != GSTAT_NO_DEAL) {
    set_gstat(GSTAT_NO_DEAL);
    reset_deal(true, false, true);
  }
  if (net_shell_hooks.minimize_game_child) net_shell_hooks.minimize_game_child();
  online_start_search();
}

void TOnlineConnectDlg::CmSelect() {
  owl::TListBox* list = players(this);
  if (list->GetCount() == 0) return;
  // A single player needs no click: he is selected here. With several players the user must have
  // chosen one, otherwise the index is negative.
  if (list->GetCount() == 1) list->SetSelIndex(0);
  int index = list->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NOT_SELECTED);
    return;
  }
  std::string name, short_name;
  // The names are taken back out of the displayed line, so the line format must stay reversible.
  split_online_list_line(list->GetString(index), &name, &short_name);
  online_select_partner(name, short_name);
  Refresh();
}

// The window is minimized only when the machine has really reached ONLINE_NEXT_DEAL. If the player
// is gone, it stays up and the refreshed status text tells the user.
void TOnlineConnectDlg::CmAccept() {
  online_accept_asking();
  if (online_machine().state == ONLINE_NEXT_DEAL) Show(SW_MINIMIZE);
  Refresh();
}

void TOnlineConnectDlg::CmReject() {
  online_reject_asking();
  Refresh();
}

void TOnlineConnectDlg::CmStop() {
  // The timer is stopped first, so that it starts no further poll while the search is being ended.
  main_timer_off();
  online_stop_search();
  Refresh();
}

void TOnlineConnectDlg::CmDisconnect() {
  main_timer_off();
  online_disconnect();
  Refresh();
}

void TOnlineConnectDlg::Enable(int id, bool on) {
  if (owl::TWindow* w = ChildWithId(id)) w->EnableWindow(on);
}

// Rebuilds everything from the machine, so it may be called at any time once the window is
// created. The list is filled before the buttons are set, because the select button depends on its
// count.
void TOnlineConnectDlg::Refresh() {
  const OnlineMachine& m = online_machine();
  int s = m.state;
  owl::TListBox* list = players(this);
  list->ClearList();
  for (const PartnerEntry& e : m.list) list->AddString(online_list_line(e.name, e.short_name).c_str());
  // Clearing the list lost the selection. The range test covers both -1 for none and an index
  // beyond a list that has become shorter.
  if (m.list_selection >= 0 && m.list_selection < list->GetCount()) list->SetSelIndex(m.list_selection);
  if (owl::TWindow* w = ChildWithId(IDC_ONLINE_NAME_BUTTON)) w->Show(s == ONLINE_NO_ACCOUNT ? SW_SHOW : SW_HIDE);
  if (owl::TWindow* w = ChildWithId(IDC_ONLINE_NAME_LABEL)) w->Show(s == ONLINE_NO_ACCOUNT ? SW_HIDE : SW_SHOW);
  Enable(IDC_ONLINE_LIST, s == ONLINE_IDLE);
  Enable(IDC_ONLINE_STOP, s == ONLINE_LISTING || s == ONLINE_CONFIRMING);
  Enable(IDC_ONLINE_SELECT, s == ONLINE_LISTING && list->GetCount() > 0);
  Enable(IDC_ONLINE_ACCEPT, s == ONLINE_ASKED);
  Enable(IDC_ONLINE_REJECT, s == ONLINE_ASKED);
  Enable(IDC_ONLINE_DISCONNECT, s >= ONLINE_NEXT_DEAL);
  SetDlgItemText(IDC_ONLINE_MESSAGES, StatusText().c_str());
}

// Builds the message for the current state; the substate adds or replaces lines within it.
std::string TOnlineConnectDlg::StatusText() const {
  const OnlineMachine& m = online_machine();
  auto text = [](int n) { return std::string(get_text_by_id(n)); };
  char counter[64];
  // Milliseconds are cut to whole seconds: tries 3, interval 2500 and total 7400 give " (#3 s2
  // t7)".
  snprintf(counter, sizeof counter, " (#%d s%d t%d)", m.tries, m.interval / 1000, m.total / 1000);
  char line[128];
  std::string out;
  switch (m.state) {
    case ONLINE_NO_ACCOUNT: out = text(345) + "\r\n" + text(346) + "\r\n"; break;
    case ONLINE_IDLE:
      if (get_config().exchange.partner_count > 0) {
        if (m.substate == 1) out += "** " + text(362) + "\r\n";
        if (m.substate == 2) out += text(363) + "\r\n";
        if (m.substate == 3) out += text(364) + "\r\n";
        out += text(349) + "\r\n" + text(350) + "\r\n";
      } else {
        out = text(347) + "\r\n" + text(348) + "\r\n";
      }
      break;
    case ONLINE_LISTING:
      if (m.substate == 5) out += text(357) + "\r\n";
      if (!m.list.empty())
        out += text(354) + "\r\n" + text(355) + "\r\n";
      else
        out += "... " + text(351) + " ... \r\n";
      out += "- " + text(352) + counter + "\r\n";
      break;
    case ONLINE_CONFIRMING: out = "... " + text(356) + " ... " + counter + "\r\n"; break;
    case ONLINE_ASKED: out = "** " + text(358) + " **\r\n" + text(359) + "\r\n"; break;
    case ONLINE_NEXT_DEAL:
      out = text(360) + "\r\n";
      out += get_net_session() == 2 ? text(361) + "\r\n" : text(342) + " ..." + counter + "\r\n";
      break;
    case ONLINE_START_BIDDING: out = std::string("... waiting for start bidding ...") + counter + "\r\n"; break;
    case ONLINE_NEXT_BID:
      snprintf(line, sizeof line, "... waiting for the %d. bid ...", m.bid_number);
      out = line + std::string(counter) + "\r\n";
      break;
    case ONLINE_START_TRICK:
      // In this state a substate other than 0 means that the waiting was stopped, so no counter is
      // shown.
      if (m.substate != 0) {
        snprintf(line, sizeof line, "... stopped waiting for start %d. trick.", m.trick_number);
        out = line + std::string("\r\n");
      } else {
        snprintf(line, sizeof line, "... waiting for start %d. trick ...", m.trick_number);
        out = line + std::string(counter) + "\r\n";
      }
      break;
    // ONLINE_NEXT_CARD has no case of its own and lands here.
    default:
      snprintf(line, sizeof line, "... waiting for the %d. card ...", m.card_number);
      out = line + std::string(counter) + "\r\n";
      break;
  }
  return out + "\r\n";
}

// States 0 and 1 have nothing to end at the server and close without a question. From state 2 on
// the user must agree, unless closing is set; then a partnership is disconnected, or an unfinished
// search is taken off the list. The server's message is not looked at, so a failed call does not
// keep the window open.
bool TOnlineConnectDlg::CanClose() {
  int s = online_machine().state;
  if (s > ONLINE_IDLE) {
    if (!closing && show_message_box(this, 2, MB_YESNO, TEXT_CONFIRM_CLOSE) != IDYES) return false;
    std::string message;
    if (s >= ONLINE_NEXT_DEAL)
      put_server_disconnect(&message);
    else
      run_report_stoplist(online_machine().pair, &message);
    restore_net_player_names();
  }
  main_timer_off();
  online_end();
  // Only net kind 3 is reset here; a different kind of net game keeps its setting.
  if (get_net_kind() == 3) set_net_kind(0);
  if (net_shell_hooks.restore_game_child) net_shell_hooks.restore_game_child();
  return true;
}

void open_online_window(owl::TWindow* parent) {
  if (is_online_window_open()) {
    online_window->Show(SW_RESTORE);
    online_window->Show(SW_SHOW);
    return;
  }
  // The old object must go before the new one is built: its destructor empties the hooks and would
  // otherwise remove those the new constructor has just installed.
  delete online_window;
  online_window = new TOnlineConnectDlg(parent ? parent : get_net_windows_parent());
  if (!online_window->Create()) {
    delete online_window;
    online_window = nullptr;
  }
}

// Without force CanClose runs while closing is still false, so the user can refuse. With force
// closing is set first; CanClose then asks nothing but still signs off at the server.
bool close_online_window(bool force) {
  if (!online_window) return true;
  if (!force && online_window->IsWindow() && !online_window->CanClose()) return false;
  closing = true;
  if (force && online_window->IsWindow()) online_window->CanClose();
  // The destructor sets online_window to null, so the work goes on through a copy of the pointer.
  TOnlineConnectDlg* window = online_window;
  window->Destroy(IDCANCEL);
  delete window;
  closing = false;
  return true;
}

// The object can exist without its window, so the pointer alone does not prove that the window is
// open.
bool is_online_window_open() { return online_window && online_window->IsWindow(); }
TOnlineConnectDlg* get_online_window() { return is_online_window_open() ? online_window : nullptr; }
