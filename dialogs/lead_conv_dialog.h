// The opening-lead conventions of both sides, for suit contracts and notrump.
// Every control stands four times: base + 2 x side + contract kind.
#pragma once
#include "platform/dialog.h"

struct lead_conv;

enum : int {
  IDD_LEAD_CONV = 15,
  IDC_LEAD_HI_A = 101, IDC_LEAD_HI_K = 105, IDC_LEAD_HI_C = 109, IDC_LEAD_LO = 121,
  IDC_LEAD_LN_4 = 129, IDC_LEAD_LN_35 = 133, IDC_LEAD_LN_X = 137, IDC_LEAD_LW = 141,
  IDC_LEAD_TC_H = 161, IDC_LEAD_TC_M = 165, IDC_LEAD_TC_L = 169
};

// The controls of one record (index 0..3) shown and read back; a group
// without a checked button keeps the record's value (the length value 2 has
// no button).
void show_lead_record(owl::TWindow* dialog, int index, const lead_conv& record);
void read_lead_record(const owl::TWindow* dialog, int index, lead_conv* record);

class TLeadConv : public owl::TDialog {
 public:
  explicit TLeadConv(owl::TWindow* parent);
  ~TLeadConv() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "lead-conv".
  void CmOk() override;

 private:
  void ResponseTable();
};

void open_lead_conv_dialog(owl::TWindow* parent);
