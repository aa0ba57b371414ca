// Skinned grids: colours reached by published property name on a small
// control that publishes what other libraries' grids have, and the string
// grid of Vantrel's channel pages scrolled by its skinned bar.
#include "ControlsHarness.h"
#include "framework/CustomControl.h"
#include "framework/PropertyRegistry.h"
#include "framework/PublishedProps.h"
#include "grid/core/ProGrid.h"
#include "skin/windows/zqGridWnd.h"

using namespace skincontrols;

namespace {

// A grid-like control of another library: it publishes the colours a grid
// of such libraries has, and a data source, and records the vertical
// position it sees with each WM_VSCROLL.
class TPublishingGrid : public TCustomControl {
public:
    // Created without a window; the window and its scroll bar exist only once SetParent gives it a
    // parent.
    explicit TPublishingGrid(TComponent* AOwner) : TCustomControl(AOwner) {}

    // The skin reads and writes these colours only through the properties registered below, by
    // name. Their starting values are the originals that RestoreOriginalColors is expected to put
    // back.
    TColor FixedColor = clBtnFace;
    TColor FooterColor = clWindow;
    TColor FooterCellColor = clWindow;
    TColor TitleColor = clBtnFace;
    TColor IndicatorIconColor = clWindowText;
    TFont TitleFont;
    // Starts non-zero, so lookups by the name "DataSource" find a grid that has a source set.
    Int64 DataSource = 1;
    // One entry per WM_VSCROLL that reaches this window's own procedure. That happens after any
    // subclass has handled the message, so each entry is the position that the subclass left in
    // place.
    std::vector<int> PositionsSeen;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        // A system vertical bar is needed: the thumb test sets its range through SetScrollInfo on
        // this window.
        Params.Style |= WS_VSCROLL;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void WndProc(TMessage& Message) override
    {
        // Read before the base procedure handles the message, so the base's own handling cannot
        // move the recorded position.
        if (Message.Msg == WM_VSCROLL)
            PositionsSeen.push_back(GetScrollPos(Handle(), SB_VERT));
        TCustomControl::WndProc(Message);
    }
};

// Runs once, during static initialisation and before any test, so every TPublishingGrid is found
// by property name. The bool itself is never read.
const bool GridPropertiesPublished = [] {
    PublishOrd<TPublishingGrid>("FixedColor", [](TPublishingGrid* G) { return G->FixedColor; },
                                [](TPublishingGrid* G, Int64 V) { G->FixedColor = static_cast<TColor>(V); });
    PublishOrd<TPublishingGrid>("FooterColor", [](TPublishingGrid* G) { return G->FooterColor; },
                                [](TPublishingGrid* G, Int64 V) { G->FooterColor = static_cast<TColor>(V); });
    PublishOrd<TPublishingGrid>("FooterCellColor", [](TPublishingGrid* G) { return G->FooterCellColor; },
                                [](TPublishingGrid* G, Int64 V) { G->FooterCellColor = static_cast<TColor>(V); });
    PublishOrd<TPublishingGrid>("TitleColor", [](TPublishingGrid* G) { return G->TitleColor; },
                                [](TPublishingGrid* G, Int64 V) { G->TitleColor = static_cast<TColor>(V); });
    PublishOrd<TPublishingGrid>("IndicatorIconColor", [](TPublishingGrid* G) { return G->IndicatorIconColor; },
                                [](TPublishingGrid* G, Int64 V) { G->IndicatorIconColor = static_cast<TColor>(V); });
    PublishOrd<TPublishingGrid>("DataSource", [](TPublishingGrid* G) { return G->DataSource; },
                                [](TPublishingGrid* G, Int64 V) { G->DataSource = V; });
    // The title font is published as an object, not an ordinal. The getter returns the member's
    // address and no setter is given, so the skin changes the font's colour in place.
    TPropInfo font;
    font.Name = "TitleFont";
    font.Kind = TPropKind::Object;
    font.GetObjectProp = [](TObject* Obj) -> TObject* { return &static_cast<TPublishingGrid*>(Obj)->TitleFont; };
    RegisterPublishedProperty<TPublishingGrid>(std::move(font));
    return true;
}();

class GridSkin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A shipped skin loaded from disk. Every test below asserts the load, so a missing skin
        // fails here rather than in a colour check.
        Manager = ShippedManager("Terracotta");
        ASSERT_TRUE(Manager->SkinData().Loaded);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 320);
        Form->Show();
        Settle();
    }
    void TearDown() override
    {
        // Reverse order of use: the subclass refers to Data and to the grid. The grid is owned by
        // Form, and Form is freed before the manager the subclass was made with.
        Subclass.reset();
        Data.reset();
        Form.reset();
        Manager.reset();
    }

    std::unique_ptr<TqSkinManager> Manager;
    std::unique_ptr<TForm> Form;
    std::unique_ptr<TqCommonData> Data;
    TzqMainWndPtr<TzqGridWnd> Subclass;
};

TEST_F(GridSkin, ColoursOfPublishedPropertiesFollowTheSkinAndComeBack)
{
    // Owned by Form, which frees it in TearDown.
    auto* grid = new TPublishingGrid(Form.get());
    grid->SetParent(Form.get());
    grid->SetBounds(10, 10, 200, 150);
    grid->TitleFont.SetColor(clMaroon);
    Data = std::make_unique<TqCommonData>(grid, true);
    Data->SetSkinSection("EDIT");
    Subclass.reset(TzqMainWnd::Create<TzqGridWnd>(grid->Handle(), true, "EDIT", Manager.get(), Data.get()));
    // The saved originals are taken when the subclass is created, before any skin colour is
    // applied.
    EXPECT_EQ(clBtnFace, Subclass->SavedFixedColor);
    EXPECT_EQ(clMaroon, Subclass->SavedTitleFontColor);
    Subclass->ApplySkinColors();
    // The global info section is found by the index stored in Common.GlobalInfo, not by name.
    const TqGeneralData& info = Manager->Skin().Sections[Manager->Skin().Common.GlobalInfo];
    const TqGeneralData& edit = Manager->Skin().Sections[Manager->FindSectionIndex("EDIT")];
    EXPECT_EQ(Manager->GetGlobalColor(), grid->FixedColor);
    EXPECT_EQ(Manager->GetGlobalFontColor(), grid->TitleFont.Color());
    EXPECT_EQ(info.Color, grid->FooterColor);
    EXPECT_EQ(info.Color, grid->FooterCellColor);
    EXPECT_EQ(info.Color, grid->TitleColor);
    EXPECT_EQ(edit.FontColor, grid->IndicatorIconColor);
    // Every colour the skin changed must come back to the value it had before, including the font
    // colour held inside TitleFont.
    Subclass->RestoreOriginalColors();
    EXPECT_EQ(clBtnFace, grid->FixedColor);
    EXPECT_EQ(clMaroon, grid->TitleFont.Color());
    EXPECT_EQ(clWindow, grid->FooterColor);
    EXPECT_EQ(clWindowText, grid->IndicatorIconColor);
}

TEST_F(GridSkin, DataAwareGridSeesTheThumbPositionItWasDraggedTo)
{
    auto* grid = new TPublishingGrid(Form.get());
    grid->SetParent(Form.get());
    grid->SetBounds(10, 10, 200, 150);
    // Range 0..100, page 10, position 20, so the largest position is 100-10+1 = 91, and 20 and 21
    // both lie inside it.
    SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 20, 0};
    SetScrollInfo(grid->Handle(), SB_VERT, &range, FALSE);
    Data = std::make_unique<TqCommonData>(grid, true);
    Data->SetSkinSection("EDIT");
    Subclass.reset(TzqMainWnd::Create<TzqGridWnd>(grid->Handle(), true, "EDIT", Manager.get(), Data.get()));
    // Outside a drag the track position is the position: a thumb drop
    // there is one row further, a track step is the position itself.
    SendMessageW(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    // With the same 20 as the track step, the grid is expected to see 21 here.
    SendMessageW(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    ASSERT_EQ(2u, grid->PositionsSeen.size());
    EXPECT_EQ(20, grid->PositionsSeen[0]);
    EXPECT_EQ(21, grid->PositionsSeen[1]);
}

TEST_F(GridSkin, FrameworkGridPublishesItsFixedColour)
{
    // A grid with no parent or window: published properties are looked up on the object alone.
    TStringGrid plain(nullptr);
    EXPECT_TRUE(HasPropByName(&plain, "FixedColor"));
    EXPECT_FALSE(HasPropByName(&plain, "FooterColor"));
    SetOrdPropByName(&plain, "FixedColor", clRed);
    EXPECT_EQ(clRed, plain.FixedColor());
}

// The string grid publishes "FixedColor" as a grid does, and the skin sets it
// to its global colour and gives the grid's own back when it goes. The grid
// fills its fixed cells with it in the classic look; its default (XP) look
// paints them with its own fixed-cell gradient instead, which no skin
// reaches, so they stay light. Read from the screen in a cell's middle,
// clear of its text.
TEST_F(GridSkin, AStringGridsFixedCellsTakeTheSkinsColourInTheClassicLookOnly)
{
    // Follows says whether the fixed cells' pixels should take the skin's colour in that look.
    const struct {
        const char* Name;
        TGridLook Look;
        bool Follows;
    } looks[] = {{"classic look", glClassic, true}, {"default look", glXP, false}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.Name);
        // A new grid for each look, deleted at the end of the round so each look starts unskinned.
        auto* grid = new TProStringGrid(Form.get());
        grid->SetParent(Form.get());
        grid->SetBounds(10, 10, 300, 200);
        grid->SetLook(l.Look);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        Settle();
        ASSERT_TRUE(HasPropByName(grid, "FixedColor"));
        // The grid's own fixed colour, kept before any skin touches it.
        const TColor own = grid->FixedColor();
        // Forces a repaint, then reads the screen at column 0, row 2. That cell is in the fixed
        // column and is not the header row, so it holds no text; the pixel is 4 pixels in from its
        // left edge, at mid height.
        const auto fixedPixel = [&] {
            grid->Invalidate();
            Settle();
            auto shown = gui::CaptureControl(grid);
            const TRect cell = grid->CellRect(0, 2);   // a fixed cell of a row, no text
            return gui::PixelAt(shown.get(), cell.left + 4, (cell.top + cell.bottom) / 2);
        };
        // Taken before the skin is applied. In the XP look it is not compared with the grid's own
        // colour, because the gradient differs from it.
        const COLORREF unskinned = fixedPixel();
        if (l.Follows) {
            EXPECT_EQ(ColorToRGB(own), unskinned) << "without a skin";
        }
        Data = std::make_unique<TqCommonData>(grid, true);
        Data->SetSkinSection("EDIT");
        Subclass.reset(TzqMainWnd::Create<TzqGridWnd>(grid->Handle(), true, "EDIT", Manager.get(), Data.get()));
        Subclass->ApplySkinColors();
        const COLORREF global = ColorToRGB(Manager->GetGlobalColor());
        // If the skin's global colour equalled the grid's own, a pixel check could not tell
        // skinned from unskinned.
        ASSERT_NE(ColorToRGB(own), global);
        EXPECT_EQ(Manager->GetGlobalColor(), grid->FixedColor());
        // Classic look: the pixel must be the global colour. XP look: it must be unchanged from
        // before the skin.
        EXPECT_EQ(l.Follows ? global : unskinned, fixedPixel()) << "under the skin";
        gui::SaveScreenshot(Form.get(), Application->ExePath() + "grid-fixed-cells-" + (l.Follows ? "classic" : "xp") +
                                            ".png");
        Subclass->RestoreOriginalColors();
        EXPECT_EQ(own, grid->FixedColor());
        EXPECT_EQ(unskinned, fixedPixel()) << "the skin gone";
        // The subclass goes before the Data it uses, and both go before the grid they were made
        // for.
        Subclass.reset();
        Data.reset();
        delete grid;
        Settle();
    }
}

TEST_F(GridSkin, ChannelGridScrollsToTheRowItsSkinnedBarAsksFor)
{
    auto* grid = new TProStringGrid(Form.get());
    grid->SetParent(Form.get());
    grid->SetBounds(10, 10, 300, 200);
    grid->SetColCount(4);
    // 120 rows is more than a 200-pixel-high grid shows, so the skinned vertical bar is shown.
    grid->SetRowCount(120);
    Settle();
    Data = std::make_unique<TqCommonData>(grid, true);
    Data->SetSkinSection("EDIT");
    Subclass.reset(TzqMainWnd::Create<TzqGridWnd>(grid->Handle(), true, "EDIT", Manager.get(), Data.get()));
    Settle();
    ASSERT_TRUE(Subclass->VertBar->Shown);
    TRect bar;
    // The bar's rectangle in screen coordinates; click converts it to client coordinates only for
    // the button-up message.
    TzqScrollWnd::GetVScrollRect(Subclass.get(), grid->Handle(), bar);
    // Part 0 of the bar is taken as the arrow, and its size places clicks half an arrow in from
    // each end.
    const int arrow = ScrollBarPartSize(Subclass->VertBar.get(), 0, false);
    // A press through WM_NCLBUTTONDOWN at a screen point, then a release at the same point in
    // client coordinates.
    const auto click = [&](int Y) {
        const int x = (bar.left + bar.right) / 2;
        SendMessageW(grid->Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, Y));
        POINT p{x, Y};
        ScreenToClient(grid->Handle(), &p);
        SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    };
    const int top = grid->TopRow();
    // Middle of the bottom arrow: the top row moves down by one.
    click(bar.bottom - arrow / 2);
    EXPECT_EQ(top + 1, grid->TopRow());
    click(bar.top + arrow / 2);
    EXPECT_EQ(top, grid->TopRow());
    // The track below the thumb: a page, as far as the grid shows rows.
    const int visible = grid->VisibleRowCount();
    // Two pixels above the bottom arrow lies the track below the thumb. A click there scrolls by
    // VisibleRowCount rows, e.g. from row 1 with 9 rows shown to row 10.
    click(bar.bottom - arrow - 2);
    EXPECT_EQ(top + visible, grid->TopRow());
    // The system scroll position and the skinned bar's own position must agree after the clicks.
    EXPECT_EQ(GetScrollPos(grid->Handle(), SB_VERT), Subclass->VertBar->Info.nPos);
}

}   // namespace
