#pragma once
// Skinned group boxes: the parent's background above the frame, the
// section as the frame from half the caption height down, the caption on
// the parent's background; the children keep their own painting.

#include "skin/behaviour/qCommonData.h"
#include "skin/model/qMaskData.h"
#include "skin/windows/zqMainWnd.h"

class TzqGroupBoxWnd : public TzqMainWnd {
public:
    void SubclassWndProc(TMessage& Message) override;

    // The caption's box in the window.
    TRect CaptionRect();

protected:
    // The caption's height (27) while the skin is active.
    bool AnswerGetCaptionHeight(TqSkinCommand& C) override;

private:
    void Inherited(TMessage& Message) { TzqMainWnd::SubclassWndProc(Message); }
    void BuildCache();
    // The parent's background under R of the cache: its cache, else its colour.
    void FillParentBackground(const TCacheInfo& Parent, TRect R);
    void Paint(TMessage& Message);
    // The owner control's window-less children (labels) over what was painted
    // on DC: the subclass takes the paint that would have drawn them.
    void PaintWindowlessChildren(HDC DC);
};
