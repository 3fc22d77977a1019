// TClosedRoom: the main window of the closed-room instance, which plays the
// other table of a team match. It deals from its own deal source, drives the
// auction and the play in slices of about 300 ms paced by timer 2, reports
// each deal to the main instance over the private channel and takes its
// orders (more deals, quit) from it.
#pragma once
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/window.h"

enum ClosedRoomId : int { CM_CLOSED_ROOM_STEP = 1105, IDC_CLOSED_ROOM_PLUS = 10, IDC_CLOSED_ROOM_PROGRESS = 790 };
const int CLOSED_ROOM_TIMER = 2;
const int CLOSED_ROOM_SLICE_MS = 300;
const int CLOSED_ROOM_STEP_LIMIT = 1000;
const int CLOSED_ROOM_PROGRESS_SIZE = 256;

class TClosedRoom : public owl::TFrameWindow {
 public:
  TClosedRoom();
  ~TClosedRoom() override;
  void SetupWindow() override;

  void BeginRun();
  void DoNextDeal();
  // One slice of the deal.
  void DoNextAction();

  // Response table: CM_CLOSED_ROOM_STEP, the "+" button, WM_USER+142 (from
  // the channel), WM_TIMER.
  long CmToClosedRoom(int wparam, long lparam);
  void EvTimer(UINT id) override;
  void PlusCmd();

  int GetDealCount() const { return deal_count_; }
  const char* GetProgressText() const { return progress_; }
  // The text the progress field shows.
  std::string GetShownText() const;

 private:
  void ResponseTable();
  // Adds the line to the kept progress text when it fits.
  void KeepLine(const char* line);
  void ShowLine(const char* line);
  void ArmTimer();
  owl::TWindow* client_ = nullptr;
  owl::TEdit* progress_field_ = nullptr;
  owl::TButton* plus_ = nullptr;
  int deal_count_ = 0;
  bool timer_armed_ = false;
  char progress_[CLOSED_ROOM_PROGRESS_SIZE] = "";
};

// The closed-room instance's main window once made (null otherwise).
TClosedRoom* get_closed_room();

// Main instance: the closed room's reports (WM_USER+141 from the channel).
// Answers 1.
long CmFromClosedRoom(int wparam, long lparam);
// Main instance: its reports go to the window of that serial. Until it is
// set (and in the second instance) the core's closed-room requests do nothing.
void set_closed_room_report_window(uint64_t window_serial);
// What the closed room offers the core's window hooks: start the second
// instance, send it an order over the channel.
void start_second_instance(int log_number);
void order_closed_room(uintptr_t window, int wparam, long lparam);
