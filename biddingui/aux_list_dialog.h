// TAuxListDlg: the shape the modeless list windows beside the table share
// (bid list, bid information, analysis list): a help button kept at the top
// right and a list filling the rest when resized, the place beside the table,
// the stored window position of its kind, and the user's close, after which
// the object is deleted later (never inside its own handler).
#pragma once
#include "biddingui/aux_window_place.h"
#include "platform/dialog.h"

struct bid_info_entry;
namespace owl {
class TButton;
}

class TAuxListDlg : public owl::TDialog {
 public:
  // help_id: the help button's id; help_topic: its topic; window_kind: the
  // stored position's kind.
  TAuxListDlg(owl::TWindow* parent, int template_id, int help_id, const char* help_topic, int window_kind);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;

  // Deletes the window that the user closed last, when there is one.
  static void DeleteClosed();

 protected:
  // Response table: 1 (close), the help button, WM_CLOSE, WM_SIZE.
  void EvClose() override;
  void EvSize(UINT sizeType, const owl::TSize& size) override;
  // The list that fills the window (set in the derived constructor).
  void SetListWindow(owl::TWindow* list) { ListWindow = list; }
  // Forgets the window in its owner's pointer before the user's close.
  virtual void Forget() = 0;
  // The place beside the table (default: at the right of the main frame).
  virtual void Place();
  owl::TButton* HelpButton;

 private:
  void Dismiss();
  owl::TWindow* ListWindow = nullptr;
  list_layout Layout{};
  int WindowKind;
};

// Help on a call of a bid information record, else the message that it has none.
// Whether the call of the record is in the auction with a help topic.
bool has_call_help(const bid_info_entry* r);
void show_bid_record_help(owl::TWindow* parent, int seat, const bid_info_entry* r);
