#pragma once
// The scrollable-control subclasses' common layer (TzqBaseWnd), their model
// member for edits, memos and list boxes (TzqEditWnd), and the drop-down
// list of a combo box (TzqComboListWnd): the frame from the skin section,
// the bars from the skinned scroll bars, the control's colours from the
// section while skinned, and a disabled edit's text in the skin's disabled
// colour.

#include "skin/behaviour/qCommonData.h"
#include "skin/windows/zqScrollWnd.h"

// A disabled edit's client area under a skin: the background and the text's
// colour as PrepareDisabledText gives them (Owner: the framework control
// that shows the edit, or nullptr), where the system would write the text
// in its own grey. Each line is written where the edit itself places it
// (its first visible character or line, EM_POSFROMCHAR, inside EM_GETRECT),
// a password edit in its password character. Into Given (a DC that came with WM_PAINT or WM_PRINTCLIENT), or
// through a paint cycle of its own. False, with nothing done, when Edit is
// not a disabled window of the edit class.
bool PaintDisabledEdit(HWND Edit, HDC Given, const TControl* Owner);

// The colours and font of a disabled control's text under a skin, set into
// DC: the parent is asked with WM_CTLCOLORSTATIC (as the system asks for a
// disabled edit's or combo box's colours), the text colour made
// SkinDisabledTextColor of the font colour (Owner's, else the answer's) over
// the answered brush's colour, with a transparent background and the
// window's font. Returns the answered brush (nullptr for none).
HBRUSH PrepareDisabledText(HWND Wnd, HDC DC, const TControl* Owner);

class TzqBaseWnd : public TzqScrollWnd {
public:
    void SubclassWndProc(TMessage& Message) override;

protected:
    void ScrollLayer(TMessage& Message) { TzqScrollWnd::SubclassWndProc(Message); }
    // A refresh from the own manager repaints the frame once the layer
    // below has taken it; the cache is rebuilt before the command goes on.
    bool AnswerRefresh(TqSkinCommand& C) override;
    bool AnswerRebuildCache(TqSkinCommand& C) override;
};

class TzqEditWnd : public TzqBaseWnd {
public:
    void SaveOriginalColors() override;
    void RestoreOriginalColors() override;
    void ApplySkinColors() override;
    void SubclassWndProc(TMessage& Message) override;

    // The colours of the parts the subclass paints itself for a window
    // without an owner control.
    TColor PlainColor = clWindow;
    TColor PlainFrameColor = 0;

protected:
    // Called by the family's virtual constructor (through the base).
    void Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
               TqCommonData* ASkinData) override;
    // A drop-down list keeps its visual style when made without frame refresh.
    virtual bool IsDropDownList() const { return false; }
    void Inherited(TMessage& Message) { TzqBaseWnd::SubclassWndProc(Message); }

    // The frame and the bars on the window DC.
    void PaintNonClient(TMessage& Message);
    // Between the frame strips and the bars of a non-client paint: what a
    // member draws of its own into the window DC (nothing here).
    virtual void PaintOverFrame(HDC) {}
    // The first steps of a WM_PRINT: geometry read, cache marked stale,
    // colours applied.
    void PreparePrint();
    // Border strips of Width from the cache and the bars into DC.
    void PaintFrameInto(HDC DC, int Width);
    // The client part of the window: the cache less the frame and the bars.
    TPoint ClientPart();
    void Print(TMessage& Message);
    // The edit family's answers to the skin command: a removal from the own
    // manager recomputes the frame, a refresh applies the colours, the end
    // of an update redraws with erasing, the cache is rebuilt with its
    // corners, and the section's index is told.
    bool AnswerSkinRemoved(TqSkinCommand& C) override;
    bool AnswerRefresh(TqSkinCommand& C) override;
    bool AnswerFinishUpdate(TqSkinCommand& C) override;
    bool AnswerRebuildCache(TqSkinCommand& C) override;
    bool AnswerGetSkinIndex(TqSkinCommand& C) override;
    void AfterInherited(const TMessage& Message);
};

class TzqComboListWnd : public TzqEditWnd {
public:
    void SubclassWndProc(TMessage& Message) override;

    bool ListShown = false;
    bool SimpleStyleList = false;

protected:
    // Called by the family's virtual constructor (through the base).
    void Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
               TqCommonData* ASkinData) override;
    bool IsDropDownList() const override { return true; }
    // A press on a bar of the open list keeps the list's capture: the open
    // list tracks the mouse with it.
    bool KeepsCaptureOnRelease() const override { return FPressedWhileOpen; }

private:
    // The open list holds the capture, so that a press on its bars comes as
    // WM_LBUTTONDOWN outside the client area; true when it began a press there.
    bool PressOpenListBar(TMessage& Message);
    bool FPressedWhileOpen = false;
    // The list's own cache: its plain colour in a one-pixel frame.
    void BuildListCache();
    void PaintListNonClient(TMessage& Message);
    void PrintList(TMessage& Message);
    // The hit code of the screen point in lParam, as the bars answer it.
    WPARAM HitCodeAt(LPARAM ScreenPoint);
};
