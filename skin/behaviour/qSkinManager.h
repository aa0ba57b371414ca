#pragma once
// The skin manager: the component that owns the loaded skin. It finds a skin
// by name (a packed file or a folder in the skin directory, or a skin stored
// in the form data), reads it into a skin data model, and tells the
// application's windows about every change through the skin command message.
// The first manager made is the default manager, which hooks the
// application's window.
//
// Its parts, reached through it: the skins there are to choose from
// (Library: stored skins, skin directory, the list of names), the hooks of
// the default manager (Hooks: the application window's, with the skin error
// box, and the thread's creation hook) and the hover tracking (Hover). The
// manager itself owns the loaded skin, its loading with the fall-back to a
// stored skin, the switch and its broadcast, and its published properties.
//
// A load reads into a fresh model that replaces the loaded one only when
// the whole read succeeded: a failed load leaves the previous skin, its
// name and its header as they were, lowers SkinChanging, and raises its
// error to the caller (its message ends with the skin's file or folder).
// While the form data loads (program start), a disk skin that fails is
// reported once through the default error dialog and the stored skin of
// that name (else the first) is used instead. A skin from the skin
// directory that cannot draw a form's frame fails as a damaged one does.
//
// The units below the manager (the skin state of the controls, the message
// guard, the broadcasts, the animation settings, the hooks) reach it
// through the TqManagerLink it implements.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Component.h"
#include "framework/Messages.h"
#include "framework/StringList.h"
#include "skin/behaviour/qHoverTracking.h"
#include "skin/behaviour/qManagerHooks.h"
#include "skin/behaviour/qManagerLink.h"
#include "skin/behaviour/qSkinLibrary.h"
#include "skin/behaviour/zqMenuSupport.h"
#include "skin/model/qSkinModel.h"
#include "skin/model/qStoredSkins.h"

class TzqAnimEffects;

class TzqSkinConvertor;
struct TqSkinSource;

enum TzqSkinningRule : unsigned { srStdForms = 1, srStdDialogs = 2, srThirdParty = 4 };
using TzqSkinningRules = unsigned;

class TqSkinManager : public TComponent, public TqManagerLink {
public:
    explicit TqSkinManager(TComponent* AOwner);
    ~TqSkinManager() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Whether this manager is the default manager.
    bool IsDefault() const { return DefaultManager() == this; }
    void SetIsDefault(bool Value);
    // Extra INI text of sections and entries the skin lacks; setting it
    // removes the blanks of its lines and reloads the skin.
    TStringList* CommonSections() { return &FCommonSections; }
    void SetCommonSections(const TStrings* Value);
    // A hue shift in degrees and a saturation change of the whole skin,
    // applied at the end of every load; a change reads the skin again.
    Integer HueOffset() const { return FHueOffset; }
    void SetHueOffset(Integer Value);
    Integer Saturation() const { return FSaturation; }
    void SetSaturation(Integer Value);
    TqStoredSkins& InternalSkins() { return FLibrary->InternalSkins(); }
    void SetInternalSkins(const TqStoredSkins& Value) { FLibrary->InternalSkins().Assign(&Value); }
    const String& SkinDirectory() const { return FLibrary->SkinDirectory(); }
    void SetSkinDirectory(const String& Value);
    const String& SkinName() const { return FSkinName; }
    // Chooses, loads and applies the skin of that name.
    void SetSkinName(const String& Value);
    // The loaded skin's VERSION with "." as decimal separator, "N/A" when
    // none is loaded; writing it changes nothing.
    String SkinInfo() const;
    void SetSkinInfo(const String&) {}
    String Version() const { return "5.36"; }
    void SetVersion(const String&) {}
    TzqSkinningRules SkinningRules = srStdForms | srStdDialogs | srThirdParty;
    bool SkinnedPopups() const { return FSkinnedPopups; }
    // Switching it on lets the menu painter hook the popup menus.
    void SetSkinnedPopups(bool Value);
    // Options of the skinned menus.
    TzqMenuSupport* MenuSupport() { return &FMenuSupport; }
    void SetMenuSupport(const TzqMenuSupport* Value) { FMenuSupport.Assign(Value); }
    TzqGetExtraLineData OnGetMenuExtraLineData;
    // The menu painter of this manager: made by the constructor when the
    // painter is part of the program (MenuPainterMaker), freed with the
    // manager; nullptr in a program without it.
    TqMenuPainterLink* SkinableMenus() const override { return FSkinableMenus.get(); }
    void SetSkinableMenus(std::unique_ptr<TqMenuPainterLink> Value) { FSkinableMenus = std::move(Value); }
    // The switches and times of the animations.
    TzqAnimEffects* AnimEffects() const override { return FAnimEffects.get(); }
    TNotifyEvent OnAfterChange;
    TNotifyEvent OnBeforeChange;

    // The loaded skin and its header.
    const TqSkinModel& Skin() const override { return *FModel; }
    const TqSkinData& SkinData() const override { return FSkinData; }
    bool PackedSource() const { return FPackedSource; }

    // Lookups of the loaded skin (see TqSkinModel).
    int FindSectionIndex(const String& Name) const { return FModel->FindSectionIndex(Name); }
    int FindMaskIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const
    {
        return FModel->FindMaskIndex(SectionIndex, SectionName, PropertyName);
    }
    int FindMaskIndexExact(const String& SectionName, const String& PropertyName) const
    {
        return FModel->FindMaskIndexExact(SectionName, PropertyName);
    }
    bool IsValidSkinIndex(int Index) const { return FModel->IsValidSkinIndex(Index); }
    bool IsValidMaskIndex(int Index) const { return FModel->IsValidMaskIndex(Index); }
    TColor GetGlobalColor() const { return FModel->GetGlobalColor(); }
    TColor GetGlobalFontColor() const { return FModel->GetGlobalFontColor(); }
    TColor GetGlobalHotColor() const { return FModel->GetGlobalHotColor(); }
    void CacheCommonIndexes() { FModel->CacheCommonIndexes(); }

    // The parts (see above).
    TqSkinLibrary& Library() const { return *FLibrary; }
    TqManagerHooks& Hooks() const override { return *FHooks; }
    TqHoverTracking& Hover() const override { return *FHover; }

    void ApplyLoadedSkin();
    void RemoveSkinFromForms();
    void RepaintSkinnedForms();
    void LoadFolderOrStoredSkin(bool NameMustExist);
    void LoadPackedSkin();

    // The number of skins read so far: it moves with every skin put in
    // place, so a picture drawn from the skin can tell which skin it shows.
    std::uint64_t LoadNumber() const override { return FLoadNumber; }
    // Where the loaded skin was read from (see TqManagerLink).
    String SkinPlace() const override;

    // Sets (Install) or removes the creation hook; given by the window
    // skinning library when a program lets it skin dialogs, else none.
    static inline void (*CreationHookHandler)(TqSkinManager* Manager, bool Install) = nullptr;
    void CallCreationHookHandler(bool Install) override;

    static TqSkinManager* DefaultManager();

    // Expires when the manager is freed: windows that keep a manager check
    // it, so that one whose removal missed them finds no manager.
    std::weak_ptr<const bool> LifeToken() const override { return FLife; }

    TComponent& AsComponent() override { return *this; }

protected:
    void Loaded() override;

private:
    // Chooses by the name's order (packed file, folder, stored skin) and reads.
    void ChooseAndLoad();
    // Reads Source into a fresh model and takes it over; SkinPath is its
    // folder. With MustDrawFrame (a skin from the skin directory) a model
    // that cannot draw a form's frame is refused instead.
    void ReadInto(TqSkinSource& Source, const String& SkinPath, bool MustDrawFrame);
    // Reads the stored skin at Index of InternalSkins (a failure raises).
    void LoadStoredSkin(int Index);
    // Puts Model in place of the loaded skin's model as a read does; the
    // loaded one is kept (KeepLoadedModel) or freed.
    void TakeModel(std::unique_ptr<TqSkinModel> Model, const String& SkinPath);
    // A packed stored skin read before, kept for a switch back to it:
    // inflating the skin and decoding its pictures is most of a switch's
    // reading, and a stored skin's bytes do not change. Kept with what its
    // read depended on: the packed bytes and the colour settings. A read
    // that takes files in (CommonSections) is never kept.
    struct TKeptSkin {
        const TqStoredSkin* Stored = nullptr;
        String Packed;
        Integer HueOffset = 0;
        Integer Saturation = 0;
        std::unique_ptr<TqSkinModel> Model;
        bool ReadFrom(TqStoredSkin& Skin, Integer Hue, Integer Sat) const;
    };
    // The key of a read of Stored with the settings in force.
    TKeptSkin KeyOf(TqStoredSkin& Stored) const;
    // The kept model of Stored read with the settings in force, taken out
    // of the kept ones; nullptr when none.
    std::unique_ptr<TqSkinModel> TakeKeptModel(TqStoredSkin& Stored);
    // Keeps the loaded model when it was read from a packed stored skin
    // (FLoadedKey), the oldest kept one going past MaxKeptSkins.
    void KeepLoadedModel();
    static constexpr std::size_t MaxKeptSkins = 8;
    // At start after a failed load: the stored skin of Name, else the first
    // stored skin that loads, leaving out Tried (the one that just failed);
    // false when none does. Each failure is reported.
    bool LoadAStoredSkin(const String& Name, int Tried);
    void Broadcast(int SubCommand);
    // Forms are frozen and thawed around a change at run time once the
    // application has a main form.
    bool FormsFreezable() const;
    // Tells the forms to refresh (their fades stopped first) and thaws
    // them; Frozen says whether the caller froze them, so that one freeze
    // covers a whole switch.
    void RefreshForms(bool Frozen);
    // Reads the loaded skin again from its source (after a colour setting
    // changed) and repaints.
    void ReadAgain();
    // Reads the folder skin of the current name when its folder holds the
    // options file (Where: the folder); false when it does not.
    bool LoadFolderSkin(String& Where);

    // The parts come first, so that they go last: what the other fields'
    // destruction tells the windows may still reach them.
    std::unique_ptr<TqSkinLibrary> FLibrary = std::make_unique<TqSkinLibrary>(*this);
    std::unique_ptr<TqManagerHooks> FHooks = std::make_unique<TqManagerHooks>(*this);
    std::unique_ptr<TqHoverTracking> FHover = std::make_unique<TqHoverTracking>(*this);
    bool FActive = true;
    Integer FHueOffset = 0;
    Integer FSaturation = 0;
    TStringList FCommonSections;
    String FSkinName;
    std::unique_ptr<TqSkinModel> FModel;
    // What FModel was read from when it may be kept (Stored set, Model
    // empty), and the models kept, the latest last.
    TKeptSkin FLoadedKey;
    std::vector<TKeptSkin> FKeptSkins;
    TqSkinData FSkinData;
    bool FPackedSource = false;
    // Where the loaded skin was read from, for a colour setting's re-read:
    // the packed file or the folder of the current name, or the stored skin
    // at FLoadedStored (also when it took the place of a file that failed).
    enum class TLoadedFrom { Nothing, PackedFile, Folder, Stored };
    TLoadedFrom FLoadedFrom = TLoadedFrom::Nothing;
    int FLoadedStored = -1;
    // Counts the skins read (ReadInto).
    std::uint64_t FLoadNumber = 0;
    int FStoredTried = -1;   // the stored skin the last choice read, -1 for none
    std::unique_ptr<TzqAnimEffects> FAnimEffects;
    bool FSkinnedPopups = true;
    TzqMenuSupport FMenuSupport;
    std::unique_ptr<TqMenuPainterLink> FSkinableMenus;
    std::shared_ptr<const bool> FLife = std::make_shared<const bool>(true);
};

// Process-wide state of the skin engine (GUI thread only).
extern bool SkinChanging;   // a skin is being chosen and read
extern bool SkinApplying;   // sub-command 1 is being broadcast
extern bool SkinRemoving;   // a skin is being removed
