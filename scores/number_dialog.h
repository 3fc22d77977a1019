// TZInputDialog: asks for one whole number (the program's own template 49),
// and ask_number, which runs it over the main window.
#pragma once
#include <string>
#include "platform/dialog.h"

enum NumberDialogId : int { IDC_NUMBER_EDIT = 4090, IDC_NUMBER_PROMPT = 4091 };

class TZInputDialog : public owl::TDialog {
 public:
  TZInputDialog(owl::TWindow* parent, const char* caption, const char* prompt, const char* value);
  void SetupWindow() override;
  const std::string& Value() const { return value; }

 private:
  std::string caption, prompt, value;
};

// Offers the value ("%5d"); on OK stores what was typed (read_typed_number)
// and answers true; on Cancel leaves it.
bool ask_number(int* value);
