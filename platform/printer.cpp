// Print dialog and printer DCs over cairo's PostScript and PDF surfaces.
#include "platform/printer.h"
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <wx/wx.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/graphics.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>
#include "platform/native.h"
#include "platform/system.h"

namespace owl {

namespace {

PrintDialogHook print_dialog_hook = nullptr;

struct Paper {
  const char* name;
  double w, h;  // millimetres
};
// Sizes are for portrait. The dialog lists them in this order, and the first entry is the fallback
// for a size not found here.
const Paper PAPERS[] = {{"A4", 210, 297}, {"Letter", 215.9, 279.4}, {"A5", 148, 210},
                        {"Legal", 215.9, 355.6}};

// The queues that lpstat knows; none when it is not installed.
wxArrayString print_queues() {
  wxArrayString out, err;
  // Keeps wx from showing log messages when lpstat cannot be run; the list is then simply empty.
  wxLogNull quiet;
  if (wxExecute("lpstat -e", out, err, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0) out.clear();
  return out;
}

// Ignores case, so "out.PS" counts as PostScript. StartDoc writes PDF for every other name.
bool ends_with_ps(const std::string& path) {
  return path.size() >= 3 && strcasecmp(path.c_str() + path.size() - 3, ".ps") == 0;
}

}  // namespace

void set_print_dialog_hook(PrintDialogHook hook) { print_dialog_hook = hook; }

bool run_print_dialog(TWindow* owner, TPrintDialogData* data) {
  if (print_dialog_hook) return print_dialog_hook(data);
  wxWindow* parent = owner ? owner->GetWx() : nullptr;
  wxDialog dlg(parent, wxID_ANY, "Print");
  auto* grid = new wxFlexGridSizer(2, 8, 8);
  wxArrayString queues = print_queues();
  wxArrayString choices;
  choices.Add("Default printer");
  for (const wxString& q : queues) choices.Add(q);
  // The file entry follows the queues: with two queues, index 0 is the default printer, 1 and 2
  // are the queues and 3 is the file.
  const int to_file = (int)choices.size();
  choices.Add("PDF or PostScript file");
  auto* printer = new wxChoice(&dlg, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices);
  int sel = 0;
  // The offset of 1 skips the default entry. A stored queue that is no longer listed leaves the
  // default selected, and a stored file name overrides both.
  for (size_t i = 0; i < queues.size(); i++)
    if (narrow(queues[i]) == data->printer) sel = (int)i + 1;
  if (!data->file.empty()) sel = to_file;
  printer->SetSelection(sel);
  wxArrayString papers;
  int paper_sel = 0;
  for (size_t i = 0; i < sizeof PAPERS / sizeof PAPERS[0]; i++) {
    papers.Add(PAPERS[i].name);
    // Exact comparison works for sizes that came from PAPERS, as those this dialog stores do. Any
    // other size shows as A4.
    if (PAPERS[i].w == data->paper_width_mm && PAPERS[i].h == data->paper_height_mm) paper_sel = (int)i;
  }
  auto* paper = new wxChoice(&dlg, wxID_ANY, wxDefaultPosition, wxDefaultSize, papers);
  paper->SetSelection(paper_sel);
  wxArrayString orientations;
  orientations.Add("Portrait");
  orientations.Add("Landscape");
  auto* orientation = new wxChoice(&dlg, wxID_ANY, wxDefaultPosition, wxDefaultSize, orientations);
  orientation->SetSelection(data->landscape ? 1 : 0);
  auto* copies = new wxSpinCtrl(&dlg, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, 99, data->copies < 1 ? 1 : data->copies);
  grid->Add(new wxStaticText(&dlg, wxID_ANY, "Printer"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(printer, 1, wxEXPAND);
  grid->Add(new wxStaticText(&dlg, wxID_ANY, "Paper"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(paper, 1, wxEXPAND);
  grid->Add(new wxStaticText(&dlg, wxID_ANY, "Orientation"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(orientation, 1, wxEXPAND);
  grid->Add(new wxStaticText(&dlg, wxID_ANY, "Copies"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(copies, 1, wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxALL | wxEXPAND, 12);
  top->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
  dlg.SetSizerAndFit(top);
  dlg.CentreOnParent();
  if (dlg.ShowModal() != wxID_OK) return false;
  // Changes go into a copy, so cancelling the file dialog further down leaves the caller's data as
  // it was.
  TPrintDialogData chosen = *data;
  int p = printer->GetSelection();
  chosen.file.clear();
  chosen.printer.clear();
  if (p == to_file) {
    wxFileDialog fd(parent, "Print to file", wxEmptyString, "zbridge.pdf",
                    "PDF files (*.pdf)|*.pdf|PostScript files (*.ps)|*.ps",
                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (fd.ShowModal() != wxID_OK) return false;
    chosen.file = narrow(fd.GetPath());
  } else if (p > 0) {
    chosen.printer = narrow(queues[p - 1]);
  }
  const Paper& pp = PAPERS[paper->GetSelection() < 0 ? 0 : paper->GetSelection()];
  chosen.paper_width_mm = pp.w;
  chosen.paper_height_mm = pp.h;
  chosen.landscape = orientation->GetSelection() == 1;
  chosen.copies = copies->GetValue();
  *data = chosen;
  return true;
}

// --- printer DC -------------------------------------------------------------

struct TPrintDC::Native {
  // Before StartDoc: a small bitmap to measure and select into.
  wxBitmap scratch{1, 1, 24};
  std::unique_ptr<wxMemoryDC> scratch_dc;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::unique_ptr<wxGCDC> gcdc;
};

// The base starts without a DC; the scratch bitmap's DC then stands in, so that fonts can be
// selected and text measured before StartDoc.
TPrintDC::TPrintDC(const TPrintDialogData& data) : TDC(nullptr), data_(data), native_(new Native) {
  native_->scratch_dc.reset(new wxMemoryDC(native_->scratch));
  dc_ = native_->scratch_dc.get();
  Start();
}

TPrintDC::~TPrintDC() {
  // gcdc exists only while a document is open and serves as the flag for that throughout the
  // class. A document still open here is closed and its file deleted.
  if (native_->gcdc) Close(true);
}

int TPrintDC::GetDeviceCaps(int index) {
  // Millimetres to points, truncated when returned: A4 is 210 * 72 / 25.4 = 595.3 by 841.9,
  // reported as 595 by 841, or 841 by 595 in landscape.
  double w = data_.paper_width_mm * 72 / 25.4, h = data_.paper_height_mm * 72 / 25.4;
  if (data_.landscape) std::swap(w, h);
  switch (index) {
    case HORZRES: return (int)w;
    case VERTRES: return (int)h;
    case LOGPIXELSX:
    case LOGPIXELSY: return 72;
    default: return 0;
  }
}

// Fonts are made for the screen; the page's points need the screen's
// resolution so that a font keeps its height in logical units.
const wxFont& TPrintDC::DeviceFont(const TFont& font) const {
  // The returned reference is valid only until the next call, which replaces font_.
  font_.reset(new wxFont(font.Wx()));
  // On a 96 ppi screen a 12 point font becomes 12 * 96 / 72 = 16 points. That is 16 units on the
  // 72 per inch page, matching its 16 pixels on the screen.
  font_->SetFractionalPointSize(font.Wx().GetFractionalPointSize() * wxGetDisplayPPI().y / 72.0);
  return *font_;
}

int TPrintDC::StartDoc(const char*) {
  if (native_->gcdc) return -1;
  path_ = data_.file;
  temporary_ = path_.empty();
  if (temporary_) {
    char name[] = "/tmp/zbridge-print-XXXXXX.pdf";
    // The 4 is the length of the ".pdf" suffix, which must stay behind the random part. Only the
    // name is needed, since cairo opens the path itself.
    int fd = mkstemps(name, 4);
    if (fd < 0) return -1;
    close(fd);
    path_ = name;
  }
  double w = GetDeviceCaps(HORZRES), h = GetDeviceCaps(VERTRES);
  cairo_surface_t* s = ends_with_ps(path_) ? cairo_ps_surface_create(path_.c_str(), w, h)
                                           : cairo_pdf_surface_create(path_.c_str(), w, h);
  // cairo reports failure through the surface's status rather than a null pointer, and a failed
  // surface is still released with destroy.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    if (temporary_) unlink(path_.c_str());
    return -1;
  }
  native_->surface = s;
  native_->cr = cairo_create(s);
  wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(native_->cr);
  native_->gcdc.reset(new wxGCDC(gc));
  // What was selected before the document carries over.
  wxFont font = dc_->GetFont();
  wxColour fore = dc_->GetTextForeground();
  dc_ = native_->gcdc.get();
  Start();
  dc_->SetFont(font);
  dc_->SetTextForeground(fore);
  SetBkMode(bk_mode_);
  ApplyMapping();
  pages_ = 0;
  return 1;
}

int TPrintDC::StartPage() {
  if (!native_->gcdc) return -1;
  // A page left open is finished first, so callers may go from one StartPage straight to the next.
  if (in_page_) EndPage();
  in_page_ = true;
  pages_++;
  return 1;
}

int TPrintDC::EndPage() {
  if (!native_->gcdc || !in_page_) return -1;
  // Drawing still held by the graphics context must reach cairo before the page is emitted.
  native_->gcdc->GetGraphicsContext()->Flush();
  cairo_show_page(native_->cr);
  in_page_ = false;
  return 1;
}

// Needs an open document. dc_ returns to the scratch DC before gcdc is destroyed, and gcdc goes
// before the cairo context it draws on. Finishing the surface writes out the rest of the file, so
// the status is read after that and before the surface is released.
bool TPrintDC::Close(bool abandon) {
  if (in_page_) EndPage();
  dc_ = native_->scratch_dc.get();
  native_->gcdc.reset();
  cairo_destroy(native_->cr);
  cairo_surface_finish(native_->surface);
  bool ok = cairo_surface_status(native_->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(native_->surface);
  native_->cr = nullptr;
  native_->surface = nullptr;
  // This also removes a file the user chose, when the document is abandoned or could not be
  // written.
  if (abandon || !ok) unlink(path_.c_str());
  return ok;
}

int TPrintDC::EndDoc() {
  if (!native_->gcdc) return -1;
  if (!Close(false)) return -1;
  // A document for a file is complete at this point; the queue and the number of copies matter
  // only for lp.
  if (!temporary_) return 1;
  std::vector<std::string> argv = {"lp"};
  if (!data_.printer.empty()) argv.insert(argv.end(), {"-d", data_.printer});
  if (data_.copies > 1) argv.insert(argv.end(), {"-n", std::to_string(data_.copies)});
  // "--" ends the options, so what follows is read as a file name. Queue "office" with 2 copies
  // gives: lp -d office -n 2 -- path.
  argv.insert(argv.end(), {"--", path_});
  // Waits for lp to end because the temporary file is deleted right afterwards, whether or not lp
  // succeeded.
  int rc = run_program_wait(argv);
  unlink(path_.c_str());
  return rc == 0 ? 1 : -1;
}

}  // namespace owl
