// Language libraries (folders of XRC files) and dialogs.
#include "platform/dialog.h"
#include <wx/dir.h>
#include <wx/radiobut.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>
#include "platform/native.h"

namespace owl {

namespace {

// Objects whose children get their own native parent: windows and static box sizers.
bool is_parent_object(wxXmlNode* n) {
  if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "object") return false;
  wxString cls = n->GetAttribute("class");
  // This has to come before the suffix test, since the name ends in "Sizer" like those of the pure
  // layout classes, whose children belong to the window further up.
  if (cls == "wxStaticBoxSizer") return true;
  return !cls.empty() && cls != "sizeritem" && cls != "spacer" && !cls.EndsWith("Sizer");
}

// Looks at direct children only, so a style set on a nested object does not count. The flag is
// searched for within the text, which may join several with "|".
bool has_style(wxXmlNode* obj, const char* flag) {
  for (wxXmlNode* c = obj->GetChildren(); c; c = c->GetNext())
    if (c->GetName() == "style" && c->GetNodeContent().Contains(flag)) return true;
  return false;
}

bool is_checked(wxXmlNode* obj) {
  for (wxXmlNode* c = obj->GetChildren(); c; c = c->GetNext())
    if (c->GetName() == "value" && c->GetNodeContent().Trim() == "1") return true;
  return false;
}

// Radio buttons below one parent in creation order (not below nested parents).
void collect_radios(wxXmlNode* n, std::vector<wxXmlNode*>* out) {
  for (wxXmlNode* c = n->GetChildren(); c; c = c->GetNext()) {
    if (c->GetType() != wxXML_ELEMENT_NODE || c->GetName() != "object") continue;
    // A radio button is taken but not entered, and a nested parent is skipped because
    // add_none_buttons visits it by itself.
    if (c->GetAttribute("class") == "wxRadioButton")
      out->push_back(c);
    else if (!is_parent_object(c))
      collect_radios(c, out);
  }
}

// Adds after the first button of every radio group of one parent a hidden
// button of the same group; it is checked when the template checks none, so
// that the group starts (and can be set) with no visible button checked.
void add_group_none_buttons(wxXmlNode* window) {
  std::vector<wxXmlNode*> radios;
  collect_radios(window, &radios);
  size_t i = 0;
  while (i < radios.size()) {
    // A group runs up to the next button with wxRB_GROUP. For five buttons where the first and
    // fourth have the flag, the groups are 0 to 2 and 3 to 4. The first button starts a group even
    // without the flag.
    size_t j = i + 1;
    while (j < radios.size() && !has_style(radios[j], "wxRB_GROUP")) j++;
    bool any = false;
    for (size_t k = i; k < j; k++) any = any || is_checked(radios[k]);
    wxXmlNode* first = radios[i];
    wxXmlNode* none = new wxXmlNode(wxXML_ELEMENT_NODE, "object");
    none->AddAttribute("class", "wxRadioButton");
    none->AddAttribute("name", NONE_RADIO_NAME);
    // A node made with a parent attaches itself to it, so the tree owns it and the pointer need
    // not be kept.
    wxXmlNode* hidden = new wxXmlNode(none, wxXML_ELEMENT_NODE, "hidden");
    new wxXmlNode(hidden, wxXML_TEXT_NODE, "", "1");
    if (!any) {
      wxXmlNode* value = new wxXmlNode(none, wxXML_ELEMENT_NODE, "value");
      new wxXmlNode(value, wxXML_TEXT_NODE, "", "1");
    }
    wxXmlNode* anchor = first;
    wxXmlNode* parent = first->GetParent();
    // Inside a sizer the button sits in a sizeritem, so the hidden one needs a wrapper of its own,
    // placed beside that item and not within it.
    if (parent->GetAttribute("class") == "sizeritem") {
      wxXmlNode* item = new wxXmlNode(wxXML_ELEMENT_NODE, "object");
      item->AddAttribute("class", "sizeritem");
      item->AddChild(none);
      anchor = parent;
      parent = parent->GetParent();
      none = item;
    }
    // It goes after the first button because that one carries wxRB_GROUP; placed before, it would
    // fall into the preceding group.
    parent->InsertChildAfter(none, anchor);
    i = j;
  }
}

void add_none_buttons(wxXmlNode* n) {
  if (is_parent_object(n) && n->GetAttribute("class") != "wxRadioButton") add_group_none_buttons(n);
  for (wxXmlNode* c = n->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE) add_none_buttons(c);
}

long number_of(const wxString& name) {
  // Names that are not numbers, empty ones included, give -1, which LoadFile does not record as a
  // template.
  long n = -1;
  return name.ToLong(&n) ? n : -1;
}

}  // namespace

TModule::TModule(const char* folder, bool load) : folder_(folder ? folder : ""), res_(new wxXmlResource) {
  res_->InitAllHandlers();
  // Without loading, the module starts empty, but LoadFile can still add files since the handlers
  // are in place.
  if (!load) return;
  wxString dir = wxString::FromUTF8(folder_.c_str());
  if (!wxDir::Exists(dir)) return;
  wxArrayString files;
  wxDir::GetAllFiles(dir, &files, "*.xrc", wxDIR_FILES);
  // The order of a directory listing is not fixed. Sorting makes it repeatable which file is
  // recorded last when two hold the same number.
  files.Sort();
  for (const wxString& f : files) LoadFile(f.utf8_str());
  loaded_ = true;
}

TModule::~TModule() = default;

bool TModule::LoadFile(const char* path) {
  wxLogNull quiet;
  // The document is deleted here if it cannot be read; otherwise LoadDocument takes ownership of
  // it.
  auto* doc = new wxXmlDocument;
  if (!doc->Load(wxString::FromUTF8(path)) || !doc->GetRoot()) {
    delete doc;
    return false;
  }
  for (wxXmlNode* n = doc->GetRoot()->GetChildren(); n; n = n->GetNext()) {
    if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "object") continue;
    long num = number_of(n->GetAttribute("name"));
    if (num >= 0) templates_[(int)num] = path;
    // The tree must be changed before LoadDocument receives it, as the dialogs are built from that
    // tree.
    add_none_buttons(n);
  }
  return res_->LoadDocument(doc, wxString::FromUTF8(path));
}

bool TModule::HasTemplate(int number) const { return templates_.count(number) > 0; }

bool TModule::LoadDialog(wxDialog* dlg, wxWindow* parent, int number) {
  if (!HasTemplate(number)) return false;
  wxLogNull quiet;
  return res_->LoadDialog(dlg, parent, wxString::Format("%d", number));
}

bool TModule::LoadPanel(wxPanel* panel, wxWindow* parent, int number) {
  if (!HasTemplate(number)) return false;
  wxLogNull quiet;
  return res_->LoadPanel(panel, parent, wxString::Format("%d", number));
}

// --- TDialog -------------------------------------------------------------------

TDialog::TDialog(TWindow* parent, int resId, TModule* module) : TWindow(parent, nullptr, module), res_id_(resId) {
  // A null module leaves in place whatever the TWindow constructor chose.
  if (module) module_ = module;
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

TDialog::~TDialog() {
  if (IsWindow()) TDialog::Destroy(0);
}

wxWindow* TDialog::CreateNative(wxWindow* parentWx) {
  if (!module_) return nullptr;
  // Created in two steps: the empty wxDialog is filled in by LoadDialog, and until that succeeds
  // it has to be deleted here.
  auto* d = new wxDialog;
  if (!module_->LoadDialog(d, parentWx, res_id_)) {
    delete d;
    return nullptr;
  }
  bind_command_events(d);
  bind_close_event(d);
  // Escape presses the template's Cancel button, as on every desktop.
  if (d->FindWindow(IDCANCEL)) d->SetEscapeId(IDCANCEL);
  return d;
}

bool TDialog::Create() {
  if (IsWindow()) return true;
  if (!TWindow::Create()) return false;
  // A modal dialog is left hidden because ShowModal shows it; for this, Execute sets modal_ before
  // it calls Create.
  if (!modal_) GetWx()->Show();
  return true;
}

void TDialog::EvClose() { CmCancel(); }

int TDialog::Execute() {
  modal_ = true;
  // Cancel is the result unless EndDialog or Destroy sets another. A missing template or a failed
  // creation returns -1 instead.
  result_ = IDCANCEL;
  if (!IsWindow()) {
    if (!module_ || !module_->HasTemplate(res_id_)) return -1;
    if (!Create()) return -1;
  }
  auto* d = static_cast<wxDialog*>(GetWx());
  if (!d) return result_;
  d->ShowModal();
  modal_ = false;
  int r = result_;
  // The native dialog is torn down before Execute returns, so field texts must be fetched before
  // that, while the dialog is still open.
  if (IsWindow()) TWindow::Destroy(r);
  return r;
}

void TDialog::EndDialog(int retVal) {
  result_ = retVal;
  auto* d = static_cast<wxDialog*>(GetWx());
  if (!d) return;
  // In the modal case this just ends the loop in ShowModal, and Execute then destroys the window.
  // A modeless dialog has no such caller and is destroyed at once.
  if (modal_ && d->IsModal())
    d->EndModal(retVal);
  else
    Destroy(retVal);
}

void TDialog::Destroy(int retVal) {
  result_ = retVal;
  auto* d = static_cast<wxDialog*>(GetWx());
  // Destroying the window under a running modal loop would pull it away from ShowModal, so the
  // loop is ended first and Execute does the rest.
  if (d && modal_ && d->IsModal()) {
    d->EndModal(retVal);
    return;
  }
  TWindow::Destroy(retVal);
}

void TDialog::CloseWindow(int retVal) {
  if (CanClose()) EndDialog(retVal);
}

void TDialog::CmOk() {
  if (CanClose()) EndDialog(IDOK);
}

// Unlike CmOk, this does not ask CanClose, so a field that fails its check cannot keep the user
// from cancelling.
void TDialog::CmCancel() { EndDialog(IDCANCEL); }

bool TDialog::DispatchCommand(int id, UINT code) {
  // Handlers found by the base come first, so a program that handles IDOK itself replaces the
  // default CmOk. What remains reacts to clicks alone.
  if (TWindow::DispatchCommand(id, code)) return true;
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    CmOk();
    return true;
  }
  if (id == IDCANCEL) {
    CmCancel();
    return true;
  }
  return false;
}

wxWindow* TDialog::GetItem(int id) const { return find_child_window(GetWx(), id); }

void TDialog::SetDlgItemText(int id, const char* text) {
  wxWindow* w = GetItem(id);
  if (!w) return;
  // ChangeValue sets the text without sending a text event, so filling a field from code does not
  // look like typing.
  if (auto* t = dynamic_cast<wxTextCtrl*>(w))
    t->ChangeValue(wxs(text));
  else
    w->SetLabel(wxs(text));
}

std::string TDialog::GetDlgItemText(int id) const {
  wxWindow* w = GetItem(id);
  // A missing control and an empty one both give an empty string.
  if (!w) return "";
  if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return narrow(t->GetValue());
  return narrow(w->GetLabel());
}

LRESULT TDialog::SendDlgItemMessage(int id, UINT msg, WPARAM wp, LPARAM lp) {
  // A control with a TWindow object receives the message itself. For one that exists just in the
  // template, WM_SETTEXT is carried out here with lp as a char pointer, and other messages return
  // 0.
  if (TWindow* c = ChildWithId(id)) return c->SendMessage(msg, wp, lp);
  if (msg == WM_SETTEXT) {
    SetDlgItemText(id, reinterpret_cast<const char*>(lp));
    return 1;
  }
  return 0;
}

}  // namespace owl
