#include "skin/windows/qComboBox.h"

#include "framework/Application.h"
#include "framework/ControlMessages.h"
#include "framework/StringList.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/windows/qEditLabel.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/model/qOptionsText.h"
#include "skin/windows/zqMainWnd.h"

namespace {

// The control kind of an edit-like control (its section is set to
// "COMBOBOX" by the box).
constexpr int ComboBoxKind = 3;

}   // namespace

TqCustomComboBox::TqCustomComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), FSkinData(std::make_unique<TqCommonData>(this, true))
{
    FSkinData->ControlKind = ComboBoxKind;
    if (FSkinData->SkinSection().empty())
        FSkinData->SetSkinSection("COMBOBOX");
    FBoundLabel = std::make_unique<TqBoundLabel>(this, FSkinData.get());
    SetDropDownCount(16);
    FSkinData->Loaded();
}

TqCustomComboBox::~TqCustomComboBox()
{
    ForgetList();
    FBoundLabel.reset();
    FSkinData.reset();
}

int TqCustomComboBox::IndexOf(const String& Text) const
{
    // The string lists compare without regard to case; the skinned box's
    // lookup does not, so "fe" finds nothing in a list of "FE".
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Strings(i) == Text)
            return i;
    return -1;
}

void TqCustomComboBox::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    FSkinData->Invalidate();
}

void TqCustomComboBox::SetDisabledKind(TqDisabledKind Value)
{
    if (FDisabledKind == Value)
        return;
    FDisabledKind = Value;
    FSkinData->Invalidate();
}

bool TqCustomComboBox::Skinned() const { return FSkinData && FSkinData->IsSkinned(); }

bool TqCustomComboBox::Focused() const
{
    if (FSkinData && FSkinData->FocusedFlag)
        return true;
    if (!HandleAllocated())
        return false;
    return TCustomComboBox::Focused() || WindowHasFocus(EditHandle()) || WindowHasFocus(ListHandle());
}

void TqCustomComboBox::Invalidate()
{
    if (FSkinData && HandleAllocated() && TCustomComboBox::Focused())
        FSkinData->FocusedFlag = true;
    TCustomComboBox::Invalidate();
}

void TqCustomComboBox::Loaded()
{
    TCustomComboBox::Loaded();
    FSkinData->Loaded();
    if (Skinned())
        TakeSectionColors();
}

void TqCustomComboBox::TakeSectionColors()
{
    TqSkinManager* manager = FSkinData->SkinManager();
    const TqGeneralData& section = manager->Skin().Sections[FSkinData->SkinIndex];
    if (!FSkinData->CustomColor() && Color() != section.Color)
        SetColor(section.Color);
    const auto fontColor = static_cast<TColor>(ColorToRGB(section.FontColor));
    if (!FSkinData->CustomFont() && Font()->Color() != fontColor)
        Font()->SetColor(fontColor);
}

// A list window that goes with the box's window: its subclass goes first,
// and the window (when it still exists) gets a plain border back.
void TqCustomComboBox::ForgetList()
{
    if (FListSubclass) {
        if (FListWnd != nullptr && IsWindow(FListWnd)) {
            LONG_PTR style = GetWindowLongPtrW(FListWnd, GWL_STYLE);
            SetWindowLongPtrW(FListWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)) | WS_BORDER);
            TzqMainWnd* object = FListSubclass.release();
            DetachSubclass(FListWnd, true, false, object);
        } else {
            FListSubclass.reset();
        }
    }
    FListWnd = nullptr;
}

void TqCustomComboBox::DestroyWnd()
{
    // A new window has a new list: it is subclassed when it shows.
    ForgetList();
    FDropped = false;
    TCustomComboBox::DestroyWnd();
}

TRect TqCustomComboBox::ButtonRect() const
{
    if (Style() == csSimple)
        return TRect{};
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    if (UseRightToLeftAlignment())
        return TRect{FaceFrame, FaceFrame, FaceFrame + w, Height() - FaceFrame};
    return TRect{Width() - FaceFrame - w, FaceFrame, Width() - FaceFrame, Height() - FaceFrame};
}

TRect TqCustomComboBox::EditArea() const
{
    const TRect button = ButtonRect();
    return TRect{FaceFrame, FaceFrame, Style() == csSimple ? Width() - FaceFrame : button.left, Height() - FaceFrame};
}

// ---- messages ----

void TqCustomComboBox::SkinLoaded(TMessage& Message)
{
    if (FListSubclass && FListSubclass->HookInstalled()) {
        TMessage copy = Message;
        FListSubclass->SubclassWndProc(copy);
    }
}

void TqCustomComboBox::SkinRemoved(TMessage& Message)
{
    (void)Message;
    TqCommonData* data = FSkinData.get();
    if (!data->CustomColor())
        SetColor(clWindow);
    if (!data->CustomFont())
        Font()->SetColor(clWindowText);
    ForgetList();
    // The window class draws the box again from a fresh window.
    if (HandleAllocated())
        RecreateWnd();
}

void TqCustomComboBox::SkinRefreshed(TMessage& Message)
{
    (void)Message;
    if (Skinned())
        TakeSectionColors();
    if (HandleAllocated())
        Repaint();
}

void TqCustomComboBox::FinishUpdate()
{
    if (HandleAllocated())
        Repaint();
}

bool TqCustomComboBox::ReadOnlyDrops(const TMessage& Message) const
{
    if (!FReadOnly)
        return false;
    const Word key = LOWORD(Message.WParam);
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case CN_KEYDOWN:
        // A list style also chooses with the paging keys and opens with F4;
        // typing a letter chooses the next item starting with it.
        if (ListStyle() && (key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT ||
                            key == VK_RIGHT || key == VK_F4))
            return true;
        return key == VK_UP || key == VK_DOWN;
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case CN_SYSKEYDOWN:
    case CN_SYSCHAR: return key == VK_UP || key == VK_DOWN;
    case WM_CHAR: return ListStyle();
    case WM_COMMAND:
    case CN_COMMAND: return HIWORD(Message.WParam) == CBN_DROPDOWN;
    default: return false;
    }
}

bool TqCustomComboBox::ReadOnlyMouse(TMessage& Message)
{
    if (!FReadOnly || (Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONDBLCLK))
        return false;
    if (CanFocus())
        SetFocus();
    if (Message.Msg == WM_LBUTTONDBLCLK)
        PassBelow([this] { DblClick(); });
    Message.Result = 0;
    return true;
}

// The skin's handling of every message runs guarded: an error of its own
// (its painting above all) is reported once per loaded skin, not in a box
// per message, and the message goes on to the class's own handling.
void TqCustomComboBox::WndProc(TMessage& Message)
{
    GuardSkinMessage(FSkinData ? FSkinData->SkinManager() : nullptr, HandleAllocated() ? Handle() : nullptr, Message,
                     [&] { SkinWndProc(Message); }, [&] { TCustomComboBox::WndProc(Message); });
}

void TqCustomComboBox::InheritedWndProc(TMessage& Message)
{
    PassBelow([&] { TCustomComboBox::WndProc(Message); });
}

void TqCustomComboBox::SkinWndProc(TMessage& Message)
{
    if (!FSkinData) {
        InheritedWndProc(Message);
        return;
    }
    const UINT msg = Message.Msg;
    if (ControlSkinCommand(Message, FSkinData.get())) {
        LabelFollows(msg);
        return;
    }
    if (CloseTopOnAltF4(Handle(), Message))
        return;
    if (ReadOnlyDrops(Message)) {
        Message.Result = 0;
        return;
    }
    if (ReadOnlyMouse(Message))
        return;
    if (ControlIsReady(this) && Skinned())
        SkinnedMessage(Message);
    else
        InheritedWndProc(Message);
    if (FSkinData)
        LabelFollows(msg);
}

void TqCustomComboBox::ShowHover(bool Hovered)
{
    FSkinData->MouseAbove = Hovered;
    FSkinData->BGChanged = true;
    Repaint();
}

void TqCustomComboBox::SkinnedMessage(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case CM_ENTER:
        if (CanFocus()) {
            data->FocusedFlag = true;
            data->MouseAbove = false;
            data->BGChanged = true;
        }
        InheritedWndProc(Message);
        return;
    case WM_KILLFOCUS:
    case CM_EXIT:
        if (DroppedDown())
            SetDroppedDown(false);
        data->FocusedFlag = false;
        data->MouseAbove = false;
        data->BGChanged = true;
        Repaint();
        InheritedWndProc(Message);
        return;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(Handle(), &ps);
        PaintSkinned(reinterpret_cast<HDC>(Message.WParam));
        EndPaint(Handle(), &ps);
        Message.Result = 0;
        return;
    }
    case WM_NCPAINT:
        PaintSkinned(nullptr);
        Message.Result = 0;
        return;
    case WM_COMMAND:
        // The edit part's notifications. A read-only box drops its text
        // changes but keeps its focus notifications, by which the box
        // follows the focus.
        if (FReadOnly && HIWORD(Message.WParam) != EN_SETFOCUS && HIWORD(Message.WParam) != EN_KILLFOCUS) {
            Message.Result = 0;
            return;
        }
        FDropped = false;
        PaintSkinned(nullptr);
        break;
    case WM_CTLCOLORLISTBOX:
        if (!IsLoading() && FListWnd == nullptr && Items()->Count() > DropDownCount()) {
            FListWnd = reinterpret_cast<HWND>(Message.LParam);
            FListSubclass.reset(
                TzqMainWnd::Create<TzqComboListWnd>(FListWnd, true, "EDIT", data->SkinManager(), nullptr));
            FListSubclass->SimpleStyleList = Style() == csSimple;
        }
        break;
    case WM_PRINT:
        try {
            data->Updating = false;
            if (data->BGChanged)
                PrepareCache();
            PaintAllCorners(data, data->IsActive());
            PaintSkinned(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = 0;
            return;
        } catch (const Exception&) {
            break;
        }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        if (!FDropped) {
            ShowHover(Message.Msg == CM_MOUSEENTER);
            // The shared hover tracking ends the hover when the pointer
            // leaves the box.
            if (TqSkinManager* manager = data->SkinManager(); manager != nullptr && Message.Msg == CM_MOUSEENTER)
                manager->Hover().SetActiveControl(Handle());
            InheritedWndProc(Message);
            return;
        }
        break;
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == CBN_DROPDOWN) {
            FDropped = true;
        } else if (HIWORD(Message.WParam) == CBN_CLOSEUP) {
            FDropped = false;
            data->BGChanged = true;
            PaintSkinned(nullptr);
        }
        break;
    case CN_DRAWITEM: CNDrawItemSkinned(Message); return;
    default: break;
    }
    CommonPath(Message);
}

void TqCustomComboBox::CommonPath(TMessage& Message)
{
    const UINT msg = Message.Msg;
    CommonControlMessage(Message, FSkinData.get());
    InheritedWndProc(Message);
    if (!FSkinData)
        return;
    switch (msg) {
    case CM_FONTCHANGED:
        // A new font colour alone comes without WM_SETFONT: the picture is
        // rebuilt at the paint the change asked for.
        FSkinData->BGChanged = true;
        break;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        FSkinData->BGChanged = true;
        PaintSkinned(nullptr);
        break;
    case CB_SETCURSEL:
    case CM_TEXTCHANGED:
        FSkinData->BGChanged = true;
        Repaint();
        break;
    default: break;
    }
}

// The hover tracking saw the pointer leave the box, however it left (a
// jump off the window or onto another one sends the box no leave of its
// own): the box turns to its rest look. The command goes on as before.
bool TqCustomComboBox::AnswerMouseLeave(TqSkinCommand&)
{
    if (FSkinData->MouseAbove && !FDropped && HandleAllocated())
        ShowHover(false);
    return false;
}

bool TqCustomComboBox::AnswerMenuBorderDone(TqSkinCommand& C)
{
    // Asked by the menu painter of a skinned box whether its list is
    // dropped: the common path first, then the answer.
    if (!ControlIsReady(this) || !Skinned())
        return false;
    CommonPath(C.Message);
    C.AnswerYesNo(FDropped);
    return true;
}

void TqCustomComboBox::LabelFollows(UINT Msg)
{
    TqEditLabel* label = FBoundLabel ? FBoundLabel->Label() : nullptr;
    if (label == nullptr)
        return;
    switch (Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: break;
    case CM_VISIBLECHANGED: label->SetVisible(Visible()); break;
    case CM_ENABLEDCHANGED: label->SetEnabled(Enabled()); break;
    case CM_BIDIMODECHANGED: label->SetBiDiMode(BiDiMode()); break;
    default: return;
    }
    FBoundLabel->AlignLabel();
}

// The edit and list parts: a read-only box drops what would change the
// text; while skinned and not being typed into, the edit part shows the
// box's cached picture of itself.
void TqCustomComboBox::ComboWndProc(TMessage& Message, HWND ChildWnd, HWND ComboWnd, const TCallPrevious& Previous)
{
    if (FReadOnly) {
        switch (Message.Msg) {
        case WM_SYSKEYDOWN:
            // Alt+Up and Alt+Down in the edit part open the list.
            if (Message.WParam == VK_UP || Message.WParam == VK_DOWN) {
                Message.Result = 0;
                return;
            }
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYUP:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
        case CN_KEYDOWN:
        case CN_CHAR:
        case CN_SYSKEYDOWN:
        case CN_SYSCHAR: Message.Result = 0; return;
        default: break;
        }
    }
    if (Message.Msg == WM_LBUTTONDBLCLK && ChildWnd == EditHandle()) {
        // A double click in the edit part is the box's double click.
        TCustomComboBox::ComboWndProc(Message, ChildWnd, ComboWnd, Previous);
        PassBelow([this] { DblClick(); });
        return;
    }
    if (!FSkinData || !Skinned() || ChildWnd != EditHandle()) {
        TCustomComboBox::ComboWndProc(Message, ChildWnd, ComboWnd, Previous);
        return;
    }
    const bool typing = ShowsFocus() && Enabled() && !FReadOnly;
    const bool simple = Style() == csSimple;
    switch (Message.Msg) {
    case WM_PAINT:
        if (typing || simple)
            break;
        {
            PAINTSTRUCT ps{};
            BeginPaint(ChildWnd, &ps);
            TBitmap* cache = FSkinData->CacheBmp.get();
            if (!FSkinData->BGChanged && cache != nullptr && !cache->Empty()) {
                HDC dc = GetWindowDC(ChildWnd);
                BitBlt(dc, 0, 0, Width() - 2 * FaceFrame, cache->Height() - 2 * FaceFrame, cache->Canvas()->Handle(),
                       FaceFrame, FaceFrame, SRCCOPY);
                ReleaseDC(ChildWnd, dc);
            }
            EndPaint(ChildWnd, &ps);
        }
        Message.Result = 0;
        return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        if (ShowsFocus() && Enabled() && !FReadOnly)
            break;
        if (simple)
            Previous(Message);
        Message.Result = 1;
        return;
    default: break;
    }
    TCustomComboBox::ComboWndProc(Message, ChildWnd, ComboWnd, Previous);
}
