// The published title buttons and title icon of a skinned form's provider.
#include "skin/windows/qTitleButtons.h"

#include "skin/windows/qProviderSite.h"

// Each item starts with its own empty glyph bitmap and a fixed default name; the item holds the
// bitmap through a unique_ptr, so the bitmap lives as long as the item does.
TqTitleButton::TqTitleButton(TCollection* Collection)
    : TCollectionItem(Collection), FGlyph(std::make_unique<TBitmap>())
{
    FName = "TqTitleButton";
}

void TqTitleButton::SetGlyph(const TBitmap* Value)
{
    // The owned bitmap stays in place: Value's picture is assigned into it rather than the item
    // keeping Value's pointer.
    FGlyph->Assign(Value);
}

void TqTitleButton::SetName(const String& Value)
{
    if (Value != FName)
        FName = Value;
}

// The provider site is passed on as the collection's owner and is also kept in FProvider, which
// Provider() returns.
TqTitleButtons::TqTitleButtons(TqProviderSite* AOwner) : TOwnedCollection<TqTitleButton>(AOwner), FProvider(AOwner) {}

TqTitleIcon::TqTitleIcon() : FGlyph(std::make_unique<TBitmap>()) {}

void TqTitleIcon::SetGlyph(const TBitmap* Value)
{
    FGlyph->Assign(Value);
}
