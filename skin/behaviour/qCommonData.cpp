/*
 * Holds one control's skin state (manager, section, the section's index and mask indexes in the
 * skin model, a cache bitmap and focus, hover and updating flags) and answers the skin
 * sub-commands that controls, parents and managers send one another. Setting a section or a
 * manager looks the section up in the manager's skin model, then tells the owner through
 * SM_ZORVIKCMD whether the index is valid (refresh) or not (skin removed). Questions between child
 * and parent about background colour, cache, texture and whether the background is changing travel
 * through SendControlCommand or SendSkinCommand. Their answers come back in the shared
 * ExchangeColor and ExchangeCache or in the message's LParam and Result. TqSkinStateCommands only
 * updates the state; TqControlSkinCommands runs a change from its own manager through that state
 * first and then its own hook, and CommonControlMessage turns ordinary window messages into the
 * same flags.
 */
#include "skin/behaviour/qCommonData.h"

#include <algorithm>
#include <vector>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/ParentChain.h"
#include "framework/StrUtils.h"
#include "framework/WinControl.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qHoverTracking.h"
#include "skin/behaviour/qManagerLink.h"
#include "skin/model/qSkinModel.h"

// AnswerSectionRepaint repaints only controls whose uppercased section equals this name, so it
// matches only when it holds an uppercase name.
String SharedSectionName;

namespace {

// A range of control kinds, both ends inclusive, and the section name those kinds get by default.
struct TKindSection {
    int First;
    int Last;
    const char* Section;
};

// Searched from the top, and the first range holding the kind wins; a kind in no range gets an
// empty name, and SetDefaultSection then falls back to the owner's class name.
constexpr TKindSection KindSections[] = {
    {2, 8, "EDIT"}, {10, 10, "EDIT"}, {41, 41, "EDIT"}, {76, 76, "EDIT"}, {78, 78, "EDIT"},
    {83, 84, "EDIT"}, {96, 97, "EDIT"}, {131, 131, "EDIT"}, {140, 140, "EDIT"}, {227, 227, "EDIT"},
    {11, 18, "COMBOBOX"}, {81, 82, "COMBOBOX"},
    {19, 19, "BAR"}, {20, 20, "BARTITLE"},
    {32, 32, "CHECKBOX"}, {152, 152, "CHECKBOX"}, {33, 33, "RADIOBUTTON"},
    {51, 51, "PANEL"}, {59, 59, "PANEL"}, {68, 68, "PANEL"}, {73, 73, "PANEL"},
    {52, 52, "PANEL_LOW"}, {58, 58, "PANEL_LOW"},
    {53, 54, "TOOLBAR"}, {60, 60, "TOOLBAR"},
    {56, 56, "DRAGBAR"}, {57, 57, "TABSHEET"},
    {74, 74, "GROUPBOX"}, {226, 226, "GROUPBOX"}, {75, 75, "SPLITTER"},
    {92, 92, "SPEEDBUTTON"}, {95, 95, "SPEEDBUTTON"}, {93, 94, "BUTTON"}, {98, 98, "TOOLBUTTON"},
    {141, 141, "PAGECONTROL"}, {143, 143, "PAGECONTROL"},
    {151, 151, "STATUSBAR"}, {161, 161, "GAUGE"}, {165, 165, "TRACKBAR"},
};

// A null object or one that is not a component counts as not destroying.
bool ObjectDestroying(const TObject* Object)
{
    const auto* component = dynamic_cast<const TComponent*>(Object);
    return component != nullptr && component->IsDestroying();
}

TWinControl* AsWindowed(TControl* Control) { return dynamic_cast<TWinControl*>(Control); }

// The section record of Data, or nullptr.
const TqGeneralData* SectionOf(const TqCommonData& Data)
{
    // Null when there is no manager or SkinIndex is outside the skin's sections, so callers that
    // dereference the result must have checked IsSkinned first.
    TqManagerLink* manager = LinkOf(Data.GetSkinManager());
    if (manager == nullptr || !manager->Skin().IsValidSkinIndex(Data.SkinIndex))
        return nullptr;
    return &manager->Skin().Sections[static_cast<std::size_t>(Data.SkinIndex)];
}

// Sets the control's colour and font colour from its section (edits),
// each only when not custom and when it differs.
void TakeSectionColors(TqCommonData& Data, const TqGeneralData& Section)
{
    TControl* owner = Data.OwnerControl;
    if (!Data.CustomColor() && owner->Color() != Section.Color)
        owner->SetColor(Section.Color);
    if (!Data.CustomFont() && owner->Font()->Color() != Section.FontColor)
        owner->Font()->SetColor(Section.FontColor);
}

// The unskinned counterpart of TakeSectionColors: when a skin is removed, an edit goes back to
// clWindow and clWindowText unless its colour or font is custom.
void TakeSystemColors(TqCommonData& Data)
{
    TControl* owner = Data.OwnerControl;
    if (!Data.CustomColor() && owner->Color() != clWindow)
        owner->SetColor(clWindow);
    if (!Data.CustomFont() && owner->Font()->Color() != clWindowText)
        owner->Font()->SetColor(clWindowText);
}

// The colour a child sees through a fully transparent section: the
// parent's answer to sub-command 21, else the parent's Color.
TColor ParentBackgroundColor(TControl* Owner)
{
    TWinControl* parent = Owner->Parent();
    // Without a parent there is nothing to see through, so the control's own colour is the answer.
    if (parent == nullptr)
        return static_cast<TColor>(ColorToRGB(Owner->Color()));
    // clFuchsia marks "no answer": a parent that leaves ExchangeColor untouched falls back to its
    // own Color, and so does a parent whose answer is itself clFuchsia.
    ExchangeColor = clFuchsia;
    SendControlCommand(parent, scmGetBgColor, 0);
    if (ExchangeColor == clFuchsia)
        return static_cast<TColor>(ColorToRGB(parent->Color()));
    return ExchangeColor;
}

// (T * (P - S) + S * 256) shr 8 per channel, clamped.
TColor MixTransparency(int T, TColor P, TColor S)
{
    // Each of the three 8-bit channels is mixed separately; e.g. T 50, parent 200, section 100
    // gives (50 * 100 + 100 * 256) >> 8 = 30600 >> 8 = 119.
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int p = (static_cast<int>(P) >> shift) & 0xFF;
        const int s = (static_cast<int>(S) >> shift) & 0xFF;
        const int v = std::clamp((T * (p - s) + s * 256) >> 8, 0, 255);
        result |= static_cast<TColor>(v << shift);
    }
    return result;
}

void AnswerBgColor(TqCommonData& Data)
{
    TControl* owner = Data.OwnerControl;
    // An unskinned control, or one with no section record, answers with its own colour, and with
    // nothing at all when it has no owner control.
    const TqGeneralData* section = Data.IsSkinned() ? SectionOf(Data) : nullptr;
    if (section == nullptr) {
        if (owner != nullptr)
            ExchangeColor = static_cast<TColor>(ColorToRGB(owner->Color()));
        return;
    }
    const int t = section->Transparency;
    const TColor own = static_cast<TColor>(ColorToRGB(section->Color));
    // Opaque section: the section colour, or the control's own colour when that is custom. From
    // 100 up the parent shows through completely; in between the two colours are mixed.
    if (t <= 0)
        ExchangeColor = Data.CustomColor() && owner != nullptr ? static_cast<TColor>(ColorToRGB(owner->Color())) : own;
    else if (owner == nullptr)
        ExchangeColor = own;
    else if (t >= 100)
        ExchangeColor = ParentBackgroundColor(owner);
    else
        ExchangeColor = MixTransparency(t, ParentBackgroundColor(owner), own);
}

void WriteIsBgTextured(TMessage& Message, TqCommonData& Data)
{
    const TqGeneralData* section = SectionOf(Data);
    if (section == nullptr)
        return;
    bool answer;
    // A fully transparent section with a parent only passes on the parent's answer; otherwise a
    // gradient, an image or a need for the parent's background counts as textured.
    if (section->Transparency == 100 && Data.OwnerControl != nullptr && Data.OwnerControl->Parent() != nullptr)
        answer = Data.ParentIsTextured();
    else
        answer = section->GradientPercent + section->ImagePercent > 0 || Data.NeedsParentBg();
    // Written to both LParam and Result, for askers that read either field.
    Message.LParam = answer ? 1 : 0;
    Message.Result = answer ? 1 : 0;
}

void ParentBgChanged(TMessage& Message, TqCommonData& Data)
{
    const bool v = Data.NeedsParentBg();
    // The flag only turns on here; an earlier change is never cleared by a later one that does not
    // need the parent.
    Data.BGChanged = Data.BGChanged || v;
    TWinControl* owner = AsWindowed(Data.OwnerControl);
    if (owner == nullptr)
        return;
    // Flag 1 in the low word of wParam (as SizeChanged and the WM_MOVE case send it) redraws the
    // control and its children without erasing.
    if (LOWORD(Message.WParam) == 1 && owner->HandleAllocated())
        RedrawWindow(owner->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE | RDW_NOINTERNALPAINT);
    // The change goes on down only through controls that show their parent's background; an opaque
    // control stops it.
    if (!v)
        return;
    for (int i = 0; i < owner->ControlCount(); ++i) {
        TControl* child = owner->Controls(i);
        if (!child->IsDestroying())
            SendControlCommand(child, scmParentBgChanged, 0);
    }
}

void SkinRemoved(TqCommonData& Data, TqSkinManager* Manager)
{
    // The manager is forgotten only when it is being destroyed; a manager that only lost its skin
    // stays linked so that a later load finds the control again.
    if (LinkOf(Manager)->AsComponent().IsDestroying())
        Data.ForgetManager();
    // With SkinIndex at -1, IsSkinned is false until the indexes are found again.
    Data.BorderIndex = Data.SkinIndex = Data.Texture = Data.HotTexture = -1;
    Data.Updating = true;
    if (Data.CacheBmp)
        Data.CacheBmp->SetSize(0, 0);
    Data.CornersOnCache = -1;
    if (IsEditControl(Data.OwnerControl))
        TakeSystemColors(Data);
}

void Refresh(TqCommonData& Data)
{
    // BGChanged is set and Updating cleared even for an unskinned control; the colours and the
    // form announcement follow only when it is skinned.
    Data.BGChanged = true;
    Data.Updating = false;
    if (!Data.IsSkinned())
        return;
    if (IsEditControl(Data.OwnerControl))
        TakeSectionColors(Data, *SectionOf(Data));
    if (AsWindowed(Data.OwnerControl) != nullptr)
        AnnounceToForm(Data.OwnerControl);
}

// The state of the message's manager (sub-commands 1 to 3): nullptr when
// the message names another manager than Data's own.
TqSkinManager* OwnManagerOf(const TqSkinCommand& C, const TqCommonData& Data)
{
    TqSkinManager* own = Data.GetSkinManager();
    return own != nullptr && C.From(own) ? own : nullptr;
}

void SizeChanged(TqCommonData& Data)
{
    if (!Data.IsSkinned())
        return;
    Data.BGChanged = true;
    TWinControl* owner = AsWindowed(Data.OwnerControl);
    const TqGeneralData* section = SectionOf(Data);
    // Only a section with a gradient looks different at another size, so only then are the
    // children told (flag 1: redraw) that their parent's background changed.
    if (owner == nullptr || section == nullptr || section->GradientPercent <= 0)
        return;
    for (int i = 0; i < owner->ControlCount(); ++i) {
        TControl* child = owner->Controls(i);
        if (!child->IsDestroying())
            SendControlCommand(child, scmParentBgChanged, 0, 1);
    }
}

void FocusChanged(TqCommonData& Data, bool Focused)
{
    TWinControl* owner = AsWindowed(Data.OwnerControl);
    // Focus changes of controls that cannot take focus or are not tab stops leave FocusedFlag and
    // BGChanged alone.
    if (owner == nullptr || !owner->CanFocus() || !owner->TabStop())
        return;
    Data.BGChanged = true;
    Data.FocusedFlag = Focused;
}

void MouseEntered(TqCommonData& Data)
{
    // Hover tracking goes through the default manager even when the control has its own manager.
    if (!IsHoverExcludedKind(Data.ControlKind))
        Data.MouseAbove = true;
    TWinControl* owner = AsWindowed(Data.OwnerControl);
    TqManagerLink* manager = LinkOf(DefaultSkinManager());
    if (owner != nullptr && manager != nullptr && owner->HandleAllocated())
        manager->Hover().SetActiveControl(owner->Handle());
}

bool Designing(const TqCommonData& Data)
{
    return Data.OwnerControl != nullptr && Data.OwnerControl->IsDesigning();
}

}   // namespace

bool IsHoverExcludedKind(int Kind)
{
    // Controls of these kinds never get MouseAbove set, so hovering never makes IsActive report
    // them active.
    return (Kind >= 51 && Kind <= 74) || Kind == 110 || (Kind >= 141 && Kind <= 161);
}

String DefaultSectionOfKind(int Kind)
{
    // For example, kind 12 falls in {11, 18} and gives "COMBOBOX"; kind 99 matches no range and
    // gives an empty name.
    for (const TKindSection& entry : KindSections)
        if (Kind >= entry.First && Kind <= entry.Last)
            return entry.Section;
    return String();
}

bool IsEditControl(const TControl* Control)
{
    return dynamic_cast<const TCustomEdit*>(Control) != nullptr;
}

TqCommonData::TqCommonData(TObject* AOwner, bool CreateCache)
    : OwnerControl(dynamic_cast<TControl*>(AOwner)), OwnerObject(AOwner)
{
    // Without a cache here, PrepareCacheBitmap makes one on first use.
    if (CreateCache)
        CacheBmp = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
}

TqCommonData::~TqCommonData()
{
    BorderIndex = SkinIndex = Texture = HotTexture = -1;
    OwnerControl = nullptr;
    OwnerObject = nullptr;
    FSkinManager = nullptr;
    FManagerLife.reset();
}

TqStateHolder* TqCommonData::Holder() const
{
    return dynamic_cast<TqStateHolder*>(OwnerObject);
}

bool TqCommonData::OwnerDestroying() const
{
    return ObjectDestroying(OwnerObject);
}

TqSkinManager* TqCommonData::GetSkinManager() const
{
    // A manager that is gone is no manager: windows its removal missed fall
    // back to the default manager (which, gone too, is none).
    if (FSkinManager != nullptr && !FManagerLife.expired())
        return FSkinManager;
    return DefaultSkinManager();
}

bool TqCommonData::HasOwnManager() const
{
    return FSkinManager != nullptr && !FManagerLife.expired();
}

void TqCommonData::GetParentCache(TCacheInfo& Info) const
{
    // Ready is cleared first so that a parent that does not answer leaves Info empty and not
    // ready.
    ExchangeCache.Ready = false;
    Info = TCacheInfo{};
    if (OwnerControl == nullptr || OwnerControl->Parent() == nullptr)
        return;
    // If the parent throws, whatever it had gathered is still handed back before the exception
    // goes on.
    try {
        SendControlCommand(OwnerControl->Parent(), scmGetCache, 0);
    } catch (...) {
        Info = ExchangeCache;
        throw;
    }
    Info = ExchangeCache;
}

void TqCommonData::GetParentCacheByHandle(HWND Wnd, TCacheInfo& Info) const
{
    ExchangeCache.Ready = false;
    // The same question by window handle: a null window or one without a parent gives an empty
    // record.
    const HWND parent = Wnd != nullptr ? GetParent(Wnd) : nullptr;
    if (parent != nullptr)
        SendSkinCommand(parent, scmGetCache, 0);
    Info = parent != nullptr ? ExchangeCache : TCacheInfo{};
}

void TqCommonData::SetDefaultSection()
{
    // A section already chosen is kept; only its indexes are looked up again.
    if (!FSkinSection.empty()) {
        UpdateIndexes();
        return;
    }
    String section = DefaultSectionOfKind(ControlKind);
    // SetSkinSection uppercases this, so a class name becomes the section name in capitals.
    if (section.empty() && OwnerObject != nullptr)
        section = OwnerObject->ClassName();
    SetSkinSection(section);
}

int TqCommonData::IsActive() const
{
    // Returns 1 or 0, not a bool. A destroyed, disabled or design-time control is never active;
    // otherwise focus wins over hover.
    if (OwnerControl == nullptr || OwnerControl->IsDestroying() || !OwnerControl->EffectivelyEnabled() ||
        OwnerControl->IsDesigning())
        return 0;
    if (FocusedFlag)
        return 1;
    if (auto* windowed = AsWindowed(OwnerControl); windowed != nullptr && windowed->Focused())
        return 1;
    return MouseAbove && !IsHoverExcludedKind(ControlKind) ? 1 : 0;
}

bool TqCommonData::IsTransparent() const
{
    const TqGeneralData* section = SectionOf(*this);
    return section != nullptr && section->Transparency > 0;
}

void TqCommonData::TellOwner(int SubCommand, LPARAM LParam)
{
    // An owner control gets the sub-command synchronously through Perform; a state with no control
    // reaches its holder's form window, and only once that form has a handle.
    if (OwnerControl != nullptr) {
        OwnerControl->Perform(SM_ZORVIKCMD, SkinCommandWParam(SubCommand), LParam);
        return;
    }
    if (TqStateHolder* holder = Holder(); holder != nullptr && holder->HolderForm() != nullptr &&
                                          holder->HolderForm()->HandleAllocated())
        SendSkinCommand(holder->HolderForm()->Handle(), SubCommand, LParam);
}

void TqCommonData::BeginUpdate()
{
    // The flag is set before the owner is told, so the owner's handler already sees the state as
    // updating.
    Updating = true;
    TellOwner(scmBeginUpdate, 0);
}

void TqCommonData::EndUpdate()
{
    Updating = false;
    TellOwner(scmEndUpdate, 0);
}

bool TqCommonData::IsUpdating() const
{
    TqManagerLink* manager = LinkOf(GetSkinManager());
    // With no manager or no loaded skin, the control counts as updating so that nothing is painted
    // from a missing skin.
    if (manager == nullptr || !manager->SkinData().Loaded)
        return true;
    if (OwnerControl == nullptr || OwnerControl->IsDestroying())
        return Updating;
    if (Updating)
        return true;
    TWinControl* parent = OwnerControl->Parent();
    if (parent == nullptr)
        return true;
    return ParentBgChanging(parent);
}

bool TqCommonData::ParentBgChanging(TWinControl* Parent) const
{
    // The chain's count is read before asking: a parent set by the question
    // itself leaves the answer to be asked again next time.
    if (FParentAnswer.Parent == Parent && FParentAnswer.ChainChanges == ParentChainChanges() &&
        FParentAnswer.Reads.Hold()) {
        FParentAnswer.Reads.NoteInGathering();
        return FParentAnswer.Changing;
    }
    // The parent is asked again, and the reads made while it answers are gathered into the new
    // answer so that the next call can tell whether they still hold.
    TParentAnswer now;
    now.Parent = Parent;
    now.ChainChanges = ParentChainChanges();
    {
        const TqStateFlag::TGathering gathering(now.Reads);
        now.Changing = ControlHandlesCommand(Parent, scmIsBgChanging);
    }
    FParentAnswer = std::move(now);
    return FParentAnswer.Changing;
}

void TqCommonData::PrepareCacheBitmap(TPixelFormat Format)
{
    // A new or resized cache holds no corners yet, so the corner mark is reset on every call.
    CornersOnCache = -1;
    if (!CacheBmp)
        CacheBmp = std::make_unique<TBitmap>(0, 0, Format);
    if (CacheBmp->PixelFormat() != Format)
        CacheBmp->SetPixelFormat(Format);
    if (OwnerControl == nullptr)
        return;
    // The bitmap follows the owner's size; without an owner control its size is left as it was.
    if (CacheBmp->Width() != OwnerControl->Width() || CacheBmp->Height() != OwnerControl->Height())
        CacheBmp->SetSize(OwnerControl->Width(), OwnerControl->Height());
}

void TqCommonData::Invalidate()
{
    // A control that is loading or being destroyed is neither marked nor repainted.
    if (OwnerControl != nullptr && (OwnerControl->IsLoading() || OwnerControl->IsDestroying()))
        return;
    BGChanged = true;
    if (ControlIsReady(OwnerControl))
        OwnerControl->Invalidate();
}

void TqCommonData::Loaded()
{
    SetDefaultSection();
    const bool skinned = IsSkinned();
    // An unskinned control under visual styles loses csParentBackground, so the theme does not
    // paint the parent behind it.
    if (!skinned && OwnerControl != nullptr && VisualStylesInUse())
        OwnerControl->ControlStyle &= ~static_cast<unsigned>(csParentBackground);
    // The announcement and section colours wait until the control is skinned, has a parent and has
    // finished loading.
    if (!skinned || OwnerControl == nullptr || OwnerControl->Parent() == nullptr || OwnerControl->IsLoading())
        return;
    if (AsWindowed(OwnerControl) != nullptr)
        AnnounceToForm(OwnerControl);
    // Edits and controls of kind 97 take the section's colour and font colour as TakeSectionColors
    // sets them.
    if (IsEditControl(OwnerControl) || ControlKind == 97)
        TakeSectionColors(*this, *SectionOf(*this));
}

bool TqCommonData::NeedsParentBg() const
{
    // Forced, unskinned, not yet created or invisible controls always take the parent's
    // background.
    if (ParentBgForced || !IsSkinned())
        return true;
    if (OwnerControl == nullptr || (OwnerControl->ControlState() & csCreating) != 0 || !OwnerControl->Visible())
        return true;
    const TqGeneralData* section = SectionOf(*this);
    if (section == nullptr)
        return false;
    // Only a disabled control or a transparent section needs the parent, and then only if the
    // parent says its background is textured.
    const bool candidate = !OwnerControl->EffectivelyEnabled() || section->Transparency > 0;
    if (!candidate)
        return false;
    TWinControl* parent = OwnerControl->Parent();
    if (parent != nullptr && parent->HandleAllocated())
        return SendSkinCommand(parent->Handle(), scmIsBgTextured, 0) == 1;
    // With no parent handle to ask, the candidate's own answer (true) stands.
    return candidate;
}

bool TqCommonData::ParentIsTextured() const
{
    // The parent's own answer to sub-command 19 (its section's texture and
    // transparency), or false when it does not answer.
    if (OwnerControl == nullptr || OwnerControl->Parent() == nullptr)
        return false;
    TWinControl* parent = OwnerControl->Parent();
    if (!parent->HandleAllocated() || parent->IsDestroying())
        return false;
    return SendSkinCommand(parent->Handle(), scmIsBgTextured, 0) == 1;
}

bool TqCommonData::IsSkinned(bool CheckLoaded) const
{
    // A destroying owner, a missing or destroying manager, an unloaded skin (when CheckLoaded is
    // set) or an index outside the skin's sections all count as unskinned.
    if (OwnerDestroying())
        return false;
    TqManagerLink* manager = LinkOf(GetSkinManager());
    if (manager == nullptr || manager->AsComponent().IsDestroying())
        return false;
    if (CheckLoaded && !manager->SkinData().Loaded)
        return false;
    return manager->Skin().IsValidSkinIndex(SkinIndex);
}

void TqCommonData::UpdateIndexes()
{
    BGChanged = true;
    TqManagerLink* manager = LinkOf(GetSkinManager());
    const TqSkinModel* skin = manager != nullptr ? &manager->Skin() : nullptr;
    FFallbackUsed = false;
    SkinIndex = skin != nullptr ? skin->FindSectionIndex(FSkinSection) : -1;
    // When the section has no drawable frame mask of its own, the FrameFallback section's index
    // replaces it and FFallbackUsed records that.
    if (skin != nullptr && !FrameFallback.empty() && FrameFallback != FSkinSection) {
        const bool ownFrame =
            SkinIndex >= 0 && skin->IsDrawableMask(skin->FindMaskIndex(SkinIndex, FSkinSection, "BORDERSMASK"));
        const int fallback = skin->FindSectionIndex(FrameFallback);
        if (!ownFrame && fallback >= 0) {
            SkinIndex = fallback;
            FFallbackUsed = true;
        }
    }
    // Without a section index the texture indexes are cleared; BorderIndex keeps its last value.
    if (SkinIndex < 0) {
        Texture = HotTexture = -1;
        return;
    }
    BorderIndex = skin->FindMaskIndex(SkinIndex, SkinSection(), "BORDERSMASK");
    Texture = skin->FindMaskIndex(SkinIndex, SkinSection(), "PATTERN");
    HotTexture = skin->FindMaskIndex(SkinIndex, SkinSection(), "HOTPATTERN");
}

void TqCommonData::NotifySectionState()
{
    if (OwnerControl == nullptr || OwnerControl->Parent() == nullptr || OwnerControl->IsDestroying())
        return;
    TqSkinManager* manager = GetSkinManager();
    const bool valid = manager != nullptr && LinkOf(manager)->Skin().IsValidSkinIndex(SkinIndex);
    OwnerControl->Perform(SM_ZORVIKCMD, SkinCommandWParam(valid ? scmRefresh : scmSkinRemoved),
                          reinterpret_cast<LPARAM>(manager));
}

void TqCommonData::SetSkinSection(const String& Value)
{
    // An empty name becomes "UNKNOWN" and any other is uppercased ("panel_low" is stored as
    // "PANEL_LOW"), so setting the same name again in another case changes nothing.
    const String upper = Value.empty() ? String("UNKNOWN") : UpperCase(Value);
    if (upper == FSkinSection)
        return;
    FSkinSection = upper;
    FFallbackUsed = false;
    TqManagerLink* manager = LinkOf(GetSkinManager());
    // Without a manager or with an empty skin, no lookup is made and the section stays unresolved
    // until a skin loads.
    if (manager == nullptr || manager->Skin().Sections.empty())
        SkinIndex = -1;
    else
        UpdateIndexes();
    NotifySectionState();
}

void TqCommonData::SetSkinManager(TqSkinManager* Value)
{
    // The default manager is stored as null, so "own manager" (HasOwnManager) always means one
    // other than the default.
    if (Value == DefaultSkinManager())
        Value = nullptr;
    // The same manager is set again only when the stored one has expired, so that its life token
    // is renewed.
    if (Value == FSkinManager && (Value == nullptr || !FManagerLife.expired()))
        return;
    FSkinManager = Value;
    FManagerLife = Value != nullptr ? LinkOf(Value)->LifeToken() : std::weak_ptr<const bool>();
    TqStateFlag::Changed();
    // While the owner loads, the indexes are left for Loaded to find.
    if (OwnerControl != nullptr && OwnerControl->IsLoading())
        return;
    TqManagerLink* manager = LinkOf(GetSkinManager());
    if (manager != nullptr && !manager->Skin().Sections.empty())
        UpdateIndexes();
    else
        SkinIndex = -1;
    // A holder is told through StateManagerChanged; other owners get the refresh or skin-removed
    // notice; exceptions raised by either are swallowed here.
    try {
        if (TqStateHolder* holder = Holder())
            holder->StateManagerChanged();
        else
            NotifySectionState();
    } catch (const Exception&) {
        // The owner's trouble with the change is not the setter's.
    }
}

void TqCommonData::SetCustomColor(bool Value)
{
    FCustomColor = Value;
    // Turning the custom flag off puts the section colours back on an edit at once; turning it on
    // leaves the current colours as they are.
    if (IsSkinned() && IsEditControl(OwnerControl) && !OwnerControl->IsLoading()) {
        TakeSectionColors(*this, *SectionOf(*this));
        Invalidate();
    }
}

void TqCommonData::SetCustomFont(bool Value)
{
    FCustomFont = Value;
    Invalidate();
}

// ---- the skin state's answers ----

bool TqSkinStateCommands::AnswerSkinLoaded(TqSkinCommand& C)
{
    // Messages from other managers are ignored. The answer false leaves the message unanswered so
    // that later handlers still see it; the same holds for every handler below that returns false.
    if (OwnManagerOf(C, Data) != nullptr) {
        Data.Updating = true;
        Data.UpdateIndexes();
    }
    return false;
}

bool TqSkinStateCommands::AnswerSkinRemoved(TqSkinCommand& C)
{
    if (TqSkinManager* manager = OwnManagerOf(C, Data))
        SkinRemoved(Data, manager);
    return false;
}

bool TqSkinStateCommands::AnswerRefresh(TqSkinCommand& C)
{
    if (OwnManagerOf(C, Data) != nullptr)
        Refresh(Data);
    return false;
}

bool TqSkinStateCommands::AnswerGetCache(TqSkinCommand&)
{
    // A control with no cache answers with an empty record.
    ExchangeCache = Data.CacheBmp ? MakeCacheInfo(Data.CacheBmp.get(), 0, 0) : TCacheInfo{};
    return false;
}

bool TqSkinStateCommands::AnswerSetUpdating(TqSkinCommand& C)
{
    Data.Updating = C.Flagged();
    return false;
}

bool TqSkinStateCommands::AnswerSetParentBgFlag(TqSkinCommand& C)
{
    Data.ParentBgForced = C.Flagged();
    return false;
}

bool TqSkinStateCommands::AnswerIsBgChanging(TqSkinCommand& C)
{
    // A yes/no question: the answer in the lParam field and, for an asker
    // that uses SendMessage and sees only the result, as the result too (a
    // constant 1 would make every child of a skinned parent count as
    // updating).
    C.AnswerYesNo(Data.BGChanged || Data.IsUpdating());
    // True marks the question as answered, so the control's own handlers do not answer it again.
    return true;
}

bool TqSkinStateCommands::AnswerIsHalfVisible(TqSkinCommand& C)
{
    C.Message.LParam = Data.HalfVisible ? 1 : 0;
    // The result is always 1, which means "answered"; the half-visible state itself is in LParam.
    C.Message.Result = 1;
    return true;
}

bool TqSkinStateCommands::AnswerTranspChanged(TqSkinCommand& C)
{
    if (Data.IsTransparent() && C.Flagged())
        Data.BGChanged = true;
    return false;
}

bool TqSkinStateCommands::AnswerSectionRepaint(TqSkinCommand&)
{
    if (UpperCase(Data.SkinSection()) == SharedSectionName)
        Data.Invalidate();
    return false;
}

bool TqSkinStateCommands::AnswerSetPaintingChild(TqSkinCommand& C)
{
    // The argument is taken as a control pointer; a null argument clears it.
    Data.PaintingChild = reinterpret_cast<TControl*>(C.Argument());
    return false;
}

bool TqSkinStateCommands::AnswerSetBgChanged(TqSkinCommand&)
{
    Data.BGChanged = true;
    return false;
}

bool TqSkinStateCommands::AnswerSetHalfVisible(TqSkinCommand&)
{
    Data.HalfVisible = true;
    return false;
}

bool TqSkinStateCommands::AnswerIsBgTextured(TqSkinCommand& C)
{
    WriteIsBgTextured(C.Message, Data);
    return true;
}

bool TqSkinStateCommands::AnswerParentBgChanged(TqSkinCommand& C)
{
    ParentBgChanged(C.Message, Data);
    return false;
}

bool TqSkinStateCommands::AnswerGetBgColor(TqSkinCommand& C)
{
    AnswerBgColor(Data);
    C.Message.Result = 1;
    return true;
}

bool SkinStateCommand(TMessage& Message, TqCommonData* Data)
{
    // A control without skin state answers nothing.
    if (Data == nullptr)
        return false;
    TqSkinStateCommands state(*Data);
    return DispatchSkinCommand(Message, state);
}

// ---- a skinned control's answers ----

bool TqControlSkinCommands::ControlSkinCommand(TMessage& Message, TqCommonData* Data)
{
    if (Message.Msg != SM_ZORVIKCMD || Data == nullptr)
        return false;
    // A hook may send the control another command: the outer one's state
    // comes back afterwards.
    TqCommonData* outer = FData;
    // FData stays set for the whole dispatch, so hooks reached through SkinChange read the state
    // of the control being dispatched.
    FData = Data;
    const bool answered = DispatchSkinCommand(Message, *this);
    FData = outer;
    return answered;
}

bool TqControlSkinCommands::SkinChange(TqSkinCommand& C, void (TqControlSkinCommands::*Hook)(TMessage&))
{
    // A change from another manager is handed to OtherManagersChange and counts as answered
    // without touching this state.
    if (!C.From(FData->GetSkinManager())) {
        OtherManagersChange(C.Message);
        return true;
    }
    // The state is updated before the hook runs, so the hook sees the new indexes and flags.
    SkinStateCommand(C.Message, FData);
    (this->*Hook)(C.Message);
    return true;
}

bool TqControlSkinCommands::AnswerSkinLoaded(TqSkinCommand& C)
{
    return SkinChange(C, &TqControlSkinCommands::SkinLoaded);
}

bool TqControlSkinCommands::AnswerSkinRemoved(TqSkinCommand& C)
{
    return SkinChange(C, &TqControlSkinCommands::SkinRemoved);
}

bool TqControlSkinCommands::AnswerRefresh(TqSkinCommand& C)
{
    return SkinChange(C, &TqControlSkinCommands::SkinRefreshed);
}

bool TqControlSkinCommands::AnswerFinishUpdate(TqSkinCommand&)
{
    // Only a control with an update pending leaves the updating state and finishes; others just
    // report the command as answered.
    if (UpdatePending(*FData)) {
        FData->Updating = false;
        FinishUpdate();
    }
    return true;
}

LRESULT CommonControlMessage(TMessage& Message, TqCommonData* Data)
{
    if (Data == nullptr)
        return 0;
    // Skin sub-commands go straight to the state; the other messages below only adjust flags and
    // return the message's result.
    if (Message.Msg == SM_ZORVIKCMD) {
        SkinStateCommand(Message, Data);
        return Message.Result;
    }
    TControl* owner = Data->OwnerControl;
    switch (Message.Msg) {
    case WM_MOVE:
        // A moved control that shows its parent's background must redraw it (flag 1), because a
        // different part of the parent now lies behind it.
        if (owner != nullptr && Data->NeedsParentBg())
            owner->Perform(SM_ZORVIKCMD, SkinCommandWParam(scmParentBgChanged, 1), 0);
        break;
    case WM_SIZE: SizeChanged(*Data); break;
    case WM_SETFOCUS: FocusChanged(*Data, true); break;
    case WM_KILLFOCUS: FocusChanged(*Data, false); break;
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
        // A font or enabled change clears both focus and hover, so IsActive reports the control
        // inactive until it is focused or entered again.
        Data->FocusedFlag = false;
        Data->MouseAbove = false;
        break;
    case WM_UPDATEUISTATE:
        // A skinned control takes the UI-state change as handled; an unskinned one under visual
        // styles calls the theme entry, when it exists, with both theme names null.
        if (Data->IsSkinned())
            return 1;
        if (auto* windowed = AsWindowed(owner);
            windowed != nullptr && VisualStylesInUse() && windowed->HandleAllocated() && SetWindowThemeEntry != nullptr)
            SetWindowThemeEntry(windowed->Handle(), nullptr, nullptr);
        break;
    case WM_PARENTNOTIFY:
        // When a windowed child is created inside this control, the control announces itself to
        // its form.
        if (LOWORD(Message.WParam) == WM_CREATE && AsWindowed(owner) != nullptr)
            AnnounceToForm(owner);
        break;
    case CM_MOUSEENTER:
        if (!Designing(*Data))
            MouseEntered(*Data);
        break;
    case CM_MOUSELEAVE:
        // Kinds that never set MouseAbove have nothing to clear when the mouse leaves.
        if (!Designing(*Data) && !IsHoverExcludedKind(Data->ControlKind))
            Data->MouseAbove = false;
        break;
    default: break;
    }
    return Message.Result;
}
