// TqBoundLabel: the caption label beside a skinned control.
#include "skin/windows/qBoundLabel.h"

#include <algorithm>

#include "framework/WinControl.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/windows/qEditLabel.h"

// FFont is the font kept while no label exists; SetActive hands it to each new label, and SetFont
// writes into it until then.
TqBoundLabel::TqBoundLabel(TControl* AOwner, TqCommonData* AData)
    : FControl(AOwner), FCommonData(AData), FFont(std::make_unique<TFont>())
{
}

TqBoundLabel::~TqBoundLabel()
{
    // Deactivating here frees any label still held, so the label does not outlive this object.
    SetActive(false);
}

void TqBoundLabel::SetActive(bool Value)
{
    // Setting the same value again does nothing, so a second SetActive(true) never builds a second
    // label.
    if (Value == FActive)
        return;
    FActive = Value;
    if (!Value) {
        // Owned by the control as a component, freed here.
        std::unique_ptr<TqEditLabel> label(FLabel);
        // FLabel is cleared before the unique_ptr frees the label at the return, so a
        // LabelDestroyed call made while it is freed finds no match and changes nothing.
        FLabel = nullptr;
        return;
    }
    auto label = std::make_unique<TqEditLabel>(FControl, this);
    label->SetVisible(false);
    // The label sits in the control's parent, not in the control; focus goes to the control only
    // when it is a TWinControl, otherwise dynamic_cast leaves it null.
    label->SetParent(FControl->Parent());
    label->FocusControl = dynamic_cast<TWinControl*>(FControl);
    label->SetFont(FFont.get());
    // Ownership is released only after the setup calls, so a throw before this point still frees
    // the half-built label.
    FLabel = label.release();
    // UpdateAlignment returns at once on a null FLabel, so it has to run after FLabel is set.
    UpdateAlignment();
    // For a control named "Combo1" the label becomes "Combo1Label"; an unnamed control gives an
    // unnamed label.
    FLabel->SetName(FControl->Name().empty() ? String() : FControl->Name() + "Label");
    if (FCaption.empty())
        FCaption = FControl->Name();
    FLabel->SetCaption(FCaption);
    FLabel->SetVisible(FControl->Visible() || FLabel->IsDesigning());
    FLabel->SetEnabled(FControl->Enabled());
    // AlignLabel skips a hidden label, so it runs only after the visibility has been set.
    AlignLabel();
}

void TqBoundLabel::LabelDestroyed(TqEditLabel* Label)
{
    if (Label != FLabel)
        return;
    FLabel = nullptr;
    // FActive is cleared directly, so a later SetActive(true) is not taken as a repeat and builds
    // a new label.
    FActive = false;
}

void TqBoundLabel::SetCaption(const String& Value)
{
    // The value is kept even while inactive; SetActive passes it to the next label it builds.
    FCaption = Value;
    if (FLabel != nullptr)
        FLabel->SetCaption(Value);
    if (FActive)
        AlignLabel();
}

void TqBoundLabel::SetIndent(int Value)
{
    FIndent = Value;
    if (FActive)
        AlignLabel();
}

void TqBoundLabel::SetMaxWidth(int Value)
{
    FMaxWidth = Value;
    if (FActive)
        AlignLabel();
}

void TqBoundLabel::SetLayout(TqCaptionLayout Value)
{
    FLayout = Value;
    // This runs even while inactive; with no label it simply returns.
    UpdateAlignment();
    if (FActive)
        AlignLabel();
}

TFont* TqBoundLabel::Font() const
{
    return FLabel != nullptr ? FLabel->Font() : FFont.get();
}

void TqBoundLabel::SetFont(const TFont* Value)
{
    if (FLabel != nullptr) {
        // With ParentFont off, the assigned font stays instead of following the parent's.
        FLabel->SetParentFont(false);
        FLabel->SetFont(Value);
    } else {
        FFont->Assign(Value);
    }
    AlignLabel();
}

bool TqBoundLabel::UseSkinColor() const
{
    // With no label this reports true, and SetUseSkinColor drops the value.
    return FLabel == nullptr || FLabel->UseSkinColor;
}

void TqBoundLabel::SetUseSkinColor(bool Value)
{
    if (FLabel != nullptr)
        FLabel->UseSkinColor = Value;
}

void TqBoundLabel::AlignLabel()
{
    if (FLabel == nullptr || !FLabel->Visible())
        return;
    // AutoSize first, so the width and height read next are the caption's own size.
    FLabel->SetAutoSize(true);
    const int w = FLabel->Width();
    const int h = FLabel->Height();
    TControl* c = FControl;
    int left = c->Left();
    // This default top suits every top layout. Example: control top 100, label height 13, indent 2
    // gives top 85.
    int top = c->Top() - h - FIndent;
    switch (FLayout) {
    case sclLeft:
        // Example: control at left 120, top 50, height 21, label 40×13, indent 0 gives left 76 and
        // top 50+4−1 = 53.
        left = c->Left() - w - 4 - FIndent;
        top = c->Top() + (c->Height() - h) / 2 - 1;
        break;
    case sclTopLeft: left = c->Left(); break;
    case sclTopCenter: left = c->Left() + (c->Width() - w) / 2; break;
    case sclTopRight: left = c->Left() + c->Width() - w; break;
    }
    FLabel->SetBounds(left, top, w, h);
    // A nonzero FMaxWidth wraps the text at that width, and the label is at least as tall as the
    // control.
    if (FMaxWidth != 0) {
        FLabel->SetAutoSize(false);
        FLabel->SetWidth(FMaxWidth);
        FLabel->SetWordWrap(true);
        FLabel->SetHeight(std::max(FLabel->Height(), c->Height()));
    }
}

void TqBoundLabel::UpdateAlignment()
{
    if (FLabel == nullptr)
        return;
    switch (FLayout) {
    case sclTopLeft: FLabel->SetAlignment(taLeftJustify); break;
    case sclTopCenter: FLabel->SetAlignment(taCenter); break;
    case sclLeft:
    // Left and top-right layouts right-justify, so the text ends at the edge nearest the control.
    case sclTopRight: FLabel->SetAlignment(taRightJustify); break;
    }
}
