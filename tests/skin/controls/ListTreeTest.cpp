// Skinned list views (with their column header) and tree views on the
// system's SysListView32, SysHeader32 and SysTreeView32 windows.
#include <commctrl.h>

#include "ControlsHarness.h"
#include "framework/StrUtils.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqListViewWnd.h"
#include "skin/windows/zqTreeViewWnd.h"

using namespace skincontrols;

namespace {

// Fixture for the list and tree tests. It sets the "Clearwater" skin in the constructor, which
// gtest runs before SetUp, so the skin name is in place when the base fixture sets up.
class ListTree : public TSkinnedParentTest {
protected:
    ListTree() { SkinName = "Clearwater"; }

    // A report view of Rows rows in two columns of 120 pixels.
    HWND ReportList(int Rows, DWORD HeaderStyle = HDS_BUTTONS)
    {
        // A report-style list view, placed at 10,10 and 300 by 200 pixels, with a client edge so
        // the skin has a frame to draw.
        HWND list = MakeChild(Parent->Handle(), WC_LISTVIEWW, L"", LVS_REPORT, 10, 10, 300, 200, WS_EX_CLIENTEDGE);
        FillReport(list, L"Code", Rows, [](int I) { return L"Row " + std::to_wstring(I); });
        // LVM_GETHEADER returns the header control that belongs to the list. HeaderStyle is OR-ed
        // into the header's style. The default, HDS_BUTTONS, makes the column sections clickable,
        // which the click test needs.
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        SetWindowLongPtrW(header, GWL_STYLE, GetWindowLongPtrW(header, GWL_STYLE) | HeaderStyle);
        return list;
    }
};

// In report view the skin swallows the header's erase. After the list switches to icon view, each
// of four header messages must reach the header's own procedure exactly once.
TEST_F(ListTree, IconViewPassesEveryHeaderMessageOn)
{
    HWND list = ReportList(3);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    TMessageSpy spy(header);
    // The subclass must have found this same header, or the spy's counts would say nothing about
    // the skin.
    auto* object = Skin<TzqListViewWnd>(list, "EDIT", true);
    ASSERT_EQ(header, object->HeaderWnd);
    HDC dc = GetDC(header);
    // Report view: the skin paints the header, its erase is swallowed.
    SendMessageW(header, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(0, spy.Count(WM_ERASEBKGND));
    // LV_VIEW_ICON leaves report view. The assert makes sure that the checks below run with the
    // skin out of report view.
    SendMessageW(list, LVM_SETVIEW, LV_VIEW_ICON, 0);
    ASSERT_FALSE(object->ReportView());
    for (UINT msg : {UINT(WM_ERASEBKGND), UINT(WM_PAINT), UINT(WM_NCHITTEST), UINT(WM_WINDOWPOSCHANGING)}) {
        // Each message is compared with its own count just before it is sent, so the erase that
        // was swallowed earlier does not skew the result.
        const int before = spy.Count(msg);
        if (msg == WM_WINDOWPOSCHANGING) {
            // WM_WINDOWPOSCHANGING carries a WINDOWPOS. These flags keep the header from being
            // moved, sized or reordered by the test.
            WINDOWPOS pos{};
            pos.hwnd = header;
            pos.flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
            SendMessageW(header, msg, 0, reinterpret_cast<LPARAM>(&pos));
        } else {
            // WM_NCHITTEST carries coordinates in lParam and takes no DC, so its wParam is 0. The
            // other messages get the header's DC.
            SendMessageW(header, msg, msg == WM_NCHITTEST ? 0 : reinterpret_cast<WPARAM>(dc), 0);
        }
        EXPECT_EQ(before + 1, spy.Count(msg)) << msg;
    }
    ReleaseDC(header, dc);
}

// A press in the middle of the first section sets DownColumn to 0. A press exactly on its right
// edge (the divider) leaves it at -1. A press 40 pixels past that edge gives 1. Every release
// resets it to -1.
TEST_F(ListTree, HeaderClickMarksTheColumnButADividerClickDoesNot)
{
    HWND list = ReportList(3);
    auto* object = Skin<TzqListViewWnd>(list, "EDIT", true);
    HWND header = object->HeaderWnd;
    ASSERT_NE(nullptr, header);
    RECT first{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int y = (first.top + first.bottom) / 2;
    struct Case {
        int X;
        int Column;
    };
    // The x positions are the first section's middle, its right edge and 40 pixels beyond that
    // edge. The y position is the section's vertical middle.
    const Case cases[] = {{(first.left + first.right) / 2, 0}, {first.right, -1}, {first.right + 40, 1}};
    for (const Case& c : cases) {
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.X, y));
        EXPECT_EQ(c.Column, object->DownColumn) << c.X;
        SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(c.X, y));
        EXPECT_EQ(-1, object->DownColumn);
        // The press may have captured the mouse. Releasing the capture keeps it from carrying into
        // the next case.
        ReleaseCapture();
    }
    // The pressed column is drawn in the pressed state of its section.
    auto normal = Print(header);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cases[0].X, y));
    auto pressed = Print(header);
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(cases[0].X, y));
    ReleaseCapture();
    // The same pixel, two in from the first section's left and top, must differ between the normal
    // and the pressed print.
    EXPECT_NE(paint_probe::PixelAt(*normal, first.left + 2, 2), paint_probe::PixelAt(*pressed, first.left + 2, 2));
}

// An error painting the header is the skin's: one box for the loaded skin,
// naming it, however often the header repaints, and the header is left
// validated (no paint comes again by itself).
TEST_F(ListTree, AnErrorPaintingTheHeaderIsReportedOnce)
{
    HWND list = ReportList(3);
    auto* object = Skin<TzqListViewWnd>(list, "EDIT", true);
    HWND header = object->HeaderWnd;
    ASSERT_NE(nullptr, header);
    // Paints already queued run here, before the hook makes the header sections fail.
    Settle();
    // The destructor clears the global hook even if an ASSERT returns early, so later tests paint
    // normally.
    struct TCleanUp {
        ~TCleanUp() { BeforeSectionPaint = nullptr; }
    } cleanUp;
    // The hook throws for the COLHEADER and BUTTON sections. The names are compared upper-cased,
    // so a name in any case matches.
    BeforeSectionPaint = [](const String& Name) {
        const String name = UpperCase(Name);
        if (name == "COLHEADER" || name == "BUTTON")
            throw Exception("The section cannot be painted");
    };
    gui::MessageBoxAnswers answers;
    // The header is forced to repaint twenty times. After each repaint no update region may be
    // left, since that would make the header paint again by itself.
    for (int i = 0; i < 20; ++i) {
        RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        EXPECT_FALSE(GetUpdateRect(header, nullptr, FALSE)) << i;
    }
    // Exactly one box across all twenty repaints. Its text must hold the exception's message and
    // the "Skin: " label.
    ASSERT_EQ(1u, answers.Boxes.size());
    EXPECT_NE(String::npos, answers.Boxes[0].Text.find("The section cannot be painted")) << answers.Boxes[0].Text;
    EXPECT_NE(String::npos, answers.Boxes[0].Text.find("Skin: ")) << answers.Boxes[0].Text;
}

TEST_F(ListTree, VerticalThumbScrollsByRowsHorizontalByPixels)
{
    HWND list = ReportList(100);
    Skin<TzqListViewWnd>(list, "EDIT", true);
    // ScrollTracking.LastTrackPos is shared state holding the last thumb position. With it at 0, a
    // thumb track to 7 must make row 7 the top.
    ScrollTracking.LastTrackPos = 0;
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(7, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    // The same position again scrolls nothing.
    ScrollTracking.LastTrackPos = 7;
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(7, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    // Horizontally one position is one pixel.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 600);
    ScrollTracking.LastTrackPos = 0;
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(30, GetScrollPos(list, SB_HORZ));
    // Reset so the shared position does not carry into other tests.
    ScrollTracking.LastTrackPos = 0;
}

// For each case the tree is first given a background: the EDIT section's hot colour, or another
// colour. The skin must send TVM_SETBKCOLOR only when the colour differs, and both trees must end
// with the hot colour.
TEST_F(ListTree, TreeWhoseColourIsTheHotColourIsLeftAlone)
{
    // The section's HotColor is passed through ColorToRGB, so it can be compared with COLORREFs
    // read back from the tree.
    const TColor hot = static_cast<TColor>(ColorToRGB(Manager->Skin().Sections[Manager->FindSectionIndex("EDIT")].HotColor));
    for (bool alreadyHot : {true, false}) {
        HWND tree = MakeChild(Parent->Handle(), WC_TREEVIEWW, L"", TVS_HASLINES, 10, 10, 150, 120, WS_EX_CLIENTEDGE);
        SendMessageW(tree, TVM_SETBKCOLOR, 0, alreadyHot ? hot : RGB(1, 2, 3));
        // The spy is made after the test's own TVM_SETBKCOLOR, so it counts only the colour
        // message sent by the skin.
        TMessageSpy spy(tree);
        auto* object = Skin<TzqTreeViewWnd>(tree, "EDIT", true);
        auto image = Print(tree);
        EXPECT_EQ(alreadyHot ? 0 : 1, spy.Count(TVM_SETBKCOLOR)) << alreadyHot;
        EXPECT_EQ(!alreadyHot, object->BackgroundSet());
        EXPECT_EQ(static_cast<COLORREF>(hot), static_cast<COLORREF>(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0)));
        // The background inside the frame is the hot colour.
        EXPECT_TRUE(Near(hot, paint_probe::PixelAt(*image, 75, 100), 0));
        // The subclasses are dropped before the window is destroyed, so each loop pass starts with
        // no skin object left over.
        Subclasses.clear();
        DestroyWindow(tree);
    }
}

}   // namespace
