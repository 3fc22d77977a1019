// Desktop services over the toolkit and the C library.
#include "platform/system.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/strconv.h>
#include "platform/native.h"

// POSIX leaves the declaration of environ to the program. spawn() passes it on, so that started
// programs inherit this environment.
extern char** environ;

namespace {
int code_page = 1252;
MessageBoxHook box_hook = nullptr;
int wait_count = 0;

// Both converters are built once, on first use. The choice is made at each call, so
// set_text_code_page() takes effect from the next conversion on.
wxCSConv& conv() {
  static wxCSConv cp1252(wxFONTENCODING_CP1252);
  static wxCSConv cp1250(wxFONTENCODING_CP1250);
  return code_page == 1250 ? cp1250 : cp1252;
}
}  // namespace

namespace owl {
// A negative len means that text ends at its zero byte; otherwise len bytes are taken and no zero
// byte is needed.
wxString wxs(const char* text, int len) {
  if (!text) return wxString();
  size_t n = len < 0 ? strlen(text) : (size_t)len;
  return wxString(text, conv(), n);
}
// Converts one character at a time, so that a character the code page lacks turns into a single
// '?' and does not spoil the whole string. Under 1252 the euro sign gives the byte 0x80, while the
// Polish l with stroke gives '?'; under 1250 the latter has a byte of its own.
std::string narrow(const wxString& s) {
  std::string out;
  for (wxUniChar c : s) {
    char buf[8];
    wxString one(c);
    size_t n = conv().FromWChar(buf, sizeof buf, one.wc_str(), 1);
    out += (n == 1 || n == 2) && buf[0] ? buf[0] : '?';
  }
  return out;
}
}  // namespace owl

void set_text_code_page(int cp) { code_page = cp == 1250 ? 1250 : 1252; }
int get_text_code_page() { return code_page; }

std::string text_to_utf8(const char* text, int len) {
  return std::string(owl::wxs(text, len).utf8_str());
}
std::string utf8_to_text(const std::string& utf8) {
  return owl::narrow(wxString::FromUTF8(utf8.c_str()));
}

void select_x11_backend() {
  const char* b = getenv("GDK_BACKEND");
  // An empty variable counts as unset, so setenv() must be allowed to overwrite it. GTK reads
  // these variables when it starts, so the call has to come before that.
  if (!b || !*b) setenv("GDK_BACKEND", "x11", 1);
  // Scroll bars that stay in view, as the windows are laid out for them.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}

void set_message_box_hook(MessageBoxHook hook) { box_hook = hook; }

int platform_message_box(owl::TWindow* owner, const char* text, const char* caption, UINT type) {
  // The hook gets "" in place of a null text or caption, so it can use both without a test.
  if (box_hook) return box_hook(text ? text : "", caption ? caption : "", type);
  long style = 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    case MB_YESNOCANCEL: style = wxYES_NO | wxCANCEL; break;
    case MB_RETRYCANCEL: style = wxOK | wxCANCEL; break;
    default: style = wxOK; break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
  }
  if (type & MB_DEFBUTTON2) style |= wxNO_DEFAULT;
  wxWindow* parent = owner ? owner->GetWx() : nullptr;
  wxMessageDialog dlg(parent, owl::wxs(text), owl::wxs(caption), style);
  switch (dlg.ShowModal()) {
    // Retry/Cancel is shown as a box with OK and Cancel, so its OK has to be turned back into
    // IDRETRY here.
    case wxID_OK: return (type & MB_TYPEMASK) == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return IDCANCEL;
  }
}

void message_beep(UINT) { wxBell(); }

void begin_wait_cursor() {
  if (wait_count++ == 0) wxBeginBusyCursor();
}
void end_wait_cursor() {
  // Pairs may nest: after two begins the first end leaves 1 and the cursor stays, the second
  // reaches 0 and restores it. An end without a begin is ignored and cannot make the count
  // negative.
  if (wait_count > 0 && --wait_count == 0) wxEndBusyCursor();
}

int get_system_metrics(int index) {
  wxSystemMetric m;
  switch (index) {
    case SM_CXSCREEN: return wxGetDisplaySize().x;
    case SM_CYSCREEN: return wxGetDisplaySize().y;
    case SM_CXVSCROLL: m = wxSYS_VSCROLL_X; break;
    case SM_CYHSCROLL: m = wxSYS_HSCROLL_Y; break;
    case SM_CXHSCROLL: m = wxSYS_HSCROLL_ARROW_X; break;
    case SM_CYCAPTION: m = wxSYS_CAPTION_Y; break;
    case SM_CXBORDER: m = wxSYS_BORDER_X; break;
    case SM_CYBORDER: m = wxSYS_BORDER_Y; break;
    case SM_CXDLGFRAME:
    case SM_CXFRAME: m = wxSYS_FRAMESIZE_X; break;
    case SM_CYDLGFRAME:
    case SM_CYFRAME: m = wxSYS_FRAMESIZE_Y; break;
    case SM_CYMENU: m = wxSYS_MENU_Y; break;
    default: return 0;
  }
  int v = wxSystemSettings::GetMetric(m);
  // Without a window manager some sizes are unknown: the common desktop values.
  if (v < 0) {
    switch (index) {
      case SM_CYCAPTION: return 23;
      case SM_CYMENU: return 24;
      case SM_CXFRAME: case SM_CYFRAME: case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
      case SM_CXBORDER: case SM_CYBORDER: return 1;
      default: return 16;
    }
  }
  return v;
}

static FileDialogHook file_dialog_hook = nullptr;
void set_file_dialog_hook(FileDialogHook hook) { file_dialog_hook = hook; }

// Shared by the open and save dialogs, which differ in style and start name. out is written after
// OK and left as it was on Cancel. A missing or empty filter shows all files.
static bool file_dialog(owl::TWindow* owner, const char* title, const char* filter,
                        const char* dir, const char* name, long style, std::string* out) {
  if (file_dialog_hook) return file_dialog_hook(title ? title : "", dir ? dir : "", out);
  wxFileDialog dlg(owner ? owner->GetWx() : nullptr, owl::wxs(title), owl::wxs(dir),
                   owl::wxs(name), filter && *filter ? owl::wxs(filter) : wxString("*"), style);
  if (dlg.ShowModal() != wxID_OK) return false;
  *out = owl::narrow(dlg.GetPath());
  return true;
}

bool open_file_dialog(owl::TWindow* owner, const char* title, const char* filter,
                      const char* start_dir, std::string* out) {
  return file_dialog(owner, title, filter, start_dir, "", wxFD_OPEN | wxFD_FILE_MUST_EXIST, out);
}

bool save_file_dialog(owl::TWindow* owner, const char* title, const char* filter,
                      const char* start_dir, const char* start_name, std::string* out) {
  return file_dialog(owner, title, filter, start_dir, start_name,
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, out);
}

static pid_t spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return 0;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument array must end with a null pointer. The other entries point into argv's strings,
  // which outlive the call.
  args.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH for the program. posix_spawnp() reports failure through its return value, which
  // becomes process id 0 here.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return 0;
  return pid;
}

// Programs started without waiting; reaped at the next start so that no
// zombie stays for long (the signal disposition is left alone).
static std::vector<pid_t> started;

long run_program(const std::vector<std::string>& argv, bool) {
  for (size_t i = 0; i < started.size();) {
    // WNOHANG gives 0 while the program still runs. Any other answer means it was just reaped or
    // can no longer be waited for, so the entry goes. After erase() the next entry sits at i,
    // hence no i++ in that case.
    if (waitpid(started[i], nullptr, WNOHANG) != 0)
      started.erase(started.begin() + i);
    else
      i++;
  }
  pid_t pid = spawn(argv);
  if (pid > 0) started.push_back(pid);
  return pid;
}

int run_program_wait(const std::vector<std::string>& argv) {
  pid_t pid = spawn(argv);
  if (pid <= 0) return -1;
  int status = 0;
  // A signal may interrupt the wait without the program having ended; EINTR therefore tries again,
  // and other errors give up.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // An exit code lies in 0..255, so -1 cannot be mistaken for one; it also covers a program ended
  // by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool open_with_default_application(const char* path) {
  if (!path || !*path) return false;
  // True means that xdg-open was started, not that the document was opened: nobody waits for its
  // result.
  return run_program({"xdg-open", path}) > 0;
}
