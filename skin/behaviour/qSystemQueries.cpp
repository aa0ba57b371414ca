/*
 * Answers system questions for the skin: whether the platform is NT (asked at start), the program
 * folder, and caption metrics kept until forgotten. It also gets shell file icons owned by the
 * caller and shows the warning box through the skin message box.
 */
#include "skin/behaviour/qSystemQueries.h"

#include <shellapi.h>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Stream.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/model/qSkinWarning.h"

namespace {

bool QueryNTPlatform()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // A failing GetVersionExW counts as not NT.
    return GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}   // namespace

bool IsNTPlatform = QueryNTPlatform();

String ProgramFolder()
{
    return Application->ExePath();
}

TMessage MakeMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT Result)
{
    return TMessage{Msg, WParam, LParam, Result};
}

namespace {

// The non-client metrics as the system last told them; -1: not asked yet.
struct TKeptNonClientMetrics {
    int CaptionFontHeight = -1;
    int CaptionHeight = -1;
    int SmallCaptionHeight = -1;
};

TKeptNonClientMetrics& KeptNonClientMetrics()
{
    static TKeptNonClientMetrics kept;
    return kept;
}

}   // namespace

int CaptionFontHeight()
{
    int& kept = KeptNonClientMetrics().CaptionFontHeight;
    // -1 means not asked yet; a failed query returns 0 without keeping it, so the next call asks
    // again.
    if (kept != -1)
        return kept;
    // The whole structure: Wine's call writes all of it whatever cbSize says.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return 0;
    kept = metrics.lfCaptionFont.lfHeight;
    return kept;
}

int SystemCaptionHeight(bool Small)
{
    int& kept = Small ? KeptNonClientMetrics().SmallCaptionHeight : KeptNonClientMetrics().CaptionHeight;
    // Unlike the font height, the answer of GetSystemMetrics is kept even when it is 0.
    if (kept == -1)
        kept = GetSystemMetrics(Small ? SM_CYSMCAPTION : SM_CYCAPTION);
    return kept;
}

void ForgetNonClientMetrics()
{
    // Resets all three to -1, so each is asked again at its next use.
    KeptNonClientMetrics() = TKeptNonClientMetrics{};
}

TOwnedIcon GetShellIcon(const String& FileName, UINT Flags)
{
    if (!FileExists(FileName))
        return TOwnedIcon();
    SHFILEINFOW info{};
    const WideString name = StrToWide(FileName);
    // A zero return and a null icon both mean no icon; the returned owner destroys the icon it
    // holds.
    if (SHGetFileInfoW(name.c_str(), 0, &info, sizeof(info), Flags | SHGFI_ICON) == 0 || info.hIcon == nullptr)
        return TOwnedIcon();
    return TOwnedIcon(info.hIcon);
}

void ShowWarningBox(const String& Text)
{
    SkinMessageDlg(Text, mtWarning, mbOK);
}
