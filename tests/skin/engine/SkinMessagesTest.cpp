// The skin engine's message boxes: icon, caption and buttons by dialog type
// and button set, and the requested position around the box, also when the
// box fails.
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Exception.h"
#include "skin/behaviour/qSkinMessages.h"
#include "skin/model/qSkinWarning.h"

namespace {

// Answers the boxes instead of showing them, recording what they were.
struct TBoxRecorder {
    TBoxRecorder()
    {
        Application->MessageBoxHook = [this](const String& Text, const String& Caption, UINT Flags) {
            Texts.push_back(Text);
            Captions.push_back(Caption);
            FlagsSeen.push_back(Flags);
            Positions.emplace_back(RequestedDialogX, RequestedDialogY);
            return Answer;
        };
    }
    ~TBoxRecorder() { Application->MessageBoxHook = nullptr; }

    int Answer = IDOK;
    std::vector<String> Texts;
    std::vector<String> Captions;
    std::vector<UINT> FlagsSeen;
    std::vector<std::pair<int, int>> Positions;
};

}   // namespace

TEST(SkinMessages, FlagsByTypeAndButtons)
{
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        unsigned Flags;
    };
    const Case cases[] = {
        {mtError, mbAbort | mbRetry | mbIgnore, 0x12},
        {mtConfirmation, mbYes | mbNo | mbCancel | mbHelp, 0x4023},
        {mtCustom, mbOK, 0},
        {mtWarning, mbOK | mbCancel, MB_ICONWARNING | MB_OKCANCEL},
        {mtInformation, mbRetry | mbCancel, MB_ICONINFORMATION | MB_RETRYCANCEL},
        {mtInformation, mbCancel, MB_ICONINFORMATION | MB_OK},
        {mtWarning, mbYes | mbNo, MB_ICONWARNING | MB_YESNO},
        {mtWarning, mbIgnore, MB_ICONWARNING | MB_ABORTRETRYIGNORE},
        {mtWarning, mbOK | mbAbort, MB_ICONWARNING | MB_OK},   // the first rule that applies
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Flags, SkinMessageFlags(c.Type, c.Buttons)) << c.Type << " " << c.Buttons;
}

TEST(SkinMessages, BoxCaptionAndPosition)
{
    TBoxRecorder boxes;
    boxes.Answer = IDRETRY;
    const String caption = "Own caption";
    EXPECT_EQ(IDRETRY, ShowSkinMessage(&caption, "text", mtError, mbRetry | mbCancel, 10, 20));
    EXPECT_EQ(-1, RequestedDialogX);
    EXPECT_EQ(-1, RequestedDialogY);
    EXPECT_EQ(IDRETRY, SkinMessageDlg("plain", mtCustom, mbOK));
    ShowWarningBox("careful");

    ASSERT_EQ(3u, boxes.Captions.size());
    EXPECT_EQ("Own caption", boxes.Captions[0]);
    EXPECT_EQ(std::make_pair(10, 20), boxes.Positions[0]);   // set while the box is shown
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR | MB_RETRYCANCEL), boxes.FlagsSeen[0]);
    EXPECT_EQ("", boxes.Captions[1]);
    EXPECT_EQ(0u, boxes.FlagsSeen[1]);
    EXPECT_EQ(std::make_pair(-1, -1), boxes.Positions[1]);
    EXPECT_EQ("careful", boxes.Texts[2]);
    EXPECT_EQ("Warning", boxes.Captions[2]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING | MB_OK), boxes.FlagsSeen[2]);
}

// A box that fails, as the system's box with an owner that is no window
// or as a box that throws, leaves no position for the next dialog.
TEST(SkinMessages, AFailedBoxLeavesNoPositionBehind)
{
    static std::pair<int, int> during;
    static DWORD error;
    static int answer;
    const struct {
        const char* Name;
        TMessageBoxHook Box;
        bool Throws;
    } cases[] = {
        {"owner that is no window",
         [](const String&, const String&, UINT Flags) {
             during = {RequestedDialogX, RequestedDialogY};
             // Closes the box should the system show it after all.
             SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR Id, DWORD) {
                 KillTimer(nullptr, Id);
                 if (HWND box = FindWindowW(L"#32770", nullptr))
                     PostMessageW(box, WM_COMMAND, IDOK, 0);
             });
             SetLastError(0);
             answer = MessageBoxW(reinterpret_cast<HWND>(0x5A5A5A), L"text", L"caption", Flags);
             error = GetLastError();
             return answer;
         },
         false},
        {"box that throws",
         [](const String&, const String&, UINT) -> int {
             during = {RequestedDialogX, RequestedDialogY};
             throw Exception("no box");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Application->MessageBoxHook = c.Box;
        during = {0, 0};
        error = 0;
        answer = IDOK;
        const String caption = "Failing";
        if (c.Throws) {
            EXPECT_THROW(ShowSkinMessage(&caption, "text", mtError, mbOK, 30, 40), Exception);
        } else {
            // The system's failure (no button's answer) comes back unchanged.
            EXPECT_EQ(answer, ShowSkinMessage(&caption, "text", mtError, mbOK, 30, 40));
            EXPECT_LE(answer, 0);
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), error);
        }
        EXPECT_EQ(std::make_pair(30, 40), during);
        EXPECT_EQ(-1, RequestedDialogX);
        EXPECT_EQ(-1, RequestedDialogY);
    }
    Application->MessageBoxHook = nullptr;
}
