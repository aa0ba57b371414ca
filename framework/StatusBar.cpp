/*
 * Keeps the common controls' status window in step with a list of panels or with a single simple
 * text. Every panel setter and every change to the panel list calls the bar's UpdateParts.
 * UpdateParts does nothing until the window exists, and CreateWnd calls it once the handle is
 * made, so state set earlier reaches the window then. UpdateParts turns panel widths into right
 * edges and sends each panel's text, with tabs for alignment, or marks the part owner-drawn. The
 * window's draw request comes back as CN_DRAWITEM, and CNDrawItem hands the panel and its
 * rectangle to OnDrawPanel on the bar's canvas.
 */
#include "framework/StatusBar.h"

#include <algorithm>

#include <commctrl.h>

#include "framework/Codepage.h"
#include "framework/CommonControls.h"
#include "framework/Exception.h"
#include "framework/StrUtils.h"

void TStatusPanel::SetText(const String& Value)
{
    FText = Value;
    FBar->UpdateParts();
}

void TStatusPanel::SetWidth(int Value)
{
    FWidth = Value;
    FBar->UpdateParts();
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    FBar->UpdateParts();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    FStyle = Value;
    FBar->UpdateParts();
}

int TStatusPanel::Index() const
{
    // A linear search by pointer over the bar's panel list; the result is -1 when the panel is not
    // in it.
    for (int i = 0; i < FBar->Panels()->Count(); ++i)
        if (FBar->Panels()->Items(i) == this)
            return i;
    return -1;
}

TStatusPanel* TStatusPanels::Add()
{
    // The list owns the panel; the returned pointer stays valid until Delete or Clear destroys it.
    FItems.push_back(std::make_unique<TStatusPanel>(FBar));
    FBar->UpdateParts();
    return FItems.back().get();
}

void TStatusPanels::CheckIndex(int Index) const
{
    // The index is checked as an int before Items converts it to size_t, so a negative index
    // raises EListError instead of becoming a huge unsigned index.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

TStatusPanel* TStatusPanels::Items(int Index) const
{
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

void TStatusPanels::Delete(int Index)
{
    CheckIndex(Index);
    // Erasing destroys the panel, and every later panel moves down one index.
    FItems.erase(FItems.begin() + Index);
    FBar->UpdateParts();
}

void TStatusPanels::Clear()
{
    FItems.clear();
    FBar->UpdateParts();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)), FCanvas(std::make_unique<TCanvas>())
{
    SetParentColor(true);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

// The bar takes the place its Align gives it, not the one the window
// class would choose.
void TStatusBar::CreateParams(TCreateParams& Params)
{
    // Registers the common controls' bar classes, so that the class named below exists when the
    // window is made.
    InitCommonControlClasses(ICC_BAR_CLASSES);
    TWinControl::CreateParams(Params);
    Params.SysClassName = STATUSCLASSNAMEW;
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
}

void TStatusBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // Panels and simple text set before the handle existed were skipped by UpdateParts' early
    // return; they are sent now.
    UpdateParts();
}

void TStatusBar::FontChanged()
{
    TWinControl::FontChanged();
    // With a font height of -16 the bar becomes 16 + 8 = 24 pixels high; any font that gives less
    // keeps the 19 set in the constructor.
    SetHeight(std::max(19, -Font()->Height() + 8));
}

void TStatusBar::SetSimplePanel(bool Value)
{
    FSimplePanel = Value;
    UpdateParts();
}

void TStatusBar::SetSimpleText(const String& Value)
{
    FSimpleText = Value;
    UpdateParts();
}

void TStatusBar::UpdateParts()
{
    if (!HandleAllocated())
        return;
    HWND wnd = Handle();
    // Sent on every update, so turning SimplePanel off brings back the multipart layout.
    SendMessageW(wnd, SB_SIMPLE, FSimplePanel ? TRUE : FALSE, 0);
    if (FSimplePanel) {
        SendMessageW(wnd, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(StrToWide(FSimpleText).c_str()));
        return;
    }
    // Right edges; the last part reaches the end of the bar.
    std::vector<int> edges;
    // Widths 50, 80 and 60 give edges 50, 130 and -1, so the last panel's own width is never used.
    int right = 0;
    for (int i = 0; i < FPanels->Count(); ++i) {
        right += FPanels->Items(i)->Width();
        edges.push_back(i + 1 == FPanels->Count() ? -1 : right);
    }
    // With no panels, one part spans the whole bar, so the window still has a part 0.
    if (edges.empty())
        edges.push_back(-1);
    SendMessageW(wnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < FPanels->Count(); ++i) {
        TStatusPanel* panel = FPanels->Items(i);
        if (panel->Style() == psOwnerDraw) {
            // The window asks the parent to draw the part (WM_DRAWITEM,
            // reflected back here); the data is the panel's index.
            SendMessageW(wnd, SB_SETTEXTW, static_cast<WPARAM>(i) | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            continue;
        }
        // The window centres the text after one tab and right-aligns it
        // after two.
        const WideString align = panel->Alignment() == taCenter ? L"\t" : panel->Alignment() == taRightJustify ? L"\t\t" : L"";
        const WideString text = align + StrToWide(panel->Text());
        SendMessageW(wnd, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void TStatusBar::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_DRAWITEM)
        CNDrawItem(Message);
    else
        TWinControl::WndProc(Message);
}

void TStatusBar::CNDrawItem(TMessage& Message)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    const int index = static_cast<int>(item->itemID);
    // Set before the early return, so the message counts as handled even when nothing is drawn.
    Message.Result = 1;
    // itemID is the part index. It is checked against the panel list, which does not match the
    // window's parts in simple mode.
    if (!OnDrawPanel || FSimplePanel || index < 0 || index >= FPanels->Count())
        return;
    FCanvas->SetHandle(item->hDC);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    // The catch unbinds the canvas when the handler throws, so in both paths the canvas holds the
    // DC only while OnDrawPanel runs.
    try {
        OnDrawPanel(this, FPanels->Items(index), item->rcItem);
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
}

String TStatusBar::PartText(int Part)
{
    HWND wnd = Handle();
    // The length is in the low word of the answer. The buffer is one wider for the terminating
    // null that SB_GETTEXTW writes, and is then cut back to the length.
    const auto length = LOWORD(SendMessageW(wnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(Part), 0));
    WideString text(length + 1u, L'\0');
    SendMessageW(wnd, SB_GETTEXTW, static_cast<WPARAM>(Part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return WideToStr(text);
}
