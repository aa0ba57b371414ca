// Vantrel's main window skinned: a switch between its two stored skins
// against one full repaint, one full repaint against the same with the
// skin off; a message box, the about box and the open dialog opened and
// closed, a resize step, the title-bar menu and its table's popup menu
// shown, each skinned against the same with the manager switched off, as
// ratios. The program's settings point
// at loopback.
#include "benchmarks/SkinSwitchTiming.h"
#include "manager/UAbout.h"
#include "manager/URedEdit.h"

int wmain(int argc, wchar_t** argv)
{
    skinbench::ChooseRows(argc, argv);
    return skinbench::RunProgram(
        "Vantrel", "[Vantrel]\r\nIP=127.0.0.1\r\nPort=9\r\nCom=Com1\r\nBand=38400\r\nComSel=False\r\nID=FE\r\n", [] {
            vantrel::TFmMain* main = nullptr;
            vantrel::TFmAbout* about = nullptr;
            Application->CreateForm(main);
            Application->CreateForm(about);
            main->Show();
            skinbench::PaintPending(main->Handle());
            if (skinbench::Runs(L"switch"))
                skinbench::ReportSkinSwitch("Vantrel", main, main->qSkinManager1, {"Basalt", "Clearwater"});
            if (skinbench::Runs(L"repaint"))
                skinbench::ReportPaintRatio("Vantrel", main, main->qSkinManager1);
            if (skinbench::Runs(L"messages"))
                skinbench::ReportSkinMessages("Vantrel", main);
            if (skinbench::Runs(L"box"))
                skinbench::ReportMessageBox("Vantrel", main, main->qSkinManager1);
            if (skinbench::Runs(L"about"))
                skinbench::ReportModalForm("Vantrel", "about box", main, main->qSkinManager1,
                                           [] { vantrel::FmAbout->ShowModal(); }, 2);
            if (skinbench::Runs(L"dialog"))
                skinbench::ReportModal("Vantrel", "file dialog", main, main->qSkinManager1,
                                       skinbench::CancelPaintedDialog, [&] { main->OpenDialog1->Execute(); }, 1.5);
            if (skinbench::Runs(L"resize"))
                skinbench::ReportResizeStep("Vantrel", main, main->qSkinManager1);
            if (skinbench::Runs(L"menu"))
                skinbench::ReportTitleMenu("Vantrel", main, main->qSkinManager1);
            if (!skinbench::Runs(L"popup"))
                return;

            POINT at{200, 200};
            ClientToScreen(main->RedMem[0]->Handle(), &at);
            // The two sides alternated, as the other side-by-side rows: a
            // change of the machine's load moves both alike.
            const auto [skinned, plain] = skinbench::SkinnedAndPlain(main, main->qSkinManager1, [&] {
                return skinbench::PopupMs("the table popup menu", main->Handle(), main->PopupMenu1, at.x, at.y);
            });
            std::printf("Vantrel: table popup menu shown skinned %6.2f ms, system's %6.2f ms, ratio %5.2f (aim <= 1.3%s)\n",
                        skinned, plain, skinned / plain, skinbench::AboveAim(skinned / plain > 1.3));
        });
}
