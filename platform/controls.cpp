// Controls over the toolkit's native controls.
#include "platform/controls.h"
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include "platform/dialog.h"
#include "platform/native.h"

namespace owl {

TControl::TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TWindow(parent, text), from_template_(false) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

TControl::TControl(TWindow* parent, int resId) : TWindow(parent), from_template_(true) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD;  // the template decides whether it shows
}

wxWindow* TControl::CreateNative(wxWindow* parentWx) {
  if (!parentWx) return nullptr;
  if (from_template_) return parentWx->FindWindow(Attr.Id);
  wxSize size(Attr.W > 0 ? Attr.W : -1, Attr.H > 0 ? Attr.H : -1);
  return MakeControl(parentWx, wxPoint(Attr.X, Attr.Y), size);
}

void TControl::SetText(const char* text) {
  title_ = text ? text : "";
  wxWindow* w = GetWx();
  if (!w) return;
  if (auto* t = dynamic_cast<wxTextCtrl*>(w))
    t->ChangeValue(wxs(text));
  else if (auto* c = dynamic_cast<wxComboBox*>(w))
    c->SetValue(wxs(text));
  else
    w->SetLabel(wxs(text));
}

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
  auto* b = new wxButton(parentWx, Attr.Id, wxs(title_.c_str()), pos, size);
  if (default_) b->SetDefault();
  return b;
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

wxWindow* TRadioButton::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxRadioButton(parentWx, Attr.Id, wxs(title_.c_str()), pos, size,
                           group_start_ ? wxRB_GROUP : 0);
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
  if (!r->GetValue()) return;
  // Checking the group's hidden button leaves the visible ones unchecked.
  auto* dlg = dynamic_cast<TDialog*>(GetParent());
  wxRadioButton* none = dlg ? dlg->NoneButtonOf(r) : nullptr;
  if (none) none->SetValue(true);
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
  for (const std::string& s : strings_)
    if (s == text) return true;
  return false;
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit,
             bool multiline)
    : TControl(parent, id, text, x, y, w, h), limit_(textLimit), multiline_(multiline) {}

wxWindow* TEdit::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxTextCtrl(parentWx, Attr.Id, wxs(title_.c_str()), pos, size,
                        multiline_ ? wxTE_MULTILINE : 0);
}

void TEdit::SetupWindow() {
  TControl::SetupWindow();
  auto* t = dynamic_cast<wxTextCtrl*>(GetWx());
  if (t && limit_ > 0) t->SetMaxLength(limit_);
}

bool TEdit::IsValid() { return !validator_ || validator_->IsValid(GetText().c_str()); }

void TEdit::SetReadOnly(bool on) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(GetWx())) t->SetEditable(!on);
}

// --- list box ------------------------------------------------------------------

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, "", x, y, w, h) {}

wxWindow* TListBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxListBox(parentWx, Attr.Id, pos, size, 0, nullptr, wxLB_SINGLE);
}

static wxListBox* lb(const TWindow* w) { return dynamic_cast<wxListBox*>(w->GetWx()); }

int TListBox::AddString(const char* text) {
  wxListBox* l = lb(this);
  if (!l) return -1;
  data_.push_back(0);
  return l->Append(wxs(text));
}
int TListBox::InsertString(const char* text, int index) {
  wxListBox* l = lb(this);
  if (!l) return -1;
  if (index < 0 || index > (int)l->GetCount()) index = l->GetCount();
  data_.insert(data_.begin() + index, 0);
  return l->Insert(wxs(text), index);
}
int TListBox::DeleteString(int index) {
  wxListBox* l = lb(this);
  if (!l || index < 0 || index >= (int)l->GetCount()) return -1;
  l->Delete(index);
  data_.erase(data_.begin() + index);
  return l->GetCount();
}
void TListBox::ClearList() {
  if (wxListBox* l = lb(this)) l->Clear();
  data_.clear();
}
int TListBox::GetCount() const { return lb(this) ? (int)lb(this)->GetCount() : 0; }
int TListBox::GetSelIndex() const { return lb(this) ? lb(this)->GetSelection() : -1; }
int TListBox::SetSelIndex(int index) {
  wxListBox* l = lb(this);
  if (!l) return -1;
  if (index < 0 || index >= (int)l->GetCount()) {
    l->SetSelection(wxNOT_FOUND);
    return -1;
  }
  l->SetSelection(index);
  return index;
}
std::string TListBox::GetString(int index) const {
  wxListBox* l = lb(this);
  if (!l || index < 0 || index >= (int)l->GetCount()) return "";
  return narrow(l->GetString(index));
}
void TListBox::SetItemData(int index, LPARAM data) {
  if (index >= 0 && index < (int)data_.size()) data_[index] = data;
}
LPARAM TListBox::GetItemData(int index) const {
  return index >= 0 && index < (int)data_.size() ? data_[index] : 0;
}

// --- combo box -----------------------------------------------------------------

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, bool dropDownList)
    : TControl(parent, id, "", x, y, w, h), drop_down_list_(dropDownList) {}

wxWindow* TComboBox::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxComboBox(parentWx, Attr.Id, "", pos, size, 0, nullptr,
                        drop_down_list_ ? wxCB_READONLY : 0);
}

static wxComboBox* cb(const TWindow* w) { return dynamic_cast<wxComboBox*>(w->GetWx()); }

int TComboBox::AddString(const char* text) { return cb(this) ? cb(this)->Append(wxs(text)) : -1; }
void TComboBox::ClearList() {
  if (cb(this)) cb(this)->Clear();
}
int TComboBox::GetCount() const { return cb(this) ? (int)cb(this)->GetCount() : 0; }
int TComboBox::GetSelIndex() const { return cb(this) ? cb(this)->GetSelection() : -1; }
int TComboBox::SetSelIndex(int index) {
  wxComboBox* c = cb(this);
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
