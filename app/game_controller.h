// The game controller: every step of a deal (start of the auction, each
// call, each card, the end of the deal, the next deal) is a command handled
// here, and its timers pace the computer players. The controller knows no
// window: what it needs of its surroundings (its message queue and timers,
// the pauses, the table view and the bidding box) it asks of a
// ControllerPort. The main window is one port; tests use a queue of their
// own with injected time.
#pragma once
#include <cstdint>

#include "winkit/command_ids.h"

// The controller takes the game commands of winkit/command_ids.h. Window
// messages from the network (WM_USER + n).
enum ControllerNetMessage { NET_CALL = 114, NET_CARD = 115, NET_NEXT_CARD = 116, NET_NEXT_DEAL = 117 };

// Timers of the controller.
enum ControllerTimer {
  TIMER_AUTO_PLAY = 1,     // 100 ms, repeating
  TIMER_NEXT_CALL = 2,     // 20 ms, one shot
  TIMER_RESTORE = 3,       // 1000 ms, one shot
  TIMER_ONLINE_POLL = 4,
  TIMER_ANALYSIS = 5,
  TIMER_TRICK_SHOWN = 6,   // one shot: the completed trick stays in view
};

// Pauses of the controller, in ms.
const int PAUSE_PASSED_OUT = 100;
const int PAUSE_NEXT_DEAL = 100;
const int PAUSE_END_OF_RUN_DEAL = 3000;
const int PAUSE_END_OF_RUN = 1500;
// A completed trick stays on the table at least this long before a
// computer leads to the next one (longer with a longer play delay).
const int TRICK_SHOWN_MIN_MS = 1200;
long trick_shown_ms();

// The sample match files below the program folder, and their deal-file kinds.
const char* const PAIR_SAMPLE_FILE = "DATA/PAIR-TOURN/PAIR-TOURN.bdl";
const char* const TEAM_SAMPLE_FILE = "DATA/TEAM-TOURN/TEAM-TOURN.bdl";
enum SampleKind { SAMPLE_TEAM = 3, SAMPLE_PAIR = 4 };
// A closed-room match without a length of its own has 16 boards.
const int CLOSED_ROOM_MATCH_BOARDS = 16;

// What the evaluation command asks the user and hears back.
struct EvaluationChoice {
  int first = 255, second = 255;  // in and out
  bool auction = false;           // before the play
  uint8_t best = 0;               // out: the best knowledge instead of a seat's
  int seat_to_play = 255;
  int choice = 0;                 // out, in the play: 0 a hand, else the card evaluation's mode
  int barred_first[4] = {255, 255, 255, 255};
  int barred_second[4] = {255, 255, 255, 255};
};

class ControllerPort {
 public:
  virtual ~ControllerPort() = default;
  // The controller's own queue: posted commands run in order, after what
  // waits; a sent command runs at once, nested in the caller.
  virtual void post_command(int id) = 0;
  virtual void send_command(int id) = 0;
  // To the main frame (the application's commands).
  virtual void post_frame_command(int id) = 0;
  // Timers by id; one shot or repeating is the controller's business (it
  // kills a one-shot timer when it fires).
  virtual void set_timer(int id, int ms) = 0;
  virtual void kill_timer(int id) = 0;
  // A pause of the game (also the computer players' play delay).
  virtual void pause(long ms) = 0;
  virtual void wait_cursor(bool on) = 0;
  // The table view.
  virtual void show_turn_mark(int seat, int mode) = 0;
  virtual void draw_new_bid(int index) = 0;
  virtual void update_result_text() = 0;
  virtual void make_control_line(const char* tag, bool force) = 0;
  virtual void invalidate_play_window() = 0;
  virtual void begin_play_display() = 0;
  virtual void clear_review_flag() = 0;
  // The bidding box of the human's calls.
  virtual bool is_bidding_box_open() = 0;
  virtual void open_bidding_box(int bidder) = 0;  // or tells the open box the new bidder
  virtual void close_bidding_box() = 0;
  // The call shown in the box (level * 16 + strain) and its non-standard mark.
  virtual int bidding_box_call(bool* non_standard) = 0;
  // A numbered message text (kind 0, OK).
  virtual void message(int text_id) = 0;
  // The question sound.
  virtual void beep() {}
  // A help topic of the general help.
  virtual void show_help(const char*) {}
  // Whether the general help of the user's language holds the topic.
  virtual bool has_help_topic(const char*) { return true; }
  // The tag of the control line's current row ("" none).
  virtual const char* control_line_tag() { return ""; }
  // The table shows the finished deal trick by trick.
  virtual bool is_review() { return false; }
  // Hints: a call in the bidding box, a card marked in its hand (or in the
  // card-entry window of a remote seat); the trick cards cleared at the lead.
  virtual void show_hint_call(int) {}
  virtual void show_hint_card(int, int) {}
  virtual void clear_trick_cards() {}
  // The card entry window of a seat played at the real table; closing all of them.
  virtual void open_card_entry(int) {}
  virtual void close_card_entries() {}
  // The hand-entry dialog for a deal typed in by the user; true on OK.
  virtual bool run_hand_entry() { return false; }
  // Evaluation: the choice of the two seats (255 = none; a and b bar seats
  // as the first and the second; true on OK), then the evaluation of a call,
  // of the seat to play's cards in a mode, or of a hand.
  virtual bool choose_evaluation(EvaluationChoice*) { return false; }
  virtual void open_bid_evaluation(int, int, bool) {}
  virtual void open_card_evaluation(int, int) {}
  virtual void open_hand_evaluation(int, int) {}
  // The card list's choice of an evaluation mode for the seat (0 none);
  // true on OK. The bid information closes before the opening lead's list.
  virtual bool choose_card_list(int, int*) { return false; }
  virtual void close_bid_info() {}
  // The bidding windows that follow the game (bid list, simulation list,
  // analysis; with all also the bid information).
  virtual void close_bidding_windows(bool) {}
};

// The general help's topic for the game state (none: empty), with the
// control line's tag appended after a hyphen.
void situation_help_topic(int gstat, int game_mode, bool review, const char* tag, char* out, int size);
// Whether the general help file of the user's language has a topic of that name.
bool general_help_has_topic(const char* topic);

class GameController {
 public:
  explicit GameController(ControllerPort& port) : port_(port) {}

  // One command or network message; answers false for an id it does not
  // handle. Network messages carry their two words.
  bool command(int id);
  long net_message(int n, long wparam, long lparam);
  void timer(int id);

  // Auction step.
  void CmStartBidding();
  void CmRestartBidding();
  void DoNextBid();
  bool DoEndBidding();
  void CmBidFromBox();
  void CmBidEntered(long wparam, long lparam);
  void DoUndoBidRound();
  void NetStartBidding(const char* calls);
  // The seats changed hands (a guest took or left one): a bidding box open
  // while a remote guest holds the seat to call closes, and the call is
  // awaited from the network.
  void NetSeatsChanged();

  // Play step.
  void NextCard();
  void DoFollowPlay(int seat, bool start_next);
  void CmCardPlayed(int card, int sender);
  void CmUndo();
  void NetUndoCard(int trick);
  void NetBeginPlay();
  void NetNextCard();
  void NetClaim(int tricks);
  void ClaimTricks(int tricks);

  // Deals and runs.
  void CmNextDeal();
  void CmPrevDeal();
  // Deals typed in by the user become the source (each next deal asks for one).
  void CmEnteredDeals();
  void DoEnteredDeal();
  void CmAutoPlay();
  // Ends auto play; all ends the automatic run too, else the run goes on
  // with its next deal or ends.
  void StopAutoPlay(bool all);
  void close_game_windows(bool all);
  // Refused in a network session with a remote seat due (texts 367, 368).
  bool session_guard_refuses();
  // The source starts again with its first deal.
  void restart_source();
  void CmPairSample();
  void CmTeamSample();
  void CmClosedRoomMatch();
  // A lesson file (kind 1) chosen in the deal-file dialog becomes the source.
  void UseLessonFile(const char* path, int number, int read_mode);
  // An own (kind 1) or imported (kind 2) deal file chosen in the deal
  // manager becomes the source with the chosen read mode and comparison.
  void UseDealFile(const char* path, int number, int kind, int read_mode, int comparison);
  // A stored score sheet is played on from its entry (the scores are kept).
  void UseScoreSheet(const char* path, int entry);
  // A new match of the given length over generated deals, scored in IMPs.
  void StartNewMatch(int boards);

  // Repeat and runs.
  void RunRepeat(int flags);
  void DoRestartDeal(bool keep_auction, bool restart);
  void DoReplayByComputer(bool keep_auction);
  // An automatic run of n deals.
  void PlaySeveral(int n, bool new_deal);

  // Help without advancing the game.
  void CmHint();
  void CmEvaluate();
  void CmCardList();
  void CmSituationHelp();

  bool auto_play = false;
  bool resume_auto_play = false;
  int deals_left = 0;
  int run_deals = 0;
  bool source_started = false;
  bool play_begun_by_net = false;
  bool step_from_net = false;

 private:
  void tell_call(int bidder, const char* mark, bool own_message_25);
  void arm_auto_play();
  void show_entered_deal();
  ControllerPort& port_;
};

// The preference "play a single legal card at once".
bool is_take_forced();
