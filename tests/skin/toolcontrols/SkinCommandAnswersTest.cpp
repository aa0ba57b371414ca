// The skin command as every kind of skinned control answers it: the
// questions every skinned window answers alike (skinned? which
// application?), a skin change of its own manager taken and one of another
// manager left alone (no state changed, nothing repainted), and the end of
// a pending update. One table over the kinds, so that a kind whose handling
// drifts from the others fails here by name.
#include <functional>

#include "../controls/ControlsHarness.h"
#include "framework/Panel.h"
#include "framework/StatusBar.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/toolcontrols/qCheckBox.h"
#include "skin/windows/qComboBox.h"
#include "skin/windows/qPanel.h"
#include "skin/windows/qStatusBar.h"
#include "skin/windows/qToolBar.h"
#include "skin/windows/zqEditWnd.h"

using namespace skincontrols;

namespace {

// One skinned window of a kind: its current window (a control may make its
// window anew), its skin state, and its control; a window subclass has
// no control, and its skin state is not its own to clear when the skin is
// removed (it gives the window its own look back instead).
struct TSkinned {
    std::function<HWND()> Wnd;
    TqCommonData* Data = nullptr;
    TWinControl* Control = nullptr;
};

class SkinCommandAnswers : public TSkinnedParentTest {
protected:
    void SetUp() override
    {
        TSkinnedParentTest::SetUp();
        Other = ShippedManager("Terracotta");
        ASSERT_TRUE(Other->SkinData().Loaded);
    }
    void TearDown() override
    {
        Controls.clear();
        TSkinnedParentTest::TearDown();
        Other.reset();
    }

    template <class T>
    T* Make(int X, int Y, int W, int H)
    {
        auto control = std::make_unique<T>(nullptr);
        control->SkinData()->SetSkinManager(Manager.get());
        control->SetAlign(alNone);
        control->SetBounds(X, Y, W, H);
        control->SetParent(Parent.get());
        control->HandleNeeded();
        T* made = control.get();
        Controls.push_back(std::move(control));
        return made;
    }
    template <class T>
    TSkinned Skinned(T* Control)
    {
        return TSkinned{[Control] { return Control->Handle(); }, Control->SkinData(), Control};
    }
    TSkinned Kind(const std::string& Name)
    {
        if (Name == "check box")
            return Skinned(Make<TqCheckBox>(20, 20, 120, 24));
        if (Name == "combo box")
            return Skinned(Make<TqComboBox>(20, 60, 140, 24));
        if (Name == "panel")
            return Skinned(Make<TqPanel>(20, 100, 160, 40));
        if (Name == "status bar") {
            TqStatusBar* bar = Make<TqStatusBar>(20, 150, 300, 22);
            bar->Panels()->Add()->SetWidth(120);
            return Skinned(bar);
        }
        if (Name == "tool bar")
            return Skinned(Make<TqToolBar>(20, 190, 300, 26));
        // A system edit skinned by a window subclass.
        HWND edit = Child(L"EDIT", L"12345", WS_BORDER, 20, 230, 160, 24);
        auto* subclass = Skin<TzqEditWnd>(edit, "EDIT");
        return TSkinned{[edit] { return edit; }, subclass->SkinData, nullptr};
    }

    std::unique_ptr<TqSkinManager> Other;
    std::vector<std::unique_ptr<TWinControl>> Controls;
};

const char* const Kinds[] = {"check box", "combo box", "panel", "status bar", "tool bar", "edit subclass"};

LRESULT Send(HWND Wnd, int SubCommand, const TqSkinManager* Manager = nullptr, int Flag = 0)
{
    return SendSkinCommand(Wnd, SubCommand, reinterpret_cast<LPARAM>(Manager), Flag);
}

// The window's state as a skin command could change it.
struct TSnapshot {
    int SkinIndex;
    bool Updating;
    bool BGChanged;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot SnapshotOf(const TqCommonData* Data) { return {Data->SkinIndex, Data->Updating, Data->BGChanged}; }

// Runs Send with a spy on Wnd's messages and answers how many paints
// followed (the messages that were waiting pumped), and whether a part of
// the window was left to paint.
struct TPaints {
    int Paints;
    bool Invalid;
};

TPaints PaintsAfter(HWND Wnd, const std::function<void()>& Send)
{
    UpdateWindow(Wnd);
    Settle();
    TMessageSpy spy(Wnd);
    Send();
    Settle();
    RECT r{};
    return {spy.Count(WM_PAINT), GetUpdateRect(Wnd, &r, FALSE) != FALSE};
}

}   // namespace

TEST_F(SkinCommandAnswers, EveryKindAnswersTheQuestionsOfEverySkinnedWindow)
{
    for (const char* name : Kinds) {
        SCOPED_TRACE(name);
        TSkinned skinned = Kind(name);
        Settle();
        // Asked through the control's window procedure: the answer in the
        // lParam field and as the result; through SendMessage: the result.
        if (skinned.Control != nullptr) {
            TMessage ask{SM_ZORVIKCMD, SkinCommandWParam(scmIsSkinned), 0, 0};
            skinned.Control->WindowProc(ask);
            EXPECT_EQ(1, ask.LParam);
            EXPECT_EQ(1, ask.Result);
        }
        EXPECT_EQ(1, Send(skinned.Wnd(), scmIsSkinned));
        EXPECT_TRUE(WindowHandlesCommand(skinned.Wnd(), scmIsSkinned));
        EXPECT_EQ(reinterpret_cast<LRESULT>(Application), Send(skinned.Wnd(), scmGetApplication));
        // With another manager named, the same answers.
        EXPECT_EQ(1, Send(skinned.Wnd(), scmIsSkinned, Other.get()));
        EXPECT_EQ(reinterpret_cast<LRESULT>(Application), Send(skinned.Wnd(), scmGetApplication, Other.get()));
    }
}

TEST_F(SkinCommandAnswers, EveryKindLeavesAnotherManagersSkinChangeAlone)
{
    for (const char* name : Kinds) {
        TSkinned skinned = Kind(name);
        Settle();
        ASSERT_GE(skinned.Data->SkinIndex, 0) << name;
        for (int sub : {scmSkinLoaded, scmSkinRemoved, scmRefresh}) {
            SCOPED_TRACE(std::string(name) + ", sub-command " + std::to_string(sub));
            const TSnapshot before = SnapshotOf(skinned.Data);
            const TPaints paints = PaintsAfter(skinned.Wnd(), [&] { Send(skinned.Wnd(), sub, Other.get()); });
            EXPECT_EQ(before, SnapshotOf(skinned.Data));
            EXPECT_EQ(0, paints.Paints);
            EXPECT_FALSE(paints.Invalid);
        }
    }
}

TEST_F(SkinCommandAnswers, EveryKindTakesItsOwnManagersSkinChange)
{
    for (const char* name : Kinds) {
        SCOPED_TRACE(name);
        TSkinned skinned = Kind(name);
        Settle();
        const int index = skinned.Data->SkinIndex;
        ASSERT_GE(index, 0);
        Send(skinned.Wnd(), scmSkinRemoved, Manager.get());
        Settle();
        if (skinned.Control != nullptr) {
            EXPECT_EQ(-1, skinned.Data->SkinIndex);
            EXPECT_TRUE(skinned.Data->Updating);
        }
        // A skin loaded: the indexes read again (a subclass whose section
        // is gone counts as unskinned and hears nothing: its background is
        // marked changed instead).
        if (skinned.Control != nullptr)
            skinned.Data->SkinIndex = -1;
        skinned.Data->BGChanged = false;
        Send(skinned.Wnd(), scmSkinLoaded, Manager.get());
        EXPECT_EQ(index, skinned.Data->SkinIndex);
        EXPECT_TRUE(skinned.Data->BGChanged);
        if (skinned.Control != nullptr) {
            EXPECT_TRUE(skinned.Data->Updating);
        }
        // Refreshed: the update is over.
        Send(skinned.Wnd(), scmRefresh, Manager.get());
        Settle();
        EXPECT_EQ(index, skinned.Data->SkinIndex);
        EXPECT_FALSE(skinned.Data->Updating);
        EXPECT_EQ(1, Send(skinned.Wnd(), scmIsSkinned));
    }
}

TEST_F(SkinCommandAnswers, EveryKindEndsAPendingUpdateAndOnlyThen)
{
    for (const char* name : Kinds) {
        SCOPED_TRACE(name);
        TSkinned skinned = Kind(name);
        Settle();
        skinned.Data->HalfVisible = false;
        skinned.Data->Updating = true;
        const TPaints pending = PaintsAfter(skinned.Wnd(), [&] { Send(skinned.Wnd(), scmFinishUpdate); });
        EXPECT_FALSE(skinned.Data->Updating);
        EXPECT_GE(pending.Paints, 1);
        const TPaints none = PaintsAfter(skinned.Wnd(), [&] { Send(skinned.Wnd(), scmFinishUpdate); });
        EXPECT_EQ(0, none.Paints);
        EXPECT_FALSE(none.Invalid);
        EXPECT_FALSE(skinned.Data->Updating);
    }
}
