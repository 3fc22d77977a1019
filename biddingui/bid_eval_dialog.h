// TBidEvalDlg: what the auction has told about one player's hand on one
// form: the call's meaning (convention, strain, artificial, forcing) and the
// bidding engine's knowledge record (points, honour counts, per suit the
// length, the honour chances, control and stopper, the suit relations).
// Viewing shows a record read-only; editing lets the human explain his own
// call into the explanation record.
#pragma once
#include <string>

#include "biddingui/bid_eval_values.h"
#include "platform/dialog.h"

struct player_mem;
struct player_know;
struct rel_item;
class TSuitIcon;
namespace owl {
class TComboBox;
class TListBox;
}

// Shows what the seat's calls have shown from the viewer's point of view,
// from the viewer's best (best) or mirror block. Reads the records only.
void open_bid_eval_dialog(owl::TWindow* parent, int viewer, int seat, bool best);

// The human's explanation of the seat's last call, edited from the standard
// one (edit stored: from the explanation already stored) into the
// explanation record. True when the explanation is to be kept: edit stored,
// or OK with an explanation that differs from the standard one.
bool edit_bidding_evaluation(owl::TWindow* parent, int seat, bool edit_stored);

class TBidEvalDlg : public owl::TDialog {
 public:
  TBidEvalDlg(owl::TWindow* parent, const char* caption, const player_mem* standard_meaning,
              const player_know* standard_know, player_mem* user_meaning, player_know* user_know, bool editable,
              bool cancel_allowed, bool full_view);
  ~TBidEvalDlg() override;
  void SetupWindow() override;
  // The form as it stands (tests).
  void ReadForm(bid_eval_form* f) const;

 private:
  // Response table: 1 (store in edit mode, then OK), 9 (help), 999 (reset).
  void ResponseTable();
  void Fill(const player_mem* meaning, const player_know* know);
  void FillLists(const bid_eval_form& f);
  void ShowRelations(const rel_item* list);
  bool Store();
  void Reset();
  TSuitIcon* Icons[4];
  owl::TComboBox* Convention;
  owl::TComboBox* Strain;
  owl::TComboBox* Controls[4];  // clubs .. spades
  owl::TComboBox* Stoppers[4];
  owl::TListBox* Relations;
  rel_item* RelationCopy = nullptr;
  const player_mem* StandardMeaning;
  const player_know* StandardKnow;
  player_mem* UserMeaning;
  player_know* UserKnow;
  bool Editable, CancelAllowed, FullView;
  bool ListsBuilt = false;
  std::string Caption;
};
