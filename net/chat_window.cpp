/*
 * Shows the chat as a list above an edit field and a send button. The button and Enter in the
 * field raise the same command, which leads through CmSend to SendChatLine; that sends the line to
 * the network and also adds it to the own list. AddLine is the common way into the list, for any
 * caller with a name and a text.
 */
#include "net/chat_window.h"

#include <string>

#include "core/game_state.h"
#include "core/letters.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "net/line_protocol.h"
#include "net/net_events.h"
#include "net/net_services.h"
#include "net/net_windows.h"
#include "platform/controls.h"
#include "winkit/fonts.h"

namespace {
const int TEXT_SEND = 334, TEXT_LOCAL_NAME = 335;
}  // namespace

TChatWindow::TChatWindow(owl::TWindow* parent) : owl::TWindow(parent) {
  Attr.W = 420;
  Attr.H = 210;
  SetBkgndColor(owl::TColor(212, 208, 200));
  Edit = new owl::TEdit(this, IDC_CHAT_EDIT, "", 8, 182, 311, 20, CHAT_TEXT_LIMIT);
  List = new owl::TListBox(this, IDC_CHAT_LIST, 8, 8, 404, 166);
  Send = new owl::TButton(this, IDC_CHAT_SEND, get_text_by_id(TEXT_SEND), 327, 178, 85, 28);
  // Enter in the field sends like the button.
  Edit->SetEnterCommand(IDC_CHAT_SEND);
  ResponseTable();
}

TChatWindow::~TChatWindow() { note_chat_window_gone(this); }

void TChatWindow::ResponseTable() {
  OnCommand(IDC_CHAT_SEND, [this] { CmSend(); });
}

void TChatWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  // AddLine puts a tab between name and text; this stop lines the texts up in a column.
  List->SetTabStops({30});
  // The Polish interface writes the button with the program's own font.
  if (get_language() == LANG_POLISH) Send->SetWindowFont(*get_text_font(0));
}

void TChatWindow::EvSize(UINT, const owl::TSize& size) {
  // The margins repeat the constructor's layout: 420 by 210 gives the list 404 by 166, the field
  // at 8,182 with width 311 and the button at 327,178. Change both places together.
  int w = size.cx, h = size.cy;
  List->MoveWindow(8, 8, w - 16, h - 44);
  Edit->MoveWindow(8, h - 28, w - 109, 20);
  Send->MoveWindow(w - 93, h - 32, 85, 28);
}

void TChatWindow::CmSend() {
  std::string text = Edit->GetText();
  // At most 159 characters go out, which leaves room for an ending null within CHAT_TEXT_LIMIT.
  if (text.size() > CHAT_TEXT_LIMIT - 1) text.resize(CHAT_TEXT_LIMIT - 1);
  SendChatLine(text.c_str());
  Edit->SetText("");
  Edit->SetFocus();
}

void TChatWindow::AddLine(const char* name, const char* text) {
  std::string line = std::string(name ? name : "") + " \t: " + (text ? text : "");
  list_box_append(List, line.c_str());
}

void TChatWindow::SendChatLine(const char* text) {
  // Seats are 0 to 3; a higher value means this program holds no seat. Then the list shows a
  // general local name and the command carries "INV_NAME" in place of a seat word.
  int seat = get_net_own_seat();
  const char* name = seat > 3 ? get_text_by_id(TEXT_LOCAL_NAME) : get_player_name(seat, false);
  std::string word = seat > 3 ? "INV_NAME" : net_seat_word_lower(seat);
  send_net_command("chat_msg", {word.c_str(), text});
  AddLine(name, text);
}
