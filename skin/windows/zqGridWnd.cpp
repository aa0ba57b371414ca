/*
 * Extends the edit family's skinning to grids whose colours are published properties reached by
 * name: they are saved at skinning, set from the window's section, the manager's global colours
 * and the info section, and written back on restore. Each reader returns clSkinTransparent for a
 * missing property and each writer skips that value, so a property a grid lacks is neither read
 * nor written across the save, apply and restore cycle. While both bars are skinned, the window
 * procedure suppresses erasing, adjusts a data-aware grid's vertical thumb position, prints the
 * client through a WM_PAINT of its own, and refreshes the bars after each paint.
 */
#include "skin/windows/zqGridWnd.h"

#include "framework/Collection.h"
#include "framework/ControlMessages.h"
#include "framework/Grids.h"
#include "framework/PublishedProps.h"
#include "skin/behaviour/qSkinManager.h"

namespace {

// The colour of the font held by an object property, or "none".
TColor FontColorOf(TObject* Obj, const char* Name)
{
    // clSkinTransparent comes back both for an absent property and for one that holds no font
    // object; a colour saved that way makes the later restore skip it.
    auto* font = dynamic_cast<TFont*>(GetObjectPropByName(Obj, Name));
    return font != nullptr ? font->Color() : clSkinTransparent;
}

void SetFontColorOf(TObject* Obj, const char* Name, TColor Color)
{
    // Nothing is written for clSkinTransparent, so a colour saved from a missing font never
    // reaches the grid.
    if (auto* font = dynamic_cast<TFont*>(GetObjectPropByName(Obj, Name)); font != nullptr && Color != clSkinTransparent)
        font->SetColor(Color);
}

// An absent property reads as clSkinTransparent; a present one's ordinal value is taken as a
// TColor unchanged.
TColor OrdColor(TObject* Obj, const char* Name)
{
    return HasPropByName(Obj, Name) ? static_cast<TColor>(GetOrdPropByName(Obj, Name)) : clSkinTransparent;
}

// The property's existence is not checked here: callers either test HasPropByName first or pass a
// value OrdColor saved as clSkinTransparent when the property was missing.
void SetOrdColor(TObject* Obj, const char* Name, TColor Color)
{
    if (Color != clSkinTransparent)
        SetOrdPropByName(Obj, Name, static_cast<Int64>(Color));
}

// The exact class name is compared, so a class derived from that one is not matched.
bool IsProDataGrid(const TObject* Obj) { return Obj != nullptr && Obj->ClassName() == "TDBProGrid"; }

// Each item of the grid's "Columns" collection.
template <class Action>
void ForEachColumn(TObject* Grid, Action Act)
{
    // A grid without a Columns property, or whose value is not a collection, gets no per-column
    // work.
    auto* columns = dynamic_cast<TCollection*>(GetObjectPropByName(Grid, "Columns"));
    if (columns == nullptr)
        return;
    for (int i = 0; i < columns->Count(); ++i)
        Act(columns->Items(i));
}

}   // namespace

// nullptr without common data, which stops every grid step below.
TObject* TzqGridWnd::Grid() const { return SkinData != nullptr ? SkinData->OwnerControl : nullptr; }

// Having a DataSource property at all makes the grid data-aware, whatever that property holds.
bool TzqGridWnd::DataAware() const { return Grid() != nullptr && HasPropByName(Grid(), "DataSource"); }

void TzqGridWnd::SaveOriginalColors()
{
    TzqEditWnd::SaveOriginalColors();
    TObject* grid = Grid();
    if (grid == nullptr)
        return;
    SavedFixedColor = OrdColor(grid, "FixedColor");
    // The title font comes from FixedFont for the name-matched class and from TitleFont otherwise;
    // the restore makes the same choice, so the one saved colour goes back where it was read.
    SavedTitleFontColor = FontColorOf(grid, IsProDataGrid(grid) ? "FixedFont" : "TitleFont");
    SavedFooterColor = OrdColor(grid, "FooterColor");
    SavedFooterCellColor = OrdColor(grid, "FooterCellColor");
    SavedTitleColor = OrdColor(grid, "TitleColor");
    SavedIndicatorIconColor = OrdColor(grid, "IndicatorIconColor");
}

void TzqGridWnd::ApplySkinColors()
{
    TzqEditWnd::ApplySkinColors();
    TObject* grid = Grid();
    TqSkinManager* manager = SkinData->SkinManager();
    if (grid == nullptr || manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex))
        return;
    // The window's own section: its colours go to the columns and to the indicator icon.
    const TqGeneralData& section = manager->Skin().Sections[SkinData->SkinIndex];
    const TColor global = manager->GetGlobalColor();
    const TColor globalFont = manager->GetGlobalFontColor();
    if (HasPropByName(grid, "FixedColor"))
        SetOrdColor(grid, "FixedColor", global);
    SetFontColorOf(grid, "TitleFont", globalFont);
    if (IsProDataGrid(grid)) {
        SetFontColorOf(grid, "FixedFont", globalFont);
        // For each column: header font in the global font colour, cell font in the section's hot
        // font colour, cell background in the section's colour.
        ForEachColumn(grid, [&](TObject* Column) {
            SetFontColorOf(Column, "HeaderFont", globalFont);
            SetFontColorOf(Column, "Font", section.HotFontColor);
            SetOrdColor(Column, "Color", section.Color);
        });
    }
    // The footer and title colours come from the section at the skin's GlobalInfo index; an
    // invalid index falls back to the global colour.
    const int info = manager->Skin().Common.GlobalInfo;
    const TColor infoColor = manager->IsValidSkinIndex(info) ? manager->Skin().Sections[info].Color : global;
    for (const char* name : {"FooterColor", "FooterCellColor", "TitleColor"})
        if (HasPropByName(grid, name))
            SetOrdColor(grid, name, infoColor);
    if (HasPropByName(grid, "IndicatorIconColor"))
        SetOrdColor(grid, "IndicatorIconColor", section.FontColor);
}

void TzqGridWnd::RestoreOriginalColors()
{
    TzqEditWnd::RestoreOriginalColors();
    TObject* grid = Grid();
    // Nothing is written back while the owner control is being destroyed.
    if (grid == nullptr || SkinData->OwnerControl->IsDestroying())
        return;
    SetOrdColor(grid, "FixedColor", SavedFixedColor);
    SetFontColorOf(grid, IsProDataGrid(grid) ? "FixedFont" : "TitleFont", SavedTitleFontColor);
    SetOrdColor(grid, "FooterColor", SavedFooterColor);
    SetOrdColor(grid, "FooterCellColor", SavedFooterCellColor);
    SetOrdColor(grid, "TitleColor", SavedTitleColor);
    SetOrdColor(grid, "IndicatorIconColor", SavedIndicatorIconColor);
    // Every column receives the same values: the saved title font colour for its header, and the
    // edit layer's SavedFontColor and SavedColor for its font and background.
    if (IsProDataGrid(grid))
        ForEachColumn(grid, [&](TObject* Column) {
            SetFontColorOf(Column, "HeaderFont", SavedTitleFontColor);
            SetFontColorOf(Column, "Font", SavedFontColor);
            SetOrdColor(Column, "Color", SavedColor);
        });
}

void TzqGridWnd::WriteThumbBack(const TMessage& Message)
{
    // Only the thumb codes act. With a track position of 40, SB_THUMBPOSITION sets the bar's
    // position to 41 and SB_THUMBTRACK sets it to 40, without a redraw; this runs before the
    // message reaches the layers below.
    const int code = LOWORD(Message.WParam);
    if (code != SB_THUMBPOSITION && code != SB_THUMBTRACK)
        return;
    // SIF_ALL fetches nTrackPos with the rest; only the position is written back, through SIF_POS.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(WndHandle, SB_VERT, &info);
    info.fMask = SIF_POS;
    info.nPos = code == SB_THUMBPOSITION ? info.nTrackPos + 1 : info.nTrackPos;
    SetScrollInfo(WndHandle, SB_VERT, &info, FALSE);
}

void TzqGridWnd::PrintClient(TMessage& Message)
{
    // The edit layer's WM_PRINT draws the frame and bars first; the grid's client then comes from
    // a WM_PAINT carrying the DC in wParam, its origin moved by FrameLeft in both directions and
    // clipped to ClientPart, so the cells land inside the frame.
    TzqEditWnd::SubclassWndProc(Message);
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, FrameLeft, FrameLeft, nullptr);
    const TPoint client = ClientPart();
    IntersectClipRect(dc, 0, 0, client.x, client.y);
    SendMessageW(WndHandle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

void TzqGridWnd::ResetScrollBars()
{
    // Setting ssNone and then the former style makes the grid set up its scroll bars anew; a
    // window whose owner is not a TCustomGrid is left as it is.
    if (auto* grid = dynamic_cast<TCustomGrid*>(SkinData->OwnerControl); grid != nullptr) {
        const TScrollStyle bars = grid->ScrollBars();
        grid->SetScrollBars(ssNone);
        grid->SetScrollBars(bars);
    }
}

void TzqGridWnd::SubclassWndProc(TMessage& Message)
{
    // Without both bars, or with unskinned bars, the edit family handles every message.
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        TzqEditWnd::SubclassWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    // Result 1 reports the background as erased, so nothing is erased before the paint.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_NCPAINT:
        if (IsWindowVisible(WndHandle))
            SkinData->Updating = false;
        break;
    case WM_VSCROLL:
        // The thumb position is adjusted before the scroll message is passed on.
        if (DataAware())
            WriteThumbBack(Message);
        break;
    case WM_PRINT:
        // Only a WM_PRINT carrying a DC goes through PrintClient; a zero wParam falls through to
        // the edit layer.
        if (Message.WParam != 0) {
            PrintClient(Message);
            return;
        }
        break;
    default: break;
    }
    TzqEditWnd::SubclassWndProc(Message);
    // After the layers below, a paint refreshes the skinned bars, and a position change of a
    // visible grid sends WM_NCPAINT with wParam 1 so the frame is drawn for the new geometry.
    if (Message.Msg == WM_PAINT)
        RefreshScrollBars(this, true);
    else if (Message.Msg == WM_WINDOWPOSCHANGED && IsWindowVisible(WndHandle))
        SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
}

bool TzqGridWnd::AnswerSkinRemoved(TqSkinCommand& C)
{
    // A command from another manager goes straight to the edit layer; from the own manager, the
    // bars are reset after the edit layer has answered, and its answer is returned.
    if (!C.From(Manager))
        return TzqEditWnd::AnswerSkinRemoved(C);
    const bool answered = TzqEditWnd::AnswerSkinRemoved(C);
    ResetScrollBars();
    return answered;
}

bool TzqGridEhWnd::AnswerSkinRemoved(TqSkinCommand& C)
{
    if (!C.From(Manager))
        return TzqGridWnd::AnswerSkinRemoved(C);
    // Same order as the base, then CM_RECREATEWND to the owner control, so the window is made anew
    // after its bars were reset.
    const bool answered = TzqGridWnd::AnswerSkinRemoved(C);
    if (SkinData->OwnerControl != nullptr)
        SkinData->OwnerControl->Perform(CM_RECREATEWND, 0, 0);
    return answered;
}
