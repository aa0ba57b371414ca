/*
 * Keeps the ownership tree of components and their two-way free notifications. An owner lists its
 * components in FComponents and deletes them, last first, when it is destroyed, and each
 * component's FOwner points back. FreeNotification links two components so that whichever is
 * destroyed first tells the other through Notification(opRemove), which drops the link and passes
 * the news on to owned components. The loading and design flags spread down the tree, and the
 * first call of Destroying bumps the counter that ParentChainChanges reports.
 */
#include "framework/Component.h"

#include <algorithm>
#include <memory>

#include "framework/Exception.h"
#include "framework/ParentChain.h"
#include "framework/StrUtils.h"

namespace {

// GUI thread only, as are the components themselves.
unsigned long long ParentChainChangeCount = 0;

void EraseOne(std::vector<TComponent*>& list, TComponent* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Marks this component and every owned one as destroying before any observer or owned
    // component is told.
    Destroying();
    // Tell every component that observes this one, then free what it owns.
    while (!FFreeNotifies.empty()) {
        // The link is broken on both sides first, so the observer's Notification finds nothing
        // left to erase and cannot change this list.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        EraseOne(other->FFreeNotifies, this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

int TComponent::ComponentIndex() const
{
    if (FOwner == nullptr)
        return -1;
    const auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetName(const String& Value)
{
    if (Value == FName)
        return;
    // Names are compared without regard to case, and an empty name never clashes; a component may
    // rename itself to a case variant of its own name, because the match found is itself.
    if (!Value.empty() && FOwner != nullptr) {
        TComponent* other = FOwner->FindComponent(Value);
        if (other != nullptr && other != this)
            throw EComponentError("A component named " + Value + " already exists");
    }
    FName = Value;
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Detaches the component from any previous owner first, so at most one owner lists it.
    if (AComponent->FOwner != nullptr)
        AComponent->FOwner->RemoveComponent(AComponent);
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName) != nullptr)
        throw EComponentError("A component named " + AComponent->FName + " already exists");
    // The owner is told only after the link is made, and Notification passes opInsert on to each
    // of its other components.
    Insert(AComponent);
    Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // The owner and its other components hear opRemove while the component is still listed;
    // Notification skips the component itself.
    Notification(AComponent, TOperation::opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    EraseOne(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr || AComponent == this)
        return;
    // Duplicates are refused, so each pair is linked once, and always on both sides.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr)
        return;
    EraseOne(FFreeNotifies, AComponent);
    EraseOne(AComponent->FFreeNotifies, this);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        // The owned component's destructor removes it from this list.
        std::unique_ptr<TComponent> last(FComponents.back());
        // Remove sets FOwner to null before unique_ptr deletes the component at the end of the
        // pass, so its destructor does not call back into RemoveComponent.
        Remove(last.get());
    }
}

void TComponent::BeginLoading()
{
    FState |= csLoading;
    for (TComponent* c : FComponents)
        c->BeginLoading();
}

void TComponent::EndLoading()
{
    // Owned components finish loading, and run their Loaded, before their owner clears its own
    // flag and runs Loaded.
    for (TComponent* c : FComponents)
        c->EndLoading();
    FState &= ~static_cast<unsigned>(csLoading);
    Loaded();
}

void TComponent::SetDesigning(bool Value)
{
    if (Value)
        FState |= csDesigning;
    else
        FState &= ~static_cast<unsigned>(csDesigning);
    for (TComponent* c : FComponents)
        c->SetDesigning(Value);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // An opRemove drops any free-notification link with the component that is leaving.
    if (Operation == TOperation::opRemove)
        RemoveFreeNotification(AComponent);
    // Owned components may hold references to their siblings.
    for (TComponent* c : FComponents)
        if (c != AComponent)
            c->Notification(AComponent, Operation);
}

void TComponent::Loaded()
{
}

unsigned long long ParentChainChanges() { return ParentChainChangeCount; }

void ParentChainChanged() { ++ParentChainChangeCount; }

void TComponent::Destroying()
{
    // The counter moves only on the first call, so Destroying called again by each destructor
    // level counts once.
    if ((FState & csDestroying) == 0)
        ParentChainChanged();
    FState |= csDestroying;
    for (TComponent* c : FComponents)
        c->Destroying();
}
