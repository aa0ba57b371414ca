#pragma once
// Skinned check boxes and radio buttons: the section over the parent's
// background, the caption beside the check mark, the check mark from the
// skin's GLOBALINFO images (a 16 x 16 box where the skin has none).

#include "skin/behaviour/qCommonData.h"
#include "skin/model/qMaskData.h"
#include "skin/windows/zqMainWnd.h"
#include "skin/windows/zqPictureKey.h"

class TzqCheckBoxWnd : public TzqMainWnd {
public:
    void SubclassWndProc(TMessage& Message) override;

    // The check-mark image the window shows now, nullptr when the skin lacks it.
    const TqMaskData* CheckGlyph();
    // Where the check mark goes in the cache.
    TRect GlyphRect();

private:
    void Inherited(TMessage& Message) { TzqMainWnd::SubclassWndProc(Message); }
    // The hover look while the skin is active.
    bool HasHoverLook() const override;
    void Paint(TMessage& Message);
    // Builds the cache over the parent's background Parent.
    void BuildCache(const TCacheInfo& Parent);
    void Repaint();
    // Everything BuildCache draws from.
    TzqPictureInputs PictureInputs(const TCacheInfo& Parent);

    TzqPictureKey FPicture;
};
