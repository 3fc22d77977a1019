// The layer's private side: the native windows behind TWindow objects.
// Included only by the platform sources.
#pragma once
#include <wx/radiobut.h>
#include <wx/wx.h>
#include "platform/window.h"

namespace owl {

// The TWindow of a native window, or null when it has none (any more).
TWindow* owner_of(wxWindow* w);
void set_owner(wxWindow* w, TWindow* owner);
void clear_owner(wxWindow* w);

// Mouse, keyboard, size and close events of a native window become window
// messages of its owner.
void bind_input_events(wxWindow* w);
// Only the mouse buttons (down, up, double click of the left and right
// buttons), for native controls that keep the rest of their input.
void bind_mouse_button_events(wxWindow* w);
void bind_close_event(wxWindow* w);
// Control notifications below a native window become WM_COMMAND messages
// of its owner (id, code; lParam non-zero).
void bind_command_events(wxWindow* host);

// The control of a template with the given id below a window; never the
// window itself (a dialog's template number may equal one of its ids).
wxWindow* find_child_window(wxWindow* parent, int id);

// Key codes: the toolkit's for a virtual key, and back.
int wx_key_for_virtual_key(int vk);
UINT virtual_key(int wx_code);

// Native style bits of a top-level window from window styles.
long top_level_style(uint32_t style, bool owned);

// 8-bit text to a native string and back.
wxString wxs(const char* text, int len = -1);
std::string narrow(const wxString& s);

// A window that shows its owner's back buffer.
class ZbCanvas : public wxWindow {
 public:
  ZbCanvas(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style);
};
// A top-level window: a frame around a canvas.
class ZbTopFrame : public wxFrame {
 public:
  ZbTopFrame(wxWindow* owner, int id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style);
};

// Radio groups: every group has a hidden button of this name; checking it
// leaves the visible ones unchecked.
extern const char NONE_RADIO_NAME[];
wxRadioButton* none_button_of(wxRadioButton* rb);

// Timers and the posted-message queue (msgqueue.cpp).
void kill_window_timers(uint64_t serial);

}  // namespace owl
