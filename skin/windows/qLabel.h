#pragma once
// Skinned labels. Labels have no window, so no window subclass reaches them:
// TqCustomLabel takes the skin's global font colour, can paint a skin
// section behind its text, and draws a disabled caption as a mix of its font
// colour and its parent's background; TqLabel does the colour only while
// UseSkinColor holds. GUI thread only.

#include "framework/Label.h"
#include "skin/behaviour/qSkinCommand.h"

class TqSkinManager;

// The skin command reaches a label after its class's own handling, and the
// label answers none of it: it takes only the default manager's skin
// removal (its colour comes back).
class TqCustomLabel : public TCustomLabel, private TqSkinCommandTarget {
public:
    explicit TqCustomLabel(TComponent* AOwner);

    // The skin section painted behind the text; empty: none.
    const String& SkinSection() const { return FSkinSection; }
    void SetSkinSection(const String& Value);

    // Font after giving it the skin's global font colour (a loaded skin
    // that has one).
    virtual TFont* GetCurrentFont();

protected:
    void Paint() override;
    void DrawLabelText(TRect& R, UINT Flags) override;
    void WndProc(TMessage& Message) override;
    // The default manager's skin was removed.
    virtual void SkinRemoved();
    // Font.Color := the loaded skin's global font colour, when it has one.
    void TakeSkinFontColor();

private:
    void PaintSection();
    bool AnswerSkinRemoved(TqSkinCommand& C) override;
    // The class's own answer stays.
    bool AnswerIsSkinned(TqSkinCommand&) override { return false; }
    bool AnswerGetApplication(TqSkinCommand&) override { return false; }

    String FSkinSection;
};

class TqLabel : public TqCustomLabel {
public:
    explicit TqLabel(TComponent* AOwner) : TqCustomLabel(AOwner) {}

    // The text colour follows the skin's global font colour.
    bool UseSkinColor = true;

    TFont* GetCurrentFont() override;

protected:
    void SkinRemoved() override;
};

// The default manager when it has a skin loaded, else nullptr.
TqSkinManager* LoadedSkinManager();
// The DrawText flags of a label's text step: DT_NOPREFIX without the
// accelerator character, and the control's reading order.
UINT LabelTextFlags(TCustomLabel* Label, UINT Flags);
