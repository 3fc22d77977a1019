// Controls over the toolkit's native controls.
#include "platform/controls.h"
#include <strings.h>
#include <wx/combobox.h>
#include <wx/vlbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/native.h"

namespace owl {

// A control built in code is visible from the start, and its text waits in the window's title
// until MakeControl uses it.
TControl::TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, text), from_template_(false) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

// Stands for a control that the dialog template already holds. The id must match the template's,
// since CreateNative finds the native control by it.
TControl::TControl(TWindow* parent, int resId) : TWindow(parent), from_template_(true) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD;  // the template decides whether it shows
}

// Searches the children at any depth and returns the first match. It starts below the parent
// because FindWindow tests the window it is called on first, and a parent with the same id would
// hide the control.
wxWindow* find_child_window(wxWindow* parent, int id) {
  if (!parent) return nullptr;
  for (wxWindow* child : parent->GetChildren())
    if (wxWindow* found = child->FindWindow(id)) return found;
  return nullptr;
}

// A template control is adopted by its id, and null comes back if the template has none. Otherwise
// MakeControl of the derived class builds it, with a width or height of 0 or less passed as -1,
// the toolkit's default size.
wxWindow* TControl::CreateNative(wxWindow* parentWx) {
  if (!parentWx) return nullptr;
  if (from_template_) return find_child_window(parentWx, Attr.Id);
  wxSize size(Attr.W > 0 ? Attr.W : -1, Attr.H > 0 ? Attr.H : -1);
  wxWindow* w = MakeControl(parentWx, wxPoint(Attr.X, Attr.Y), size);
  if (w && mouse_messages_) bind_mouse_button_events(w);
  return w;
}

void TControl::SetText(const char* text) {
  // Kept even when there is no native control yet, so that text set early is used at creation.
  title_ = text ? text : "";
  wxWindow* w = GetWx();
  if (!w) return;
  // ChangeValue, unlike SetValue, sends no text event, so setting the text from code does not look
  // like typing by the user.
  if (auto* t = dynamic_cast<wxTextCtrl*>(w))
    t->ChangeValue(wxs(text));
  else if (auto* c = dynamic_cast<wxComboBox*>(w))
    c->SetValue(wxs(text));
  else
    w->SetLabel(wxs(text));
}

// Once the native control exists its own text counts, since the user may have edited it and title_
// is not updated by typing.
std::string TControl::GetText() const {
  wxWindow* w = GetWx();
  if (!w) return title_;
  if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return narrow(t->GetValue());
  if (auto* c = dynamic_cast<wxComboBox*>(w)) return narrow(c->GetValue());
  return narrow(w->GetLabel());
}

// --- buttons -------------------------------------------------------------------

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 bool isDefault)
    : TControl(parent, id, text, x, y, w, h), default_(isDefault) {}

wxWindow* TButton::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  if (IsOwnerDraw()) return MakeOwnerDrawn(parentWx, pos, size);
  auto* b = new wxButton(parentWx, Attr.Id, wxs(title_.c_str()), pos, size);
  if (default_) b->SetDefault();
  return b;
}

// An owner-drawn button of a template takes the place of the template's button.
wxWindow* TButton::CreateNative(wxWindow* parentWx) {
  // Only an owner-drawn template button needs a replacement; the others are adopted or built by
  // the base class.
  if (!IsFromTemplate() || !IsOwnerDraw()) return TControl::CreateNative(parentWx);
  wxWindow* old = find_child_window(parentWx, Attr.Id);
  if (!old) return nullptr;
  // The label has to be read before the old button goes, since MakeOwnerDrawn labels the canvas
  // from title_. The disabled state is carried over in the style in the same way.
  title_ = narrow(old->GetLabel());
  if (!old->IsEnabled()) Attr.Style |= WS_DISABLED;
  wxWindow* b = MakeOwnerDrawn(old->GetParent(), old->GetPosition(), old->GetSize());
  // The canvas has no natural size of its own, so it takes the old button's minimum size, then its
  // tab position and its place in the sizer. Without these the dialog's layout and keyboard order
  // would change.
  b->SetMinSize(old->GetEffectiveMinSize());
  b->MoveAfterInTabOrder(old);
  if (wxSizer* sizer = old->GetContainingSizer()) sizer->Replace(old, b);
  bool shown = old->IsShown();
  // Replacing a window in a sizer only detaches it, so it must be destroyed separately, after
  // everything needed has been read from it.
  old->Destroy();
  if (shown) Attr.Style |= WS_VISIBLE;
  b->GetParent()->Layout();
  return b;
}

// The canvas of an owner-drawn button; it keeps the button's text.
class ZbOwnerButton : public ZbCanvas {
 public:
  using ZbCanvas::ZbCanvas;
  void SetLabel(const wxString& label) override { label_ = label; }
  wxString GetLabel() const override { return label_; }
 private:
  wxString label_;
};

wxWindow* TButton::MakeOwnerDrawn(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  auto* w = new ZbOwnerButton(parentWx, Attr.Id, pos, size, wxTAB_TRAVERSAL);
  w->SetLabel(wxs(title_.c_str()));
  // The focus handlers hold the canvas, not the TButton: the owner is looked up at each event, and
  // nothing happens if there is none. Skip lets the toolkit do its own focus handling as well.
  w->Bind(wxEVT_SET_FOCUS, [w](wxFocusEvent& e) {
    e.Skip();
    if (auto* b = dynamic_cast<TButton*>(owner_of(w))) b->FocusChanged(true);
  });
  w->Bind(wxEVT_KILL_FOCUS, [w](wxFocusEvent& e) {
    e.Skip();
    if (auto* b = dynamic_cast<TButton*>(owner_of(w))) b->FocusChanged(false);
  });
  // The toolkit requires a window that captures the mouse to handle the loss of the capture. Here
  // it ends the press without a click.
  w->Bind(wxEVT_MOUSE_CAPTURE_LOST, [w](wxMouseCaptureLostEvent&) {
    if (auto* b = dynamic_cast<TButton*>(owner_of(w))) b->EndTracking();
  });
  return w;
}

// Builds the state bits afresh from the current flags, so pressed_ and focused_ must be changed
// before a redraw is asked for. A pressed button with the focus gives ODS_SELECTED | ODS_FOCUS.
UINT TButton::GetItemState() const {
  UINT s = 0;
  if (pressed_) s |= ODS_SELECTED;
  if (!IsWindowEnabled()) s |= ODS_DISABLED;
  if (focused_) s |= ODS_FOCUS;
  return s;
}

void TButton::DrawOwner(TDC& dc, UINT action) {
  UINT state = GetItemState();
  TDrawItem di{0, 0, &dc, GetClientRect(), (state & ODS_SELECTED) != 0, (state & ODS_FOCUS) != 0};
  di.CtlType = ODT_BUTTON;
  di.CtlID = Attr.Id;
  di.itemAction = action;
  di.itemState = state;
  di.item = this;
  // The parent gets the first chance to draw. A zero result means that it did not, and the
  // button's own DrawItem takes over. The item lives on the stack, so its pointer is good only
  // during this call.
  if (!parent_ || !parent_->SendMessage(WM_DRAWITEM, (WPARAM)Attr.Id, reinterpret_cast<LPARAM>(&di)))
    DrawItem(di);
}

void TButton::Paint(TDC& dc, bool erase, TRect& rect) {
  if (!IsOwnerDraw()) return TControl::Paint(dc, erase, rect);
  DrawOwner(dc, ODA_DRAWENTIRE);
}

// Draws at once through a client DC instead of waiting for a paint event, so the drawing code
// learns which change took place. It does nothing for a native button or before creation.
void TButton::Redraw(UINT action) {
  if (!IsOwnerDraw() || !GetWx()) return;
  EnsureBuffer();
  // A partial action such as ODA_FOCUS assumes that the button is already on the screen. While a
  // full paint is still due, the whole button is drawn instead.
  if (TakePaintRequest()) action = ODA_DRAWENTIRE;  // nothing drawn yet
  TClientDC dc(*this);
  DrawOwner(dc, action);
}

void TButton::DrawItem(TDrawItem& di) {
  switch (di.itemAction) {
    case ODA_SELECT: ODASelect(di); break;
    case ODA_FOCUS: ODAFocus(di); break;
    default: ODADrawEntire(di); break;
  }
}

// The three drawing steps are empty here: a derived class overrides them, or the parent answers
// WM_DRAWITEM.
void TButton::ODADrawEntire(TDrawItem&) {}
void TButton::ODAFocus(TDrawItem&) {}
void TButton::ODASelect(TDrawItem&) {}

void TButton::EnableWindow(bool on) {
  // The state is compared before and after the call, so a redraw happens only when it really
  // changed. Disabling also drops a press in progress, which would otherwise keep the mouse
  // captured.
  bool was = IsWindowEnabled();
  TControl::EnableWindow(on);
  if (!on) EndTracking();
  if (was != IsWindowEnabled()) Redraw(ODA_DRAWENTIRE);
}

void TButton::FocusChanged(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  // Losing the focus cancels a press, so a Space released later finds pressed_ false and does not
  // click.
  if (!focused) EndTracking();
  Redraw(ODA_FOCUS);
}

void TButton::SetPressed(bool on) {
  // Mouse moves and key repeats call this again and again; only a change of state redraws.
  if (pressed_ == on) return;
  pressed_ = on;
  Redraw(ODA_SELECT);
}

// Ends a press without clicking: it gives up the mouse, then shows the button released. It may be
// called when no press is going on, as the steps then change nothing.
void TButton::EndTracking() {
  wxWindow* w = GetWx();
  if (w && w->HasCapture()) w->ReleaseMouse();
  tracking_ = false;
  SetPressed(false);
}

// Posted, so that a handler that closes the dialog runs after the input
// event has left this window.
void TButton::Click() {
  if (parent_) parent_->PostMessage(WM_COMMAND, MAKEWPARAM(Attr.Id, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(GetWx()));
}

void TButton::EvLButtonDown(UINT keys, const TPoint& p) {
  wxWindow* w = GetWx();
  if (!IsOwnerDraw() || !w || !IsWindowEnabled()) return TControl::EvLButtonDown(keys, p);
  SetFocus();
  // The capture brings the release to this button even when the mouse has left it. The test avoids
  // capturing twice, which the toolkit does not allow.
  if (!w->HasCapture()) w->CaptureMouse();
  tracking_ = true;
  SetPressed(true);
}

void TButton::EvLButtonDblClk(UINT keys, const TPoint& p) {
  if (!IsOwnerDraw()) return TControl::EvLButtonDblClk(keys, p);
  // The second press of a quick pair arrives as a double click. Treating it as a press makes two
  // fast clicks count as two.
  EvLButtonDown(keys, p);
}

// The button shows pressed while the held mouse is over it.
void TButton::EvMouseMove(UINT keys, const TPoint& p) {
  if (!IsOwnerDraw() || !tracking_) return TControl::EvMouseMove(keys, p);
  SetPressed(GetClientRect().Contains(p));
}

void TButton::EvLButtonUp(UINT keys, const TPoint& p) {
  if (!IsOwnerDraw() || !tracking_) return TControl::EvLButtonUp(keys, p);
  // Where the mouse was let go decides: inside the button it is a click, outside the press is
  // dropped. EndTracking comes first, so the button is up and the mouse free before the command is
  // posted.
  bool inside = GetClientRect().Contains(p);
  EndTracking();
  if (inside) Click();
}

void TButton::EvKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!IsOwnerDraw() || key != VK_SPACE || !IsWindowEnabled())
    return TControl::EvKeyDown(key, repeat, flags);
  SetPressed(true);
}

void TButton::EvKeyUp(UINT key, UINT repeat, UINT flags) {
  // pressed_ must still be set, so a Space whose press was cancelled or went to another window
  // does not click. While the mouse holds the button, tracking_ leaves the decision to the mouse
  // release.
  if (!IsOwnerDraw() || key != VK_SPACE || !pressed_ || tracking_)
    return TControl::EvKeyUp(key, repeat, flags);
  SetPressed(false);
  Click();
}

TCheckBox::TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}

wxWindow* TCheckBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxCheckBox(parentWx, Attr.Id, wxs(title_.c_str()), pos, size);
}

UINT TCheckBox::GetCheck() const {
  auto* c = dynamic_cast<wxCheckBox*>(GetWx());
  return c && c->GetValue() ? BF_CHECKED : BF_UNCHECKED;
}

void TCheckBox::SetCheck(UINT state) {
  // Any state other than BF_CHECKED unchecks the box.
  if (auto* c = dynamic_cast<wxCheckBox*>(GetWx())) c->SetValue(state == BF_CHECKED);
}

LRESULT TCheckBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == BM_GETCHECK) return GetCheck();
  if (msg == BM_SETCHECK) {
    SetCheck((UINT)wp);
    return 0;
  }
  return TControl::HandleMessage(msg, wp, lp);
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                           bool groupStart)
    : TCheckBox(parent, id, text, x, y, w, h), group_start_(groupStart) {}

// This name marks the hidden button of a group, the one that is checked when no visible button is.
const char NONE_RADIO_NAME[] = "zb_none";

// The group of a radio button runs from the last group start before it (or
// the parent's first radio button) to the next group start.
wxRadioButton* none_button_of(wxRadioButton* rb) {
  const wxWindowList& kids = rb->GetParent()->GetChildren();
  wxRadioButton* none = nullptr;
  bool in_group = false;
  for (wxWindow* c : kids) {
    auto* r = dynamic_cast<wxRadioButton*>(c);
    if (!r) continue;
    if (r->HasFlag(wxRB_GROUP)) {
      if (in_group) break;
      // A new group starts before rb was met, so a hidden button found so far belongs to an
      // earlier group.
      none = nullptr;
    }
    if (r->GetName() == NONE_RADIO_NAME) none = r;
    if (r == rb) in_group = true;
  }
  // The hidden button follows the group's first button; look past rb too.
  if (!none) {
    bool after = false;
    for (wxWindow* c : kids) {
      auto* r = dynamic_cast<wxRadioButton*>(c);
      if (!r) continue;
      if (after && r->HasFlag(wxRB_GROUP)) break;
      if (r == rb) after = true;
      if (after && r->GetName() == NONE_RADIO_NAME) return r;
    }
  }
  return none;
}

wxWindow* TRadioButton::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  // Counted before the new button is made, since its constructor adds it to the parent's children.
  // The parent's first radio button opens a group even without groupStart.
  bool first = true;
  for (wxWindow* c : parentWx->GetChildren())
    if (dynamic_cast<wxRadioButton*>(c)) first = false;
  auto* r = new wxRadioButton(parentWx, Attr.Id, wxs(title_.c_str()), pos, size,
                              group_start_ ? wxRB_GROUP : 0);
  if (group_start_ || first) {
    // The group's hidden button, checked: a new group has none checked.
    auto* none = new wxRadioButton(parentWx, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, NONE_RADIO_NAME);
    none->Hide();
    none->SetValue(true);
  }
  return r;
}

UINT TRadioButton::GetCheck() const {
  auto* r = dynamic_cast<wxRadioButton*>(GetWx());
  return r && r->GetValue() ? BF_CHECKED : BF_UNCHECKED;
}

void TRadioButton::SetCheck(UINT state) {
  auto* r = dynamic_cast<wxRadioButton*>(GetWx());
  if (!r) return;
  if (state == BF_CHECKED) {
    r->SetValue(true);
    return;
  }
  // If this button is not checked, another in the group may be, and checking the hidden one would
  // clear it.
  if (!r->GetValue()) return;
  // Checking the group's hidden button leaves the visible ones unchecked.
  if (wxRadioButton* none = none_button_of(r)) none->SetValue(true);
}

TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}
wxWindow* TGroupBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxStaticBox(parentWx, Attr.Id, wxs(title_.c_str()), pos, size);
}

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}
wxWindow* TStatic::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxStaticText(parentWx, Attr.Id, wxs(title_.c_str()), pos, size);
}

// --- edit ----------------------------------------------------------------------

bool TStringLookupValidator::Lookup(const char* text) {
  // The text must equal an entry exactly, including case.
  for (const std::string& s : strings_)
    if (s == text) return true;
  return false;
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit,
             bool multiline)
    : TControl(parent, id, text, x, y, w, h), limit_(textLimit), multiline_(multiline) {}

wxWindow* TEdit::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  // In a multiline edit Enter has to stay a line break, so the command applies to single lines
  // only. It is read here, so enter_command_ must be set before the control is created.
  bool enter = enter_command_ && !multiline_;
  auto* t = new wxTextCtrl(parentWx, Attr.Id, wxs(title_.c_str()), pos, size,
                           multiline_ ? wxTE_MULTILINE : enter ? wxTE_PROCESS_ENTER : 0);
  if (enter)
    t->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
      // Looks to the parent like a click on the button with the id enter_command_. It is posted,
      // so a handler that closes the dialog runs after the text event is done.
      if (parent_) parent_->PostMessage(WM_COMMAND, MAKEWPARAM(enter_command_, BN_CLICKED), 0);
    });
  return t;
}

void TEdit::SetupWindow() {
  TControl::SetupWindow();
  auto* t = dynamic_cast<wxTextCtrl*>(GetWx());
  // Applied once the native control exists, which covers edits from a template as well as those
  // built here. A limit of 0 or less means none.
  if (t && limit_ > 0) t->SetMaxLength(limit_);
}

// Without a validator any text is valid.
bool TEdit::IsValid() { return !validator_ || validator_->IsValid(GetText().c_str()); }

void TEdit::SetReadOnly(bool on) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(GetWx())) t->SetEditable(!on);
}

// --- list box ------------------------------------------------------------------

// A TDC over a DC that the toolkit hands to a drawing callback.
class TBorrowedDC : public TDC {
 public:
  explicit TBorrowedDC(wxDC& dc) : TDC(&dc) {}
};

// The native side of TListBox. It holds no items, only a count, and asks its owner for the height
// and the drawing of each row, so items_ stays the single copy of the data.
class ZbList : public wxVListBox {
 public:
  ZbList(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
      : wxVListBox(parent, id, pos, size, wxBORDER_SUNKEN) {}
  TListBox* Owner() const { return dynamic_cast<TListBox*>(owner_of(const_cast<ZbList*>(this))); }
  wxCoord OnMeasureItem(size_t n) const override {
    TListBox* o = Owner();
    // With no TListBox as its owner, a row gets the same height that TListBox::MeasureItem gives
    // by default.
    return o ? o->GetItemHeight((int)n) : GetCharHeight() + 2;
  }
  void OnDrawItem(wxDC& dc, const wxRect& r, size_t n) const override {
    TListBox* o = Owner();
    // The row is checked against items_ because the native count is only brought up to date by
    // Sync.
    if (!o || n >= o->items_.size()) return;
    TBorrowedDC tdc(dc);
    // GetRight and GetBottom name the last pixel inside, while TRect ends one past it: a row at x
    // 0 with width 100 has GetRight 99 and a right edge of 100.
    TDrawItem di{(int)n, o->items_[n].data, &tdc, TRect(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1),
                 IsSelected(n), IsCurrent(n) && HasFocus()};
    o->DrawItem(di);
  }
};

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, "", x, y, w, h) {}

wxWindow* TListBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new ZbList(parentWx, Attr.Id, pos, size);
}

// A template's list box is always replaced, because only a ZbList draws rows from items_. The new
// list takes over the position, minimum size, tab order and sizer place before the old one is
// destroyed.
wxWindow* TListBox::CreateNative(wxWindow* parentWx) {
  if (!IsFromTemplate()) return TControl::CreateNative(parentWx);
  wxWindow* old = find_child_window(parentWx, Attr.Id);
  if (!old) return nullptr;
  auto* list = new ZbList(old->GetParent(), Attr.Id, old->GetPosition(), old->GetSize());
  list->SetMinSize(old->GetMinSize());
  list->MoveAfterInTabOrder(old);
  if (wxSizer* sizer = old->GetContainingSizer()) sizer->Replace(old, list);
  old->Destroy();
  list->GetParent()->Layout();
  return list;
}

// Null until the native list exists; the callers then skip the native part.
static ZbList* zl(const TWindow* w) { return dynamic_cast<ZbList*>(w->GetWx()); }

// Must follow every change to items_: it gives the native list the new count and repaints all
// rows.
void TListBox::Sync() {
  if (ZbList* l = zl(this)) {
    l->SetItemCount(items_.size());
    l->RefreshAll();
  }
}

// Scrolls so that the row becomes the last one that fits, taking its height for all rows. With 200
// pixels and rows of 20, 10 fit: row 14 puts row 5 on top, and row 3 scrolls to the start. A row
// already in view moves nothing.
void TListBox::EnsureVisible(int index) {
  ZbList* l = zl(this);
  if (!l || index < 0 || index >= (int)items_.size() || l->IsRowVisible(index)) return;
  int fitting = l->GetClientSize().GetHeight() / items_[index].height;
  l->ScrollToRow(index + 1 > fitting ? index + 1 - fitting : 0);
}

int TListBox::GetItemHeight(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].height : 0;
}

int TListBox::Insert(Item item, int index) {
  // The item is not in items_ yet, and the index is the caller's, -1 for an appended one. An
  // override of MeasureItem must not use it to look the item up.
  TMeasureItem mi{index, item.data, 0};
  MeasureItem(mi);
  // At least 1, since EnsureVisible divides by the height.
  item.height = mi.itemHeight > 0 ? mi.itemHeight : 1;
  if (index < 0 || index > (int)items_.size()) index = (int)items_.size();
  // Sorting overrides the wanted index. The item goes before the first one that compares greater,
  // so equal items keep the order in which they were added: "bee" put into "ant", "Bee" lands at
  // 2.
  if (Attr.Style & LBS_SORT) {
    adding_text_ = item.text;
    index = 0;
    while (index < (int)items_.size()) {
      // -1 tells CompareItem that the first item is not stored yet; its text is in adding_text_.
      TCompareItem ci{-1, item.data, index, items_[index].data};
      if (CompareItem(ci) < 0) break;
      index++;
    }
  }
  int sel = GetSelIndex();
  items_.insert(items_.begin() + index, std::move(item));
  Sync();
  // The native list knows its selection only as a row number, so the number moves along with the
  // item: row 2 selected and an insert at 1 makes it 3. With no selection, -1 is below any index
  // and nothing moves.
  if (sel >= index) SetSelIndex(sel + 1);
  return index;
}

int TListBox::AddString(const char* text) { return Insert(Item{text ? text : "", 0, 0}, -1); }
int TListBox::AddItem(LPARAM data, const char* text) { return Insert(Item{text ? text : "", data, 0}, -1); }
int TListBox::InsertString(const char* text, int index) {
  // A negative index becomes the end before MeasureItem sees it, unlike in AddString. With
  // LBS_SORT the index does not decide the place.
  return Insert(Item{text ? text : "", 0, 0}, index < 0 ? (int)items_.size() : index);
}

// Returns the number of items left, or -1 for a bad index.
int TListBox::DeleteString(int index) {
  if (index < 0 || index >= (int)items_.size()) return -1;
  int sel = GetSelIndex();
  items_.erase(items_.begin() + index);
  Sync();
  // Keeps the same item selected after the rows have moved up. If the selected item itself was
  // deleted, the selection is cleared, or the next item would inherit it.
  if (sel > index) SetSelIndex(sel - 1);
  else if (sel == index) SetSelIndex(-1);
  return (int)items_.size();
}

void TListBox::ClearList() {
  items_.clear();
  Sync();
  SetSelIndex(-1);
}

int TListBox::GetSelIndex() const {
  ZbList* l = zl(this);
  return l ? l->GetSelection() : -1;
}

// An index out of range, such as -1, clears the selection and returns -1.
int TListBox::SetSelIndex(int index) {
  ZbList* l = zl(this);
  if (!l) return -1;
  if (index < 0 || index >= (int)items_.size()) {
    l->SetSelection(wxNOT_FOUND);
    return -1;
  }
  l->SetSelection(index);
  return index;
}

std::string TListBox::GetString(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].text : "";
}

void TListBox::SetItemData(int index, LPARAM data) {
  if (index >= 0 && index < (int)items_.size()) items_[index].data = data;
}

LPARAM TListBox::GetItemData(int index) const {
  return index >= 0 && index < (int)items_.size() ? items_[index].data : 0;
}

void TListBox::SetTabStops(const std::vector<int>& stops) {
  // Tab stops take effect only in drawing, so a repaint is enough and the items stay as they are.
  tab_stops_ = stops;
  Sync();
}

void TListBox::MeasureItem(TMeasureItem& mi) {
  wxWindow* w = GetWx();
  // The 2 extra pixels leave room around the text, which ODADrawEntire starts 1 pixel below the
  // top. Before the window exists a character height of 16 is assumed, giving 18.
  mi.itemHeight = (w ? w->GetCharHeight() : 16) + 2;
}

void TListBox::DrawItem(TDrawItem& di) {
  ODADrawEntire(di);
  if (di.focused) ODAFocus(di);
}

// Draws the text piece by piece between tabs, each piece starting at the next stop beyond the end
// of the one before. Only the text is drawn: the selection shows here as white letters.
void TListBox::ODADrawEntire(TDrawItem& di) {
  TDC& dc = *di.dc;
  const std::string& text = items_[di.itemID].text;
  int avg = dc.GetCharSize().cx;
  int x0 = di.rcItem.left + 2;
  int y = di.rcItem.top + 1;
  TColor fg = di.selected ? TColor(255, 255, 255) : TColor(0, 0, 0);
  dc.SetTextColor(fg);
  dc.SetBkMode(TRANSPARENT);
  size_t start = 0;
  int column = 0, x = x0;
  while (true) {
    size_t tab = text.find('\t', start);
    std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    dc.TextOut(x, y, part.c_str());
    if (tab == std::string::npos) break;
    int end_x = x + dc.GetTextExtent(part.c_str()).cx;
    // Next stop: the given ones in dialog units, then every 8 characters.
    int stop_x = x0;
    // Every tab uses up at least one stop, and stops already passed by the text are skipped. With
    // no stops given and an average width of 8, they lie 64 pixels apart, so a first piece ending
    // at 70 continues at 128. The bound of 64 columns ends the search even if the stops do not
    // grow.
    do {
      // Beyond the given stops the spacing goes on from the last one: with the single stop 40, the
      // second is 40 + 32 = 72.
      int du = column < (int)tab_stops_.size() ? tab_stops_[column]
               : (tab_stops_.empty() ? 32 * (column + 1)
                                     : tab_stops_.back() + 32 * (column + 1 - (int)tab_stops_.size()));
      // A horizontal dialog unit is a quarter of the average character width, so 40 units at width
      // 8 are 80 pixels.
      stop_x = x0 + du * avg / 4;
      column++;
    } while (stop_x <= end_x && column < 64);
    x = stop_x;
    start = tab + 1;
  }
}

void TListBox::ODAFocus(TDrawItem&) {}

// Without an override: by text, ignoring case (item 1 is the one being added).
int TListBox::CompareItem(TCompareItem& ci) {
  // An override that reads items_ by itemID1 needs the same test, since Insert passes -1 there.
  const std::string& a = ci.itemID1 >= 0 ? items_[ci.itemID1].text : adding_text_;
  const std::string& b = items_[ci.itemID2].text;
  int r = strcasecmp(a.c_str(), b.c_str());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// --- combo box -----------------------------------------------------------------

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, bool dropDownList)
    : TControl(parent, id, "", x, y, w, h), drop_down_list_(dropDownList) {}

wxWindow* TComboBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  // With wxCB_READONLY the user can only pick from the list; otherwise any text may be typed.
  return new wxComboBox(parentWx, Attr.Id, "", pos, size, 0, nullptr,
                        drop_down_list_ ? wxCB_READONLY : 0);
}

static wxComboBox* cb(const TWindow* w) { return dynamic_cast<wxComboBox*>(w->GetWx()); }

// The strings live only in the native control, unlike those of TListBox: before creation the text
// is not kept and the result is -1.
int TComboBox::AddString(const char* text) { return cb(this) ? cb(this)->Append(wxs(text)) : -1; }
void TComboBox::ClearList() {
  if (cb(this)) cb(this)->Clear();
}
int TComboBox::GetCount() const { return cb(this) ? (int)cb(this)->GetCount() : 0; }
int TComboBox::GetSelIndex() const { return cb(this) ? cb(this)->GetSelection() : -1; }
int TComboBox::SetSelIndex(int index) {
  wxComboBox* c = cb(this);
  // An index out of range leaves the selection as it is, where TListBox would clear it.
  if (!c || index < 0 || index >= (int)c->GetCount()) return -1;
  c->SetSelection(index);
  return index;
}
std::string TComboBox::GetString(int index) const {
  wxComboBox* c = cb(this);
  if (!c || index < 0 || index >= (int)c->GetCount()) return "";
  return narrow(c->GetString(index));
}

}  // namespace owl
