#pragma once
// The skinned status bar: the framework's status bar whose every pixel comes
// from a cache bitmap painted from its skin section (background and border,
// each panel framed by the section's panel mask or parted by a divider, the
// texts in the section's font colours, the size grip from the skin; an
// owner-drawn panel is painted by OnDrawPanel on the bar's Canvas, which
// then draws into the cache). With no skin it is the framework's status
// bar. GUI thread only.

#include <memory>

#include "framework/StatusBar.h"
#include "skin/behaviour/qCommonData.h"

class TqStatusBar : public TStatusBar, private TqControlSkinCommands {
public:
    explicit TqStatusBar(TComponent* AOwner);
    ~TqStatusBar() override;

    TqCommonData* SkinData() const { return FSkinData.get(); }
    // The grip in the bottom-right corner (the window class's own grip when
    // not skinned, the skin's grip image when skinned).
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);

    // The skinned paint: the cache (rebuilt when needed) onto DC, or onto
    // the window's client DC when DC is none.
    void PaintSkinned(HDC DC);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    // The skin's handling (WndProc runs it guarded) and the class's own
    // handling below it.
    void SkinWndProc(TMessage& Message);
    void InheritedWndProc(TMessage& Message);

private:
    // What a skin change and the end of an update do to the bar; the
    // common answers of the skin command are the skin state's.
    void SkinLoaded(TMessage& Message) override;
    void SkinRemoved(TMessage& Message) override;
    void SkinRefreshed(TMessage& Message) override;
    void FinishUpdate() override;
    // The bar's picture again, client and frame.
    void RepaintWhole();
    // The framework's handling, then what follows it for a skinned bar.
    void CommonPath(TMessage& Message);
    void PrepareCache();
    void PaintPanels();
    // One panel (none: the simple text) in rectangle P of the cache.
    void PaintPanel(TRect P, const String& Text, bool Last, TStatusPanel* Panel);
    void PaintDivider(TRect P);
    void PaintSizeGrip();
    // The cache onto DC over the whole bar, leaving out the child windows,
    // then the window-less children over it.
    void CopyCache(HDC DC);

    std::unique_ptr<TqCommonData> FSkinData;
    bool FSizeGrip = false;
};
