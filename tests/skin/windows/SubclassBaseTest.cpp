// The window-subclass base over real system controls: skin state owned or
// given, the visual style switched off and back on, the messages the base
// answers and those it hands on, detaching at destruction, an inactive
// manager, and unhooking in every order beside the framework's own binding
// and other links of the same window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../../support/GuiHarness.h"
#include "SubclassSupport.h"
#include "framework/Form.h"
#include "framework/Memo.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qVisualStyles.h"
#include "skin/windows/zqMainWnd.h"

using namespace subclasstest;

namespace {

using TLog = std::vector<std::pair<std::string, TMessage>>;

// A subclass that writes what reaches it into a log and counts its colour
// calls.
class TLogWnd : public TzqMainWnd {
public:
    // Logs the message under this link's Name before the base handles it, so the log order is the
    // order in which messages reach each link. After the base has run, it reads the window
    // property on WM_DESTROY; tests expect null there, which shows the base dropped the property
    // while handling WM_DESTROY.
    void SubclassWndProc(TMessage& Message) override
    {
        if (Log)
            Log->emplace_back(Name, Message);
        TzqMainWnd::SubclassWndProc(Message);
        if (Message.Msg == WM_DESTROY) {
            PropAfterDestroy = GetPropW(WndHandle, SubclassPropName);
        }
    }
    // Counts calls instead of restoring anything. The per-object count serves tests that keep the
    // object alive; the static count serves tests whose object is already freed when they check.
    void RestoreOriginalColors() override
    {
        ++Restores;
        ++AllRestores;
    }
    // Shared by every TLogWnd and never reset by the fixture, so a test that reads it sets it to 0
    // first.
    static inline int AllRestores = 0;
    TLog* Log = nullptr;
    std::string Name = "subclass";
    int Restores = 0;
    HANDLE PropAfterDestroy = nullptr;
};

// SetWindowTheme calls as the subclasses make them: (window, switched off).
std::vector<std::pair<HWND, bool>> ThemeCalls;
// Stands in for the theme entry point during each test and returns S_OK without calling the real
// function, so the controls' actual look never changes. A non-null App argument is recorded as
// "switched off" and a null one as "switched back on".
HRESULT WINAPI RecordTheme(HWND Wnd, LPCWSTR App, LPCWSTR)
{
    ThemeCalls.emplace_back(Wnd, App != nullptr);
    return S_OK;
}

class SubclassBase : public ::testing::Test {
protected:
    // The shipped list is asserted non-empty before front() is taken from it. The theme entry is
    // swapped before any subclass is created, so even the switch-off made at attach time is
    // recorded.
    void SetUp() override
    {
        ASSERT_FALSE(ShippedSkins().empty());
        Manager = ShippedManager(ShippedSkins().front());
        ASSERT_TRUE(Manager->SkinData().Loaded);
        Form.reset(new TForm(Application));
        Form->SetBounds(60, 60, 320, 240);
        Form->Show();
        SavedTheme = SetWindowThemeEntry;
        SetWindowThemeEntry = RecordTheme;
        ThemeCalls.clear();
    }
    void TearDown() override
    {
        // The real entry is restored and AdapterClearing is reset first, so a test that stops
        // early leaves neither behind for the next test.
        SetWindowThemeEntry = SavedTheme;
        AdapterClearing = false;
        Form.reset();
        Manager.reset();
    }
    // Each caller owns the returned window and destroys it. The text "start" is what the
    // owned-state test expects to find cached at attach time.
    HWND NewEdit(DWORD Style = ES_MULTILINE)
    {
        return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"start", WS_CHILD | WS_VISIBLE | Style, 10, 10, 200, 100,
                               Form->Handle(), nullptr, nullptr, nullptr);
    }

    std::unique_ptr<TqSkinManager> Manager;
    std::unique_ptr<TForm> Form;
    TSetWindowThemeEntry SavedTheme = nullptr;
};

}   // namespace

TEST_F(SubclassBase, OwnOrGivenSkinState)
{
    HWND edit = NewEdit();
    // With no state given, the object builds and owns its own skin data, taking the section from
    // the third argument.
    TzqMainWndPtr<TLogWnd> own(TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr));
    EXPECT_TRUE(own->OwnsSkinData);
    EXPECT_EQ("EDIT", own->SkinData->SkinSection());
    EXPECT_EQ(Manager.get(), own->Manager);
    EXPECT_EQ(own.get(), GetSubclassObject(edit));
    EXPECT_EQ("start", own->CachedText);
    // Only the window-procedure link is taken here. The saved control procedure stays empty
    // because no framework control stands behind this window; compare the memo test, whose given
    // data names a control.
    EXPECT_TRUE(own->PrevWndProc());
    EXPECT_FALSE(own->SavedControlProc());
    own.reset();

    // The given state already carries section MEMO. After the attach it still reads MEMO rather
    // than the "EDIT" passed to Create, so a given state's section is not overwritten.
    TqCommonData given(nullptr, true);
    given.SetSkinSection("MEMO");
    given.SetSkinManager(Manager.get());
    TzqMainWndPtr<TLogWnd> borrowed(TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", nullptr, &given));
    EXPECT_FALSE(borrowed->OwnsSkinData);
    EXPECT_EQ(&given, borrowed->SkinData);
    EXPECT_EQ("MEMO", given.SkinSection());
    EXPECT_EQ(Manager.get(), borrowed->Manager);
    borrowed.reset();
    EXPECT_EQ("MEMO", given.SkinSection());   // a given state outlives the object
    DestroyWindow(edit);
}

TEST_F(SubclassBase, VisualStyleOffBySectionAndBackAtDestruction)
{
    struct Case {
        const char* Section;
        bool DestroyObject;   // else a detach only
        std::vector<std::pair<bool, bool>> Calls;   // (window is the edit, switched off)
    };
    // EDIT freed: off at attach, then back on at free. DIALOG: no switch-off, yet the free still
    // switches the style on. EDIT detached first: only the switch-off, because a free after a
    // detach gives nothing back.
    const Case cases[] = {
        {"EDIT", true, {{true, true}, {true, false}}},
        {"DIALOG", true, {{true, false}}},
        {"EDIT", false, {{true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + (c.DestroyObject ? " destroyed" : " detached"));
        ThemeCalls.clear();
        HWND edit = NewEdit();
        TzqMainWnd* w = TzqMainWnd::Create<TLogWnd>(edit, false, c.Section, Manager.get(), nullptr);
        if (!c.DestroyObject)
            DetachPlainSubclass(edit, false, false, w);
        TzqMainWnd::FreeSubclass(w);
        std::vector<std::pair<bool, bool>> calls;
        for (const auto& t : ThemeCalls)
            calls.emplace_back(t.first == edit, t.second);
        EXPECT_EQ(c.Calls, calls);
        // Whichever way the object went, the window no longer names it.
        EXPECT_EQ(nullptr, GetSubclassObject(edit));
        DestroyWindow(edit);
    }
}

TEST_F(SubclassBase, MessagesAnsweredAndHandedOn)
{
    // The manager's own pointer goes in LParam. A refresh carrying it is turned into a paint,
    // while the same refresh carrying 12345 is handed on unchanged.
    const LPARAM own = reinterpret_cast<LPARAM>(Manager.get());
    // This memory DC travels as WM_PRINT's WParam. The loop below checks that the paint the lower
    // procedure sees carries this same DC.
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        const char* Name;
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        bool Active;
        std::vector<UINT> Below;   // what the previous procedure sees, in order
        LRESULT Result;            // -1: not checked
    };
    // Below lists, in order, what the spy under the subclass receives. An empty list means the
    // subclass answered the message itself.
    const Case cases[] = {
        {"print becomes paint", WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT, true, {WM_PAINT}, -1},
        {"refresh repaints at once", SM_ZORVIKCMD, SkinCommandWParam(scmRefresh), own, true, {WM_PAINT}, -1},
        {"refresh of another manager", SM_ZORVIKCMD, SkinCommandWParam(scmRefresh), 12345, true, {SM_ZORVIKCMD}, -1},
        {"skin loaded goes on", SM_ZORVIKCMD, SkinCommandWParam(scmSkinLoaded), own, true, {SM_ZORVIKCMD}, -1},
        {"skin removed goes on", SM_ZORVIKCMD, SkinCommandWParam(scmSkinRemoved), own, true, {SM_ZORVIKCMD}, -1},
        {"is skinned", SM_ZORVIKCMD, SkinCommandWParam(scmIsSkinned), 0, true, {}, 1},
        {"is skinned, manager inactive", SM_ZORVIKCMD, SkinCommandWParam(scmIsSkinned), 0, false, {SM_ZORVIKCMD}, 0},
        {"refresh, manager inactive", SM_ZORVIKCMD, SkinCommandWParam(scmRefresh), own, false, {SM_ZORVIKCMD}, -1},
        {"ui state swallowed", WM_UPDATEUISTATE, 0, 0, true, {}, -1},
        {"colour question without owner control", SM_ZORVIKCMD, SkinCommandWParam(scmGetBgColor), 0, true,
         {SM_ZORVIKCMD}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND edit = NewEdit();
        TLog log;
        Spy below(log, "below");
        below.OnWindow(edit);
        TzqMainWndPtr<TLogWnd> w(TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr));
        w->Log = &log;
        // Cleared so that the skin-loaded case can show the subclass set it.
        w->SkinData->BGChanged = false;
        // Switched only around the send and turned back on right after, so the free and the
        // destroy always run with the manager active.
        Manager->SetActive(c.Active);
        // Emptied after attaching, so only the probe's own messages are compared.
        log.clear();
        const LRESULT result = SendMessageW(edit, c.Msg, c.WParam, c.LParam);
        Manager->SetActive(true);
        std::vector<UINT> seen;
        for (const auto& e : log)
            if (e.first == "below")
                seen.push_back(e.second.Msg);
        EXPECT_EQ(c.Below, seen);
        if (c.Result != -1) {
            EXPECT_EQ(c.Result, result);
        }
        if (c.Msg == WM_PRINT) {
            for (const auto& e : log) {
                if (e.first == "below") {
                    EXPECT_EQ(reinterpret_cast<WPARAM>(dc), e.second.WParam);
                }
            }
        }
        if (c.WParam == SkinCommandWParam(scmSkinLoaded) && c.Active) {
            EXPECT_TRUE(w->SkinData->BGChanged);
        }
        if (c.WParam == SkinCommandWParam(scmSkinRemoved) && c.Active) {
            EXPECT_EQ(1, w->Restores);
        }
        w.reset();
        DestroyWindow(edit);
    }
    DeleteDC(dc);
}

TEST_F(SubclassBase, SetTextReachesTheWindowOnceAndIsCached)
{
    HWND edit = NewEdit();
    TLog log;
    Spy below(log, "below");
    below.OnWindow(edit);
    TzqMainWndPtr<TLogWnd> w(TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr));
    // The text mixes non-ASCII characters with ASCII, so the cache must hold it in a form that
    // converts back to the same wide string.
    SetWindowTextW(edit, L"\x8bfb\x53d6 text");
    // Exactly one WM_SETTEXT below: the subclass hands the message on and does not set the text a
    // second time.
    EXPECT_EQ(1, Seen(log, "below", WM_SETTEXT));
    EXPECT_EQ(StrToWide(w->CachedText), std::wstring(L"\x8bfb\x53d6 text"));
    w.reset();
    DestroyWindow(edit);
}

TEST_F(SubclassBase, DestroyDetachesAndTheNextMessageReachesThePreviousProcedure)
{
    // Alone on its window: a detach puts the class procedure back; at
    // WM_DESTROY the object detaches itself and the property goes.
    HWND edit = NewEdit();
    // Read before any attach, so the detach can be shown to restore exactly this procedure.
    const LONG_PTR classProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    TzqMainWnd* plain = TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr);
    EXPECT_NE(classProc, GetWindowLongPtrW(edit, GWLP_WNDPROC));
    // With true the call also clears the caller's pointer, as the next check shows.
    DetachPlainSubclass(edit, true, false, plain);
    EXPECT_EQ(nullptr, plain);
    EXPECT_EQ(classProc, GetWindowLongPtrW(edit, GWLP_WNDPROC));
    TzqMainWndPtr<TLogWnd> w(TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr));
    // The object is still alive when its window is destroyed; it must unhook itself during the
    // destruction.
    DestroyWindow(edit);
    EXPECT_TRUE(w->Detached);
    EXPECT_FALSE(w->HookInstalled());
    EXPECT_EQ(nullptr, w->PropAfterDestroy);
    w.reset();   // the handle is stale now: freeing touches nothing

    // With an older link: WM_NCDESTROY still reaches it, the subclass sees
    // no more than WM_DESTROY.
    HWND edit2 = NewEdit();
    TLog log;
    Spy below(log, "below");
    below.OnWindow(edit2);
    TzqMainWndPtr<TLogWnd> w2(TzqMainWnd::Create<TLogWnd>(edit2, false, "EDIT", Manager.get(), nullptr));
    w2->Log = &log;
    // The spy was linked first, so it sits below the subclass. Once the subclass lets go at
    // WM_DESTROY, the later WM_NCDESTROY reaches only the spy.
    DestroyWindow(edit2);
    EXPECT_EQ(1, Seen(log, "subclass", WM_DESTROY));
    EXPECT_EQ(0, Seen(log, "subclass", WM_NCDESTROY));
    EXPECT_EQ(1, Seen(log, "below", WM_DESTROY));
    EXPECT_EQ(1, Seen(log, "below", WM_NCDESTROY));
    EXPECT_EQ(nullptr, w2->PropAfterDestroy);
}

TEST_F(SubclassBase, TheWindowNamesTheObjectAttachedLastUntilItGoes)
{
    // The object a window names is the one its property names, through
    // attaches of two objects, their frees in either order and the window's
    // destruction.
    struct TCase {
        const char* Name;
        bool FreeLaterFirst;
    };
    for (const TCase& c : {TCase{"the later object freed first", true}, TCase{"the earlier one freed first", false}}) {
        SCOPED_TRACE(c.Name);
        HWND edit = NewEdit();
        // Checks both ways of asking which object a window names, so the lookup and the raw
        // property can never disagree.
        const auto names = [&](TzqMainWnd* Object, const char* When) {
            EXPECT_EQ(Object, GetSubclassObject(edit)) << When;
            EXPECT_EQ(static_cast<HANDLE>(Object), GetPropW(edit, SubclassPropName)) << When << ": the property";
        };
        TLogWnd* earlier = TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr);
        names(earlier, "one attached");
        TLogWnd* later = TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr);
        names(later, "two attached");
        if (c.FreeLaterFirst) {
            // Freeing the later object while the earlier one is still attached leaves the window
            // naming nothing, not the earlier object.
            TzqMainWnd::FreeSubclass(later);
            names(nullptr, "the later freed");
            TzqMainWnd::FreeSubclass(earlier);
            names(nullptr, "both freed");
        } else {
            // Freeing the earlier object leaves the later one named until the window itself is
            // destroyed.
            TzqMainWnd::FreeSubclass(earlier);
            names(later, "the earlier freed");
            DestroyWindow(edit);
            EXPECT_EQ(nullptr, GetSubclassObject(edit)) << "the window destroyed";
            TzqMainWnd::FreeSubclass(later);
        }
        DestroyWindow(edit);
    }
}

TEST_F(SubclassBase, DestroyedWhileTheAdapterClearsLeavesTheLookAlone)
{
    HWND edit = NewEdit();
    TLogWnd* w = TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr);
    ThemeCalls.clear();
    TLogWnd::AllRestores = 0;
    // While this flag is set, the free neither switches the visual style back on nor restores
    // colours.
    AdapterClearing = true;
    TzqMainWnd::FreeSubclass(w);
    AdapterClearing = false;
    EXPECT_TRUE(ThemeCalls.empty());   // the visual style stays off
    EXPECT_EQ(0, TLogWnd::AllRestores);   // and the window's colours as they are
    // Outside the adapter's clearing, destruction gives both back.
    w = TzqMainWnd::Create<TLogWnd>(edit, false, "EDIT", Manager.get(), nullptr);
    TzqMainWnd::FreeSubclass(w);
    EXPECT_EQ(1, TLogWnd::AllRestores);
    // One switch-off at attach and one switch-on at free; the last entry, false, is the switch
    // back on.
    ASSERT_EQ(2u, ThemeCalls.size());
    EXPECT_FALSE(ThemeCalls.back().second);
    // No freed object stays reachable from the window.
    EXPECT_EQ(nullptr, GetSubclassObject(edit));
    // With no subclass left, the query reaches the edit's own procedure, which answers 0.
    EXPECT_EQ(0, SendMessageW(edit, SM_ZORVIKCMD, SkinCommandWParam(scmIsSkinned), 0));
    DestroyWindow(edit);
}

namespace {

// A memo whose own message handling (the framework's binding of the
// system edit) writes into a log.
class TLogMemo : public TMemo {
public:
    using TMemo::TMemo;
    TLog* Log = nullptr;

protected:
    // Records the message as "memo" before the framework's edit binding handles it, making it the
    // innermost entry of the chain.
    void WndProc(TMessage& Message) override
    {
        if (Log)
            Log->emplace_back("memo", Message);
        TMemo::WndProc(Message);
    }
};

}   // namespace

TEST_F(SubclassBase, UnhookingInEveryOrder)
{
    // A private message that no link handles, so each link passes it on and the log lists the
    // whole chain in order.
    constexpr UINT Probe = WM_APP + 77;
    // The chain of one memo from the newest link: the window-way subclass,
    // an older window link, the framework's window procedure, the
    // framework-way subclass, an older control link, the memo itself.
    const std::vector<std::string> chain = {"window subclass", "window link", "control subclass", "control link",
                                            "memo"};
    // Sorted first so that next_permutation walks all 3! = 6 removal orders before returning
    // false.
    std::vector<std::string> removable = {"window subclass", "window link", "control subclass"};
    std::sort(removable.begin(), removable.end());
    do {
        SCOPED_TRACE(removable[0] + ", " + removable[1] + ", " + removable[2]);
        TLog log;
        auto memo = new TLogMemo(Form.get());
        memo->SetParent(Form.get());
        memo->SetBounds(10, 10, 200, 100);
        memo->Log = &log;
        HWND wnd = memo->Handle();
        // The control link is attached before the window link and before either subclass, which
        // puts it below them in the chain.
        Spy controlLink(log, "control link");
        controlLink.OnControl(memo);
        Spy windowLink(log, "window link");
        windowLink.OnWindow(wnd);
        TqCommonData data(memo, true);
        data.SetSkinManager(Manager.get());
        std::map<std::string, TLogWnd*> subclasses;
        // Given data naming the memo, this subclass hooks the framework control's procedure; the
        // one after it, given no data, hooks the window procedure, as the two checks below
        // confirm.
        subclasses["control subclass"] = TzqMainWnd::Create<TLogWnd>(wnd, false, "EDIT", Manager.get(), &data);
        subclasses["window subclass"] = TzqMainWnd::Create<TLogWnd>(wnd, false, "EDIT", Manager.get(), nullptr);
        for (auto& [name, w] : subclasses) {
            w->Log = &log;
            w->Name = name;
        }
        EXPECT_TRUE(subclasses["control subclass"]->SavedControlProc());
        EXPECT_TRUE(subclasses["window subclass"]->PrevWndProc());

        std::vector<std::string> left = chain;
        const auto check = [&] {
            log.clear();
            SendMessageW(wnd, Probe, 0, 0);
            std::vector<std::string> seen;
            for (const auto& e : log)
                if (e.second.Msg == Probe)
                    seen.push_back(e.first);
            EXPECT_EQ(left, seen);
        };
        check();
        for (const std::string& name : removable) {
            if (name == "window link")
                windowLink.Hook.Remove();
            else
                TzqMainWnd::FreeSubclass(subclasses[name]);
            // Only the removed link drops out of the expected chain; the others must keep their
            // order.
            left.erase(std::find(left.begin(), left.end(), name));
            check();
        }
        // In every order, once all three links are gone the window names no object.
        EXPECT_EQ(nullptr, GetSubclassObject(wnd));
        delete memo;
    } while (std::next_permutation(removable.begin(), removable.end()));
}

TEST_F(SubclassBase, ASkippedPaintValidatesTheWindow)
{
    HWND edit = NewEdit();
    // Lets the edit finish its first paint, so the update region comes only from the invalidation
    // below.
    gui::Settle();
    InvalidateRect(edit, nullptr, FALSE);
    ASSERT_TRUE(GetUpdateRect(edit, nullptr, FALSE));
    // SkipPaint must validate the window; otherwise the pending update region would keep asking
    // for paints.
    SkipPaint(edit);
    EXPECT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
    DestroyWindow(edit);
}
