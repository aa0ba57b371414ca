/*
 * Copies form animation settings and keeps the buttons' event set in step with the default
 * manager, whose value becomes the process-wide ButtonEvents.
 */
#include "skin/behaviour/zqAnimEffects.h"

#include "skin/behaviour/qManagerLink.h"

TzqBtnEvents ButtonEvents = AllButtonEvents;

void TzqFormAnimation::Assign(const TPersistent* Source)
{
    if (const auto* other = dynamic_cast<const TzqFormAnimation*>(Source)) {
        Active = other->Active;
        Time = other->Time;
        return;
    }
    TPersistent::Assign(Source);
}

void TzqBtnEffects::SetEvents(TzqBtnEvents Value)
{
    if (Value != FEvents)
        FEvents = Value;
    // Only the default manager's buttons write the process-wide set; the value of any other
    // manager is only stored.
    if (Manager != nullptr && Manager == DefaultSkinManager())
        ButtonEvents = Value;
}

TzqAnimEffects::TzqAnimEffects()
    : FButtons(std::make_unique<TzqBtnEffects>()), FDialogShow(std::make_unique<TzqDialogShow>()),
      FFormShow(std::make_unique<TzqFormShow>()), FPageChange(std::make_unique<TzqPageChange>()),
      FSkinChanging(std::make_unique<TzqSkinChanging>())
{
}

TzqAnimEffects::~TzqAnimEffects() = default;

void TzqAnimEffects::SetManager(TqSkinManager* Value)
{
    // The buttons get the same manager, so that SetEvents can tell whether it is the default.
    FManager = Value;
    FButtons->Manager = Value;
}
