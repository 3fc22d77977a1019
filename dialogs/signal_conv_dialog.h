// The signalling conventions of both sides, on working copies of the two
// records. Every control stands twice: base + side.
#pragma once
#include "platform/dialog.h"

struct signal_conv;

enum : int {
  IDD_SIGNAL_CONV = 18,
  IDC_SIG_LD_A = 131, IDC_SIG_LD_C = 133, IDC_SIG_LD_N = 135, IDC_SIG_LW = 137,
  IDC_SIG_PA_A = 151, IDC_SIG_PA_C = 153, IDC_SIG_PA_N = 155, IDC_SIG_PW = 157,
  IDC_SIG_DC_N = 171, IDC_SIG_DC_C = 173, IDC_SIG_DC_S = 175,
  IDC_SIG_MA_H = 251, IDC_SIG_MA_L = 253, IDC_SIG_MA_O = 255, IDC_SIG_MC_H = 271, IDC_SIG_MC_L = 273,
  IDC_SIG_PC = 311
};

class TSignallConv : public owl::TDialog {
 public:
  TSignallConv(owl::TWindow* parent, signal_conv* ns, signal_conv* ew);
  ~TSignallConv() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "signal-conv".
  void CmOk() override;

 private:
  void ResponseTable();
  signal_conv* records_[2];
};

void open_signal_conv_dialog(owl::TWindow* parent);
