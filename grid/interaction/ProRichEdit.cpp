// The grid's rich-text control over the system's rich edit window.
#include "grid/interaction/ProRichEdit.h"

#include <cstring>

#include <richedit.h>

#include "framework/Codepage.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/InplaceEditors.h"
#include "grid/interaction/GridEditing.h"

namespace {

// The rich edit window class comes with its library, loaded once.
void LoadRichEditLibrary()
{
    // The handle sits in a function-local static, so LoadLibraryW runs at most once per process
    // and the library is never freed; its result is not checked here.
    static const HMODULE Library = LoadLibraryW(L"riched20.dll");
    (void)Library;
}

// Hands the RTF text to EM_STREAMIN in chunks. The cookie is a pair of the source string and the
// count of bytes already handed out, and each call copies at most Count bytes and advances that
// count. Once nothing is left it reports 0 bytes, which ends the stream. For example, 5000 bytes
// with Count 4096 come out as 4096, then 904, then 0.
DWORD CALLBACK StreamInProc(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done)
{
    auto* Source = reinterpret_cast<std::pair<const String*, std::size_t>*>(Cookie);
    const std::size_t Left = Source->first->size() - Source->second;
    const std::size_t N = std::min<std::size_t>(Left, static_cast<std::size_t>(Count));
    std::memcpy(Buffer, Source->first->data() + Source->second, N);
    Source->second += N;
    *Done = static_cast<LONG>(N);
    return 0;
}

// Each EM_STREAMOUT chunk is appended to the String the cookie points at and reported as fully
// taken, so the control keeps streaming until it is done.
DWORD CALLBACK StreamOutProc(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done)
{
    reinterpret_cast<String*>(Cookie)->append(reinterpret_cast<const char*>(Buffer), static_cast<std::size_t>(Count));
    *Done = Count;
    return 0;
}

} // namespace

String CellTextAsRtf(const String& Text)
{
    // rfind from position 0 matches only at the start, so this is a prefix test: text that is
    // already RTF is passed through untouched.
    if (Text.rfind("{\\rtf", 0) == 0)
        return Text;
    String R = "{\\rtf1\\ansi ";
    // Runs over wide characters so that anything outside ASCII can become an RTF Unicode escape;
    // for example "a{b" comes out as "{\rtf1\ansi a\{b}".
    for (wchar_t W : StrToWide(Text)) {
        if (W == L'\\' || W == L'{' || W == L'}') {
            R += '\\';
            R += static_cast<char>(W);
        } else if (W == L'\n') {
            // Each newline becomes a paragraph break, and carriage returns are dropped, so a CRLF
            // pair gives a single break.
            R += "\\par ";
        } else if (W == L'\r') {
        } else if (W < 128) {
            R += static_cast<char>(W);
        } else {
            R += "\\u" + std::to_string(static_cast<short>(W)) + "?";
        }
    }
    return R + "}";
}

TProRichEdit::TProRichEdit(TComponent* AOwner) : TWinControl(AOwner), Grid(EditorGridOf(AOwner))
{
    // Each instance starts hidden and out of the tab order; the editor is placed and shown by the
    // grid's editing code.
    SetVisible(false);
    SetTabStop(false);
}

void TProRichEdit::CreateParams(TCreateParams& Params)
{
    // The library must be loaded before the window is created, because RICHEDIT_CLASSW is
    // registered by it.
    LoadRichEditLibrary();
    TWinControl::CreateParams(Params);
    AddRightToLeftStyles(Params);
    Params.SysClassName = RICHEDIT_CLASSW;
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
    // Both border styles are removed so the control fits flush inside a cell.
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TProRichEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    // Without this mask the control sends no EN_REQUESTRESIZE, EN_SELCHANGE or EN_CHANGE. It is
    // set after every creation because the mask belongs to the window, and RecreateWnd builds a
    // new one.
    SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE | ENM_SELCHANGE | ENM_CHANGE);
}

void TProRichEdit::ResetWindow()
{
    // With no window there is nothing to rebuild; the next Handle() creates it fresh.
    if (HandleAllocated())
        RecreateWnd();
}

void TProRichEdit::LoadRichText(const String& Rtf)
{
    // Source lives on the stack, which works because SendMessageW returns only after every
    // StreamInProc call has run. SF_RTF without SFF_SELECTION replaces the whole content.
    std::pair<const String*, std::size_t> Source{&Rtf, 0};
    EDITSTREAM Stream{};
    Stream.dwCookie = reinterpret_cast<DWORD_PTR>(&Source);
    Stream.pfnCallback = &StreamInProc;
    SendMessageW(Handle(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&Stream));
}

String TProRichEdit::SaveRichText()
{
    String Out;
    EDITSTREAM Stream{};
    Stream.dwCookie = reinterpret_cast<DWORD_PTR>(&Out);
    Stream.pfnCallback = &StreamOutProc;
    SendMessageW(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&Stream));
    return Out;
}

void TProRichEdit::ClearText() { SetWindowTextW(Handle(), L""); }

// The editor grows the row to the height its text asks for, never past the
// grid's bottom edge.
void TProRichEdit::RequestResize(const RECT& R)
{
    // The size is stored before any check, so the hidden formatter (IsEditor false) still reports
    // it to RichTextRequestedSize.
    ReqWidth = R.right - R.left;
    ReqHeight = R.bottom - R.top;
    if (!IsEditor || FLock > 0 || !Grid->SizeWhileTyping.Height)
        return;
    const int H = ReqHeight;
    const int CurrentRow = Grid->Row();
    const TRect Cell = Grid->CellRect(Grid->Col(), CurrentRow);
    // Rows only grow, and only while the grown cell stays above the client bottom. For example,
    // cell top 100, requested 40, row 20 and client height 300 give an editor of 44 and a row of
    // 45.
    if (Grid->RowHeights(CurrentRow) < H && Cell.top + H < Grid->ClientHeight()) {
        SetHeight(H + 4);
        Grid->SetRowHeights(CurrentRow, H + 5);
        if (Grid->OnEndRowSize)
            Grid->OnEndRowSize(Grid, CurrentRow);
    }
}

void TProRichEdit::WndProc(TMessage& Message)
{
    // Notifications reach the control as CN_NOTIFY.
    if (Message.Msg == CN_NOTIFY) {
        const auto* Header = reinterpret_cast<const NMHDR*>(Message.LParam);
        if (Header->code == EN_REQUESTRESIZE) {
            // REQRESIZE begins with its NMHDR, so the same LParam is reused.
            RequestResize(reinterpret_cast<const REQRESIZE*>(Message.LParam)->rc);
            Message.Result = 0;
            return;
        }
        if (Header->code == EN_SELCHANGE && IsEditor) {
            if (Grid->OnRichEditSelectionChange)
                Grid->OnRichEditSelectionChange(Grid);
            Message.Result = 0;
            return;
        }
    }
    if (Message.Msg == WM_KILLFOCUS && IsEditor) {
        // Lost to the popup of an edit link that just closed: not an exit.
        if (Grid->Editing().State().PopupClosed)
            return;
        // The window gaining focus is read before the base handling runs.
        const auto To = reinterpret_cast<HWND>(Message.WParam);
        TWinControl::WndProc(Message);
        // The edit ends only when focus went to the grid itself and the grid's editing state is
        // not Showing; focus moving elsewhere leaves the edit open.
        if (Grid->HandleAllocated() && To == Grid->Handle() && !Grid->Editing().State().Showing)
            Grid->EndCellEdit();
        return;
    }
    TWinControl::WndProc(Message);
}

void TProRichEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    // On single-line cells (no word wrap, no multiline cells) Up and Down leave the editor. Focus
    // returns to the grid, which handles the key as a move, and Key is cleared so the rich edit
    // does not also move its caret.
    if ((Key == VK_UP || Key == VK_DOWN) && IsEditor && !Grid->WordWrap() && !Grid->Multilinecells) {
        if (Grid->CanFocus())
            Grid->SetFocus();
        Grid->Editing().GridKeyDown(Key, Shift);
        Key = 0;
    }
}

// ---------------------------------------------------------------------------
// The editing part's rich-text editor of edRichEdit cells, a component of
// the grid made on first use

TProRichEdit* TGridEditing::RichEditor()
{
    // Made once and then reused; IsEditor is what enables row resizing and the notification
    // handling in WndProc.
    if (FState.RichEditor == nullptr) {
        FState.RichEditor = new TProRichEdit(&G);
        FState.RichEditor->IsEditor = true;
        FState.RichEditor->SetParent(&G);
    }
    return FState.RichEditor;
}

void TGridEditing::CellToRichEdit(int ACol, int ARow, TProRichEdit* RichEdit)
{
    const String Text = G.ReadCellText(ACol, ARow);
    // Empty text is simply cleared instead of being streamed in.
    if (Text.empty())
        RichEdit->ClearText();
    else
        RichEdit->LoadRichText(CellTextAsRtf(Text));
}

// The result is always RTF, even when the cell held plain text.
String TGridEditing::RichEditToText(TProRichEdit* RichEdit) { return RichEdit->SaveRichText(); }

// ---------------------------------------------------------------------------
// The grid's hidden rich edit, which draws and measures rich-text cells

TProRichEdit* TGridEditing::RichFormatter()
{
    // The formatter keeps IsEditor false, so its size requests never change row heights.
    if (FRichFormatter == nullptr) {
        FRichFormatter = new TProRichEdit(&G);
        FRichFormatter->SetParent(&G);
    }
    return FRichFormatter;
}

TWinControl* TGridEditing::RichFormatterWith(const String& Text)
{
    TProRichEdit* E = RichFormatter();
    // Handle() forces the window into existence before text is streamed into it.
    E->Handle();
    E->LoadRichText(CellTextAsRtf(Text));
    return E;
}

TPoint TGridEditing::RichTextRequestedSize(const String& Rtf, int Width, int Height, bool Wrap)
{
    TProRichEdit* E = RichFormatter();
    E->SetBounds(0, 0, Width, Height);
    // With line width 0 the control wraps at its window width; with 1 it does not wrap.
    SendMessageW(E->Handle(), EM_SETTARGETDEVICE, 0, Wrap ? 0 : 1);
    E->LoadRichText(Rtf);
    // The size is reset first, so a request that brings no notification reads as 0 by 0.
    E->ReqWidth = 0;
    E->ReqHeight = 0;
    // The EN_REQUESTRESIZE this triggers comes back through WndProc into RequestResize, which
    // fills ReqWidth and ReqHeight before they are read below.
    SendMessageW(E->Handle(), EM_REQUESTRESIZE, 0, 0);
    return TPoint{E->ReqWidth, E->ReqHeight};
}
