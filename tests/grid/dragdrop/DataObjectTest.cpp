// The drag and drop COM objects called directly: the data object and its
// format enumerator, the reader over a dropped data object (also over
// foreign blocks that end without a terminator), and a drop target whose
// handler fails.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include <shlobj.h>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/PsgDragDrop.h"
#include "tests/support/GuiHarness.h"

namespace {

// Exercises the drag-and-drop COM objects by calling their interface methods directly instead of
// through a real drag. Fmt builds the FORMATETC each request uses, and Fetch copies one format's
// global memory into a vector and releases the medium. TForeignData stands in for another
// program's data object by serving exactly its stored blocks. Ref adds a reference on construction
// and releases it on destruction, tying each object to its test's scope. The tests cover the
// drop-effect rule, what TSourceDataObject offers and how it sizes blocks, how TEnumFormats reads
// short or unterminated blocks, and how TPSGDropTarget reports a throwing handler.
FORMATETC Fmt(UINT Format, DWORD Tymed = TYMED_HGLOBAL)
{
    // Content aspect, no target device and lindex -1 request the whole data; the enumerator test
    // later expects exactly these field values back.
    return FORMATETC{static_cast<CLIPFORMAT>(Format), nullptr, DVASPECT_CONTENT, -1, Tymed};
}

// The bytes of one format fetched from a data object; empty when GetData failed.
std::vector<Byte> Fetch(IDataObject* D, UINT Format, HRESULT* Result = nullptr)
{
    FORMATETC F = Fmt(Format);
    STGMEDIUM M{};
    const HRESULT Hr = D->GetData(&F, &M);
    if (Result)
        *Result = Hr;
    // Failure yields an empty vector, so a caller that cares why passes Result and reads the
    // HRESULT instead.
    if (Hr != S_OK)
        return {};
    // The vector spans the whole global block, so a terminator the data object appended appears as
    // the last byte, which the size checks below count.
    std::vector<Byte> Bytes(GlobalSize(M.hGlobal));
    std::memcpy(Bytes.data(), GlobalLock(M.hGlobal), Bytes.size());
    GlobalUnlock(M.hGlobal);
    // The copy is all the tests keep; the medium is handed back at once.
    ReleaseStgMedium(&M);
    return Bytes;
}

// A foreign data object: exactly the given blocks, as global memory of
// exactly their size, so that nothing guarantees a terminator.
class TForeignData : public TInterfacedObject<IDataObject> {
public:
    // A std::map keyed by clipboard format, so EnumFormatEtc lists formats in ascending format
    // number.
    std::map<UINT, std::vector<Byte>> Blocks;

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* F, STGMEDIUM* M) override
    {
        auto It = Blocks.find(F->cfFormat);
        // The tymed test is a bitmask check, so a request naming HGLOBAL among other media is
        // still served here.
        if (It == Blocks.end() || !(F->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        // The block is exactly the stored bytes with no zero appended, so a reader must stop at
        // the block's size.
        HGLOBAL H = GlobalAlloc(GMEM_MOVEABLE, It->second.size());
        std::memcpy(GlobalLock(H), It->second.data(), It->second.size());
        GlobalUnlock(H);
        *M = STGMEDIUM{};
        M->tymed = TYMED_HGLOBAL;
        M->hGlobal = H;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* F) override
    {
        // Unlike GetData this ignores tymed and answers on the format alone.
        return Blocks.count(F->cfFormat) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** E) override
    {
        std::vector<FORMATETC> Formats;
        for (auto& [Format, Bytes] : Blocks)
            Formats.push_back(Fmt(Format));
        // SHCreateStdEnumFmtEtc keeps its own copy of the array, so the local vector may die on
        // return.
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(Formats.size()), Formats.data(), E);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

// A data object that has no format enumerator.
class TNoEnumData : public TForeignData {
public:
    // Fails enumeration with a null out-pointer; TEnumFormats is expected to raise when it meets
    // this.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** E) override
    {
        *E = nullptr;
        return E_FAIL;
    }
};

template <class T>
struct Ref {
    // P is passed wherever a raw interface pointer is needed, as in Fetch(D.P, ...).
    T* P;
    explicit Ref(T* Object) : P(Object) { P->AddRef(); }
    ~Ref() { P->Release(); }
    T* operator->() const { return P; }
};

} // namespace

TEST(DropEffect, CtrlCopiesOtherwiseMoveWhenAllowed)
{
    // Each row is keys, allowed effects and expected effect: without Ctrl, MOVE when allowed and
    // COPY otherwise; with Ctrl, COPY, even in the last row where only MOVE is allowed.
    struct Case {
        DWORD Keys, Allowed, Expected;
    } Cases[] = {
        {MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_COPY},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DropEffectFor(C.Keys, C.Allowed), C.Expected) << "keys " << C.Keys << " allowed " << C.Allowed;
}

TEST(SourceDataObject, RichTextIsOfferedOnlyWhileAGridAllowsIt)
{
    auto* Grid = new TProStringGrid(nullptr);
    Ref<IDataObject> D(new TSourceDataObject("a\tb", -1, "{\\rtf1 a}"));
    FORMATETC Rtf = Fmt(RichTextFormat());
    // The data object already exists, so the RTF offer follows the grid setting at query time, not
    // at creation.
    Grid->DragDropSettings()->SetOleDropRTF(false);
    EXPECT_EQ(D->QueryGetData(&Rtf), DV_E_FORMATETC);
    Grid->DragDropSettings()->SetOleDropRTF(true);
    EXPECT_EQ(D->QueryGetData(&Rtf), S_OK);
    const std::vector<Byte> Bytes = Fetch(D.P, RichTextFormat());
    // The RTF block carries its terminating zero.
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), std::string("{\\rtf1 a}") + '\0');
    Grid->DragDropSettings()->SetOleDropRTF(false);
    delete Grid;

    FORMATETC Stream = Fmt(CF_TEXT, TYMED_ISTREAM);
    EXPECT_EQ(D->QueryGetData(&Stream), DV_E_FORMATETC);
    // Even a mask that includes HGLOBAL is refused, unlike the bitmask check in TForeignData.
    FORMATETC Both = Fmt(CF_TEXT, TYMED_HGLOBAL | TYMED_ISTREAM);
    EXPECT_EQ(D->QueryGetData(&Both), DV_E_FORMATETC) << "only exactly TYMED_HGLOBAL is served";
}

TEST(SourceDataObject, TextBlocksAreTerminatedAndUnicodeIsConverted)
{
    const String Text = "ab\t\xC4\xE3\r\nc";   // 你 in code page 936
    Ref<IDataObject> D(new TSourceDataObject(Text, -1, ""));
    const std::vector<Byte> A = Fetch(D.P, CF_TEXT);
    // The text is 8 bytes, so the block is 9: the text plus one zero.
    ASSERT_EQ(A.size(), Text.size() + 1);
    EXPECT_EQ(std::memcmp(A.data(), Text.data(), Text.size()), 0);
    EXPECT_EQ(A.back(), 0);

    const WideString W = StrToWide(Text);
    const std::vector<Byte> U = Fetch(D.P, CF_UNICODETEXT);
    // Seven wide characters, 2 bytes each, plus a 2-byte terminator: 16 bytes; index 3 holds the
    // single character the two 8-bit bytes became.
    ASSERT_EQ(U.size(), 2 * W.size() + 2);
    EXPECT_EQ(std::memcmp(U.data(), W.data(), 2 * W.size()), 0);
    EXPECT_EQ(W[3], L'\x4F60');

    HRESULT Hr = S_OK;
    // A column index of -1 means the column format is not served.
    Fetch(D.P, GridColumnFormat(), &Hr);
    EXPECT_EQ(Hr, DV_E_FORMATETC) << "no column in a text drag";
}

TEST(SourceDataObject, WideCellsAreDraggedWholeAsUnicode)
{
    // A Thai letter, which the 8-bit code page cannot hold, in a cell of wide
    // text: the Unicode text of the drag keeps it.
    auto* Grid = new TProStringGrid(nullptr);
    Grid->SetColCount(3);
    Grid->SetRowCount(3);
    Grid->WriteWideCellText(1, 1, L"x\x0E01y");
    Grid->SetCells(2, 1, "b");
    // Selects columns 1 to 2 of row 1; GetDragText returns the 8-bit text and fills Wide with the
    // Unicode form.
    Grid->SetSelection(TGridRect{1, 1, 2, 1});
    WideString Wide;
    const String Text = Grid->GetDragText(&Wide);
    EXPECT_EQ(Wide, WideString(L"x\x0E01y\tb"));
    EXPECT_EQ(Text.find("|\\"), String::npos) << "no packed text in the 8-bit form";
    delete Grid;

    // The fourth argument supplies the Unicode block directly instead of converting the 8-bit
    // text, which cannot hold the Thai letter.
    Ref<IDataObject> D(new TSourceDataObject(Text, -1, "", Wide));
    const std::vector<Byte> U = Fetch(D.P, CF_UNICODETEXT);
    ASSERT_EQ(U.size(), 2 * Wide.size() + 2);
    EXPECT_EQ(std::memcmp(U.data(), Wide.data(), 2 * Wide.size()), 0);
    const std::vector<Byte> A = Fetch(D.P, CF_TEXT);
    // A.end() - 1 drops the terminator before comparing.
    EXPECT_EQ(String(A.begin(), A.end() - 1), Text);
}

TEST(SourceDataObject, ColumnDragEnumeratesFourFormatsAndCarriesTheIndex)
{
    Ref<IDataObject> D(new TSourceDataObject("", 7, ""));
    IEnumFORMATETC* E = nullptr;
    ASSERT_EQ(D->EnumFormatEtc(DATADIR_GET, &E), S_OK);
    FORMATETC Got[6]{};
    ULONG Fetched = 0;
    // Six are asked for but fewer exist, so Next returns S_FALSE and reports the count.
    EXPECT_EQ(E->Next(6, Got, &Fetched), S_FALSE);
    ASSERT_EQ(Fetched, 4u);
    const UINT Order[] = {CF_TEXT, CF_UNICODETEXT, RichTextFormat(), GridColumnFormat()};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(Got[I].cfFormat, Order[I]) << "format " << I;
        EXPECT_EQ(Got[I].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
        EXPECT_EQ(Got[I].lindex, -1);
        EXPECT_EQ(Got[I].ptd, nullptr);
    }
    EXPECT_EQ(E->Reset(), S_OK);
    // Skipping three leaves the fourth, the column format, for the next call.
    EXPECT_EQ(E->Skip(3), S_OK);
    EXPECT_EQ(E->Next(1, Got, &Fetched), S_OK);
    EXPECT_EQ(Got[0].cfFormat, GridColumnFormat());
    // Skipping past the end returns S_FALSE, and a Next after it fetches nothing.
    EXPECT_EQ(E->Skip(1), S_FALSE);
    EXPECT_EQ(E->Next(1, Got, &Fetched), S_FALSE);
    EXPECT_EQ(Fetched, 0u);
    IEnumFORMATETC* Clone = nullptr;
    ASSERT_EQ(E->Clone(&Clone), S_OK);
    EXPECT_EQ(Clone->Next(6, Got, &Fetched), S_FALSE);
    EXPECT_EQ(Fetched, 3u) << "a clone starts over, without the column format";
    Clone->Release();
    E->Release();

    // The non-null sentinel shows that a DATADIR_SET request clears the out-pointer.
    IEnumFORMATETC* SetEnum = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(D->EnumFormatEtc(DATADIR_SET, &SetEnum), E_NOTIMPL);
    EXPECT_EQ(SetEnum, nullptr);

    HRESULT Hr = S_OK;
    // CF_TEXT is enumerated, yet GetData fails because the text is empty.
    Fetch(D.P, CF_TEXT, &Hr);
    EXPECT_EQ(Hr, DV_E_FORMATETC) << "the text of a column drag is empty";
    const std::vector<Byte> C = Fetch(D.P, GridColumnFormat());
    ASSERT_EQ(C.size(), 4u);
    int Column = 0;
    // The index travels as 4 bytes in host order.
    std::memcpy(&Column, C.data(), 4);
    EXPECT_EQ(Column, 7);
}

TEST(EnumFormats, ReadsStopAtTheEndOfForeignBlocks)
{
    Ref<TForeignData> D(new TForeignData);
    // Text without a terminator, a 2-byte "column" and a file list whose
    // names run to the end of the block.
    D->Blocks[CF_TEXT] = {'a', 'b', 'c'};
    // Two bytes are shorter than the 4 a column index needs.
    D->Blocks[GridColumnFormat()] = {5, 0};
    std::vector<Byte> Drop(sizeof(DROPFILES), 0);
    DROPFILES Header{};
    // pFiles is the offset of the first name from the block start; fWide FALSE makes the names
    // 8-bit.
    Header.pFiles = sizeof(DROPFILES);
    Header.fWide = FALSE;
    std::memcpy(Drop.data(), &Header, sizeof Header);
    for (char C : std::string("C:\\a.csv"))
        Drop.push_back(static_cast<Byte>(C));
    // One zero separates the names; the second has neither its own terminator nor the closing
    // extra zero.
    Drop.push_back(0);
    for (char C : std::string("C:\\unterminated"))
        Drop.push_back(static_cast<Byte>(C));
    D->Blocks[CF_HDROP] = Drop;

    TEnumFormats Reader(D.P);
    EXPECT_TRUE(Reader.HasText());
    EXPECT_EQ(Reader.Text(), "abc");
    EXPECT_EQ(Reader.Column(), -1) << "a block shorter than 4 bytes holds no column";
    TStringList Names;
    ASSERT_TRUE(Reader.ReadFileList(&Names));
    ASSERT_EQ(Names.Count(), 2);
    EXPECT_EQ(Names.Strings(0), "C:\\a.csv");
    EXPECT_EQ(Names.Strings(1), "C:\\unterminated");

    // A header pointing past the block gives no names.
    Header.pFiles = 4096;
    // Overwrites the header inside the stored block so pFiles lies far beyond its end.
    std::memcpy(D->Blocks[CF_HDROP].data(), &Header, sizeof Header);
    TEnumFormats Reader2(D.P);
    ASSERT_TRUE(Reader2.ReadFileList(&Names));
    EXPECT_EQ(Names.Count(), 0);
    // No URL block is stored, so HasURL is false and reading that format gives an empty string.
    EXPECT_FALSE(Reader2.HasURL());
    EXPECT_EQ(Reader2.ReadText(URLFormat()), "");
}

TEST(EnumFormats, WideFileListsAndAMissingEnumerator)
{
    Ref<TForeignData> D(new TForeignData);
    std::vector<Byte> Drop(sizeof(DROPFILES), 0);
    DROPFILES Header{};
    Header.pFiles = sizeof(DROPFILES);
    Header.fWide = TRUE;
    std::memcpy(Drop.data(), &Header, sizeof Header);
    // The explicit length 10 keeps both trailing zeros: 8 name characters, then the name
    // terminator and the list terminator, each written low byte first.
    for (wchar_t C : std::wstring(L"C:\\x.xls\0\0", 10)) {
        Drop.push_back(static_cast<Byte>(C & 0xFF));
        Drop.push_back(static_cast<Byte>(C >> 8));
    }
    D->Blocks[CF_HDROP] = Drop;
    TEnumFormats Reader(D.P);
    TStringList Names;
    ASSERT_TRUE(Reader.ReadFileList(&Names));
    ASSERT_EQ(Names.Count(), 1);
    EXPECT_EQ(Names.Strings(0), "C:\\x.xls");

    Ref<TNoEnumData> Bad(new TNoEnumData);
    try {
        // Constructing the reader already asks for the enumerator, so the failure surfaces here.
        TEnumFormats R(Bad.P);
        FAIL() << "no enumerator must raise";
    } catch (const EAssertionFailed& E) {
        EXPECT_NE(E.Message.find("Cannot get the format enumerator"), String::npos);
    }
}

namespace {

class TThrowingTarget : public TPSGDropTarget {
protected:
    // Every text drop throws, to see how the target contains it.
    void TextDropped(TPoint, const String&) override { throw Exception("drop handler failed"); }
};

} // namespace

TEST(DropTarget, AFailingHandlerReturnsAFailureAndIsReportedAfterTheDrop)
{
    std::vector<String> Reported;
    auto Saved = Application->OnException;
    // Exceptions routed to the application are recorded instead of shown.
    Application->OnException = [&](TObject*, const Exception& E) { Reported.push_back(E.Message); };
    Ref<TThrowingTarget> T(new TThrowingTarget);
    Ref<IDataObject> D(new TSourceDataObject("x", -1, ""));
    DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(T->DragEnter(D.P, MK_LBUTTON, POINTL{0, 0}, &Effect), S_OK);
    // Left button with both effects allowed gives MOVE, as in the DropEffect test.
    EXPECT_EQ(Effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // With Ctrl the handler runs and throws; the exception stays inside and Drop returns
    // E_UNEXPECTED.
    EXPECT_EQ(T->Drop(D.P, MK_CONTROL, POINTL{0, 0}, &Effect), E_UNEXPECTED);
    EXPECT_TRUE(Reported.empty()) << "nothing is shown inside the COM call";
    // The report is posted for later, so the message loop must run before it arrives.
    gui::PumpUntil([&] { return !Reported.empty(); }, 10000);
    Application->OnException = Saved;
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0], "drop handler failed");

    // A data object without an enumerator fails DragEnter the same way.
    Ref<TNoEnumData> Bad(new TNoEnumData);
    // Reinstalled because the previous block restored the saved handler.
    Application->OnException = [&](TObject*, const Exception& E) { Reported.push_back(E.Message); };
    Effect = DROPEFFECT_COPY;
    // DragEnter must build a format reader and fails the same way when there is no enumerator.
    EXPECT_EQ(T->DragEnter(Bad.P, 0, POINTL{0, 0}, &Effect), E_UNEXPECTED);
    gui::PumpUntil([&] { return Reported.size() == 2; }, 10000);
    Application->OnException = Saved;
    ASSERT_EQ(Reported.size(), 2u);
    EXPECT_NE(Reported[1].find("Cannot get the format enumerator"), String::npos);
}
