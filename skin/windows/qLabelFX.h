#pragma once
// The skinned label with a soft shadow: its text drawn over a copy of the
// text's shape moved by a distance and blurred in passes, in a colour taken
// from the label (TqShadow) or from the skin's label shadow, the text itself
// in a colour chosen by TqKind. Measured with the shadow's room around the
// text, so that AutoSize leaves space for it. GUI thread only.

#include <memory>

#include "skin/windows/qLabel.h"
#include "skin/paint/qTextShadow.h"

enum TqShadowMode { smNone, smCustom, smSkin1 };
enum TqKindType { ktStandard, ktCustom, ktSkin };

// The shadow options of a TqLabelFX; a changed value repaints the label.
class TqShadow : public TPersistent {
public:
    explicit TqShadow(TControl* AOwner);

    TqShadowMode Mode() const { return FMode; }
    void SetMode(TqShadowMode Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int BlurCount() const { return FBlurCount; }
    void SetBlurCount(int Value);
    int Distance() const { return FDistance; }
    void SetDistance(int Value);

    // The shadow colour in use, as RGB: the Color set, or in mode smSkin1
    // the colour of the last drawing.
    TColor ColorInUse() const { return FColorInUse; }
    void UseColor(TColor Value);

private:
    void Changed();

    TControl* FOwner;
    TqShadowMode FMode = smSkin1;
    TColor FColor = clBlack;
    int FBlurCount = 4;
    int FDistance = 1;
    TColor FColorInUse = clBlack;
};

// The text colour options of a TqLabelFX; a changed value repaints the label.
class TqKind : public TPersistent {
public:
    explicit TqKind(TControl* AOwner) : FOwner(AOwner) {}

    TqKindType KindType() const { return FKindType; }
    void SetKindType(TqKindType Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

private:
    TControl* FOwner;
    TqKindType FKindType = ktSkin;
    TColor FColor = static_cast<TColor>(0xFFFFFF);
};

class TqLabelFX : public TqCustomLabel {
public:
    explicit TqLabelFX(TComponent* AOwner);
    ~TqLabelFX() override;

    TqShadow* Shadow() const { return FShadow.get(); }
    TqKind* Kind() const { return FKind.get(); }

    // The shadow's room found by the last measuring: top-left (at most 0)
    // and right-bottom (at least 0).
    int MarginTopLeft() const { return FMarginTopLeft; }
    int MarginRightBottom() const { return FMarginRightBottom; }
    // The blur buffer's store, in bytes.
    std::size_t BlurBufferSize() const { return FBlur.Allocated(); }

protected:
    void DrawLabelText(TRect& R, UINT Flags) override;

private:
    // Colour (clNone or RGB), blur passes and distance of the shadow now.
    void ShadowValues(TColor& Color, int& BlurCount, int& Distance);
    TColor TextColor();
    void DrawShadowed(const String& Text, TRect R, UINT Flags, TColor Ink, int BlurCount, int Distance);

    std::unique_ptr<TqShadow> FShadow;
    std::unique_ptr<TqKind> FKind;
    std::unique_ptr<TBitmap> FMask;
    TqBlurBuffer FBlur;
    int FMarginTopLeft = 0;
    int FMarginRightBottom = 0;
};
