#pragma once
// Painting a skinned control from its skin state: the whole cached image
// (background, border mask, corner images), the control's text in its
// section's colours, the corner repaint of the cache from the border
// mask over the parent's background, and the copy of the cache to a
// window's DC that leaves its children out. GUI thread only.

#include <vector>

#include "skin/behaviour/qCommonData.h"
#include "skin/paint/qSkinPaint.h"

// The whole skin image of a control into R of Bmp (Offset: R's place in
// the parent cache CI).
void PaintControlSection(TqCommonData* Data, const TCacheInfo& CI, bool FillCentre, bool UseParentCache, TBitmap* Bmp,
                         TPoint Offset, TRect R, int State);
// The control's text: its font, the section's contour and text colours
// (unless the font is custom), clipped to R.
void DrawControlText(TCanvas* Canvas, const String& Text, bool Enabled, bool Hot, TqCommonData* Data, UINT Flags,
                     TRect R);
// The same; the last argument is not used.
void DrawControlTextEx(TCanvas* Canvas, const String& Text, bool Enabled, bool Hot, TqCommonData* Data, UINT Flags,
                       TRect R, int Unused);

// Corner bits of PaintCorners.
enum : unsigned { pcTopLeft = 1, pcBottomLeft = 2, pcTopRight = 4, pcBottomRight = 8 };
// The chosen corners of the control's cache painted again from state N's
// frame of its BORDERSMASK, their transparent pixels showing the parent.
void PaintCorners(TqCommonData* Data, int N, unsigned Corners);
// All four, once per prepared cache and state.
void PaintAllCorners(TqCommonData* Data, int N);

// Copies Data's cache (from SrcRect's top-left) to DC inside ClipRect,
// leaving out the children of Control (their bounds shifted by the offsets).
void CopyCacheExceptChildren(TWinControl* Control, TqCommonData* Data, TRect SrcRect, int YOffset, int XOffset,
                             bool RepaintCorners, HDC DC, TRect ClipRect);
// The same over Children, the child windows of Wnd (ChildWindows).
void CopyCacheExceptChildWindows(HWND Wnd, const std::vector<HWND>& Children, TqCommonData* Data, TRect SrcRect,
                                 int YOffset, int XOffset, bool RepaintCorners, HDC DC, TRect ClipRect);
