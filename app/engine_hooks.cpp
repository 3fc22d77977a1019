// What the windows ask of the engines, installed when the program starts:
// the judgement of a card the human chose (the tutor's warning), the check of
// a claim and the help of a call in the table's auction; and what the card
// play asks of the windows during a decision: the repaint, and whether the
// user cut it short with Escape.
#include "bidding/bid_information.h"
#include "biddingui/card_judgement.h"
#include "core/game/player_messages.h"
#include "dialogs/claim_dialog.h"
#include "platform/application.h"
#include "play/play_hooks.h"
#include "play/play_services.h"
#include "table/table_window.h"

namespace {

// The engine analyses the seat's cards as a user check, then reads its
// verdict on the chosen card.
void judge_card(int seat, int card, card_judgement* out) {
  adv_player_msg(seat, 42, "U");
  int best = 0, loss = 0, mark = 0;
  out->warn = is_user_card_warn(seat, card, &best, &loss, &mark) == 1;
  out->best = best;
  out->loss = loss;
  out->mark = mark;
}

// The claim dialog has run the claim analysis for the seat already.
bool claim_agrees(int seat, int claim) { return is_claim_ok(seat, claim, 255, nullptr, nullptr) == 1; }

struct Install {
  Install() {
    set_card_judge(judge_card);
    set_claim_check(claim_agrees);
    set_card_progress_hook(owl::RepaintDuringWork);
    set_table_call_help(show_auction_call_help);
  }
} install;

}  // namespace
