#pragma once
// A skinned check box as its parts (the glyph, the face and the fade) see
// it: the control itself, its skin state, the published properties of its
// look and the state it shows. The check box implements it and hands itself
// to its parts, so that they read what they draw without knowing the class
// that holds them. GUI thread only.

#include "framework/Bitmap.h"
#include "framework/CheckBox.h"
#include "framework/ImageList.h"
#include "skin/model/qConst.h"
#include "skin/toolcontrols/qFadeTimer.h"

class TqCommonData;

class TqCheckBoxLook {
public:
    // The control: its place, size, caption, font, check state, alignment,
    // focus and window.
    virtual TCustomCheckBox& Control() = 0;
    virtual const TCustomCheckBox& Control() const = 0;
    virtual TqCommonData* SkinData() const = 0;

    // The published look (see the check box).
    virtual TqDisabledKind DisabledKind() const = 0;
    virtual TBitmap* GlyphChecked() const = 0;
    virtual TBitmap* GlyphUnChecked() const = 0;
    virtual int TextIndent() const = 0;
    virtual bool ShowFocus() const = 0;
    virtual int Margin() const = 0;
    virtual TImageList* Images() const = 0;
    virtual int ImgChecked() const = 0;
    virtual int ImgUnchecked() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual bool WordWrap() const = 0;
    // The mouse events on which the box fades (its AnimatEvents).
    virtual TzqAnimatEvents FadingEvents() const = 0;

    // The state shown: pressed, hot, and the skinned look drawn again now.
    virtual bool Pressed() const = 0;
    virtual bool ShowsHot() const = 0;
    virtual void RepaintSkin() = 0;

protected:
    ~TqCheckBoxLook() = default;
};
