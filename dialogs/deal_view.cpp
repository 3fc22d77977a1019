/*
 * Shows deals in child windows beside the game and steps through them with the buttons of the play
 * window's control line. open_deal_view deletes views closed earlier, copies or takes over the
 * record and builds a play window with the view around it. It sets the view's fields before
 * Create, because SetupWindow draws the deal and may start the review from them. Closing a view
 * frees its record, while the object stays in a file-level list until the next opening.
 */
#include "dialogs/deal_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/deal_record.h"
#include "core/help.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "core/types.h"
#include "platform/application.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "table/control_line.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/command_ids.h"

namespace {

// The views made so far; a closed one is deleted when the next one opens.
std::vector<TDealViewMDIChild*> views;

// The navigation buttons, off until the review starts.
const int STEP_BUTTONS[] = {CM_REVIEW_NEXT_TRICK, CM_REVIEW_PREV_TRICK, CM_REVIEW_NEXT_CARD,
                            CM_REVIEW_PREV_CARD, CM_REVIEW_RESTART, CM_REVIEW_END};

// The main window may be the MDI client itself or a frame that holds it. Without an application,
// or with a main window of another type, the result is null and no view opens.
owl::TMDIClient* main_mdi_client() {
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  if (auto* client = dynamic_cast<owl::TMDIClient*>(main)) return client;
  auto* frame = dynamic_cast<owl::TFrameWindow*>(main);
  return frame ? dynamic_cast<owl::TMDIClient*>(frame->GetClientWindow()) : nullptr;
}

// The closed views are collected first because the destructor erases its view from the list, which
// would upset a loop still running over it.
void forget_closed_views() {
  std::vector<TDealViewMDIChild*> closed;
  for (TDealViewMDIChild* v : views)
    if (!v->IsWindow()) closed.push_back(v);
  for (TDealViewMDIChild* v : closed) delete v;
}

// Moves the view up and left so that it lies inside the client area, when
// it overflows by less than its distance from the client's edge.
void fit_into_client(owl::TWindow& view, owl::TWindow& client) {
  const owl::TRect w = view.GetWindowRect(), c = client.GetWindowRect();
  log_message(LOG_DEBUG, "-- pos DealView X %d Y %d W %d H %d - client l %d t %d r %d b %d\n", w.left, w.top,
              w.Width(), w.Height(), c.left, c.top, c.right, c.bottom);
  int left = w.left, top = w.top;
  // How far the view plus one caption height reaches below the client. With top 300, height 400,
  // caption 20 and a client from 100 to 700, down is 20. That is less than the 200 above the view,
  // so top becomes 279 and the sum ends at 699.
  const int down = w.top + w.Height() + get_system_metrics(SM_CYCAPTION) - c.bottom;
  if (down >= 0 && down < w.top - c.top) top -= down + 1;
  const int right = w.left + w.Width() - c.right;
  if (right >= 0 && right < w.left - c.left) left -= right + 1;
  if (left == w.left && top == w.top) return;
  log_message(LOG_DEBUG, "-- move DealView to X %d Y %d\n", left, top);
  // The zero width and height are ignored because of SWP_NOSIZE.
  view.SetWindowPos(left, top, 0, 0, owl::SWP_NOSIZE | owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
}

}  // namespace

TDealViewMDIChild::TDealViewMDIChild(owl::TMDIClient& parent, const char* title, TPlayWindow* play_window)
    : owl::TMDIChild(parent, title, play_window, true), PlayWindow(play_window) {
  Attr.Style &= ~WS_MAXIMIZEBOX;
  SetIconFile("LIB/ICON-2.png");
  TPCLine* line = PlayWindow->ControlLine;
  // The buttons' commands come to this window, not to the game.
  line->PostToParent = true;
  line->AddButton(CM_REVIEW, get_text_by_id(35), 0, false, 0);
  line->AddButton(CM_REVIEW_NEXT_TRICK, "==>", -5, true, 0);
  line->AddButton(CM_REVIEW_NEXT_CARD, "=>", -5, true, 0);
  line->AddButton(CM_REVIEW_PREV_CARD, "<=", -5, true, 0);
  line->AddButton(CM_REVIEW_PREV_TRICK, "<==", -5, true, 0);
  line->AddButton(CM_REVIEW_RESTART, "===", -5, true, 0);
  line->AddButton(CM_REVIEW_END, get_text_by_id(178), -3, true, 0);
  line->AddButton(CM_SITUATION_HELP, get_text_by_id(36), 0, false, 0);
  for (int id : STEP_BUTTONS) line->DeActivate(id, 1);
  // The view is listed before its window exists, so until Create it counts as closed: IsWindow
  // decides, not membership in the list.
  views.push_back(this);
  ResponseTable();
}

TDealViewMDIChild::~TDealViewMDIChild() {
  log_message(LOG_DEBUG, "-- dtor DealViewMDIChild\n");
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  // CleanupWindow sets Deal to null after freeing it, so a record given back there is not freed
  // again here.
  mem_free(Deal);
}

void TDealViewMDIChild::ResponseTable() {
  OnCommand(CM_REVIEW, [this] { CmReviewStart(); });
  OnCommand(CM_REVIEW_NEXT_TRICK, [this] { PlayWindow->ReviewNextTrick(); });
  OnCommand(CM_REVIEW_PREV_TRICK, [this] { PlayWindow->ReviewPrevTrick(); });
  OnCommand(CM_REVIEW_NEXT_CARD, [this] { PlayWindow->ReviewNextCard(); });
  OnCommand(CM_REVIEW_PREV_CARD, [this] { PlayWindow->ReviewPrevCard(); });
  OnCommand(CM_REVIEW_RESTART, [this] { PlayWindow->ReviewRestart(); });
  OnCommand(CM_REVIEW_END, [this] { CmReviewEnd(); });
  OnCommand(CM_SITUATION_HELP, [] { show_help_topic("deal-view", ""); });
}

void TDealViewMDIChild::SetupWindow() {
  owl::TMDIChild::SetupWindow();
  ShowDeal();
  // The review has to be running before the trick number is set, and ReviewPrevTrick then moves
  // from that number. A value outside 1 to 12, such as the default 0, skips this block.
  if (StartTrick >= 1 && StartTrick <= 12) {
    CmReviewStart();
    PlayWindow->Table->Invalidate(true);
    PlayWindow->Table->review_trick = StartTrick;
    PlayWindow->ReviewPrevTrick();
  }
}

// The closed view gives its deal back at once; the window object goes when
// the next view opens.
void TDealViewMDIChild::CleanupWindow() {
  mem_free(Deal);
  Deal = nullptr;
  owl::TMDIChild::CleanupWindow();
}

void TDealViewMDIChild::ShowDeal() {
  TPlayWindow& w = *PlayWindow;
  w.RefreshBoxes();
  w.RefreshContractBox();
  w.SetResultTrick(255);
  dsp_deal d;
  full_deal_to_dsp_deal(Deal, &d, 255);
  // The rows are handed to UpdateSuit through a cast, so a size that differs must stop the build
  // instead of yielding garbled cards.
  static_assert(sizeof(DspCard) == sizeof(card_entry), "one entry layout");
  for (int seat = 0; seat < 4; seat++) {
    // A play window may lack some hands; those seats are skipped.
    if (!w.Hand[seat]) continue;
    for (int suit = SPADES; suit >= CLUBS; suit--)
      w.Hand[seat]->UpdateSuit(suit, reinterpret_cast<const card_entry*>(d.rows[seat][suit]), false);
    w.Hand[seat]->Invalidate(true);
  }
  w.Table->UpdateResultText();
}

// Start and step buttons are switched in opposite directions here and back again in CmReviewEnd,
// so a step command cannot be clicked while no review runs.
void TDealViewMDIChild::CmReviewStart() {
  TPCLine* line = PlayWindow->ControlLine;
  line->DeActivate(CM_REVIEW, 1);
  for (int id : STEP_BUTTONS) line->ReActivate(id, 1);
  PlayWindow->ReviewStart(1);
}

void TDealViewMDIChild::CmReviewEnd() {
  PlayWindow->ReviewEnd();
  TPCLine* line = PlayWindow->ControlLine;
  line->ReActivate(CM_REVIEW, 1);
  for (int id : STEP_BUTTONS) line->DeActivate(id, 1);
}

void open_deal_view(full_deal* deal, bool review_at_once, bool handed_over, int start_trick) {
  if (!deal) return;
  owl::TMDIClient* client = main_mdi_client();
  if (!client) return;
  forget_closed_views();
  char title[128];
  // A title that is too long is cut to 127 characters.
  snprintf(title, sizeof title, "%s %s", strip_first_ampersand(get_text_by_id(review_at_once ? 54 : 35)),
           deal->title);
  full_deal* record = deal;
  if (!handed_over) {
    // The struct assignment copies the pointers inside as well, so they are cleared afterwards and
    // the view does not depend on texts that another owner may free.
    record = static_cast<full_deal*>(mem_alloc(sizeof(full_deal), "deal_view"));
    *record = *deal;
    // The remarks and lessons stay with their owner.
    record->remarks = nullptr;
    record->instructions = nullptr;
  }
  auto* play = new TPlayWindow(nullptr, record);
  auto* view = new TDealViewMDIChild(*client, title, play);
  view->Deal = record;
  view->HandedOver = handed_over;
  view->StartTrick = start_trick;
  view->Create();
  fit_into_client(*view, *client);
  // Posted, not called: the review starts from the message loop after this function has returned,
  // through the same command as the button.
  if (review_at_once) view->PostMessage(WM_COMMAND, CM_REVIEW, 0);
}

// Closed views can still be in the list, hence the IsWindow test.
int count_open_deal_views() {
  int n = 0;
  for (TDealViewMDIChild* v : views) n += v->IsWindow() ? 1 : 0;
  return n;
}

// i counts open views only, in the order they were made, since the decrement is reached just for a
// view with a window. With closed, open, open in the list, i = 1 gives the third entry.
TDealViewMDIChild* get_open_deal_view(int i) {
  for (TDealViewMDIChild* v : views)
    if (v->IsWindow() && i-- == 0) return v;
  return nullptr;
}
