#pragma once
// The skin painting reads for a manager: painting knows a manager only by
// the skin it supplies.

class TqSkinManager;
class TqSkinModel;

// The skin that painting for a manager reads: that manager's loaded skin,
// the default manager's for nullptr, nullptr while there is no manager. The
// skin manager sets it when it is made: painting knows a manager only by
// the skin it supplies.
extern const TqSkinModel* (*ManagerSkin)(TqSkinManager* Manager);
// The skin painted with for Manager (the default manager's for nullptr);
// nullptr while there is none.
const TqSkinModel* PaintedSkin(TqSkinManager* Manager);
