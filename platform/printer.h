// Printing. The print dialog chooses a print queue or a file; a printer DC
// draws pages as a PostScript or PDF document (by the file's extension;
// PDF for a queue), which goes to the queue with lp when the document ends.
#pragma once
#include <string>
#include "platform/dc.h"

namespace owl {

class TWindow;

// The choice of the print dialog.
struct TPrintDialogData {
  std::string printer;  // print queue; empty: the system's default queue
  std::string file;     // not empty: the document is written to this file
  int copies = 1;
  bool landscape = false;
  double paper_width_mm = 210, paper_height_mm = 297;
};

// The print dialog (no selection, no page numbers, one copy by default);
// false when the user cancels.
bool run_print_dialog(TWindow* owner, TPrintDialogData* data);
// Tests replace the dialog: the hook fills the data and answers.
typedef bool (*PrintDialogHook)(TPrintDialogData* data);
void set_print_dialog_hook(PrintDialogHook hook);

// A printer device context. Device units are points (1/72 inch) of the
// page; fonts keep their screen size in logical units.
class TPrintDC : public TDC {
 public:
  explicit TPrintDC(const TPrintDialogData& data);
  ~TPrintDC() override;
  // StartDoc opens the document (> 0 on success, else -1); EndDoc
  // finishes it and hands it to the print queue. A document not ended is
  // abandoned when the DC is deleted.
  int StartDoc(const char* name);
  int StartPage();
  int EndPage();
  int EndDoc();
  int GetDeviceCaps(int index) override;
  // Pages begun since StartDoc.
  int GetPageCount() const { return pages_; }
  const std::string& GetOutputPath() const { return path_; }

 protected:
  const wxFont& DeviceFont(const TFont& font) const override;

 private:
  // Ends the document; false when it could not be written.
  bool Close(bool abandon);
  TPrintDialogData data_;
  std::string path_;
  bool temporary_ = false;
  int pages_ = 0;
  bool in_page_ = false;
  struct Native;
  std::unique_ptr<Native> native_;
  mutable std::unique_ptr<wxFont> font_;
};

}  // namespace owl
