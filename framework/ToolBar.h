#pragma once
// Tool bars (the common controls' tool bar) with tool buttons. A
// TToolButton is a window-less control whose picture, state and place the
// tool bar window keeps: its bounds follow the button's rectangle there, so
// that its Hint shows over it like any control's. Windowed controls placed
// on the tool bar keep their own bounds.
//
// The bar and its buttons can be drawn by the owner through the custom-draw
// events (the common control's NM_CUSTOMDRAW); a drop-down button shows its
// DropdownMenu under itself when its arrow is pressed.

#include <functional>

#include "framework/CommonControls.h"
#include "framework/GraphicControl.h"
#include "framework/WinControl.h"

class TImageList;
class TPopupMenu;
class TToolBar;
class TToolButton;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// What the common control leaves out when it draws a button after a
// custom-draw handler (TBCDRF_ flags), as a set.
enum TTBCustomDrawFlag : unsigned {
    tbNoEdges = 1, tbHiliteHotTrack = 2, tbNoOffset = 4, tbNoMark = 8, tbNoEtchedEffect = 16
};
using TTBCustomDrawFlags = unsigned;

// ARect: the part of the bar being drawn. DefaultDraw false: the common
// control draws nothing itself at this stage.
using TTBAdvancedCustomDrawEvent =
    std::function<void(TToolBar* Sender, const TRect& ARect, TCustomDrawStage Stage, bool& DefaultDraw)>;
using TTBAdvancedCustomDrawBtnEvent =
    std::function<void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, TCustomDrawStage Stage,
                       TTBCustomDrawFlags& Flags, bool& DefaultDraw)>;

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    // The pressed state of a tbsCheck button.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    // The menu a tbsDropDown button shows under itself.
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    // The button's index in its tool bar window, -1 when it has none.
    int Index() const;

    void SetParent(TWinControl* AParent) override;
    void Click() override;
    // The command identifier of the button in the tool bar window.
    UINT Command() const { return FCommand; }

protected:
    void VisibleChanged() override;
    void EnabledChanged() override;
    void TextChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TToolBar;
    TToolBar* Bar() const;

    TPopupMenu* FDropdownMenu = nullptr;
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
    UINT FCommand;
};

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    TImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TImageList* Value);
    // Flat: transparent buttons raised only under the mouse (the common
    // control tracks the hot button). Changing it makes the window anew.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    // List: captions right of the images instead of below them.
    bool List() const { return FList; }
    void SetList(bool Value);

    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;

    // Gives the window the buttons of the object again.
    void UpdateButtons();
    // The button whose command identifier the window reports, or nullptr.
    TToolButton* ButtonByCommand(UINT Command) const;

    // The canvas the custom-draw handlers draw on (the notification's DC
    // while a handler runs).
    TCanvas* Canvas() const { return FCanvas.get(); }

    TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void CNCommand(TMessage& Message);
    void CNNotify(TMessage& Message);
    void CustomDraw(TMessage& Message);
    void DropDown(TMessage& Message);
    void PlaceButtons();

    std::unique_ptr<TCanvas> FCanvas;
    TImageList* FImages = nullptr;
    TImageList* FHotImages = nullptr;
    bool FFlat = true;
    bool FShowCaptions = false;
    bool FList = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FUpdating = false;
};
