/*
 * Runs the online partnership as a state machine driven by a timer. Each tick reaches
 * online_note_timer, which sends the one request that fits the state; the answer either changes
 * the state or starts the timer again with a longer interval. A search leads from the list to a
 * confirmation, or to the question whether to accept a player, and then through begin_partnership
 * to the waits at the table. All functions share the one machine record, and the wait functions
 * may change it while a poll's answer is still being performed.
 */
#include "net/online_states.h"

#include "core/game_state.h"
#include "core/log.h"
#include "core/tricks.h"
#include "core/auction.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "net/online_moves.h"

namespace {

// The machine and what it needs of the windows, written only here.
OnlineMachine online;
// All hooks start out null and each is tested before its call, so the machine also runs before
// set_online_hooks.
OnlineHooks online_hooks = {};

const int TEXT_LIST_FAILED = 430;
const int SECOND = 1000;

void refresh() {
  if (online_hooks.refresh) online_hooks.refresh();
}

void stop_online_timer() {
  if (online_hooks.stop_poll_timer) online_hooks.stop_poll_timer();
}

// A new wait: state, substate 0, no tries, the first interval.
void begin_wait(const char* name, int state, int ms) {
  log_message(LOG_DEBUG, "-- %s\n", name);
  online.state = state;
  online.substate = 0;
  online.tries = 0;
  // Cleared before online_set_interval adds the first interval, so the total of a new wait starts
  // out equal to that interval.
  online.total = 0;
  online_set_interval(ms, true);
}

void poll_partner_list() {
  // Stays 0 if this poll starts no further timer, so that the addition to the total near the end
  // adds nothing then.
  online.interval = 0;
  // Gives up after ONLINE_SEARCH_TICKS - 1 requests in a row and tells the server. Substate 3
  // marks this way into the idle state; online_disconnect leaves 1 there, and a partner who has
  // left leaves 2.
  if (online.tries + 1 >= ONLINE_SEARCH_TICKS) {
    std::string ignored;
    put_server_disconnect(&ignored);
    online.state = ONLINE_IDLE;
    online.substate = 3;
    online.list.clear();
    online.list_selection = -1;
    refresh();
    return;
  }
  online.tries++;
  PartnerEntry entries[ONLINE_LIST_MAX];
  int count = 0;
  std::string message;
  int r = run_list_partners(online.pair, online.tries, &count, entries, &message);
  // The list is rebuilt with every answer, so the selection is carried over by name and not by
  // index. A player chosen at index 2 who now comes first is selected at 0; one who is gone leaves
  // -1.
  std::string selected;
  if (online.list_selection >= 0 && online.list_selection < (int)online.list.size())
    selected = online.list[online.list_selection].name;
  online.list.clear();
  online.list_selection = -1;
  bool again = true;
  // Only a negative result ends the search with a message to the user. With 0 or a code not
  // handled here the list stays empty and polling goes on.
  if (r < 0) {
    if (online_hooks.tell_user) online_hooks.tell_user(TEXT_LIST_FAILED, message.c_str());
    online.state = ONLINE_IDLE;
    again = false;
  } else if (r == 100) {
    for (int i = 0; i < count; i++) {
      online.list.push_back(entries[i]);
      if (entries[i].name == selected) online.list_selection = i;
    }
  } else if (r == 110 && count > 0) {
    // Only the first player who asks is shown. No timer is started in ONLINE_ASKED; the machine
    // waits for online_accept_asking or online_reject_asking.
    online.list.push_back(entries[0]);
    online.list_selection = 0;
    online.asking = entries[0];
    online.state = ONLINE_ASKED;
    again = false;
  } else if (r == 511) {
    // The next request counts as try 1 again, so it is sent without the first list time and its
    // answer sets a new one. The interval also falls back to 3 seconds.
    online.tries = 0;
  }
  // The pause grows with the tries: 4 seconds after the first, 8 after the fifth, up to
  // ONLINE_INTERVAL_MAX. The total is left out here because the next line adds the interval
  // itself.
  if (again) online_set_interval(online.tries * SECOND + 3 * SECOND, false);
  online.total += online.interval;
  refresh();
}

// The server has made the partnership: the partner is remembered and the
// North side begins to wait for the first deal.
void begin_partnership() {
  add_exchange_partner(online.pair.partner_name.c_str());
  // The state is set before start_online_partnership and tested again after it, since that call
  // runs a window hook. Only session 1, the North side, starts polling here.
  online.state = ONLINE_NEXT_DEAL;
  start_online_partnership();
  if (online.state == ONLINE_NEXT_DEAL && get_net_session() == 1) {
    online.tries = 0;
    online.total = 0;
    online_set_interval(3 * SECOND, true);
  }
}

void poll_confirmation() {
  online.tries++;
  std::string message;
  // The seat must be in the machine before begin_partnership, which sets up the table from it.
  int r = run_check_confirm(online.pair, online.tries, &online.assigned_seat, &message);
  if (r == 105) {
    // With 105 the search returns to the list: the next list request follows after 2 seconds and
    // counts as try 1.
    online.state = ONLINE_LISTING;
    online.substate = 5;
    online.tries = 0;
    online.total = 0;
    online.list_selection = -1;
    online_set_interval(2 * SECOND, true);
  } else if (r == 100) {
    begin_partnership();
  } else {
    // Every other result, failures included, asks again later: 4 seconds after the first try, 5
    // after the second.
    online_set_interval(online.tries * SECOND + 3 * SECOND, true);
  }
  refresh();
}

// States 5 to 9: one poll, then the back-off or the next wait.
void poll_table() {
  online.tries++;
  std::string message;
  int r = 0;
  // The answer's moves may already have begun the next wait (the last card
  // of a deal begins the wait for the next deal): the result speaks of the
  // state polled.
  int polled = online.state;
  switch (polled) {
    case ONLINE_NEXT_DEAL: r = get_server_deal(online.tries, &message); break;
    case ONLINE_START_BIDDING:
      log_message(LOG_DEBUG, "-- DoWaitStartBidding\n");
      r = get_server_start_bidding(online.tries, &message);
      break;
    case ONLINE_NEXT_BID:
      // Worked out anew at each poll from the calls made so far: a last call index of 3 asks for
      // number 5.
      online.bid_number = get_last_call_index() + 2;
      r = get_server_bid(online.tries, online.bid_number, &message);
      break;
    case ONLINE_START_TRICK:
      // From position 3 on, one trick further is asked for: trick number 4 gives 5 at position 1
      // and 6 at position 3.
      online.trick_number = get_trick_number() + 1 + (get_trick_position() >= 3 ? 1 : 0);
      r = get_server_start_trick(online.tries, online.trick_number, &message);
      break;
    // Unlike the bid and trick numbers, the card number is not recomputed; it stays as
    // wait_for_next_card set it.
    default: r = get_server_card(online.tries, online.card_number, &message); break;
  }
  // Nothing new or a failed request: the wait goes on with a growing pause, 2 seconds after the
  // first try and 3 after the second. Positive codes not handled below start no timer here.
  if (r == 151 || r <= 0) {
    online_set_interval(online.tries * SECOND + SECOND, true);
    refresh();
  } else if (r == 120 && polled >= ONLINE_START_BIDDING) {
    // A 120 in the auction or the play brings the machine back to waiting for the start of the
    // bidding, with tries and total at zero.
    begin_wait("wait_for_start_bidding", ONLINE_START_BIDDING, SECOND);
  } else if (r == 100 && polled == ONLINE_NEXT_DEAL && online.state == ONLINE_NEXT_DEAL) {
    // Reached only if the machine still waits for the deal. If performing the answer has begun
    // another wait, that one must not be overwritten.
    begin_wait("wait_for_start_bidding", ONLINE_START_BIDDING, SECOND);
    refresh();
  }
}

// The player who chose us becomes the pair's partner, whether the user
// accepts or rejects him: the answer to the server names him.
void take_asking_as_partner() {
  online.pair.partner_name = online.asking.name;
  online.pair.partner_short = online.asking.short_name;
  online.pair.partner_seat = online.asking.seat;
}

}  // namespace

const OnlineMachine& online_machine() { return online; }
// Replaces the data only; a running timer is neither stopped nor started.
void set_online_machine(const OnlineMachine& machine) { online = machine; }
void set_online_hooks(const OnlineHooks& hooks) { online_hooks = hooks; }

void online_set_interval(int ms, bool add_to_total) {
  // The total adds the shortened interval, so it reflects the pauses really asked of the timer.
  online.interval = ms > ONLINE_INTERVAL_MAX ? ONLINE_INTERVAL_MAX : ms;
  if (add_to_total) online.total += online.interval;
  if (online_hooks.start_poll_timer) online_hooks.start_poll_timer(online.interval);
}

// Relies on the order of the state numbers: any state numbered from ONLINE_NEXT_DEAL up counts as
// connected.
bool is_online_partner_connected() { return online.state >= ONLINE_NEXT_DEAL; }

void online_note_timer() {
  log_message(LOG_DEBUG, "-- CP - NoteTimer, status %d\n", online.state);
  switch (online.state) {
    case ONLINE_LISTING: poll_partner_list(); break;
    case ONLINE_CONFIRMING: poll_confirmation(); break;
    case ONLINE_NEXT_DEAL:
    case ONLINE_START_BIDDING:
    case ONLINE_NEXT_BID:
    case ONLINE_START_TRICK:
    case ONLINE_NEXT_CARD: poll_table(); break;
    // Idle and asked states have no request, so a tick that arrives after a search has ended does
    // nothing.
    default: break;
  }
}

void online_start_search() {
  online.tries = 0;
  online.total = 0;
  online.state = ONLINE_LISTING;
  online.substate = 0;
  // The first request goes out at once; the timer only serves the later ones. The pair must have
  // been set before, as online_prepare_search does.
  poll_partner_list();
}

void online_select_partner(const std::string& name, const std::string& short_name) {
  online.pair.partner_name = name;
  online.pair.partner_short = short_name;
  online.substate = 0;
  std::string message;
  // With any other answer the state stays as it was, so a search in the list goes on.
  if (run_report_select(online.pair, &message) == 100) online.state = ONLINE_CONFIRMING;
  refresh();
  if (online.state == ONLINE_CONFIRMING) {
    online.tries = 0;
    online.total = 0;
    // Asks for the confirmation at once instead of waiting for a tick; poll_confirmation then
    // starts the timer if it has to ask again.
    online_note_timer();
  }
}

void online_note_account() { online.state = ONLINE_IDLE; }

void online_prepare_search(const OnlinePair& pair) {
  online.state = ONLINE_LISTING;
  online.substate = 0;
  online.pair = pair;
}

void online_accept_asking() {
  // Must come first, because both the request and begin_partnership take the partner's names from
  // the pair.
  take_asking_as_partner();
  std::string message;
  int r = run_report_accept(online.pair, &online.assigned_seat, &message);
  // 152 ends in the idle state and 100 begins the partnership. Other results leave the state
  // alone, so the question remains open.
  if (r == 152) {
    online.state = ONLINE_IDLE;
    online.substate = 2;
    online.list_selection = -1;
  } else if (r == 100) {
    begin_partnership();
  }
  refresh();
}

void online_reject_asking() {
  take_asking_as_partner();
  std::string message;
  run_report_reject(online.pair, &message);
  // The list is resumed whatever the server answered. The tries are not reset, so they go on
  // counting towards the limit of the search.
  online.state = ONLINE_LISTING;
  online.total = 0;
  online.list_selection = -1;
  online_set_interval(2 * SECOND, true);
}

void online_stop_search() {
  online.list.clear();
  std::string message;
  run_report_stoplist(online.pair, &message);
  // The timer is not stopped here; in the idle state its next tick has no effect.
  online.state = ONLINE_IDLE;
}

void online_disconnect() {
  std::string message;
  put_server_disconnect(&message);
  online.state = ONLINE_IDLE;
  online.substate = 1;
  online.list.clear();
  // Takes back the names that start_online_partnership saved before it put in the partnership's.
  restore_net_player_names();
}

void online_end() { online.state = ONLINE_NO_ACCOUNT; }

void wait_for_next_deal(bool fast) { begin_wait("wait_for_next_deal", ONLINE_NEXT_DEAL, fast ? SECOND : 3 * SECOND); }
void wait_for_start_bidding() { begin_wait("wait_for_start_bidding", ONLINE_START_BIDDING, SECOND); }

void stop_wait_for_start_bidding() {
  log_message(LOG_DEBUG, "-- stop_wait_for_start_bidding\n");
  clear_online_status_text();
  // Only the timer is stopped; state and tries stay until the next wait sets them.
  stop_online_timer();
}

void wait_for_next_bid() { begin_wait("wait_for_next_bid", ONLINE_NEXT_BID, 2 * SECOND); }
void wait_for_start_strick() { begin_wait("wait_for_start_strick", ONLINE_START_TRICK, SECOND); }

void stop_wait_for_start_trick() {
  log_message(LOG_DEBUG, "-- stop_wait_for_start_trick\n");
  // A wait for a card that has just begun goes on.
  if (online.state != ONLINE_NEXT_CARD) stop_online_timer();
  clear_online_status_text();
  online.substate = 9;
}

void wait_for_next_card(int extra) {
  log_message(LOG_DEBUG, "-- wait_for_next_card a%d\n", extra);
  int trick = get_trick_number() < 0 ? 0 : get_trick_number();
  // Counts the cards through the whole deal, four to a trick: trick 5, position 2 and extra 0 give
  // card 23. A negative trick number has been raised to 0 above.
  online.card_number = 4 * trick + get_trick_position() + extra + 1;
  // Polls come faster towards the end of the deal: 1000 ms up to card 19, 700 ms for cards 20 to
  // 31 and 400 ms from card 32 on.
  int ms = online.card_number > 31 ? 400 : online.card_number > 19 ? 700 : SECOND;
  online.state = ONLINE_NEXT_CARD;
  online.substate = 0;
  online.tries = 0;
  online.total = 0;
  online_set_interval(ms, true);
}

void clear_online_status_text() { refresh(); }

void note_online_partner_disconnect() {
  log_message(LOG_DEBUG, "-- note_online_partner_disconnect\n");
  // No disconnect is sent to the server here, unlike in online_disconnect. The timer stops first,
  // and bring_back comes last, when the machine is idle and the names are restored.
  stop_online_timer();
  online.state = ONLINE_IDLE;
  online.substate = 2;
  online.list.clear();
  online.list_selection = -1;
  restore_net_player_names();
  refresh();
  if (online_hooks.bring_back) online_hooks.bring_back();
}

void start_online_partnership() {
  // Must come before the set_player_name calls below, which overwrite the names to be restored
  // later.
  save_net_player_names();
  bool south = online.assigned_seat == 2;
  if (south) {
    // Indexed by seat from North at 0: on the South side North is the remote player and the
    // program plays East and West. On the North side all three other seats are remote.
    const int kinds[4] = {KIND_EXTERN, KIND_COMPUTER, KIND_HUMAN, KIND_COMPUTER};
    for (int s = 0; s < 4; s++) set_player_type(s, kinds[s], 'U');
    set_net_session(2);
    set_net_own_seat(2);
  } else {
    const int kinds[4] = {KIND_HUMAN, KIND_EXTERN, KIND_EXTERN, KIND_EXTERN};
    for (int s = 0; s < 4; s++) set_player_type(s, kinds[s], 'U');
    set_net_session(1);
    set_net_own_seat(0);
  }
  int own = south ? 2 : 0;
  if (!online.pair.own_short.empty() && online.pair.own_short != " ")
    set_player_name(own, online.pair.own_short.c_str(), 'P');
  // The partner sits opposite, and own ^ 2 turns 0 into 2 and 2 into 0. An empty short name leaves
  // the seat's present name.
  if (!online.pair.partner_short.empty()) set_player_name(own ^ 2, online.pair.partner_short.c_str(), 'P');
  if (!south) {
    set_gstat(GSTAT_NO_DEAL);
    update_control_line(true);
  }
  // Kind 3 is what online_move_is_partners tests for; with any other kind it holds back no move.
  set_net_kind(3);
  if (net_shell_hooks.restore_game_child) net_shell_hooks.restore_game_child();
  online.tries = 0;
  online.total = 0;
}

bool online_move_is_partners(int seat) {
  if (get_net_kind() != 3 || seat < 0 || seat > 3) return true;
  // Example for own seat 0: it is the partner's to play if 0 is dummy, 2 is declarer and the lead
  // is due or play is on. In the auction the own seat gives false.
  int own = get_net_own_seat();
  // The own seat's cards come from the partner only as the dummy of the
  // partner's contract.
  if (seat == own)
    return (get_gstat() == GSTAT_LEAD_DUE || get_gstat() == GSTAT_PLAY) && own == get_dummy() &&
           get_declarer() == (own ^ 2);
  // The South side plays East and West itself; the North side gets every
  // seat but its own from the server.
  return own == 2 ? seat == 0 : true;
}
