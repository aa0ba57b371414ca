/*
 * Creates the HTML export settings with their own column width list, and copies another settings
 * object's values into them.
 */
#include "grid/core/HTMLSettings.h"

#include "grid/core/ProObj.h"

THTMLSettings::THTMLSettings() : FColWidths(std::make_unique<TIntList>(0, 0)) {}

// Defined here, where TIntList is a complete type, so the unique_ptr can delete the width list.
THTMLSettings::~THTMLSettings() = default;

void THTMLSettings::Assign(const TPersistent* Source)
{
    // A source of any other type leaves every value as it was.
    auto* S = dynamic_cast<const THTMLSettings*>(Source);
    if (!S)
        return;
    BorderSize = S->BorderSize;
    CellSpacing = S->CellSpacing;
    CellPadding = S->CellPadding;
    SaveColor = S->SaveColor;
    SaveFonts = S->SaveFonts;
    FooterFile = S->FooterFile;
    HeaderFile = S->HeaderFile;
    TableStyle = S->TableStyle;
    PrefixTag = S->PrefixTag;
    SuffixTag = S->SuffixTag;
    Width = S->Width;
    XHTML = S->XHTML;
    ConvertSpecialChars = S->ConvertSpecialChars;
    AutoPreview = S->AutoPreview;
    NonBreakingText = S->NonBreakingText;
}
