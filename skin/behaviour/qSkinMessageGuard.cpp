/*
 * Holds the innermost guarded frame; null outside any guarded skin handling.
 */
#include "skin/behaviour/qSkinMessageGuard.h"

skinguard::TFrame* skinguard::Current = nullptr;
