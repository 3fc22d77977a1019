// The matches manager: the score sheets of the exported (mode 1) or imported
// (mode 2) folder beside the matches that the exchange server holds for the
// user; list, fetch and delete server matches, delete, send and copy local
// sheets, choose one with OK.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "net/match_exchange.h"
#include "platform/dialog.h"

class WebTask;
namespace owl {
class TListBox;
}

enum MatchesManageIds {
  IDD_MATCHES_IMPORTED = 107,
  IDD_MATCHES_EXPORTED = 108,
  IDC_MM_LIST_SERVER = 121,
  IDC_MM_DELETE_LOCAL = 142,
  IDC_MM_DELETE_SERVER = 143,
  IDC_MM_COPY = 144,
  IDC_MM_SERVER_LIST = 171,
  IDC_MM_LOCAL_LIST = 172,
  IDC_MM_FETCH = 173,
  IDC_MM_SEND = 174,
  IDC_MM_HELP = 9,
};

// The server list line of a match: name, TAB, three blanks, the summary.
std::string server_match_line(const ServerMatchEntry& entry, int mode);
// The text of a send answer (0 none).
int send_answer_text(int code);

class TMatchesManageDlg : public owl::TDialog {
 public:
  // name receives the chosen local name.
  TMatchesManageDlg(owl::TWindow* parent, int mode, std::string* name);
  ~TMatchesManageDlg() override;
  void SetupWindow() override;

  // Response table: 121 list, 173 fetch, 143 delete at the server, 142
  // delete the local file, 174 send, 144 copy, 1 OK, 9 help.
  void CmListLocal();
  void CmListServer();
  void CmFetch();
  void CmDeleteServer();
  void CmDeleteLocal();
  void CmSend();
  void CmCopy();
  void CmOk() override;
  bool Busy() const;
  // The folder of the mode's sheets.
  std::string Folder() const;

  owl::TListBox* ServerList;
  owl::TListBox* LocalList;

 private:
  void ResponseTable();
  // The selected server entry, reported when there is none.
  const ServerMatchEntry* SelectedEntry();
  int mode_;
  std::string* name_;
  std::vector<ServerMatchEntry> matches_;
  std::unique_ptr<WebTask> task_;
};

void open_matches_manage_dialog(owl::TWindow* parent);
bool open_imported_matches_dialog(owl::TWindow* parent, std::string* path);
// Reads the sheet into the second score table and shows it titled with the name.
void show_match_sheet(const std::string& path, const std::string& name);
