// Windows-style scalar types, message numbers and constants used by the
// window code, with their usual values. No system header is involved.
#pragma once
#include <cstdint>

typedef unsigned int UINT;
// Message parameters are as wide as a pointer, so an address can travel in them: WM_SETTEXT
// carries its text in the LPARAM, and a control's WM_COMMAND the address of the control.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;
typedef uint16_t WORD;
typedef uint32_t DWORD;

inline WORD LOWORD(uintptr_t v) { return (WORD)(v & 0xffff); }
inline WORD HIWORD(uintptr_t v) { return (WORD)((v >> 16) & 0xffff); }
// Packs two 16-bit values, low word first: id 101 with EN_CHANGE gives 0x03000065. Higher bits of
// either value are cut off.
inline WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return (WPARAM)((lo & 0xffff) | ((hi & 0xffff) << 16)); }
// The cast to uint32_t keeps a set top bit from spreading into the upper half of a 64-bit LPARAM.
// The point (-5, 10) becomes 0x000AFFFB.
inline LPARAM MAKELPARAM(int lo, int hi) { return (LPARAM)(uint32_t)((lo & 0xffff) | ((hi & 0xffff) << 16)); }
// The cast to short brings the sign back: the low word 0xFFFB reads as -5. Mouse positions can be
// negative while the mouse is captured.
inline int GET_X_LPARAM(LPARAM l) { return (short)LOWORD((uintptr_t)l); }
inline int GET_Y_LPARAM(LPARAM l) { return (short)HIWORD((uintptr_t)l); }

// Colours are 0x00bbggrr; the palette-relative flag 0x02000000 is accepted and ignored.
inline COLORREF RGB(int r, int g, int b) { return (COLORREF)((r & 255) | ((g & 255) << 8) | ((b & 255) << 16)); }
// Masking with 255 drops whatever lies above the colour bytes, PALETTE_RELATIVE included. RGB(0,
// 100, 40) is 0x00286400, and its green byte 0x64 gives 100 again.
inline int GetRValue(COLORREF c) { return c & 255; }
inline int GetGValue(COLORREF c) { return (c >> 8) & 255; }
inline int GetBValue(COLORREF c) { return (c >> 16) & 255; }
const COLORREF PALETTE_RELATIVE = 0x02000000;

enum : UINT {
  WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_SETTEXT = 0x000C,
  WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
  WM_SETFONT = 0x0030, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
  WM_COMMAND = 0x0111, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
  WM_VKEYTOITEM = 0x002E, WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
  WM_USER = 0x0400
};

// Notification codes carried in the high word of a WM_COMMAND wParam.
enum : UINT {
  // Codes of different control kinds share numbers, so a handler has to tell them apart by control
  // id. BN_CLICKED is 0, the code OnCommand() registers under, so a button click and a menu
  // command can share one handler.
  BN_CLICKED = 0, LBN_SELCHANGE = 1, LBN_DBLCLK = 2, CBN_SELCHANGE = 1, CBN_DBLCLK = 2,
  CBN_EDITCHANGE = 5, EN_CHANGE = 0x0300
};

// Button states.
enum : UINT { BF_UNCHECKED = 0, BF_CHECKED = 1, BF_GRAYED = 2 };

// Message-box type flags and results.
enum : UINT {
  // The low four bits hold one button set and the next four one icon, so mask and compare; do not
  // test single bits, as MB_YESNOCANCEL (3) contains the bit of MB_OKCANCEL (1). For example 0x124
  // is Yes/No, a question icon and the second button as default.
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
  MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0,
  MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_APPLMODAL = 0, MB_SYSTEMMODAL = 0x1000,
  MB_TASKMODAL = 0x2000
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
             IDHELP = 9 };

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
             SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8, SW_RESTORE = 9 };

// Each index here has a case in get_system_metrics(); an index without one gives 0.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
             SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8,
             SM_CYMENU = 15, SM_CXHSCROLL = 21, SM_CXFRAME = 32, SM_CYFRAME = 33 };

// Virtual key codes that the window code tests.
enum : int { VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
             VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
             VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
             VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74,
             VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A,
             VK_F12 = 0x7B };

// Window styles the window code sets or clears.
enum : uint32_t {
  WS_OVERLAPPED = 0, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_MINIMIZE = 0x20000000u,
  WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u, WS_CLIPSIBLINGS = 0x04000000u,
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Testing it with & alone is also true for a
  // plain border, so compare with the whole value as top_level_style() does.
  WS_CLIPCHILDREN = 0x02000000u, WS_MAXIMIZE = 0x01000000u, WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u, WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u,
  WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u,
  WS_MINIMIZEBOX = 0x00020000u, WS_MAXIMIZEBOX = 0x00010000u,
  WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
};
