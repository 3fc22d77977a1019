// Frames, the MDI stand-in, menus and control bars.
//
// The MDI client is a plain window inside the main frame; its first MDI
// child fills it (the main play window lives there), and every later child
// is a frame of its own, owned by and floating on the main frame.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/window.h"

class wxMenu;
class wxMenuBar;
class wxSizer;
class wxStaticText;

namespace owl {

// Menus built at run time. Flags as AppendMenu takes them.
enum : UINT { MF_STRING = 0, MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8,
              MF_POPUP = 0x10, MF_SEPARATOR = 0x800, MF_BYCOMMAND = 0, MF_ENABLED = 0,
              MF_UNCHECKED = 0 };

class TMenu {
 public:
  TMenu();
  ~TMenu();
  // MF_POPUP: idOrPopup is a TMenu* that this menu takes over.
  bool AppendMenu(UINT flags, uintptr_t idOrPopup = 0, const char* text = nullptr);
  bool CheckMenuItem(int id, UINT check);
  bool EnableMenuItem(int id, UINT enable);
  int GetMenuItemCount() const { return (int)items_.size(); }
  std::string GetItemText(int index) const;
  int GetItemId(int index) const;
  // The popup of a popup item; null for other items.
  TMenu* GetSubMenu(int index) const;
  // Shows the menu as a popup at the window's client point (x, y) and
  // waits; answers the chosen id, or 0 when nothing was chosen.
  int TrackPopup(TWindow& window, int x, int y);
  // Native form; a bar for a frame's main menu.
  wxMenuBar* MakeBar();
  wxMenu* MakeMenu();
 private:
  struct Item {
    UINT flags;
    int id;
    std::string text;
    std::unique_ptr<TMenu> popup;
  };
  void Fill(wxMenu* m);
  void ForgetNative();
  std::vector<Item> items_;
  wxMenuBar* bar_ = nullptr;
  wxMenu* menu_ = nullptr;
};

// Tests replace the popup: the hook sees the menu and answers the id.
typedef int (*PopupMenuHook)(const TMenu& menu, int x, int y);
void set_popup_menu_hook(PopupMenuHook hook);

// One accelerator: key (a virtual key or an upper-case letter), modifiers
// and the command it sends through the frame's menu route.
enum : UINT { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct TAccel {
  UINT flags;
  int key;
  int id;
};

class TFrameWindow : public TWindow {
 public:
  TFrameWindow(TWindow* parent, const char* title, TWindow* client = nullptr,
               bool shrinkToClient = false, TModule* module = nullptr);
  ~TFrameWindow() override;
  TWindow* GetClientWindow() const { return client_; }
  // Takes the menu over and shows it.
  void SetMenu(TMenu* menu);
  TMenu* GetMenu() const { return menu_.get(); }
  void DrawMenuBar();
  void SetIconId(int id) { icon_id_ = id; }
  // The window's icon from a PNG file.
  void SetIconFile(const std::string& path);
  void SetAccelerators(const std::vector<TAccel>& table);
  void SetupWindow() override;
  wxWindow* GetWxClientHost() const override;
  // Commands of the frame's menu start at the client.
  bool RouteMenuCommand(int id);
  TRect GetClientRectOfClient() const;

 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
  void ArrangeChildren();
  TWindow* client_;
  bool shrink_;
  std::unique_ptr<TMenu> menu_;
  std::vector<TWindow*> bottom_bars_;
  std::vector<TAccel> accels_;
  int icon_id_ = 0;
  std::string icon_file_;
  void ApplyAccelerators();
  void ApplyIcon();
  friend class TDecoratedFrame;
};

class TControlBar;

class TDecoratedFrame : public TFrameWindow {
 public:
  enum TLocation { Bottom = 0, Top = 1 };
  TDecoratedFrame(TWindow* parent, const char* title, TWindow* client,
                  bool trackMenuSelection = false, TModule* module = nullptr);
  // Places the bar at the bottom (or top) of the frame.
  void Insert(TControlBar& bar, TLocation where = Bottom);
};

class TMDIChild;

class TMDIClient : public TWindow {
 public:
  explicit TMDIClient(TModule* module = nullptr);
  TMDIChild* GetEmbeddedChild() const { return embedded_; }
  void SetEmbeddedChild(TMDIChild* c) { embedded_ = c; }
  // The children in their own frames (every child but the embedded one):
  // closed, each asked as by its close box; or restored from icons and laid
  // out in a cascade from the main frame's corner, so that each title shows.
  void CloseChildren();
  void ArrangeChildren();
  void EvSize(UINT sizeType, const TSize& size) override;
 private:
  TMDIChild* embedded_ = nullptr;
};

class TDecoratedMDIFrame : public TDecoratedFrame {
 public:
  TDecoratedMDIFrame(const char* title, int menuResId, TMDIClient& client,
                     bool trackMenuSelection = false, TModule* module = nullptr);
};

class TMDIChild : public TFrameWindow {
 public:
  TMDIChild(TMDIClient& parent, const char* title, TWindow* client = nullptr,
            bool shrinkToClient = false, TModule* module = nullptr);
  bool IsEmbedded() const { return embedded_; }
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
 private:
  bool embedded_ = false;
};

// A gadget of a control bar: a recessed text field of a width in characters.
class TTextGadget {
 public:
  enum TBorderStyle { None = 0, Recessed = 1 };
  enum TAlign { Left = 0, Center = 1, Right = 2 };
  TTextGadget(int id, TBorderStyle border = Recessed, TAlign align = Left, int numChars = 10,
              const char* text = nullptr);
  ~TTextGadget();
  int GetId() const { return id_; }
  void SetText(const char* text);
  const char* GetText() const { return text_.c_str(); }
 private:
  friend class TControlBar;
  int id_;
  TBorderStyle border_;
  TAlign align_;
  int chars_;
  std::string text_;
  // The native field, empty once the frame has taken the bar's window down.
  struct Native;
  std::unique_ptr<Native> native_;
};

class TControlBar : public TWindow {
 public:
  enum TTileDirection { Horizontal = 0, Vertical = 1 };
  explicit TControlBar(TWindow* parent = nullptr, TTileDirection dir = Horizontal);
  ~TControlBar() override;
  // The bar takes the gadget over.
  void Insert(TTextGadget* gadget);
  TTextGadget* GadgetWithId(int id) const;
  void SetupWindow() override;
 protected:
  wxWindow* CreateNative(wxWindow* parentWx) override;
 private:
  void MakeGadget(TTextGadget* g);
  std::vector<std::unique_ptr<TTextGadget>> gadgets_;
};

}  // namespace owl
