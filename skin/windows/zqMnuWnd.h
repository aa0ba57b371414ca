#pragma once
// The popup-menu window subclass: attached to every "#32768" window, it
// keeps the erase and the non-client paint from reaching the window while
// the menu painter is drawing that popup's items (the painter's measuring
// flag is raised): the popup's paint lays down its whole picture, border
// included, once. It passes everything else on. It answers
// the skin command itself (no sub-command reaches the window's own
// procedure) and frees itself when its window is destroyed, releasing the
// painter's shared menu background and lowering the measuring flag. The
// creation hook's removal releases the subclasses of menus still open.
//
// It is a scroll subclass (attached with its bars, made with the frame-refresh
// flag off): every message it does not take itself goes to the scroll
// subclass's handling. The creation hook records each subclass it makes in
// MenuWrappers (below); a subclass that goes takes its entry along, so the
// record holds only live subclasses.
//
// GUI thread only.

#include <vector>

#include "skin/windows/zqScrollWnd.h"

class TzqMnuWnd : public TzqScrollWnd {
public:
    // 1 once the menu painter reported the popup's border painted while
    // the window was visible; 0 at creation and after each erase done here.
    int BorderPainted = 0;

    TzqMnuWnd() = default;
    ~TzqMnuWnd() override;
    void SubclassWndProc(TMessage& Message) override;
    // Lets go of the open window now (its procedure is given back, the
    // property goes) and frees the object: at once, or at the end of the
    // window's message under way when called from inside one.
    void Release();

protected:
    void Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
               TqCommonData* ASkinData) override;
    // A popup-menu window is new at every showing and attached at its
    // creation: its style is turned off only when it already holds theme
    // data (one question instead of four property changes per showing).
    bool HasVisualStyleToTakeOff(HWND Handle) const override;

private:
    // Messages of the window under way in SubclassWndProc, and whether the
    // object is to be freed when the outermost one ends.
    int FDepth = 0;
    bool FFreeWhenDone = false;

    void Dispatch(TMessage& Message);
    void FreeWhenIdle();
    void Destroyed(TMessage& Message);
    // The popup's answers to the skin command, a target of its own: the
    // answers every skinned window gives, the border question and its
    // answer; nothing else (skin changes leave an open popup as it is) and
    // nothing goes on below.
    class TMenuCommands;
    void SkinCommandOfMenu(TMessage& Message);
    void EraseBackground(TMessage& Message);
    void Paint(TMessage& Message);
    void PositionChanging(TMessage& Message);
};

using TzqMnuArray = std::vector<TzqMnuWnd*>;
// The menu subclasses the creation hook made and that still live: each
// frees itself with its window and takes its entry along (ForgetMenuWrapper),
// so a program that shows many menus keeps no record of the closed ones.
extern TzqMnuArray MenuWrappers;
// Releases every recorded subclass (their menus may still be open: the
// windows lose the subclass and its property) and empties the record.
void ClearMenuWrappers();
// Takes Wrapper's entries out of MenuWrappers (its destructor calls it).
void ForgetMenuWrapper(const TzqMnuWnd* Wrapper);
