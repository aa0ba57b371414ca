// Brimsel starts with its own skin: the last of the five it carries.
#include "tests/configtool/BrimselFixture.h"

#include "skin/engine/qSkinManager.h"
#include "tests/support/BadSkins.h"

namespace brimsel_test {
namespace {

TEST_F(BrimselTest, StartsWithTheLastStoredSkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    EXPECT_EQ("Heather", m->SkinName());
    ASSERT_EQ(5, m->InternalSkins().Count());
    EXPECT_EQ("Heather", m->InternalSkins().Items(4)->Name);
    EXPECT_EQ("c:\\Skins", m->SkinDirectory());
    EXPECT_TRUE(m->SkinData().Loaded);
    EXPECT_GE(m->FindSectionIndex("FORM"), 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

// Bad skins under the stored skin's name: at most one message, naming the
// skin; the skin or the stored one draws the frame, and its close button
// ends the program.
TEST_F(BrimselTest, ABadSkinNeverMakesTheProgramUnusable)
{
    TqStoredSkins& skins = Main->qSkinManager1->InternalSkins();
    TMemoryStream& data = skins.Items(skins.IndexOfName("Heather"))->Data;
    const std::string stored(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
    // No skin stays behind for the tests after this one, also when it fails.
    struct TCleanUp {
        ~TCleanUp() { badskins::RemoveFolder("c:\\Skins"); }
    } cleanUp;
    for (const badskins::TBadSkin& bad : badskins::Table("Heather", stored)) {
        SCOPED_TRACE(bad.Case);
        badskins::RemoveFolder("c:\\Skins");
        badskins::Put(bad, "c:\\Skins\\", [](const String& Path, const std::string& Bytes) { WriteBytes(Path, Bytes); });
        // Started as Restart starts it, keeping the messages of the start.
        DestroyWindows();
        const std::string settings = SettingsText();
        StartWindows(&settings);
        badskins::ExpectUsableAndClosable(Main, Main->qSkinManager1, bad, TakeBoxes(), [this] { return TakeBoxes(); });
    }
}

}   // namespace
}   // namespace brimsel_test
