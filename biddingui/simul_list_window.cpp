/*
 * Runs the one modeless window in which candidate calls are gathered and simulated. The bidding
 * box is borrowed as a source of calls, each call goes into Entries and as a pointer into the list
 * box, and Run fills in the results behind those pointers. The window is tracked in simul_window;
 * one that closes itself is parked in closed_window and deleted later, since its own handler is
 * still running.
 */
#include "biddingui/simul_list_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "biddingui/aux_window_place.h"
#include "biddingui/bidding_box.h"
#include "biddingui/simul_list_box.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/texts.h"
#include "net/net_services.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int WINDOW_KIND_SIMULLIST = 9;
const int TEXT_SIMULATION = 52, FIXED_FOR = 118;
TSimulListDlg* simul_window = nullptr;
TSimulListDlg* closed_window = nullptr;  // deleted at the next show or close
// Kept for the next window.
int requested_deals = 0;
bool explain_log = false;

void delete_closed_window() {
  delete closed_window;
  closed_window = nullptr;
}
}  // namespace

TSimulListDlg::TSimulListDlg(TWindow* parent) : TDialog(parent, SIMULLIST_TEMPLATE, get_language_module()) {
  List = new TSimulList(this, IDC_SIMUL_LIST);
  Explain = new TCheckBox(this, IDC_SIMUL_EXPLAIN);
  Deals = new TEdit(this, IDC_SIMUL_DEALS, 15);
  clear_sim_candidates(&Entries);
  ResponseTable();
}

void TSimulListDlg::ResponseTable() {
  OnCommand(IDOK, [this] { Dismiss(); });
  OnCommand(IDC_SIMUL_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("simullist", "");
  });
  OnCommand(IDC_SIMUL_ATTACH, [this] {
    if (TBiddingDlg* box = get_open_bidding_box()) box->SetCallTarget(this);
  });
  OnCommand(IDC_SIMUL_CLEAR, [this] {
    // The lines point into Entries, so both are always emptied together.
    clear_sim_candidates(&Entries);
    List->ClearList();
    Detach();
  });
  OnCommand(IDC_SIMUL_OPEN_LOG, [this] {
    // Posted rather than sent, so the main window handles the command after this handler has
    // returned.
    if (TWindow* main = GetApplication() ? GetApplication()->GetMainWindow() : nullptr)
      main->PostMessage(WM_COMMAND, CM_OPEN_DEAL_LOG, 0);
  });
  OnCommand(IDC_SIMUL_RUN, [this] { Run(); });
  OnCommand(CM_SIMUL_CALL, [this] { AddBoxCall(); });
}

void TSimulListDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  place_auxiliary_window(this, -1);
  char deals[16];
  snprintf(deals, sizeof deals, "%d", requested_deals);
  Deals->SetText(deals);
  Explain->SetCheck(explain_log ? BF_CHECKED : BF_UNCHECKED);
  restore_window_pos(this, WINDOW_KIND_SIMULLIST);
  Refresh();
}

void TSimulListDlg::Refresh() {
  clear_sim_candidates(&Entries);
  List->ClearList();
  std::string caption = std::string(strip_first_ampersand(get_text_by_id(TEXT_SIMULATION))) + " " +
                        get_fixed_text(FIXED_FOR) + " " + get_seat_name(get_bidder());
  SetCaption(caption.c_str());
}

// The box gives its calls to the game again, whichever way the list goes.
void TSimulListDlg::Detach() {
  TBiddingDlg* box = get_open_bidding_box();
  // Another window may have taken the box meanwhile; only this dialog's own claim is released.
  if (box && box->CallTarget == this) box->SetCallTarget(nullptr);
}

void TSimulListDlg::Destroy(int retVal) {
  Detach();
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_SIMULLIST);
  TDialog::Destroy(retVal);
}

void TSimulListDlg::AddBoxCall() {
  TBiddingDlg* box = get_open_bidding_box();
  // Nothing is listed when the call is NONE, already present or beyond the list's capacity.
  if (!box || !add_sim_candidate(&Entries, box->GetCall())) return;
  // Entries is an array inside the dialog, so the address stays valid while the dialog lives.
  List->AddCandidate(&Entries.entries[Entries.count - 1]);
}

void TSimulListDlg::Run() {
  Detach();
  // Empty or non-numeric text becomes 0, which leaves the number of deals to the engine. This
  // value and the check box state are kept for the next window.
  requested_deals = atoi(Deals->GetText().c_str());
  explain_log = Explain->GetCheck() == BF_CHECKED;
  begin_wait_cursor();
  run_sim_candidates(&Entries, requested_deals, explain_log);
  end_wait_cursor();
  // The lines already point at the updated entries, so repainting is enough.
  List->Invalidate(true);
}

void TSimulListDlg::Dismiss() {
  if (simul_window == this) simul_window = nullptr;
  // A window parked earlier is deleted before this one takes its place; this object must survive
  // until its handler returns.
  delete_closed_window();
  closed_window = this;
  Destroy(0);
}

void TSimulListDlg::EvClose() { Dismiss(); }

void show_simul_list_window(TWindow* parent) {
  delete_closed_window();
  // With remote or tournament play the list is offered only while a human is to call.
  bool remote = is_net_game() || get_game_mode() == 1;
  if (remote && get_player_type(get_bidder()) != KIND_HUMAN) {
    close_simul_list_window();
    return;
  }
  if (simul_window) {
    // An open window is reused, but its collected candidates are dropped because they belonged to
    // an earlier turn.
    simul_window->Refresh();
    return;
  }
  simul_window = new TSimulListDlg(parent);
  if (!simul_window->Create()) {
    delete simul_window;
    simul_window = nullptr;
  }
}

void close_simul_list_window() {
  delete_closed_window();
  if (!simul_window) return;
  TSimulListDlg* w = simul_window;
  // The pointer is cleared before Destroy, so get_simul_list_window no longer hands out the dying
  // window. The object is deleted at once, so this must not be called from one of the dialog's own
  // handlers.
  simul_window = nullptr;
  w->Destroy(0);
  delete w;
}

TSimulListDlg* get_simul_list_window() { return simul_window; }
