#pragma once
// The skinned tool bar: the framework's tool bar drawn through its
// custom-draw events while a skin is on. The bar's background comes from
// its section's cache; each button is composed off-screen from the
// "TOOLBUTTON" section in one of three states with its glyph, caption and
// drop-down part, and disabled buttons get the disabled look chosen by
// BtnDisabledKind. A bar that is not flat tracks the hot button itself
// (the common control raises buttons under the mouse only on flat bars).
// With no skin it is the framework's tool bar. GUI thread only.

#include <memory>
#include <vector>

#include "framework/ToolBar.h"
#include "skin/behaviour/qCommonData.h"

class TqToolBar : public TToolBar, private TqControlSkinCommands {
public:
    explicit TqToolBar(TComponent* AOwner);
    ~TqToolBar() override;

    TqCommonData* SkinData() const { return FSkinData.get(); }
    TqDisabledKind BtnDisabledKind() const { return FBtnDisabledKind; }
    void SetBtnDisabledKind(TqDisabledKind Value);

protected:
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    // The skin's handling (WndProc runs it guarded) and the class's own
    // handling below it.
    void SkinWndProc(TMessage& Message);
    void InheritedWndProc(TMessage& Message);

private:
    // What a skin change and the end of an update do to the bar; the
    // common answers of the skin command are the skin state's.
    void SkinLoaded(TMessage& Message) override;
    void SkinRemoved(TMessage& Message) override;
    void SkinRefreshed(TMessage& Message) override;
    void FinishUpdate() override;
    // The bar's own sub-commands: the pointer gone (the hot button turns
    // normal, the command goes on) and, while skinned, its cache.
    bool AnswerMouseLeave(TqSkinCommand& C) override;
    bool AnswerGetCache(TqSkinCommand& C) override;
    // A skin taken away or refreshed: buttons, children and the whole bar anew.
    void ShowSkinChange(TMessage& Message);
    // The framework's handling, then hot tracking and the drop-down close.
    void CommonPath(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMPrint(TMessage& Message);
    void AnswerCache();
    // The custom-draw handlers while skinned, none otherwise.
    void InstallHandlers();
    void DrawBackground(TToolBar* Sender, const TRect& R, TCustomDrawStage Stage, bool& DefaultDraw);
    void DrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, TCustomDrawStage Stage,
                    TTBCustomDrawFlags& Flags, bool& DefaultDraw);
    void PrepareCache();
    // The client area's offset inside the window (and so inside the cache).
    TPoint ClientOffset();
    // The four strips around the client area from the cache onto DC (a
    // window DC).
    void CopyEdges(HDC DC);
    void MouseMoved(TPoint P);
    void MouseLeft();
    // The button at Index of the window, nullptr when none.
    TToolButton* ButtonAt(int Index);
    // Draws the button at Index at once through the window DC (hover
    // changes, a closed drop-down), not when it is down.
    void RepaintButton(int Index, bool EvenIfDown = false);

    // Components put into the form whose construction had not finished
    // when the form told of them: popup menus among them are hooked once
    // the message loop is back (HookInsertedMenus).
    void HookInsertedMenus();
    std::vector<TComponent*> FInserted;

    std::unique_ptr<TqCommonData> FSkinData;
    TqDisabledKind FBtnDisabledKind = 1u << dkBlended;
    int FHotIndex = -1;
    TToolButton* FDroppedButton = nullptr;
};
