// Saving the current score table as a score sheet (TSaveScoreDlg) into the
// local, exported or imported folder, and the name of the table last saved,
// restored or chosen.
#pragma once
#include <string>
#include "platform/dialog.h"

namespace owl {
class TEdit;
}

// The name of the score table in play (saved, restored, fetched or started;
// empty before any): kept here, written through set_current_match_name.
const std::string& get_current_match_name();
void set_current_match_name(const std::string& name);

enum SaveScoreId : int { IDC_SAVE_NAME = 101, IDC_SAVE_SUMMARY = 111, IDC_SAVE_LOCAL = 404, IDC_SAVE_SERVER = 405 };

class TSaveScoreDlg : public owl::TDialog {
 public:
  TSaveScoreDlg(owl::TWindow* parent, bool& local, bool& server, std::string& name, const char* summary);
  void SetupWindow() override;

 private:
  bool& local;
  bool& server;
  std::string& name;
  std::string summary;
  owl::TEdit* name_edit;
  owl::TEdit* summary_edit;
};

// Asks for the name and writes the sheet; posts 1435 or 1437 to the main
// window after writing an exported or an imported sheet.
void run_save_scoretab(owl::TWindow* parent);
// The sheet of a name in a folder, found without regard to case (the lists
// show names in capitals); the plain path when there is no such file.
std::string find_score_sheet(int folder, const char* name);
