// The processor time one fade of the skinned check box costs: a box under a
// skin whose check-box section fades, hovered and left in turn, each fade
// run to its end through the message loop (frames every 10 ms). Reported
// per fade and per frame, with the wall time a fade lasts.
#include <windows.h>

#include <cstdio>

#include "framework/Application.h"
#include "framework/Form.h"
#include "benchmarks/ShippedSkins.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/toolcontrols/qCheckBox.h"

namespace {

double Seconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// User and kernel time of the process so far, seconds.
double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto value = [](FILETIME T) {
        return static_cast<double>((static_cast<unsigned long long>(T.dwHighDateTime) << 32) | T.dwLowDateTime);
    };
    return (value(kernel) + value(user)) / 1e7;
}

// Handles messages until the box's fade is over; false after 5 s.
bool RunFade(TqCheckBox* Box)
{
    const DWORD start = GetTickCount();
    while (Box->Fade().Timer() != nullptr) {
        if (GetTickCount() - start > 5000)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Application->ProcessMessages();
    }
    return true;
}

} // namespace

int wmain()
{
    TqSkinManager manager(nullptr);
    manager.SetSkinDirectory(SkinsFolder());
    manager.SetSkinName("Terracotta");
    const int section = manager.FindSectionIndex("CHECKBOX");
    if (section < 0 || !manager.Skin().Sections[static_cast<std::size_t>(section)].FadingEnabled) {
        std::printf("no fading check-box section in the skin\n");
        return 1;
    }
    const int steps = manager.Skin().Sections[static_cast<std::size_t>(section)].FadingIterations;
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 120);
    auto* box = new TqCheckBox(&form);
    box->SkinData()->SetSkinManager(&manager);
    box->SetBounds(20, 20, 120, 24);
    box->SetCaption("无校验");
    box->SetParent(&form);
    form.Show();
    Application->ProcessMessages();
    box->Repaint();

    constexpr int Fades = 200;
    int frames = 0;
    const double cpuStart = CpuSeconds();
    const double wallStart = Seconds();
    for (int i = 0; i < Fades; ++i) {
        box->Perform(i % 2 == 0 ? CM_MOUSEENTER : CM_MOUSELEAVE);
        if (box->Fade().Timer() == nullptr) {
            std::printf("fade %d did not start\n", i);
            return 1;
        }
        frames += box->Fade().Timer()->StepCount;
        if (!RunFade(box)) {
            std::printf("fade %d did not end\n", i);
            return 1;
        }
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = Seconds() - wallStart;
    std::printf("check-box fade (%d steps, %dx%d)  cpu %7.3f ms a fade  %7.3f ms a frame  lasts %7.1f ms\n", steps,
                box->Width(), box->Height(), cpu * 1000.0 / Fades, cpu * 1000.0 / frames, wall * 1000.0 / Fades);
    return 0;
}
