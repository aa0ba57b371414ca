#pragma once
// Gradient bands of a skin section painted into a bitmap rectangle (the
// bands and their parsing are the model's: qGradientData.h).

#include "framework/Bitmap.h"
#include "skin/model/qGradientData.h"

// Paints the bands into R of a 24- or 32-bit bitmap (R clipped to it);
// Offset is where the first band starts (callers pass 0).
void PaintGradient(TBitmap* Bmp, TRect R, const TqGradArray& Bands, int Offset);

// The colour's channels in pixel order.
void ColorToBGR(TColor Color, Byte& B, Byte& G, Byte& R);
