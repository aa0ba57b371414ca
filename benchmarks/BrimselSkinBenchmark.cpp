// Brimsel's main window skinned: a switch between its five stored skins
// against one full repaint. The program's settings point at loopback; its
// message boxes are answered.
#include <cstdio>

#include "benchmarks/SkinSwitchTiming.h"
#include "tests/support/TempDir.h"
#include "configtool/UBrimsel.h"
#include "configtool/UKx40Set.h"

int wmain()
{
    const String settings = Application->ExePath() + "Configure.ini";
    testfs::WriteBytes(StrToWide(settings),
                       "[Dowload]\r\nSelPort=网口\r\nSerBand=38400\r\nUsart=Com7\r\nNetIP=127.0.0.1\r\nNetPort=9\r\n"
           "[SimForm]\r\nSelPort=网口\r\nSerBand=38400\r\nUsart=Com7\r\nNetIP=127.0.0.1\r\nNetPort=9\r\n");
    int boxes = 0;
    Application->MessageBoxHook = [&boxes](const String&, const String&, UINT) {
        ++boxes;
        return IDOK;
    };
    const int result = GuardCallback([] {
        brimsel::TFmKX40* main = nullptr;
        brimsel::TFmSim* sim = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(sim);
        main->Show();
        skinbench::PaintPending(main->Handle());
        skinbench::ReportSkinSwitch("Brimsel", main, main->qSkinManager1,
                                    {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"});
        return 0;
    }, 1);
    Application->DestroyComponents();
    DeleteFileW(StrToWide(settings).c_str());
    if (boxes > 0)
        std::printf("Brimsel: %d message boxes answered\n", boxes);
    return result;
}
