// Loading the configuration: the user configurations to load now or to
// delete, and the start list of those read at every start.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"

enum ConfigLoadIds { IDD_LOAD_CONFIG = 8, IDC_LC_USER_LIST = 101, IDC_LC_ADD = 102, IDC_LC_LOAD = 103,
                     IDC_LC_START_LIST = 105, IDC_LC_DELETE = 136, IDC_LC_HELP = 9 };

// The start list file's names in order (comment and empty lines left out).
std::vector<std::string> read_start_list();
// Writes the names, one a line, in the case they were given; false when it failed.
bool write_start_list(const std::vector<std::string>& names);

// The start list's box: the Delete key removes its selected entry.
class TStartListBox : public owl::TListBox {
 public:
  TStartListBox(owl::TWindow* parent, int id, std::function<void()> on_delete)
      : TListBox(parent, id), on_delete_(std::move(on_delete)) {}
  void EvKeyDown(UINT key, UINT repeat, UINT flags) override;

 private:
  std::function<void()> on_delete_;
};

class TLoadConfigDlg : public owl::TDialog {
 public:
  explicit TLoadConfigDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 103 load, 136 delete, 102 add to the start list, the
  // Delete key in 105, 9 help.
  void CmLoad();
  void CmDelete();
  void CmAddToStart();
  void RemoveFromStart();
  void FillUserList();
  void FillStartList();
  owl::TListBox* UserList;
  TStartListBox* StartList;

 private:
  void WriteStartList();
  // The file names behind the lines of both lists, in list order.
  std::vector<std::string> user_names_, start_names_;
};

void open_load_config_dialog(owl::TWindow* parent);
