// The fade-in of a form: frames and pauses counted through the fade's
// hooks, nothing left behind on any path, one real fade on the screen, and
// the picture of a control tree it fades to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "../../support/GuiHarness.h"
#include "../../support/SkinSwitchWatch.h"
#include "SkinStateSupport.h"
#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Label.h"
#include "framework/Memo.h"
#include "framework/Panel.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qFormFade.h"
#include "skin/behaviour/qLayoutQueries.h"
#include "tests/graphics/PaintProbe.h"

using namespace skinstate;

namespace {

// Counts the fade's pauses and frames while alive; the pauses do not wait.
struct TFadeRecorder {
    TFadeRecorder()
    {
        FadeHooks().Sleep = [this](DWORD Ms) { Sleeps.push_back(Ms); };
        FadeHooks().Frame = [this](int Level) {
            Levels.push_back(Level);
            if (OnFrame)
                OnFrame(Level);
        };
    }
    ~TFadeRecorder() { FadeHooks() = TFadeHooks{}; }
    std::vector<DWORD> Sleeps;
    std::vector<int> Levels;   // -1: the final copy of the form itself
    std::function<void(int)> OnFrame;
};

std::unique_ptr<TForm> ShownForm()
{
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBounds(60, 60, 300, 200);
    form->SetColor(clTeal);
    form->Show();
    gui::Settle();
    return form;
}

// A picture beside the test program, for a look at what was drawn.
std::string GalleryPath(const char* Name)
{
    return Application->ExePath() + Name;
}

bool Thawed(TForm* Form)
{
    return IsWindowVisible(Form->Handle()) != FALSE;
}

}   // namespace

TEST(FormFade, ShortTimesShowTheFormAtOnceInItsOutline)
{
    // A maroon form about to be shown over whatever lies behind it, with a
    // rounded outline: a fade with no frame between the two pictures copies
    // the form's own picture once, in the form's outline, not what lies
    // behind it.
    for (int time : {0, 7, 16}) {
        SCOPED_TRACE(time);
        TSpyForm form(Application, true);
        form.SetColor(clMaroon);
        form.Provider->Region = [&form] {
            return CreateRoundRectRgn(0, 0, form.Width() + 1, form.Height() + 1, 60, 60);
        };
        form.HandleNeeded();
        TFadeRecorder recorder;
        COLORREF last = CLR_INVALID;
        bool cornerCut = false;
        bool middleIn = false;
        recorder.OnFrame = [&](int Level) {
            if (Level != -1 || OutputWindow() == nullptr)
                return;
            const HWND out = OutputWindow()->Handle();
            HDC dc = GetWindowDC(out);
            last = GetPixel(dc, 120, 80);
            ReleaseDC(out, dc);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            if (GetWindowRgn(out, region) != ERROR) {
                cornerCut = PtInRegion(region, 1, 1) == FALSE;
                middleIn = PtInRegion(region, 120, 80) != FALSE;
            }
            DeleteObject(region);
        };
        AnimateFormShow(&form, time);
        EXPECT_EQ(ColorToRGB(clMaroon), last) << "the last picture is the form";
        EXPECT_TRUE(cornerCut) << "the output window takes the form's outline";
        EXPECT_TRUE(middleIn);
        EXPECT_EQ(time > 7 ? 4u : 1u, recorder.Levels.size());   // 16 ms: 3 frames and the form
        EXPECT_EQ(-1, recorder.Levels.back());
        EXPECT_EQ(time > 7 ? 2u : 0u, recorder.Sleeps.size());
        EXPECT_EQ(nullptr, OutputWindow());
    }
}

TEST(FormFade, TwoHundredMillisecondsAreTwentySixFrames)
{
    auto form = ShownForm();
    TFadeRecorder recorder;
    bool covered = false;
    recorder.OnFrame = [&](int) {
        // While it fades, the output window lies over the frozen form.
        covered = covered || (OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle()) &&
                              !IsWindowVisible(form->Handle()));
    };
    // A first fade makes what stays for the process (the window class).
    AnimateFormShow(form.get(), 0);
    recorder.Levels.clear();
    const int gdi = paint_probe::GdiObjectCount();
    AnimateFormShow(form.get(), 200);
    EXPECT_EQ(gdi, paint_probe::GdiObjectCount());   // no GDI object outlives the fade
    ASSERT_EQ(27u, recorder.Levels.size());   // 26 frames and the form itself
    for (int k = 0; k < 26; ++k)
        EXPECT_EQ(255 - 10 * k, recorder.Levels[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(-1, recorder.Levels.back());
    EXPECT_EQ(std::vector<DWORD>(25, 8), recorder.Sleeps);
    EXPECT_TRUE(covered);
    EXPECT_EQ(nullptr, OutputWindow());
    EXPECT_TRUE(Thawed(form.get()));
}

TEST(FormFade, AFailedCaptureShowsTheFormAtOnce)
{
    auto form = ShownForm();
    TFadeRecorder recorder;
    FadeHooks().Capture = [](HDC, HDC, const RECT&) { return false; };
    AnimateFormShow(form.get(), 0);
    const int gdi = paint_probe::GdiObjectCount();
    AnimateFormShow(form.get(), 200);
    EXPECT_EQ(gdi, paint_probe::GdiObjectCount());
    EXPECT_TRUE(recorder.Levels.empty());
    EXPECT_EQ(nullptr, OutputWindow());
    EXPECT_TRUE(Thawed(form.get()));
    // The next fade works again.
    FadeHooks().Capture = nullptr;
    AnimateFormShow(form.get(), 16);
    EXPECT_EQ((std::vector<int>{255, 128, 1, -1}), recorder.Levels);   // n = 2, step 127
    EXPECT_EQ(nullptr, OutputWindow());
}

TEST(FormFade, ARepaintUnderCoverShowsTheOldLookUntilTheNewOneIsComplete)
{
    // A shown teal form, frozen and turned maroon underneath (as a skin
    // change does): while it thaws and repaints, the screen shows the teal
    // of its old look over it; afterwards the maroon form itself.
    auto form = ShownForm();
    SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
    form->SetColor(clMaroon);
    COLORREF seen = CLR_INVALID;
    bool covered = false;
    RepaintUnderCover(form.get(), [&] {
        const auto thaw = [&] {
            SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        };
        covered = OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle());
        if (!covered) {
            thaw();
            return;
        }
        HDC dc = GetWindowDC(OutputWindow()->Handle());
        seen = GetPixel(dc, 150, 100);
        ReleaseDC(OutputWindow()->Handle(), dc);
        thaw();
    });
    EXPECT_TRUE(covered);
    EXPECT_EQ(ColorToRGB(clTeal), seen) << "the old look while the form repaints";
    EXPECT_EQ(nullptr, OutputWindow());
    EXPECT_TRUE(Thawed(form.get()));
    gui::Settle();
    auto shot = gui::Capture(form->Handle());
    EXPECT_EQ(ColorToRGB(clMaroon), gui::PixelAt(shot.get(), 150, 100)) << "the form in its new look afterwards";
}

TEST(FormFade, ACoverIsPutAwayShowingNothingForTheFormsNextRepaintAndGoesWithTheForm)
{
    // Changes of a form's colour, each repainted under a cover: a change is
    // covered by the window of the change before, which shows this change's
    // old look (not what it showed the time before); once the form is made
    // topmost, by a new topmost window (one that is not would sit under the
    // form), the old one gone. Between the changes the cover is put away
    // cut to an empty outline: the screen shows the form (a plain repaint
    // of it too) and clicks reach it. The window goes when the form is
    // freed.
    auto form = ShownForm();
    struct TStep {
        TColor Look;
        bool Topmost;       // the form is made topmost before this change
        bool SameCover;     // covered by the window of the change before
    };
    const TStep steps[] = {{clMaroon, false, false}, {clNavy, false, true}, {clOlive, false, true},
                           {clPurple, true, false}, {clGreen, false, true}};
    TColor old = clTeal;
    HWND cover = nullptr;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const TStep& step = steps[i];
        SCOPED_TRACE(i);
        if (step.Topmost)
            SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Frozen as a switch freezes it: its look kept first (what the
        // cover shows; a screen capture would read whatever the X server
        // shows at that moment).
        KeepFormLook(form.get());
        SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
        form->SetColor(step.Look);
        HWND covering = nullptr;
        bool coverTopmost = false;
        COLORREF seen = CLR_INVALID;
        RepaintUnderCover(form.get(), [&] {
            if (OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle())) {
                covering = OutputWindow()->Handle();
                coverTopmost = (GetWindowLongPtrW(covering, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                HDC dc = GetWindowDC(covering);
                seen = GetPixel(dc, 150, 100);
                ReleaseDC(covering, dc);
            }
            SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        });
        ASSERT_NE(nullptr, covering) << "covered";
        EXPECT_EQ(ColorToRGB(old), seen) << "the old look of this change";
        EXPECT_EQ(step.SameCover, covering == cover) << "the cover of the change before, shown again";
        const bool formTopmost = (GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        EXPECT_EQ(formTopmost, coverTopmost) << "the cover is topmost as its form is";
        if (cover != nullptr && !step.SameCover) {
            EXPECT_FALSE(IsWindow(cover)) << "a cover not used again is freed";
        }
        cover = covering;
        EXPECT_EQ(nullptr, OutputWindow());
        EXPECT_TRUE(IsWindow(cover));
        HRGN outline = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(NULLREGION, GetWindowRgn(cover, outline)) << "an empty outline between the changes";
        DeleteObject(outline);
        EXPECT_TRUE(Thawed(form.get()));
        gui::Settle();
        auto shot = gui::Capture(form->Handle());
        EXPECT_EQ(ColorToRGB(step.Look), gui::PixelAt(shot.get(), 150, 100)) << "the new look afterwards";
        // The cover's pixels hold the new look too: a plain repaint in
        // another colour tells the form from the cover on the screen.
        form->SetColor(clSilver);
        form->Update();
        gui::Settle();
        auto screen = gui::WindowOnScreen(form->Handle());
        EXPECT_EQ(ColorToRGB(clSilver), gui::PixelAt(screen.get(), 150, 100)) << "the screen shows the form";
        RECT r{};
        GetWindowRect(form->Handle(), &r);
        EXPECT_EQ(form->Handle(), WindowFromPoint(POINT{r.left + 150, r.top + 100})) << "the form takes the clicks";
        old = clSilver;
    }
    // A window going away right above the put-away cover hands the
    // activation on to a window below, never to the cover.
    form->SetFocus();
    gui::Settle();
    std::unique_ptr<TForm> above(new TForm(Application));
    above->SetBounds(120, 120, 200, 120);
    above->Show();
    gui::Settle();
    ASSERT_EQ(above->Handle(), GetActiveWindow());
    above->Hide();
    gui::Settle();
    EXPECT_NE(cover, GetActiveWindow()) << "the cover never becomes the active window";
    above.reset();
    form.reset();
    EXPECT_FALSE(IsWindow(cover)) << "freed with its form";
}

TEST(FormFade, ACoverOverAFormFillingTheWorkAreaIsHiddenAfterwards)
{
    // A cover as large as the work area (over a maximised form) is a window
    // the desktop's window manager would take among its own: it is put
    // away hidden, not shown with an empty outline; the form shows its new
    // look.
    auto form = ShownForm();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form->SetBounds(work.left, work.top, work.right - work.left, work.bottom - work.top);
    gui::Settle();
    KeepFormLook(form.get());
    SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
    form->SetColor(clMaroon);
    HWND cover = nullptr;
    RepaintUnderCover(form.get(), [&] {
        if (OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle()))
            cover = OutputWindow()->Handle();
        SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    });
    ASSERT_NE(nullptr, cover) << "covered";
    EXPECT_TRUE(IsWindow(cover)) << "kept for the next repaint";
    EXPECT_FALSE(IsWindowVisible(cover)) << "hidden";
    gui::Settle();
    auto screen = gui::WindowOnScreen(form->Handle());
    EXPECT_EQ(ColorToRGB(clMaroon), gui::PixelAt(screen.get(), 150, 100));
}

TEST(FormFade, ALookKeptAsTheFormFrozeCoversItWithoutAScreenCapture)
{
    // The form's look kept as it freezes is what the cover shows: the
    // screen is not read (a capture of it fails here), and the kept look
    // is used once. A look kept at another size is not used.
    auto form = ShownForm();
    FadeHooks().Capture = [](HDC, HDC, const RECT&) { return false; };
    struct TCase {
        const char* Name;
        bool Resized;       // the form's size changes between keeping and covering
        bool KeptCovers;    // the kept look covers the form
    };
    for (const TCase& c : {TCase{"same size", false, true}, TCase{"resized since", true, false}}) {
        SCOPED_TRACE(c.Name);
        form->SetColor(clTeal);
        form->Update();
        KeepFormLook(form.get());
        SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
        form->SetColor(clMaroon);
        if (c.Resized)
            form->SetBounds(60, 60, 320, 200);
        bool covered = false;
        COLORREF seen = CLR_INVALID;
        RepaintUnderCover(form.get(), [&] {
            covered = OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle());
            if (covered) {
                HDC dc = GetWindowDC(OutputWindow()->Handle());
                seen = GetPixel(dc, 150, 100);
                ReleaseDC(OutputWindow()->Handle(), dc);
            }
            SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        });
        EXPECT_EQ(c.KeptCovers, covered);
        if (c.KeptCovers) {
            EXPECT_EQ(ColorToRGB(clTeal), seen) << "the kept look while the form repaints";
        }
        EXPECT_EQ(nullptr, OutputWindow());
        EXPECT_TRUE(Thawed(form.get()));
        // Used once: the next repaint finds no kept look and no capture.
        SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
        bool coveredAgain = false;
        RepaintUnderCover(form.get(), [&] {
            coveredAgain = OutputWindow() != nullptr;
            SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
        });
        EXPECT_FALSE(coveredAgain);
        form->SetBounds(60, 60, 300, 200);
    }
    FadeHooks() = TFadeHooks{};
    DropKeptLooks();
}

TEST(FormFade, EachCoverShowsTheWholeLookKeptAtItsOwnSize)
{
    // Changes of a form's colour, each repainted under a cover, with the
    // form resized between some of them (the picture of a look may be kept
    // for the next one): each cover shows the whole look kept at that
    // change, near every corner of the form's size at that moment. The
    // screen is not read (a capture of it fails here): only a kept look
    // can cover the form.
    auto form = ShownForm();
    FadeHooks().Capture = [](HDC, HDC, const RECT&) { return false; };
    struct TStep {
        int Width, Height;
        TColor Look;   // the look the cover must show
    };
    const TStep steps[] = {{300, 200, clTeal}, {300, 200, clNavy}, {360, 240, clOlive},
                           {360, 240, clPurple}, {260, 170, clGreen}, {300, 200, clMaroon}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const TStep& step = steps[i];
        SCOPED_TRACE(i);
        form->SetBounds(60, 60, step.Width, step.Height);
        form->SetColor(step.Look);
        form->Update();
        gui::Settle();
        KeepFormLook(form.get());
        SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
        form->SetColor(clYellow);
        const struct {
            const char* Name;
            int X, Y;
        } points[] = {{"top left", 12, 40},
                      {"top right", step.Width - 12, 40},
                      {"bottom left", 12, step.Height - 12},
                      {"bottom right", step.Width - 12, step.Height - 12}};
        std::vector<COLORREF> seen;
        RepaintUnderCover(form.get(), [&] {
            if (OutputWindow() != nullptr && IsWindowVisible(OutputWindow()->Handle())) {
                HDC dc = GetWindowDC(OutputWindow()->Handle());
                for (const auto& p : points)
                    seen.push_back(GetPixel(dc, p.X, p.Y));
                ReleaseDC(OutputWindow()->Handle(), dc);
            }
            SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        });
        EXPECT_TRUE(Thawed(form.get()));
        // A failed step goes on with the next, so that the hooks and kept
        // looks are still given back below for the tests after this one.
        if (seen.size() != std::size(points)) {
            ADD_FAILURE() << "covered: " << seen.size() << " of " << std::size(points) << " pixels read";
            continue;
        }
        for (std::size_t k = 0; k < std::size(points); ++k)
            EXPECT_EQ(ColorToRGB(step.Look), seen[k]) << points[k].Name;
    }
    FadeHooks() = TFadeHooks{};
    DropKeptLooks();
}

TEST(FormFade, ACoverShowsTheOldLookAsTheScreenShowedItAndTheNewOneAsItGoes)
{
    // A shown teal form cut to a rounded outline, its look kept and frozen,
    // then turned maroon and given a square outline underneath (as a skin
    // change from a rounded to a square skin does). Read from the screen:
    // while it repaints, the cover shows the form as the screen showed it,
    // its corners outside the old outline included; at the moment the
    // cover goes, the screen already shows the new look (the display keeps
    // no pixels of a covered window: what the cover showed last stays in
    // the form's place until the form's own pixels arrive).
    auto form = ShownForm();
    const HWND wnd = form->Handle();
    SetWindowRgn(wnd, CreateRoundRectRgn(0, 0, form->Width() + 1, form->Height() + 1, 40, 40), TRUE);
    gui::Settle();
    RECT r{};
    GetWindowRect(wnd, &r);
    const auto before = gui::WindowOnScreen(wnd);
    const struct {
        const char* Name;
        int X, Y;
    } points[] = {{"top left corner", 1, 1}, {"bottom right corner", form->Width() - 2, form->Height() - 2},
                  {"middle", form->Width() / 2, form->Height() / 2}};
    KeepFormLook(form.get());
    SendMessageW(wnd, WM_SETREDRAW, 0, 0);
    form->SetColor(clMaroon);
    std::unique_ptr<TBitmap> covered, going;
    // The cover goes as it is hidden or cut to an empty outline.
    const auto gone = [](HWND Cover, const WINDOWPOS& Pos) {
        if ((Pos.flags & SWP_HIDEWINDOW) != 0)
            return true;
        HRGN outline = CreateRectRgn(0, 0, 0, 0);
        const bool empty = GetWindowRgn(Cover, outline) == NULLREGION;
        DeleteObject(outline);
        return empty;
    };
    skintest::TWindowLinks links({}, [&](HWND Cover, TMessage& M) {
        if (M.Msg == WM_WINDOWPOSCHANGED && !going && gone(Cover, *reinterpret_cast<const WINDOWPOS*>(M.LParam)))
            going = gui::WindowOnScreen(wnd);
    });
    RepaintUnderCover(form.get(), [&] {
        if (OutputWindow() == nullptr)
            return;
        links.Add(OutputWindow()->Handle());
        SendMessageW(wnd, WM_SETREDRAW, 1, 0);
        SetWindowRgn(wnd, nullptr, TRUE);
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // What reached the display of the form's repaint so far.
        GdiFlush();
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
        covered = gui::WindowOnScreen(wnd);
    });
    ASSERT_NE(nullptr, covered) << "no cover over the form";
    ASSERT_NE(nullptr, going) << "the cover was not seen going";
    for (const auto& p : points) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(gui::PixelAt(before.get(), p.X, p.Y), gui::PixelAt(covered.get(), p.X, p.Y))
            << "while the form repaints, the screen shows it as before";
    }
    EXPECT_EQ(ColorToRGB(clMaroon), gui::PixelAt(going.get(), form->Width() / 2, form->Height() / 2))
        << "the new look as the cover goes";
    EXPECT_EQ(nullptr, OutputWindow());
    gui::Settle();
    const auto after = gui::WindowOnScreen(wnd);
    EXPECT_EQ(ColorToRGB(clMaroon), gui::PixelAt(after.get(), form->Width() / 2, form->Height() / 2));
}

TEST(FormFade, ARealFadeOnTheScreen)
{
    // A form about to be shown fades in over what the screen shows there.
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBounds(60, 60, 300, 200);
    form->SetColor(clTeal);
    TPanel panel(form.get());
    panel.SetParent(form.get());
    panel.SetBounds(20, 20, 120, 60);
    panel.SetColor(clYellow);
    form->HandleNeeded();
    TFadeHooks& hooks = FadeHooks();
    int frames = 0;
    COLORREF behind = 0;
    COLORREF half = 0;
    hooks.Frame = [&](int Level) {
        ++frames;
        if (OutputWindow() == nullptr)
            return;
        HDC dc = GetWindowDC(OutputWindow()->Handle());
        if (Level == 255)
            behind = GetPixel(dc, 250, 150);
        if (half == 0 && Level >= 0 && Level <= 130) {
            half = GetPixel(dc, 250, 150);
            gui::SaveScreenshot(OutputWindow()->Handle(), GalleryPath("form-fade-half.png"));
        }
        ReleaseDC(OutputWindow()->Handle(), dc);
    };
    AnimateFormShow(form.get(), 64);   // real 8 ms pauses
    hooks = TFadeHooks{};
    EXPECT_EQ(10, frames);   // 9 frames and the form
    EXPECT_EQ(nullptr, OutputWindow());
    // Halfway the output window showed a mix of the screen and the form.
    const COLORREF teal = ColorToRGB(clTeal);
    EXPECT_NE(teal, half);
    EXPECT_NE(behind, half);
    EXPECT_LE(std::abs(GetGValue(half) - (GetGValue(behind) + GetGValue(teal)) / 2), 40);
    form->Show();
    gui::Settle();
    auto shot = gui::Capture(form->Handle());
    EXPECT_EQ(teal, gui::PixelAt(shot.get(), 5, 5));
    EXPECT_EQ(ColorToRGB(clYellow), gui::PixelAt(shot.get(), 30, 30));
    gui::SaveScreenshot(form.get(), GalleryPath("form-fade-done.png"));
}

TEST(ControlTree, PictureOfAFormWithFramedControls)
{
    auto form = ShownForm();
    TEdit edit(form.get());
    edit.SetParent(form.get());
    edit.SetBounds(10, 10, 120, 24);
    edit.SetText("Edit text");
    TMemo memo(form.get());
    memo.SetParent(form.get());
    memo.SetBounds(10, 50, 150, 80);
    memo.SetScrollBars(ssVertical);
    TPanel panel(form.get());
    panel.SetParent(form.get());
    panel.SetBounds(180, 10, 80, 80);
    panel.SetColor(clYellow);
    gui::Settle();

    TBitmap picture(form->Width(), form->Height(), TPixelFormat::pf24bit);
    PaintControlTree(&picture, form.get());
    picture.SaveToFile(GalleryPath("control-tree.bmp"));
    // The picture is the form's window: its client area starts inside the frame.
    TRect client;
    GetClientRectInWindow(form->Handle(), client);
    auto at = [&](int X, int Y) { return gui::PixelAt(&picture, client.left + X, client.top + Y); };
    EXPECT_EQ(ColorToRGB(clTeal), at(5, 5));
    EXPECT_EQ(ColorToRGB(clYellow), at(220, 50));
    // The edit's sunken edge is drawn (Wine prints it without), its client
    // inside the edge in the window colour.
    EXPECT_NE(ColorToRGB(clTeal), at(10, 10));
    EXPECT_NE(ColorToRGB(clWindow), at(10, 10));
    EXPECT_EQ(ColorToRGB(clWindow), at(120, 30));
    // The memo's scroll bar right of its client area: its arrows are drawn.
    TRect memoClient;
    GetClientRectInWindow(memo.Handle(), memoClient);
    const TRect bar = Rect(client.left + 10 + memoClient.right, client.top + 50 + memoClient.top,
                           client.left + 10 + memoClient.right + GetSystemMetrics(SM_CXVSCROLL),
                           client.top + 50 + memoClient.bottom);
    EXPECT_GT(gui::CountPixelsNot(&picture, bar, ColorToRGB(clWindow)), 10);
    // The frame above the client area is the caption, not the form colour.
    EXPECT_NE(ColorToRGB(clTeal), gui::PixelAt(&picture, form->Width() / 2, client.top / 2));
}

TEST(ControlTree, LayoutQueries)
{
    TForm form(nullptr);
    TPanel top1(&form), top2(&form), left(&form), client(&form);
    for (TPanel* p : {&top1, &top2, &left, &client})
        p->SetParent(&form);
    form.SetBounds(0, 0, 400, 300);
    top1.SetHeight(20);
    top1.SetAlign(alTop);
    top2.SetHeight(30);
    top2.SetAlign(alTop);
    left.SetWidth(50);
    left.SetAlign(alLeft);
    client.SetAlign(alClient);
    EXPECT_EQ(50, AlignedControlsSize(&form, alTop, false));
    EXPECT_EQ(50, AlignedControlsSize(&form, alLeft, true));
    EXPECT_EQ(0, AlignedControlsSize(&form, alClient, true));
    top2.SetVisible(false);
    EXPECT_EQ(20, AlignedControlsSize(&form, alTop, false));
    EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_EXPANDTABS), TextAlignFlags(&form, taCenter));
    EXPECT_EQ(static_cast<UINT>(DT_RIGHT | DT_VCENTER | DT_EXPANDTABS), TextAlignFlags(&form, taRightJustify));
    EXPECT_EQ(&form, GetOwnerForm(&top1));
    EXPECT_EQ(nullptr, GetOwnerForm(nullptr));
    EXPECT_FALSE(ControlIsReady(nullptr));
    EXPECT_FALSE(ControlIsReady(&top1));   // no window yet
    form.HandleNeeded();
    EXPECT_TRUE(ControlIsReady(&top1));
    EXPECT_FALSE(ControlIsReady(&form));   // no parent
    TRect work;
    GetWorkArea(work);
    EXPECT_GT(RectWidth(work), 0);
}

TEST(ControlTree, WindowlessControlsPaintedOverTheFormCache)
{
    std::unique_ptr<TSpyForm> form(new TSpyForm(Application, true));
    TLabel clear(form.get());
    TLabel solid(form.get());
    for (TLabel* l : {&clear, &solid}) {
        l->SetParent(form.get());
        l->SetAutoSize(false);
        l->SetCaption("");
    }
    clear.SetTransparent(true);
    clear.SetBounds(10, 10, 40, 20);
    solid.SetTransparent(false);
    solid.SetColor(clYellow);
    solid.SetBounds(60, 10, 40, 20);
    form->Show();
    gui::Settle();

    // The form's cache (the provider's answer to sub-command 5) is red.
    TBitmap* cache = form->Provider->Data->CacheBmp.get();
    cache->SetSize(form->Width(), form->Height());
    cache->Canvas()->Brush()->SetColor(clRed);
    cache->Canvas()->FillRect(Rect(0, 0, form->Width(), form->Height()));
    TBitmap target(form->Width(), form->Height(), TPixelFormat::pf24bit);
    target.Canvas()->Brush()->SetColor(clBlue);
    target.Canvas()->FillRect(Rect(0, 0, form->Width(), form->Height()));
    HDC dc = target.Canvas()->Handle();

    const int gdi = paint_probe::GdiObjectCount();
    PaintGraphicControls(dc, form.get(), Point(5, 3));
    EXPECT_EQ(gdi, paint_probe::GdiObjectCount());
    EXPECT_FALSE(ExchangeCache.Ready);
    const struct {
        int X, Y;
        TColor Expected;
    } cases[] = {
        {10 + 5, 10 + 3, clRed},            // the see-through label shows the form's cache
        {10 + 5 + 39, 10 + 3 + 19, clRed},
        {60 + 5 + 20, 10 + 3 + 10, clYellow},   // the opaque one its own colour
        {10 + 4, 10 + 3, clBlue},           // nothing outside the children
        {60 + 5 + 40, 10 + 3, clBlue},
        {2, 2, clBlue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRGB(c.Expected), GetPixel(dc, c.X, c.Y)) << c.X << "," << c.Y;

    // An empty painting area: the form is told it is half visible, nothing painted.
    target.Canvas()->FillRect(Rect(0, 0, form->Width(), form->Height()));
    form->SubCommands.clear();
    form->Provider->Data->HalfVisible = false;
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(dc, none);
    DeleteObject(none);
    PaintGraphicControls(dc, form.get(), Point(0, 0));
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(1, Count(form->SubCommands, scmSetHalfVisible));
    EXPECT_TRUE(form->Provider->Data->HalfVisible);
    EXPECT_EQ(ColorToRGB(clBlue), GetPixel(dc, 70, 20));
}
