#pragma once
// A skinned form's picture: one image of the whole window built from the
// skin (title bar with icon, caption and buttons, menu line, frame, grip,
// MDI area and the client background, the form's own OnPaint on it), kept
// in the skin state's cache, copied to the window on WM_NCPAINT and
// WM_PRINT, and the source of the client background and of the backgrounds
// of the form's controls.
//
// The title area is kept as it was painted when the skin asks for it
// (its sections' ReservedBoolean), so that a change of the caption repaints
// the title alone. A copy of the picture can be kept before an activation
// or a new size changes it, to repaint only the client pixels that changed.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "skin/paint/qSkinPaint.h"

class TqProviderSite;

class TqFrameCache {
public:
    explicit TqFrameCache(TqProviderSite& AProvider) : P(AProvider) {}

    // Builds the picture when the frame changed (the skin state's BGChanged).
    void PaintFormFrame();
    // The frame's parts of the picture, rebuilt first when changed, to DC.
    void PaintFrameToDC(HDC DC);
    // The non-client painting of WM_NCPAINT and WM_PRINT: the frame, or
    // the ring of a sizing form without a border style.
    void PaintNonClient(HDC DC);
    // WM_PAINT of the form: the client from the picture.
    void PaintClient();
    // The part Part (client coordinates) of the client painted at once, as
    // WM_PAINT paints it, through a DC clipped to it and to the child
    // windows. False when nothing was drawn (a fade showing, the skin
    // updating, the form going).
    bool PaintClientPart(HRGN Part);
    void PaintClientBackground(HDC DC, bool RepaintControls);
    // Paints the client pixels of Changed (client coordinates, as
    // ClientLookChange gives them) at once, as the form's client paint would,
    // when nothing else of the client waits for a paint and no control of
    // the form lies in them: the thin strips of a frame's inner edge that a
    // smaller size changed then cost no paint message of their own. False
    // when they are to be invalidated and painted with the rest.
    bool PaintClientStrips(HRGN Changed);

    // How often the frame picture was built from the skin, and how often a
    // kept picture of the state drawn was taken instead (an activation or
    // enabled state coming back with nothing else changed).
    int PicturesBuilt() const { return FPicturesBuilt; }
    int PicturesReused() const { return FPicturesReused; }
    // Any change of the frame but its activation or enabled state: the
    // pictures kept of the states are out of date from now on, also when a
    // later activation clears the mark before the frame paints again.
    void Changed();
    // The frame is to be drawn again for a new activation or enabled state
    // alone: while nothing else has changed it since, a picture kept of that
    // state is copied instead of building it anew.
    void StateChanged();
    // A new state came while the form did not show: there is no picture of
    // the state before to take back.
    void ForgetStateChange() { FStateOnlyChange = false; }

    // The picture has been built once since the provider was made.
    bool PaintedOnce() const { return FPaintedOnce; }
    // The kept title area is of another look (a new skin, new settings, a
    // new caption of an MDI child): the next build paints it whole.
    void ForgetTitleArea() { FTitleAreaCopy.reset(); }

    // Keeps the picture as it is before an activation or a new size
    // changes the form's look. ClientLookChange then gives the pixels of
    // the client part of the rebuilt picture that came out different, and
    // the client area that the old picture did not have (a form grown), as
    // a region in client coordinates (the caller owns it; nullptr when none
    // differ), or sets Whole when the pictures cannot be compared (nothing
    // kept, the picture still to be rebuilt, the client moved within the
    // window); it lets the copy go. StateOnly: only the activation or
    // enabled state is to change (the picture kept of the state stands in
    // for the copy).
    void KeepLookBeforeChange(bool StateOnly = false);
    HRGN ClientLookChange(bool& Whole);

private:
    void RepaintTitle(const TCacheInfo& CI, TRect Q);
    void SaveTitleBackground();
    void PaintTitleIcon();
    void PaintCaptionText(TRect R);
    void PaintTitleParts(const TCacheInfo& CI, int Right, int Bottom, int CaptionTop);
    // The skin asks for the title area to be kept (ReservedBoolean).
    bool TitleKept() const;

    // The frame pictures of the states the form was drawn in (active or
    // not, enabled or not), each with what else it was drawn from: a kept
    // picture stands for a new build only while all of that is unchanged
    // and no other change of the frame came since (FFrameBuild, moved on by
    // Changed).
    struct TFrameKey {
        bool Active = false;
        bool Enabled = false;
        unsigned Build = 0;
        const void* Skin = nullptr;
        std::uint64_t SkinLoad = 0;   // the manager's load number
        int SkinIndex = -1;
        std::array<int, 4> Buttons{};   // the title buttons' states
        std::array<int, 4> ButtonMasks{};
        bool SystemMenu = false;
        bool MenuChanged = false;
        int Grip = 0;
        int Alignment = 0;
        String TitleSkin;
        bool IconGlyph = false;
        bool Iconic = false;
        bool Zoomed = false;
        int Icons = 0;
        int Width = 0;
        int Height = 0;
        TRect Client{};
        String Caption;
        // The form's font and colour, which the caption and the client
        // background are drawn with.
        String FontName;
        int FontHeight = 0;
        TFontStyles FontStyle;
        TColor FontColor = 0;
        TColor Color = 0;
    };
    struct TKeptFrame {
        TFrameKey Key;
        std::unique_ptr<TBitmap> Picture;
    };
    TFrameKey FrameKey() const;
    // The key of what the cache shows now: as drawn, with the title
    // buttons as they are now (they are drawn into it in place).
    TFrameKey ShownFrameKey() const;
    static bool SameFrameKey(const TFrameKey& A, const TFrameKey& B);
    // The picture kept of the state Key; nullptr when none.
    TBitmap* KeptPicture(const TFrameKey& Key) const;
    // The states of the title buttons (minimize, maximize, close, help).
    std::array<int, 4> ButtonStates() const;
    // Forms whose frame picture can stand for its state: no menu line, no
    // MDI, no painting of the form's own in the picture.
    bool KeepsFramePictures() const;
    // Copies the kept picture of the state to draw into the frame cache;
    // false when there is none that fits.
    bool TakeKeptFrame();
    void KeepFrame();
    // The picture as it stands copied into FLookBefore (a spare of its size
    // filled again).
    void CopyLookBefore();
    // Before the frame is built at Width x Height: the picture kept for the
    // change is taken from the cache, by copy when the size stays, else by
    // moving the cache there and building into the spare bitmap, black at
    // the new size (true: nothing of the old picture is in the cache).
    bool TakeLookBefore(int Width, int Height);

    // The client pixels in which two kept pictures differ, found once: an
    // activation change between two states whose pictures are both kept
    // (a message box opened and closed over the form) gives the same runs
    // every time, and comparing the pictures row by row took longer than
    // painting them.
    struct TLookChange {
        TFrameKey Before;
        TFrameKey After;
        TRect Was{};
        TRect Now{};
        std::vector<RECT> Runs;
        bool Whole = false;
    };
    // The region of Runs (client coordinates) within Width x Height;
    // Whole is set when it cannot be made.
    static HRGN RegionOfRuns(const std::vector<RECT>& Runs, int Width, int Height, bool& Whole);
    const TLookChange* FoundLookChange(const TFrameKey& Before, const TFrameKey& After, const TRect& Was,
                                       const TRect& Now) const;

    TqProviderSite& P;
    std::vector<TKeptFrame> FKeptFrames;
    std::vector<TLookChange> FLookChanges;
    TFrameKey FCacheKey;   // what the frame cache was last drawn from
    unsigned FFrameBuild = 0;
    bool FStateOnlyChange = false;
    int FPicturesBuilt = 0;
    int FPicturesReused = 0;
    std::unique_ptr<TBitmap> FTitleAreaCopy;
    std::unique_ptr<TBitmap> FLookBefore;
    // The last copy, compared already, kept to be filled again.
    std::unique_ptr<TBitmap> FLookSpare;
    // The picture before the change is the one kept for its state (key).
    bool FLookBeforeKept = false;
    // The picture before the change is the cache as it stands, taken when
    // the frame is built again (TakeLookBefore).
    bool FLookBeforeIsCache = false;
    TFrameKey FLookBeforeKey;
    // Where the client lay in the picture when it was last built, and its
    // size then; and the same for the copy kept in FLookBefore.
    TRect FCacheClient{};
    TRect FLookBeforeClient{};
    bool FPaintedOnce = false;
};
