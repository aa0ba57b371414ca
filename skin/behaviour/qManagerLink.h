#pragma once
// A skin manager as the units below it reach it. The skin state of a
// control, the message guard, the broadcasts, the animation settings and
// the manager's own hooks know a manager by pointer alone (TqSkinManager is
// only declared to them: its unit includes theirs) and ask it what they need
// through TqManagerLink, which the skin manager implements. ManagerLink
// gives a manager's link; the skin manager sets it when it is made, as it
// sets the skin that painting reads (ManagerSkin). The default manager is
// kept here, so that the units below know it too. GUI thread only.

#include <cstdint>
#include <memory>

#include "framework/Types.h"

class TComponent;
class TqHoverTracking;
class TqManagerHooks;
class TqMenuPainterLink;
class TqSkinManager;
class TqSkinModel;
struct TqSkinData;
class TzqAnimEffects;

class TqManagerLink {
public:
    // The manager as a component: whether it is designed or being freed,
    // and the sender of the errors it reports.
    virtual TComponent& AsComponent() = 0;

    // The loaded skin and its header.
    virtual const TqSkinModel& Skin() const = 0;
    virtual const TqSkinData& SkinData() const = 0;
    // The number of skins read so far (see TqSkinManager::LoadNumber).
    virtual std::uint64_t LoadNumber() const = 0;
    // Where the loaded skin was read from, as an error about it names it:
    // its packed file or its folder, or the skin's name when it was stored.
    virtual String SkinPlace() const = 0;
    // Expires when the manager is freed.
    virtual std::weak_ptr<const bool> LifeToken() const = 0;

    // Its parts and settings.
    virtual TqHoverTracking& Hover() const = 0;
    virtual TqManagerHooks& Hooks() const = 0;
    virtual TzqAnimEffects* AnimEffects() const = 0;
    virtual TqMenuPainterLink* SkinableMenus() const = 0;
    // Sets (Install) or removes the thread's creation hook for this
    // manager, through the handler the window skinning gives; nothing
    // without one.
    virtual void CallCreationHookHandler(bool Install) = 0;

protected:
    ~TqManagerLink() = default;
};

// The link of a manager; set by the skin manager when it is made (before
// that there is no manager to ask about).
extern TqManagerLink* (*ManagerLink)(TqSkinManager* Manager);
// The link of Manager; nullptr for nullptr.
inline TqManagerLink* LinkOf(TqSkinManager* Manager)
{
    return Manager != nullptr && ManagerLink != nullptr ? ManagerLink(Manager) : nullptr;
}

// The default manager: the first one made, or the one made the default
// since, until it is freed; nullptr while there is none. The skin manager
// alone sets it.
TqSkinManager* DefaultSkinManager();
void SetDefaultSkinManager(TqSkinManager* Manager);
