/*
 * Builds RGB pictures of a window in two ways: by composing back buffers in memory, or by grabbing
 * the screen where its canvas lies. Both fill an rgb_picture, which can be probed by pixel or
 * written as PNG. A width of 0 marks a failed grab.
 */
#include "window_pictures.h"
#include <cstring>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>
#include "screen_grab.h"
#include "platform/application.h"
#include "tests/support/screenshots.h"

owl::TColor rgb_picture::At(int x, int y) const {
  // No range check: x and y must lie inside the picture. At width 200, (3, 2) starts at byte 1209.
  size_t i = 3 * (size_t(y) * width + x);
  return owl::TColor(rgb[i], rgb[i + 1], rgb[i + 2]);
}

bool rgb_picture::SavePng(const std::string& path) const {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(3 * width * height)) return false;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage img(width, height);
  memcpy(img.GetData(), rgb.data(), rgb.size());
  return img.SaveFile(path, wxBITMAP_TYPE_PNG);
}

namespace {

// The visible children's back buffers at their places, and theirs in turn.
void draw_children(wxMemoryDC& mdc, const owl::TWindow& w, int x, int y) {
  for (owl::TWindow* c : w.Children()) {
    if (!c->IsWindow() || !c->IsWindowVisible()) continue;
    int cx = x + c->GetPosition().x, cy = y + c->GetPosition().y;
    if (c->GetBackBuffer()) mdc.DrawBitmap(*c->GetBackBuffer(), cx, cy);
    // Recurses even when the child has no buffer, since its own children may have one.
    draw_children(mdc, *c, cx, cy);
  }
}

}  // namespace

rgb_picture back_buffer_picture(const owl::TWindow& w) {
  owl::TRect r = w.GetClientRect();
  wxBitmap shot(r.Width(), r.Height(), 24);
  {
    // The inner block ends the DC's life, releasing the bitmap before it is converted.
    wxMemoryDC mdc(shot);
    if (w.GetBackBuffer()) mdc.DrawBitmap(*w.GetBackBuffer(), 0, 0);
    draw_children(mdc, w, 0, 0);
  }
  wxImage img = shot.ConvertToImage();
  rgb_picture p;
  p.width = img.GetWidth();
  p.height = img.GetHeight();
  p.rgb.assign(img.GetData(), img.GetData() + 3 * p.width * p.height);
  return p;
}

rgb_picture screen_picture(const owl::TWindow& w) {
  rgb_picture p;
  wxWindow* canvas = w.GetDrawWx();
  if (!canvas) return p;
  wxSize size = canvas->GetSize();
  wxPoint at = canvas->ClientToScreen(wxPoint(0, 0));
  p.rgb = grab_screen_rgb(at.x, at.y, size.x, size.y);
  // The size is set only for a complete grab, so save_screen_shot skips anything else.
  if (p.rgb.size() == size_t(3 * size.x * size.y)) {
    p.width = size.x;
    p.height = size.y;
  }
  return p;
}

void save_screen_shot(const owl::TWindow& w, const std::string& name, bool settle) {
  if (settle) owl::pump_for(300);
  rgb_picture pic = screen_picture(w);
  if (pic.width) pic.SavePng(shot_dir() + "/" + name);
}
