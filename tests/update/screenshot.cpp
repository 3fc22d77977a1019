#include "tests/update/screenshot.h"

#include <sys/stat.h>
#include <wx/image.h>
#include <wx/wx.h>

#include <vector>

#include "platform/application.h"
#include "platform/window.h"
#include "tests/platform/screen_grab.h"

std::string save_screenshot(owl::TWindow* window, const std::string& name) {
  if (!window || !window->GetWx()) return "";
  owl::pump_for(300);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxRect r = window->GetWx()->GetScreenRect();
  std::vector<unsigned char> rgb = grab_screen_rgb(r.x, r.y, r.width, r.height);
  if (rgb.empty()) return "";
  wxImage image(r.width, r.height);
  memcpy(image.GetData(), rgb.data(), rgb.size());
  mkdir("tests", 0755);
  mkdir("tests/screenshots", 0755);
  std::string path = "tests/screenshots/" + name;
  return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : "";
}
