#pragma once
// Labels: text painted by the framework on its parent (no window). AutoSize
// fits the bounds to the text; a disabled label (or one on a disabled
// parent) is painted greyed, or in the one colour DisabledTextColor gives
// when set. Measuring and drawing go through one text step
// (DrawLabelText), so that a label drawing its text otherwise (with a
// shadow, say) is measured as it draws.

#include <functional>

#include "framework/GraphicControl.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Leaves the parent's background showing behind the text.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // "&" marks the next character as the accelerator (underlined).
    bool ShowAccelChar = true;
    // When set, a disabled label draws its text once in the colour this
    // gives (asked at each paint), instead of greyed with a highlight copy.
    std::function<TColor()> DisabledTextColor;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;
    // Sets the bounds to the size of the text when AutoSize holds.
    void AdjustBounds();
    // The text step, on Canvas(): draws the caption into R with the DrawText
    // flags Flags, or with DT_CALCRECT measures it, R receiving the size (an
    // empty caption measures as one blank, so it keeps one line's height).
    virtual void DrawLabelText(TRect& R, UINT Flags);
    // The caption as the text step draws or measures it with Flags.
    String TextToDraw(UINT Flags) const;
    // DrawText flags of the alignment, word wrap and accelerator settings.
    UINT DrawFlags() const;

private:
    void DrawCaption(TCanvas* Canvas, const String& Text, TRect R, UINT Flags, TColor Color);

    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
    // The font of the last measurement, while AdjustBounds's last call
    // measured: a font change that leaves it as it was (a colour) keeps the
    // bounds without measuring again.
    LOGFONTW FMeasuredFont{};
    bool FMeasured = false;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};
