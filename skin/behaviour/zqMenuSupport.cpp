/*
 * Holds the global menu painter maker and copies one TzqMenuSupport's menu options into another,
 * leaving other sources to TPersistent's copy.
 */
#include "skin/behaviour/zqMenuSupport.h"

TqMenuPainterMaker MenuPainterMaker = nullptr;

void TzqMenuSupport::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TzqMenuSupport*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    IcoLineSkin = source->IcoLineSkin;
    UseExtraLine = source->UseExtraLine;
    ExtraLineWidth = source->ExtraLineWidth;
    // The font's settings go into this object's own font, which it keeps owning.
    FExtraLineFont->Assign(source->FExtraLineFont.get());
}
