// Running out of memory while a skin loads: the load is refused as any
// failed load is (one error, the loaded skin kept at run time, the stored
// skin of that name at start), never a std::bad_alloc left to the caller.
// The program's allocations go through a replaced operator new that can be
// told to fail the Nth allocation from now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "../../support/TempDir.h"
#include "../support/SkinPictureBuilder.h"
#include "framework/Application.h"
#include "skin/behaviour/qSkinManager.h"

namespace {

// Allocations to let through before the one that fails; -1: none fails.
long FailAfter = -1;
// Allocations made while counting.
long Counted = 0;

void* Allocate(std::size_t Size)
{
    if (FailAfter >= 0 && FailAfter-- == 0)
        throw std::bad_alloc();
    ++Counted;
    if (void* p = std::malloc(Size != 0 ? Size : 1))
        return p;
    throw std::bad_alloc();
}

}   // namespace

void* operator new(std::size_t Size) { return Allocate(Size); }
void* operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace {

// A packed skin in the skin folder that loads, with enough sections,
// entries and pictures that its load allocates in every reader.
std::string LoadableSkin()
{
    std::string options = "[GLOBALINFO]\r\nVERSION=5.3\r\n";
    for (int i = 0; i < 20; ++i)
        options += "[S" + std::to_string(i) + "]\r\nPARENTCLASS=S" + std::to_string(i + 1) +
                   "\r\nCOLOR=255\r\nGRADIENTDATA=255;0;100;0;0\r\nBORDERSMASK=#(0,0,30,30)(3,1)\r\nPICTURE=P.BMP\r\n"
                   "PATTERN=T.JPG\r\n";
    options += skintest::FrameSkinLines;
    return skintest::PackEntries({{"Options.dat", options},
                                  {"MASTER.BMP", skintest::FrameMasterBmp()},
                                  {"P.BMP", skintest::MakeBmp(40, 30)},
                                  {"T.JPG", skintest::MakeJpeg(20, 20)}});
}

}   // namespace

TEST(SkinLoadOutOfMemory, RefusedLikeAnyFailedLoad)
{
    testfs::TempDir dir("skinoutofmemory");
    testfs::WriteBytes(dir / "H.zvk", LoadableSkin());
    TqSkinManager m(nullptr);
    m.SetSkinDirectory(testfs::PathStr(dir.Path()));
    for (const char* name : {"A", "H"}) {
        TqStoredSkin* skin = m.InternalSkins().Add();
        skin->Name = name;
        skin->GeneralData.Add()->SectionName = String("STORED") + name;
    }
    m.SetSkinName("A");
    ASSERT_TRUE(m.SkinData().Loaded);

    // The allocations of a whole change to the packed skin: its load makes
    // far more than the half of them that the failures are put in, the
    // rest applies the loaded skin.
    Counted = 0;
    m.SetSkinName("H");
    const long total = Counted;
    ASSERT_GE(m.FindSectionIndex("S0"), 0);
    m.SetSkinName("A");
    ASSERT_GT(total, 1000);

    std::vector<long> failing;
    for (long n = 0; n < 20; ++n)
        failing.push_back(n);
    for (long n = 20; n < total / 2; n = n * 5 / 4)
        failing.push_back(n);
    for (const long n : failing) {
        SCOPED_TRACE("the allocation failing: " + std::to_string(n));
        // At run time: an Exception, the loaded skin kept with its state.
        FailAfter = n;
        try {
            m.SetSkinName("H");
            ADD_FAILURE() << "loaded";
        } catch (const Exception&) {
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "std::bad_alloc left the load";
        }
        EXPECT_EQ(-1, FailAfter) << "the allocation did not fail";
        FailAfter = -1;
        EXPECT_EQ("A", m.SkinName());
        EXPECT_TRUE(m.SkinData().Loaded);
        EXPECT_EQ(0, m.FindSectionIndex("STOREDA"));
        EXPECT_FALSE(SkinChanging);

        // While the form data loads: one error box, then the stored skin of
        // that name.
        int boxes = 0;
        Application->MessageBoxHook = [&](const String&, const String&, UINT) {
            ++boxes;
            return IDOK;
        };
        m.BeginLoading();
        FailAfter = n;
        try {
            m.SetSkinName("H");
        } catch (...) {
            ADD_FAILURE() << "the load at start left an error";
        }
        FailAfter = -1;
        m.EndLoading();
        Application->MessageBoxHook = nullptr;
        EXPECT_EQ(1, boxes);
        EXPECT_EQ("H", m.SkinName());
        EXPECT_EQ(0, m.FindSectionIndex("STOREDH"));
        m.SetSkinName("A");
    }
}
