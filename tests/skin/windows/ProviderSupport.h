#pragma once
// Forms of the framework skinned by a form provider with one of the shipped
// skins, and what the provider tests read back: the window as the screen
// shows it, the frame cache, the window region, pictures against goldens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <windows.h>

#include "../../support/GuiHarness.h"
#include "../../support/Pixels.h"
#include "../../support/RealInput.h"
#include "../../support/SkinnedWindows.h"
#include "../support/Goldens.h"
#include "../support/PngFile.h"
#include "../support/ShippedSkins.h"
#include "../support/SkinPictureBuilder.h"
#include "../../support/TempDir.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/qSkinProvider.h"

namespace providertest {

// The shipped skins, the screenshot folder and the pixel reader of all the
// skin tests.
using skintest::Designs;
using skintest::PixelOf;
using skintest::ScreenshotDir;
using skintest::ShippedManager;
using skintest::ShippedMenuManager;
using skintest::SkinsFolder;
using skintest::WinPath;

// A manager of a folder skin "S" made in Dir: Options as its Options.dat and
// Master as its MASTER.BMP (which Options names).
inline std::unique_ptr<TqSkinManager> FolderSkinManager(const testfs::TempDir& Dir, const std::string& Options,
                                                        const std::string& Master)
{
    std::filesystem::create_directories(Dir / "S");
    testfs::WriteBytes(Dir / "S" / "Options.dat", Options);
    testfs::WriteBytes(Dir / "S" / "MASTER.BMP", Master);
    auto manager = std::make_unique<TqSkinManager>(nullptr);
    manager->SetSkinDirectory(testfs::PathStr(Dir.Path()));
    manager->SetSkinName("S");
    return manager;
}

// A folder skin whose title buttons are larger than a title bar: a close
// button of 16 x 32 pixels (taller than any title) and a maximise button
// 800 pixels wide.
inline std::unique_ptr<TqSkinManager> OversizedButtonsSkinManager(const testfs::TempDir& Dir)
{
    return FolderSkinManager(Dir,
                             "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n"
                             "BICONCLOSE=#(0,0,48,64)(3,1)\r\nBICONMAX=#(0,100,800,116)(1,1)\r\n"
                             "[FORM]\r\nBORDERSMASK=#(0,16,48,64)(1,1)\r\n",
                             skintest::MakeBmp(800, 200));
}

// A folder skin whose frame picture is transparent all over (BORDERSMASK
// over the fuchsia part of the master bitmap, the close button drawn
// beside it), the border mask given by FORM or, ThroughTitle, by FORMTITLE;
// WithMenu, the popup menus' border (MAINMENU) is that picture too.
inline std::unique_ptr<TqSkinManager> TransparentFrameSkinManager(const testfs::TempDir& Dir, bool ThroughTitle,
                                                                  bool WithMenu = false)
{
    // The close button beside the frame picture, drawn (a button of only
    // the transparent colour cannot serve).
    const std::string head = "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\nBICONCLOSE=#(800,0,848,16)(3,1)\r\n";
    const std::string mask = "BORDERSMASK=#(0,0,800,600)(1,0)\r\n";
    return FolderSkinManager(Dir,
                             (ThroughTitle ? head + "[FORM]\r\nCOLOR=0\r\n[FORMTITLE]\r\n" + mask
                                           : head + "[FORM]\r\n" + mask) +
                                 (WithMenu ? "[MAINMENU]\r\n" + mask : ""),
                             skintest::MakeBmp(848, 600, [](int X, int Y) {
                                 return X >= 800 ? skintest::TestPixel(X, Y) : std::uint32_t(0xFF00FF);
                             }));
}

// A form of the framework with a provider, shown at (X, Y) with the size
// W x H and active.
struct TSkinnedForm {
    explicit TSkinnedForm(TFormBorderStyle Style, TBorderIcons Icons = biSystemMenu | biMinimize | biMaximize,
                          int X = 120, int Y = 100, int W = 360, int H = 240)
        : Form(std::make_unique<TForm>(Application))
    {
        Form->SetBorderStyle(Style);
        Form->SetBorderIcons(Icons);
        Form->SetBounds(X, Y, W, H);
        Form->SetCaption("Skinned form");
        Provider = new TqSkinProvider(Form.get());
        Form->Show();
        SetForegroundWindow(Form->Handle());
        SetActiveWindow(Form->Handle());
        gui::PumpFor(60);
    }

    HWND Wnd() const { return Form->Handle(); }
    // The hit code of a window point.
    LRESULT HitAt(int X, int Y) const
    {
        RECT r{};
        GetWindowRect(Wnd(), &r);
        return SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(r.left + X, r.top + Y));
    }
    // The window point in the middle of a title button.
    POINT ButtonCentre(int Code) const
    {
        const TRect& r = Provider->Buttons().ButtonRecord(Code)->Rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    std::unique_ptr<TForm> Form;
    TqSkinProvider* Provider;   // owned by the form
};

// A left click (or only a press or a release) at a window point through the
// system's input queue, as from the mouse.
inline void MouseAt(HWND Wnd, POINT P)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    gui::MoveMouseTo(POINT{r.left + P.x, r.top + P.y});
    gui::PumpFor(30);
}
inline void MouseButton(bool Down)
{
    gui::LeftButton(Down);
    gui::PumpFor(40);
}
inline void ClickAt(HWND Wnd, POINT P)
{
    MouseAt(Wnd, P);
    MouseButton(true);
    MouseButton(false);
}

// Pixels of R in B of exactly Color.
using pixels::CountColor;

// Pictures against their golden PNG files (a differing one is written to
// the screenshots as provider-NAME-actual.png).
using skintest::ExpectGolden;

// Pixels of the non-client area where the screen differs from the cache,
// leaving out the region's holes (which Wine shows black).
inline int ScreenDiffersFromCache(TqSkinProvider* P)
{
    return skintest::ScreenDiffersFromCache(P);
}

}   // namespace providertest
