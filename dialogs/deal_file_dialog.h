// The deal-file chooser: a folder browser restricted to deal files, with a
// file-name pattern, the deal number to start with and the file read mode.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace owl {
class TComboBox;
class TEdit;
class TListBox;
}  // namespace owl

enum DealFileDialogIds {
  IDD_DEAL_FILE = 95,
  IDC_DF_LIST = 101,
  IDC_DF_FOLDER = 102,
  IDC_DF_PATTERN = 103,
  IDC_DF_REFRESH = 104,
  IDC_DF_NUMBER = 106,
  IDC_DF_READ_MODE = 107,
  IDC_DF_CHOOSE_DEAL = 108,
  IDC_DF_BROWSE = 111,
  IDC_DF_HELP = 9,
};
const int DEAL_PATH_SIZE = 256;

class TBDEFileDlg : public owl::TDialog {
 public:
  // path holds DEAL_PATH_SIZE bytes: the file in use (preselected), on OK
  // the chosen file.
  TBDEFileDlg(owl::TWindow* parent, int kind, char* path, int* number, int* read_mode);
  ~TBDEFileDlg() override;
  void SetupWindow() override;

  // Refills the list from the folder and pattern edits.
  void FillFileList();
  // 0 nothing selected, 1 a file was chosen, 2 the folder changed.
  int ReadSelection();

  owl::TListBox* List;
  owl::TEdit* Folder;
  owl::TEdit* Pattern;
  owl::TEdit* Number;
  owl::TComboBox* ReadMode;

  // Response table: 1 OK, 9 help, 104 refresh, 108 choose a deal, 111
  // browse, double click in 101.
  void CmOk() override;
  void CmChooseDeal();
  void CmBrowse();
  void CmListDoubleClick();

 private:
  void ResponseTable();
  char* path_;
  int* number_;
  int* read_mode_;
  int kind_;
  // The pattern and folder last read by FillFileList; remembered for the kind at the end.
  std::string pattern_text_, folder_text_;
};

// Runs the chooser over the parent; true when it ended with OK.
bool open_deal_file_dialog(owl::TWindow* parent, int kind, char* path, int* number, int* read_mode);

// The lines of a deal-file list: the subfolders of the folder (with ".."
// below the top) as "(folder)" lines, then the files of the pattern's parts
// with their descriptions. files counts the files; match is the line of the
// chosen path (-1 none).
std::vector<std::string> deal_file_list_lines(const std::string& folder, const std::string& pattern,
                                              const std::string& chosen, int* files, int* match);
// The parent of a folder text (empty: the installation folder).
std::string parent_folder(const std::string& folder);
// A chosen list line: a folder line enters that folder (written into the
// folder edit; answers 2), a file line writes the file's path (DEAL_PATH_SIZE
// bytes; answers 1).
int open_deal_list_line(const std::string& line, owl::TEdit* folder_edit, char* path);
// The desktop's file dialog over the parent for a deal file, starting in the
// folder (letter: the language letter of the own deal files' extension). On
// a choice: its folder (relative to the installation folder when below it),
// the pattern of its extension ("*.pbn") and its name.
struct BrowsedDealFile {
  std::string folder, pattern, name;
};
bool browse_deal_file(owl::TWindow* parent, const std::string& folder, char letter, BrowsedDealFile* out);
// Selects the line of a deal-file list whose first column is the name (any case).
void select_deal_file_line(owl::TListBox* list, const std::string& name);
// The read mode whose name the text is; 0 for any other text.
int read_mode_of_name(const std::string& name);
