// Frames, the MDI stand-in, menus and control bars.
#include "platform/frame.h"

#include <wx/weakref.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/sizer.h>
#include "platform/application.h"
#include "platform/native.h"

namespace owl {

// --- menus -----------------------------------------------------------------------

TMenu::TMenu() = default;
TMenu::~TMenu() = default;

// The flags decide how idOrPopup is read: with MF_POPUP it is a pointer this menu then owns and
// the item's id stays 0, otherwise it is the command id. Items added after the native form exists
// are carried over to it: a bar gains a new popup at its end, a menu is emptied and filled again.
bool TMenu::AppendMenu(UINT flags, uintptr_t idOrPopup, const char* text) {
  Item it;
  it.flags = flags;
  it.id = (flags & MF_POPUP) ? 0 : (int)idOrPopup;
  it.text = text ? text : "";
  if (flags & MF_POPUP) it.popup.reset(reinterpret_cast<TMenu*>(idOrPopup));
  items_.push_back(std::move(it));
  Item& added = items_.back();
  if (bar_ && (flags & MF_POPUP)) bar_->Append(added.popup->MakeMenu(), wxs(added.text.c_str()));
  if (menu_) {
    // Rebuild the native menu so the new item shows in order.
    while (menu_->GetMenuItemCount() > 0) menu_->Destroy(menu_->FindItemByPosition(0));
    // Destroying the old items also deleted their native submenus. Fill calls MakeMenu on the
    // popups, which replaces the pointers they still held to those submenus.
    Fill(menu_);
  }
  return true;
}

void TMenu::Fill(wxMenu* m) {
  for (Item& it : items_) {
    if (it.flags & MF_SEPARATOR) {
      m->AppendSeparator();
    } else if (it.flags & MF_POPUP) {
      m->AppendSubMenu(it.popup->MakeMenu(), wxs(it.text.c_str()));
    } else {
      // The native kind is fixed at creation: an item is checkable if MF_CHECKED is set at this
      // moment, and plain otherwise.
      wxMenuItem* mi = m->Append(it.id, wxs(it.text.c_str()), wxString(),
                                 (it.flags & MF_CHECKED) ? wxITEM_CHECK : wxITEM_NORMAL);
      if (it.flags & MF_CHECKED) mi->Check(true);
      if (it.flags & (MF_GRAYED | MF_DISABLED)) mi->Enable(false);
    }
  }
}

// The caller hands the new menu to a native bar or parent menu, which then owns it. menu_ is a
// borrowed pointer through which later check and enable calls reach the native items, and it
// follows the latest menu made.
wxMenu* TMenu::MakeMenu() {
  menu_ = new wxMenu;
  Fill(menu_);
  return menu_;
}

static PopupMenuHook popup_menu_hook = nullptr;
void set_popup_menu_hook(PopupMenuHook hook) { popup_menu_hook = hook; }

// With a hook set, the answer comes from it before the window is looked at, so no native window is
// needed.
int TMenu::TrackPopup(TWindow& window, int x, int y) {
  if (popup_menu_hook) return popup_menu_hook(*this, x, y);
  wxWindow* w = window.GetDrawWx();
  if (!w) return 0;
  wxMenu m;
  // Fill is used instead of MakeMenu because m lives on the stack: menu_ of this menu stays as it
  // was. The popups do get their menu_ pointed at submenus owned by m, so these pointers must be
  // cleared before anything uses them again.
  Fill(&m);
  int id = w->GetPopupMenuSelectionFromUser(m, wxPoint(x, y));
  // The submenus went with m.
  for (Item& it : items_)
    if (it.popup) it.popup->ForgetNative();
  return id == wxID_NONE ? 0 : id;
}

// Clears the borrowed native pointers down the whole tree of popups; it deletes nothing, since the
// native parent menu owned them.
void TMenu::ForgetNative() {
  menu_ = nullptr;
  for (Item& it : items_)
    if (it.popup) it.popup->ForgetNative();
}

// Top-level items without a popup are left out, as a native bar holds menus and no plain commands.
// The frame that receives the bar owns it; bar_ stays here for popups appended later.
wxMenuBar* TMenu::MakeBar() {
  bar_ = new wxMenuBar;
  for (Item& it : items_)
    if (it.flags & MF_POPUP) bar_->Append(it.popup->MakeMenu(), wxs(it.text.c_str()));
  return bar_;
}


// Searches depth first and stops at the first plain item with the id; false means that no item has
// it. The flag is changed even when there is no native menu yet, so that a later Fill shows the
// right state. Unchecking flags 0x9 leaves 0x1: the gray bit survives.
bool TMenu::CheckMenuItem(int id, UINT check) {
  for (Item& it : items_) {
    if (it.popup && it.popup->CheckMenuItem(id, check)) return true;
    if (!it.popup && it.id == id && !(it.flags & MF_SEPARATOR)) {
      it.flags = (check & MF_CHECKED) ? (it.flags | MF_CHECKED) : (it.flags & ~MF_CHECKED);
      if (menu_) {
        wxMenuItem* mi = menu_->FindItem(id);
        // Checking is valid for checkable native items alone, so a plain one is passed over and
        // the flag alone records the state.
        if (mi && mi->IsCheckable()) mi->Check((check & MF_CHECKED) != 0);
      }
      return true;
    }
  }
  return false;
}

bool TMenu::EnableMenuItem(int id, UINT enable) {
  for (Item& it : items_) {
    if (it.popup && it.popup->EnableMenuItem(id, enable)) return true;
    if (!it.popup && it.id == id && !(it.flags & MF_SEPARATOR)) {
      bool off = (enable & (MF_GRAYED | MF_DISABLED)) != 0;
      // Either bit turns an item off, so enabling clears both: flags 0xA (checked and disabled)
      // become 0x8. Turning off sets MF_GRAYED alone, which Fill treats the same way.
      it.flags = off ? (it.flags | MF_GRAYED) : (it.flags & ~(MF_GRAYED | MF_DISABLED));
      if (menu_ && menu_->FindItem(id)) menu_->Enable(id, !off);
      return true;
    }
  }
  return false;
}

std::string TMenu::GetItemText(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].text : "";
}

int TMenu::GetItemId(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].id : 0;
}

TMenu* TMenu::GetSubMenu(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].popup.get() : nullptr;
}

// --- frames ----------------------------------------------------------------------

namespace {
// Native frame that passes toolkit events on to its TWindow owner. The owner is looked up at each
// event and may be null, so the handlers test it before use.
class ZbFrame : public wxFrame {
 public:
  ZbFrame(wxWindow* owner, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
      : wxFrame(owner, wxID_ANY, title, pos, size, style) {
    bind_close_event(this);
    bind_command_events(this);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      auto* f = dynamic_cast<TFrameWindow*>(owner_of(this));
      if (f) f->RouteMenuCommand(e.GetId());
    });
    // Brings the items up to date just before the menu shows. For each command an enabler is
    // offered to the client (or the frame when there is none), then up the parent chain, then to
    // the application, until one handles it.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
      auto* f = dynamic_cast<TFrameWindow*>(owner_of(this));
      wxMenu* m = e.GetMenu();
      if (!f || !m) return;
      for (wxMenuItem* mi : m->GetMenuItems()) {
        if (mi->IsSeparator() || mi->IsSubMenu()) continue;
        TCommandEnabler ce(mi->GetId());
        TWindow* start = f->GetClientWindow() ? f->GetClientWindow() : f;
        bool found = false;
        for (TWindow* w = start; w && !found; w = w->GetParent()) found = w->DispatchCommandEnable(ce);
        if (!found && TApplication::Current()) TApplication::Current()->DispatchCommandEnable(ce);
        // A command nobody answered for keeps the state set through EnableMenuItem and
        // CheckMenuItem. A negative check value likewise leaves the mark alone.
        if (!ce.WasHandled()) continue;
        mi->Enable(ce.IsEnabled());
        if (ce.GetCheck() >= 0 && mi->IsCheckable()) mi->Check(ce.GetCheck() == BF_CHECKED);
      }
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      // Skipping lets the toolkit do its own layout for the size event as well. The owner is sent
      // the client size, without borders and menu bar.
      e.Skip();
      TWindow* o = owner_of(this);
      if (o) {
        wxSize s = GetClientSize();
        o->SendMessage(WM_SIZE, 0, MAKELPARAM(s.x, s.y));
      }
    });
  }
};
}  // namespace

// The client is made a visible child here, before any native window exists. Position -1, -1 is the
// toolkit's default position, so the window system places the frame unless Attr is changed before
// creation.
TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                           TModule* module)
    : TWindow(parent, title, module), client_(client), shrink_(shrinkToClient) {
  Attr.Style = WS_OVERLAPPEDWINDOW;
  Attr.X = Attr.Y = -1;
  if (client_) {
    client_->SetParent(this);
    client_->Attr.Style |= WS_CHILD | WS_VISIBLE;
  }
}

TFrameWindow::~TFrameWindow() = default;

wxWindow* TFrameWindow::CreateNative(wxWindow* parentWx) {
  // The owner must be a top-level window, so a parent deep inside another frame is replaced by
  // that frame. A width or height of 0 or less becomes -1, the toolkit's default size.
  wxWindow* owner = parentWx ? wxGetTopLevelParent(parentWx) : nullptr;
  wxSize size(Attr.W > 0 ? Attr.W : -1, Attr.H > 0 ? Attr.H : -1);
  return new ZbFrame(owner, wxs(title_.c_str()), wxPoint(Attr.X, Attr.Y), size,
                     top_level_style(Attr.Style, owner != nullptr));
}

wxWindow* TFrameWindow::GetWxClientHost() const { return GetWx(); }

// Applies what was set before the native window existed: menu, accelerators and icon. Shrinking to
// the client comes last, once the menu bar and the layout are in place.
void TFrameWindow::SetupWindow() {
  TWindow::SetupWindow();
  if (menu_ && GetWx()) static_cast<wxFrame*>(GetWx())->SetMenuBar(menu_->MakeBar());
  ArrangeChildren();
  ApplyAccelerators();
  ApplyIcon();
  if (shrink_ && client_ && client_->Attr.W > 0 && client_->Attr.H > 0)
    GetWx()->SetClientSize(client_->Attr.W, client_->Attr.H);
}

void TFrameWindow::ArrangeChildren() {
  wxWindow* host = GetWxClientHost();
  if (!host) return;
  auto* s = new wxBoxSizer(wxVERTICAL);
  // Proportion 1 gives the client all the height left over; the bars below it have proportion 0
  // and keep their own, in the order they were inserted. Windows not created yet are passed over,
  // so this is called again when a bar arrives later.
  if (client_ && client_->GetWx()) s->Add(client_->GetWx(), 1, wxEXPAND);
  for (TWindow* b : bottom_bars_)
    if (b->GetWx()) s->Add(b->GetWx(), 0, wxEXPAND);
  host->SetSizer(s, true);
  host->Layout();
}

// The path is kept, so the icon may be set before the frame is created; SetupWindow then applies
// it.
void TFrameWindow::SetIconFile(const std::string& path) {
  icon_file_ = path;
  ApplyIcon();
}

void TFrameWindow::ApplyIcon() {
  auto* tlw = dynamic_cast<wxTopLevelWindow*>(GetWx());
  if (!tlw || icon_file_.empty()) return;
  // The toolkit registers no PNG handler by itself, and loading would fail without one. The test
  // keeps a second handler from being added.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxIcon icon;
  if (icon.LoadFile(wxString::FromUTF8(icon_file_.c_str()), wxBITMAP_TYPE_PNG)) tlw->SetIcon(icon);
}

void TFrameWindow::SetAccelerators(const std::vector<TAccel>& table) {
  accels_ = table;
  ApplyAccelerators();
}

void TFrameWindow::ApplyAccelerators() {
  if (!GetWx() || accels_.empty()) return;
  std::vector<wxAcceleratorEntry> entries;
  // Modifier bits are translated one by one: FCONTROL with FSHIFT (0x0C) becomes wxACCEL_CTRL with
  // wxACCEL_SHIFT. FVIRTKEY is not looked at, since the key goes through the same conversion
  // either way.
  for (const TAccel& a : accels_) {
    int flags = 0;
    if (a.flags & FALT) flags |= wxACCEL_ALT;
    if (a.flags & FCONTROL) flags |= wxACCEL_CTRL;
    if (a.flags & FSHIFT) flags |= wxACCEL_SHIFT;
    entries.emplace_back(flags, wx_key_for_virtual_key(a.key), a.id);
  }
  GetWx()->SetAcceleratorTable(wxAcceleratorTable((int)entries.size(), entries.data()));
}

void TFrameWindow::SetMenu(TMenu* menu) {
  menu_.reset(menu);
  auto* f = dynamic_cast<wxFrame*>(GetWx());
  if (f && menu_) f->SetMenuBar(menu_->MakeBar());
}

void TFrameWindow::DrawMenuBar() {
  auto* f = dynamic_cast<wxFrame*>(GetWx());
  if (f && f->GetMenuBar()) f->GetMenuBar()->Refresh();
}

bool TFrameWindow::RouteMenuCommand(int id) {
  // A client whose window does not exist cannot be the start, so the frame takes the command
  // itself.
  TWindow* start = client_ && client_->IsWindow() ? client_ : this;
  return start->RouteCommand(id, 0);
}

TRect TFrameWindow::GetClientRectOfClient() const {
  return client_ ? client_->GetClientRect() : GetClientRect();
}

// Passes false for shrinkToClient, so a decorated frame keeps its own size whatever its client's
// Attr says.
TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* client, bool,
                                 TModule* module)
    : TFrameWindow(parent, title, client, false, module) {}

// The list keeps the bar's address, so the bar must outlive its use by the frame. Before the
// frame's window exists the bar is just recorded; afterwards it is created and laid out at once.
void TDecoratedFrame::Insert(TControlBar& bar, TLocation) {
  bar.SetParent(this);
  bar.Attr.Style |= WS_CHILD | WS_VISIBLE;
  bottom_bars_.push_back(&bar);
  if (IsWindow()) {
    bar.Create();
    ArrangeChildren();
  }
}

// --- MDI -------------------------------------------------------------------------

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

void TMDIClient::EvSize(UINT, const TSize&) {
  if (GetWx()) GetWx()->Layout();
}

namespace {
// The children in own frames, by serial: closing one may end others.
std::vector<uint64_t> framed_children(const TMDIClient& client) {
  std::vector<uint64_t> serials;
  for (TWindow* w : client.Children())
    if (w != client.GetEmbeddedChild() && dynamic_cast<TMDIChild*>(w) && w->GetWx()) serials.push_back(w->GetSerial());
  return serials;
}
// The cascade's step from one child to the next.
const int CASCADE_STEP = 28;
}  // namespace

void TMDIClient::CloseChildren() {
  // Each serial is looked up right before use, so a child that ended along with an earlier one
  // gives null and is passed over.
  for (uint64_t serial : framed_children(*this))
    if (TWindow* w = TWindow::FromSerial(serial)) w->CloseWindow();
}

void TMDIClient::ArrangeChildren() {
  TWindow* frame = GetParent();
  TRect main = frame ? frame->GetWindowRect() : TRect(0, 0, 0, 0);
  int n = 0;
  for (uint64_t serial : framed_children(*this)) {
    TWindow* w = TWindow::FromSerial(serial);
    if (!w) continue;
    // Restoring comes before the size is read, so that the child is moved with its normal size.
    if (w->IsIconic()) w->Show(SW_RESTORE);
    TRect r = w->GetWindowRect();
    // With the main frame at (100, 50) the first child goes to (128, 78) and the second to (156,
    // 106). n counts just the children still found, so an ended one leaves no gap.
    w->MoveWindow(main.left + CASCADE_STEP * (n + 1), main.top + CASCADE_STEP * (n + 1), r.Width(), r.Height());
    w->Show(SW_SHOW);
    n++;
  }
}

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, int, TMDIClient& client, bool track,
                                       TModule* module)
    : TDecoratedFrame(nullptr, title, &client, track, module) {}

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* client, bool shrinkToClient,
                     TModule* module)
    : TFrameWindow(&parent, title, client, shrinkToClient, module) {
  Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
}

wxWindow* TMDIChild::CreateNative(wxWindow* parentWx) {
  auto* mdi = dynamic_cast<TMDIClient*>(GetParent());
  // Embedding needs a native parent and a client with no embedded child yet; otherwise the child
  // becomes an ordinary frame.
  if (mdi && !mdi->GetEmbeddedChild() && parentWx) {
    // The first child fills the client area of the main frame.
    embedded_ = true;
    // Registering the child at once makes later children take the frame path.
    mdi->SetEmbeddedChild(this);
    auto* panel = new wxPanel(parentWx, wxID_ANY);
    // A panel lacks the bindings a ZbFrame sets up in its constructor, so its command events are
    // bound here.
    bind_command_events(panel);
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(panel, 1, wxEXPAND);
    parentWx->SetSizer(s, true);
    parentWx->Layout();
    Attr.Style |= WS_CHILD;
    return panel;
  }
  return TFrameWindow::CreateNative(parentWx);
}

// --- control bars ----------------------------------------------------------------

struct TTextGadget::Native {
  // The toolkit owns the field and deletes it with the bar's window; the weak reference then turns
  // null and SetText changes the stored text alone.
  wxWeakRef<wxStaticText> field;
};

TTextGadget::TTextGadget(int id, TBorderStyle border, TAlign align, int numChars, const char* text)
    : id_(id), border_(border), align_(align), chars_(numChars), text_(text ? text : ""), native_(new Native) {}

// Defined here because deleting native_ needs the complete Native type, which the header merely
// declares.
TTextGadget::~TTextGadget() = default;

// The field keeps to one line and widens to show the whole text (blanks at
// its end aside); it does not narrow again.
void TTextGadget::SetText(const char* text) {
  text_ = text ? text : "";
  wxStaticText* field = native_->field;
  if (!field) return;
  wxString label = wxs(text_.c_str()).Strip(wxString::trailing);
  field->SetLabel(label);
  // Eight pixels of room are added to the text: an extent of 120 needs 128, so a field 100 wide
  // grows and one 130 wide stays.
  int needed = field->GetTextExtent(label).GetWidth() + 8;
  wxSize size = field->GetSize();
  if (needed <= size.GetWidth()) return;
  // The minimum size makes the sizer respect the new width; without it the Layout below could set
  // the field back to its old one.
  field->SetMinSize(wxSize(needed, size.GetHeight()));
  field->SetSize(wxSize(needed, size.GetHeight()));
  if (field->GetParent()) field->GetParent()->Layout();
}

TControlBar::TControlBar(TWindow* parent, TTileDirection) : TWindow(parent) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

TControlBar::~TControlBar() = default;

wxWindow* TControlBar::CreateNative(wxWindow* parentWx) {
  if (!parentWx) return nullptr;
  auto* p = new wxPanel(parentWx, wxID_ANY);
  p->SetSizer(new wxBoxSizer(wxHORIZONTAL));
  bind_command_events(p);
  return p;
}

// Needs the bar's native window, which both callers have before they call.
void TControlBar::MakeGadget(TTextGadget* g) {
  wxWindow* p = GetWx();
  long style = g->border_ == TTextGadget::Recessed ? wxBORDER_SUNKEN : wxBORDER_NONE;
  style |= g->align_ == TTextGadget::Center ? wxALIGN_CENTRE_HORIZONTAL
           : g->align_ == TTextGadget::Right ? wxALIGN_RIGHT : wxALIGN_LEFT;
  // Without automatic resizing a new label leaves the width alone, so SetText decides when the
  // field grows.
  style |= wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END;
  // The starting width is the character count times the average character width plus 6: 10
  // characters of 8 pixels give 86.
  int w = p->GetCharWidth() * g->chars_ + 6;
  auto* field = new wxStaticText(p, g->id_, wxs(g->text_.c_str()), wxDefaultPosition,
                                 wxSize(w, p->GetCharHeight() + 6), style);
  g->native_->field = field;
  p->GetSizer()->Add(field, 0, wxALL, 1);
  // The copy keeps SetText from assigning text_ out of its own buffer. The call widens the field
  // at once if the first text does not fit.
  std::string text = g->text_;
  g->SetText(text.c_str());
  p->Layout();
}

// A gadget inserted before the bar's window exists waits in the list until SetupWindow makes its
// field.
void TControlBar::Insert(TTextGadget* gadget) {
  gadgets_.emplace_back(gadget);
  if (GetWx()) MakeGadget(gadget);
}

TTextGadget* TControlBar::GadgetWithId(int id) const {
  for (const auto& g : gadgets_)
    if (g->GetId() == id) return g.get();
  return nullptr;
}

void TControlBar::SetupWindow() {
  TWindow::SetupWindow();
  for (const auto& g : gadgets_) MakeGadget(g.get());
}

}  // namespace owl
