// The polling machine of an online partnership: what the program waits for
// (one state word), timer 4 of the main window that drives the polls, the
// back-off of the poll interval (capped at 3000 ms) and the moves between
// the states. The polls' answers are performed by the network client; this
// machine only decides when to ask and what for.
#pragma once
#include <string>
#include <vector>

#include "net/online_search.h"

enum OnlineState {
  ONLINE_NO_ACCOUNT = 0,
  ONLINE_IDLE = 1,
  ONLINE_LISTING = 2,
  ONLINE_CONFIRMING = 3,
  ONLINE_ASKED = 4,
  ONLINE_NEXT_DEAL = 5,
  ONLINE_START_BIDDING = 6,
  ONLINE_NEXT_BID = 7,
  ONLINE_START_TRICK = 8,
  ONLINE_NEXT_CARD = 9,
};
const int ONLINE_TIMER = 4;
const int ONLINE_INTERVAL_MAX = 3000;
const int ONLINE_SEARCH_TICKS = 30;

struct OnlineMachine {
  int state = ONLINE_NO_ACCOUNT;
  int substate = 0;
  int tries = 0;
  int interval = 0;
  int total = 0;
  int bid_number = 0;
  int trick_number = 0;
  int card_number = 0;
  int assigned_seat = 255;
  OnlinePair pair;
  std::vector<PartnerEntry> list;
  int list_selection = -1;
  PartnerEntry asking;
};
// The machine is kept in online_states.cpp and moved only by the functions
// below; windows and tests read it here.
const OnlineMachine& online_machine();
// A whole machine put in place: a fresh one when the online window opens,
// the tests' starting positions.
void set_online_machine(const OnlineMachine& machine);

// What the machine needs of the windows: timer 4 of the main window, the
// online window's refresh, a message box (text number and argument), the
// window brought back when the partner leaves. Null entries do nothing.
struct OnlineHooks {
  void (*start_poll_timer)(int ms) = nullptr;
  void (*stop_poll_timer)() = nullptr;
  void (*refresh)() = nullptr;
  void (*tell_user)(int text_id, const char* argument) = nullptr;
  void (*bring_back)() = nullptr;
};
void set_online_hooks(const OnlineHooks& hooks);

// Timer 4 of the main window.
void online_note_timer();
bool is_online_partner_connected();

void wait_for_next_deal(bool fast);
void wait_for_start_bidding();
void stop_wait_for_start_bidding();
void wait_for_next_bid();
void wait_for_start_strick();
void stop_wait_for_start_trick();
void wait_for_next_card(int extra);
void clear_online_status_text();
void note_online_partner_disconnect();
void start_online_partnership();
// The first poll of the partner search (state 2) at once.
void online_start_search();
// The user chooses a listed player: when the server takes the choice, the
// partner's confirmation is polled at once (state 3).
void online_select_partner(const std::string& name, const std::string& short_name);
// The account is known: the machine is idle.
void online_note_account();
// The user starts a search with this pair (own name, seat and the search
// text as partner name): state 2 before its first poll.
void online_prepare_search(const OnlinePair& pair);
// The user rejects the player who chose him: the search goes on (state 2).
void online_reject_asking();
// The user stops the search: off the server's list, idle.
void online_stop_search();
// The user leaves the server: idle (substate 1), the player names back.
void online_disconnect();
// The online window closes: no account in use.
void online_end();
// The user accepts the player who chose him (state 4): the partnership
// begins when the server takes it; when the player is gone, back to idle.
void online_accept_asking();
// A call, card or take-back that arrives in an online game is acted on only
// for a seat the partner's program plays (always true in other games).
bool online_move_is_partners(int seat);
// Sets the interval (capped), arms timer 4 and counts it into the total.
void online_set_interval(int ms, bool add_to_total);
