// TChatWindow: the conversation of a network game, an edit field for the
// next line and a send button. Lines typed here go to the other players.
#pragma once
#include "platform/window.h"

namespace owl {
class TEdit;
class TListBox;
class TButton;
}  // namespace owl

enum { IDC_CHAT_EDIT = 101, IDC_CHAT_LIST = 102, IDC_CHAT_SEND = 103 };
const int CHAT_TEXT_LIMIT = 160;

class TChatWindow : public owl::TWindow {
 public:
  explicit TChatWindow(owl::TWindow* parent);
  ~TChatWindow() override;
  void SetupWindow() override;
  // "name \t: text" at the end of the list.
  void AddLine(const char* name, const char* text);
  void SendChatLine(const char* text);
  owl::TListBox* GetList() const { return List; }
  owl::TEdit* GetEdit() const { return Edit; }

  // Response table: WM_SIZE (EvSize), 103 (CmSend), Enter in the edit field.
  void EvSize(UINT sizeType, const owl::TSize& size) override;
  void CmSend();

 private:
  void ResponseTable();
  owl::TEdit* Edit;
  owl::TListBox* List;
  owl::TButton* Send;
};
