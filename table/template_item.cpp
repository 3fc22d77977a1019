// A drawn window in the place of a template's static control.
#include "table/template_item.h"

bool take_template_item_place(owl::TWindow* window, std::string* text) {
  owl::TWindow* parent = window->GetParent();
  int id = window->Attr.Id;
  owl::TRect r;
  if (!parent || !parent->GetTemplateItemRect(id, r)) return false;
  if (text && text->empty()) parent->GetTemplateItemText(id, *text);
  parent->ShowTemplateItem(id, SW_HIDE);
  window->MoveWindow(r.left, r.top, r.Width(), r.Height(), false);
  return true;
}
