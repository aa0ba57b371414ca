/*
 * Paints a caption onto its parent's canvas through one text step, DrawLabelText, which both
 * measures (with DT_CALCRECT) and draws. Setters that can change the text's size call
 * AdjustBounds, which resizes the label to the measured text when AutoSize holds, and the others
 * only call Invalidate. When no paint is in progress, measuring lends the canvas a screen DC for
 * the duration of the call.
 */
#include "framework/Label.h"

#include <cstring>

#include "framework/Codepage.h"
#include "framework/WinControl.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetParentColor(true);
    // The size the label keeps until AdjustBounds first measures it.
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    // Without csOpaque the parent paints its background behind the label first.
    if (Value)
        ControlStyle &= ~static_cast<unsigned>(csOpaque);
    else
        ControlStyle |= csOpaque;
    Invalidate();
}

void TCustomLabel::TextChanged()
{
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::FontChanged()
{
    const LOGFONTW font = Font()->LogFont();
    // LOGFONTW carries no colour, so a colour-only font change matches the last measurement and
    // skips measuring again.
    if (!FMeasured || std::memcmp(&font, &FMeasuredFont, sizeof font) != 0)
        AdjustBounds();
    Invalidate();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

UINT TCustomLabel::DrawFlags() const
{
    UINT flags = DT_EXPANDTABS;
    flags |= FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    if (FWordWrap)
        flags |= DT_WORDBREAK;
    if (!ShowAccelChar)
        flags |= DT_NOPREFIX;
    return flags;
}

// Measures with the text step, on the canvas of a paint in progress or on
// a screen DC.
void TCustomLabel::AdjustBounds()
{
    FMeasured = false;
    // Skipped while loading; Loaded measures again once all properties are set.
    if (!FAutoSize || IsLoading())
        return;
    TCanvas* canvas = Canvas();
    HDC screen = nullptr;
    if (!canvas->HandleAllocated()) {
        screen = GetDC(nullptr);
        // The canvas gets the label's font here, since a borrowed screen DC carries none.
        canvas->SetHandle(screen);
        canvas->Font()->Assign(Font());
    }
    // Without word wrap a zero width lets DT_CALCRECT widen the rectangle to the text; with it the
    // current width is kept and only the height grows.
    TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
    try {
        DrawLabelText(r, DrawFlags() | DT_CALCRECT);
    } catch (...) {
        // The screen DC is detached and released before the exception goes on, just as on the
        // normal path below.
        if (screen != nullptr) {
            canvas->SetHandle(nullptr);
            ReleaseDC(nullptr, screen);
        }
        throw;
    }
    if (screen != nullptr) {
        canvas->SetHandle(nullptr);
        ReleaseDC(nullptr, screen);
    }
    FMeasuredFont = Font()->LogFont();
    FMeasured = true;
    int left = Left();
    // Keeps the right edge in place: left 10, width 100 and text 60 wide give a new left of 50.
    if (FAlignment == taRightJustify && !FWordWrap)
        left += Width() - RectWidth(r);
    SetBounds(left, Top(), RectWidth(r), RectHeight(r));
}

String TCustomLabel::TextToDraw(UINT Flags) const
{
    String text = Caption();
    // A lone "&" is consumed as an accelerator marker, so like an empty caption it is measured as
    // one blank and keeps one line's height.
    if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (ShowAccelChar && text == "&")))
        text += ' ';
    return text;
}

void TCustomLabel::DrawCaption(TCanvas* Canvas, const String& Text, TRect R, UINT Flags, TColor Color)
{
    Canvas->Font()->SetColor(Color);
    Canvas->DrawTextRect(Text, R, Flags);
}

void TCustomLabel::DrawLabelText(TRect& R, UINT Flags)
{
    TCanvas* canvas = Canvas();
    const String text = TextToDraw(Flags);
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // Measuring always takes the single plain pass, so being disabled never changes the measured
    // size.
    if (EffectivelyEnabled() || (Flags & DT_CALCRECT) != 0) {
        canvas->DrawTextRect(text, R, Flags);
        return;
    }
    if (DisabledTextColor) {
        DrawCaption(canvas, text, R, Flags, DisabledTextColor());
        return;
    }
    // Greyed: a highlight copy one pixel down and right under the shadow.
    TRect shifted = R;
    OffsetRect(&shifted, 1, 1);
    DrawCaption(canvas, text, shifted, Flags, clBtnHighlight);
    DrawCaption(canvas, text, R, Flags, clBtnShadow);
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    if (!FTransparent) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas->FillRect(client);
    }
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect r = client;
    if (FLayout != tlTop) {
        TRect measured = client;
        DrawLabelText(measured, DrawFlags() | DT_CALCRECT);
        // With a client 30 high and text 14 high the offset is 16: tlBottom moves the text down 16
        // and tlCenter 8.
        const int offset = RectHeight(client) - RectHeight(measured);
        r.top += FLayout == tlBottom ? offset : offset / 2;
    }
    DrawLabelText(r, DrawFlags());
}
