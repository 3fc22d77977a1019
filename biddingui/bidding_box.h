// TBiddingDlg: the bidding box through which the human at the table calls.
// 35 bid buttons, Pass, Double, Redouble and a typed-call field; the call
// goes to the game controller (or to a window that borrows the box) as a
// posted command 253 carrying the call. In Mini bridge the first round
// states points and the second names a contract.
#pragma once
#include "platform/dialog.h"

class TBidButton;
class TBidText;

namespace owl {
class TStatic;
class TCheckBox;
class TButton;
}

enum BiddingBoxId {
  BIDBOX_SMALL = 2,
  BIDBOX_LARGE = 3,
  IDC_BID_FIRST = 101,  // 101..135
  IDC_PASS = 136,
  IDC_DOUBLE = 137,
  IDC_REDOUBLE = 138,
  IDC_CALL_TEXT = 139,
  IDC_HEADER = 140,
  IDC_NON_STANDARD = 141,
  IDC_BOX_OK = 144,
  IDC_BOX_HELP = 147,
  CM_CALL_MADE = 253,
};

class TBiddingDlg;
// The open bidding box (at most one exists), null when none: the simulation
// list borrows it.
TBiddingDlg* get_open_bidding_box();

class TBiddingDlg : public owl::TDialog {
 public:
  explicit TBiddingDlg(owl::TWindow* owner);
  ~TBiddingDlg() override;

  void NextBidder();
  void ProposeCall(int call);
  int GetCall();
  bool IsNonStandard();
  void SetClosable(bool on) { Closable = on; }
  void SetCallTarget(owl::TWindow* target);

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  void UpdateButtons();

  TBidButton* BidButtons[35] = {};
  TBidText* CallText = nullptr;
  owl::TStatic* Header = nullptr;
  owl::TButton* CallButtons[3] = {};  // Pass, Double, Redouble
  owl::TWindow* CallTarget = nullptr;
  bool Closable = false;
  bool MiniMode = false;
  bool PointPhase = false;
  int Bidder = 255;

 protected:
  // Response table: 144 and IDOK (CmOk), IDCANCEL (nothing), 147 (CmHelp),
  // 136, 137, 138 (CmPass, CmDouble, CmRedouble), 101..135 (bid buttons),
  // WM_CLOSE (EvClose).
  void CmOk() override;
  void CmCancel() override {}
  void EvClose() override;

 private:
  void ResponseTable();
  void CmHelp();
  void ChooseCall(int call, bool at_once);
  void CmBidButton(int index);
  void FitToControls();
  void PlaceWindow();
  bool WarnCall(int call);
  owl::TCheckBox* NonStandard = nullptr;
  owl::TWindow* Owner;
};
