// A skin manager as the units below it reach it: the seam that gives a
// manager's link, and the default manager.

#include "skin/behaviour/qManagerLink.h"

TqManagerLink* (*ManagerLink)(TqSkinManager* Manager) = nullptr;

namespace {

TqSkinManager* TheDefaultManager = nullptr;

}   // namespace

TqSkinManager* DefaultSkinManager()
{
    return TheDefaultManager;
}

void SetDefaultSkinManager(TqSkinManager* Manager)
{
    TheDefaultManager = Manager;
}
