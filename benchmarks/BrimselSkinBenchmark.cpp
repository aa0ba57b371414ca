// Brimsel's main window skinned: a switch between its five stored skins
// against one full repaint, and one full repaint against the same with the
// skin off. The program's settings point at loopback.
#include "benchmarks/SkinSwitchTiming.h"
#include "configtool/UBrimsel.h"
#include "configtool/UKx40Set.h"

int wmain()
{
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
            skinbench::ReportSkinSwitch("Brimsel", main, main->qSkinManager1,
                                        {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
            skinbench::ReportPaintRatio("Brimsel", main, main->qSkinManager1);
            skinbench::ReportSkinMessages("Brimsel", main);
            skinbench::ReportMessageBox("Brimsel", main, main->qSkinManager1);
        });
}
