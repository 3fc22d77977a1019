/*
 * Puts an icon in the desktop's notification area and turns the toolkit's events on it into
 * messages posted to an owner window. Add() makes the toolkit object, whose handlers do the
 * posting, and Remove() gives it up. The pointer to that object is the state the methods share:
 * null means that no icon is shown. The owner is held as a plain pointer and must outlive the
 * icon.
 */
#include "platform/tray_icon.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/taskbar.h>

#include "platform/system.h"

namespace owl {

namespace {

// The picture: a small card with a dark green back and a light border.
wxIcon make_icon() {
  const int size = 32;
  wxBitmap bitmap(size, size);
  {
    // The inner block ends the memory DC before the bitmap is copied, since a bitmap still
    // selected into a DC must not be used elsewhere.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(230, 230, 230), 2));
    dc.SetBrush(wxBrush(wxColour(0, 100, 40)));
    dc.DrawRoundedRectangle(5, 1, size - 10, size - 2, 4);
  }
  wxIcon icon;
  icon.CopyFromBitmap(bitmap);
  return icon;
}

class TrayIcon : public wxTaskBarIcon {
 public:
  TrayIcon(TWindow* owner, UINT msg) : owner_(owner), msg_(msg) {
    Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) { Forward(WM_LBUTTONDOWN); });
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) { Forward(WM_LBUTTONDBLCLK); });
    Bind(wxEVT_TASKBAR_RIGHT_DOWN, [this](wxTaskBarIconEvent&) { Forward(WM_RBUTTONDOWN); });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { owner_->PostMessage(WM_COMMAND, (WPARAM)e.GetId()); });
  }

 private:
  void Forward(UINT mouse) { owner_->PostMessage(msg_, 1, mouse); }
  TWindow* owner_;
  UINT msg_;
};

}  // namespace

struct TTrayIcon::Impl {
  TWindow* owner;
  UINT msg;
  std::unique_ptr<TrayIcon> icon;
};

TTrayIcon::TTrayIcon(TWindow* owner, UINT callback_msg) : impl_(new Impl{owner, callback_msg, nullptr}) {}

TTrayIcon::~TTrayIcon() { Remove(); }

bool TTrayIcon::Add(const char* tip) {
  if (impl_->icon) return true;
  if (!wxTaskBarIcon::IsAvailable()) return false;
  impl_->icon.reset(new TrayIcon(impl_->owner, impl_->msg));
  if (!impl_->icon->SetIcon(make_icon(), wxString::FromUTF8(text_to_utf8(tip).c_str()))) {
    impl_->icon.reset();
    return false;
  }
  return true;
}

void TTrayIcon::Remove() {
  if (!impl_->icon) return;
  impl_->icon->RemoveIcon();
  // release() hands the object over to Destroy(), so that the unique_ptr does not delete it a
  // second time.
  impl_->icon.release()->Destroy();
}

void TTrayIcon::PopupMenu(TMenu& menu) {
  if (!impl_->icon) return;
  wxMenu* native = menu.MakeMenu();
  impl_->icon->PopupMenu(native);
  delete native;
}

bool TTrayIcon::IsShown() const { return impl_->icon != nullptr; }

}  // namespace owl
