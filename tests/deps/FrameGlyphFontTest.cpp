#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// Wine draws the caption buttons of the windows it frames, menu check marks
// and submenu arrows as glyphs of its Marlett font. Without that font in the
// prefix a substitute face answers, and the buttons show the letters 0, 1
// and r.
TEST(FrameGlyphFont, MarlettIsTheFaceThatAnswers)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Marlett");
    ASSERT_NE(nullptr, font);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(std::wstring(L"Marlett"), face);
    EXPECT_EQ(SYMBOL_CHARSET, metrics.tmCharSet);
}
