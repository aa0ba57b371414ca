// TqCustomLabel and TqLabel: labels in the skin's colours.
#include "skin/windows/qLabel.h"

#include "framework/WinControl.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/paint/qSkinPaint.h"

namespace {

// Set while a label gives its font the skin's colour: the font-change
// notification that this causes must neither resize nor repaint the label
// (it is being painted).
bool FontUpdating = false;

class TFontUpdate {
public:
    TFontUpdate() { FontUpdating = true; }
    ~TFontUpdate() { FontUpdating = false; }
    TFontUpdate(const TFontUpdate&) = delete;
    TFontUpdate& operator=(const TFontUpdate&) = delete;
};

}   // namespace

TqSkinManager* LoadedSkinManager()
{
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    return manager != nullptr && manager->SkinData().Loaded ? manager : nullptr;
}

UINT LabelTextFlags(TCustomLabel* Label, UINT Flags)
{
    if (!Label->ShowAccelChar)
        Flags |= DT_NOPREFIX;
    return Label->DrawTextBiDiModeFlags(Flags);
}

TqCustomLabel::TqCustomLabel(TComponent* AOwner) : TCustomLabel(AOwner)
{
    SetTransparent(true);
}

void TqCustomLabel::SetSkinSection(const String& Value)
{
    if (Value == FSkinSection)
        return;
    FSkinSection = Value;
    Invalidate();
}

void TqCustomLabel::TakeSkinFontColor()
{
    TqSkinManager* manager = LoadedSkinManager();
    if (manager == nullptr)
        return;
    const TColor color = manager->GetGlobalFontColor();
    if (color != clSkinTransparent)
        Font()->SetColor(color);
}

TFont* TqCustomLabel::GetCurrentFont()
{
    TakeSkinFontColor();
    return Font();
}

TFont* TqLabel::GetCurrentFont()
{
    if (UseSkinColor)
        TakeSkinFontColor();
    return Font();
}

void TqCustomLabel::Paint()
{
    if (!FontUpdating) {
        const TFontUpdate guard;
        TFont* current = GetCurrentFont();
        if (current != Font())
            Font()->Assign(current);
    }
    // The section is the skin's: an error painting it is reported once for
    // the loaded skin, and the label's text is drawn all the same.
    GuardSkinCallback(TqSkinManager::DefaultManager(), [this] { PaintSection(); });
    TCustomLabel::Paint();
}

// The skin section behind the text, over the parent's cached image where
// the section is transparent. The first section of a skin is never painted.
void TqCustomLabel::PaintSection()
{
    if (FSkinSection.empty())
        return;
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    if (manager == nullptr || !manager->Active())
        return;
    const int section = manager->FindSectionIndex(FSkinSection);
    if (section <= 0)
        return;
    ExchangeCache.Ready = false;
    if (Parent() != nullptr)
        SendControlCommand(Parent(), scmGetCache, 0);
    const TCacheInfo parentCache = Parent() != nullptr ? ExchangeCache : TCacheInfo{};
    PaintSectionToDC(section, FSkinSection, parentCache, manager, Canvas()->Handle(), Point(Left(), Top()),
                     Rect(0, 0, Width(), Height()), 0, true);
}

// An enabled label, or any label without a loaded skin, draws as the
// framework's label; a disabled one under a skin in 40 % of its font colour
// over 60 % of its parent's background.
void TqCustomLabel::DrawLabelText(TRect& R, UINT Flags)
{
    if (EffectivelyEnabled() || LoadedSkinManager() == nullptr) {
        TCustomLabel::DrawLabelText(R, Flags);
        return;
    }
    TCanvas* canvas = Canvas();
    const String text = TextToDraw(Flags);
    Flags = LabelTextFlags(this, Flags);
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TColor background = clBtnFace;
    if (Parent() != nullptr) {
        QueryControlColor(Parent());
        background = ExchangeColor;
        ExchangeColor = clSkinTransparent;
    }
    canvas->Font()->SetColor(SkinDisabledTextColor(Font()->Color(), background));
    canvas->DrawTextRect(text, R, Flags);
}

void TqCustomLabel::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_FONTCHANGED && FontUpdating)
        return;
    TCustomLabel::WndProc(Message);
    DispatchSkinCommand(Message, *this);
}

bool TqCustomLabel::AnswerSkinRemoved(TqSkinCommand& C)
{
    if (C.From(TqSkinManager::DefaultManager()))
        SkinRemoved();
    return false;
}

void TqCustomLabel::SkinRemoved()
{
    Font()->SetColor(clWindowText);
}

void TqLabel::SkinRemoved()
{
    if (UseSkinColor)
        Font()->SetColor(clWindowText);
}
