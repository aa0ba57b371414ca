/*
 * Test helpers that drive a real GUI: message pumps with time bounds, mouse and keyboard input
 * sent to windows, pictures of windows, controls and the screen (saved as PNG files written by
 * hand), a check that a title bar's close button is drawn, and hooks that answer or bound modal
 * loops. The answer classes and ModalScript install a global hook in their constructor and clear
 * or restore it in their destructor, so each is meant to live as a scoped object. Timer callbacks
 * find their owners through shared state: CurrentScript for ModalScript, and the map of timer ids
 * for ModalBound.
 */
#include "tests/support/GuiHarness.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "framework/Codepage.h"
#include "framework/Ticks.h"
#include "framework/WinControl.h"
#include "tests/support/Pixels.h"

namespace gui {

// Pumps all pending messages, then checks Done, and returns false once more than BoundMs has
// passed. The unsigned tick difference stays right across the counter's wraparound. Sleep(5) keeps
// the wait from spinning, so a timeout ends up to one pump plus 5 ms after the bound.
bool PumpUntil(const std::function<bool()>& Done, Cardinal BoundMs)
{
    const Cardinal start = GetTickCount32();
    for (;;) {
        Application->ProcessMessages();
        if (Done())
            return true;
        if (GetTickCount32() - start > BoundMs)
            return false;
        Sleep(5);
    }
}

// Unlike PumpUntil, this checks Done before any message and after every single message, so a state
// that lasts only between two messages is still caught.
bool PumpEachUntil(const std::function<bool()>& Done, Cardinal BoundMs)
{
    // HandleMessage waits when no message is there: a thread timer of its
    // own ends each wait soon, so that the bound holds.
    const UINT_PTR wake = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, nullptr);
    const Cardinal start = GetTickCount32();
    bool done = Done();
    while (!done && GetTickCount32() - start <= BoundMs) {
        Application->HandleMessage();
        done = Done();
    }
    KillTimer(nullptr, wake);
    return done;
}

void PumpFor(Cardinal Ms)
{
    // Done never holds, so this pumps for the whole Ms and returns slightly after.
    PumpUntil([] { return false; }, Ms);
}

// A single pass that never waits; the input helpers below call it so that what they send or post
// is handled before they return.
void Settle()
{
    Application->ProcessMessages();
}

namespace {

// The window that receives mouse input for a control, and the point in it.
HWND MouseWindow(TControl* Control, int& X, int& Y)
{
    // A windowed control gets the mouse at its own coordinates. Any other control is hit through
    // its parent, so the point shifts by Left/Top: a control at (10, 20) clicked at (5, 5) becomes
    // (15, 25) in the parent. Such a control must have a parent.
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        return w->Handle();
    X += Control->Left();
    Y += Control->Top();
    return Control->Parent()->Handle();
}

} // namespace

void ClickAt(TControl* Control, int X, int Y, TMouseButton Button)
{
    HWND wnd = MouseWindow(Control, X, Y);
    // Any button other than left and right is treated as the middle one.
    const UINT down = Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    const WPARAM held = Button == mbLeft ? MK_LBUTTON : Button == mbRight ? MK_RBUTTON : MK_MBUTTON;
    // The move comes first, so hover state and the last mouse position are at the point before the
    // press; all three messages are sent synchronously.
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
    SendMessageW(wnd, down, held, MAKELPARAM(X, Y));
    // In the Win32 message numbering each button-up message follows its button-down message, so
    // down + 1 is the matching release.
    SendMessageW(wnd, down + 1, 0, MAKELPARAM(X, Y));
    Settle();
}

void Click(TControl* Control)
{
    // Windows of the system "Button" class are clicked with BM_CLICK, which does not depend on
    // where the button is. Everything else gets a mouse click at its centre, e.g. (40, 12) for an
    // 80x24 control.
    auto* w = dynamic_cast<TWinControl*>(Control);
    wchar_t className[32] = {};
    if (w != nullptr)
        GetClassNameW(w->Handle(), className, 32);
    if (w != nullptr && lstrcmpiW(className, L"Button") == 0) {
        SendMessageW(w->Handle(), BM_CLICK, 0, 0);
        Settle();
        return;
    }
    ClickAt(Control, Control->Width() / 2, Control->Height() / 2);
}

void PressKey(Word Key)
{
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyW(Key, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 in the low word and the scan code from bit 16. The key-up
    // adds bits 30 and 31 (previously down, now released), as a real release does. The messages
    // are posted, so they pass through the queue and Settle handles them.
    PostMessageW(focus, WM_KEYDOWN, Key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(focus, WM_KEYUP, Key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
    Settle();
}

void PressAltKey(Word Key)
{
    // Injected through SendInput rather than posted, so the system sees Alt held and makes
    // system-key messages, as menu mnemonics need. The order is Alt down, key down, key up, Alt up
    // (the first two are presses). The input goes to the foreground window, so the test's window
    // must be in front.
    INPUT input[4] = {};
    const Word keys[4] = {VK_MENU, Key, Key, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        input[i].type = INPUT_KEYBOARD;
        input[i].ki.wVk = keys[i];
        input[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
        input[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, input, sizeof(INPUT));
    Settle();
}

void TypeText(const String& Text)
{
    // Each UTF-16 unit is posted as WM_CHAR with a repeat count of 1, with no key-down or key-up,
    // so only character handling sees it. Focus is read again for each character.
    for (wchar_t c : StrToWide(Text))
        PostMessageW(GetFocus(), WM_CHAR, c, 1);
    Settle();
}

std::unique_ptr<TBitmap> Capture(HWND Wnd)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->CaptureWindow(Wnd);
    return bitmap;
}

std::unique_ptr<TBitmap> CaptureFrame(HWND Wnd)
{
    // The whole top-level window and its children are redrawn synchronously first, so the copied
    // pixels are current. The source offset is the window's place within the top-level window: a
    // top at (100, 100) and a child at (130, 160) read from (30, 60).
    const HWND top = GetAncestor(Wnd, GA_ROOT);
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r{}, t{};
    GetWindowRect(Wnd, &r);
    GetWindowRect(top, &t);
    auto bitmap = std::make_unique<TBitmap>(r.right - r.left, r.bottom - r.top);
    // The top-level window's DC: a child's own DC may not read back its
    // pixels (see CaptureControl).
    const HDC dc = GetWindowDC(top);
    BitBlt(bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(), dc, r.left - t.left, r.top - t.top,
           SRCCOPY);
    ReleaseDC(top, dc);
    // Finishes batched GDI drawing before the caller reads pixels.
    GdiFlush();
    return bitmap;
}

// Cut out of the form's client area: the DC of a system-class parent (whose
// class has CS_PARENTDC) does not read back its own pixels under Wine.
std::unique_ptr<TBitmap> CaptureControl(TControl* Control)
{
    // Requires the control to sit on a form. The control's rectangle is cut out at its client
    // origin relative to the form's: origins (250, 180) and (200, 150) give a source starting at
    // (50, 30).
    TCustomForm* form = GetParentForm(Control);
    auto whole = Capture(form->Handle());
    const TPoint origin = Control->ClientOrigin();
    const TPoint formOrigin = form->ClientOrigin();
    const TRect source = Bounds(origin.x - formOrigin.x, origin.y - formOrigin.y, Control->Width(), Control->Height());
    auto part = std::make_unique<TBitmap>(Control->Width(), Control->Height());
    part->Canvas()->CopyRect(Rect(0, 0, Control->Width(), Control->Height()), whole->Canvas(), source);
    return part;
}

COLORREF PixelAt(TBitmap* Bitmap, int X, int Y)
{
    // The result is a COLORREF, red in the low byte; LookAtCloseButton shifts channels out on that
    // basis.
    return static_cast<COLORREF>(pixels::PixelAt(*Bitmap, X, Y));
}

int CountPixelsNot(TBitmap* Bitmap, const TRect& R, COLORREF Background)
{
    int n = 0;
    // R is clipped to the bitmap, so the parts outside are not counted and an empty overlap gives
    // 0. Colours must match exactly, with no tolerance.
    for (int y = std::max(0, static_cast<int>(R.top)); y < std::min(Bitmap->Height(), static_cast<int>(R.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(R.left)); x < std::min(Bitmap->Width(), static_cast<int>(R.right)); ++x)
            n += PixelAt(Bitmap, x, y) != Background ? 1 : 0;
    return n;
}

int CountPixelsOf(TBitmap* Bitmap, const TRect& R, COLORREF Colour)
{
    return pixels::CountColor(*Bitmap, R, static_cast<TColor>(Colour));
}

std::unique_ptr<TBitmap> PaintClient(TWinControl* Control)
{
    auto bmp = std::make_unique<TBitmap>(Control->ClientWidth(), Control->ClientHeight());
    // The bitmap's DC is passed in wParam for the control to paint into; the bitmap has the
    // control's client size.
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    GdiFlush();
    return bmp;
}

int CountPixelsNot(TBitmap* Bitmap, COLORREF Background)
{
    return CountPixelsNot(Bitmap, Rect(0, 0, Bitmap->Width(), Bitmap->Height()), Background);
}

namespace {

// A table-driven CRC-32 with the reflected polynomial, as PNG chunks require. The table is built
// once, on the first call. Inverting before and after lets a previous result be passed in as Crc
// to continue a checksum.
std::uint32_t Crc32(const Byte* Data, std::size_t Size, std::uint32_t Crc = 0)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    Crc = ~Crc;
    for (std::size_t i = 0; i < Size; ++i)
        Crc = table[(Crc ^ Data[i]) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}

void PutBigEndian(std::string& Out, std::uint32_t Value)
{
    // PNG stores integers with the most significant byte first: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        Out.push_back(static_cast<char>((Value >> shift) & 0xFF));
}

void PutChunk(std::string& Out, const char* Type, const std::string& Data)
{
    // The length counts only the data, while the CRC covers type plus data, which is why the body
    // is assembled before the checksum.
    PutBigEndian(Out, static_cast<std::uint32_t>(Data.size()));
    std::string body(Type, 4);
    body += Data;
    Out += body;
    PutBigEndian(Out, Crc32(reinterpret_cast<const Byte*>(body.data()), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string ZlibStored(const std::string& Data)
{
    // Stored blocks hold at most 65535 bytes each. Each starts with a final-block flag, then LEN
    // in little-endian order, then its one's complement NLEN. With do/while, empty data still
    // yields one final empty block. 70000 bytes become a block of 65535 (flag 0) and one of 4465
    // (flag 1).
    std::string out("\x78\x01", 2);
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, Data.size() - pos);
        const bool last = pos + n == Data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(Data, pos, n);
        pos += n;
    } while (pos < Data.size());
    // Adler-32 of the uncompressed data: a starts at 1, b sums every a, both modulo 65521, and the
    // trailer is b << 16 | a written big-endian.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char c : Data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

void WritePng(TBitmap* Bitmap, const std::string& Path)
{
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(Bitmap->Width()));
    PutBigEndian(header, static_cast<std::uint32_t>(Bitmap->Height()));
    // Bit depth 8 and colour type 2 (truecolour), then compression, filter and interlace methods
    // 0.
    header += std::string("\x08\x02\x00\x00\x00", 5);   // 8-bit RGB
    std::string pixels;
    for (int y = 0; y < Bitmap->Height(); ++y) {
        // Every scanline starts with its filter type, so the raw data is Height * (1 + 3 * Width)
        // bytes: 15050 for a 100x50 picture.
        pixels.push_back(0);   // no filter
        for (int x = 0; x < Bitmap->Width(); ++x) {
            const COLORREF c = PixelAt(Bitmap, x, y);
            pixels.push_back(static_cast<char>(GetRValue(c)));
            pixels.push_back(static_cast<char>(GetGValue(c)));
            pixels.push_back(static_cast<char>(GetBValue(c)));
        }
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(pixels));
    PutChunk(png, "IEND", std::string());
    // An existing file is overwritten. A failure to open or write shows in the stream state and
    // becomes EFCreateError.
    std::ofstream file(Path, std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!file)
        throw EFCreateError("Cannot write " + Path);
}

} // namespace

void SaveScreenshot(HWND Wnd, const std::string& Path)
{
    // The window's screen rectangle is captured, so whatever covers the window on screen is in the
    // picture too.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT r;
    GetWindowRect(Wnd, &r);
    SaveScreenshot(r, Path);
}

void SavePng(TBitmap* Bitmap, const std::string& Path)
{
    WritePng(Bitmap, Path);
}

std::vector<HWND> VisibleDialogsOfThread()
{
    std::vector<HWND> found;
    // Only top-level windows of the calling thread are enumerated. "#32770" is the system dialog
    // class that dialog boxes and message boxes use. The lambda captures nothing, so it converts
    // to the callback type; returning TRUE continues the enumeration.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Wnd, LPARAM Param) {
            wchar_t name[16] = {};
            GetClassNameW(Wnd, name, 16);
            if (IsWindowVisible(Wnd) && lstrcmpW(name, L"#32770") == 0)
                reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND VisibleDialogOfThread()
{
    const std::vector<HWND> dialogs = VisibleDialogsOfThread();
    return dialogs.empty() ? nullptr : dialogs.front();
}

TForm* NewForm(const TRect& Bounds)
{
    // Application owns the form. Bounds is given as left/top/right/bottom and turned into width
    // and height.
    auto* form = new TForm(Application);
    form->SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
    return form;
}

std::unique_ptr<TBitmap> WindowOnScreen(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return CaptureScreen(r, TPixelFormat::pf24bit);
}

std::unique_ptr<TBitmap> Piece(TBitmap& From, const TRect& R)
{
    // R is in From's pixel coordinates; the piece is 24-bit, whatever From's format.
    auto piece = std::make_unique<TBitmap>(RectWidth(R), RectHeight(R), TPixelFormat::pf24bit);
    BitBlt(piece->Canvas()->Handle(), 0, 0, RectWidth(R), RectHeight(R), From.Canvas()->Handle(), R.left, R.top,
           SRCCOPY);
    return piece;
}

RECT MenuBarItemRect(HWND Wnd, UINT Position)
{
    RECT window{}, r{};
    GetWindowRect(Wnd, &window);
    // GetMenuItemRect answers in screen coordinates. Subtracting the window's corner makes them
    // relative to the whole window, non-client area included, as in WindowOnScreen. There is an
    // empty RECT when there is no such item.
    if (!GetMenuItemRect(Wnd, GetMenu(Wnd), Position, &r))
        return RECT{};
    OffsetRect(&r, -window.left, -window.top);
    return r;
}

std::string BesideProgram(const std::string& Name)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string dir(path);
    // The directory keeps its trailing backslash: C:\t\bin\app.exe with Name x.png gives
    // C:\t\bin\x.png.
    return dir.substr(0, dir.find_last_of('\\') + 1) + Name;
}

String ScreenshotFolder()
{
    String folder = Application->ExePath();
    for (int up = 0; up < 2; ++up)
        folder.erase(folder.find_last_of('\\', folder.size() - 2) + 1);
    folder += "screenshots\\";
    CreateDirectoryW(StrToWide(folder).c_str(), nullptr);
    return folder;
}

std::unique_ptr<TBitmap> CaptureScreen(const RECT& Area, TPixelFormat Format)
{
    auto bitmap = std::make_unique<TBitmap>(RectWidth(Area), RectHeight(Area), Format);
    HDC screen = GetDC(nullptr);
    // Read from the screen DC, so this is what is displayed, windows on top included.
    BitBlt(bitmap->Canvas()->Handle(), 0, 0, RectWidth(Area), RectHeight(Area), screen, Area.left, Area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return bitmap;
}

CloseButtonLook LookAtCloseButton(HWND Wnd, POINT At)
{
    const auto isClose = [Wnd](int X, int Y) {
        return SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y)) == HTCLOSE;
    };
    CloseButtonLook look;
    RECT& r = look.Rect;
    // The button's extent is found by asking the window itself with WM_NCHITTEST, growing at most
    // 64 pixels each way: first along At's row, then up and down along the middle column found.
    r = RECT{At.x, At.y, At.x + 1, At.y + 1};
    while (r.left > At.x - 64 && isClose(r.left - 1, At.y))
        --r.left;
    while (r.right < At.x + 64 && isClose(r.right, At.y))
        ++r.right;
    const int middle = (r.left + r.right) / 2;
    while (r.top > At.y - 64 && isClose(middle, r.top - 1))
        --r.top;
    while (r.bottom < At.y + 64 && isClose(middle, r.bottom))
        ++r.bottom;
    RECT w{};
    GetWindowRect(Wnd, &w);
    // Only what the screen shows of it: the window's part on the screen
    // (a screen read that reaches past the screen gives no pixels at all).
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&r, &r, &w);
    IntersectRect(&r, &r, &screen);
    // Comparison pixels start a third of the way into the window (never left of the screen). If
    // that is not left of the button, or the button shows nothing on screen, the look is returned
    // with 0 pixels.
    const int from = std::max<int>(w.left + RectWidth(w) / 3, 0);
    if (IsRectEmpty(&r) || from >= r.left)
        return look;
    const std::unique_ptr<TBitmap> rows = CaptureScreen(RECT{from, r.top, r.right, r.bottom});
    // Positive here, since from < r.left.
    const int bare = r.left - from;   // the row's pixels left of the button
    std::vector<int> channel[3];
    for (int y = 0; y < rows->Height(); ++y) {
        int middleColour[3];
        for (int c = 0; c < 3; ++c) {
            channel[c].clear();
            for (int x = 0; x < bare; ++x)
                channel[c].push_back(static_cast<int>((PixelAt(rows.get(), x, y) >> (8 * c)) & 0xFF));
            // nth_element gives each channel's median of the bare title bar without a full sort;
            // for bare = 7 it is the element at index 3. The median ignores a few odd texture
            // pixels.
            std::nth_element(channel[c].begin(), channel[c].begin() + bare / 2, channel[c].end());
            middleColour[c] = channel[c][static_cast<std::size_t>(bare / 2)];
        }
        for (int x = bare; x < rows->Width(); ++x) {
            const COLORREF p = PixelAt(rows.get(), x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>((p >> (8 * c)) & 0xFF) - middleColour[c]);
            if (difference > 48)
                ++look.Pixels;
        }
    }
    return look;
}

bool CloseButtonLook::Visible() const
{
    // A glyph covers a good part of its button: at least a tenth of it, and
    // more than a texture's few odd pixels.
    const int area = RectWidth(Rect) * RectHeight(Rect);
    // A 20x18 button (area 360) needs 36 differing pixels. A 6x6 one (area 36) needs 12, because
    // of the fixed minimum.
    return Pixels >= 12 && Pixels * 10 >= area;
}

std::string CloseButtonLook::Describe() const
{
    return "a close button of " + std::to_string(RectWidth(Rect)) + "x" + std::to_string(RectHeight(Rect)) +
           " pixels at (" + std::to_string(Rect.left) + ", " + std::to_string(Rect.top) + ") with " +
           std::to_string(Pixels) + " pixels unlike the bare title bar";
}

std::string CloseButtonNotShown(HWND Wnd, const std::string& Name)
{
    // Name becomes part of the file name. The whole screen is saved, and the text returned
    // describes why the button might be hidden.
    const String file = ScreenshotFolder() + "close-button-not-shown-" + Name + ".png";
    SaveScreenshot(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, file);
    std::string text = "screen in " + Utf8(file) + "; windows above it:";
    // GW_HWNDPREV walks up the z-order, so each visible window listed lies above Wnd.
    for (HWND above = GetWindow(Wnd, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV)) {
        RECT r{};
        if (!IsWindowVisible(above) || !GetWindowRect(above, &r))
            continue;
        wchar_t name[64] = {};
        GetClassNameW(above, name, 64);
        DWORD pid = 0;
        GetWindowThreadProcessId(above, &pid);
        text += " " + Utf8(WideToStr(name)) + " of process " + std::to_string(pid) + " at (" +
                std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
                std::to_string(r.bottom) + ")" + (IsWindowEnabled(above) ? "" : " disabled") + ";";
    }
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(Wnd, &pid);
    text += " the window (process " + std::to_string(pid) + ")" + (IsWindowEnabled(Wnd) ? "" : " disabled") +
            (GetForegroundWindow() == Wnd ? ", the foreground window" : ", not the foreground window");
    // What the window's own thread takes for its active window, and the
    // process's other top-level windows, shown or not.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info)) {
        const auto name = [](HWND W) {
            wchar_t n[64] = {};
            if (W != nullptr)
                GetClassNameW(W, n, 64);
            return W == nullptr ? std::string("none") : Utf8(WideToStr(n));
        };
        text += "; its thread's active window: " + (info.hwndActive == Wnd ? std::string("the window") : name(info.hwndActive)) +
                ", flags " + std::to_string(info.flags);
    }
    // The data goes through LPARAM because the callback lambda cannot capture.
    struct Others {
        DWORD Pid;
        HWND Main;
        std::string Text;
    } others{pid, Wnd, {}};
    EnumWindows(
        [](HWND W, LPARAM Param) -> BOOL {
            auto* o = reinterpret_cast<Others*>(Param);
            DWORD p = 0;
            GetWindowThreadProcessId(W, &p);
            if (p != o->Pid || W == o->Main)
                return TRUE;
            wchar_t n[64] = {};
            GetClassNameW(W, n, 64);
            o->Text += " " + Utf8(WideToStr(n)) + (IsWindowVisible(W) ? " shown" : " hidden") + ";";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&others));
    return text + "; its process's other top-level windows:" + others.Text;
}

void SaveScreenshot(const RECT& Area, const std::string& Path)
{
    WritePng(CaptureScreen(Area).get(), Path);
}

void SaveScreenshot(TCustomForm* Form, const std::string& Path)
{
    SaveScreenshot(Form->Handle(), Path);
}

std::string Utf8(const String& Text)
{
    return StrToUtf8(Text);
}

// FSaved is taken before the hook is replaced. Each box is recorded in Boxes and answered with the
// current Answer without being shown. The lambda holds this, so the object must stay where it is
// while installed.
MessageBoxAnswers::MessageBoxAnswers(int AAnswer) : Answer(AAnswer), FSaved(Application->MessageBoxHook)
{
    Application->MessageBoxHook = [this](const String& Text, const String& Caption, UINT Flags) {
        Boxes.push_back(Box{Text, Caption, Flags});
        return Answer;
    };
}

MessageBoxAnswers::~MessageBoxAnswers()
{
    // Restores the saved hook, so nested instances unwind in reverse order.
    Application->MessageBoxHook = FSaved;
}

namespace {

// The ModalScript alive now (ShowModalHook is one, so there is at most one).
ModalScript* CurrentScript = nullptr;
constexpr UINT_PTR WatchdogTimer = 0x5EED;
constexpr UINT WatchdogTickMs = 50;

} // namespace

ModalScript::ModalScript(std::function<void(TCustomForm* Form)> Script, Cardinal BoundMs)
    : FScript(std::move(Script)), FBoundMs(BoundMs)
{
    // A second ModalScript would take over both CurrentScript and the hook.
    CurrentScript = this;
    ShowModalHook = [this](TCustomForm* Form) {
        ++Shown;
        HWND wnd = Form->Handle();
        // Keyed by window. A form shown again with the same handle starts its time again.
        FStarted[wnd] = GetTickCount32();
        // A timer on the form's own window, checked every 50 ms by Watchdog.
        SetTimer(wnd, WatchdogTimer, WatchdogTickMs, Watchdog);
        FScript(Form);
    };
}

ModalScript::~ModalScript()
{
    // Cleared first, so any later tick finds no script and kills its own timer.
    ShowModalHook = nullptr;
    CurrentScript = nullptr;
    for (const auto& watched : FStarted)
        if (IsWindow(watched.first))
            KillTimer(watched.first, WatchdogTimer);
}

// Each tick: a run that ended stops its watchdog; one that is still modal
// after the bound is ended with mrAbort.
void CALLBACK ModalScript::Watchdog(HWND Wnd, UINT, UINT_PTR Id, DWORD)
{
    GuardCallback([&] {
        ModalScript* script = CurrentScript;
        auto* form = dynamic_cast<TCustomForm*>(FindControl(Wnd));
        // A timer whose script is gone, or whose window is no longer a modal framework form, or is
        // no longer tracked, stops itself.
        if (script == nullptr || form == nullptr || !form->Modal() || script->FStarted.count(Wnd) == 0) {
            KillTimer(Wnd, Id);
            if (script != nullptr)
                script->FStarted.erase(Wnd);
            return;
        }
        // With a bound of 2000 ms, the first tick past 2000 ms ends the form. This can come up to
        // one tick (50 ms) late.
        if (GetTickCount32() - script->FStarted[Wnd] > script->FBoundMs) {
            KillTimer(Wnd, Id);
            script->FStarted.erase(Wnd);
            ++script->TimedOut;
            form->SetModalResult(mrAbort);
        }
    });
}

namespace {

// The ModalBound objects alive, by their timers (thread timers get ids of
// their own, which their procedure is given).
std::map<UINT_PTR, ModalBound*>& ModalBounds()
{
    // Maps timer ids to the live objects; each constructor adds one, each destructor removes it.
    static std::map<UINT_PTR, ModalBound*> bounds;
    return bounds;
}
constexpr UINT ModalBoundTickMs = 100;

} // namespace

// A thread timer (no window) fires from whatever message loop the thread runs, including the
// system's menu and dialog loops.
ModalBound::ModalBound(Cardinal BoundMs)
    : FStarted(GetTickCount32()), FBoundMs(BoundMs), FTimer(SetTimer(nullptr, 0, ModalBoundTickMs, Tick))
{
    ModalBounds()[FTimer] = this;
}

ModalBound::~ModalBound()
{
    // The timer is killed before erasing, so no tick finds a destroyed object.
    KillTimer(nullptr, FTimer);
    ModalBounds().erase(FTimer);
}

// A menu's loop ends at EndMenu; a dialog box's or message box's at IDCANCEL
// (a message box without a Cancel button takes it too). Both are tried at
// each tick: one that was lost (sent before the loop ran) is sent again.
void CALLBACK ModalBound::Tick(HWND, UINT, UINT_PTR Id, DWORD)
{
    GuardCallback([&] {
        const auto found = ModalBounds().find(Id);
        if (found == ModalBounds().end())
            return;
        ModalBound* bound = found->second;
        // Nothing happens until the bound passes. After that, every 100 ms tick ends menus and
        // cancels visible dialogs again until the object is destroyed; FFired records that the
        // bound was reached.
        if (GetTickCount32() - bound->FStarted <= bound->FBoundMs)
            return;
        bound->FFired = true;
        EndMenu();
        for (HWND dialog : VisibleDialogsOfThread())
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

FileDialogAnswers::FileDialogAnswers(TFileDialogHook Answer)
{
    // Its destructor sets the hook to null instead of restoring a previous one, so these do not
    // nest.
    FileDialogHook = std::move(Answer);
}

FileDialogAnswers::~FileDialogAnswers()
{
    FileDialogHook = nullptr;
}

PopupMenuAnswers::PopupMenuAnswers(TPopupMenuHook Answer)
{
    // Like FileDialogAnswers, the destructor clears the hook rather than restoring it.
    PopupMenuHook = std::move(Answer);
}

PopupMenuAnswers::~PopupMenuAnswers()
{
    PopupMenuHook = nullptr;
}

std::vector<MenuEntry> MenuEntries(HMENU Menu)
{
    std::vector<MenuEntry> entries;
    const int n = GetMenuItemCount(Menu);
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        // Items are read by position. The buffer takes 256 characters, and an item without a
        // string leaves an empty caption.
        GetMenuStringW(Menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        String caption = WideToStr(text);
        // An owner-drawn item (a skinned menu) holds no string: it shows the
        // caption of the framework's item that is its data.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        if (GetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &info) && (info.fType & MFT_OWNERDRAW) != 0 &&
            info.dwItemData != 0) {
            const auto* item = reinterpret_cast<const TMenuItem*>(info.dwItemData);
            // Separators get an empty caption. A shortcut is appended after a tab, as a menu shows
            // it.
            caption = item->IsLine() ? String() : item->Caption;
            if (item->ShortCut != 0 && !item->IsLine())
                caption += "\t" + ShortCutToText(item->ShortCut);
        }
        const UINT state = GetMenuState(Menu, static_cast<UINT>(i), MF_BYPOSITION);
        // Captions are returned as UTF-8. Grayed and checked come from the item's state bits.
        entries.push_back(MenuEntry{StrToUtf8(caption), GetMenuItemID(Menu, i), (state & MF_GRAYED) != 0,
                                    (state & MF_CHECKED) != 0});
    }
    return entries;
}

} // namespace gui
