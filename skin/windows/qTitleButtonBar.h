#pragma once
// The title buttons of a skinned form: the skin masks of minimize,
// maximize (restore), close and help, the user's title buttons after them,
// their layout from the title bar's right end, their painting into the
// frame cache and to the window, the hit test of the title bar and the
// normal / hot / pressed state of the button under the mouse.

#include <array>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Messages.h"
#include "skin/windows/qTitleButtons.h"

class TqProviderSite;

class TqTitleButtonBar {
public:
    explicit TqTitleButtonBar(TqProviderSite& AProvider);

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
    // The rectangle R of the frame picture (window coordinates) to the window.
    void CopyToWindow(TRect R);

    TqProviderSite& P;
    // Minimize, maximize, close, help.
    std::array<TqButtonRecord, 4> FButtons{};
    std::unique_ptr<TBitmap> FBackground;
    int FHotCode = 0;
    int FUserButtonMask = -1;
};

// Program-wide: a title button is pressed (set by Press, cleared by SetHot).
extern bool TitleButtonPressed;
