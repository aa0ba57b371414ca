// The skinned tool bar on a parent that answers as a skinned form, under
// each shipped skin, driven by the mouse through the system's input queue:
// hot tracking of flat and non-flat bars (from the common control's state
// on a flat bar, the bar's own on the other), a disabled button keeping the
// previous hot one, a down button not repainted by hovering, captions
// hidden and in list mode, the drop-down part pressed while its menu is
// open, popup menus added to the form at run time; pictures against
// goldens; with no skin the framework's tool bar pixel for pixel; repaints
// leave the GDI object count flat.
#include <cstdlib>
#include <map>
#include <sstream>

#include "../controls/ControlsHarness.h"
#include "../support/Goldens.h"
#include "tests/support/RealInput.h"
#include "framework/ControlMessages.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/ToolBar.h"
#include "framework/WindowHooks.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/qToolBar.h"

using namespace skincontrols;
using gui::CaptureControl;

namespace {

using pixels::DifferentPixels;

// Where two pictures of one size differ, for messages.
std::string Differences(TBitmap& A, TBitmap& B)
{
    int n = 0;
    TRect box{A.Width(), A.Height(), 0, 0};
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (paint_probe::PixelAt(A, x, y) != paint_probe::PixelAt(B, x, y)) {
                ++n;
                box = Rect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                           std::max<int>(box.bottom, y + 1));
            }
    std::ostringstream out;
    out << n << " pixels in (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
    if (n > 0)
        out << std::hex << " first " << paint_probe::PixelAt(A, box.left, box.top) << " vs "
            << paint_probe::PixelAt(B, box.left, box.top);
    return out.str();
}

// Squares of distinct colours on magenta (the transparent colour), Size
// pixels, one per colour.
void AddSquares(TImageList* List, const std::vector<TColor>& Colors)
{
    for (TColor c : Colors) {
        TBitmap picture(List->Width(), List->Height(), TPixelFormat::pf24bit);
        TCanvas* canvas = picture.Canvas();
        canvas->Brush()->SetColor(static_cast<TColor>(0x00FF00FF));
        canvas->FillRect(Rect(0, 0, List->Width(), List->Height()));
        canvas->Brush()->SetColor(c);
        canvas->FillRect(Rect(2, 2, List->Width() - 2, List->Height() - 2));
        List->AddMasked(&picture, static_cast<TColor>(0x00FF00FF));
    }
}

struct TButtonSpec {
    TButtonSpec(TToolButtonStyle S, int I, const String& C = "", bool E = true, bool D = false)
        : Style(S), Image(I), Caption(C), Enabled(E), Down(D)
    {
    }
    TToolButtonStyle Style;
    int Image;
    String Caption;
    bool Enabled;
    bool Down;
};

struct TBarSpec {
    bool Flat = true;
    bool ShowCaptions = false;
    bool List = false;
    std::vector<TButtonSpec> Buttons;
};

// Bars of the framework's or the skinned kind built from a spec, owned by
// the test: the bar owns its buttons.
template <class TBar>
TBar* BuildBar(TComponent* Owner, TWinControl* Parent, int X, int Y, const TBarSpec& Spec, TImageList* Images,
               TImageList* HotImages)
{
    auto* bar = new TBar(Owner);
    bar->SetAlign(alNone);
    bar->SetFlat(Spec.Flat);
    bar->SetList(Spec.List);
    bar->SetShowCaptions(Spec.ShowCaptions);
    bar->SetBounds(X, Y, 300, Spec.ShowCaptions && !Spec.List ? 44 : 30);
    bar->SetParent(Parent);
    bar->SetButtonWidth(Spec.List ? 70 : 34);
    bar->SetButtonHeight(Spec.ShowCaptions && !Spec.List ? 40 : 26);
    bar->SetImages(Images);
    bar->SetHotImages(HotImages);
    for (const TButtonSpec& b : Spec.Buttons) {
        auto* button = new TToolButton(bar);
        button->SetParent(bar);
        button->SetStyle(b.Style);
        button->SetImageIndex(b.Image);
        button->SetCaption(b.Caption);
        button->SetEnabled(b.Enabled);
        if (b.Down)
            button->SetDown(true);
    }
    return bar;
}

class SkinnedToolBar : public TSkinnedControlsTest {
protected:
    void SetUp() override
    {
        ParentWidth = 420;
        ParentHeight = 320;
        TSkinnedControlsTest::SetUp();
        gui::MouseMoveInput(Parent->Handle(), TPoint{ParentWidth - 5, ParentHeight - 5});
        Images = new TImageList(Parent.get());
        AddSquares(Images, {0x000000C0, 0x0000A000, 0x00C00000, 0x0000C0C0});
        HotImages = new TImageList(Parent.get());
        AddSquares(HotImages, {0x0000FFFF, 0x00FFFF00});
        Settle();
    }
    void TearDown() override
    {
        // The mouse away, so that the next test starts with no hot button.
        gui::MouseMoveInput(Parent->Handle(), TPoint{ParentWidth - 5, ParentHeight - 5});
        Settle();
        TSkinnedControlsTest::TearDown();
    }

    TqToolBar* Bar(int Y, const TBarSpec& Spec)
    {
        return BuildBar<TqToolBar>(Parent.get(), Parent.get(), 10, Y, Spec, Images, HotImages);
    }
    static TRect ButtonRect(TToolBar* Bar, int Index)
    {
        RECT r{};
        SendMessageW(Bar->Handle(), TB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    static TPoint Centre(TRect R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
    // The button as the screen shows it.
    static std::unique_ptr<TBitmap> OnScreen(TToolBar* Bar, int Index)
    {
        auto whole = CaptureControl(Bar);
        return gui::Piece(*whole, ButtonRect(Bar, Index));
    }
    // Waits until the button on the screen is (or is not) Picture.
    static bool WaitFor(TToolBar* Bar, int Index, TBitmap& Picture, bool Equal = true)
    {
        return gui::PumpUntil(
            [&] { return paint_probe::SamePixels(*OnScreen(Bar, Index), Picture) == Equal; }, 5000);
    }

    TImageList* Images = nullptr;      // owned by the parent form
    TImageList* HotImages = nullptr;   // owned by the parent form
};

// Three buttons with the same picture.
TBarSpec SamePictures(bool Flat)
{
    TBarSpec spec;
    spec.Flat = Flat;
    spec.Buttons = {{tbsButton, 2}, {tbsButton, 2}, {tbsButton, 2}};
    return spec;
}

TEST_P(SkinnedToolBar, HotTrackingOfFlatAndNonFlatBars)
{
    for (bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "not flat");
        TqToolBar* bar = Bar(flat ? 10 : 60, SamePictures(flat));
        ASSERT_TRUE(bar->SkinData()->IsSkinned());
        gui::MouseMoveInput(Parent->Handle(), TPoint{ParentWidth - 5, ParentHeight - 5});
        Settle();
        // Each button's own pictures: a textured skin shows under them, so
        // two buttons of one picture need not look alike.
        auto normal = OnScreen(bar, 0);
        auto normal1 = OnScreen(bar, 1);
        // The button's picture comes from the skin, not the system's face.
        EXPECT_GT(gui::CountPixelsNot(normal.get(), ColorToRGB(clBtnFace)), normal->Width() * normal->Height() / 2);

        gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 0)));
        ASSERT_TRUE(WaitFor(bar, 0, *normal, false)) << "the first button did not light up";
        EXPECT_TRUE(paint_probe::SamePixels(*normal1, *OnScreen(bar, 1)));

        // On to the second button: the first goes back, the second lights.
        gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 1)));
        EXPECT_TRUE(WaitFor(bar, 1, *normal1, false)) << "the second button did not light up";
        EXPECT_TRUE(WaitFor(bar, 0, *normal)) << "the first button stayed hot: " << Differences(*normal, *OnScreen(bar, 0));

        // Off the bar: nothing is hot.
        gui::MouseMoveInput(Parent->Handle(), TPoint{ParentWidth - 5, ParentHeight - 5});
        EXPECT_TRUE(WaitFor(bar, 1, *normal1)) << "the second button stayed hot";
        EXPECT_TRUE(WaitFor(bar, 0, *normal)) << Differences(*normal, *OnScreen(bar, 0));
        // A repaint of the whole bar keeps that.
        bar->Repaint();
        Settle();
        EXPECT_TRUE(paint_probe::SamePixels(*normal1, *OnScreen(bar, 1)));
    }
}

// Who lights the button under the mouse: on a flat bar the common control
// (the hot state it passes to the custom draw), on a bar that is not flat
// the bar itself. With the hot state taken out of every notification, the
// bar that is not flat still lights the button and the flat one does not.
TEST_P(SkinnedToolBar, OnlyABarThatIsNotFlatTracksTheHotButtonItself)
{
    const TPoint away{ParentWidth - 5, ParentHeight - 5};
    for (bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "not flat");
        TqToolBar* bar = Bar(flat ? 10 : 60, SamePictures(flat));
        int hotStates = 0;
        TWindowHook noHotState = HookWindowProc(bar, [&](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == CN_NOTIFY && reinterpret_cast<const NMHDR*>(M.LParam)->code == NM_CUSTOMDRAW) {
                auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(M.LParam);
                if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw->nmcd.uItemState & CDIS_HOT) != 0) {
                    draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_HOT);
                    ++hotStates;
                }
            }
            Previous(M);
        });
        gui::MouseMoveInput(Parent->Handle(), away);
        Settle();
        auto normal = OnScreen(bar, 0);
        gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 0)));
        if (flat) {
            // The common control drew the button as hot, without that state.
            ASSERT_TRUE(gui::PumpUntil([&] { return hotStates > 0; }, 5000))
                << "the common control never drew a hot button";
            Settle();
            EXPECT_TRUE(paint_probe::SamePixels(*normal, *OnScreen(bar, 0)))
                << "the flat bar lit the button itself: " << Differences(*normal, *OnScreen(bar, 0));
        } else {
            EXPECT_TRUE(WaitFor(bar, 0, *normal, false)) << "the bar did not light the button itself";
        }
        noHotState.Remove();
        gui::MouseMoveInput(Parent->Handle(), away);
        EXPECT_TRUE(WaitFor(bar, 0, *normal));
    }
}

TEST_P(SkinnedToolBar, ADisabledButtonKeepsThePreviousHotOne)
{
    TBarSpec spec = SamePictures(false);
    spec.Buttons[1].Enabled = false;
    TqToolBar* bar = Bar(10, spec);
    Settle();
    auto normal = OnScreen(bar, 0);
    auto disabled = OnScreen(bar, 1);
    auto normal2 = OnScreen(bar, 2);
    // The disabled look differs from the normal one.
    EXPECT_FALSE(paint_probe::SamePixels(*normal, *disabled));

    gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 0)));
    ASSERT_TRUE(WaitFor(bar, 0, *normal, false));
    auto hot = OnScreen(bar, 0);
    // Over the disabled button: once the bar has handled the move there,
    // the first button is still hot and the disabled one unchanged.
    const TPoint overDisabled = Centre(ButtonRect(bar, 1));
    bool handled = false;
    TWindowHook watch = HookWndProc(bar->Handle(), [&](TMessage& M, const TCallPrevious& Previous) {
        Previous(M);
        if (M.Msg == WM_MOUSEMOVE && static_cast<short>(LOWORD(M.LParam)) == overDisabled.x &&
            static_cast<short>(HIWORD(M.LParam)) == overDisabled.y)
            handled = true;
    });
    gui::MouseMoveInput(bar->Handle(), overDisabled);
    ASSERT_TRUE(gui::PumpUntil([&] { return handled; }, 5000)) << "the move never reached the bar";
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*hot, *OnScreen(bar, 0))) << "the first button lost its hot look";
    EXPECT_TRUE(paint_probe::SamePixels(*disabled, *OnScreen(bar, 1))) << "the disabled button changed";
    // A repaint of the whole bar shows the same.
    bar->Repaint();
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*hot, *OnScreen(bar, 0)));
    gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 2)));
    EXPECT_TRUE(WaitFor(bar, 2, *normal2, false));
    EXPECT_TRUE(WaitFor(bar, 0, *normal));
}

TEST_P(SkinnedToolBar, AButtonThatIsDownIsNotRepaintedByHovering)
{
    TBarSpec spec = SamePictures(false);
    spec.Buttons[0] = {tbsCheck, 2, "", true, true};
    TqToolBar* bar = Bar(10, spec);
    Settle();
    auto down = OnScreen(bar, 0);
    auto normal = OnScreen(bar, 1);
    EXPECT_FALSE(paint_probe::SamePixels(*down, *normal)) << "the down button looks up";

    gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 0)));
    // Then to the second button, which lights up once the moves are handled.
    gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 1)));
    ASSERT_TRUE(WaitFor(bar, 1, *normal, false));
    EXPECT_TRUE(paint_probe::SamePixels(*down, *OnScreen(bar, 0))) << "hovering repainted the down button";
}

TEST_P(SkinnedToolBar, CaptionsHiddenAndInListMode)
{
    const std::vector<TButtonSpec> named = {{tbsButton, 0, "Open"}, {tbsButton, 1, "Send"}};
    const std::vector<TButtonSpec> unnamed = {{tbsButton, 0, ""}, {tbsButton, 1, ""}};
    // Hidden captions draw nothing.
    TqToolBar* hidden = Bar(10, {false, false, false, named});
    TqToolBar* none = Bar(45, {false, false, false, unnamed});
    EXPECT_TRUE(paint_probe::SamePixels(*Shot(hidden), *Shot(none)));

    // Shown below the image: the text's ink is under the image.
    TqToolBar* below = Bar(80, {false, true, false, named});
    TqToolBar* belowEmpty = Bar(130, {false, true, false, unnamed});
    auto withText = Shot(below);
    auto withoutText = Shot(belowEmpty);
    const TRect b0 = ButtonRect(below, 0);
    EXPECT_GT(DifferentPixels(*withText, *withoutText, Rect(b0.left, b0.top + 20, b0.right, b0.bottom)), 10);
    EXPECT_EQ(0, DifferentPixels(*withText, *withoutText, Rect(b0.left, b0.top, b0.right, b0.top + 4)));

    // In list mode the caption starts right of the image.
    TqToolBar* list = Bar(180, {false, true, true, named});
    TqToolBar* listEmpty = Bar(215, {false, true, true, unnamed});
    auto listText = Shot(list);
    auto listNone = Shot(listEmpty);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TRect r = ButtonRect(list, i);
        const int textLeft = r.left + Images->Width() + 6;
        EXPECT_EQ(0, DifferentPixels(*listText, *listNone, Rect(r.left, r.top, textLeft - 1, r.bottom)));
        EXPECT_GT(DifferentPixels(*listText, *listNone, Rect(textLeft - 1, r.top, r.right, r.bottom)), 10);
    }
    Settle();
    SaveScreenshot(Parent.get(), ScreenshotPath(std::string("toolbar-captions-") + GetParam() + ".png"));
}

TEST_P(SkinnedToolBar, TheDropDownPartIsPressedWhileItsMenuIsOpen)
{
    TBarSpec spec;
    spec.Flat = false;
    spec.Buttons = {{tbsDropDown, 0}, {tbsButton, 1}};
    TqToolBar* bar = Bar(10, spec);
    auto* menu = new TPopupMenu(Parent.get());
    auto* item = new TMenuItem(menu);
    item->Caption = "Channel 1";
    menu->Items()->Add(item);
    bar->Buttons(0)->SetDropdownMenu(menu);
    Settle();
    const TRect r = ButtonRect(bar, 0);
    const int contentWidth = RectWidth(r) - GetSystemMetrics(SM_CXVSCROLL);
    const TRect arrow = Rect(contentWidth, 0, RectWidth(r), RectHeight(r));
    auto normal = OnScreen(bar, 0);
    const TPoint onArrow{r.left + (contentWidth + RectWidth(r)) / 2, (r.top + r.bottom) / 2};
    gui::MouseMoveInput(bar->Handle(), onArrow);
    ASSERT_TRUE(WaitFor(bar, 0, *normal, false));
    auto hot = OnScreen(bar, 0);

    int shown = 0;
    std::unique_ptr<TBitmap> open;
    TPopupMenuHook saved = PopupMenuHook;
    PopupMenuHook = [&](TPopupMenu* Menu, HMENU, int, int) -> UINT {
        ++shown;
        EXPECT_EQ(menu, Menu);
        open = OnScreen(bar, 0);
        return 0;
    };
    gui::LeftButton(true);
    gui::LeftButton(false);
    const bool opened = gui::PumpUntil([&] { return shown > 0; }, 5000);
    PopupMenuHook = saved;
    ASSERT_TRUE(opened) << "the drop-down menu was not shown";
    ASSERT_TRUE(open);
    // Open: the arrow part differs from its hot look; the face keeps it.
    EXPECT_GT(DifferentPixels(*open, *hot, arrow), 0) << "the arrow part is not pressed";
    EXPECT_EQ(0, DifferentPixels(*open, *hot, Rect(0, 0, contentWidth, RectHeight(r))));
    // Closed: the arrow part is no longer pressed (the mouse is still over
    // the button, so it comes back hot or plain, never pressed).
    EXPECT_TRUE(gui::PumpUntil(
        [&] {
            auto now = OnScreen(bar, 0);
            return DifferentPixels(*now, *open, arrow) > 0;
        },
        5000));
    auto closed = OnScreen(bar, 0);
    EXPECT_TRUE(DifferentPixels(*closed, *hot, arrow) == 0 || DifferentPixels(*closed, *normal, arrow) == 0);
    SaveScreenshot(Parent.get(), ScreenshotPath(std::string("toolbar-dropdown-") + GetParam() + ".png"));
}

TEST_P(SkinnedToolBar, APopupAddedAtRunTimeIsSkinnedAndUnhookedAgain)
{
    auto* bar = new TqToolBar(Parent.get());
    bar->SetParent(Parent.get());
    Settle();
    auto* popup = new TPopupMenu(Parent.get());
    EXPECT_TRUE(gui::PumpUntil([&] { return popup->OwnerDraw(); }, 5000)) << "not skinned when added";
    // Taken out of the form, the menu loses its skinned items.
    Parent->RemoveComponent(popup);
    EXPECT_FALSE(popup->OwnerDraw()) << "still skinned when removed";
    std::unique_ptr<TPopupMenu> owned(popup);

    // With no skin nothing is hooked.
    Manager->SetActive(false);
    Settle();
    auto* plain = new TPopupMenu(Parent.get());
    // Another popup added while skinned is hooked once the loop is back:
    // when that one is, the unskinned one has had its chance too.
    Manager->SetActive(true);
    auto* later = new TPopupMenu(Parent.get());
    ASSERT_TRUE(gui::PumpUntil([&] { return later->OwnerDraw(); }, 5000));
    EXPECT_FALSE(plain->OwnerDraw());
}

// A button's handler that fails is reported by the application, as on a
// bar with no skin, for either kind of bar: the failure is the program's.
TEST_P(SkinnedToolBar, AFailingClickHandlerIsReported)
{
    TqToolBar* bar = Bar(10, SamePictures(true));
    ASSERT_TRUE(bar->SkinData()->IsSkinned());
    std::vector<String> reported;
    Application->OnException = [&](TObject*, const Exception& E) { reported.push_back(E.Message); };
    bar->Buttons(0)->OnClick = [](TObject*) { throw Exception("send failed"); };
    gui::MouseMoveInput(bar->Handle(), Centre(ButtonRect(bar, 0)));
    Settle();
    gui::LeftButton(true);
    gui::LeftButton(false);
    EXPECT_TRUE(gui::PumpUntil([&] { return !reported.empty(); }, 5000)) << "the failure was dropped";
    Application->OnException = nullptr;
    EXPECT_EQ(reported, std::vector<String>{"send failed"});
}

TEST_P(SkinnedToolBar, ADisabledButtonTakesItsDisabledKind)
{
    TBarSpec spec = SamePictures(true);
    spec.Buttons[1].Enabled = false;
    TqToolBar* blended = Bar(10, spec);
    TqToolBar* grayed = Bar(45, spec);
    grayed->SetBtnDisabledKind(1u << dkGrayed);
    auto a = Shot(blended);
    auto b = Shot(grayed);
    // The enabled buttons agree; the disabled one differs, and the grayed
    // one has no colour left in its picture's square.
    EXPECT_EQ(0, DifferentPixels(*a, *b, ButtonRect(blended, 0)));
    EXPECT_GT(DifferentPixels(*a, *b, ButtonRect(blended, 1)), 0);
    const TRect r = ButtonRect(grayed, 1);
    const TColor centre = paint_probe::PixelAt(*b, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(Near(centre, static_cast<TColor>(((centre & 0xFF) * 0x010101)), 1)) << std::hex << centre;
}

// A picture and, for its text, the same without the text.
using TPicture = skintest::TGoldenPicture;

TEST_P(SkinnedToolBar, PicturesMatchTheirGoldens)
{
    std::vector<TPicture> pictures;
    TBarSpec plain;
    plain.Flat = false;
    plain.Buttons = {{tbsButton, 0}, {tbsCheck, 1, "", true, true}, {tbsButton, 2, "", false},
                     {tbsSeparator, 0}, {tbsDropDown, 3}};
    TqToolBar* states = Bar(10, plain);
    pictures.push_back({"states", Shot(states), nullptr});
    TqToolBar* hovered = Bar(45, plain);
    Settle();
    gui::MouseMoveInput(hovered->Handle(), Centre(ButtonRect(hovered, 0)));
    auto before = Shot(states);
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return !paint_probe::SamePixels(*gui::Piece(*Print(hovered->Handle()), ButtonRect(hovered, 0)),
                                              *gui::Piece(*before, ButtonRect(states, 0))); },
        5000));
    pictures.push_back({"hot", Shot(hovered), nullptr});
    gui::MouseMoveInput(Parent->Handle(), TPoint{ParentWidth - 5, ParentHeight - 5});

    TBarSpec captions;
    captions.ShowCaptions = true;
    captions.Buttons = {{tbsButton, 0, "Open"}, {tbsButton, 1, "Send"}, {tbsDropDown, 2, "Learn"}};
    TBarSpec noCaptions = captions;
    for (auto& b : noCaptions.Buttons)
        b.Caption = "";
    // Captions below the images and in list mode: the text by its ink, the
    // rest by its hash.
    const auto withAndWithout = [&](const std::string& Name, int Y1, int Y2) {
        auto with = Shot(Bar(Y1, captions));
        auto without = Shot(Bar(Y2, noCaptions));
        auto copy = gui::Piece(*without, Rect(0, 0, without->Width(), without->Height()));
        pictures.push_back({Name + "-text", std::move(with), std::move(without)});
        pictures.push_back({Name, std::move(copy), nullptr});
    };
    withAndWithout("captions", 80, 130);
    captions.List = true;
    noCaptions.List = true;
    withAndWithout("list", 180, 215);

    Settle();
    SaveScreenshot(Parent.get(), ScreenshotPath(std::string("toolbar-") + GetParam() + ".png"));

    skintest::ExpectGoldenPictures(pictures, std::string(GetParam()) + ".txt", 30);
}

TEST_P(SkinnedToolBar, SkinChangesRepaintAndRepaintsLeaveTheGdiCountFlat)
{
    TBarSpec spec = SamePictures(false);
    spec.Buttons.push_back({tbsDropDown, 3});
    TqToolBar* bar = Bar(10, spec);
    auto* framework = BuildBar<TToolBar>(Parent.get(), Parent.get(), 10, 50, spec, Images, HotImages);
    Settle();
    auto skinned = CaptureControl(bar);
    Manager->SetActive(false);
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(framework), *CaptureControl(bar)));
    EXPECT_FALSE(paint_probe::SamePixels(*skinned, *CaptureControl(bar)));
    Manager->SetActive(true);
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*skinned, *CaptureControl(bar)));

    auto repaint = [&](int i) {
        bar->Buttons(i % 3)->SetEnabled(i % 2 == 0);
        bar->Repaint();
    };
    EXPECT_TRUE(gdi::StaysFlat(20, 1000, repaint, Settle));
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinnedToolBar, ::testing::Values("Basalt", "Clearwater", "Terracotta"));

// With no skin manager at all, the skinned bar is the framework's tool bar.
TEST(UnskinnedToolBar, LooksExactlyLikeTheFrameworksToolBar)
{
    TForm form(nullptr);
    form.SetBounds(30, 30, 360, 200);
    TImageList images(nullptr);
    AddSquares(&images, {0x000000C0, 0x0000A000, 0x00C00000});
    TBarSpec spec;
    spec.Flat = false;
    spec.Buttons = {{tbsButton, 0}, {tbsCheck, 1, "", true, true}, {tbsButton, 2, "", false}, {tbsDropDown, 0}};
    auto* bar = BuildBar<TqToolBar>(&form, &form, 10, 10, spec, &images, nullptr);
    auto* plain = BuildBar<TToolBar>(&form, &form, 10, 60, spec, &images, nullptr);
    form.Show();
    Settle();
    EXPECT_FALSE(bar->SkinData()->IsSkinned());
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(plain), *CaptureControl(bar)));
    EXPECT_TRUE(gdi::StaysFlat(0, 500, [&](int) { bar->Repaint(); }, Settle));
}

}   // namespace
