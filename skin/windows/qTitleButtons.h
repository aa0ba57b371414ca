#pragma once
// What a skinned form's provider publishes of its title bar: the user's title
// buttons (a collection) and the title icon; and the codes of the title
// buttons with the state of one button, which the title button bar and the
// MDI support share.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Collection.h"
#include "framework/Control.h"
#include "framework/Messages.h"

class TqProviderSite;

// Codes of the title buttons: the hit-test results and the provider's hot code.
enum : int {
    tbcNone = 0,
    tbcCaption = HTCAPTION,
    tbcSysMenu = HTSYSMENU,
    tbcMinimize = HTMINBUTTON,
    tbcMaximize = HTMAXBUTTON,
    tbcClose = HTCLOSE,
    tbcHelp = HTHELP,
    tbcMdiClose = 101,
    tbcMdiRestore = 102,
    tbcMdiMinimize = 103,
    tbcUserFirst = 1000,
};

// The state of one title button: 0 normal, 1 hot, 2 pressed; its skin mask
// and its place in window coordinates (the frame cache's space).
struct TqButtonRecord {
    int State = 0;
    int MaskIndex = -1;
    TRect Rect{};
};

class TqTitleButton : public TCollectionItem {
public:
    explicit TqTitleButton(TCollection* Collection);

    bool Enabled = true;
    bool UseSkinData = true;
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    const String& Name() const { return FName; }
    void SetName(const String& Value);
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    TqButtonRecord Data;

private:
    std::unique_ptr<TBitmap> FGlyph;
    String FName;
};

class TqTitleButtons : public TOwnedCollection<TqTitleButton> {
public:
    explicit TqTitleButtons(TqProviderSite* AOwner);
    TqProviderSite* Provider() const { return FProvider; }

private:
    TqProviderSite* FProvider;
};

class TqTitleIcon : public TPersistent {
public:
    TqTitleIcon();
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value);
    int Width = 0;
    int Height = 0;

private:
    std::unique_ptr<TBitmap> FGlyph;
};
