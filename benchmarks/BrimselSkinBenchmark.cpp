// Brimsel's main window skinned: a switch between its five stored skins
// against one full repaint, one full repaint against the same with the
// skin off; a message box and the open dialog opened and closed, a resize
// step and the title-bar menu, each skinned against the same with the
// manager switched off, as ratios. The program's settings point at loopback.
#include "benchmarks/SkinSwitchTiming.h"
#include "configtool/UBrimsel.h"
#include "configtool/UKx40Set.h"

int wmain(int argc, wchar_t** argv)
{
    skinbench::ChooseRows(argc, argv);
    return skinbench::RunProgram(
        "Brimsel",
        "[Dowload]\r\nSelPort=网口\r\nSerBand=38400\r\nUsart=Com7\r\nNetIP=127.0.0.1\r\nNetPort=9\r\n"
        "[SimForm]\r\nSelPort=网口\r\nSerBand=38400\r\nUsart=Com7\r\nNetIP=127.0.0.1\r\nNetPort=9\r\n",
        [] {
            brimsel::TFmKX40* main = nullptr;
            brimsel::TFmSim* sim = nullptr;
            Application->CreateForm(main);
            Application->CreateForm(sim);
            main->Show();
            skinbench::PaintPending(main->Handle());
            if (skinbench::Runs(L"switch"))
                skinbench::ReportSkinSwitch("Brimsel", main, main->qSkinManager1,
                                            {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
            if (skinbench::Runs(L"repaint"))
                skinbench::ReportPaintRatio("Brimsel", main, main->qSkinManager1);
            if (skinbench::Runs(L"messages"))
                skinbench::ReportSkinMessages("Brimsel", main);
            if (skinbench::Runs(L"box"))
                skinbench::ReportMessageBox("Brimsel", main, main->qSkinManager1);
            if (skinbench::Runs(L"dialog"))
                skinbench::ReportModal("Brimsel", "file dialog", main, main->qSkinManager1,
                                       skinbench::CancelPaintedDialog, [&] { main->OpenDialog1->Execute(); }, 1.5);
            if (skinbench::Runs(L"resize"))
                skinbench::ReportResizeStep("Brimsel", main, main->qSkinManager1);
            if (skinbench::Runs(L"menu"))
                skinbench::ReportTitleMenu("Brimsel", main, main->qSkinManager1);
        });
}
