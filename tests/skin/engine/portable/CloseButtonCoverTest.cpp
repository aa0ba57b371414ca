// The frame rule's share of a close button that the title bar shows: a
// button drawn in the title bar's own colours cannot be seen, and the rule
// refuses a skin whose close button shows too little of itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../support/SkinFolder.h"
#include "../../support/SkinPictureBuilder.h"
#include "skin/model/qSkinModel.h"
#include "skin/paint/qFrameCheck.h"

namespace {

// The master bitmap of the table (448 x 48): title pictures from x 0 and 16
// x 8 close buttons with 8 mask rows below them from x 288 (ButtonsLeft). A
// title picture's top 8 rows are its title band (a third of a 24-row state
// frame), the rest of the state 0x202020, its mask rows (24 to 47) black but
// where said:
// - x 0: the band in TitleColour;
// - x 48: the band in two colours column by column, each a shade lighter
//   down the rows (Stripe);
// - x 96: two state frames, the inactive form's band in InactiveColour, the
//   active one's in TitleColour;
// - x 192: the band in TitleColour, its mask rows white (not drawn);
// - x 240: a title bar picture of two 24 x 24 states in BarColour with a
//   mask row each.
constexpr std::uint32_t TitleColour = 0x3060A0;
constexpr std::uint32_t InactiveColour = 0xC0C0C0;
constexpr std::uint32_t BarColour = 0x60A030;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr int ButtonsLeft = 288;

// The striped band's colour of Row in its columns of parity Side: 16 lighter
// in one colour from row to row, so that rows one apart stay within the
// rule's tolerance and rows two apart do not.
std::uint32_t Stripe(int Side, int Row)
{
    return (Side == 0 ? 0x0000E0u : 0xE00000u) | static_cast<std::uint32_t>(0x20 + 16 * Row) << 8;
}

std::uint32_t TitlePixel(int X, int Y)
{
    if (Y >= 24)   // the mask rows
        return X >= 192 && X < 240 && Y < 32 ? White : 0x000000;
    if (X >= 240)
        return BarColour;
    if (Y >= 8)
        return 0x202020;
    if (X >= 48 && X < 96)
        return Stripe(X % 2, Y);
    if (X >= 96 && X < 144)
        return InactiveColour;
    return TitleColour;
}

// Button Button's pixel X, Y (its mask rows from Y 8: black draws the
// pixel, white lets the title through).
std::uint32_t ButtonPixel(int Button, int X, int Y)
{
    if (Y >= 8)
        return Button == 2 && X >= 8 ? White : 0x000000;
    switch (Button) {
    case 1: return X == 2 * Y || X == 15 - 2 * Y ? White : TitleColour;   // a cross of 16 pixels
    // A white right half: button 2's mask lets the title through there,
    // button 5's draws it.
    case 2:
    case 5: return X >= 8 ? White : TitleColour;
    case 3: return TitleColour + 0x101010;
    case 4: return TitleColour + 0x303030;   // also 48 off the inactive title colour
    case 6: return BarColour;
    case 7: return Stripe(X < 8 ? 0 : 1, Y);   // the striped band's colours, row by row
    case 8: return Stripe(0, 7 - Y);          // the same upside down
    case 9: return X < 8 ? InactiveColour : TitleColour;
    default: return TitleColour;
    }
}

std::uint32_t MasterPixel(int X, int Y)
{
    return X < ButtonsLeft ? TitlePixel(X, Y) : ButtonPixel((X - ButtonsLeft) / 16, (X - ButtonsLeft) % 16, Y);
}

const char* const Plain = "#(0,0,48,48)(1,1)";
const char* const PlainLowBand = "#(0,0,48,48)(1,1,4)";   // a band of 4 rows
const char* const Striped = "#(48,0,96,48)(1,1)";
const char* const TwoStates = "#(96,0,192,48)(2,1)";
const char* const NotDrawn = "#(192,0,240,48)(1,1)";
const char* const Grey = "4210752";   // 0x404040

}   // namespace

// Each close button of the table over each title, the title's picture given
// as FORM's frame and as FORMTITLE's: the share the rule counts as shown,
// and whether the rule lets the skin draw a frame. A button pixel counts
// only where it differs clearly from the colours the active form's title
// draws on its row and the rows beside it.
TEST(CloseButtonCover, ACloseButtonInTheTitlesColoursCannotBeSeen)
{
    skintest::TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(ButtonsLeft + 10 * 16, 48, MasterPixel));
    const struct {
        const char* Case;
        const char* Title;
        int Button;
        bool Bar;   // FORM has the title bar picture behind the buttons
        double Cover;
    } cases[] = {
        {"a close button in exactly the title colour", Plain, 0, false, 0},
        {"the same with a visible glyph", Plain, 1, false, 16.0 / 128},
        {"a masked close button whose visible part is title-coloured", Plain, 2, false, 0},
        {"a close button 16 off the title colour in each colour", Plain, 3, false, 0},
        {"a close button 48 off the title colour in each colour", Plain, 4, false, 1},
        {"the masked button's glyph drawn by its mask", Plain, 5, false, 0.5},
        {"a close button in the colour of the title bar picture behind it", Plain, 6, true, 0},
        {"the same colour without that picture", Plain, 6, false, 1},
        {"a visible glyph over that picture", Plain, 1, true, 16.0 / 128},
        {"a title bar of several colours, the close button in them row by row", Striped, 7, false, 0},
        {"the same colours upside down: rows 3 and 4 lie beside their own", Striped, 8, false, 0.75},
        {"the title colour over a title bar of several others", Striped, 0, false, 1},
        {"the active title's colour, seen on an inactive title only", TwoStates, 0, false, 0},
        {"the inactive title's colour, seen on the active title", TwoStates, 4, false, 1},
        {"half in each state's title colour", TwoStates, 9, false, 0.5},
        {"a title band lower than the button, which lies over more than the band", PlainLowBand, 0, false, 1},
        {"a title band its mask does not draw", NotDrawn, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const int left = ButtonsLeft + 16 * c.Button;
        const std::string button = "=#(" + std::to_string(left) + ",0," + std::to_string(left + 16) + ",16)(1,1)\n";
        const std::string bar = c.Bar ? "TITLEBAR=#(240,0,288,48)(2,1)\n" : "";
        for (const bool throughTitle : {false, true}) {
            SCOPED_TRACE(throughTitle ? "the title through FORMTITLE" : "the title through FORM");
            // The title's own background in a grey no button has.
            const std::string frame = throughTitle ? "[FORM]\nCOLOR=0\n" + bar + "[FORMTITLE]\nHOTCOLOR=" + Grey +
                                                         "\nBORDERSMASK=" + c.Title + "\n"
                                                   : "[FORM]\nHOTCOLOR=" + std::string(Grey) +
                                                         "\nBORDERSMASK=" + c.Title + "\n" + bar;
            TqSkinModel m;
            folder.Read("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nBICONCLOSE" + button + frame, m);
            EXPECT_DOUBLE_EQ(c.Cover, CloseButtonCover(m, m.FindMaskIndexExact("GLOBALINFO", "BICONCLOSE")));
            const bool shows = c.Cover >= MinCloseButtonCover;
            String missing;
            EXPECT_EQ(shows, CanDrawFrame(m, missing, true, true)) << missing;
            EXPECT_EQ(shows ? "" : "a close button that can be seen", missing);
        }
    }
}

// The title's own background behind the button: FORMTITLE's colour or
// gradient (FORM's without FORMTITLE) in the active form's state, wherever
// the frame's title band does not cover the button's rows with drawn
// pixels. Whichever of a gradient's colours a title of some size puts behind
// the button counts. A see-through title is judged by its pictures alone.
TEST(CloseButtonCover, ACloseButtonInTheTitlesBackgroundCannotBeSeen)
{
    skintest::TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(ButtonsLeft + 10 * 16, 48, MasterPixel));
    const std::string title = std::to_string(TitleColour);
    const std::string lighter = std::to_string(TitleColour + 0x303030);   // button 4's colour
    const struct {
        const char* Case;
        std::string Section;   // the title's section with its lines
        const char* Band;
        int Button;
        double Cover;
    } cases[] = {
        {"the active title's colour", "[FORMTITLE]\nHOTCOLOR=" + title, PlainLowBand, 0, 0},
        {"the inactive title's colour", "[FORMTITLE]\nCOLOR=" + title + "\nHOTCOLOR=" + Grey, PlainLowBand, 0, 1},
        {"the first colour of the active title's gradient",
         "[FORMTITLE]\nHOTCOLOR=" + std::string(Grey) + "\nHOTGRADIENTPERCENT=100\nHOTGRADIENTDATA=" + title +
             ";16777215;100;0;0",
         PlainLowBand, 0, 0},
        {"half-way along a gradient from left to right whose ends are far from it",
         "[FORMTITLE]\nHOTCOLOR=" + std::string(Grey) +
             "\nHOTGRADIENTPERCENT=100\nHOTGRADIENTDATA=1065088;5275840;100;1;0",
         PlainLowBand, 0, 0},
        // A band of 5 % from black to 0x4080D5 (the title colour three
        // quarters along it) at the right of a grey one: a wide title puts
        // the button's colour behind it, though a title 64 pixels wide
        // paints that band in 3 columns, none within the tolerance of it.
        {"three quarters along a narrow band at a title's right",
         "[FORMTITLE]\nHOTCOLOR=" + std::string(Grey) + "\nHOTGRADIENTPERCENT=100\nHOTGRADIENTDATA=" + Grey + ";" +
             Grey + ";95;1;0;0;4227285;5;1;0",
         PlainLowBand, 0, 0},
        {"the same band of no share, which the gradient never paints",
         "[FORMTITLE]\nHOTCOLOR=" + std::string(Grey) + "\nHOTGRADIENTPERCENT=100\nHOTGRADIENTDATA=0;4227285;0;1;0;" +
             Grey + ";" + Grey + ";100;1;0",
         PlainLowBand, 0, 1},
        {"the title's colour under a gradient that paints over it",
         "[FORMTITLE]\nHOTCOLOR=" + title + "\nHOTGRADIENTPERCENT=100\nHOTGRADIENTDATA=" + Grey + ";" + Grey +
             ";100;0;0",
         PlainLowBand, 0, 1},
        {"a see-through title", "[FORMTITLE]\nHOTCOLOR=" + title + "\nHOTTRANSPARENCY=100", PlainLowBand, 0, 1},
        {"FORM's colour without FORMTITLE", "[FORM]\nHOTCOLOR=" + title, PlainLowBand, 0, 0},
        {"a band as high as the button: only beside the row below it", "[FORMTITLE]\nHOTCOLOR=" + lighter, Plain, 4,
         7.0 / 8},
        {"a band its mask does not draw", "[FORMTITLE]\nHOTCOLOR=" + lighter, NotDrawn, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const int left = ButtonsLeft + 16 * c.Button;
        const std::string button = "=#(" + std::to_string(left) + ",0," + std::to_string(left + 16) + ",16)(1,1)\n";
        // The band is the frame's of the section named.
        const bool own = c.Section.rfind("[FORM]", 0) == 0;
        const std::string frame = own ? c.Section + "\nBORDERSMASK=" + c.Band + "\n"
                                      : "[FORM]\nCOLOR=0\n" + c.Section + "\nBORDERSMASK=" + c.Band + "\n";
        TqSkinModel m;
        folder.Read("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nBICONCLOSE" + button + frame, m);
        EXPECT_DOUBLE_EQ(c.Cover, CloseButtonCover(m, m.FindMaskIndexExact("GLOBALINFO", "BICONCLOSE")));
        String missing;
        EXPECT_EQ(c.Cover > 0, CanDrawFrame(m, missing, true, true)) << missing;
    }
}

// A close button in a picture file of its own is drawn through the mask one
// frame height below its image, whatever its MaskType: with MaskType 0 or
// -1 that frame is the whole picture and its mask rows lie past it, so the
// title bar draws nothing of it and the rule refuses it. The picture: 16 x
// 32, its top half far from the title colour, its bottom half black (a mask
// that draws every pixel above it).
TEST(CloseButtonCover, AButtonPictureFileIsJudgedAsTheTitleBarDrawsIt)
{
    skintest::TSkinFolder folder;
    folder.Add("MASTER.BMP", skintest::MakeBmp(ButtonsLeft + 10 * 16, 48, MasterPixel));
    folder.Add("CLOSE.BMP", skintest::MakeBmp(16, 32, [](int, int Y) {
                   return Y < 16 ? TitleColour + 0x303030 : 0x000000u;
               }));
    const struct {
        const char* Case;
        const char* Entry;
        int Height;   // of a state frame
        double Cover;
    } cases[] = {
        {"one image, one mask", "!CLOSE.BMP!1!1!0", 16, 1},
        {"MaskType 0: the mask rows lie past the picture", "!CLOSE.BMP!1!0!0", 32, 0},
        {"MaskType -1: the same", "!CLOSE.BMP!1!-1!0", 32, 0},
        {"MaskType 3: a frame of 8 rows masked by the next 8", "!CLOSE.BMP!1!3!0", 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TqSkinModel m;
        folder.Read(std::string("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nBICONCLOSE=") + c.Entry +
                        "\n[FORM]\nBORDERSMASK=" + Plain + "\n",
                    m);
        const int button = m.FindMaskIndexExact("GLOBALINFO", "BICONCLOSE");
        ASSERT_GE(button, 0);
        EXPECT_EQ(c.Height, TqSkinModel::ButtonFrameHeight(m.Masks[static_cast<std::size_t>(button)]));
        EXPECT_DOUBLE_EQ(c.Cover, CloseButtonCover(m, button));
        String missing;
        EXPECT_EQ(c.Cover > 0, CanDrawFrame(m, missing, true, true)) << missing;
        EXPECT_EQ(c.Cover > 0 ? "" : "a close button that can be seen", missing);
    }
}
