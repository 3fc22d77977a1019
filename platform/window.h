// TWindow: the base of every window. Messages go through HandleMessage:
// first the handlers registered with OnCommand/OnNotify/OnMessage (the
// response table), then the virtual Ev.../Cm... defaults.
//
// PostMessage queues in order; SendMessage runs the handler at once. A
// window's timers deliver WM_TIMER only while no posted message waits.
// Every drawing window keeps a back buffer: Paint and client DCs draw into
// it and the window shows it, so drawing outside Paint works and its pixels
// can be read back.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/geometry.h"
#include "platform/winapi.h"

class wxWindow;
class wxPoint;
class wxSize;
class wxBitmap;

namespace owl {

class TApplication;
class TModule;
class TDC;
class TFont;
class TWindow;

struct TWindowAttr {
  uint32_t Style = WS_CHILD | WS_VISIBLE;
  uint32_t ExStyle = 0;
  int X = 0, Y = 0, W = 0, H = 0;  // W or H of 0: the default size
  int Id = 0;
};

// Menu item enabling, asked of the command chain before a menu opens.
class TCommandEnabler {
 public:
  explicit TCommandEnabler(int id) : id_(id) {}
  int GetId() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; handled_ = true; }
  void SetCheck(int state) { check_ = state; handled_ = true; }
  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }
  bool WasHandled() const { return handled_; }
 private:
  int id_;
  bool enabled_ = true;
  int check_ = -1;  // -1: unchanged
  bool handled_ = false;
};

// SetWindowPos flags.
enum : unsigned { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8,
                  SWP_NOACTIVATE = 0x10 };

// Scrolling of a window's drawing: positions in units; Paint draws the
// whole document and sees the part at the position.
enum : int { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
             SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7 };
class TScroller {
 public:
  TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
  void SetUnits(int xUnit, int yUnit);
  void SetRange(long xRange, long yRange);
  void ScrollTo(long x, long y);
  void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
  // A WM_VSCROLL or WM_HSCROLL request.
  void Scroll(bool vertical, int code, int thumb);
  int XUnit, YUnit;
  long XRange, YRange, XPos = 0, YPos = 0;
 private:
  void UpdateBars();
  TWindow* window_;
};

// Child window objects are made with new and belong to their parent, which
// deletes them when it is deleted.
class TWindow {
 public:
  TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;
  // Set by the window when it scrolls; the window deletes it.
  TScroller* Scroller = nullptr;

  // Creation and end. Create builds the native window and calls SetupWindow.
  virtual bool Create();
  bool IsWindow() const { return wx_ != nullptr; }
  virtual void SetupWindow();
  virtual void CleanupWindow();
  virtual bool CanClose();
  // CanClose, then Destroy.
  virtual void CloseWindow(int retVal = 0);
  // Ends the native window (and those of the children); the object stays.
  virtual void Destroy(int retVal = 0);

  // Messages.
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  bool PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Response table. A command without notify code handles BN_CLICKED and
  // menu or posted commands.
  void OnCommand(int id, std::function<void()> fn);
  void OnNotify(int id, UINT code, std::function<void()> fn);
  void OnMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> fn);
  void OnCommandEnable(int id, std::function<void(TCommandEnabler&)> fn);
  // This window's own handler of a command (no routing); true when found.
  virtual bool DispatchCommand(int id, UINT code);
  bool DispatchCommandEnable(TCommandEnabler& ce);
  // True when this window's own table has a handler of the command.
  bool HandlesCommand(int id, UINT code = 0) const { return commands_.count({id, code}) != 0; }
  // Routes a command up the parent chain to the application; the first
  // handler ends the search. True when a handler ran.
  bool RouteCommand(int id, UINT code = 0);

  // Timers: WM_TIMER with the id, repeating until KillTimer.
  bool SetTimer(UINT id, UINT ms);
  bool KillTimer(UINT id);

  // Family.
  TWindow* GetParent() const { return parent_; }
  void SetParent(TWindow* parent);
  TApplication* GetApplication() const;
  TModule* GetModule() const { return module_; }
  void SetModule(TModule* m) { module_ = m; }
  const std::vector<TWindow*>& Children() const { return children_; }
  TWindow* ChildWithId(int id) const;
  // Controls of this window's template that no window object stands for
  // (a static text or picture that a drawn window replaces), by id: the
  // rectangle in the control's parent's client coordinates and the label.
  // False when there is no such control.
  bool GetTemplateItemRect(int id, TRect& rect) const;
  bool GetTemplateItemText(int id, std::string& text) const;
  // SW_HIDE or SW_SHOW.
  bool ShowTemplateItem(int id, int cmd);
  int GetId() const { return Attr.Id; }
  uint64_t GetSerial() const { return serial_; }
  static TWindow* FromSerial(uint64_t serial);

  // Geometry (screen coordinates for the window rectangle).
  TRect GetClientRect() const;
  TRect GetWindowRect() const;
  void MoveWindow(int x, int y, int w, int h, bool repaint = true);
  void SetWindowPos(int x, int y, int w, int h, unsigned flags);
  // x, y in the parent's client coordinates (screen for a top-level window).
  TPoint GetPosition() const;

  // State.
  virtual void Show(int cmd);
  bool IsWindowVisible() const;
  bool IsIconic() const;
  void SetCaption(const char* text);
  // The font the native window writes its text with (WM_SETFONT).
  void SetWindowFont(const TFont& font);
  std::string GetCaption() const;
  const char* GetTitle() const { return title_.c_str(); }
  void EnableWindow(bool on);
  bool IsWindowEnabled() const;
  void SetFocus();
  void SetBkgndColor(TColor c);
  TColor GetBkgndColor() const { return bkgnd_; }
  void SetCursorWait(bool wait);
  // Mouse capture: the window gets the mouse until released; a capture
  // taken away by the system is released here (EvCaptureLost tells).
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;
  virtual void EvCaptureLost();

  // Drawing. Invalidate makes the next paint call Paint; UpdateWindow
  // paints at once when something is invalid.
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& r, bool erase = true);
  void UpdateWindow();
  virtual void Paint(TDC& dc, bool erase, TRect& rect);
  virtual bool EvEraseBkgnd(TDC& dc);
  // Reads a pixel of the back buffer (client coordinates).
  TColor GetBufferPixel(int x, int y) const;

  // Default handlers, called when the response table has none.
  virtual void EvSize(UINT sizeType, const TSize& size);
  virtual void EvMove(const TPoint& pos);
  virtual void EvLButtonDown(UINT keys, const TPoint& p);
  virtual void EvLButtonUp(UINT keys, const TPoint& p);
  virtual void EvLButtonDblClk(UINT keys, const TPoint& p);
  virtual void EvRButtonDown(UINT keys, const TPoint& p);
  virtual void EvRButtonUp(UINT keys, const TPoint& p);
  virtual void EvMouseMove(UINT keys, const TPoint& p);
  virtual void EvKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void EvKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void EvChar(UINT key, UINT repeat, UINT flags);
  virtual void EvTimer(UINT id);
  virtual void EvClose();
  virtual void EvActivate(UINT active);
  virtual void EvSetFocus();

  // The layer's own side.
  wxWindow* GetWx() const { return wx_; }
  // The native window that is drawn on and gets input (a top-level window's
  // inner canvas, else the window itself).
  wxWindow* GetDrawWx() const { return draw_ ? draw_ : wx_; }
  wxBitmap* GetBackBuffer() const { return buffer_; }
  // The native window that hosts children (the window itself, or a frame's client area).
  virtual wxWindow* GetWxClientHost() const { return GetDrawWx(); }
  // The native parent of a child's window (the client host, unless a
  // window places its children elsewhere).
  virtual wxWindow* GetWxHostFor(const TWindow* child) const;
  // Called by the native window.
  void NativeGone();
  void NativePaint();
  void NativeResized();
  void EnsureBuffer();
  bool TakePaintRequest();

 protected:
  // Builds the native window; the default is a drawing canvas.
  virtual wxWindow* CreateNative(wxWindow* parentWx);
  void SetWx(wxWindow* w) { wx_ = w; }
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);
  void CreateChildren();

  TWindow* parent_;
  TModule* module_;
  std::string title_;

 private:
  friend class TDC;
  struct CommandKey {
    int id;
    UINT code;
    bool operator<(const CommandKey& o) const { return id != o.id ? id < o.id : code < o.code; }
  };
  std::map<CommandKey, std::function<void()>> commands_;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages_;
  std::map<int, std::function<void(TCommandEnabler&)>> enablers_;
  std::vector<TWindow*> children_;
  wxWindow* wx_ = nullptr;
  wxWindow* draw_ = nullptr;
  wxBitmap* buffer_ = nullptr;
  uint64_t serial_;
  TColor bkgnd_ = TColor(255, 255, 255);
  bool paint_pending_ = true;
  bool erase_pending_ = true;
  bool setup_done_ = false;
};

// Free forms of the message calls (a null window ignores the call).
bool PostMessage(TWindow* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
LRESULT SendMessage(TWindow* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
// Removes the posted messages first..last still queued for the window.
void purge_posted_messages(TWindow* w, UINT first, UINT last);
// True when any window of the program holds the mouse capture.
bool any_window_has_capture();
// Number of posted messages not yet delivered.
size_t posted_message_count();
// Delivers what is queued now (the message loop does this by itself).
void deliver_posted_messages();

}  // namespace owl
