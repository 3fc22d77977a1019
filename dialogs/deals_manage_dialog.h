// Deal management: the deal files of a local folder beside those on the web
// exchange server. Mode 1 (own deals): upload, details, delete and download of
// the user's own files; mode 2 (imported deals): another author's files are
// listed and downloaded. OK on a local file hands it to the caller to play.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/file_protection_dialog.h"
#include "net/web_exchange.h"
#include "platform/dialog.h"

class WebTask;
namespace owl {
class TComboBox;
class TEdit;
class TListBox;
}  // namespace owl

enum DealsManageIds {
  IDD_DEALS_IMPORT = 101,
  IDD_DEALS_EXPORT = 102,
  IDC_DM_FOLDER = 102,
  IDC_DM_PATTERN = 103,
  IDC_DM_NUMBER = 106,
  IDC_DM_READ_MODE = 107,
  IDC_DM_CHOOSE_DEAL = 108,
  IDC_DM_AUTHOR = 110,
  IDC_DM_BROWSE = 111,
  IDC_DM_SEARCH_AUTHOR = 112,
  IDC_DM_SERVER_LIST = 118,
  IDC_DM_LOCAL_LIST = 119,
  IDC_DM_LIST_SERVER = 121,
  IDC_DM_REFRESH = 122,
  IDC_DM_DOWNLOAD = 123,
  IDC_DM_UPLOAD = 124,
  IDC_DM_COMPARISON = 125,
  IDC_DM_DETAILS = 126,
  IDC_DM_OPEN = 141,
  IDC_DM_DELETE_LOCAL = 142,
  IDC_DM_DELETE_SERVER = 143,
  IDC_DM_HELP = 9,
};

// The server list line of an entry: name, TAB, the protection marker
// ('+' M, '!' P, '#' O, '-' others) and the description.
std::string server_file_line(const ServerFileEntry& entry);
// The expiry time of an entry exported at time t: t plus the count in days
// ('D') or weeks ('W'); t itself for another unit.
long file_expiry_time(long exported, const std::string& unit, const std::string& count);

class TDealsManageDlg : public owl::TDialog {
 public:
  // path holds DEAL_PATH_SIZE bytes.
  TDealsManageDlg(owl::TWindow* parent, int mode, char* path, int* number, int* read_mode, int* comparison);
  ~TDealsManageDlg() override;
  void SetupWindow() override;

  void FillFileList();
  // 0 nothing selected, 1 a file was chosen, 2 the folder changed.
  int ReadSelection();

  // Response table: 1 OK, 9 help, 108 choose a deal, 111 browse, 112 search an author,
  // 121 list the server, 122 refresh, 123 download, 124 upload, 126 details,
  // 141 open, 142 delete the local file, 143 delete at the server, double
  // click in 119.
  void CmOk() override;
  void CmListServer();
  void CmFileInfo();
  void CmImportDeals();
  void CmExportFile();
  void CmDeleteAtServer();
  void CmDeleteFile();
  void CmSearchAuthor();
  void CmChooseDeal();
  void CmBrowse();
  void CmListDoubleClick();
  bool Busy() const;

  owl::TListBox* ServerList;
  owl::TListBox* LocalList;
  owl::TEdit* Folder;
  owl::TEdit* Pattern;
  owl::TEdit* Number;
  owl::TComboBox* ReadMode;
  owl::TComboBox* Comparison;
  owl::TComboBox* Author;  // mode 2 only

 private:
  void ResponseTable();
  std::string SelectedServerName(size_t max_line);
  std::string SelectedServerLine(size_t max_line);
  int mode_;
  char* path_;
  int* number_;
  int* read_mode_;
  int* comparison_;
  std::vector<ServerFileEntry> server_files_;
  FileProtection protection_;
  std::string pattern_text_, folder_text_;
  std::unique_ptr<WebTask> task_;
};

bool open_deals_manage_dialog(owl::TWindow* parent, int mode, char* path, int* number, int* read_mode,
                              int* comparison);
