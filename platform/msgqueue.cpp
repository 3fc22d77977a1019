// The posted-message queue and window timers.
//
// Posted messages are delivered in the order they were posted, a few at a
// time between the toolkit's own events. A timer that fires while posted
// messages wait is held back and delivered once the queue is empty (once,
// however often it fired), as WM_TIMER is.
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include "platform/application.h"
#include "platform/native.h"

namespace owl {

namespace {

struct Posted {
  uint64_t serial;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

std::deque<Posted> queue;
bool pump_scheduled = false;
// While a long computation lets the windows repaint, posted messages wait.
bool repainting_during_work = false, pump_deferred = false;

typedef std::pair<uint64_t, UINT> TimerKey;

class WindowTimer : public wxTimer {
 public:
  explicit WindowTimer(TimerKey key) : key_(key) {}
  void Notify() override;
  bool held = false;
 private:
  TimerKey key_;
};

std::map<TimerKey, std::unique_ptr<WindowTimer>> timers;
std::deque<TimerKey> held_timers;  // fired while messages waited, in firing order

void schedule_pump();

void deliver_timer(TimerKey key) {
  TWindow* w = TWindow::FromSerial(key.first);
  if (w) w->SendMessage(WM_TIMER, key.second, 0);
}

void deliver_held_timers() {
  while (queue.empty() && !held_timers.empty()) {
    TimerKey key = held_timers.front();
    held_timers.pop_front();
    auto it = timers.find(key);
    if (it == timers.end() || !it->second->held) continue;
    it->second->held = false;
    deliver_timer(key);
  }
}

void WindowTimer::Notify() {
  if (!queue.empty()) {
    if (!held) {
      held = true;
      held_timers.push_back(key_);
    }
    schedule_pump();
    return;
  }
  deliver_timer(key_);
}

void pump() {
  pump_scheduled = false;
  if (repainting_during_work) {
    pump_deferred = true;
    return;
  }
  // What was queued when the pump began; messages posted meanwhile wait for
  // the next round so that the toolkit's own events are not starved.
  size_t n = queue.size();
  while (n-- > 0 && !queue.empty()) {
    Posted p = queue.front();
    queue.pop_front();
    TWindow* w = TWindow::FromSerial(p.serial);
    if (w) w->HandleMessage(p.msg, p.wp, p.lp);
  }
  if (queue.empty())
    deliver_held_timers();
  if (!queue.empty() || !held_timers.empty()) schedule_pump();
}

void schedule_pump() {
  if (pump_scheduled || !wxTheApp) return;
  pump_scheduled = true;
  wxTheApp->CallAfter([] { pump(); });
}

}  // namespace

bool RepaintDuringWork() {
  static wxStopWatch clock;
  static long last = -1000;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && !repainting_during_work && clock.Time() - last >= 100) {
    last = clock.Time();
    // Only the toolkit's own window events (paint, size): user input and
    // timers wait for the message loop, posted messages are deferred.
    repainting_during_work = true;
    loop->YieldFor(wxEVT_CATEGORY_UI);
    repainting_during_work = false;
    if (pump_deferred) {
      pump_deferred = false;
      schedule_pump();
    }
  }
  return wxGetKeyState(WXK_ESCAPE);
}

void kill_window_timers(uint64_t serial) {
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == serial) {
      it->second->Stop();
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

bool TWindow::PostMessage(UINT msg, WPARAM wp, LPARAM lp) {
  queue.push_back(Posted{serial_, msg, wp, lp});
  schedule_pump();
  return true;
}

bool TWindow::SetTimer(UINT id, UINT ms) {
  TimerKey key(serial_, id);
  auto& t = timers[key];
  if (!t) t.reset(new WindowTimer(key));
  t->held = false;
  return t->Start(ms > 0 ? (int)ms : 1, wxTIMER_CONTINUOUS);
}

bool TWindow::KillTimer(UINT id) {
  auto it = timers.find(TimerKey(serial_, id));
  if (it == timers.end()) return false;
  it->second->Stop();
  timers.erase(it);
  return true;
}

size_t posted_message_count() { return queue.size(); }

void purge_posted_messages(TWindow* w, UINT first, UINT last) {
  if (!w) return;
  uint64_t serial = w->GetSerial();
  for (auto it = queue.begin(); it != queue.end();)
    it = it->serial == serial && it->msg >= first && it->msg <= last ? queue.erase(it) : it + 1;
}

void deliver_posted_messages() { pump(); }

}  // namespace owl
