/*
 * Keeps one tool tip window per form and one tool per control in two maps that live for the whole
 * process. HintToolChanged drops a control's old tool and, when the control still qualifies, adds
 * a new one to its form's tip, which TipOf creates on first need or after the old one has gone.
 * Each recorded TTool keeps the owner window and id that the tip knows the tool by, so that
 * HintToolRemoved and HintToolText can rebuild that key later. HintToolFormRemoved forgets a
 * form's tip and all tools on it, and HintToolRelayMouse feeds that tip the mouse messages it
 * reacts to.
 */
#include "framework/HintTools.h"

#include <iterator>
#include <map>

#include <commctrl.h>

#include "framework/Codepage.h"
#include "framework/CommonControls.h"
#include "framework/Form.h"

namespace {

// The key a tool tip uses for one control's tool (owner window Wnd plus Id), and the tip that
// holds it.
struct TTool {
    HWND Tip = nullptr;
    HWND Wnd = nullptr;
    UINT_PTR Id = 0;
};

// Never freed: controls freed during static destruction still call in.
std::map<TControl*, TTool>& Tools()
{
    static auto* map = new std::map<TControl*, TTool>;
    return *map;
}

// A form keeps its entry even when creating its tip failed; TipOf then holds nullptr there and
// tries again on the next call.
std::map<TCustomForm*, HWND>& Tips()
{
    static auto* map = new std::map<TCustomForm*, HWND>;
    return *map;
}

// The hint font: the default face, which has Chinese glyphs.
HFONT HintFont()
{
    // Created once and never freed, so its handle stays valid for every tip that was given it.
    static auto* font = new TFont;
    return font->Handle();
}

TTTOOLINFOW ToolInfo(const TTool& Tool)
{
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // Owner window and id are all that TTM_DELTOOLW and TTM_GETTEXTW need to find the tool.
    info.hwnd = Tool.Wnd;
    info.uId = Tool.Id;
    return info;
}

HWND TipOf(TCustomForm* Form)
{
    // operator[] inserts a null entry for a new form, and the reference lets the creation below
    // store into the map. A tip whose window is gone (destroyed with an earlier window of the
    // form) is replaced.
    HWND& tip = Tips()[Form];
    if (tip != nullptr && IsWindow(tip))
        return tip;
    InitCommonControlClasses(ICC_WIN95_CLASSES);
    // Owned by the form: it goes when the form's window goes.
    tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Form->Handle(), nullptr,
                          GetModuleHandleW(nullptr), nullptr);
    if (tip != nullptr) {
        SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(HintFont()), FALSE);
        // A maximum width makes the tip wrap long hints onto several lines instead of one wide
        // line.
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    return tip;
}

} // namespace

void HintToolRemoved(TControl* Control)
{
    auto it = Tools().find(Control);
    if (it == Tools().end())
        return;
    // The tip may already have gone with its owner; then the entry is only forgotten.
    if (IsWindow(it->second.Tip)) {
        TTTOOLINFOW info = ToolInfo(it->second);
        SendMessageW(it->second.Tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    Tools().erase(it);
}

void HintToolFormRemoved(TCustomForm* Form)
{
    auto it = Tips().find(Form);
    if (it == Tips().end())
        return;
    // Copied before the erase, because the loop and DestroyWindow below still need it.
    const HWND tip = it->second;
    Tips().erase(it);
    // The tools of its controls go with it: their controls find no tool to
    // delete from a window that is gone (or that has another owner by then).
    for (auto tool = Tools().begin(); tool != Tools().end();)
        tool = tool->second.Tip == tip ? Tools().erase(tool) : std::next(tool);
    if (tip != nullptr && IsWindow(tip))
        DestroyWindow(tip);
}

void HintToolChanged(TControl* Control)
{
    // Always removing first means a call never adds a second tool, and a control that no longer
    // qualifies is left with none.
    HintToolRemoved(Control);
    if (!Control->HintActive() || Control->IsDestroying())
        return;
    TCustomForm* form = GetParentForm(Control);
    if (form == nullptr || !form->HandleAllocated())
        return;
    TTool tool;
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // A windowed control is a tool by its own HWND under its parent, so the tip follows that
    // window's rectangle itself; the form is never a tool of its own tip.
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        if (!w->HandleAllocated() || w == form)
            return;
        tool.Wnd = GetParent(w->Handle());
        tool.Id = reinterpret_cast<UINT_PTR>(w->Handle());
        info.uFlags = TTF_IDISHWND;
    } else {
        if (Control->Parent() == nullptr || !Control->Parent()->HandleAllocated())
            return;
        tool.Wnd = Control->Parent()->Handle();
        // A window-less control is keyed by its pointer and covers a rectangle fixed at this
        // moment, so each later bounds change needs another call.
        tool.Id = reinterpret_cast<UINT_PTR>(Control);
        info.rect = Control->BoundsRect();
    }
    tool.Tip = TipOf(form);
    if (tool.Tip == nullptr)
        return;
    WideString text = StrToWide(Control->Hint());
    info.hwnd = tool.Wnd;
    info.uId = tool.Id;
    info.lpszText = text.data();
    // Recorded only when the tip accepted the tool, so a failed add leaves nothing for
    // HintToolRemoved to delete.
    if (SendMessageW(tool.Tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        Tools()[Control] = tool;
}

String HintToolText(TControl* Control)
{
    auto it = Tools().find(Control);
    if (it == Tools().end() || !IsWindow(it->second.Tip))
        return String();
    wchar_t buffer[1024] = {};
    TTTOOLINFOW info = ToolInfo(it->second);
    info.lpszText = buffer;
    // The tip copies at most the buffer's 1024 characters, terminator included.
    SendMessageW(it->second.Tip, TTM_GETTEXTW, static_cast<WPARAM>(std::size(buffer)), reinterpret_cast<LPARAM>(&info));
    return WideToStr(buffer);
}

HWND HintToolWindow(TControl* Control)
{
    TCustomForm* form = GetParentForm(Control);
    if (form == nullptr)
        return nullptr;
    auto it = Tips().find(form);
    return it != Tips().end() && IsWindow(it->second) ? it->second : nullptr;
}

void HintToolRelayMouse(TControl* Control, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: break;
    default: return;
    }
    // Cheap early exit before looking up the parent form, for the common case where no form has a
    // tip.
    if (Tips().empty())
        return;
    const HWND tip = HintToolWindow(Control);
    if (tip == nullptr)
        return;
    MSG message{};
    message.hwnd = Wnd;
    message.message = Msg;
    message.wParam = WParam;
    message.lParam = LParam;
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}
