// The claim dialog: during the play, how many of the remaining tricks the
// declaring side takes, as its final total or as the tricks still to come;
// the claim can be checked by the computer player before it is accepted.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace owl {
class TComboBox;
}

enum ClaimIds { IDD_CLAIM = 83, IDC_CL_TOTAL = 201, IDC_CL_REST = 202, IDC_CL_CHECK = 206, IDC_CL_CLAIM = 207,
                IDC_CL_HELP = 9 };

// The entries of both boxes, the largest claim first, then "  " for no choice.
void make_claim_entries(int tricks_left, int tricks_won, std::vector<std::string>* totals,
                        std::vector<std::string>* rests);
// The claim from the two boxes' texts (the total wins); -1 when neither holds a value.
int read_claim_entries(const std::string& total, const std::string& rest, int tricks_won);

// The play engine's verdict on a claim of the seat on turn; without one the
// check button stays disabled.
typedef bool (*ClaimCheck)(int seat, int claim);
void set_claim_check(ClaimCheck check);

class TClaimConcedeDlg : public owl::TDialog {
 public:
  TClaimConcedeDlg(owl::TWindow* parent, int* claim);
  void SetupWindow() override;
  // Response table: 207 claim, 206 check the claim, 9 help.
  void CmClaim();
  void CmCheckClaim();

  owl::TComboBox* Total;
  owl::TComboBox* Rest;

 private:
  bool ReadClaim();
  int* claim_;
  int tricks_won_;
};

// True when the claim was accepted; claim holds the remaining tricks claimed.
bool open_claim_dialog(owl::TWindow* parent, int* claim);
