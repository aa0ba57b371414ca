// TqLabelFX with its shadow and text-colour options.
#include "skin/windows/qLabelFX.h"

#include <algorithm>

#include "skin/behaviour/qSkinManager.h"

TqShadow::TqShadow(TControl* AOwner) : FOwner(AOwner) {}

void TqShadow::Changed()
{
    if (FOwner != nullptr)
        FOwner->Invalidate();
}

void TqShadow::SetMode(TqShadowMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    Changed();
}

void TqShadow::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    UseColor(Value);
    Changed();
}

void TqShadow::SetBlurCount(int Value)
{
    if (Value == FBlurCount)
        return;
    FBlurCount = Value;
    Changed();
}

void TqShadow::SetDistance(int Value)
{
    if (Value == FDistance)
        return;
    FDistance = Value;
    Changed();
}

void TqShadow::UseColor(TColor Value)
{
    FColorInUse = static_cast<TColor>(ColorToRGB(Value));
}

void TqKind::SetKindType(TqKindType Value)
{
    if (Value == FKindType)
        return;
    FKindType = Value;
    FOwner->Invalidate();
}

void TqKind::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    FOwner->Invalidate();
}

TqLabelFX::TqLabelFX(TComponent* AOwner)
    : TqCustomLabel(AOwner), FShadow(std::make_unique<TqShadow>(this)), FKind(std::make_unique<TqKind>(this)),
      FMask(std::make_unique<TBitmap>())
{
}

TqLabelFX::~TqLabelFX() = default;

void TqLabelFX::ShadowValues(TColor& Color, int& BlurCount, int& Distance)
{
    Color = FShadow->Color();
    BlurCount = FShadow->BlurCount();
    Distance = FShadow->Distance();
    if (FShadow->Mode() != smSkin1)
        return;
    // The skin's label shadow, unless it has none (blur -1).
    if (TqSkinManager* manager = LoadedSkinManager(); manager != nullptr && manager->Skin().Header.Shadow1Blur != -1) {
        const TqSkinData& skin = manager->Skin().Header;
        Color = skin.Shadow1Color;
        BlurCount = skin.Shadow1Blur;
        Distance = skin.Shadow1Offset;
    }
    if (Color != clNone)
        FShadow->UseColor(Color);
}

TColor TqLabelFX::TextColor()
{
    switch (FKind->KindType()) {
    case ktStandard: return static_cast<TColor>(ColorToRGB(Color()));
    case ktCustom: return static_cast<TColor>(ColorToRGB(FKind->Color()));
    case ktSkin: break;
    }
    if (TqSkinManager* manager = LoadedSkinManager()) {
        const int info = manager->Skin().Common.GlobalInfo;
        if (manager->Skin().IsValidSkinIndex(info)) {
            const TColor contour = manager->Skin().Sections[static_cast<std::size_t>(info)].TCLeft;
            if (contour != -1)
                return static_cast<TColor>(ColorToRGB(contour));
        }
    }
    return static_cast<TColor>(ColorToRGB(FKind->Color()));
}

void TqLabelFX::DrawLabelText(TRect& R, UINT Flags)
{
    if (FShadow->Mode() == smNone) {
        TqCustomLabel::DrawLabelText(R, Flags);
        return;
    }
    TColor shadow = clNone;
    int blur = 0;
    int distance = 0;
    ShadowValues(shadow, blur, distance);
    const String text = TextToDraw(Flags);
    Flags = LabelTextFlags(this, Flags);
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    const bool measuring = (Flags & DT_CALCRECT) != 0;
    if (!EffectivelyEnabled()) {
        // Embossed, never blurred: a highlight copy one pixel down and
        // right under the text in the shadow colour.
        TRect shifted = R;
        OffsetRect(&shifted, 1, 1);
        canvas->Font()->SetColor(clBtnHighlight);
        canvas->DrawTextRect(text, shifted, Flags);
        canvas->Font()->SetColor(clBtnShadow);
        canvas->DrawTextRect(text, R, Flags);
        return;
    }
    const TColor color = TextColor();
    const bool hasShadow = shadow != clNone && blur != 0;
    if (!measuring && hasShadow) {
        DrawShadowed(text, R, Flags, color, blur, distance);
        return;
    }
    if (measuring) {
        FMarginTopLeft = 0;
        FMarginRightBottom = 0;
        if (hasShadow)
            ShadowMargins(distance, blur, FMarginTopLeft, FMarginRightBottom);
    }
    const int room = FMarginRightBottom - FMarginTopLeft;
    // Wrapped text is measured in the width left beside the shadow's room,
    // where it is drawn (else every measuring of a sized label would widen
    // it by the room once more).
    if (measuring && (Flags & DT_WORDBREAK) != 0)
        R.right = std::max(R.left, R.right - room);
    canvas->Font()->SetColor(color);
    canvas->DrawTextRect(text, R, Flags);
    if (measuring) {
        // Room for the shadow around the measured text.
        R.right += room;
        R.bottom += room;
    }
}

// The shadow is built anew at every paint over R: the text's shape in
// white on black, blurred, laid over what is under the label (or over its
// Color when opaque), then the text on top.
void TqLabelFX::DrawShadowed(const String& Text, TRect R, UINT Flags, TColor Ink, int BlurCount, int Distance)
{
    TCanvas* canvas = Canvas();
    const int w = RectWidth(R);
    const int h = RectHeight(R);
    // The text moved inwards by the margins found at measuring.
    TRect textRect = R;
    textRect.left -= FMarginTopLeft;
    textRect.top -= FMarginTopLeft;
    textRect.right -= FMarginRightBottom;
    textRect.bottom -= FMarginRightBottom;
    if (w > 0 && h > 0) {
        FMask->SetPixelFormat(TPixelFormat::pf32bit);
        FMask->SetSize(w, h);
        TCanvas* mask = FMask->Canvas();
        mask->Brush()->SetStyle(TBrushStyle::bsSolid);
        mask->Brush()->SetColor(clBlack);
        mask->FillRect(Rect(0, 0, w, h));
        mask->Font()->Assign(canvas->Font());
        mask->Font()->SetColor(clWhite);
        mask->Brush()->SetStyle(TBrushStyle::bsClear);
        // The mask covers R: its origin is R's top-left corner.
        TRect shape = textRect;
        OffsetRect(&shape, Distance - R.left, Distance - R.top);
        mask->DrawTextRect(Text, shape, Flags);
        FBlur.Blur(*FMask, BlurCount);
        if (Transparent())
            BitBlt(mask->Handle(), 0, 0, w, h, canvas->Handle(), R.left, R.top, SRCCOPY);
        ComposeShadow(*FMask, FBlur, FShadow->ColorInUse(), Transparent(), static_cast<TColor>(ColorToRGB(Color())));
        BitBlt(canvas->Handle(), R.left, R.top, w, h, mask->Handle(), 0, 0, SRCCOPY);
    }
    canvas->Font()->SetColor(Ink);
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->DrawTextRect(Text, textRect, Flags);
}
