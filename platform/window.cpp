// TWindow: creation, the response table and default message handling,
// geometry and the back buffer.
#include "platform/window.h"
#include <algorithm>
#include <unordered_map>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/native.h"

namespace owl {

namespace {
// Serials count up and are not used again. A serial kept after its window was deleted therefore
// finds nothing, while a stale pointer could meet a new window at the same address.
uint64_t next_serial = 1;

// Toolkit key codes and virtual keys (letters and digits are their upper-case codes).
const struct {
  int wx;
  int vk;
} KEY_TABLE[] = {
    {WXK_BACK, VK_BACK}, {WXK_TAB, VK_TAB}, {WXK_RETURN, VK_RETURN}, {WXK_NUMPAD_ENTER, VK_RETURN},
    {WXK_SHIFT, VK_SHIFT}, {WXK_CONTROL, VK_CONTROL}, {WXK_ESCAPE, VK_ESCAPE}, {WXK_SPACE, VK_SPACE},
    {WXK_PAGEUP, VK_PRIOR}, {WXK_PAGEDOWN, VK_NEXT}, {WXK_END, VK_END}, {WXK_HOME, VK_HOME},
    {WXK_LEFT, VK_LEFT}, {WXK_UP, VK_UP}, {WXK_RIGHT, VK_RIGHT}, {WXK_DOWN, VK_DOWN},
    {WXK_DELETE, VK_DELETE}, {WXK_F1, VK_F1}, {WXK_F2, VK_F2}, {WXK_F3, VK_F3}, {WXK_F4, VK_F4},
    {WXK_F5, VK_F5}, {WXK_F6, VK_F6}, {WXK_F7, VK_F7}, {WXK_F8, VK_F8}, {WXK_F9, VK_F9},
    {WXK_F10, VK_F10}, {WXK_F11, VK_F11}, {WXK_F12, VK_F12}};

// From serial to window object, with an entry from constructor to destructor whether or not a
// native window exists. The map is a local static, so it is ready even for windows constructed
// during program start.
std::unordered_map<uint64_t, TWindow*>& live_windows() {
  static std::unordered_map<uint64_t, TWindow*> m;
  return m;
}
// From native window to the object that answers for it. A plain top-level window has two entries,
// its frame and the canvas inside it.
std::unordered_map<wxWindow*, TWindow*>& owners() {
  static std::unordered_map<wxWindow*, TWindow*> m;
  return m;
}

// Button and modifier bits in the layout of the Windows mouse messages: the left button held with
// Shift gives 0x1 | 0x4 = 0x5.
UINT mouse_keys(const wxMouseEvent& e) {
  UINT k = 0;
  if (e.LeftIsDown()) k |= 0x1;
  if (e.RightIsDown()) k |= 0x2;
  if (e.ShiftDown()) k |= 0x4;
  if (e.ControlDown()) k |= 0x8;
  if (e.MiddleIsDown()) k |= 0x10;
  return k;
}

void send_mouse(wxMouseEvent& e, UINT msg) {
  TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
  // Skip() leaves the toolkit's own handling in place, such as giving the focus to a clicked
  // window.
  e.Skip();
  if (o) o->SendMessage(msg, mouse_keys(e), MAKELPARAM(e.GetX(), e.GetY()));
}
}  // namespace

// The table goes first because some toolkit codes below 256 differ from the virtual key, as Delete
// does. Then 'a' (97) becomes 'A' (65), other codes below 256 pass unchanged, and special keys
// outside the table give 0.
UINT virtual_key(int code) {
  for (const auto& row : KEY_TABLE)
    if (row.wx == code) return row.vk;
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  return code < 256 ? code : 0;
}

// Takes the first row that matches: VK_RETURN gives the main Return key, since that row stands
// before the one of the numeric pad. Reordering the table would change this.
int wx_key_for_virtual_key(int vk) {
  for (const auto& row : KEY_TABLE)
    if (row.vk == vk) return row.wx;
  return vk;
}

TWindow* owner_of(wxWindow* w) {
  auto it = owners().find(w);
  return it == owners().end() ? nullptr : it->second;
}
void set_owner(wxWindow* w, TWindow* owner) { owners()[w] = owner; }
void clear_owner(wxWindow* w) { owners().erase(w); }

void bind_mouse_button_events(wxWindow* w) {
  w->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) { send_mouse(e, WM_LBUTTONDOWN); });
  w->Bind(wxEVT_LEFT_UP, [](wxMouseEvent& e) { send_mouse(e, WM_LBUTTONUP); });
  w->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent& e) { send_mouse(e, WM_LBUTTONDBLCLK); });
  w->Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent& e) { send_mouse(e, WM_RBUTTONDOWN); });
  w->Bind(wxEVT_RIGHT_UP, [](wxMouseEvent& e) { send_mouse(e, WM_RBUTTONUP); });
}

void bind_input_events(wxWindow* w) {
  bind_mouse_button_events(w);
  w->Bind(wxEVT_MOTION, [](wxMouseEvent& e) { send_mouse(e, WM_MOUSEMOVE); });
  // The toolkit demands a handler for this event from a window that captures the mouse, and raises
  // an assertion without one.
  w->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent& e) {
    TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
    if (o) o->EvCaptureLost();
  });
  w->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& e) {
    TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
    e.Skip();
    if (o) o->SendMessage(WM_KEYDOWN, virtual_key(e.GetKeyCode()), 1);
  });
  w->Bind(wxEVT_KEY_UP, [](wxKeyEvent& e) {
    TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
    e.Skip();
    if (o) o->SendMessage(WM_KEYUP, virtual_key(e.GetKeyCode()), 1);
  });
  w->Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
    TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
    e.Skip();
    int c = e.GetUnicodeKey();
    if (o && c != WXK_NONE) {
      // WM_CHAR carries one byte of the program's code page; a character the page lacks arrives as
      // '?'.
      std::string t = narrow(wxString(wxUniChar(c)));
      // Without the unsigned cast, bytes from 0x80 up would be negative and turn into huge WPARAM
      // values.
      if (t.size() == 1) o->SendMessage(WM_CHAR, (unsigned char)t[0], 1);
    }
  });
  w->Bind(wxEVT_SIZE, [](wxSizeEvent& e) {
    e.Skip();
    TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
    if (o) o->NativeResized();
  });
}

void bind_close_event(wxWindow* w) {
  w->Bind(wxEVT_CLOSE_WINDOW, [w](wxCloseEvent& e) {
    TWindow* o = owner_of(w);
    if (!o) {
      e.Skip();
      return;
    }
    // The toolkit must not destroy the frame itself: the window object decides in EvClose() and,
    // if it agrees, goes through Destroy(). Without an owner the event is skipped above, so a
    // frame left alone still closes.
    if (e.CanVeto()) e.Veto();
    o->SendMessage(WM_CLOSE);
  });
}

// Translates the style bits for a frame. WS_POPUP | WS_CAPTION | WS_SYSMENU, for instance, gives a
// caption, a system menu and a close box, but no resizable border.
long top_level_style(uint32_t style, bool owned) {
  long s = 0;
  // Compares with both bits, since a window with just WS_BORDER has no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) s |= wxCAPTION;
  if (style & WS_SYSMENU) s |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if (style & WS_THICKFRAME) s |= wxRESIZE_BORDER;
  if (style & WS_MINIMIZEBOX) s |= wxMINIMIZE_BOX;
  if (style & WS_MAXIMIZEBOX) s |= wxMAXIMIZE_BOX;
  if (!(style & (WS_CAPTION | WS_THICKFRAME))) s |= wxBORDER_NONE;
  if (owned) s |= wxFRAME_FLOAT_ON_PARENT;
  return s;
}

// Turns the events of controls below host into WM_COMMAND for host's owner, as a Windows control
// notifies its parent. The owner is looked up at each event, so the binding may be made before
// set_owner() and simply skips the event after clear_owner().
void bind_command_events(wxWindow* host) {
  struct Row {
    const wxEventTypeTag<wxCommandEvent>& type;
    UINT code;
  };
  static const Row rows[] = {{wxEVT_BUTTON, BN_CLICKED},       {wxEVT_CHECKBOX, BN_CLICKED},
                             {wxEVT_RADIOBUTTON, BN_CLICKED},  {wxEVT_LISTBOX, LBN_SELCHANGE},
                             {wxEVT_LISTBOX_DCLICK, LBN_DBLCLK}, {wxEVT_COMBOBOX, CBN_SELCHANGE},
                             {wxEVT_TEXT, EN_CHANGE}};
  for (const Row& row : rows) {
    UINT code = row.code;
    host->Bind(row.type, [host, code](wxCommandEvent& e) {
      TWindow* o = owner_of(host);
      if (!o) {
        e.Skip();
        return;
      }
      int id = e.GetId();
      if (id == wxID_OK) id = IDOK;
      if (id == wxID_CANCEL) id = IDCANCEL;
      // The id has to fit the low word of the WPARAM. Ids that the toolkit made up itself are
      // negative and end here without a message.
      if (id < 0 || id > 0xffff) return;
      LPARAM from = reinterpret_cast<LPARAM>(e.GetEventObject());
      // A nonzero LPARAM marks a control's notification for HandleMessage(). The 1 stands in when
      // the event names no object, since 0 would send the command up the parent chain like a menu
      // choice.
      o->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), from ? from : 1);
    });
  }
}

static void send_scroll(wxScrollWinEvent& e, int code) {
  TWindow* o = owner_of(static_cast<wxWindow*>(e.GetEventObject()));
  if (!o) return;
  UINT msg = e.GetOrientation() == wxVERTICAL ? WM_VSCROLL : WM_HSCROLL;
  o->SendMessage(msg, MAKEWPARAM(code, e.GetPosition()), 0);
}

static void bind_canvas(wxWindow* w) {
  bind_command_events(w);
  w->Bind(wxEVT_SCROLLWIN_LINEUP, [](wxScrollWinEvent& e) { send_scroll(e, SB_LINEUP); });
  w->Bind(wxEVT_SCROLLWIN_LINEDOWN, [](wxScrollWinEvent& e) { send_scroll(e, SB_LINEDOWN); });
  w->Bind(wxEVT_SCROLLWIN_PAGEUP, [](wxScrollWinEvent& e) { send_scroll(e, SB_PAGEUP); });
  w->Bind(wxEVT_SCROLLWIN_PAGEDOWN, [](wxScrollWinEvent& e) { send_scroll(e, SB_PAGEDOWN); });
  w->Bind(wxEVT_SCROLLWIN_THUMBTRACK, [](wxScrollWinEvent& e) { send_scroll(e, SB_THUMBTRACK); });
  w->Bind(wxEVT_SCROLLWIN_THUMBRELEASE, [](wxScrollWinEvent& e) { send_scroll(e, SB_THUMBPOSITION); });
  w->Bind(wxEVT_SCROLLWIN_TOP, [](wxScrollWinEvent& e) { send_scroll(e, SB_TOP); });
  w->Bind(wxEVT_SCROLLWIN_BOTTOM, [](wxScrollWinEvent& e) { send_scroll(e, SB_BOTTOM); });
  w->Bind(wxEVT_MOUSEWHEEL, [w](wxMouseEvent& e) {
    TWindow* o = owner_of(w);
    if (!o || !o->Scroller) {
      e.Skip();
      return;
    }
    int code = e.GetWheelRotation() > 0 ? SB_LINEUP : SB_LINEDOWN;
    // One wheel step scrolls three lines, sent as separate line messages so that they take the
    // same path as the scroll bar.
    for (int i = 0; i < 3; i++) o->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
  });
  // The toolkit clears no background before a paint event. The back buffer covers the whole client
  // area, so the window does not flicker.
  w->SetBackgroundStyle(wxBG_STYLE_PAINT);
  w->Bind(wxEVT_PAINT, [w](wxPaintEvent&) {
    // A paint handler must create its paint DC even when it draws nothing, hence before the owner
    // is looked up.
    wxPaintDC pdc(w);
    TWindow* o = owner_of(w);
    if (!o) return;
    o->NativePaint();
    if (wxBitmap* b = o->GetBackBuffer()) {
      // Through a memory DC: the bitmap's own cached picture may be stale.
      wxMemoryDC src(*b);
      pdc.Blit(0, 0, b->GetWidth(), b->GetHeight(), &src, 0, 0);
    }
  });
  bind_input_events(w);
}

// wxWANTS_CHARS makes Tab, Enter and the arrow keys reach the canvas as key events; otherwise a
// surrounding dialog could take them for navigation.
ZbCanvas::ZbCanvas(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxWANTS_CHARS) {
  bind_canvas(this);
}

ZbTopFrame::ZbTopFrame(wxWindow* owner, int id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxFrame(owner, id, title, pos, size, style) {
  bind_close_event(this);
}

// ---------------------------------------------------------------------------

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : parent_(parent), module_(module), title_(title ? title : ""), serial_(next_serial++) {
  live_windows()[serial_] = this;
  // The parent owns the new object from here on and deletes it in its destructor. A window without
  // a module of its own takes the parent's at this moment; a later SetParent() does not change it.
  if (parent_) {
    parent_->children_.push_back(this);
    if (!module_) module_ = parent_->module_;
  }
}

TWindow::~TWindow() {
  if (wx_) Destroy(0);
  // Child window objects belong to their parent.
  while (!children_.empty()) delete children_.back();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // Also needed when no native window was there, as Destroy() above is skipped in that case.
  kill_window_timers(serial_);
  live_windows().erase(serial_);
  delete buffer_;
  delete Scroller;
}

TWindow* TWindow::FromSerial(uint64_t serial) {
  auto it = live_windows().find(serial);
  return it == live_windows().end() ? nullptr : it->second;
}

// Moves the object to another owner, or to none with null. Just the lists change: an existing
// native window stays where it is.
void TWindow::SetParent(TWindow* parent) {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

TApplication* TWindow::GetApplication() const { return TApplication::Current(); }

TWindow* TWindow::ChildWithId(int id) const {
  for (TWindow* c : children_)
    if (c->Attr.Id == id) return c;
  return nullptr;
}

// The first native window below host (depth first, top-level windows left
// out) with the id that no window object stands for.
static wxWindow* find_template_item(wxWindow* host, int id) {
  if (!host) return nullptr;
  for (wxWindow* c : host->GetChildren()) {
    // The toolkit lists dialogs and frames among their parent's children, but their controls do
    // not belong to this template.
    if (c->IsTopLevel()) continue;
    if (c->GetId() == id && !owner_of(c)) return c;
    if (wxWindow* w = find_template_item(c, id)) return w;
  }
  return nullptr;
}

// Gives the position within the item's native parent, right and bottom exclusive: x 10 and width
// 30 give 10 and 40. rect stays as it was when the item is not found.
bool TWindow::GetTemplateItemRect(int id, TRect& rect) const {
  wxWindow* w = find_template_item(GetWxClientHost(), id);
  if (!w) return false;
  wxRect r = w->GetRect();
  rect = TRect(r.x, r.y, r.x + r.width, r.y + r.height);
  return true;
}

bool TWindow::GetTemplateItemText(int id, std::string& text) const {
  wxWindow* w = find_template_item(GetWxClientHost(), id);
  if (!w) return false;
  text = narrow(w->GetLabel());
  return true;
}

bool TWindow::ShowTemplateItem(int id, int cmd) {
  wxWindow* w = find_template_item(GetWxClientHost(), id);
  if (!w) return false;
  w->Show(cmd != SW_HIDE);
  return true;
}

wxWindow* TWindow::CreateNative(wxWindow* parentWx) {
  wxPoint pos(Attr.X, Attr.Y);
  // A width or height of 0 or less becomes -1, which leaves that measure to the toolkit.
  wxSize size(Attr.W > 0 ? Attr.W : -1, Attr.H > 0 ? Attr.H : -1);
  long style = 0;
  if (Attr.Style & WS_VSCROLL) style |= wxVSCROLL;
  if (Attr.Style & WS_HSCROLL) style |= wxHSCROLL;
  // Without WS_CHILD, or without a native parent, the window becomes a frame with a canvas that
  // fills it. The canvas takes the scroll bars, input and painting, so it becomes draw_ and is
  // entered as owned by this window; Create() does the same for the frame. A child is a single
  // canvas.
  if (!(Attr.Style & WS_CHILD) || !parentWx) {
    auto* frame = new ZbTopFrame(parentWx, Attr.Id ? Attr.Id : wxID_ANY, wxs(title_.c_str()), pos,
                                 size, top_level_style(Attr.Style, parentWx != nullptr));
    auto* canvas = new ZbCanvas(frame, wxID_ANY, wxDefaultPosition, frame->GetClientSize(), style);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    draw_ = canvas;
    set_owner(canvas, this);
    return frame;
  }
  if (Attr.Style & WS_BORDER) style |= wxBORDER_SIMPLE;
  return new ZbCanvas(parentWx, Attr.Id ? Attr.Id : wxID_ANY, pos, size, style);
}

// A top-level window that was given no place of its own opens centred on
// its owner's window and inside the owner's screen (left to itself it would
// open at the screen's corner where no window manager places it).
static void centre_on_owner_when_unplaced(wxWindow* w, const TWindowAttr& attr) {
  bool unplaced = (attr.X == 0 && attr.Y == 0) || (attr.X == -1 && attr.Y == -1);
  if (!unplaced || !w->IsTopLevel() || !w->GetParent()) return;
  wxWindow* owner = wxGetTopLevelParent(w->GetParent());
  if (!owner || owner == w) return;
  wxRect o = owner->GetScreenRect();
  wxSize size = w->GetSize();
  int display = wxDisplay::GetFromWindow(owner);
  wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  // Centred, then pushed back inside the screen. With an area 1024 wide from 0 and a window of
  // 300, an owner at 100 of width 800 gives 350; an owner at 900 would give 1150, which becomes
  // 724. max() comes last, so a window wider than the area starts at its left edge.
  int x = std::max(area.x, std::min(o.x + (o.width - size.x) / 2, area.GetRight() + 1 - size.x));
  int y = std::max(area.y, std::min(o.y + (o.height - size.y) / 2, area.GetBottom() + 1 - size.y));
  w->Move(x, y);
}

// Makes the native window, enters it in owners(), lets SetupWindow() build the children, then
// places and shows it. A second call does nothing and returns true. A false return leaves wx_
// null, so the call can be repeated.
bool TWindow::Create() {
  if (wx_) return true;
  wxWindow* pw = parent_ ? parent_->GetWxHostFor(this) : nullptr;
  // A child needs its parent's native window first; a top-level window can do without one.
  if (parent_ && !pw && (Attr.Style & WS_CHILD)) return false;
  wxWindow* w = CreateNative(pw);
  if (!w) return false;
  wx_ = w;
  set_owner(w, this);
  // Destroy events of inner windows also travel up to this handler, hence the comparison with w.
  // Destroy() clears the owner entry beforehand, so after it this handler no longer touches the
  // object.
  w->Bind(wxEVT_DESTROY, [this, w](wxWindowDestroyEvent& e) {
    e.Skip();
    if (e.GetEventObject() == w && owner_of(w) == this) NativeGone();
  });
  if (Attr.Style & WS_DISABLED) w->Enable(false);
  paint_pending_ = erase_pending_ = true;
  SetupWindow();
  // Size events that arrive while SetupWindow() runs are ignored by NativeResized(), so EvSize()
  // does not meet half-built children.
  setup_done_ = true;
  centre_on_owner_when_unplaced(w, Attr);
  if (Attr.Style & WS_VISIBLE) w->Show();
  return true;
}

wxWindow* TWindow::GetWxHostFor(const TWindow*) const { return GetWxClientHost(); }

void TWindow::CreateChildren() {
  // Goes by index because a child's Create() may add to children_, which would invalidate an
  // iterator. Children that already have a window are passed over.
  for (size_t i = 0; i < children_.size(); i++)
    if (!children_[i]->IsWindow()) children_[i]->Create();
}

void TWindow::SetupWindow() { CreateChildren(); }
void TWindow::CleanupWindow() {}

// Asks the whole tree of created windows, and the first refusal decides. Children without a native
// window have no say.
bool TWindow::CanClose() {
  for (TWindow* c : children_)
    if (c->IsWindow() && !c->CanClose()) return false;
  return true;
}

void TWindow::CloseWindow(int retVal) {
  if (CanClose()) Destroy(retVal);
}

void TWindow::Destroy(int) {
  if (!wx_) return;
  // Works on a copy, since the clean-up of a child may change children_.
  for (TWindow* c : std::vector<TWindow*>(children_))
    if (c->IsWindow()) c->Destroy(0);
  // Runs while wx_ is still set, so an override can still read its own native window. The
  // children's windows are gone by then.
  CleanupWindow();
  kill_window_timers(serial_);
  wxWindow* w = wx_;
  // Cleared before the native call, so that a nested Destroy() returns at once and the destroy
  // event finds no owner.
  wx_ = nullptr;
  clear_owner(w);
  if (draw_) clear_owner(draw_);
  draw_ = nullptr;
  w->Destroy();
  TApplication* app = GetApplication();
  // The end of the main window ends the message loop.
  if (app && app->GetMainWindow() == this) PostQuitMessage(0);
}

// The native window went away by itself, for instance with its native parent. The object just
// forgets it and stops its timers; CleanupWindow() is not called, and Create() can make a new
// window later.
void TWindow::NativeGone() {
  if (!wx_) return;
  for (TWindow* c : children_)
    if (c->IsWindow() && c->wx_->GetParent() == nullptr) c->NativeGone();
  kill_window_timers(serial_);
  clear_owner(wx_);
  if (draw_) clear_owner(draw_);
  wx_ = draw_ = nullptr;
}

// --- messages --------------------------------------------------------------

void TWindow::OnCommand(int id, std::function<void()> fn) { commands_[{id, 0}] = std::move(fn); }
// A second handler for the same id and code replaces the first. OnCommand() is the case with code
// 0.
void TWindow::OnNotify(int id, UINT code, std::function<void()> fn) {
  commands_[{id, code}] = std::move(fn);
}
// The handler takes the place of DefWindowProc() for this message, so the matching Ev method does
// not run unless the handler sees to it. WM_COMMAND does not look here; it goes through the
// command table.
void TWindow::OnMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> fn) {
  messages_[msg] = std::move(fn);
}
void TWindow::OnCommandEnable(int id, std::function<void(TCommandEnabler&)> fn) {
  enablers_[id] = std::move(fn);
}

bool TWindow::DispatchCommand(int id, UINT code) {
  auto it = commands_.find({id, code});
  if (it == commands_.end()) return false;
  auto fn = it->second;  // the handler may replace the table entry
  fn();
  return true;
}

bool TWindow::DispatchCommandEnable(TCommandEnabler& ce) {
  auto it = enablers_.find(ce.GetId());
  if (it == enablers_.end()) return false;
  it->second(ce);
  return true;
}

// Walks from this window through its parents to the first handler and then tries the application,
// which is asked for code 0 alone.
bool TWindow::RouteCommand(int id, UINT code) {
  uint64_t self = serial_;
  for (TWindow* w = this; w; w = w->parent_) {
    if (w->DispatchCommand(id, code)) return true;
    // A window on the way may have deleted the one the walk began at. The serial is a local copy,
    // so this test does not touch the object; the command then counts as handled and the walk
    // stops.
    if (!FromSerial(self)) return true;
  }
  TApplication* app = GetApplication();
  return app && code == 0 && app->DispatchCommand(id);
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wp, LPARAM lp) { return HandleMessage(msg, wp, lp); }

LRESULT TWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    int id = LOWORD(wp);
    UINT code = HIWORD(wp);
    // A control's notification belongs to the control's parent only; a menu,
    // accelerator or posted command travels up to the first handler.
    if (lp != 0)
      DispatchCommand(id, code);
    else
      RouteCommand(id, code);
    return 0;
  }
  auto it = messages_.find(msg);
  if (it != messages_.end()) {
    // A copy for the same reason as in DispatchCommand(): the handler may replace its own entry
    // while it runs.
    auto fn = it->second;
    return fn(wp, lp);
  }
  return DefWindowProc(msg, wp, lp);
}

LRESULT TWindow::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Taken as signed words, so positions left of or above the window stay negative. WM_SIZE below
  // reads the same words unsigned.
  TPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
  switch (msg) {
    case WM_SIZE: EvSize((UINT)wp, TSize(LOWORD(lp), HIWORD(lp))); break;
    case WM_MOVE: EvMove(p); break;
    case WM_LBUTTONDOWN: EvLButtonDown((UINT)wp, p); break;
    case WM_LBUTTONUP: EvLButtonUp((UINT)wp, p); break;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk((UINT)wp, p); break;
    case WM_RBUTTONDOWN: EvRButtonDown((UINT)wp, p); break;
    case WM_RBUTTONUP: EvRButtonUp((UINT)wp, p); break;
    case WM_MOUSEMOVE: EvMouseMove((UINT)wp, p); break;
    case WM_KEYDOWN: EvKeyDown((UINT)wp, LOWORD(lp), HIWORD(lp)); break;
    case WM_KEYUP: EvKeyUp((UINT)wp, LOWORD(lp), HIWORD(lp)); break;
    case WM_CHAR: EvChar((UINT)wp, LOWORD(lp), HIWORD(lp)); break;
    case WM_TIMER: EvTimer((UINT)wp); break;
    case WM_CLOSE: EvClose(); break;
    case WM_ACTIVATE: EvActivate((UINT)wp); break;
    case WM_SETFOCUS: EvSetFocus(); break;
    // The LPARAM is the address of the text, and SetCaption() copies it into title_. The answer 1
    // means that the text was set.
    case WM_SETTEXT: SetCaption(reinterpret_cast<const char*>(lp)); return 1;
    case WM_PAINT: UpdateWindow(); break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The high word carries the thumb position, which Scroll() uses for the two thumb codes.
      if (Scroller) Scroller->Scroll(msg == WM_VSCROLL, LOWORD(wp), (short)HIWORD(wp));
      break;
    default: break;
  }
  return 0;
}

void TWindow::EvSize(UINT, const TSize&) {}
void TWindow::EvMove(const TPoint&) {}
void TWindow::EvLButtonDown(UINT, const TPoint&) {}
void TWindow::EvLButtonUp(UINT, const TPoint&) {}
void TWindow::EvLButtonDblClk(UINT, const TPoint&) {}
void TWindow::EvRButtonDown(UINT, const TPoint&) {}
void TWindow::EvRButtonUp(UINT, const TPoint&) {}
void TWindow::EvMouseMove(UINT, const TPoint&) {}
void TWindow::EvKeyDown(UINT, UINT, UINT) {}
void TWindow::EvKeyUp(UINT, UINT, UINT) {}
void TWindow::EvChar(UINT, UINT, UINT) {}
void TWindow::EvTimer(UINT) {}
void TWindow::EvActivate(UINT) {}
void TWindow::EvSetFocus() {}

void TWindow::EvClose() {
  TApplication* app = GetApplication();
  if (app && app->GetMainWindow() == this) {
    // For the main window the application decides whether the program may end; other windows ask
    // their own CanClose() through CloseWindow().
    if (app->CanClose()) Destroy(0);
    return;
  }
  CloseWindow(0);
}

// --- geometry and state ------------------------------------------------------

TRect TWindow::GetClientRect() const {
  if (!wx_) return TRect(0, 0, Attr.W, Attr.H);
  wxSize s = GetWxClientHost()->GetClientSize();
  return TRect(0, 0, s.x, s.y);
}

// In screen coordinates once the window exists; before that, the place asked for in Attr.
TRect TWindow::GetWindowRect() const {
  if (!wx_) return TRect(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H);
  wxRect r = wx_->GetScreenRect();
  return TRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

TPoint TWindow::GetPosition() const {
  if (!wx_) return TPoint(Attr.X, Attr.Y);
  wxPoint p = wx_->GetPosition();
  return TPoint(p.x, p.y);
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
  // Kept in Attr first, so that a window not made yet is created at this place.
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  if (!wx_) return;
  // The flag makes -1 a real coordinate; without it the toolkit would read it as no change.
  wx_->SetSize(x, y, w, h, wxSIZE_ALLOW_MINUS_ONE);
  if (repaint) Invalidate(true);
}

void TWindow::SetWindowPos(int x, int y, int w, int h, unsigned flags) {
  if (!(flags & SWP_NOMOVE)) {
    Attr.X = x;
    Attr.Y = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    Attr.W = w;
    Attr.H = h;
  }
  if (!wx_) return;
  if (!(flags & SWP_NOMOVE)) {
    // Screen coordinates for a top-level window, client coordinates of the parent otherwise.
    wx_->Move(x, y);
  }
  if (!(flags & SWP_NOSIZE)) wx_->SetSize(w, h);
  if (!(flags & SWP_NOREDRAW)) Invalidate(true);
}

void TWindow::Show(int cmd) {
  // Without a native window the wish is stored in WS_VISIBLE, which Create() looks at when it is
  // done.
  if (!wx_) {
    if (cmd == SW_HIDE)
      Attr.Style &= ~WS_VISIBLE;
    else
      Attr.Style |= WS_VISIBLE;
    return;
  }
  // Minimising and maximising exist for top-level windows alone. A child is hidden when minimised
  // and just shown when maximised or restored.
  wxTopLevelWindow* tlw = wx_->IsTopLevel() ? static_cast<wxTopLevelWindow*>(wx_) : nullptr;
  switch (cmd) {
    case SW_HIDE: wx_->Hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (tlw) {
        tlw->Show();
        tlw->Iconize(true);
      } else {
        wx_->Hide();
      }
      break;
    case SW_SHOWMAXIMIZED:
      wx_->Show();
      if (tlw) tlw->Maximize(true);
      break;
    case SW_RESTORE:
      if (tlw) {
        tlw->Iconize(false);
        tlw->Maximize(false);
      }
      wx_->Show();
      break;
    default: wx_->Show(); break;
  }
}

bool TWindow::IsWindowVisible() const { return wx_ && wx_->IsShown(); }

bool TWindow::IsIconic() const {
  return wx_ && wx_->IsTopLevel() && static_cast<wxTopLevelWindow*>(wx_)->IsIconized();
}

void TWindow::SetCaption(const char* text) {
  title_ = text ? text : "";
  if (wx_) wx_->SetLabel(wxs(title_.c_str()));
}

void TWindow::SetWindowFont(const TFont& font) {
  if (wx_) wx_->SetFont(font.Wx());
}

// Reads the native label, so characters outside the code page come back as '?'.
std::string TWindow::GetCaption() const { return wx_ ? narrow(wx_->GetLabel()) : title_; }

void TWindow::EnableWindow(bool on) {
  if (on)
    Attr.Style &= ~WS_DISABLED;
  else
    Attr.Style |= WS_DISABLED;
  if (wx_) wx_->Enable(on);
}

bool TWindow::IsWindowEnabled() const { return wx_ ? wx_->IsEnabled() : !(Attr.Style & WS_DISABLED); }

void TWindow::SetFocus() {
  // Goes to the drawing window, because a top-level window's key handlers are bound to its canvas
  // and not to the frame.
  if (wx_) GetDrawWx()->SetFocus();
}

void TWindow::SetBkgndColor(TColor c) {
  bkgnd_ = c;
  if (wx_) GetDrawWx()->SetBackgroundColour(wxColour(c.Red(), c.Green(), c.Blue()));
}

void TWindow::SetCursorWait(bool wait) {
  if (wx_) GetDrawWx()->SetCursor(wait ? wxCursor(wxCURSOR_WAIT) : wxNullCursor);
}

void TWindow::SetCapture() {
  // Capturing twice, or releasing without a capture, raises an assertion in the toolkit; the
  // HasCapture() tests make repeated calls harmless.
  if (wx_ && !GetDrawWx()->HasCapture()) GetDrawWx()->CaptureMouse();
}

void TWindow::ReleaseCapture() {
  if (wx_ && GetDrawWx()->HasCapture()) GetDrawWx()->ReleaseMouse();
}

bool TWindow::HasCapture() const { return wx_ && GetDrawWx()->HasCapture(); }

void TWindow::EvCaptureLost() {}

bool any_window_has_capture() { return wxWindow::GetCapture() != nullptr; }

// --- drawing -----------------------------------------------------------------

void TWindow::EnsureBuffer() {
  if (!wx_) return;
  wxSize s = GetDrawWx()->GetClientSize();
  // A bitmap needs at least one pixel each way, while a window may shrink to nothing.
  int w = std::max(1, s.x), h = std::max(1, s.y);
  if (buffer_ && buffer_->GetWidth() == w && buffer_->GetHeight() == h) return;
  wxBitmap* nb = new wxBitmap(w, h, 24);
  {
    wxMemoryDC dc(*nb);
    wxColour bg(bkgnd_.Red(), bkgnd_.Green(), bkgnd_.Blue());
    dc.SetBackground(wxBrush(bg));
    dc.Clear();
    // The old picture is copied into the cleared new one, so that something sensible shows until
    // Paint() has run for the new size.
    if (buffer_) dc.DrawBitmap(*buffer_, 0, 0);
  }
  delete buffer_;
  buffer_ = nb;
  paint_pending_ = true;
}

// Reports a pending repaint and clears it in the same step; whoever gets true has to do the
// painting.
bool TWindow::TakePaintRequest() {
  bool p = paint_pending_;
  paint_pending_ = false;
  return p;
}

// Paints into the back buffer, and just when something was invalidated. A window that is merely
// uncovered gets the existing buffer copied again by the paint handler, without a call of Paint().
void TWindow::NativePaint() {
  EnsureBuffer();
  if (!buffer_ || !paint_pending_) return;
  // Both flags are cleared before any drawing, so an Invalidate() made inside Paint() stays
  // pending for the next round.
  paint_pending_ = false;
  bool erase = erase_pending_;
  erase_pending_ = false;
  TPaintDC dc(*this);
  if (erase) EvEraseBkgnd(dc);
  TRect r = GetClientRect();
  if (Scroller) {
    // Moves the origin so that Paint() can draw in document coordinates. With YPos 3 and YUnit 20,
    // dy is 60: a client area of 400 is passed as 60..460, and what is drawn at 60 lands on the
    // top row. The background was erased before the move and so covers the part in view.
    int dx = (int)(Scroller->XPos * Scroller->XUnit), dy = (int)(Scroller->YPos * Scroller->YUnit);
    dc.Wx().SetDeviceOrigin(-dx, -dy);
    r.Offset(dx, dy);
  }
  Paint(dc, erase, r);
}

// --- scroller ----------------------------------------------------------------

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : XUnit(xUnit), YUnit(yUnit), XRange(xRange), YRange(yRange), window_(window) {
  UpdateBars();
}

void TScroller::SetUnits(int xUnit, int yUnit) {
  XUnit = xUnit;
  YUnit = yUnit;
  window_->Invalidate(true);
}

void TScroller::SetRange(long xRange, long yRange) {
  XRange = std::max(0L, xRange);
  YRange = std::max(0L, yRange);
  // Brings the position back inside a smaller range. ScrollTo() returns early when the position
  // stays the same, hence the UpdateBars() after it, which shows the new range in that case too.
  ScrollTo(XPos, YPos);
  UpdateBars();
}

void TScroller::ScrollTo(long x, long y) {
  x = std::max(0L, std::min(x, XRange));
  y = std::max(0L, std::min(y, YRange));
  // No change means no repaint, so scrolling on at either end costs nothing.
  if (x == XPos && y == YPos) return;
  XPos = x;
  YPos = y;
  UpdateBars();
  window_->Invalidate(true);
}

// Positions count units, not pixels, and a page is the number of whole units in view: a height of
// 410 with YUnit 20 gives 20. The new position may leave the range here; ScrollTo() clamps it.
void TScroller::Scroll(bool vertical, int code, int thumb) {
  long page = 1;
  TRect r = window_->GetClientRect();
  if (vertical && YUnit > 0) page = std::max(1, r.Height() / YUnit);
  if (!vertical && XUnit > 0) page = std::max(1, r.Width() / XUnit);
  long pos = vertical ? YPos : XPos, range = vertical ? YRange : XRange;
  switch (code) {
    case SB_LINEUP: pos--; break;
    case SB_LINEDOWN: pos++; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range; break;
    default: return;
  }
  if (vertical)
    ScrollTo(XPos, pos);
  else
    ScrollTo(pos, YPos);
}

void TScroller::UpdateBars() {
  wxWindow* w = window_->GetDrawWx();
  // There are no bars to set before the native window exists.
  if (!w) return;
  // The thumb is as large as the part in view.
  TRect r = window_->GetClientRect();
  int vpage = YUnit > 0 ? std::max(1, r.Height() / YUnit) : 1;
  int hpage = XUnit > 0 ? std::max(1, r.Width() / XUnit) : 1;
  // The bar's full length includes the page, so the last thumb position equals the range: with
  // YRange 80 and 20 lines in view the length is 100 and the thumb stops at 80.
  if (w->HasFlag(wxVSCROLL)) w->SetScrollbar(wxVERTICAL, (int)YPos, vpage, (int)YRange + vpage);
  if (w->HasFlag(wxHSCROLL)) w->SetScrollbar(wxHORIZONTAL, (int)XPos, hpage, (int)XRange + hpage);
}

void TWindow::NativeResized() {
  if (!wx_ || !setup_done_) return;
  TRect r = GetClientRect();
  paint_pending_ = erase_pending_ = true;
  // Sent as a message, so a handler set with OnMessage() sees it before EvSize() would.
  SendMessage(WM_SIZE, 0, MAKELPARAM(r.Width(), r.Height()));
  // Tested again because the size handler may have destroyed the native window.
  if (wx_) GetDrawWx()->Refresh(false);
}

void TWindow::Invalidate(bool erase) {
  paint_pending_ = true;
  // A call with false does not cancel an erase asked for earlier. Refresh() below just schedules a
  // paint event; the drawing happens there or in UpdateWindow().
  if (erase) erase_pending_ = true;
  if (wx_) GetDrawWx()->Refresh(false);
}

// The rectangle is ignored: the back buffer is repainted as a whole.
void TWindow::InvalidateRect(const TRect&, bool erase) { Invalidate(erase); }

// Brings the buffer up to date at once and then has Update() handle the paint event before
// returning, so the change is visible without going back to the event loop.
void TWindow::UpdateWindow() {
  if (!wx_) return;
  if (paint_pending_) NativePaint();
  GetDrawWx()->Refresh(false);
  GetDrawWx()->Update();
}

void TWindow::Paint(TDC&, bool, TRect&) {}

bool TWindow::EvEraseBkgnd(TDC& dc) {
  dc.FillSolidRect(GetClientRect(), bkgnd_);
  return true;
}

// Reads the back buffer and not the screen, so a repaint still pending is not included. Outside
// the buffer, or before there is one, the answer is black.
TColor TWindow::GetBufferPixel(int x, int y) const {
  if (!buffer_ || x < 0 || y < 0 || x >= buffer_->GetWidth() || y >= buffer_->GetHeight())
    return TColor(0, 0, 0);
  wxMemoryDC dc(*buffer_);
  wxColour c;
  dc.GetPixel(x, y, &c);
  return TColor(c.Red(), c.Green(), c.Blue());
}

// Unlike the method, this accepts a null window and answers false.
bool PostMessage(TWindow* w, UINT msg, WPARAM wp, LPARAM lp) {
  return w ? w->PostMessage(msg, wp, lp) : false;
}
LRESULT SendMessage(TWindow* w, UINT msg, WPARAM wp, LPARAM lp) {
  return w ? w->SendMessage(msg, wp, lp) : 0;
}

}  // namespace owl
