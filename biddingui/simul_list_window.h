// TSimulListDlg: the modeless simulation list: candidate calls collected from
// the borrowed bidding box, and the engine's bid simulation run for the seat
// to call with these calls included. Closing it in any way gives the box back.
#pragma once
#include "biddingui/simul_candidates.h"
#include "platform/dialog.h"
#include "winkit/command_ids.h"

class TSimulList;
namespace owl {
class TCheckBox;
class TEdit;
}

enum SimulListId {
  SIMULLIST_TEMPLATE = 38,
  IDC_SIMUL_LIST = 101,
  IDC_SIMUL_ATTACH = 111,
  IDC_SIMUL_CLEAR = 112,
  IDC_SIMUL_EXPLAIN = 113,
  IDC_SIMUL_OPEN_LOG = 114,
  IDC_SIMUL_DEALS = 115,
  IDC_SIMUL_RUN = 116,
  IDC_SIMUL_HELP = 9,
  CM_SIMUL_CALL = 253,
};

class TSimulListDlg : public owl::TDialog {
 public:
  explicit TSimulListDlg(owl::TWindow* parent);
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Empties the list and sets the caption for the seat to call.
  void Refresh();
  void AddBoxCall();
  void Run();
  const sim_candidate_list& Candidates() const { return Entries; }
  TSimulList* List;

 protected:
  // Response table: 1 (close), 9 (help), 111 (attach the box), 112 (clear),
  // 114 (open the deal log), 116 (run), 253 (the box's call), WM_CLOSE.
  void EvClose() override;

 private:
  void ResponseTable();
  void Detach();
  void Dismiss();
  owl::TCheckBox* Explain;
  owl::TEdit* Deals;
  sim_candidate_list Entries;
};

// Opens or refreshes the list over the parent; closes it instead in a
// networked game or a tournament when the seat to call is not human.
void show_simul_list_window(owl::TWindow* parent);
void close_simul_list_window();
TSimulListDlg* get_simul_list_window();
