// The virtual-tree member on a small control that publishes what such a
// tree of another library has: text colours in a "VETColors" object, a
// "Header" with its options, and the header-drawing events.
#include "ControlsHarness.h"
#include "framework/CustomControl.h"
#include "framework/PropertyRegistry.h"
#include "framework/PublishedProps.h"
#include "skin/windows/zqVirtualTreeViewWnd.h"

using namespace skincontrols;

namespace {

// Text colours of the tree, reached through its "VETColors" object property as three ordinal
// properties. The test expects clBlue and clMaroon to come back after RestoreOriginalColors.
class TTreeColors : public TPersistent {
public:
    TColor Compressed = clBlue, File = clWindowText, Folder = clMaroon;
};

// The tree's "Header" object. The test expects Options to go from 2 to 3 on skinning and back to 2
// on restoring, so the wrapper adds and removes the hoOwnerDraw element alongside hoVisible.
class TTreeHeader : public TPersistent {
public:
    Int64 Options = 2;   // hoVisible
    Int64 Height = 20;
    Int64 SortDirection = 0;
};

// The control the skin wrapper is created on. The test reads its fields directly to see what the
// wrapper wrote into them through the published properties.
class TPublishingTree : public TCustomControl {
public:
    explicit TPublishingTree(TComponent* AOwner) : TCustomControl(AOwner) {}
    TTreeColors Colors;
    TTreeHeader Header;
    TzqAdvancedHeaderDrawEvent OnAdvancedHeaderDraw;
    TzqHeaderDrawQueryElementsEvent OnHeaderDrawQueryElements;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        // The base parameters are filled first, so the client edge is added to them rather than
        // replaced by them.
        TCustomControl::CreateParams(Params);
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

// Registers a method property Name on TPublishingTree. MethodAssigned reports whether the member M
// holds a handler, and SetMethod stores the handler as an Event. An empty std::any stores a
// default Event, which clears the member; that is how restoring leaves the events unassigned.
template <class Event, class Member>
void PublishEvent(const char* Name, Member M)
{
    TPropInfo info;
    info.Name = Name;
    info.Kind = TPropKind::Method;
    info.MethodAssigned = [M](TObject* Obj) { return static_cast<bool>(static_cast<TPublishingTree*>(Obj)->*M); };
    info.SetMethod = [M](TObject* Obj, const std::any& Handler) {
        auto* tree = static_cast<TPublishingTree*>(Obj);
        // std::any_cast throws std::bad_any_cast when Handler holds a type other than Event.
        tree->*M = Handler.has_value() ? std::any_cast<Event>(Handler) : Event();
    };
    RegisterPublishedProperty<TPublishingTree>(std::move(info));
}

// The lambda runs once, during static initialisation, so every property exists before the test
// creates the wrapper. The value true only gives the constant something to hold.
const bool TreePropertiesPublished = [] {
    PublishOrd<TTreeColors>("CompressedTextColor", [](TTreeColors* C) { return C->Compressed; },
                            [](TTreeColors* C, Int64 V) { C->Compressed = static_cast<TColor>(V); });
    PublishOrd<TTreeColors>("FileTextColor", [](TTreeColors* C) { return C->File; },
                            [](TTreeColors* C, Int64 V) { C->File = static_cast<TColor>(V); });
    PublishOrd<TTreeColors>("FolderTextColor", [](TTreeColors* C) { return C->Folder; },
                            [](TTreeColors* C, Int64 V) { C->Folder = static_cast<TColor>(V); });
    // Options is registered by hand as a set, so that its element names travel with the property.
    TPropInfo options;
    options.Name = "Options";
    options.Kind = TPropKind::Set;
    options.ElementNames = {"hoOwnerDraw", "hoVisible"};
    options.GetOrd = [](TObject* Obj) { return static_cast<TTreeHeader*>(Obj)->Options; };
    options.SetOrd = [](TObject* Obj, Int64 V) { static_cast<TTreeHeader*>(Obj)->Options = V; };
    RegisterPublishedProperty<TTreeHeader>(std::move(options));
    PublishOrd<TTreeHeader>("Height", [](TTreeHeader* H) { return H->Height; },
                            [](TTreeHeader* H, Int64 V) { H->Height = V; });
    PublishOrd<TTreeHeader>("SortDirection", [](TTreeHeader* H) { return H->SortDirection; },
                            [](TTreeHeader* H, Int64 V) { H->SortDirection = V; });
    // Both object properties are registered in one loop. The colors flag is fixed per property
    // when it is registered, so the "VETColors" getter returns &Colors and the "Header" getter
    // returns &Header.
    for (const char* name : {"VETColors", "Header"}) {
        TPropInfo object;
        object.Name = name;
        object.Kind = TPropKind::Object;
        const bool colors = std::string(name) == "VETColors";
        object.GetObjectProp = [colors](TObject* Obj) -> TObject* {
            auto* tree = static_cast<TPublishingTree*>(Obj);
            return colors ? static_cast<TObject*>(&tree->Colors) : static_cast<TObject*>(&tree->Header);
        };
        RegisterPublishedProperty<TPublishingTree>(std::move(object));
    }
    PublishEvent<TzqAdvancedHeaderDrawEvent>("OnAdvancedHeaderDraw", &TPublishingTree::OnAdvancedHeaderDraw);
    PublishEvent<TzqHeaderDrawQueryElementsEvent>("OnHeaderDrawQueryElements",
                                                  &TPublishingTree::OnHeaderDrawQueryElements);
    return true;
}();

TEST(VirtualTreeSkin, ColoursOptionsAndHeaderEventsFollowTheSkinAndComeBack)
{
    auto manager = ShippedManager("Clearwater");
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 240);
    form.Show();
    auto* tree = new TPublishingTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(10, 10, 200, 150);
    TqCommonData data(tree, true);
    data.SetSkinSection("EDIT");
    // At creation the wrapper records the tree's values: clBlue, and no hoOwnerDraw, since Options
    // is 2.
    TzqMainWndPtr<TzqVirtualTreeViewWnd> object(
        TzqMainWnd::Create<TzqVirtualTreeViewWnd>(tree->Handle(), true, "EDIT", manager.get(), &data));
    EXPECT_EQ(clBlue, object->SavedCompressedTextColor);
    EXPECT_FALSE(object->SavedHeaderOwnerDraw);
    // Skinning gives all three colours the EDIT section's HotFontColor, sets Options to 3, and
    // assigns both header events.
    object->ApplySkinColors();
    const TqGeneralData& edit = manager->Skin().Sections[manager->FindSectionIndex("EDIT")];
    EXPECT_EQ(edit.HotFontColor, tree->Colors.Compressed);
    EXPECT_EQ(edit.HotFontColor, tree->Colors.File);
    EXPECT_EQ(edit.HotFontColor, tree->Colors.Folder);
    EXPECT_EQ(3, tree->Header.Options);
    ASSERT_TRUE(tree->OnHeaderDrawQueryElements);
    ASSERT_TRUE(tree->OnAdvancedHeaderDraw);
    TzqHeaderPaintInfo info;
    unsigned elements = 0;
    tree->OnHeaderDrawQueryElements(info, elements);
    EXPECT_EQ(27u, elements);
    // The painter draws the column from the skin's column-header section.
    TBitmap target(120, 20, TPixelFormat::pf24bit);
    paint_probe::Clear(target, 0x00FF00FF);
    info.TargetCanvas = target.Canvas();
    info.PaintRectangle = Rect(0, 0, 120, 20);
    info.Column = 0;
    tree->OnAdvancedHeaderDraw(info, hpeBackground);
    // With a 120 by 20 target, more than 1200 of its 2400 pixels must have been painted over the
    // clear colour.
    EXPECT_GT(paint_probe::InkCount(target, 0x00FF00FF), 120 * 20 / 2);
    // The room after the last column takes the section's colour.
    info.Column = -1;
    paint_probe::Clear(target, 0x00FF00FF);
    tree->OnAdvancedHeaderDraw(info, hpeBackground);
    const int header = manager->FindSectionIndex("COLHEADER");
    // A tolerance of 0 requires the centre pixel (60, 10) to equal the section colour exactly.
    EXPECT_TRUE(Near(static_cast<TColor>(ColorToRGB(manager->Skin().Sections[header].Color)),
                     paint_probe::PixelAt(target, 60, 10), 0));

    // Restoring writes back the saved colours and options, and clears the events the wrapper had
    // set.
    object->RestoreOriginalColors();
    EXPECT_EQ(clBlue, tree->Colors.Compressed);
    EXPECT_EQ(clMaroon, tree->Colors.Folder);
    EXPECT_EQ(2, tree->Header.Options);
    EXPECT_FALSE(tree->OnAdvancedHeaderDraw);
    EXPECT_FALSE(tree->OnHeaderDrawQueryElements);

    // Handlers of the control's own are kept.
    bool ownCalled = false;
    // This handler is assigned before skinning, so skinning and then restoring must hand back this
    // very handler; the call below proves it was kept.
    tree->OnAdvancedHeaderDraw = [&](TzqHeaderPaintInfo&, unsigned) { ownCalled = true; };
    object->ApplySkinColors();
    object->RestoreOriginalColors();
    ASSERT_TRUE(tree->OnAdvancedHeaderDraw);
    tree->OnAdvancedHeaderDraw(info, 0);
    EXPECT_TRUE(ownCalled);
    // Frees the wrapper while the tree's window still exists.
    object.reset();
}

}   // namespace
