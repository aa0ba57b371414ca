#pragma once
// The caption label a skinned control can show beside itself: its text,
// font and place, and the skinned label (TqEditLabel) made for it while it
// is active.

#include <memory>

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "skin/model/qConst.h"

class TqCommonData;
class TqEditLabel;

class TqBoundLabel : public TPersistent {
public:
    TqBoundLabel(TControl* AOwner, TqCommonData* AData);
    ~TqBoundLabel() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    // The label's font when a label exists, else the bound label's own.
    TFont* Font() const;
    void SetFont(const TFont* Value);
    TqCaptionLayout Layout() const { return FLayout; }
    void SetLayout(TqCaptionLayout Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    bool UseSkinColor() const;
    void SetUseSkinColor(bool Value);

    TqEditLabel* Label() const { return FLabel; }
    TqCommonData* CommonData() const { return FCommonData; }

    void AlignLabel();
    void UpdateAlignment();
    // Its label is being freed (by the bound label or with the control that
    // owns it): the bound label forgets it and counts as inactive, without
    // running SetActive.
    void LabelDestroyed(TqEditLabel* Label);

private:
    TControl* FControl;
    TqCommonData* FCommonData;
    int FMaxWidth = 0;
    String FCaption;
    TqCaptionLayout FLayout = sclLeft;
    std::unique_ptr<TFont> FFont;
    int FIndent = 0;
    bool FActive = false;
    TqEditLabel* FLabel = nullptr;   // a component owned by the control, freed here
};
