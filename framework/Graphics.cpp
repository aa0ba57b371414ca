/*
 * Turns the framework's colour, font, pen and brush settings into GDI objects and draws with them
 * through canvases. TFont, TPen and TBrush keep their settings as fields and make their GDI object
 * lazily, in SharedHandle, on first use; any change that alters the object drops it and fires
 * OnChange. Pens and solid brushes come from two small shared stores keyed by their look, so equal
 * settings reuse one object. TCanvas holds a device context and, before each drawing call, selects
 * the objects that call needs (Prepared), keeping shared pointers to them so they outlive their
 * selection. TPaintCanvas and TWindowCanvas supply and give back the device context for painting
 * and for drawing outside a paint.
 */
#include "framework/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Codepage.h"

// ---------------------------------------------------------------------------
// Colours and shared objects

COLORREF ColorToRGB(TColor Color)
{
    // A system colour carries its GetSysColor index in the low byte; any other colour keeps only
    // its low three bytes, whatever its top byte holds.
    const auto value = static_cast<unsigned>(Color);
    if (IsSystemColor(Color))
        return GetSysColor(static_cast<int>(value & 0xFFu));
    return value & 0x00FFFFFFu;
}

// Each of the three low bytes becomes a*Fraction + b*(1-Fraction), rounded and held to 0..255, and
// C1's top byte is kept. For example, a=200, b=100 and Fraction 0.25 give 125. Fraction 1 gives
// C1's channels and 0 gives C2's.
TColor MixColors(TColor C1, TColor C2, double Fraction)
{
    int out = static_cast<int>(static_cast<unsigned>(C1) & 0xFF000000u);
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (C1 >> shift) & 0xFF;
        const int b = (C2 >> shift) & 0xFF;
        out |= std::clamp(static_cast<int>(std::nearbyint((a - b) * Fraction + b)), 0, 255) << shift;
    }
    return out;
}

// A null object, the result of a failed create call, throws instead of being wrapped. The last
// holder of the result deletes the object.
TSharedGdiObject ShareGdiObject(HGDIOBJ Object, const char* What)
{
    if (Object == nullptr)
        throw EOutOfResources(String("Cannot create ") + What);
    return TSharedGdiObject(Object, [](void* O) { DeleteObject(O); });
}

// Stock objects are shared with a deleter that does nothing, so releasing them never deletes a
// system object.
TSharedGdiObject ShareStockObject(int Index)
{
    return TSharedGdiObject(GetStockObject(Index), [](void*) {});
}

namespace {

// Pens and solid brushes made recently, by their look: a painter that
// switches between a few colours for every cell of a paint reuses the same
// objects instead of making and deleting one per switch. The store keeps
// a bounded number; an object still held elsewhere lives on when it leaves.
class TGdiObjectStore {
public:
    // Make runs only on a miss, under the lock. A hit returns the stored object and leaves the
    // order unchanged, so the entry that leaves is the one stored first, not the one used least
    // recently.
    template <class TMake>
    TSharedGdiObject Get(unsigned long long Key, TMake Make)
    {
        std::lock_guard<std::mutex> lock(FLock);
        for (const auto& entry : FEntries)
            if (entry.first == Key)
                return entry.second;
        TSharedGdiObject object = Make();
        // The store is full at Capacity. The oldest entry goes, but any pen or brush still holding
        // that shared object keeps it alive.
        if (FEntries.size() >= Capacity)
            FEntries.erase(FEntries.begin());
        FEntries.emplace_back(Key, object);
        return object;
    }

private:
    // A lookup is a linear scan, so the store is kept small.
    static constexpr std::size_t Capacity = 32;
    std::mutex FLock;
    std::vector<std::pair<unsigned long long, TSharedGdiObject>> FEntries;
};

TGdiObjectStore& PenStore()
{
    static TGdiObjectStore store;
    return store;
}

TGdiObjectStore& BrushStore()
{
    static TGdiObjectStore store;
    return store;
}

} // namespace

// The memory DC keeps its own shared reference to the bitmap. The bitmap therefore stays alive
// while it is selected, whatever the caller does with its copy.
TMemoryDC::TMemoryDC(TSharedGdiObject Bitmap, HDC Like) : FBitmap(std::move(Bitmap)), FDC(CreateCompatibleDC(Like))
{
    if (FDC == nullptr)
        throw EOutOfResources("Cannot create a memory device context");
    // FOld is the DC's own bitmap. The destructor puts it back, so the borrowed bitmap is not
    // selected when the DC is deleted.
    FOld = SelectObject(FDC, FBitmap.get());
}

TMemoryDC::~TMemoryDC()
{
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
}

// Measured once per process from the screen DC and kept for every later call.
int ScreenPixelsPerInch()
{
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int v = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
        if (dc != nullptr)
            ReleaseDC(nullptr, dc);
        // A failed GetDC or a zero reading falls back to 96.
        return v > 0 ? v : 96;
    }();
    return ppi;
}

// ---------------------------------------------------------------------------
// Font faces

namespace {

// Returning 0 stops the enumeration at the first match, because the caller only needs to know that
// a match exists.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found)
{
    *reinterpret_cast<bool*>(Found) = true;
    return 0;   // one is enough
}

// Names longer than the buffer are cut to LF_FACESIZE - 1 characters. The face is always ended by
// a NUL.
void CopyFaceName(WCHAR (&Face)[LF_FACESIZE], const String& Name)
{
    const WideString w = StrToWide(Name);
    const std::size_t n = std::min<std::size_t>(w.size(), LF_FACESIZE - 1);
    std::wmemcpy(Face, w.data(), n);
    Face[n] = L'\0';
}

// Gives an empty string when the stock object's LOGFONTW cannot be read. DefaultFontName relies on
// that.
String StockFontFace(int Index)
{
    LOGFONTW lf{};
    if (GetObjectW(GetStockObject(Index), sizeof lf, &lf) == 0)
        return String();
    return WideToStr(lf.lfFaceName);
}

} // namespace

// The face goes into a LOGFONTW with DEFAULT_CHARSET so that a family in any charset counts. found
// stays false unless the callback runs at least once.
bool FontFamilyInstalled(const String& Name)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyFaceName(lf.lfFaceName, Name);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// Chosen once on first use and shared by every TFont the framework constructs.
const String& DefaultFontName()
{
    // Faces with Chinese glyphs: those of Chinese Windows first, then those
    // that fontconfig offers to Wine on Linux.
    static const String name = [] {
        // Each face is listed under both its English and its Chinese name, so a system that
        // enumerates either name finds it.
        for (const char* face : {"Microsoft YaHei", "微软雅黑", "SimSun", "宋体",
                                 "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC"}) {
            if (FontFamilyInstalled(face))
                return String(face);
        }
        // When none of the listed faces is installed, the face of the stock GUI font is used, and
        // "SimSun" is used only if that face cannot be read.
        const String gui = StockFontFace(DEFAULT_GUI_FONT);
        return gui.empty() ? String("SimSun") : gui;
    }();
    return name;
}

// ---------------------------------------------------------------------------
// TFont

TFont::TFont()
    : FName(DefaultFontName()), FHeight(-MulDiv(9, ScreenPixelsPerInch(), 72))
{
}

TFont::~TFont() = default;

// A source that is not a TFont goes to TPersistent::Assign. Every field except the colour helps
// decide whether the HFONT must change.
void TFont::Assign(const TPersistent* Source)
{
    const auto* f = dynamic_cast<const TFont*>(Source);
    if (f == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Controls copy their font into the canvas for every paint: an equal
    // font keeps its handle and fires nothing.
    const bool sameHandle = FName == f->FName && FHeight == f->FHeight && FStyle == f->FStyle &&
                            FCharset == f->FCharset && FPitch == f->FPitch && FQuality == f->FQuality &&
                            FOrientation == f->FOrientation;
    // A font that is already equal returns before any field is written, so no OnChange fires.
    if (sameHandle && FColor == f->FColor)
        return;
    FName = f->FName;
    FHeight = f->FHeight;
    FStyle = f->FStyle;
    FColor = f->FColor;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    FQuality = f->FQuality;
    FOrientation = f->FOrientation;
    // Changed(!sameHandle) drops our own HFONT only when the font's look changed. A colour-only
    // change keeps the handle but still fires OnChange.
    Changed(!sameHandle);
    // A copy draws with the source's font object: a canvas that takes a
    // control's fonts in turn for every cell selects the same few objects
    // instead of making a new one at each change.
    if (!sameHandle)
        FHandle = f->SharedHandle();
}

// A dropped handle is made again only when SharedHandle is next called, so a chain of setter calls
// creates just one font.
void TFont::Changed(bool HandleChanged)
{
    if (HandleChanged)
        FHandle.reset();
    if (OnChange)
        OnChange(this);
}

// An empty name is ignored, so the font always has a face to pass to LogFont.
void TFont::SetName(const String& Value)
{
    if (Value == FName || Value.empty())
        return;
    FName = Value;
    Changed(true);
}

// FHeight is stored as a negative character height in pixels. At 96 pixels per inch, a height of
// -12 gives -MulDiv(-12, 72, 96) = 9 points, and SetSize(9) gives back -MulDiv(9, 96, 72) = -12.
int TFont::Size() const { return -MulDiv(FHeight, 72, ScreenPixelsPerInch()); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, ScreenPixelsPerInch(), 72)); }

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed(true);
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed(true);
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed(false);   // the colour is the canvas's text colour, not part of the HFONT
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed(true);
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch)
        return;
    FPitch = Value;
    Changed(true);
}

void TFont::SetQuality(TFontQuality Value)
{
    if (Value == FQuality)
        return;
    FQuality = Value;
    Changed(true);
}

void TFont::SetOrientation(int Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    Changed(true);
}

// The quality and pitch tables are indexed by the enum value, so they follow the order of
// TFontQuality and TFontPitch.
LOGFONTW TFont::LogFont() const
{
    static constexpr std::array<BYTE, 6> qualities = {
        DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY,
        NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY};
    static constexpr std::array<BYTE, 3> pitches = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH};

    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    // The whole text line and each character are both turned by FOrientation, which is given in
    // tenths of a degree as LOGFONT uses them.
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
    lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = qualities[static_cast<std::size_t>(FQuality)];
    lf.lfPitchAndFamily = pitches[static_cast<std::size_t>(FPitch)] | FF_DONTCARE;
    CopyFaceName(lf.lfFaceName, FName);
    return lf;
}

// The object is shared: copies made by Assign hold the same pointer, so dropping it here with
// reset leaves theirs alive.
const TSharedGdiObject& TFont::SharedHandle() const
{
    if (!FHandle) {
        const LOGFONTW lf = LogFont();
        FHandle = ShareGdiObject(CreateFontIndirectW(&lf), "a font");
    }
    return FHandle;
}

HFONT TFont::Handle() const { return static_cast<HFONT>(SharedHandle().get()); }

// The fields are read back from the HFONT's LOGFONTW. A null handle, or one GetObjectW cannot
// read, throws.
void TFont::SetHandle(HFONT Font)
{
    LOGFONTW lf{};
    if (Font == nullptr || GetObjectW(Font, sizeof lf, &lf) == 0)
        throw EInvalidGraphic("Not a font handle");
    FName = WideToStr(lf.lfFaceName);
    FHeight = lf.lfHeight;
    FStyle = TFontStyles();
    // Any weight of FW_BOLD (700) or more reads as bold, and any lighter weight reads as normal.
    if (lf.lfWeight >= FW_BOLD)
        FStyle.Include(TFontStyle::fsBold);
    if (lf.lfItalic)
        FStyle.Include(TFontStyle::fsItalic);
    if (lf.lfUnderline)
        FStyle.Include(TFontStyle::fsUnderline);
    if (lf.lfStrikeOut)
        FStyle.Include(TFontStyle::fsStrikeOut);
    FCharset = lf.lfCharSet;
    // Only the pitch bits (the low two) are read; the family bits are dropped.
    switch (lf.lfPitchAndFamily & 3) {
    case VARIABLE_PITCH: FPitch = TFontPitch::fpVariable; break;
    case FIXED_PITCH: FPitch = TFontPitch::fpFixed; break;
    default: FPitch = TFontPitch::fpDefault; break;
    }
    switch (lf.lfQuality) {
    case DRAFT_QUALITY: FQuality = TFontQuality::fqDraft; break;
    case PROOF_QUALITY: FQuality = TFontQuality::fqProof; break;
    case NONANTIALIASED_QUALITY: FQuality = TFontQuality::fqNonAntialiased; break;
    case ANTIALIASED_QUALITY: FQuality = TFontQuality::fqAntialiased; break;
    case CLEARTYPE_QUALITY: FQuality = TFontQuality::fqClearType; break;
    default: FQuality = TFontQuality::fqDefault; break;
    }
    FOrientation = lf.lfEscapement;
    // The given HFONT is not kept. Changed(true) drops the handle, and the next SharedHandle makes
    // a new font from the fields just read.
    Changed(true);
}

// ---------------------------------------------------------------------------
// TPen

void TPen::Assign(const TPersistent* Source)
{
    const auto* p = dynamic_cast<const TPen*>(Source);
    if (p == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The mode is not part of the HPEN, because Prepared sets it on the DC with SetROP2. A
    // mode-only change therefore keeps the handle.
    const bool sameHandle = FColor == p->FColor && FWidth == p->FWidth && FStyle == p->FStyle;
    if (sameHandle && FMode == p->FMode)
        return;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed(!sameHandle);
}

void TPen::Changed(bool HandleChanged)
{
    if (HandleChanged)
        FHandle.reset();
    if (OnChange)
        OnChange(this);
}

void TPen::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed(true);
}

void TPen::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    Changed(true);
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed(true);
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    Changed(false);
}

// The styles table follows the TPenStyle order.
const TSharedGdiObject& TPen::SharedHandle() const
{
    static constexpr std::array<int, 7> styles = {
        PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    if (!FHandle) {
        // psClear uses the stock NULL_PEN and bypasses the store.
        if (FStyle == TPenStyle::psClear) {
            FHandle = ShareStockObject(NULL_PEN);
        } else {
            const COLORREF rgb = ColorToRGB(FColor);
            const int style = styles[static_cast<std::size_t>(FStyle)];
            // The key packs the width into the high 32 bits, the Win32 style into bits 24 to 31
            // and the RGB into the low 24 bits. For example, width 1 with PS_DASH (1) and red
            // 0x0000FF gives 0x1010000FF. Equal keys share one HPEN.
            const unsigned long long key = (static_cast<unsigned long long>(static_cast<unsigned>(FWidth)) << 32) |
                                           (static_cast<unsigned long long>(style) << 24) | rgb;
            FHandle = PenStore().Get(key, [&] { return ShareGdiObject(CreatePen(style, FWidth, rgb), "a pen"); });
        }
    }
    return FHandle;
}

HPEN TPen::Handle() const { return static_cast<HPEN>(SharedHandle().get()); }

// ---------------------------------------------------------------------------
// TBrush

void TBrush::Assign(const TPersistent* Source)
{
    const auto* b = dynamic_cast<const TBrush*>(Source);
    if (b == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (FColor == b->FColor && FStyle == b->FStyle && FBitmap == b->FBitmap)
        return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->FBitmap;
    Changed();
}

void TBrush::Changed()
{
    FHandle.reset();
    if (OnChange)
        OnChange(this);
}

void TBrush::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TBrush::SetBitmap(TBitmap* Value)
{
    if (Value == FBitmap)
        return;
    FBitmap = Value;
    Changed();
}

// A non-empty pattern bitmap wins over any style. A clear brush uses the stock NULL_BRUSH. Solid
// brushes are shared through BrushStore, keyed by their RGB alone. The remaining styles index the
// hatches table from the third enum value onward, and each one makes its own brush.
const TSharedGdiObject& TBrush::SharedHandle() const
{
    static constexpr std::array<int, 6> hatches = {
        HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    if (!FHandle) {
        const COLORREF rgb = ColorToRGB(FColor);
        if (FBitmap != nullptr && !FBitmap->Empty())
            FHandle = ShareGdiObject(CreatePatternBrush(FBitmap->Handle()), "a pattern brush");
        else if (FStyle == TBrushStyle::bsClear)
            FHandle = ShareStockObject(NULL_BRUSH);
        else if (FStyle == TBrushStyle::bsSolid)
            FHandle = BrushStore().Get(rgb, [&] { return ShareGdiObject(CreateSolidBrush(rgb), "a brush"); });
        else
            FHandle = ShareGdiObject(
                CreateHatchBrush(hatches[static_cast<std::size_t>(FStyle) - 2], rgb), "a hatch brush");
    }
    return FHandle;
}

HBRUSH TBrush::Handle() const { return static_cast<HBRUSH>(SharedHandle().get()); }

// ---------------------------------------------------------------------------
// TCanvas

namespace {

// The table follows the TPenMode order, and each mode maps to its R2_ code for SetROP2.
int Rop2Of(TPenMode Mode)
{
    static constexpr std::array<int, 16> rops = {
        R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
        R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN,
        R2_XORPEN, R2_NOTXORPEN};
    return rops[static_cast<std::size_t>(Mode)];
}

int Length(const WideString& Text) { return static_cast<int>(Text.size()); }

} // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
}

// FreeHandle runs here with this class's DestroyHandle, which does nothing. A derived canvas that
// must give its DC back therefore calls FreeHandle in its own destructor.
TCanvas::~TCanvas() { FreeHandle(); }

// The DC is got lazily. The base CreateHandle throws, so a plain TCanvas needs SetHandle before it
// can draw.
HDC TCanvas::Handle()
{
    if (FHandle == nullptr)
        CreateHandle();
    return FHandle;
}

// A DC given here is attached as not owned: FreeHandle restores its state but never calls
// DestroyHandle on it.
void TCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle)
        return;
    FreeHandle();
    if (Value != nullptr)
        AttachHandle(Value, false);
}

void TCanvas::CreateHandle()
{
    throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::DestroyHandle(HDC) {}

// SaveDC records the DC's state, including its selected objects, so that FreeHandle can return the
// DC exactly as it came.
void TCanvas::AttachHandle(HDC DC, bool Owned)
{
    FHandle = DC;
    FOwnsHandle = Owned;
    FSavedState = SaveDC(DC);
}

// Our objects are first taken out of the DC, either by RestoreDC or by Deselect. Only after that
// are the shared pointers released, so no object is deleted while it is still selected.
void TCanvas::FreeHandle()
{
    if (FHandle == nullptr)
        return;
    HDC dc = FHandle;
    // RestoreDC selects the DC's own objects again; only then may ours go.
    if (FSavedState != 0)
        RestoreDC(dc, FSavedState);
    else
        Deselect();
    FSelectedFont.reset();
    FSelectedPen.reset();
    FSelectedBrush.reset();
    FHandle = nullptr;
    FSavedState = 0;
    // All fields are cleared before DestroyHandle runs, so an owned DC is given back only once,
    // even if a later call arrives.
    const bool owned = FOwnsHandle;
    FOwnsHandle = false;
    if (owned)
        DestroyHandle(dc);
}

// Stock objects are selected in place of ours, but only for the kinds that are currently held.
void TCanvas::Deselect()
{
    if (FHandle == nullptr)
        return;
    if (FSelectedFont)
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    if (FSelectedPen)
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FSelectedBrush)
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
}

// The DC now holds stock objects and the held pointers are empty. The next Prepared therefore
// selects the current font, pen and brush again, even if they are unchanged.
void TCanvas::Refresh()
{
    Deselect();
    FSelectedFont.reset();
    FSelectedPen.reset();
    FSelectedBrush.reset();
}

// Equal shared pointers mean the object is already selected, so the SelectObject call is skipped.
void TCanvas::SelectShared(const TSharedGdiObject& Object, TSharedGdiObject& Selected)
{
    if (Object == Selected)
        return;
    SelectObject(FHandle, Object.get());
    Selected = Object;   // the object selected before is let go only now, deselected
}

// Needs is a mask of rqFont, rqPen and rqBrush. Only the objects a drawing call uses are selected,
// along with the DC state that goes with each: the text colour, the ROP2 mode, and the background
// colour and mode.
HDC TCanvas::Prepared(unsigned Needs)
{
    HDC dc = Handle();
    if (Needs & rqFont) {
        SelectShared(FFont->SharedHandle(), FSelectedFont);
        SetTextColor(dc, ColorToRGB(FFont->Color()));
    }
    if (Needs & rqPen) {
        SelectShared(FPen->SharedHandle(), FSelectedPen);
        SetROP2(dc, Rop2Of(FPen->Mode()));
    }
    if (Needs & rqBrush) {
        SelectShared(FBrush->SharedHandle(), FSelectedBrush);
        // Text is drawn over the brush colour only with a solid brush; a
        // hatch brush leaves its gaps alone.
        SetBkColor(dc, ColorToRGB(FBrush->Color()));
        SetBkMode(dc, SolidBrush() ? OPAQUE : TRANSPARENT);
    }
    return dc;
}

// A brush counts as solid only when it has the bsSolid style and no pattern bitmap, whatever
// colour it has.
bool TCanvas::SolidBrush() const
{
    return FBrush->Style() == TBrushStyle::bsSolid && FBrush->Bitmap() == nullptr;
}

TPoint TCanvas::PenPos()
{
    TPoint p{};
    GetCurrentPositionEx(Handle(), &p);
    return p;
}

void TCanvas::MoveTo(int X, int Y) { MoveToEx(Handle(), X, Y, nullptr); }

// Lines use only the pen. Shapes below also ask for the brush, which fills their inside.
void TCanvas::LineTo(int X, int Y) { ::LineTo(Prepared(rqPen), X, Y); }

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    ::Rectangle(Prepared(rqPen | rqBrush), X1, Y1, X2, Y2);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    ::Ellipse(Prepared(rqPen | rqBrush), X1, Y1, X2, Y2);
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    ::RoundRect(Prepared(rqPen | rqBrush), X1, Y1, X2, Y2, X3, Y3);
}

void TCanvas::Polygon(std::span<const TPoint> Points)
{
    if (!Points.empty())
        ::Polygon(Prepared(rqPen | rqBrush), Points.data(), static_cast<int>(Points.size()));
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    if (!Points.empty())
        ::Polyline(Prepared(rqPen), Points.data(), static_cast<int>(Points.size()));
}

// FillRect and FrameRect take the brush handle directly. Prepared still selects the brush so the
// canvas keeps track of it.
void TCanvas::FillRect(const TRect& R) { ::FillRect(Prepared(rqBrush), &R, FBrush->Handle()); }

void TCanvas::FrameRect(const TRect& R) { ::FrameRect(Prepared(rqBrush), &R, FBrush->Handle()); }

void TCanvas::DrawFocusRect(const TRect& R) { ::DrawFocusRect(Handle(), &R); }

void TCanvas::TextOut(int X, int Y, const String& Text) { TextOut(X, Y, StrToWide(Text)); }

void TCanvas::TextOut(int X, int Y, const WideString& Text)
{
    TextOutW(Prepared(rqFont | rqBrush), X, Y, Text.data(), Length(Text));
}

// The text is clipped to R. With a solid brush, R is also filled with the brush colour; otherwise
// only the glyphs are drawn.
void TCanvas::TextRect(const TRect& R, int X, int Y, const String& Text)
{
    const WideString w = StrToWide(Text);
    HDC dc = Prepared(rqFont | rqBrush);
    UINT options = ETO_CLIPPED;
    if (SolidBrush())
        options |= ETO_OPAQUE;
    ExtTextOutW(dc, X, Y, options, &R, w.data(), static_cast<UINT>(w.size()), nullptr);
}

TSize TCanvas::TextExtent(const String& Text) { return TextExtent(StrToWide(Text)); }

TSize TCanvas::TextExtent(const WideString& Text)
{
    TSize size{};
    GetTextExtentPoint32W(Prepared(rqFont), Text.data(), Length(Text), &size);
    return size;
}

int TCanvas::DrawTextRect(const String& Text, TRect& R, UINT Format)
{
    return DrawTextRect(StrToWide(Text), R, Format);
}

int TCanvas::DrawTextRect(const WideString& Text, TRect& R, UINT Format)
{
    // DrawTextW may write into the text with DT_MODIFYSTRING; the caller's
    // text is const, so that flag is dropped.
    WideString buffer = Text;
    return DrawTextW(Prepared(rqFont | rqBrush), buffer.data(), Length(buffer), &R, Format & ~UINT(DT_MODIFYSTRING));
}

// The bitmap is drawn at its own size, by passing StretchDraw a rectangle with the bitmap's width
// and height at X, Y.
void TCanvas::Draw(int X, int Y, TBitmap* Graphic)
{
    if (Graphic != nullptr && !Graphic->Empty())
        StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

// A null or empty bitmap draws nothing.
void TCanvas::StretchDraw(const TRect& R, TBitmap* Graphic)
{
    if (Graphic == nullptr || Graphic->Empty())
        return;
    HDC dc = Handle();
    const int w = Graphic->Width();
    const int h = Graphic->Height();
    // COLORONCOLOR drops the rows and columns it removes instead of blending them, so the colours
    // are kept as they are.
    SetStretchBltMode(dc, COLORONCOLOR);
    // An opaque bitmap is copied in a single StretchBlt with the canvas's FCopyMode. Only
    // transparent bitmaps take the three-step path below.
    if (!Graphic->Transparent()) {
        StretchBlt(dc, R.left, R.top, RectWidth(R), RectHeight(R), Graphic->Canvas()->Handle(), 0, 0, w, h,
                   FCopyMode);
        return;
    }
    // The mask is 1 where the picture has its transparent colour; then
    // dest ^= pic, dest &= mask, dest ^= pic leaves the destination where the
    // mask is 1 and gives the picture elsewhere.
    TMemoryDC mask(Graphic->CreateMask(Graphic->TransparentColor()), dc);
    // A monochrome source draws its 1 bits in the background colour and its
    // 0 bits in the text colour.
    HDC src = Graphic->Canvas()->Handle();
    // With white as the background and black as the text colour, the mask's 1 bits become all ones
    // and its 0 bits become zero. Where the mask is 1: D^P, then &1 gives D^P, then ^P gives D.
    // Where it is 0: D^P, then &0 gives 0, then ^P gives P.
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    StretchBlt(dc, R.left, R.top, RectWidth(R), RectHeight(R), src, 0, 0, w, h, SRCINVERT);
    StretchBlt(dc, R.left, R.top, RectWidth(R), RectHeight(R), mask.Handle(), 0, 0, w, h, SRCAND);
    StretchBlt(dc, R.left, R.top, RectWidth(R), RectHeight(R), src, 0, 0, w, h, SRCINVERT);
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
}

// The source rectangle is stretched to the destination rectangle's size with FCopyMode. Both
// canvases must be able to give a handle.
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Source, const TRect& SourceRect)
{
    HDC dc = Handle();
    HDC src = Source->Handle();
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, Dest.left, Dest.top, RectWidth(Dest), RectHeight(Dest),
               src, SourceRect.left, SourceRect.top, RectWidth(SourceRect), RectHeight(SourceRect), FCopyMode);
}

// The COLORREF that GetPixel returns is passed on as a TColor unchanged.
TColor TCanvas::Pixels(int X, int Y) { return static_cast<TColor>(GetPixel(Handle(), X, Y)); }

void TCanvas::SetPixels(int X, int Y, TColor Value) { SetPixel(Handle(), X, Y, ColorToRGB(Value)); }

// Right-to-left layout is set only when Mirror is asked for, the DC is not null and the DC is not
// already mirrored. The destructor restores the old layout only if this object changed it.
TDCMirror::TDCMirror(HDC DC, bool Mirror) : FDC(DC)
{
    if (!Mirror || DC == nullptr)
        return;
    FLayout = GetLayout(DC);
    // A DC that is already right-to-left is left alone, so nesting two mirrors never flips it
    // back.
    if (FLayout == GDI_ERROR || (FLayout & LAYOUT_RTL) != 0)
        return;
    FMirrored = SetLayout(DC, FLayout | LAYOUT_RTL) != GDI_ERROR;
}

TDCMirror::~TDCMirror()
{
    if (FMirrored)
        SetLayout(FDC, FLayout);
}

// On a right-to-left DC this sets LAYOUT_BITMAPORIENTATIONPRESERVED so that bitmaps blitted into
// it are not flipped. The old layout comes back in the destructor.
TDCBitmapOrientation::TDCBitmapOrientation(HDC DC) : FDC(DC)
{
    if (DC == nullptr)
        return;
    FLayout = GetLayout(DC);
    // Nothing changes on a left-to-right DC, or on one whose bitmap orientation is already
    // preserved.
    if (FLayout == GDI_ERROR || (FLayout & LAYOUT_RTL) == 0 || (FLayout & LAYOUT_BITMAPORIENTATIONPRESERVED) != 0)
        return;
    FChanged = SetLayout(DC, FLayout | LAYOUT_BITMAPORIENTATIONPRESERVED) != GDI_ERROR;
}

TDCBitmapOrientation::~TDCBitmapOrientation()
{
    if (FChanged)
        SetLayout(FDC, FLayout);
}

// The box is in logical units and bounds the area that drawing can currently reach.
TRect TCanvas::ClipRect()
{
    TRect r{};
    GetClipBox(Handle(), &r);
    return r;
}

// ---------------------------------------------------------------------------
// TPaintCanvas, TWindowCanvas

TPaintCanvas::TPaintCanvas(HWND Wnd) : FWnd(Wnd)
{
    // The DC comes from BeginPaint at construction and is attached as owned, so freeing the canvas
    // ends the paint.
    HDC dc = BeginPaint(Wnd, &FPaint);
    if (dc == nullptr)
        throw EOutOfResources("BeginPaint failed");
    AttachHandle(dc, true);
}

// This destructor calls FreeHandle itself, so that this class's DestroyHandle (EndPaint) runs;
// from ~TCanvas the base version would run instead.
TPaintCanvas::~TPaintCanvas() { FreeHandle(); }

void TPaintCanvas::CreateHandle()
{
    throw EInvalidOperation("The painting of this canvas has ended");
}

// EndPaint uses the PAINTSTRUCT filled in by BeginPaint, so it is kept in FPaint until now.
void TPaintCanvas::DestroyHandle(HDC) { EndPaint(FWnd, &FPaint); }

TWindowCanvas::TWindowCanvas(HWND Wnd) : FWnd(Wnd) {}

TWindowCanvas::~TWindowCanvas() { FreeHandle(); }

// The window DC is got only on first use, through Handle, and given back with ReleaseDC when
// FreeHandle runs.
void TWindowCanvas::CreateHandle()
{
    HDC dc = GetDC(FWnd);
    if (dc == nullptr)
        throw EOutOfResources("GetDC failed");
    AttachHandle(dc, true);
}

void TWindowCanvas::DestroyHandle(HDC DC) { ReleaseDC(FWnd, DC); }

// Each ODS_ flag set in ItemState adds its matching state bit. Flags not in the table are dropped,
// and 0 gives an empty state.
TOwnerDrawState OwnerDrawStateOf(UINT ItemState)
{
    static const std::pair<UINT, TOwnerDrawState> map[] = {
        {ODS_SELECTED, odSelected}, {ODS_GRAYED, odGrayed},     {ODS_DISABLED, odDisabled},
        {ODS_CHECKED, odChecked},   {ODS_FOCUS, odFocused},     {ODS_DEFAULT, odDefault},
        {ODS_HOTLIGHT, odHotLight}, {ODS_INACTIVE, odInactive}, {ODS_NOACCEL, odNoAccel},
        {ODS_NOFOCUSRECT, odNoFocusRect}, {ODS_COMBOBOXEDIT, odComboBoxEdit}};
    TOwnerDrawState state = 0;
    for (const auto& [flag, od] : map)
        if ((ItemState & flag) != 0)
            state |= od;
    return state;
}
