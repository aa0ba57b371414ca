#pragma once
// Skinned combo boxes: the frame from the cache, the drop-down button from
// the COMBOBTN section with the COMBOBOX glyph, the shown text for
// pictures, a subclass of the drop-down list made when the list first asks
// for its colours, and a disabled box's text (of its edit, or a drop-down
// list's own) in the skin's disabled colour.

#include <cstdint>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/WindowHooks.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqGdiCache.h"
#include "skin/windows/zqPictureKey.h"

class TzqComboBoxWnd : public TzqEditWnd {
public:
    void SubclassWndProc(TMessage& Message) override;

    HWND ListWnd = nullptr;
    TzqMainWndPtr<TzqComboListWnd> ListSubclass;

    // The drop-down button in window coordinates (empty for a simple combo).
    TRect ButtonRect();
    // 2 while the list is shown, 1 when active or hovered, else 0.
    int ButtonState();
    // The brushes answered to WM_CTLCOLORLISTBOX so far (one per colour).
    int ListBrushCount() const { return FListBrushes.Count(); }
    // The pictures the drop-down button was last built in (nullptr before
    // its first build): the button's part, and the copy of the cache it
    // was drawn over.
    TBitmap* ButtonPicture() const { return FButtonPicture.get(); }
    TBitmap* ButtonWork() const { return FButtonWork.get(); }

protected:
    // Called by the family's virtual constructor (through the base).
    void Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
               TqCommonData* ASkinData) override;
    // The drop-down button shows the hover look. The skin command reaches
    // the family's handlers only while the bars are skinned.
    bool HasHoverLook() const override { return true; }
    void RepaintHoverLook() override { RepaintButton(); }

private:
    bool IsSimple();
    void PaintButton(HDC DC);
    void BuildButtonPicture(TBitmap* Cache, const TRect& R, int State);
    void RepaintButton();
    void BuildSimpleCache();
    void PaintShownText();
    void Paint(TMessage& Message);
    void Print(TMessage& Message);
    void CopyCacheBitmap(HDC DC);
    void ListColors(TMessage& Message);
    // The message of the box's edit (a drop-down box's), in front of its
    // window procedure: disabled under the skin, the edit is painted by
    // PaintDisabledEdit, else as the edit paints itself.
    void EditMessage(HWND Edit, TMessage& Message, const TCallPrevious& Previous);
    // A disabled drop-down list box's text, which the system has just written
    // into DC in its grey, written again in the skin's disabled colour.
    void WriteDisabledListText(HDC DC);

    // Whether the cache must be built again: built for another state, size
    // or background than the present ones (nothing else it shows changes
    // between paints), or told to.
    bool CacheStale();

    TzqBrushCache FListBrushes;
    TzqPictureKey FPicture;
    // The drop-down button as last drawn, the size of the part of its
    // rectangle that lies on the cache, and what it was drawn from: a paint
    // whose inputs are the same copies it as it is, without drawing the
    // section again over a copy of the whole cache.
    std::unique_ptr<TBitmap> FButtonPicture;
    std::uint64_t FButtonInputs = 0;
    // The copy of the cache the button was last drawn over, kept for the
    // next build.
    std::unique_ptr<TBitmap> FButtonWork;
    TWindowHook FEditHook;
};
