#pragma once
// The title buttons of a skinned form: the skin masks of minimize,
// maximize (restore), close and help, the user's title buttons after them,
// their layout from the title bar's right end, their painting into the
// frame cache and to the window, the hit test of the title bar and the
// normal / hot / pressed state of the button under the mouse.

#include <array>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Collection.h"
#include "framework/Control.h"
#include "framework/Messages.h"

class TqSkinProvider;

// Codes of the title buttons: the hit-test results and the provider's hot code.
enum : int {
    tbcNone = 0,
    tbcCaption = HTCAPTION,
    tbcSysMenu = HTSYSMENU,
    tbcMinimize = HTMINBUTTON,
    tbcMaximize = HTMAXBUTTON,
    tbcClose = HTCLOSE,
    tbcHelp = HTHELP,
    tbcMdiClose = 101,
    tbcMdiRestore = 102,
    tbcMdiMinimize = 103,
    tbcUserFirst = 1000,
};

// The state of one title button: 0 normal, 1 hot, 2 pressed; its skin mask
// and its place in window coordinates (the frame cache's space).
struct TqButtonRecord {
    int State = 0;
    int MaskIndex = -1;
    TRect Rect{};
};

class TqTitleButton : public TCollectionItem {
public:
    explicit TqTitleButton(TCollection* Collection);

    bool Enabled = true;
    bool UseSkinData = true;
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    const String& Name() const { return FName; }
    void SetName(const String& Value);
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    TqButtonRecord Data;

private:
    std::unique_ptr<TBitmap> FGlyph;
    String FName;
};

class TqTitleButtons : public TOwnedCollection<TqTitleButton> {
public:
    explicit TqTitleButtons(TqSkinProvider* AOwner);
    TqSkinProvider* Provider() const { return FProvider; }

private:
    TqSkinProvider* FProvider;
};

class TqTitleIcon : public TPersistent {
public:
    TqTitleIcon();
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    int Width = 0;
    int Height = 0;

private:
    std::unique_ptr<TBitmap> FGlyph;
};


class TqTitleButtonBar {
public:
    explicit TqTitleButtonBar(TqSkinProvider& AProvider);

    // The record of a button code (a maximised MDI child's buttons too),
    // nullptr when the code has none.
    TqButtonRecord* ButtonRecord(int Code);
    // The code of the hot (or pressed) button, 0 for none.
    int HotCode() const { return FHotCode; }

    // The skin's masks for the buttons (and a maximised MDI child's).
    void LoadMasks();
    // The width of a button drawn with MaskIndex, the buttons' height, a
    // user button's width, all the buttons' width with their spacing.
    int ButtonWidth(int MaskIndex) const;
    int ButtonHeight() const;
    int UserButtonWidth(const TqTitleButton* Button) const;
    int ButtonsWidth() const;

    // Keeps the strip of the picture under the buttons (Width wide at the
    // title's right end), for repainting one button alone.
    void KeepBackground(int Width, int Height);
    // Places and paints every button into the frame cache.
    void PaintAll();
    // Paints the button of Code in its state, into the cache and the window.
    void Paint(int Code);

    // WM_NCHITTEST over the title bar and the grip: the code under the
    // message's point, the hot button following it.
    int HitTest(TMessage& Message);
    void SetHot(int Code, bool Repaint);
    void Press(int Code);

    // Clears WS_SYSMENU when the skin paints the frame, else gives it back:
    // a loaded skin without the form's section leaves the platform's frame,
    // whose caption buttons need it. Without WS_SYSMENU the platform draws
    // no caption buttons of its own.
    void MatchSysMenuStyle();
    void RestoreSysMenuStyle();

private:
    void ClearSysMenuStyle();
    // The number (1 = the rightmost) of the button holding window column X,
    // 0 for none.
    int ButtonAt(int X);
    void Place(TqButtonRecord& Rec, int& X, int Width, int MaskIndex, bool Enabled, int Top);

    TqSkinProvider& P;
    // Minimize, maximize, close, help.
    std::array<TqButtonRecord, 4> FButtons{};
    std::unique_ptr<TBitmap> FBackground;
    int FHotCode = 0;
    int FUserButtonMask = -1;
};

// Program-wide: a title button is pressed (set by Press, cleared by SetHot).
extern bool TitleButtonPressed;
