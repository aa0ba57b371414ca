#include "skin/behaviour/qSkinManager.h"

#include <charconv>
#include <cstring>
#include <exception>
#include <new>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Form.h"
#include "framework/MemIniFile.h"
#include "framework/StrUtils.h"
#include "skin/behaviour/zqAnimEffects.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/paint/qFrameCheck.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/behaviour/qSkinBroadcasts.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/model/qSkinOptions.h"
#include "skin/paint/qSkinRecolour.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/model/qOptionsText.h"
#include "skin/model/zqSkinPack.h"

bool SkinChanging = false;
bool SkinApplying = false;
bool SkinRemoving = false;

namespace {

// Raises a process-wide flag for the life of the object and gives it back
// its previous value on every path out, errors included, so that a step
// nested in a longer raised stretch does not lower the flag early.
class TFlagRaised {
public:
    explicit TFlagRaised(bool& Flag) : FFlag(Flag), FPrevious(Flag) { FFlag = true; }
    ~TFlagRaised() { FFlag = FPrevious; }
    TFlagRaised(const TFlagRaised&) = delete;
    TFlagRaised& operator=(const TFlagRaised&) = delete;

private:
    bool& FFlag;
    bool FPrevious;
};

// A load refused after its warning was shown: nothing more to report.
class ESkinWarned : public Exception {
public:
    using Exception::Exception;
    String ClassName() const override { return "ESkinWarned"; }
};

const char* const OutOfMemoryText = "Out of memory while reading the skin";

// Runs Load, a read of the skin from Where (its file or folder); an error
// it raises leaves with the skin's place added to its message, so that the
// one box of a failed load says which skin it was. Running out of memory
// is such an error: the load is refused as when it exceeds a cap.
template <class TLoad>
void NamingTheSkin(const String& Where, TLoad Load)
{
    try {
        Load();
    } catch (ESkinWarned&) {
        throw;
    } catch (Exception& e) {
        e.Message += "\r\n\r\nSkin: " + Where;
        throw;
    } catch (const std::bad_alloc&) {
        throw Exception(OutOfMemoryText + String("\r\n\r\nSkin: ") + Where);
    }
}

// Runs Load; running out of memory in it (a stored skin's read too) leaves
// as an Exception, the refusal every failed load gives.
template <class TLoad>
void RefusingOutOfMemory(TLoad Load)
{
    try {
        Load();
    } catch (const std::bad_alloc&) {
        throw Exception(OutOfMemoryText);
    }
}

String StreamText(TMemoryStream& Stream)
{
    return String(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

// Whether the file begins with the packed skin's magic "ZVpk".
bool HasPackMagic(const String& Path)
{
    HANDLE file = CreateFileW(StrToWide(Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char magic[4] = {};
    DWORD got = 0;
    const bool read = ReadFile(file, magic, sizeof(magic), &got, nullptr) != 0;
    CloseHandle(file);
    return read && got == sizeof(magic) && std::memcmp(magic, "ZVpk", sizeof(magic)) == 0;
}

// What painting reads of a manager (ManagerSkin): its loaded skin.
const TqSkinModel* LoadedSkinOf(TqSkinManager* Manager)
{
    if (Manager == nullptr)
        Manager = TqSkinManager::DefaultManager();
    return Manager ? &Manager->Skin() : nullptr;
}

// What the units below the manager reach it through (ManagerLink).
TqManagerLink* LinkOfManager(TqSkinManager* Manager)
{
    return Manager;
}

}   // namespace

TqSkinManager* TqSkinManager::DefaultManager()
{
    return DefaultSkinManager();
}

TqSkinManager::TqSkinManager(TComponent* AOwner)
    : TComponent(AOwner), FModel(std::make_unique<TqSkinModel>()), FAnimEffects(std::make_unique<TzqAnimEffects>())
{
    ManagerLink = LinkOfManager;
    FAnimEffects->SetManager(this);
    ManagerSkin = LoadedSkinOf;
    if (DefaultSkinManager() == nullptr) {
        SetDefaultSkinManager(this);
        FHooks->HookApplicationWindow();
    }
    if (MenuPainterMaker != nullptr)
        FSkinableMenus = MenuPainterMaker(this);
}

TqSkinManager::~TqSkinManager()
{
    // Marked first, so that the windows told of the removal forget this manager.
    Destroying();
    GuardCallback([this] { SetActive(false); });
    GuardCallback([this] { FHooks->RemoveCreationHook(); });
    // Also when another manager has been made the default since: the
    // chain must never call a manager that is gone.
    FHooks->UnhookApplicationWindow();
    if (DefaultSkinManager() == this)
        SetDefaultSkinManager(nullptr);
    TqScratchStore::FreeAll();
}

void TqSkinManager::Loaded()
{
    TComponent::Loaded();
    if (FLibrary->SkinDirectory().empty())
        FLibrary->SetSkinDirectory("c:\\Skins");
    if (FMenuSupport.IcoLineSkin.empty())
        FMenuSupport.IcoLineSkin = "ICOLINE";
    if (FActive && !FSkinName.empty())
        ApplyLoadedSkin();
}

void TqSkinManager::SetSkinDirectory(const String& Value)
{
    if (Value == FLibrary->SkinDirectory())
        return;
    FLibrary->SetSkinDirectory(Value);
    FLibrary->ResolveSkinDirectory(FSkinData.SkinPath);
}

void TqSkinManager::SetSkinName(const String& Value)
{
    const String previousName = FSkinName;
    FSkinName = Value;
    if (!FActive)
        return;
    if (OnBeforeChange)
        OnBeforeChange(this);
    const bool wasLoaded = FSkinData.Loaded;
    // A run-time failure leaves with its error after OnAfterChange, which
    // always follows OnBeforeChange.
    std::exception_ptr failure;
    {
        // Raised from the choice until the skin is applied (or removed).
        TFlagRaised changing(SkinChanging);
        // A load fails when the file or folder cannot be read, is not a
        // skin, or gives a skin that cannot draw a form's frame and close
        // button (CanDrawFrame): a program must always keep a frame it can
        // be closed by; nor one without its master bitmap, which the
        // controls' glyphs are drawn from. A failed load is reported once (a wrong magic by
        // its warning alone). At run time the previous skin then stays. At
        // program start the stored skin of that name is used instead, else
        // the first stored skin that loads; when none can be read the
        // manager turns inactive and the forms keep the system's own frame.
        // The rule is checked on FORM's chain (and FORMTITLE's); a window
        // that draws its frame from a section of its own (the skinned
        // dialogs' DIALOG, a form given another section) draws FORM's frame
        // instead when its own section is missing or gives no frame picture
        // that can be drawn (TqCommonData::FrameFallback), and its title
        // buttons are the forms' (TitleButtonsFrom), so no window of a skin
        // that passed is left without a frame or a close button.
        bool failed = false;
        FStoredTried = -1;
        try {
            RefusingOutOfMemory([this] { ChooseAndLoad(); });
        } catch (const Exception& e) {
            failed = true;
            const bool warned = dynamic_cast<const ESkinWarned*>(&e) != nullptr;
            if (!IsLoading()) {
                // The previous skin stays, with its name and state.
                FSkinName = previousName;
                FSkinData.Loaded = wasLoaded;
                if (!warned)
                    failure = std::current_exception();
            } else {
                if (!warned)
                    Application->HandleException(this);
                if (!LoadAStoredSkin(Value, FStoredTried)) {
                    FSkinName = Value;
                    FActive = false;
                }
            }
        }
        if (!failed || IsLoading()) {
            if (FActive)
                ApplyLoadedSkin();
            else
                RemoveSkinFromForms();
        } else if (wasLoaded) {
            // While the refused skin was read no form was skinned: what came
            // then (an activation moved by its warning box, a frame painted
            // the system's way) passed their handlers by. The skin that
            // stays takes the forms' state again and paints them.
            RepaintSkinnedForms();
        }
    }
    if (OnAfterChange)
        OnAfterChange(this);
    if (failure)
        std::rethrow_exception(failure);
}

bool TqSkinManager::LoadAStoredSkin(const String& Name, int Tried)
{
    const int named = FLibrary->InternalSkins().IndexOfName(Name);
    for (int i = -1; i < FLibrary->InternalSkins().Count(); ++i) {
        const int index = i < 0 ? named : i;
        if (index < 0 || (i >= 0 && index == named) || index == Tried)
            continue;
        try {
            RefusingOutOfMemory([&] { LoadStoredSkin(index); });
            return true;
        } catch (const ESkinWarned&) {
            // Its warning was its report.
        } catch (const Exception&) {
            Application->HandleException(this);
        }
    }
    return false;
}

void TqSkinManager::ChooseAndLoad()
{
    TFlagRaised changing(SkinChanging);
    // A name chosen at run time while a skin is shown (from the skin list,
    // whose file may have gone since) must name a skin: another one is
    // never put in its place without a word.
    const bool nameMustExist = FSkinData.Loaded && !IsLoading();
    FSkinData.Loaded = false;
    if (FileExists(FLibrary->PackedFileName(FSkinName))) {
        LoadPackedSkin();
        return;
    }
    LoadFolderOrStoredSkin(nameMustExist);
}

void TqSkinManager::ReadInto(TqSkinSource& Source, const String& SkinPath, bool MustDrawFrame)
{
    auto model = std::make_unique<TqSkinModel>();
    model->Header.BISpace = FSkinData.BISpace;   // a stored skin does not give it
    Source.Manager = this;
    Source.SkinPath = SkinPath;
    Source.CommonSections = &FCommonSections;
    ReadSkin(Source, *model);
    // Every frame a program shows needs its close button: the big set's
    // (forms of bsSingle and bsSizeable, resizable system dialogs such as
    // the file dialogs) and the small set's (other forms, fixed system
    // dialogs such as the message boxes), each after the fall-back to the
    // other set (TitleButtonsFrom).
    String missing;
    if (MustDrawFrame && !CanDrawFrame(*model, missing, true, true))
        throw Exception("The skin cannot draw a window's frame: it lacks " + missing);
    // The check and radio glyphs, the combo box arrows and the group box
    // borders come from the master bitmap alone: without it a skin whose
    // frame and close buttons are pictures of their own would load with
    // those controls blank.
    if (MustDrawFrame && model->MasterBitmap->Empty())
        throw Exception("The skin cannot draw its controls: it lacks the master bitmap");
    ::ApplyHueOffset(*model, FHueOffset);
    ::ApplySaturation(*model, FSaturation);
    model->CacheCommonIndexes();
    TakeModel(std::move(model), SkinPath);
}

void TqSkinManager::TakeModel(std::unique_ptr<TqSkinModel> Model, const String& SkinPath)
{
    KeepLoadedModel();
    FModel = std::move(Model);
    ++FLoadNumber;
    const bool loaded = FSkinData.Loaded;
    FSkinData = FModel->Header;
    FSkinData.Loaded = loaded;
    FSkinData.SkinPath = SkinPath;
}

bool TqSkinManager::TKeptSkin::ReadFrom(TqStoredSkin& Skin, Integer Hue, Integer Sat) const
{
    return Stored == &Skin && HueOffset == Hue && Saturation == Sat &&
           static_cast<Int64>(Packed.size()) == Skin.Data.Size() &&
           std::memcmp(Packed.data(), Skin.Data.Memory(), Packed.size()) == 0;
}

TqSkinManager::TKeptSkin TqSkinManager::KeyOf(TqStoredSkin& Stored) const
{
    TKeptSkin key;
    key.Stored = &Stored;
    key.Packed.assign(static_cast<const char*>(Stored.Data.Memory()), static_cast<std::size_t>(Stored.Data.Size()));
    key.HueOffset = FHueOffset;
    key.Saturation = FSaturation;
    return key;
}

std::unique_ptr<TqSkinModel> TqSkinManager::TakeKeptModel(TqStoredSkin& Stored)
{
    if (FCommonSections.Count() != 0)
        return nullptr;
    for (auto kept = FKeptSkins.begin(); kept != FKeptSkins.end(); ++kept) {
        if (!kept->ReadFrom(Stored, FHueOffset, FSaturation))
            continue;
        std::unique_ptr<TqSkinModel> model = std::move(kept->Model);
        FKeptSkins.erase(kept);
        return model;
    }
    return nullptr;
}

void TqSkinManager::KeepLoadedModel()
{
    TKeptSkin loaded = std::move(FLoadedKey);
    FLoadedKey = TKeptSkin{};
    if (loaded.Stored == nullptr || !FModel)
        return;
    // A kept model of the same read is older: the loaded one stands for it.
    std::erase_if(FKeptSkins, [&](const TKeptSkin& Kept) {
        return Kept.Stored == loaded.Stored && Kept.Packed == loaded.Packed && Kept.HueOffset == loaded.HueOffset &&
               Kept.Saturation == loaded.Saturation;
    });
    // Room first: running out of memory then leaves the model where it is.
    FKeptSkins.reserve(FKeptSkins.size() + 1);
    loaded.Model = std::move(FModel);
    FKeptSkins.push_back(std::move(loaded));
    if (FKeptSkins.size() > MaxKeptSkins)
        FKeptSkins.erase(FKeptSkins.begin());
}

void TqSkinManager::SetHueOffset(Integer Value)
{
    if (Value == FHueOffset)
        return;
    FHueOffset = Value;
    ReadAgain();
}

void TqSkinManager::SetSaturation(Integer Value)
{
    if (Value == FSaturation)
        return;
    FSaturation = Value;
    ReadAgain();
}

void TqSkinManager::ReadAgain()
{
    if (!FSkinData.Loaded)
        return;
    // The skin in use is read again from where it was read: a stored skin
    // that took the place of a damaged file at start is read from the
    // stored data, not from that file. A read that fails keeps the loaded
    // skin; its error is reported as a skin's error is, once for the skin.
    // A packed file without the magic (one that replaced the packed skin)
    // gives the warning a first load of it gives, naming the file, also
    // once for the skin, not at every setting.
    String where;
    try {
        TFlagRaised changing(SkinChanging);
        switch (FLoadedFrom) {
        case TLoadedFrom::Nothing: return;
        case TLoadedFrom::PackedFile:
            where = FLibrary->PackedFileName(FSkinName);
            if (!FileExists(where))
                throw Exception("The skin cannot be found\r\n\r\nSkin: " + where);
            if (!HasPackMagic(where)) {
                FHooks->SkinWarningOnce(NotPackedText + String("\r\n\r\nSkin: ") + where);
                return;
            }
            LoadPackedSkin();
            break;
        case TLoadedFrom::Folder:
            if (!LoadFolderSkin(where))
                throw Exception("The skin cannot be found\r\n\r\nSkin: " + where);
            break;
        case TLoadedFrom::Stored: {
            int index = FLoadedStored;
            if (index >= FLibrary->InternalSkins().Count() || FLibrary->InternalSkins().Items(index)->Name != FSkinName)
                index = FLibrary->InternalSkins().IndexOfName(FSkinName);
            if (index < 0)
                throw Exception("The skin cannot be found");
            LoadStoredSkin(index);
            break;
        }
        }
    } catch (const ESkinWarned&) {
        return;
    } catch (const Exception& e) {
        FHooks->SkinErrorOnce(e.Message);
        return;
    }
    if (!IsLoading() && (ComponentState() & csReading) == 0)
        RepaintSkinnedForms();
}

void TqSkinManager::LoadPackedSkin()
{
    if (!FActive)
        return;
    TFlagRaised changing(SkinChanging);
    NamingTheSkin(FLibrary->PackedFileName(FSkinName), [this] {
        std::unique_ptr<TzqSkinConvertor> reader;
        LoadSkinPackFile(FLibrary->PackedFileName(FSkinName), reader, true);
        if (reader && reader->NotPacked())
            throw ESkinWarned("not a packed skin");
        TMemIniFile options;
        if (reader && reader->Options)
            ReadOptionsText(StreamText(*reader->Options), options);
        TqSkinSource source;
        source.Options = &options;
        source.Packed = reader.get();
        String dir;
        FLibrary->ResolveSkinDirectory(dir);
        ReadInto(source, dir + "\\", true);
    });
    FPackedSource = true;
    FLoadedFrom = TLoadedFrom::PackedFile;
}

bool TqSkinManager::LoadFolderSkin(String& Where)
{
    String dir;
    FLibrary->ResolveSkinDirectory(dir);
    Where = AddTrailingSeparator(dir) + FSkinName;
    const String folder = Where + "\\";
    if (!FileExists(folder + TqSkinLibrary::OptionsFileName))
        return false;
    NamingTheSkin(Where, [&] {
        TMemoryStream bytes;
        LoadBoundedFile(folder + TqSkinLibrary::OptionsFileName, MaxOptionsSize, "the options text", bytes);
        TMemIniFile options;
        ReadOptionsText(StreamText(bytes), options);
        TqSkinSource source;
        source.Options = &options;
        ReadInto(source, folder, true);
    });
    FPackedSource = false;
    FLoadedFrom = TLoadedFrom::Folder;
    return true;
}

void TqSkinManager::LoadFolderOrStoredSkin(bool NameMustExist)
{
    if (!FActive)
        return;
    TFlagRaised changing(SkinChanging);
    String where;
    if (LoadFolderSkin(where))
        return;
    int index = FLibrary->InternalSkins().IndexOfName(FSkinName);
    if (index < 0 && NameMustExist)
        throw Exception("The skin cannot be found\r\n\r\nSkin: " + where);
    if (index < 0) {
        if (FLibrary->InternalSkins().Count() == 0) {
            FActive = false;
            return;
        }
        index = 0;
    }
    LoadStoredSkin(index);
}

void TqSkinManager::LoadStoredSkin(int Index)
{
    if (Index >= FLibrary->InternalSkins().Count()) {
        FActive = false;
        return;
    }
    TqStoredSkin* stored = FLibrary->InternalSkins().Items(Index);
    FStoredTried = Index;
    FSkinName = stored->Name;
    if (stored->Data.Size() > 0) {
        if (std::unique_ptr<TqSkinModel> kept = TakeKeptModel(*stored)) {
            TakeModel(std::move(kept), String());
            FLoadedKey = KeyOf(*stored);
            FPackedSource = true;
            FLoadedFrom = TLoadedFrom::Stored;
            FLoadedStored = Index;
            return;
        }
    }
    TqSkinSource source;
    TMemIniFile options;
    std::unique_ptr<TzqSkinConvertor> reader;
    if (stored->Data.Size() > 0) {
        reader = std::make_unique<TzqSkinConvertor>();
        reader->SetSource(&stored->Data);
        reader->Unpack();
        reader->SetSource(nullptr);
        if (reader->NotPacked())
            throw ESkinWarned("not a packed skin");
        if (reader->Options)
            ReadOptionsText(StreamText(*reader->Options), options);
        source.Options = &options;
        source.Packed = reader.get();
    } else {
        source.Stored = stored;
    }
    ReadInto(source, String(), false);
    if (reader != nullptr && FCommonSections.Count() == 0)
        FLoadedKey = KeyOf(*stored);
    FPackedSource = reader != nullptr;
    FLoadedFrom = TLoadedFrom::Stored;
    FLoadedStored = Index;
}

void TqSkinManager::Broadcast(int SubCommand)
{
    TMessage message{SM_ZORVIKCMD, SkinCommandWParam(SubCommand), reinterpret_cast<LPARAM>(this), 0};
    BroadcastToAppForms(message);
}

bool TqSkinManager::FormsFreezable() const
{
    // While the manager loads nothing thaws the forms afterwards, so they
    // are not frozen then either.
    return !IsDesigning() && !IsLoading() && Application->MainForm != nullptr;
}

void TqSkinManager::ApplyLoadedSkin()
{
    // One freeze for the whole change: the forms take the new skin and are
    // refreshed without showing anything, and each paints once when thawed.
    const bool freeze = FormsFreezable();
    if (freeze)
        FreezeSkinnedForms(this);
    try {
        FSkinData.Loaded = false;
        if (FSkinableMenus)
            FSkinableMenus->SkinApplied();
        {
            // The model's common indexes were found as it was read (ReadInto).
            TFlagRaised applying(SkinApplying);
            Broadcast(scmSkinLoaded);
        }
        FSkinData.Loaded = true;
        if (IsDefault() && !FHooks->CreationHookInstalled())
            FHooks->InstallCreationHook();
    } catch (...) {
        // No form stays frozen (and so hidden) after a failed change.
        if (freeze)
            ThawSkinnedForms(this, false);
        throw;
    }
    RefreshForms(freeze);
}

void TqSkinManager::SetSkinnedPopups(bool Value)
{
    if (Value == FSkinnedPopups)
        return;
    FSkinnedPopups = Value;
    if (Value && FSkinableMenus && !IsDesigning())
        FSkinableMenus->UpdateActive();
}

void TqSkinManager::RepaintSkinnedForms()
{
    const bool freeze = FormsFreezable();
    if (freeze)
        FreezeSkinnedForms(this);
    RefreshForms(freeze);
}

void TqSkinManager::RefreshForms(bool Frozen)
{
    try {
        if (!IsDesigning())
            Broadcast(scmStopFade);
        Broadcast(scmRefresh);
    } catch (...) {
        if (Frozen)
            ThawSkinnedForms(this, false);
        throw;
    }
    if (Frozen)
        ThawSkinnedForms(this, true);
}

void TqSkinManager::RemoveSkinFromForms()
{
    TFlagRaised removing(SkinRemoving);
    FHooks->RemoveCreationHook();
    FSkinData.Loaded = false;
    Broadcast(scmSkinRemoved);
    auto empty = std::make_unique<TqSkinModel>();
    empty->Header = FModel->Header;   // the header keeps its values
    KeepLoadedModel();
    FModel = std::move(empty);
}

void TqSkinManager::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    if (Value) {
        SetSkinName(FSkinName);
        return;
    }
    if (!IsLoading())
        RemoveSkinFromForms();
    FModel->CacheCommonIndexes();
}

void TqSkinManager::SetIsDefault(bool Value)
{
    TqSkinManager* previous = DefaultSkinManager();
    if (!Value && previous != nullptr)
        return;   // a default manager cannot be demoted
    // The application window's hook goes with the default manager.
    if (previous != nullptr && previous != this)
        previous->Hooks().UnhookApplicationWindow();
    SetDefaultSkinManager(this);
    FHooks->HookApplicationWindow();
    if (FActive) {
        ApplyLoadedSkin();
        RepaintSkinnedForms();
    } else {
        RemoveSkinFromForms();
    }
}

void TqSkinManager::SetCommonSections(const TStrings* Value)
{
    FCommonSections.Clear();
    for (int i = 0; i < Value->Count(); ++i) {
        const String line = Value->Strings(i);
        FCommonSections.Add(line.empty() || line[0] == ';' ? line : RemoveChar(line, ' '));
    }
    SetSkinName(FSkinName);
}

String TqSkinManager::SkinInfo() const
{
    if (!FSkinData.Loaded)
        return "N/A";
    // The shortest text that reads back as the value, "." whatever the locale.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), FSkinData.Version);
    return String(buffer, result.ptr);
}

String TqSkinManager::SkinPlace() const
{
    if (FSkinData.SkinPath.empty())
        return FSkinName;
    return FPackedSource ? FLibrary->PackedFileName(FSkinName) : AddTrailingSeparator(SkinDirectory()) + FSkinName;
}

void TqSkinManager::CallCreationHookHandler(bool Install)
{
    if (CreationHookHandler)
        CreationHookHandler(this, Install);
}
