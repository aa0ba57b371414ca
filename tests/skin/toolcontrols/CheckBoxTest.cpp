// The skinned check box and its fades on a parent that answers as a skinned
// form, driven by real mouse and keyboard input (SendInput). Layered
// blending does not show on Wine's screen, so the fades are checked by
// their state (steps, frames, the timer's life) and by the frames they
// compute into memory bitmaps, which the control is handed before they are
// copied to the screen.
#include <fstream>
#include <functional>
#include <iterator>

#include "../controls/ControlsHarness.h"
#include "framework/Exception.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/toolcontrols/qCheckBox.h"
#include "tests/support/RealInput.h"

using namespace skincontrols;
using gui::LeftButton;
using gui::MoveMouseTo;

namespace {

// ---- real input --------------------------------------------------------------

POINT ScreenPointOf(TControl* Control, int X, int Y)
{
    const TPoint p = Control->ClientToScreen(Point(X, Y));
    return POINT{p.x, p.y};
}

bool Wait(const std::function<bool()>& Done) { return gui::PumpUntil(Done, 10000); }

std::unique_ptr<TBitmap> CopyOf(TBitmap* B)
{
    auto copy = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
    copy->Assign(B);
    return copy;
}

// A strip of three 13 x 11 frames over their mask, for sizes that do not
// depend on the skin.
std::unique_ptr<TBitmap> GlyphStrip(TColor Normal, TColor Hot, TColor Pressed)
{
    auto strip = std::make_unique<TBitmap>(39, 22, TPixelFormat::pf24bit);
    paint_probe::Clear(*strip, 0);
    const TColor colours[] = {Normal, Hot, Pressed};
    TCanvas* c = strip->Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    for (int i = 0; i < 3; ++i) {
        c->Brush()->SetColor(colours[i]);
        c->FillRect(Rect(i * 13, 0, i * 13 + 13, 11));
    }
    // Mask 0: the picture replaces the background.
    c->Brush()->SetColor(0);
    c->FillRect(Rect(0, 11, 39, 22));
    return strip;
}

// Channel values that differ from pixel to pixel and frame to frame, so
// that a frame taken from the wrong place, or a mask row from the wrong
// row, shows.
TColor StripPicture(int Image, int Frame, int X, int Y)
{
    const int r = (40 + 70 * Frame + 9 * X + 23 * Image) & 0xFF;
    const int g = (30 + 11 * Y + 50 * Frame + 61 * Image) & 0xFF;
    const int b = (200 - 60 * Frame + 5 * X - 7 * Y + 37 * Image) & 0xFF;
    return static_cast<TColor>(r | g << 8 | b << 16);
}

// A mask that is neither 0 nor 255: the picture and what is under it mix.
TColor StripMask(int Image, int Frame, int X, int Y)
{
    const int r = 20 + (60 * Frame + 13 * X + 5 * Image) % 200;
    const int g = 40 + (7 * Y + 40 * Frame + 17 * Image) % 180;
    const int b = 30 + (160 - 8 * X + 5 * Y + 30 * Frame + 200) % 190;
    return static_cast<TColor>(r | g << 8 | b << 16);
}

// Image Image of an image list: three 13 x 11 frames of StripPicture over
// their StripMask.
std::unique_ptr<TBitmap> PatternStrip(int Image)
{
    auto strip = std::make_unique<TBitmap>(39, 22, TPixelFormat::pf24bit);
    for (int frame = 0; frame < 3; ++frame)
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x) {
                pixels::PutPixel(*strip, frame * 13 + x, y, StripPicture(Image, frame, x, y));
                pixels::PutPixel(*strip, frame * 13 + x, 11 + y, StripMask(Image, frame, x, y));
            }
    return strip;
}

// Picture S laid over D through mask M, per channel: M of 256 parts keep D.
TColor ThroughMask(TColor D, TColor S, TColor M)
{
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = (D >> shift) & 0xFF;
        const int s = (S >> shift) & 0xFF;
        const int m = (M >> shift) & 0xFF;
        out |= static_cast<TColor>(std::clamp(((d - s) * m + s * 256) >> 8, 0, 255)) << shift;
    }
    return out;
}

std::string FileBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The three frames of the test skin's BOXGRAYED picture.
const TColor GrayedFrames[] = {0x00C08040, 0x0040C080, 0x008040C0};

// Terracotta as a stored skin, its BOXGRAYED mask replaced by a picture of
// its own whose frames are Frame big: three plain colours over a mask of 0
// (each frame covers what is under it). None when Terracotta cannot be read.
std::unique_ptr<TqSkinManager> TerracottaWithGrayed(TSize Frame)
{
    const std::string folder = std::string(SKIN_OUTPUT_DIR) + "/Terracotta/";
    std::string options = FileBytes(folder + "Options.dat");
    const std::size_t key = options.find("\nBOXGRAYED=");
    if (key == std::string::npos)
        return nullptr;
    const std::size_t end = options.find_first_of("\r\n", key + 1);
    options.replace(key + 1, end - key - 1, "BOXGRAYED=!GRAYED.BMP!3!1!2");
    std::vector<skintest::TPackEntry> pictures;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((subclasstest::SkinsFolder() + "\\Terracotta\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return nullptr;
    do {
        const std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && name != "Options.dat")
            pictures.push_back({name, FileBytes(folder + name)});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    TBitmap grayed(3 * Frame.cx, 2 * Frame.cy, TPixelFormat::pf24bit);
    paint_probe::Clear(grayed, 0);
    TCanvas* c = grayed.Canvas();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    for (int i = 0; i < 3; ++i) {
        c->Brush()->SetColor(GrayedFrames[i]);
        c->FillRect(Rect(i * Frame.cx, 0, (i + 1) * Frame.cx, Frame.cy));
    }
    pictures.push_back({"GRAYED.BMP", grayed.SaveToBytes()});
    return skinstate::ManagerWithSkin(options, "OddGrayed", pictures);
}

// Tells whoever asks when fade timers are freed.
class TFreeWatch : public TComponent {
public:
    TFreeWatch() : TComponent(nullptr) {}
    std::function<void(TComponent*)> OnFreed;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == TOperation::opRemove && OnFreed)
            OnFreed(AComponent);
    }
};

// What the box's control procedure hands on: the fade frames (copies, with
// the step they belong to), the cache rebuilds a fade asks for, and the
// life of its fade timers: the hand-backs posted to the box, and when each
// timer was freed.
struct TFadeSpy {
    explicit TFadeSpy(TqCheckBox* Box) : FBox(Box)
    {
        Watch.OnFreed = [this](TComponent* Timer) {
            Freed.push_back({Timer, FrameDepth > 0, HandingBack == Timer});
        };
        Hook = HookWindowProc(Box, [this](TMessage& M, const TCallPrevious& Previous) {
            const int sub = M.Msg == SM_ZORVIKCMD ? SkinSubCommand(M.WParam) : -1;
            if (sub == scmRebuildCache)
                ++Rebuilds;
            WatchTimer();
            if (sub == scmFadeFrame) {
                TqFadeTimer* t = FBox->Fade().Timer();
                Frames.push_back({CopyOf(reinterpret_cast<TBitmap*>(M.LParam)), t->CurrentStep, t->StepCount});
                ++FrameDepth;
                struct TLeave {
                    int& Depth;
                    ~TLeave() { --Depth; }
                } leave{FrameDepth};
                if (OnFrame)
                    OnFrame(static_cast<int>(Frames.size()));
                Previous(M);
                return;
            }
            if (sub == scmStopFade && LOWORD(M.WParam) == FadeHandBackFlag) {
                auto* timer = reinterpret_cast<TqFadeTimer*>(M.LParam);
                const bool known = timer == FBox->Fade().Timer();
                HandBacks.push_back({timer, known, known && timer->Busy(), known ? timer->CurrentStep : 0});
                HandingBack = timer;
                Previous(M);
                HandingBack = nullptr;
                return;
            }
            Previous(M);
        });
    }
    struct TFrame {
        std::unique_ptr<TBitmap> Bmp;
        int Step;
        int Steps;
    };
    struct THandBack {
        TqFadeTimer* Timer;
        bool IsTheBoxTimer;   // the box's timer when the message came
        bool Busy;            // that timer's tick or a step was under way then
        int CurrentStep;
    };
    struct TFreed {
        TComponent* Timer;
        bool InStep;           // while one of its frames was being handed out
        bool ByItsHandBack;    // while the box handled the hand-back naming it
    };
    std::vector<TFrame> Frames;
    std::vector<THandBack> HandBacks;
    std::vector<TFreed> Freed;
    std::vector<TqFadeTimer*> Timers;   // every timer the box had, in order
    int Rebuilds = 0;
    bool SawTimer = false;
    // Runs after frame N (1-based) was recorded, before it is shown.
    std::function<void(int N)> OnFrame;
    TFreeWatch Watch;
    TWindowHook Hook;

private:
    void WatchTimer()
    {
        TqFadeTimer* t = FBox->Fade().Timer();
        if (t == nullptr)
            return;
        SawTimer = true;
        if (Timers.empty() || Timers.back() != t) {
            Timers.push_back(t);
            t->FreeNotification(&Watch);
        }
    }
    TqCheckBox* FBox;
    int FrameDepth = 0;
    TComponent* HandingBack = nullptr;
};

class CheckBoxSkin : public TSkinnedParentTest {
protected:
    void SetUp() override
    {
        SkinName = Skin();
        ParentOfApplication = true;
        TSkinnedParentTest::SetUp();
        // The mouse starts away from the form.
        MoveMouseTo(POINT{Parent->Left() + ParentWidth + 60, Parent->Top() + ParentHeight + 60});
        Settle();
    }
    void TearDown() override
    {
        Boxes.clear();
        TSkinnedParentTest::TearDown();
    }
    virtual const char* Skin() const { return "Terracotta"; }

    TqCheckBox* MakeBox(const String& Caption, int X = 40, int Y = 40, TqSkinManager* With = nullptr)
    {
        auto box = std::make_unique<TqCheckBox>(nullptr);
        box->SkinData()->SetSkinManager(With != nullptr ? With : Manager.get());
        box->SetBounds(X, Y, 120, 24);
        box->SetCaption(Caption);
        box->SetParent(Parent.get());
        box->OnClick = [this](TObject*) { ++Clicks; };
        TqCheckBox* made = box.get();
        Boxes.push_back(std::move(box));
        made->HandleNeeded();
        made->AdjustSize();
        Settle();
        return made;
    }
    // Looked at after each message: the fade that the entry starts may
    // undo it in its first tick (a case whose step takes the focus away),
    // and on a loaded machine that tick waits behind the mouse's message.
    void Enter(TqCheckBox* Box)
    {
        MoveMouseTo(ScreenPointOf(Box, Box->Width() / 2, Box->Height() / 2));
        ASSERT_TRUE(gui::PumpEachUntil([&] { return Box->SkinData()->MouseAbove; }));
    }
    void Leave(TqCheckBox* Box)
    {
        MoveMouseTo(POINT{Parent->Left() + ParentWidth + 60, Parent->Top() + 10});
        ASSERT_TRUE(Wait([&] { return !Box->SkinData()->MouseAbove; }));
    }
    // Frees the box, object and window.
    void FreeBox(TqCheckBox* Box)
    {
        std::erase_if(Boxes, [&](const std::unique_ptr<TqCheckBox>& B) { return B.get() == Box; });
    }
    // Waits until no fade runs and its end was handed back.
    void FadeDone(TqCheckBox* Box) { ASSERT_TRUE(Wait([&] { return Box->Fade().Timer() == nullptr; })); }
    // The control on screen is its cache.
    void ShowsCache(TqCheckBox* Box)
    {
        Settle();
        auto shown = gui::CaptureControl(Box);
        EXPECT_TRUE(pixels::SameColours(*shown, *Box->SkinData()->CacheBmp));
    }
    TqGeneralData& CheckSection()
    {
        return const_cast<TqGeneralData&>(Section("CHECKBOX"));
    }

    std::vector<std::unique_ptr<TqCheckBox>> Boxes;
    int Clicks = 0;
};

class CheckBoxWithoutFading : public CheckBoxSkin {
protected:
    const char* Skin() const override { return "Clearwater"; }
};

// ---- exact results ---------------------------------------------------------------

TEST(FadeLevel, FollowsTheStepsAndStaysInRange)
{
    struct {
        int Step, Steps, Level;
    } const cases[] = {
        {0, 5, 255}, {1, 5, 204}, {2, 5, 153}, {4, 5, 51}, {5, 5, 0}, {6, 5, 0}, {1, 8, 223},
        {4, 8, 127}, {8, 8, 0},   {1, 4, 191}, {1, 2, 127}, {2, 2, 0}, {1, 1, 0}, {-1, 4, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Level, FadeLevel(c.Step, c.Steps)) << c.Step << "/" << c.Steps;
}

TEST(BlendBitmapStep, KeepsLevelOfTheOldAndTheRestOfTheNew)
{
    struct {
        TColor Old, New;
        int Level;
        TColor Result;
    } const cases[] = {
        {0x000000, 0xFFFFFF, 0, 0xFEFEFE},     // the last frame: the new look, one step darker at most
        {0xFFFFFF, 0x000000, 255, 0xFEFEFE},   // level 255 keeps (almost) the old
        {0x204060, 0x204060, 128, 0x204060},
        {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {0x0000FF, 0xFF0000, 64, 0xBE0040},
    };
    for (const auto& c : cases) {
        TBitmap d(4, 3, TPixelFormat::pf24bit);
        TBitmap s(4, 3, TPixelFormat::pf24bit);
        paint_probe::Clear(d, c.Old);
        paint_probe::Clear(s, c.New);
        BlendBitmapStep(&d, &s, c.Level);
        EXPECT_EQ(c.Result, paint_probe::PixelAt(d, 3, 2)) << std::hex << c.Old << " " << c.New << " " << c.Level;
    }
    // Bitmaps of different sizes are left alone.
    TBitmap d(4, 3, TPixelFormat::pf24bit);
    TBitmap s(5, 3, TPixelFormat::pf24bit);
    paint_probe::Clear(d, 0x123456);
    paint_probe::Clear(s, 0);
    BlendBitmapStep(&d, &s, 0);
    EXPECT_EQ(0x123456u, paint_probe::PixelAt(d, 0, 0));
}

TEST(CopyTransparentRect, BlendsThroughTheMaskAndShowsTheParentForTheKey)
{
    // Source: 2 x 1 picture (key colour, grey) over its 2 x 1 mask.
    TBitmap src(2, 2, TPixelFormat::pf24bit);
    paint_probe::Clear(src, 0);
    pixels::PutPixel(src, 0, 0, 0xFF00FF);
    pixels::PutPixel(src, 1, 0, 0x808080);
    pixels::PutPixel(src, 0, 1, 0x000000);
    pixels::PutPixel(src, 1, 1, 0x808080);   // half the destination stays
    TBitmap parent(8, 8, TPixelFormat::pf24bit);
    paint_probe::Clear(parent, 0x00FF00);
    struct {
        bool ParentReady, UseParent;
        TColor First, Second;
    } const cases[] = {
        // d := ((d - s) * m + s * 256) shr 8: (0 - 128) * 128 / 256 + 128 = 64.
        {true, true, 0x00FF00, 0x404040},
        {true, false, 0x000000, 0x404040},
        // Without a parent image the key colour is blended like any other.
        {false, true, 0xFF00FF, 0x404040},
    };
    for (const auto& c : cases) {
        TBitmap dst(3, 2, TPixelFormat::pf24bit);
        paint_probe::Clear(dst, 0);
        const TCacheInfo ci = c.ParentReady ? MakeCacheInfo(&parent, 2, 2) : EmptyCacheInfo;
        CopyTransparentRect(Rect(1, 1, 3, 2), Rect(0, 0, 2, 1), &dst, c.UseParent, ci, &src);
        EXPECT_EQ(c.First, paint_probe::PixelAt(dst, 1, 1)) << c.ParentReady << c.UseParent;
        EXPECT_EQ(c.Second, paint_probe::PixelAt(dst, 2, 1)) << c.ParentReady << c.UseParent;
        EXPECT_EQ(0u, paint_probe::PixelAt(dst, 0, 1));
        EXPECT_EQ(0u, paint_probe::PixelAt(dst, 1, 0));
    }
    // Rectangles past either bitmap are cut, never read or written outside.
    TBitmap dst(3, 2, TPixelFormat::pf24bit);
    paint_probe::Clear(dst, 0x111111);
    CopyTransparentRect(Rect(-1, -5, 40, 40), Rect(0, 0, 40, 40), &dst, false, EmptyCacheInfo, &src);
    EXPECT_EQ(0x111111u, paint_probe::PixelAt(dst, 0, 0));

    // A frame of a strip copied from or to a negative left: the columns cut
    // off are not made up from the next frame or written past the target.
    auto strip = GlyphStrip(0x0000FF, 0x00FF00, 0xFF0000);
    struct {
        TRect Dst, Src;
        int First, Last;   // the destination columns that take the frame
    } const cut[] = {
        {Rect(-3, 0, 10, 11), Rect(0, 0, 13, 11), 0, 9},
        {Rect(5, 0, 18, 11), Rect(-2, 0, 11, 11), 7, 17},
    };
    for (const auto& c : cut) {
        TBitmap target(20, 11, TPixelFormat::pf24bit);
        paint_probe::Clear(target, 0x111111);
        CopyTransparentRect(c.Dst, c.Src, &target, false, EmptyCacheInfo, strip.get());
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(x >= c.First && x <= c.Last ? 0x0000FFu : 0x111111u, paint_probe::PixelAt(target, x, 5))
                << "column " << x << " of the copy to " << c.Dst.left;
    }
}

TEST_F(CheckBoxSkin, AutoSizeIsTheGlyphAndTheMargins)
{
    auto strip = GlyphStrip(0x0000FF, 0x00FF00, 0xFF0000);
    TqCheckBox* box = MakeBox("");
    box->SetGlyphChecked(strip.get());
    struct {
        int Margin;
        int Width, Height;
    } const cases[] = {{2, 17, 13}, {0, 13, 13}, {5, 23, 13}, {8, 29, 18}};
    for (const auto& c : cases) {
        box->SetMargin(c.Margin);
        EXPECT_EQ(c.Width, box->Width()) << "margin " << c.Margin;
        EXPECT_EQ(c.Height, box->Height()) << "margin " << c.Margin;
    }
    // With a caption: its extent, TextIndent and 8 more pixels beside the glyph.
    box->SetMargin(2);
    box->SetTextIndent(3);
    box->SetCaption("无校验");
    const TSize text = GetFontTextExtent(box->Font()->Handle(), "无校验");
    ASSERT_GT(text.cx, 0);
    EXPECT_EQ(13 + 4 + text.cx + 3 + 8, box->Width());
    EXPECT_EQ(2 + std::max<int>(11, text.cy + 4), box->Height());
    // Off: the size stays.
    box->SetAutoSize(false);
    box->SetCaption("");
    EXPECT_EQ(13 + 4 + text.cx + 3 + 8, box->Width());

    // The skin's masks: BOXCHECKED's frame.
    TqCheckBox* masked = MakeBox("", 40, 120);
    const int index = Manager->FindMaskIndexExact("GLOBALINFO", "BOXCHECKED");
    ASSERT_TRUE(Manager->IsValidMaskIndex(index));
    const TRect glyph = masked->Glyph().GlyphRect();
    EXPECT_EQ(RectWidth(glyph) + 4, masked->Width());
    EXPECT_EQ(2 + std::max<int>(RectHeight(glyph), 4), masked->Height());
    EXPECT_GT(RectWidth(glyph), 0);
}

TEST_F(CheckBoxSkin, GrayedDrawsBoxGrayedAtTheCheckedBoxSizeAndPlace)
{
    const TRect shipped = MakeBox("无校验")->Glyph().GlyphRect();
    // BOXGRAYED's frames smaller than BOXCHECKED's, wider and lower, narrower
    // and higher.
    const TSize sizes[] = {{9, 7}, {19, 9}, {8, 17}};
    for (const TSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << "BOXGRAYED frames " << size.cx << " x " << size.cy);
        auto manager = TerracottaWithGrayed(size);
        ASSERT_TRUE(manager && manager->SkinData().Loaded);
        const auto frameOf = [&](const char* Name) {
            const int index = manager->FindMaskIndexExact("GLOBALINFO", Name);
            EXPECT_TRUE(manager->IsValidMaskIndex(index)) << Name;
            const TqMaskData& mask = manager->Skin().Masks[static_cast<std::size_t>(index)];
            return mask.Bmp ? TSize{mask.Bmp->Width() / 3, mask.Bmp->Height() / 2}
                            : TSize{RectWidth(mask.R) / mask.ImageCount, RectHeight(mask.R) / (mask.MaskType + 1)};
        };
        const TSize checked = frameOf("BOXCHECKED");
        ASSERT_EQ(size.cx, frameOf("BOXGRAYED").cx);
        ASSERT_EQ(size.cy, frameOf("BOXGRAYED").cy);
        ASSERT_NE(size.cx, checked.cx);

        TqCheckBox* box = MakeBox("无校验", 40, 120, manager.get());
        box->AllowGrayed = true;
        const TRect glyph = box->Glyph().GlyphRect();
        EXPECT_TRUE(EqualRect(&shipped, &glyph)) << "BOXCHECKED's frame, as in the skin it came from";
        EXPECT_EQ(checked.cx, RectWidth(glyph));
        EXPECT_EQ(checked.cy, RectHeight(glyph));
        const int width = box->Width();
        const int height = box->Height();
        std::unique_ptr<TBitmap> pictures[3];
        for (TCheckBoxState s : {cbUnchecked, cbGrayed}) {
            box->SetState(s);
            Settle();
            pictures[s] = CopyOf(box->SkinData()->CacheBmp.get());
            const TRect now = box->Glyph().GlyphRect();
            EXPECT_TRUE(EqualRect(&glyph, &now)) << "state " << s;
            EXPECT_EQ(width, box->Width());
            EXPECT_EQ(height, box->Height());
        }
        TBitmap& grayed = *pictures[cbGrayed];
        // Around the glyph the box shows its section's background, one colour.
        const TColor background = paint_probe::PixelAt(grayed, glyph.left - 1, glyph.top);
        for (int y = 0; y < box->Height(); ++y)
            ASSERT_EQ(background, paint_probe::PixelAt(grayed, glyph.left - 1, y)) << "row " << y;
        // BOXGRAYED's normal frame from the glyph's corner, cut to the glyph;
        // the rest as in the unchecked state.
        int shown = 0;
        int wrong = 0;
        for (int y = 0; y < box->Height(); ++y)
            for (int x = 0; x < box->Width(); ++x) {
                const POINT p{x, y};
                const bool inGlyph = PtInRect(&glyph, p);
                const bool inFrame = inGlyph && x - glyph.left < size.cx && y - glyph.top < size.cy;
                const TColor expected = inFrame ? GrayedFrames[0]
                                        : inGlyph ? background
                                                  : paint_probe::PixelAt(*pictures[cbUnchecked], x, y);
                const TColor now = paint_probe::PixelAt(grayed, x, y);
                shown += inFrame;
                if (now != expected && wrong++ < 3)
                    ADD_FAILURE() << std::hex << (inGlyph ? "inside" : "outside") << " the glyph at " << std::dec << x
                                  << "," << y << ": " << std::hex << now << " instead of " << expected;
            }
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(std::min(size.cx, checked.cx) * std::min(size.cy, checked.cy), shown);
        FreeBox(box);
    }
}

TEST_F(CheckBoxSkin, AnImageListGlyphIsTakenWholeAndEachFrameShowsThroughItsMask)
{
    // Two images of three frames over their masks, taken whole and framed
    // afterwards: unchecked and checked, normal, hot and pressed.
    TImageList images(nullptr);
    images.SetSize(39, 22);
    for (int i = 0; i < 2; ++i)
        images.Add(PatternStrip(i).get(), nullptr);
    TqCheckBox* box = MakeBox("");
    box->SetImages(&images);
    box->SetImgUnchecked(0);
    box->SetImgChecked(1);
    EXPECT_EQ(13 + 4, box->Width());
    EXPECT_EQ(11 + 2, box->Height());
    Settle();
    const TRect g = box->Glyph().GlyphRect();
    ASSERT_EQ(13, RectWidth(g));
    ASSERT_EQ(11, RectHeight(g));
    const auto press = [&](bool Down) {
        LeftButton(Down);
        ASSERT_TRUE(Wait([&] { return box->Pressed() == Down; }));
    };
    struct {
        const char* Look;
        std::function<void()> Reach;
        int Image, Frame;
    } const looks[] = {
        {"unchecked", [] {}, 0, 0},
        {"unchecked, hot", [&] { Enter(box); }, 0, 1},
        {"unchecked, pressed", [&] { press(true); }, 0, 2},
        {"checked, hot", [&] { press(false); }, 1, 1},
        {"checked, pressed", [&] { press(true); }, 1, 2},
        {"unchecked again, hot", [&] { press(false); }, 0, 1},
        {"unchecked, left and unfocused", [&] { Leave(box); SetFocus(Parent->Handle()); }, 0, 0},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.Look);
        ASSERT_NO_FATAL_FAILURE(look.Reach());
        FadeDone(box);
        EXPECT_EQ(look.Image == 1 ? cbChecked : cbUnchecked, box->State());
        TBitmap& cache = *box->SkinData()->CacheBmp;
        // The glyph lies on the section's background, one colour beside it.
        const TColor under = paint_probe::PixelAt(cache, g.left - 1, g.top);
        for (int y = g.top; y < g.bottom; ++y) {
            ASSERT_EQ(under, paint_probe::PixelAt(cache, g.left - 1, y));
            ASSERT_EQ(under, paint_probe::PixelAt(cache, g.right, y));
        }
        int wrong = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x) {
                const TColor expected = ThroughMask(under, StripPicture(look.Image, look.Frame, x, y),
                                                    StripMask(look.Image, look.Frame, x, y));
                const TColor now = paint_probe::PixelAt(cache, g.left + x, g.top + y);
                if (now != expected && wrong++ < 3)
                    ADD_FAILURE() << std::hex << "at " << x << "," << y << ": " << now << " instead of " << expected;
            }
        EXPECT_EQ(0, wrong);
        ShowsCache(box);
    }
    box->SetImages(nullptr);
}

TEST_F(CheckBoxSkin, AnAmpersandInTheCaptionMarksTheAccessKey)
{
    // As on a native check box, "&&" shows one ampersand: ten of them in the
    // caption draw no wider than five.
    TqCheckBox* box = MakeBox("");
    box->SetAutoSize(false);
    box->SetBounds(box->Left(), box->Top(), 200, 24);
    Settle();
    auto bare = CopyOf(box->SkinData()->CacheBmp.get());
    box->SetCaption("&&&&&&&&&&");
    Settle();
    TBitmap* shown = box->SkinData()->CacheBmp.get();
    ASSERT_EQ(200, shown->Width());
    int rightmost = -1;
    for (int y = 0; y < shown->Height(); ++y)
        for (int x = 0; x < shown->Width(); ++x)
            if (paint_probe::PixelAt(*shown, x, y) != paint_probe::PixelAt(*bare, x, y))
                rightmost = std::max(rightmost, x);
    const int textLeft = RectWidth(box->Glyph().GlyphRect()) + box->TextIndent() + box->Margin() + 4;
    const TSize five = GetFontTextExtent(box->Font()->Handle(), "&&&&&");
    ASSERT_GT(five.cx, 0);
    EXPECT_GT(rightmost, textLeft) << "the caption shows";
    EXPECT_LT(rightmost, textLeft + five.cx + 2);
}

// ---- fades by real input ---------------------------------------------------------

TEST_F(CheckBoxSkin, HoverFadesFromTheOldLookToTheNewInComputedFrames)
{
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    auto before = CopyOf(box->SkinData()->CacheBmp.get());
    Enter(box);
    FadeDone(box);
    const int steps = CheckSection().FadingIterations;
    ASSERT_EQ(static_cast<std::size_t>(steps), spy.Frames.size());
    EXPECT_EQ(1, spy.Rebuilds);
    TBitmap* after = box->SkinData()->CacheBmp.get();
    ASSERT_FALSE(pixels::SameColours(*before, *after)) << "the hot look differs";
    // Frame k keeps FadeLevel(k) of the old look and the rest of the new.
    for (std::size_t k = 0; k < spy.Frames.size(); ++k) {
        const auto& f = spy.Frames[k];
        EXPECT_EQ(static_cast<int>(k + 1), f.Step);
        EXPECT_EQ(steps, f.Steps);
        auto expected = CopyOf(before.get());
        BlendBitmapStep(expected.get(), after, FadeLevel(f.Step, steps));
        EXPECT_TRUE(pixels::SameColours(*expected, *f.Bmp)) << "frame " << k + 1;
    }
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, PressHalvesTheStepsAndOneIterationFinishesWithoutAFrame)
{
    TqCheckBox* box = MakeBox("无校验");
    box->AllowGrayed = true;
    Enter(box);
    FadeDone(box);
    {
        TFadeSpy spy(box);
        LeftButton(true);
        ASSERT_TRUE(Wait([&] { return box->Pressed(); }));
        FadeDone(box);
        ASSERT_FALSE(spy.Frames.empty());
        EXPECT_EQ(CheckSection().FadingIterations / 2, spy.Frames.front().Steps);
        LeftButton(false);
        ASSERT_TRUE(Wait([&] { return !box->Pressed(); }));
        FadeDone(box);
    }
    EXPECT_EQ(cbChecked, box->State());
    Leave(box);
    FadeDone(box);

    const int kept = CheckSection().FadingIterations;
    CheckSection().FadingIterations = 1;
    TFadeSpy spy(box);
    Enter(box);
    FadeDone(box);
    EXPECT_EQ(1u, spy.Frames.size());
    spy.Frames.clear();
    LeftButton(true);
    ASSERT_TRUE(Wait([&] { return box->Pressed(); }));
    FadeDone(box);
    EXPECT_TRUE(spy.SawTimer);
    EXPECT_EQ(0u, spy.Frames.size()) << "1 div 2 steps show no frame";
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return !box->Pressed(); }));
    FadeDone(box);
    CheckSection().FadingIterations = kept;
    EXPECT_EQ(cbGrayed, box->State());
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, ASecondHoverRestartsFromTheCurrentImageWithTheStepsShown)
{
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    std::unique_ptr<TBitmap> hot;
    // After three frames the fade holds still while the mouse leaves.
    spy.OnFrame = [&](int N) {
        if (N == 3) {
            box->Fade().Timer()->SetEnabled(false);
            hot = CopyOf(box->SkinData()->CacheBmp.get());
        }
    };
    Enter(box);
    ASSERT_TRUE(Wait([&] { return spy.Frames.size() == 3; }));
    ASSERT_EQ(3u, spy.Frames.size());
    spy.OnFrame = nullptr;
    Leave(box);
    TqFadeTimer* timer = box->Fade().Timer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(4, timer->StepCount) << "the steps shown so far (the next was 4)";
    EXPECT_TRUE(pixels::SameColours(*hot, *timer->StartImage)) << "starts from the image it had";
    FadeDone(box);
    ASSERT_EQ(7u, spy.Frames.size());
    for (std::size_t k = 3; k < 7; ++k)
        EXPECT_EQ(static_cast<int>(k - 2), spy.Frames[k].Step);
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, DisabledDuringAFadeEndsAtTheNextTick)
{
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    spy.OnFrame = [&](int N) {
        if (N == 2)
            box->SetEnabled(false);
    };
    Enter(box);
    FadeDone(box);
    EXPECT_EQ(2u, spy.Frames.size());
    EXPECT_FALSE(box->EffectivelyEnabled());
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, HiddenOrWindowGoneDuringAFadeFreesTheTimer)
{
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    // The hover fades hold still after their first frame.
    const auto hold = [&](int) { box->Fade().Timer()->SetEnabled(false); };
    spy.OnFrame = hold;
    Enter(box);
    ASSERT_TRUE(Wait([&] { return spy.Frames.size() == 1; }));
    ASSERT_NE(nullptr, box->Fade().Timer());
    box->SetVisible(false);
    EXPECT_EQ(nullptr, box->Fade().Timer());
    box->SetVisible(true);
    spy.OnFrame = nullptr;
    Leave(box);
    FadeDone(box);
    spy.Frames.clear();
    spy.OnFrame = hold;
    Enter(box);
    ASSERT_TRUE(Wait([&] { return spy.Frames.size() == 1; }));
    ASSERT_NE(nullptr, box->Fade().Timer());
    box->DestroyHandle();
    EXPECT_EQ(nullptr, box->Fade().Timer());
}

TEST_F(CheckBoxSkin, AFadeEndedInsideItsOwnStepIsFreedOnlyByThePostedHandBack)
{
    // Each fade is stopped from inside one of its frames (the tick's, or the
    // step a focus gain runs at once), or runs out; its timer must live on
    // until the step is over and go only when the posted hand-back is
    // handled.
    enum TFocus { NotFocused, FocusedFirst, FocusRunsTheStep };
    struct {
        const char* How;
        TFocus Focus;
        std::function<void(TqCheckBox*)> Stop;
    } const cases[] = {
        {"runs out", NotFocused, nullptr},
        {"sub-command 16", NotFocused, [](TqCheckBox* B) { SendSkinCommand(B->Handle(), scmStopFade, 0); }},
        {"the manager's sub-command 16", NotFocused,
         [this](TqCheckBox* B) { SendSkinCommand(B->Handle(), scmStopFade, reinterpret_cast<LPARAM>(Manager.get())); }},
        {"focus lost", FocusedFirst, [this](TqCheckBox*) { SetFocus(Parent->Handle()); }},
        {"hidden", NotFocused, [](TqCheckBox* B) { B->SetVisible(false); }},
        {"skin changed", NotFocused, [this](TqCheckBox*) { Manager->SetSkinName("Basalt"); }},
        {"sub-command 16 in the step run on focus", FocusRunsTheStep,
         [](TqCheckBox* B) { SendSkinCommand(B->Handle(), scmStopFade, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        TqCheckBox* box = MakeBox("无校验", 40, 200);
        if (c.Focus == FocusedFirst) {
            box->SetFocus();
            ASSERT_TRUE(Wait([&] { return box->Focused(); }));
        }
        const int steps = CheckSection().FadingIterations;
        TFadeSpy spy(box);
        TqFadeTimer* timer = nullptr;
        int stoppedAt = 0;   // the frame whose step stopped the fade
        spy.OnFrame = [&](int N) {
            timer = box->Fade().Timer();
            if (c.Focus == FocusRunsTheStep && N == 1) {
                timer->SetEnabled(false);   // held: the next frame comes with the focus
                return;
            }
            if (!c.Stop || stoppedAt != 0)
                return;
            stoppedAt = N;
            c.Stop(box);
            // Stopped, still there: the step goes on with it.
            EXPECT_EQ(timer, box->Fade().Timer());
            EXPECT_FALSE(timer->Enabled());
            EXPECT_EQ(0, timer->FadeDirection());
            EXPECT_TRUE(timer->Busy());
        };
        Enter(box);
        if (c.Focus == FocusRunsTheStep) {
            ASSERT_TRUE(Wait([&] { return spy.Frames.size() == 1; }));
            box->SetFocus();
            EXPECT_EQ(2, stoppedAt) << "the focus ran a step at once";
        }
        FadeDone(box);
        ASSERT_NE(nullptr, timer);
        ASSERT_EQ(1u, spy.Timers.size());
        EXPECT_EQ(static_cast<std::size_t>(c.Stop ? stoppedAt : steps), spy.Frames.size()) << "no frame after the stop";
        // One hand-back, after the step: the step's counter had moved on in
        // the live timer.
        ASSERT_EQ(1u, spy.HandBacks.size());
        EXPECT_EQ(timer, spy.HandBacks[0].Timer);
        EXPECT_TRUE(spy.HandBacks[0].IsTheBoxTimer);
        EXPECT_FALSE(spy.HandBacks[0].Busy);
        EXPECT_EQ((c.Stop ? stoppedAt : steps) + 1, spy.HandBacks[0].CurrentStep);
        ASSERT_EQ(1u, spy.Freed.size());
        EXPECT_EQ(timer, spy.Freed[0].Timer);
        EXPECT_FALSE(spy.Freed[0].InStep);
        EXPECT_TRUE(spy.Freed[0].ByItsHandBack);
        if (!box->Visible())
            box->SetVisible(true);
        if (Manager->SkinName() != "Terracotta")
            Manager->SetSkinName("Terracotta");
        ShowsCache(box);
        Leave(box);
        FadeDone(box);
        FreeBox(box);
    }
}

TEST_F(CheckBoxSkin, ABoxFreedDuringAFadeTakesItsTimerAlong)
{
    // The box is freed between two ticks: while its fade runs, and after a
    // fade ended inside a tick whose hand-back is still on its way.
    gui::MessageBoxAnswers answers;
    const UINT freeBox = RegisterWindowMessageW(L"CheckBoxTest.FreeBox");
    struct {
        const char* When;
        bool EndInTheTick;
    } const cases[] = {{"running", false}, {"hand-back posted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.When);
        TqCheckBox* box = MakeBox("无校验", 40, 200);
        const HWND wnd = box->Handle();
        bool freeing = false;
        TqFadeTimer* timer = nullptr;
        TMessageSpy parent(Parent->Handle());
        parent.Answer = [&](TMessage& M) {
            if (M.Msg != freeBox)
                return false;
            EXPECT_EQ(timer, box->Fade().Timer());
            if (timer != nullptr && timer == box->Fade().Timer()) {
                EXPECT_EQ(!c.EndInTheTick, timer->Enabled());
            }
            freeing = true;
            FreeBox(box);
            freeing = false;
            return true;
        };
        auto spy = std::make_unique<TFadeSpy>(box);
        spy->OnFrame = [&](int N) {
            if (N != 2)
                return;
            timer = box->Fade().Timer();
            // Comes before the next tick and before a hand-back posted now.
            PostMessageW(Parent->Handle(), freeBox, 0, 0);
            if (c.EndInTheTick)
                SendSkinCommand(wnd, scmStopFade, 0);
        };
        Enter(box);
        ASSERT_TRUE(Wait([&] { return parent.Count(freeBox) == 1; }));
        EXPECT_FALSE(IsWindow(wnd));
        ASSERT_EQ(1u, spy->Freed.size()) << "no timer left";
        EXPECT_EQ(timer, spy->Freed[0].Timer);
        EXPECT_FALSE(spy->Freed[0].InStep);
        EXPECT_EQ(2u, spy->Frames.size());
        EXPECT_TRUE(spy->HandBacks.empty());
        // Ticks of a timer of the fade's interval and a message posted after
        // the box went: whatever was still due has come, and nothing touched
        // the freed box.
        TTimer clock(nullptr);
        int ticks = 0;
        clock.SetInterval(FadeInterval);
        clock.OnTimer = [&](TObject*) { ++ticks; };
        PostMessageW(Parent->Handle(), WM_NULL, 0, 0);
        ASSERT_TRUE(Wait([&] { return ticks >= 5 && parent.Count(WM_NULL) >= 1; }));
        EXPECT_EQ(2u, spy->Frames.size());
        EXPECT_TRUE(spy->HandBacks.empty());
        EXPECT_TRUE(answers.Boxes.empty());
        spy.reset();
        MoveMouseTo(POINT{Parent->Left() + ParentWidth + 60, Parent->Top() + 10});
        Settle();
    }
}

// The error is the skin's: one box for the loaded skin, naming it, however
// many hovers fail the same way.
TEST_F(CheckBoxSkin, AFailingFadeStepStopsItsFadeAndShowsOneBox)
{
    gui::MessageBoxAnswers answers;
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    spy.OnFrame = [](int) { throw Exception("frame failed"); };
    Enter(box);
    ASSERT_TRUE(Wait([&] { return !answers.Boxes.empty(); }));
    // The box comes after the timer is gone, so no tick can follow it.
    EXPECT_EQ(nullptr, box->Fade().Timer());
    Settle();
    EXPECT_EQ(1u, answers.Boxes.size());
    EXPECT_EQ(1u, spy.Frames.size());
    ASSERT_FALSE(answers.Boxes.empty());
    EXPECT_EQ(0u, answers.Boxes.front().Text.find("frame failed")) << answers.Boxes.front().Text;
    EXPECT_NE(String::npos, answers.Boxes.front().Text.find("Skin: ")) << answers.Boxes.front().Text;
    ShowsCache(box);
    for (int hover = 2; hover <= 4; ++hover) {
        SCOPED_TRACE(hover);
        Leave(box);
        Settle();
        const std::size_t frames = spy.Frames.size();
        Enter(box);
        ASSERT_TRUE(Wait([&] { return spy.Frames.size() > frames; }));
        Settle();
        EXPECT_EQ(nullptr, box->Fade().Timer());
        EXPECT_EQ(1u, answers.Boxes.size());
    }
}

TEST_F(CheckBoxSkin, ASkinChangeDuringAHoverRepaints)
{
    TqCheckBox* box = MakeBox("无校验");
    {
        TFadeSpy spy(box);
        spy.OnFrame = [&](int N) {
            if (N == 2)
                box->Fade().Timer()->SetEnabled(false);
        };
        Enter(box);
        ASSERT_TRUE(Wait([&] { return spy.Frames.size() == 2; }));
        Manager->SetSkinName("Basalt");
        EXPECT_EQ(nullptr, box->Fade().Timer());
        ShowsCache(box);
        EXPECT_EQ(2u, spy.Frames.size());
    }
    Manager->SetSkinName("Terracotta");
    Leave(box);
    FadeDone(box);
    // Events while a skin is being chosen repaint.
    TFadeSpy spy(box);
    SkinChanging = true;
    Enter(box);
    SkinChanging = false;
    EXPECT_FALSE(spy.SawTimer);
    EXPECT_EQ(0, spy.Rebuilds);
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, NoAnimatEventsNeverFades)
{
    TqCheckBox* box = MakeBox("无校验");
    box->AnimatEvents = 0;
    TFadeSpy spy(box);
    auto normal = CopyOf(box->SkinData()->CacheBmp.get());
    Enter(box);
    ShowsCache(box);
    EXPECT_FALSE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp)) << "hot at once";
    LeftButton(true);
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return box->State() == cbChecked; }));
    Leave(box);
    ShowsCache(box);
    EXPECT_FALSE(spy.SawTimer);
    EXPECT_EQ(0, spy.Rebuilds);
    EXPECT_TRUE(spy.Frames.empty());
}

TEST_F(CheckBoxWithoutFading, ASectionWithoutFadingRepaintsAtOnce)
{
    ASSERT_FALSE(CheckSection().FadingEnabled);
    TqCheckBox* box = MakeBox("无校验");
    TFadeSpy spy(box);
    auto normal = CopyOf(box->SkinData()->CacheBmp.get());
    Enter(box);
    ShowsCache(box);
    EXPECT_FALSE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp));
    LeftButton(true);
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return box->State() == cbChecked; }));
    EXPECT_FALSE(spy.SawTimer);
    EXPECT_EQ(0, spy.Rebuilds);
    ShowsCache(box);
}

// ---- the control's own input -----------------------------------------------------

TEST_F(CheckBoxSkin, ReadOnlyIgnoresClicksDoubleClicksAndSpaceAndNeverLooksHotOrPressed)
{
    TqCheckBox* box = MakeBox("无校验");
    box->SetReadOnly(true);
    int doubleClicks = 0;
    box->OnDblClick = [&](TObject*) { ++doubleClicks; };
    TMessageSpy input(box->Handle());
    box->SetFocus();
    ASSERT_TRUE(Wait([&] { return box->Focused(); }));
    Settle();
    FadeDone(box);
    auto normal = CopyOf(box->SkinData()->CacheBmp.get());
    Enter(box);
    FadeDone(box);
    EXPECT_TRUE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp)) << "hovered";
    LeftButton(true);
    ASSERT_TRUE(Wait([&] { return input.Count(WM_LBUTTONDOWN) == 1; }));
    FadeDone(box);
    EXPECT_FALSE(box->Pressed());
    EXPECT_TRUE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp)) << "pressed";
    LeftButton(false);
    // Two clicks in a row: the second press comes as a double click.
    LeftButton(true);
    LeftButton(false);
    LeftButton(true);
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return input.Count(WM_LBUTTONUP) == 3 && input.Count(WM_LBUTTONDBLCLK) >= 1; }))
        << input.Count(WM_LBUTTONUP) << " releases, " << input.Count(WM_LBUTTONDBLCLK) << " double clicks";
    FadeDone(box);
    EXPECT_FALSE(box->Pressed()) << "double clicked";
    EXPECT_EQ(0, doubleClicks);
    EXPECT_EQ(cbUnchecked, box->State());
    EXPECT_TRUE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp)) << "double clicked";
    gui::KeyInput(VK_SPACE, true);
    gui::KeyInput(VK_SPACE, false);
    ASSERT_TRUE(Wait([&] { return input.Count(WM_KEYUP) >= 1; }));
    Settle();
    FadeDone(box);
    EXPECT_EQ(cbUnchecked, box->State());
    EXPECT_EQ(0, Clicks);
    EXPECT_TRUE(pixels::SameColours(*normal, *box->SkinData()->CacheBmp));
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, PressLeaveAndReleaseOutsideDoesNotToggle)
{
    TqCheckBox* box = MakeBox("无校验");
    Enter(box);
    LeftButton(true);
    ASSERT_TRUE(Wait([&] { return box->Pressed(); }));
    Leave(box);
    EXPECT_FALSE(box->Pressed());
    LeftButton(false);
    Settle();
    FadeDone(box);
    EXPECT_EQ(cbUnchecked, box->State());
    EXPECT_EQ(0, Clicks);
    // A click over it does toggle.
    Enter(box);
    LeftButton(true);
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return Clicks == 1; }));
    EXPECT_EQ(cbChecked, box->State());
    // Two states unless grayed is allowed: the next click unchecks.
    LeftButton(true);
    LeftButton(false);
    ASSERT_TRUE(Wait([&] { return Clicks == 2; }));
    EXPECT_EQ(cbUnchecked, box->State());
}

TEST_F(CheckBoxSkin, SpaceDownAndAnyKeyUpTogglesOnce)
{
    TqCheckBox* box = MakeBox("无校验");
    box->SetFocus();
    ASSERT_TRUE(Wait([&] { return box->Focused(); }));
    gui::KeyInput(VK_SPACE, true);
    ASSERT_TRUE(Wait([&] { return box->Pressed(); }));
    gui::KeyInput(VK_CONTROL, true);
    gui::KeyInput(VK_CONTROL, false);
    ASSERT_TRUE(Wait([&] { return Clicks == 1; }));
    gui::KeyInput(VK_SPACE, false);
    Settle();
    FadeDone(box);
    EXPECT_EQ(1, Clicks);
    EXPECT_EQ(cbChecked, box->State());
    ShowsCache(box);
}

TEST_F(CheckBoxSkin, AfterSkinRemovalTheNativeBoxShowsTheState)
{
    struct {
        TCheckBoxState State;
        LRESULT Native;
    } const cases[] = {{cbChecked, BST_CHECKED}, {cbGrayed, BST_INDETERMINATE}, {cbUnchecked, BST_UNCHECKED}};
    for (const auto& c : cases) {
        Manager->SetActive(true);
        TqCheckBox* box = MakeBox("无校验", 40, 40 + 30 * static_cast<int>(Boxes.size()));
        ASSERT_TRUE(box->SkinData()->IsSkinned());
        box->SetState(c.State);
        Settle();
        // While skinned the window is not told; the object holds the state.
        EXPECT_EQ(BST_UNCHECKED, SendMessageW(box->Handle(), BM_GETCHECK, 0, 0));
        Manager->SetActive(false);
        EXPECT_FALSE(box->SkinData()->IsSkinned());
        EXPECT_EQ(c.Native, SendMessageW(box->Handle(), BM_GETCHECK, 0, 0)) << c.State;
        EXPECT_EQ(c.State, box->State());
    }
}

}   // namespace
