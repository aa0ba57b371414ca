#pragma once
// What a skin switch does to the windows of a program, watched from links
// on each window: the messages each window gets (paints, prints, skin
// command messages) and the pictures the screen shows meanwhile. Header
// only: the support library itself does not link the skin library.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Exception.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/model/qConst.h"

namespace skintest {

// The visible windows of this thread (top-level windows and their children
// as they are now).
inline std::vector<HWND> VisibleThreadWindows()
{
    struct TWalk {
        static BOOL CALLBACK Child(HWND Wnd, LPARAM Found)
        {
            if (IsWindowVisible(Wnd))
                reinterpret_cast<std::vector<HWND>*>(Found)->push_back(Wnd);
            return TRUE;
        }
        static BOOL CALLBACK Top(HWND Wnd, LPARAM Found)
        {
            if (!IsWindowVisible(Wnd))
                return TRUE;
            reinterpret_cast<std::vector<HWND>*>(Found)->push_back(Wnd);
            EnumChildWindows(Wnd, Child, Found);
            return TRUE;
        }
    };
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), TWalk::Top, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A link on each of Windows, the newest, so that it sees every message
// before the skin's own links answer it; Before and After run around the
// rest of the window's handling. The links come off with the object.
class TWindowLinks {
public:
    using TSeen = std::function<void(HWND Wnd, TMessage& M)>;

    TWindowLinks(const std::vector<HWND>& Windows, TSeen Before, TSeen After = nullptr)
        : FBefore(std::move(Before)), FAfter(std::move(After))
    {
        for (HWND wnd : Windows)
            Add(wnd);
    }
    TWindowLinks(const TWindowLinks&) = delete;
    TWindowLinks& operator=(const TWindowLinks&) = delete;

    // Links one more window.
    void Add(HWND Wnd)
    {
        try {
            FLinks.push_back(HookWndProc(Wnd, [this, Wnd](TMessage& M, const TCallPrevious& Previous) {
                if (FBefore)
                    FBefore(Wnd, M);
                Previous(M);
                if (FAfter)
                    FAfter(Wnd, M);
            }));
        } catch (const Exception&) {
            // A window of another thread: not watched.
        }
    }

private:
    TSeen FBefore, FAfter;
    std::vector<TWindowHook> FLinks;
};

// Messages counted for each visible window of this thread while it is
// alive, and for each window of the thread that shows meanwhile (linked
// when it is shown, with its visible children: a window that the skin takes
// over after that may paint without passing its paint on to the link).
// Seeing windows show takes a hook on every message sent in the thread:
// never while timing.
class TWindowMessageCounter {
public:
    struct TCounts {
        int Paint = 0;
        int PaintHidden = 0;   // of them, while the window did not show (a frozen form)
        int NcPaint = 0;       // WM_NCPAINT
        int Print = 0;         // WM_PRINT and WM_PRINTCLIENT
        int Skin = 0;          // skin command messages
        int BgChanging = 0;    // of them, "is your background changing"
        std::map<int, int> BySubCommand;   // skin command messages by sub-command
        bool Appeared = false;   // shown while the counter was alive
    };

    TWindowMessageCounter()
        : FWindows(VisibleThreadWindows()), FLinks(FWindows, [this](HWND Wnd, TMessage& M) { Count(Wnd, M); })
    {
        for (HWND wnd : FWindows)
            Counts[wnd];
        Current() = this;
        FShowHook = SetWindowsHookExW(WH_CALLWNDPROC, SeeShown, nullptr, GetCurrentThreadId());
    }
    ~TWindowMessageCounter()
    {
        if (FShowHook != nullptr)
            UnhookWindowsHookEx(FShowHook);
        Current() = nullptr;
    }
    TWindowMessageCounter(const TWindowMessageCounter&) = delete;
    TWindowMessageCounter& operator=(const TWindowMessageCounter&) = delete;
    std::map<HWND, TCounts> Counts;

private:
    static TWindowMessageCounter*& Current()
    {
        static TWindowMessageCounter* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK SeeShown(int Code, WPARAM W, LPARAM L)
    {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(L);
        if (Code == HC_ACTION && Current() != nullptr &&
            ((sent->message == WM_SHOWWINDOW && sent->wParam != 0) ||
             (sent->message == WM_WINDOWPOSCHANGED &&
              (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW) != 0)))
            Current()->Appear(sent->hwnd);
        return CallNextHookEx(nullptr, Code, W, L);
    }
    void Appear(HWND Wnd)
    {
        if (Counts.count(Wnd) == 0) {
            Counts[Wnd].Appeared = true;
            FLinks.Add(Wnd);
        }
        struct TWalk {
            static BOOL CALLBACK Child(HWND Child, LPARAM Self)
            {
                auto* self = reinterpret_cast<TWindowMessageCounter*>(Self);
                if (IsWindowVisible(Child) && self->Counts.count(Child) == 0) {
                    self->Counts[Child].Appeared = true;
                    self->FLinks.Add(Child);
                }
                return TRUE;
            }
        };
        EnumChildWindows(Wnd, TWalk::Child, reinterpret_cast<LPARAM>(this));
    }
    void Count(HWND Wnd, const TMessage& M)
    {
        TCounts& c = Counts[Wnd];
        if (M.Msg == WM_PAINT) {
            ++c.Paint;
            c.PaintHidden += !IsWindowVisible(Wnd);
        } else if (M.Msg == WM_NCPAINT) {
            ++c.NcPaint;
        } else if (M.Msg == WM_PRINT || M.Msg == WM_PRINTCLIENT) {
            ++c.Print;
        } else if (M.Msg == SM_ZORVIKCMD) {
            ++c.Skin;
            c.BgChanging += HIWORD(M.WParam) == scmIsBgChanging;
            ++c.BySubCommand[HIWORD(M.WParam)];
        }
    }
    std::vector<HWND> FWindows;
    TWindowLinks FLinks;
    HHOOK FShowHook = nullptr;
};

// The class name of a window, for a message naming it.
inline std::string WindowClassName(HWND Wnd)
{
    char name[64] = {};
    GetClassNameA(Wnd, name, sizeof(name));
    return name;
}

// The whole window as the screen shows it, frame included.
using gui::WindowOnScreen;

// A copy of the window's region (window coordinates), nullptr when it has
// none; the caller deletes it.
inline HRGN WindowRegionCopy(HWND Wnd)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, region) != ERROR)
        return region;
    DeleteObject(region);
    return nullptr;
}

// How two pictures of the same window differ: the number of pixels and the
// first of them (row by row).
struct TPictureDifference {
    long Pixels = 0;
    POINT First{-1, -1};
};

inline std::ostream& operator<<(std::ostream& Out, const TPictureDifference& D)
{
    return Out << D.Pixels << " pixels (the first at " << D.First.x << ", " << D.First.y << ")";
}

// The pixels in which two 24-bit pictures differ, leaving out the pixels
// outside either of the regions Inside1 and Inside2 when given (the holes
// of a window's region, which the program does not paint); all of them when
// the sizes differ.
inline TPictureDifference PixelsDiffering(TBitmap& A, TBitmap& B, HRGN Inside1 = nullptr, HRGN Inside2 = nullptr)
{
    TPictureDifference d;
    if (A.Width() != B.Width() || A.Height() != B.Height()) {
        d.Pixels = std::max(long(A.Width()) * A.Height(), long(B.Width()) * B.Height());
        d.First = {0, 0};
        return d;
    }
    const std::size_t rowBytes = std::size_t(A.Width()) * 3;
    for (int y = 0; y < A.Height(); ++y) {
        const Byte* a = A.ScanLine(y);
        const Byte* b = B.ScanLine(y);
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        for (int x = 0; x < A.Width(); ++x) {
            if (std::memcmp(a + 3 * x, b + 3 * x, 3) == 0)
                continue;
            if ((Inside1 != nullptr && !PtInRegion(Inside1, x, y)) || (Inside2 != nullptr && !PtInRegion(Inside2, x, y)))
                continue;
            if (d.Pixels++ == 0)
                d.First = {x, y};
        }
    }
    return d;
}

// The pictures that a top-level window shows on the screen while it is
// alive, taken after each message to the window or any of its visible
// children that can change what shows (paints, frame paints, freezing and
// thawing, placement, region and skin command messages). A picture equal
// to the one taken before it is not kept: what is kept is each change the
// screen went through, with the message after which it was seen.
class TScreenWatch {
public:
    struct TSeen {
        std::string After;   // the message, and the class of its window
        std::unique_ptr<TBitmap> Picture;
    };

    explicit TScreenWatch(HWND Top)
        : FTop(Top), FFirst(WindowOnScreen(Top)), FLast(FFirst.get()), FLinks(WindowsOf(Top), nullptr, [this](HWND Wnd, TMessage& M) {
              if (Changes(M))
                  Take(Wnd, M);
          })
    {
    }
    std::vector<TSeen> Seen;
    int Taken = 0;   // pictures taken

private:
    static std::vector<HWND> WindowsOf(HWND Top)
    {
        std::vector<HWND> all;
        for (HWND wnd : VisibleThreadWindows())
            if (wnd == Top || IsChild(Top, wnd))
                all.push_back(wnd);
        return all;
    }
    static bool Changes(const TMessage& M)
    {
        switch (M.Msg) {
        case WM_PAINT:
        case WM_NCPAINT:
        case WM_PRINT:
        case WM_SETREDRAW:
        case WM_WINDOWPOSCHANGED:
        case WM_SHOWWINDOW:
        case WM_NCCALCSIZE:
        case WM_SETTEXT:
        case WM_SETFONT:
        case WM_ERASEBKGND:
        case SM_ZORVIKCMD: return true;
        default: return false;
        }
    }
    void Take(HWND Wnd, const TMessage& M)
    {
        ++Taken;
        auto now = WindowOnScreen(FTop);
        if (PixelsDiffering(*now, *FLast).Pixels == 0)
            return;
        FLast = now.get();
        char what[96];
        wsprintfA(what, "message 0x%04X (skin command %u) to a %s", M.Msg,
                  M.Msg == SM_ZORVIKCMD ? unsigned(HIWORD(M.WParam)) : 0u, WindowClassName(Wnd).c_str());
        Seen.push_back({what, std::move(now)});
    }
    HWND FTop;
    std::unique_ptr<TBitmap> FFirst;   // the screen when the watch began
    TBitmap* FLast;                    // the last picture kept
    TWindowLinks FLinks;
};

}   // namespace skintest
