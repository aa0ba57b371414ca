/*
 * Hands a manager to the ManagerSkin hook, giving nullptr while it is unset.
 */
#include "skin/paint/qPaintedSkin.h"

const TqSkinModel* (*ManagerSkin)(TqSkinManager* Manager) = nullptr;

const TqSkinModel* PaintedSkin(TqSkinManager* Manager)
{
    return ManagerSkin ? ManagerSkin(Manager) : nullptr;
}
