/*
 * Drives the fade of a skinned control. FadeOrRepaint chooses between a fade and a plain repaint.
 * StartFade keeps the control's cache as the start image through AttachFadeTimer, asks the control
 * to rebuild its cache for the new state, and then enables the timer. Each tick blends a copy of
 * the start image toward the rebuilt cache and draws it on the window. A busy depth, raised around
 * every tick and step, turns StopFade into a posted hand-back so that the timer is never freed
 * under itself.
 */
#include "skin/toolcontrols/qFadeTimer.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Exception.h"
#include "framework/SavedDC.h"
#include "skin/behaviour/zqAnimEffects.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/behaviour/qSkinManager.h"

namespace {

const TqGeneralData* SectionOf(const TqCommonData* Data)
{
    TqSkinManager* manager = Data != nullptr ? Data->SkinManager() : nullptr;
    // The skin index is checked before the sections vector is indexed, so an unskinned or stale
    // index yields no section.
    if (manager == nullptr || !manager->IsValidSkinIndex(Data->SkinIndex))
        return nullptr;
    return &manager->Skin().Sections[static_cast<std::size_t>(Data->SkinIndex)];
}

bool SectionFades(const TqCommonData* Data)
{
    const TqGeneralData* section = SectionOf(Data);
    return section != nullptr && section->FadingEnabled;
}

int SectionIterations(const TqCommonData* Data)
{
    const TqGeneralData* section = SectionOf(Data);
    // A section that is missing gives 0 iterations. The fade then ends on its first tick, because
    // FadeFinished sees CurrentStep 1 > StepCount 0.
    return section != nullptr ? section->FadingIterations : 0;
}

LRESULT SendSkinCommandTo(TControl* Control, int SubCommand, LPARAM LParam = 0)
{
    return Control->Perform(SM_ZORVIKCMD, SkinCommandWParam(SubCommand), LParam);
}

// Row access to a 24- or 32-bit bitmap for the masked copy.
struct TPixelRows {
    explicit TPixelRows(TBitmap* Bmp)
        : Rows(Bmp->Rows()), Bytes(Bmp->BytesPerPixel()), Width(Bmp->Width()), Height(Bmp->Height())
    {
    }
    Byte* At(int X, int Y) const { return Rows[Y] + X * Bytes; }
    TBitmapRows Rows;
    int Bytes;
    int Width;
    int Height;
};

// Only the first three bytes of a pixel are compared, which works for both 24- and 32-bit rows.
bool IsKeyPixel(const Byte* P) { return P[0] == 0xFF && P[1] == 0x00 && P[2] == 0xFF; }

// Marks a timer busy while its tick or a step runs; nests.
struct TBusyScope {
    int& Depth;
    explicit TBusyScope(int& D) : Depth(D) { ++Depth; }
    ~TBusyScope() { --Depth; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

}   // namespace

TqFadeTimer::TqFadeTimer(TComponent* AOwner) : TTimer(AOwner)
{
    // The timer is created disabled, and only SetFadeDirection with a nonzero value starts it.
    SetEnabled(false);
}

TqFadeTimer::~TqFadeTimer() = default;

void TqFadeTimer::SetFadeDirection(Byte Value)
{
    FFadeDirection = Value;
    // A new fade may post its own hand-back even if an earlier one was already posted for this
    // timer.
    if (Value != 0)
        FHandBackPosted = false;
    if (CurrentStep < 0)
        CurrentStep = 1;
    SetEnabled(Value != 0);
}

TControl* TqFadeTimer::OwnerControl() const
{
    return FadeOwner != nullptr ? FadeOwner->OwnerControl : nullptr;
}

void TqFadeTimer::HandBack()
{
    SetFadeDirection(0);
    // Repeated stops before the message arrives post nothing more. A control without a window
    // handle gets no message, and the timer just stays disabled.
    if (FHandBackPosted)
        return;
    auto* windowed = dynamic_cast<TWinControl*>(OwnerControl());
    if (windowed == nullptr || !windowed->HandleAllocated())
        return;
    const WPARAM handBack = SkinCommandWParam(scmStopFade, FadeHandBackFlag);
    FHandBackPosted = PostMessageW(windowed->Handle(), SM_ZORVIKCMD, handBack, reinterpret_cast<LPARAM>(this)) != 0;
}

bool TqFadeTimer::FadeFinished()
{
    TControl* owner = OwnerControl();
    // When the owner is gone or the application is ending, there is no one to post to, so the
    // timer is only disabled.
    if (owner == nullptr || owner->IsDestroying() || Application == nullptr || Application->Terminated()) {
        SetFadeDirection(0);
        return true;
    }
    // For example, with StepCount 10, frames 1 through 10 are drawn, and the tick that finds
    // CurrentStep 11 hands the timer back.
    if (CurrentStep > StepCount || CurrentStep < 0) {
        HandBack();
        return true;
    }
    return false;
}

void TqFadeTimer::Timer()
{
    if (IsDestroying() || !Enabled())
        return;
    const TBusyScope busy(FBusy);
    try {
        if (FadeFinished())
            return;
        if (FFadeDirection == 1 || FFadeDirection == 2)
            FadeStep();
    } catch (const Exception& e) {
        // Stopped before anything is shown: a box's own message loop would
        // otherwise run the next ticks into more boxes. The control shows
        // the message once the timer is freed.
        FFailedStepMessage = e.Message;
        // The exception is swallowed after its message is kept, and HandedBack on the control
        // reports it later.
        HandBack();
    } catch (...) {
        HandBack();
        // Any other exception still disables the timer and posts the hand-back before it
        // propagates.
        throw;
    }
}

void TqFadeTimer::FadeStep()
{
    TControl* owner = OwnerControl();
    if (owner == nullptr || owner->IsDestroying() || StepCount == 0)
        return;
    // Also when the control runs a step itself (on focus): what the frame
    // sets off may stop the fade, never free the timer under this step.
    const TBusyScope busy(FBusy);
    auto* windowed = dynamic_cast<TWinControl*>(owner);
    // A disabled or hidden control ends its fade here and shows its look
    // from a fresh cache.
    if (!owner->EffectivelyEnabled() || !owner->Visible() ||
        (windowed != nullptr && windowed->HandleAllocated() && !IsWindowVisible(windowed->Handle()))) {
        // Setting StepCount to 0 makes any later tick end the fade, and the invalidate repaints
        // from the rebuilt cache.
        StepCount = 0;
        HandBack();
        FadeOwner->Invalidate();
        return;
    }
    // CurrentStep advances on every exit from here on, including the early returns and exceptions,
    // so a frame that cannot be drawn is skipped rather than retried forever.
    struct TStepAdvance {
        int& Step;
        ~TStepAdvance() { ++Step; }
    } advance{CurrentStep};
    if (!StartImage || !FadeOwner->CacheBmp || windowed == nullptr || !windowed->HandleAllocated())
        return;
    // The result is the start image's weight: BlendBitmapStep keeps Level/256 of the old look and
    // takes the rest from the new cache.
    const int level = FadeLevel(CurrentStep, StepCount);
    auto frame = std::make_unique<TBitmap>(StartImage->Width(), StartImage->Height(), TPixelFormat::pf24bit);
    BitBlt(frame->Canvas()->Handle(), 0, 0, frame->Width(), frame->Height(), StartImage->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    BlendBitmapStep(frame.get(), FadeOwner->CacheBmp.get(), level);
    HWND wnd = windowed->Handle();
    HDC dc = GetWindowDC(wnd);
    if (dc == nullptr)
        return;
    {
        const TSavedDC saved(dc);
        // The control can draw the frame itself by answering scmFadeFrame with a nonzero result.
        // Otherwise the frame is copied to the window DC at 0,0.
        if (SendSkinCommandTo(owner, scmFadeFrame, reinterpret_cast<LPARAM>(frame.get())) == 0)
            BitBlt(dc, 0, 0, frame->Width(), frame->Height(), frame->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    ReleaseDC(wnd, dc);
}

bool AnimEventAllowed(TzqAnimatEvent Event, TzqAnimatEvents Events)
{
    if ((Events & AnimatEvent(Event)) != 0)
        return true;
    // When the bit for Event is clear, aeGlobalDef defers to the process-wide ButtonEvents. For
    // example, with Events = 16 (only aeGlobalDef) and aeMouseEnter, the result is bit 0 of
    // ButtonEvents.
    return (Events & AnimatEvent(aeGlobalDef)) != 0 && Event < aeGlobalDef && (ButtonEvents & (1u << Event)) != 0;
}

void FadeOrRepaint(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData* Data, bool Halve, bool Allowed, Byte Direction)
{
    if (Data == nullptr || !Data->IsSkinned() || Data->OwnerControl == nullptr)
        return;
    // A pending change (BGChanged still set because PrepareCache has not run since the last event)
    // repaints instead of fading. Without this, the start image would be a stale cache.
    if (Allowed && !SkinChanging && SectionFades(Data) && Data->CacheBmp && !Data->CacheBmp->Empty() &&
        !Data->BGChanged) {
        Data->BGChanged = true;
        StartFade(Timer, Data, Halve, Direction);
        return;
    }
    // BGChanged is set on both paths, so the next PrepareCache rebuilds the cache before anything
    // reads it.
    Data->BGChanged = true;
    StopFade(Timer, Data);
    Data->OwnerControl->Repaint();
}

void StartFade(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData* Data, bool Halve, Byte Direction)
{
    if (!SectionFades(Data))
        return;
    if (!Timer) {
        // The timer is created with no owner component, so the unique_ptr is its only owner.
        Timer = std::make_unique<TqFadeTimer>(nullptr);
        Timer->CurrentStep = 1;
    }
    // The start image must be taken before scmRebuildCache below replaces the cache with the new
    // look. If the order were reversed, both ends of the fade would be the same image.
    AttachFadeTimer(Timer.get(), Data);
    // For example, 10 iterations become 5 steps, and 1 becomes 0.
    if (Halve)
        Timer->StepCount /= 2;
    if (Timer->CurrentStep >= Timer->StepCount || Timer->CurrentStep <= 0)
        Timer->CurrentStep = 1;
    SendSkinCommandTo(Data->OwnerControl, scmRebuildCache);
    Timer->SetFadeDirection(Direction);
}

void AttachFadeTimer(TqFadeTimer* Timer, TqCommonData* Data)
{
    Timer->FadeOwner = Data;
    Timer->StartImage = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
    if (Data->CacheBmp)
        Timer->StartImage->Assign(Data->CacheBmp.get());
    Timer->SetInterval(FadeInterval);
    const int iterations = SectionIterations(Data);
    Timer->StepCount = iterations;
    switch (Timer->FadeDirection()) {
    // FadeDirection here is still the direction of the fade in progress. A running direction-1
    // fade at CurrentStep 4 gets StepCount 4, and StartFade then resets it to step 1. A new timer
    // has direction 0 and keeps the full iteration count.
    case 1: Timer->StepCount = Timer->CurrentStep; break;
    case 2: Timer->StepCount = iterations - Timer->CurrentStep; break;
    default: break;
    }
}

void StopFade(std::unique_ptr<TqFadeTimer>& Timer, TqCommonData*)
{
    if (!Timer || Timer->IsDestroying())
        return;
    // Inside the timer's own tick or step, freeing it would destroy the object still executing, so
    // the timer is only disabled and handed back.
    if (Timer->Busy()) {
        Timer->HandBack();
        return;
    }
    Timer->SetFadeDirection(0);
    Timer.reset();
}

int FadeLevel(int Step, int Steps)
{
    if (Steps == 0)
        return 0;
    // For Steps 10: step 1 gives 255 − 25 = 230, step 3 gives 179, and step 10 gives −1, which is
    // clamped to 0, the new look alone.
    return std::clamp(255 - Step * 256 / Steps, 0, 255);
}

void BlendBitmapStep(TBitmap* D, TBitmap* S, int Level)
{
    if (D == nullptr || S == nullptr || D->Width() != S->Width() || D->Height() != S->Height())
        return;
    // If the fast blender cannot attach to both bitmaps, nothing is blended and D keeps its
    // pixels.
    if (!FastSum24.Attach(S, D))
        return;
    FastSum24.Level = static_cast<Byte>(std::clamp(Level, 0, 255));
    FastSum24.SrcX1 = 0;
    FastSum24.SrcY1 = 0;
    FastSum24.SrcX2 = S->Width();
    FastSum24.SrcY2 = S->Height();
    FastSum24.DstX1 = 0;
    FastSum24.DstY1 = 0;
    FastSum24.DstX2 = D->Width();
    FastSum24.DstY2 = D->Height();
    FastSum24.BlendRect();
}

void CopyTransparentRect(TRect DstRect, TRect SrcRect, TBitmap* D, bool UseParent, const TCacheInfo& CI, TBitmap* S)
{
    if (D == nullptr || S == nullptr || D->Empty() || S->Empty())
        return;
    try {
        // A negative corner on either side moves both starts on together
        // and shortens the copy by as much.
        const int shiftX = std::max<int>({0, -DstRect.left, -SrcRect.left});
        const int shiftY = std::max<int>({0, -DstRect.top, -SrcRect.top});
        DstRect.left += shiftX;
        SrcRect.left += shiftX;
        DstRect.top += shiftY;
        SrcRect.top += shiftY;
        const TPixelRows dst(D);
        const TPixelRows src(S);
        const int half = src.Height / 2;
        int w = std::min(RectWidth(DstRect), RectWidth(SrcRect));
        int h = std::min(RectHeight(DstRect), RectHeight(SrcRect));
        w = std::min<int>({w, dst.Width - DstRect.left, src.Width - SrcRect.left});
        // The mask row of every copied row lies inside the source.
        h = std::min<int>({h, dst.Height - DstRect.top, src.Height - half - SrcRect.top});
        if (w <= 0 || h <= 0 || half <= 0)
            return;
        const bool parentReady = CI.Ready && CI.Bmp != nullptr && !CI.Bmp->Empty();
        const TPixelRows* parent = nullptr;
        // When no parent cache is ready, the rows are built on D and never read, and parent stays
        // null.
        TPixelRows parentRows(parentReady ? CI.Bmp : D);
        if (parentReady)
            parent = &parentRows;
        for (int y = 0; y < h; ++y) {
            const int dy = DstRect.top + y;
            const int sy = SrcRect.top + y;
            for (int x = 0; x < w; ++x) {
                const int dx = DstRect.left + x;
                const int sx = SrcRect.left + x;
                Byte* d = dst.At(dx, dy);
                const Byte* s = src.At(sx, sy);
                // Key pixels are left untouched unless UseParent is set, in which case they take
                // the parent cache's pixel at the control's offset. That exception applies only
                // when a parent cache is ready; otherwise key pixels go through the mask blend
                // below.
                if (parent != nullptr && IsKeyPixel(s)) {
                    if (!UseParent)
                        continue;
                    const int px = CI.X + dx;
                    const int py = CI.Y + dy;
                    // Past the parent's right edge or above its top, the rest of this row is left
                    // as it is.
                    if (px >= parent->Width || py < 0)
                        break;
                    if (px < 0 || py >= parent->Height)
                        continue;
                    const Byte* p = parent->At(px, py);
                    d[0] = p[0];
                    d[1] = p[1];
                    d[2] = p[2];
                    continue;
                }
                const Byte* m = src.At(sx, sy + half);
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<Byte>(std::clamp(((d[c] - s[c]) * m[c] + s[c] * 256) >> 8, 0, 255));
            }
        }
    } catch (...) {
        // A failed copy leaves what was copied so far.
    }
}

TSize GetFontTextExtent(HFONT Font, const String& Text)
{
    TSize size{0, 0};
    HDC dc = GetDC(nullptr);
    if (dc == nullptr)
        return size;
    HGDIOBJ old = SelectObject(dc, Font);
    const WideString text = StrToWide(Text);
    SIZE measured{};
    if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &measured))
        size = TSize{measured.cx, measured.cy};
    // The previous font is selected back before the screen DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}
