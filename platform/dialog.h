// Language libraries and dialogs. A library (TModule) is a folder of XRC
// files; every dialog template is a top-level wxDialog object named with its
// number, and control names that are numbers keep them as ids. Radio
// buttons may stand with none of their group checked.
#pragma once
#include <map>
#include <memory>
#include <string>
#include "platform/window.h"

class wxXmlResource;
class wxDialog;
class wxPanel;

namespace owl {

class TModule {
 public:
  // Loads every *.xrc file of the folder when load is true.
  explicit TModule(const char* folder, bool load = true);
  ~TModule();
  bool IsLoaded() const { return loaded_; }
  const char* GetName() const { return folder_.c_str(); }
  bool HasTemplate(int number) const;
  // Builds the native dialog (or property page) of a template; false when it is missing.
  bool LoadDialog(wxDialog* dlg, wxWindow* parent, int number);
  bool LoadPanel(wxPanel* panel, wxWindow* parent, int number);
  // Loads one more template file (tests, and libraries made of several folders).
  bool LoadFile(const char* path);
 private:
  std::string folder_;
  std::unique_ptr<wxXmlResource> res_;
  std::map<int, std::string> templates_;  // number -> file
  bool loaded_ = false;
};

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, int resId, TModule* module = nullptr);
  ~TDialog() override;

  // Modal: returns the value given to CloseWindow/EndDialog (IDOK, IDCANCEL, ...),
  // or -1 when the template is missing.
  virtual int Execute();
  // Modeless.
  bool Create() override;
  void Destroy(int retVal = 0) override;
  void CloseWindow(int retVal = 0) override;
  void EndDialog(int retVal);

  void EvClose() override;
  virtual void CmOk();
  virtual void CmCancel();
  bool DispatchCommand(int id, UINT code) override;
  int GetResId() const { return res_id_; }
  bool IsModal() const { return modal_; }

  // Control access by id (the template's numbers).
  wxWindow* GetItem(int id) const;
  void SetDlgItemText(int id, const char* text);
  std::string GetDlgItemText(int id) const;
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0);

 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  wxWindow* GetWxClientHost() const override { return GetWx(); }

 private:
  int res_id_;
  bool modal_ = false;
  int result_ = 0;
};

}  // namespace owl
