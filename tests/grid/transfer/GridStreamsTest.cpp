// The grid's text stream and binary cell stream: their exact bytes, round
// trips of random grids through both, and reading damaged or foreign blocks.

#include <gtest/gtest.h>

#include <random>

#include "framework/Bitmap.h"
#include "framework/Icon.h"
#include "framework/Panel.h"
#include "framework/Stream.h"
#include "grid/core/ProGrid.h"
#include "tests/support/Grids.h"

namespace {

// Copies every byte from the stream's buffer up to Size(), whatever the current Position is, so it
// can be called right after writing without rewinding.
String StreamBytes(TMemoryStream& S)
{
    return String(static_cast<const char*>(S.Memory()), static_cast<std::size_t>(S.Size()));
}

// Reads a cell stream held in Bytes into G at (0, 0).
void ReadInto(TProStringGrid* G, const String& Bytes)
{
    TMemoryStream M;
    M.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    // WriteBuffer leaves the position at the end of the data. Without this rewind the reader would
    // find nothing to read.
    M.SetPosition(0);
    // Every block passed in here lands at (0, 0). Where its cells end up still depends on the
    // block's own first record or its full-grid flag, as the tests below show.
    G->ReadCellBinaryStream(TPoint{0, 0}, &M);
}

// Length-prefixed name, as the records store names and short strings.
String N(const String& S) { return String(1, static_cast<char>(S.size())) + S; }
// The tag byte 0x06 comes before the length-prefixed text. N keeps the length in one byte, so
// these helpers only fit short names and values like the ones used here.
String Str(const String& S) { return "\x06" + N(S); }
// Same form as Str with the tag 0x07. It is used for enumeration and colour identifiers such as
// "taCenter" and "clRed", which the writer stores as names rather than numbers.
String Ident(const String& S) { return "\x07" + N(S); }
// Tag 0x02 followed by a single byte, so V must fit in a signed byte. For example, I8(-1) gives
// the byte 0xFF, which is how CellSpanX -1 appears below.
String I8(int V) { return String("\x02") + static_cast<char>(V); }
// A boolean takes only its tag byte and has no payload.
const String False = "\x08";
const String True = "\x09";
// A record is the signature "TPF0", the class name, a zero byte, its name-value pairs, and then
// two zero bytes. The expected streams below are built by joining such records one after another.
String Record(const String& Class, const String& Props) { return "TPF0" + N(Class) + String(1, '\0') + Props + String(2, '\0'); }
// Least significant byte first. For example, Le32(22) yields the bytes 16 00 00 00.
String Le32(std::uint32_t V)
{
    String S;
    for (int i = 0; i < 4; ++i)
        S += static_cast<char>((V >> (8 * i)) & 0xFF);
    return S;
}
// Tag 0x0a, then the payload length as four little-endian bytes, then the raw payload.
String Bin(const String& Bytes) { return "\x0a" + Le32(static_cast<std::uint32_t>(Bytes.size())) + Bytes; }

// An ICO file of one 2 x 2 image of 32-bit pixels, all of one colour
// (blue, green, red, alpha), with its AND mask.
String IconFile(Byte B, Byte G, Byte R)
{
    // The ten four-byte fields make 40 bytes. With four pixels of 4 bytes and the 8-byte mask,
    // Image comes to 64 bytes, and that is the size the directory entry records.
    String Image = Le32(40) + Le32(2) + Le32(4) + String("\x01\x00\x20\x00", 4) + Le32(0) + Le32(0) + Le32(0) +
                   Le32(0) + Le32(0) + Le32(0);
    for (int i = 0; i < 4; ++i)
        Image += String{static_cast<char>(B), static_cast<char>(G), static_cast<char>(R), '\xff'};
    Image += String(8, '\0');   // AND mask: two rows of 4 bytes, all opaque
    const String Header = String("\x00\x00\x01\x00\x01\x00", 6);
    // The offset 22 is the 6 header bytes plus this entry's 16 bytes (8 + 4 + 4), so the image
    // data starts right after the directory.
    const String Entry = String("\x02\x02\x00\x00\x01\x00\x20\x00", 8) + Le32(static_cast<std::uint32_t>(Image.size())) + Le32(22);
    return Header + Entry + Image;
}

// The graphic record of a created graphic of a type, all else at defaults.
String GraphicRecord(const String& Type)
{
    // The names and their order must match what the writer emits, because callers search for this
    // record byte for byte. Only CellCreated is true, and CellValue is left out just as the writer
    // leaves out a zero value.
    const String K = "CellGraphic.";
    return Record("TGridGraphicIO", N(K + "CellType") + Ident(Type) + N(K + "CellVAlign") + Ident("vaTop") +
                                        N(K + "CellHAlign") + Ident("haLeft") + N(K + "CellIndex") + I8(0) +
                                        N(K + "CellTransparent") + False + N(K + "CellCreated") + True +
                                        N(K + "CellBoolean") + False + N(K + "CellAngle") + I8(0) +
                                        N(K + "CellErrFrom") + I8(0) + N(K + "CellErrLen") + I8(0));
}

// Cells (0, 0) an icon, (1, 0) a picture holding an icon, (2, 0) a
// picture without graphic: all created by the grid.
std::unique_ptr<TProStringGrid> IconAndPictureGrid(const String& Ico, const String& PictureIco)
{
    auto G = MakeGrid(3, 1);
    // All three graphics are marked CellCreated. The records built by GraphicRecord expect
    // CellCreated True, so a mismatch here would make those byte searches fail.
    TCellGraphic* I = G->NewCellGraphic(0, 0);
    I->CellType = ctIcon;
    I->CellCreated = true;
    auto* Icon = new TIcon();
    Icon->LoadFromBytes(Ico);
    I->CellIcon = Icon;
    TCellGraphic* P = G->NewCellGraphic(1, 0);
    P->CellType = ctPicture;
    P->CellCreated = true;
    // The picture wraps the icon moved in through unique_ptr. Its data record therefore carries
    // the class name "TIcon" before the icon bytes.
    auto* Pic = new TPicture();
    auto Inner = std::make_unique<TIcon>();
    Inner->LoadFromBytes(PictureIco);
    Pic->SetGraphic(std::move(Inner));
    P->CellBitmap = Pic;
    // A picture with no graphic at all. Its data record holds a single zero byte, which is where
    // the next test expects the stream to end.
    TCellGraphic* E = G->NewCellGraphic(2, 0);
    E->CellType = ctPicture;
    E->CellCreated = true;
    E->CellBitmap = new TPicture();
    return G;
}

// The stream is the counts line, one "cw" line per column width, and then "col,row,text" for each
// non-empty cell.
TEST(GridTextStream, WritesCountsWidthsAndEscapedCellLines)
{
    auto G = MakeGrid(2, 2);
    G->SetColWidths(0, 64);
    G->SetColWidths(1, 30);
    G->SetCells(0, 0, "a,b");
    G->SetCells(1, 1, "x\r\ny");
    TMemoryStream S;
    G->WriteGridTextStream(&S);
    // The comma in "a,b" is kept as written because the text runs to the end of the line after the
    // second comma. The CR LF inside "x\r\ny" becomes TAB BS, which keeps the cell on one stream
    // line.
    EXPECT_EQ(StreamBytes(S), "2,2\r\ncw 0,64\r\ncw 1,30\r\n0,0,a,b\r\n1,1,x\t\by\r\n");
}

// A line whose row field is empty, or that has no comma, ends the read and leaves the stream
// positioned at the start of that line.
TEST(GridTextStream, ReadsLinesAndStopsAtALineWithoutPosition)
{
    struct Case {
        const char* Name;
        bool Multiline;
        const char* Bytes;
        const char* Cell11;
        long long StopsAt;   // stream position after reading
    };
    // In "empty row field stops", 12 is "3,3\r\n" (5 bytes) plus "1,1,q\r\n" (7 bytes), so "1,,z"
    // is not consumed and (2,2) is never read. In "line without comma stops", 5 is just past the
    // counts line.
    const Case Cases[] = {
        {"multi-line kept", true, "3,3\r\ncw 1,40\r\n1,1,x\t\by\r\n", "x\r\ny", -1},
        {"first line only", false, "3,3\r\n1,1,x\t\by\r\n", "x", -1},
        {"tab without BS stays", true, "3,3\r\n1,1,a\tb\r\n", "a\tb", -1},
        {"lone LF belongs to the line", true, "3,3\r\n1,1,a\nb\r\n", "a\nb", -1},
        {"empty row field stops", true, "3,3\r\n1,1,q\r\n1,,z\r\n2,2,w\r\n", "q", 12},
        {"line without comma stops", true, "3,3\r\nend\r\n1,1,z\r\n", "", 5},
        {"cell outside the grid is dropped", true, "3,3\r\n7,1,z\r\n1,1,k\r\n", "k", -1},
    };
    for (const Case& C : Cases) {
        auto G = MakeGrid(1, 1);
        // With Multilinecells false, a TAB BS pair still ends the cell's text, so only "x"
        // survives.
        G->Multilinecells = C.Multiline;
        TMemoryStream S;
        const String B = C.Bytes;
        S.WriteBuffer(B.data(), static_cast<Integer>(B.size()));
        S.SetPosition(0);
        G->ReadGridTextStream(&S);
        EXPECT_EQ(G->ColCount(), 3) << C.Name;
        EXPECT_EQ(G->Cells(1, 1), C.Cell11) << C.Name;
        // A StopsAt of -1 means the reader consumed the whole stream.
        EXPECT_EQ(S.Position(), C.StopsAt < 0 ? S.Size() : C.StopsAt) << C.Name;
    }
}

TEST(GridTextStream, MalformedNumberRaisesConversionError)
{
    auto G = MakeGrid(2, 2);
    TMemoryStream S;
    // "x" stands where a column index is expected, and the conversion error is raised to the
    // caller instead of the line being skipped.
    const String B = "2,2\r\ncw x,5\r\n";
    S.WriteBuffer(B.data(), static_cast<Integer>(B.size()));
    S.SetPosition(0);
    EXPECT_THROW(G->ReadGridTextStream(&S), EConvertError);
}

// AssignCells resizes the destination to the source's 3 x 2 and copies widths and texts. Texts the
// source does not hold, such as "stale" at (1,1), are emptied.
TEST(GridTextStream, AssignCellsCopiesSaveTextsAndClearsOldOnes)
{
    auto Src = MakeGrid(3, 2);
    Src->SetCells(0, 0, "one");
    Src->SetCells(2, 1, "two");
    Src->SetColWidths(2, 77);
    int Loaded = 0;
    auto Dst = MakeGrid(4, 4);
    Dst->SetCells(1, 1, "stale");
    // The handler runs once for each non-empty source cell and may change the text. That is why
    // the count is 2 and not 6, and why each copied text ends in "!".
    Dst->OnLoadCell = [&](TObject*, int, int, String& V) {
        ++Loaded;
        V += "!";
    };
    Dst->AssignCells(Src.get());
    EXPECT_EQ(Dst->ColCount(), 3);
    EXPECT_EQ(Dst->RowCount(), 2);
    EXPECT_EQ(Dst->ColWidths(2), 77);
    EXPECT_EQ(Dst->Cells(0, 0), "one!");
    EXPECT_EQ(Dst->Cells(2, 1), "two!");
    EXPECT_EQ(Dst->Cells(1, 1), "");
    EXPECT_EQ(Loaded, 2);
}

TEST(GridTextStream, RandomGridsSurviveTheRoundTrip)
{
    std::mt19937 Rng(23);
    // The alphabet holds the comma, semicolon, quote, pipe and two high bytes. These show that
    // only line breaks need escaping in the text stream.
    const String Alphabet = "ab ,;\"|xyz019\xb0\xa1";
    for (int Round = 0; Round < 40; ++Round) {
        auto Src = MakeGrid(1 + Rng() % 7, 1 + Rng() % 9);
        // Both sides set Multilinecells. Without it, the reader would keep only the first line of
        // the cells that get "\r\nline" appended.
        Src->Multilinecells = true;
        for (int C = 0; C < Src->ColCount(); ++C)
            Src->SetColWidths(C, 5 + Rng() % 200);
        for (int R = 0; R < Src->RowCount(); ++R)
            for (int C = 0; C < Src->ColCount(); ++C) {
                String T;
                const int Len = Rng() % 6;
                for (int i = 0; i < Len; ++i)
                    T += Alphabet[Rng() % Alphabet.size()];
                // A line break is only appended to a non-empty text, so no cell starts with a line
                // break.
                if (Rng() % 5 == 0 && !T.empty())
                    T += "\r\nline";
                Src->SetCells(C, R, T);
            }
        TMemoryStream S;
        Src->WriteGridTextStream(&S);
        S.SetPosition(0);
        auto Dst = MakeGrid(2, 2);
        Dst->Multilinecells = true;
        Dst->ReadGridTextStream(&S);
        ASSERT_EQ(Dst->ColCount(), Src->ColCount()) << "round " << Round;
        ASSERT_EQ(Dst->RowCount(), Src->RowCount()) << "round " << Round;
        for (int C = 0; C < Src->ColCount(); ++C)
            EXPECT_EQ(Dst->ColWidths(C), Src->ColWidths(C)) << "round " << Round;
        for (int R = 0; R < Src->RowCount(); ++R)
            for (int C = 0; C < Src->ColCount(); ++C)
                EXPECT_EQ(Dst->Cells(C, R), Src->Cells(C, R)) << "round " << Round << " cell " << C << "," << R;
    }
}

// A two-cell block: a plain text and a cell with properties and a check box
// whose value needs the extended float.
TEST(GridCellBinaryStream, WritesTheExactRecords)
{
    // The block covers (0,0)..(1,0) of a 3 x 2 grid. Because it is not the whole grid, FullGrid is
    // written as False, and only the widths of the two columns and the height of the one row
    // appear.
    auto G = MakeGrid(3, 2);
    G->SetColWidths(0, 50);
    G->SetColWidths(1, 300);
    G->SetRowHeights(0, 20);
    G->SetCells(0, 0, "hi");
    TCellProperties* P = G->EnsureCellProperties(1, 0);
    // A span of -1 is written as the single byte 0xFF through the 8-bit integer form.
    P->IsBaseCell = true;
    P->CellSpanX = -1;
    P->CellSpanY = -1;
    P->Alignment = taCenter;
    P->BorderColor = clRed;
    P->BorderWidth = 2;
    // 0x123456 has no colour name, so it is written as a number: tag 0x04 followed by its four
    // little-endian bytes 56 34 12 00.
    P->SetBrushColor(0x123456);
    P->SetBrushColorTo(clNone);
    P->BrushStyle = TBrushStyle::bsSolid;
    P->FontColor = clWindowText;
    P->FontName = "Arial";
    P->FontSize = 9;
    P->FontStyle = TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic};
    P->Editor = edNormal;
    P->GradientDirection = GradientVertical;
    P->ReadOnly = false;
    P->SetVAlignment(vtaTop);
    P->SetWordWrap(true);
    P->NodeLevel = 0;
    // The check box has CellCreated left unset, so its record says False, and CellValue 1.5 is
    // written in the 10-byte extended float form that follows tag 0x05.
    TCellGraphic* Gr = G->NewCellGraphic(1, 0);
    Gr->CellType = ctCheckBox;
    Gr->CellBoolean = true;
    Gr->CellValue = 1.5;

    TMemoryStream S;
    G->WriteCellBinaryStream(TRect{0, 0, 1, 0}, &S);

    // Both the names and their order are fixed. ID is written as 0, and ColWidths joins the column
    // widths with commas.
    const String Header = Record("TGridPropIO", N("ColCount") + I8(2) + N("RowCount") + I8(1) + N("ColWidths") +
                                                    Str("50,300") + N("RowHeights") + Str("20") + N("FullGrid") +
                                                    False + N("ID") + I8(0));
    const String Cell1 =
        Record("TGridCellIO", N("Col") + I8(0) + N("Row") + I8(0) + N("Cell") + Str("hi") + N("HasProp") + False);
    // The empty text of cell (1,0) leaves out the Cell entry. HasProp True tells the reader that a
    // properties record follows at once.
    const String Cell2 = Record("TGridCellIO", N("Col") + I8(1) + N("Row") + I8(0) + N("HasProp") + True);
    const String C = "CellProperties.";
    // FontStyle is a set: tag 0x0b, then each member's name, then a zero byte that ends it.
    // HasGraphic True means the graphic record comes next.
    const String Props = Record(
        "TGridCellPropIO",
        N(C + "IsBaseCell") + True + N(C + "CellSpanX") + I8(-1) + N(C + "CellSpanY") + I8(-1) + N(C + "Alignment") +
            Ident("taCenter") + N(C + "BorderColor") + Ident("clRed") + N(C + "BorderWidth") + I8(2) +
            N(C + "BrushColor") + String("\x04\x56\x34\x12\x00", 5) + N(C + "BrushColorTo") + Ident("clNone") +
            N(C + "BrushStyle") + Ident("bsSolid") + N(C + "FontColor") + Ident("clWindowText") + N(C + "FontName") +
            Str("Arial") + N(C + "FontSize") + I8(9) + N(C + "FontStyle") + "\x0b" + N("fsBold") + N("fsItalic") +
            String(1, '\0') + N(C + "Editor") + Ident("edNormal") + N(C + "GradientDirection") +
            Ident("GradientVertical") + N(C + "ReadOnly") + False + N(C + "VAlignment") + Ident("vtaTop") +
            N(C + "WordWrap") + True + N(C + "NodeLevel") + I8(0) + N("HasGraphic") + True);
    const String K = "CellGraphic.";
    const String Graphic = Record(
        "TGridGraphicIO", N(K + "CellType") + Ident("ctCheckBox") + N(K + "CellVAlign") + Ident("vaTop") +
                              N(K + "CellHAlign") + Ident("haLeft") + N(K + "CellIndex") + I8(0) +
                              N(K + "CellTransparent") + False + N(K + "CellCreated") + False +
                              N(K + "CellBoolean") + True + N(K + "CellAngle") + I8(0) + N(K + "CellValue") +
                              String("\x05\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x3f", 11) + N(K + "CellErrFrom") +
                              I8(0) + N(K + "CellErrLen") + I8(0));
    const String Expected = Header + Cell1 + Cell2 + Props + Graphic;
    const String Got = StreamBytes(S);
    ASSERT_EQ(Got.size(), Expected.size());
    // Comparing byte by byte reports the first differing offset instead of dumping two long binary
    // strings.
    for (std::size_t i = 0; i < Got.size(); ++i)
        ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(Got[i])),
                  static_cast<int>(static_cast<unsigned char>(Expected[i])))
            << "byte " << i;
}

// Each integer takes the smallest signed form it fits. 200 does not fit in 8 bits, so it gets tag
// 0x03 and C8 00. 70000 = 0x11170 gets tag 0x04 and 70 11 01 00.
TEST(GridCellBinaryStream, IntegersTakeTheSmallestTypeAndWideColoursAreNumbers)
{
    auto G = MakeGrid(1, 1);
    TCellProperties* P = G->EnsureCellProperties(0, 0);
    P->BorderWidth = 200;           // 16-bit
    P->FontSize = 70000;            // 32-bit
    P->FontColor = 0x0102FE;        // no colour name
    TMemoryStream S;
    G->WriteCellBinaryStream(TRect{0, 0, 0, 0}, &S);
    const String B = StreamBytes(S);
    // The search includes the property name, so a match also proves that the value follows its
    // name directly.
    EXPECT_NE(B.find(N("CellProperties.BorderWidth") + String("\x03\xc8\x00", 3)), String::npos);
    EXPECT_NE(B.find(N("CellProperties.FontSize") + String("\x04\x70\x11\x01\x00", 5)), String::npos);
    EXPECT_NE(B.find(N("CellProperties.FontColor") + String("\x04\xfe\x02\x01\x00", 5)), String::npos);
    // The rect (0,0)..(0,0) covers the whole 1 x 1 grid, so FullGrid is True here, unlike in the
    // two-cell block above.
    EXPECT_NE(B.find(N("FullGrid") + True), String::npos);
}

// Random texts, properties and graphics of a whole grid read into another.
TEST(GridCellBinaryStream, RandomGridsSurviveTheRoundTrip)
{
    // Each round fills roughly two thirds of the cells with a text of up to 299 equal letters, and
    // gives about half the cells properties, some with a check box, radio list or image list.
    std::mt19937 Rng(2023);
    const TColor Colors[] = {clNone, clRed, clWindow, 0x123456, 0x7F, clInfoBk};
    for (int Round = 0; Round < 30; ++Round) {
        auto Src = MakeGrid(1 + Rng() % 6, 1 + Rng() % 6);
        for (int R = 0; R < Src->RowCount(); ++R)
            for (int C = 0; C < Src->ColCount(); ++C) {
                if (Rng() % 3)
                    Src->SetCells(C, R, String(Rng() % 300, static_cast<char>('a' + Rng() % 26)));
                if (Rng() % 2 == 0) {
                    TCellProperties* P = Src->EnsureCellProperties(C, R);
                    P->Alignment = static_cast<TAlignment>(Rng() % 3);
                    P->SetBrushColor(Colors[Rng() % 6]);
                    P->FontColor = Colors[Rng() % 6];
                    // Sizes from -100 to 39899 produce 8-, 16- and 32-bit encodings, so all three
                    // integer forms get a round trip.
                    P->FontSize = static_cast<int>(Rng() % 40000) - 100;
                    P->FontStyle = Rng() % 2 ? TFontStyles{TFontStyle::fsUnderline} : TFontStyles{};
                    P->ReadOnly = Rng() % 2;
                    P->Editor = static_cast<TEditorType>(Rng() % 34);
                    P->FontName = Rng() % 2 ? "Tahoma" : "";
                    const int Kind = Rng() % 4;
                    if (Kind == 1) {
                        Src->PutCheckBox(C, R, Rng() % 2, false);
                        // The values are whole eighths, which a double holds exactly, so
                        // EXPECT_DOUBLE_EQ can compare them after the extended float round trip.
                        Src->GetCellGraphic(C, R)->CellValue = (Rng() % 1000) / 8.0 - 20;
                    } else if (Kind == 2) {
                        TCellGraphic* Gr = Src->NewCellGraphic(C, R);
                        Gr->CellType = ctRadio;
                        Gr->CellCreated = true;
                        auto* L = new TStringList();
                        L->Add("one");
                        L->Add(String(Rng() % 400, 'r'));
                        Gr->CellBitmap = L;
                        Gr->CellIndex = Rng() % 2;
                    } else if (Kind == 3) {
                        TCellGraphic* Gr = Src->NewCellGraphic(C, R);
                        Gr->CellType = ctImages;
                        Gr->CellCreated = true;
                        auto* L = new TIntList(C, R);
                        L->Add(static_cast<int>(Rng() % 50));
                        L->Add(-7);
                        Gr->CellBitmap = L;
                    }
                }
            }
        TMemoryStream S;
        Src->WriteCellBinaryStream(TRect{0, 0, Src->ColCount() - 1, Src->RowCount() - 1}, &S);
        S.SetPosition(0);
        // (8,8) exists only in the 9 x 9 destination. Once the full-grid block resizes it to the
        // source shape, that text cannot remain.
        auto Dst = MakeGrid(9, 9);
        Dst->SetCells(8, 8, "gone");
        // The block covers the whole source grid, so it rebuilds the grid at the source's own
        // coordinates. The assertions below compare (C, R) with (C, R), not with an offset of (3,
        // 3).
        Dst->ReadCellBinaryStream(TPoint{3, 3}, &S);
        const std::string Where = "round " + std::to_string(Round);
        ASSERT_EQ(Dst->ColCount(), Src->ColCount()) << Where;
        ASSERT_EQ(Dst->RowCount(), Src->RowCount()) << Where;
        for (int R = 0; R < Src->RowCount(); ++R)
            for (int C = 0; C < Src->ColCount(); ++C) {
                const std::string At = Where + " cell " + std::to_string(C) + "," + std::to_string(R);
                EXPECT_EQ(Dst->Cells(C, R), Src->Cells(C, R)) << At;
                const TCellProperties* A = Src->CellProperties(C, R);
                const TCellProperties* B = Dst->CellProperties(C, R);
                ASSERT_EQ(A != nullptr, B != nullptr) << At;
                if (!A)
                    continue;
                EXPECT_EQ(B->Alignment, A->Alignment) << At;
                EXPECT_EQ(B->BrushColor(), A->BrushColor()) << At;
                EXPECT_EQ(B->FontColor, A->FontColor) << At;
                EXPECT_EQ(B->FontSize, A->FontSize) << At;
                EXPECT_TRUE(B->FontStyle == A->FontStyle) << At;
                EXPECT_EQ(B->ReadOnly, A->ReadOnly) << At;
                EXPECT_EQ(B->Editor, A->Editor) << At;
                const TCellGraphic* GA = A->GraphicObject;
                const TCellGraphic* GB = B->GraphicObject;
                ASSERT_EQ(GA != nullptr, GB != nullptr) << At;
                if (!GA)
                    continue;
                EXPECT_EQ(GB->CellType, GA->CellType) << At;
                EXPECT_EQ(GB->CellBoolean, GA->CellBoolean) << At;
                EXPECT_EQ(GB->CellIndex, GA->CellIndex) << At;
                EXPECT_DOUBLE_EQ(GB->CellValue, GA->CellValue) << At;
                if (GA->CellType == ctRadio) {
                    const auto* LA = dynamic_cast<const TStrings*>(GA->CellBitmap);
                    const auto* LB = dynamic_cast<const TStrings*>(GB->CellBitmap);
                    ASSERT_NE(LB, nullptr) << At;
                    EXPECT_EQ(LB->CommaText(), LA->CommaText()) << At;
                }
                if (GA->CellType == ctImages) {
                    const auto* LB = dynamic_cast<const TIntList*>(GB->CellBitmap);
                    ASSERT_NE(LB, nullptr) << At;
                    ASSERT_EQ(LB->Count(), 2) << At;
                    EXPECT_EQ(LB->GetInteger(1), -7) << At;
                }
            }
    }
}

TEST(GridCellBinaryStream, BitmapTravelsWithItsPixels)
{
    auto Src = MakeGrid(2, 2);
    TCellGraphic* Gr = Src->NewCellGraphic(1, 1);
    Gr->CellType = ctBitmap;
    Gr->CellCreated = true;
    auto* Bmp = new TBitmap(3, 2, TPixelFormat::pf24bit);
    // Row 1 of the 24-bit bitmap has 3 bytes per pixel, so index 3 is the first byte of its second
    // pixel.
    Bmp->ScanLine(1)[3] = 0x5A;
    Gr->CellBitmap = Bmp;
    TMemoryStream S;
    Src->WriteCellBinaryStream(TRect{1, 1, 1, 1}, &S);
    S.SetPosition(0);
    auto Dst = MakeGrid(4, 4);
    // A single cell of a 2 x 2 grid is not a full grid. The cell therefore lands at the given
    // point (2, 0) instead of at its source position (1, 1).
    Dst->ReadCellBinaryStream(TPoint{2, 0}, &S);
    const TCellGraphic* Got = Dst->GetCellGraphic(2, 0);
    ASSERT_NE(Got, nullptr);
    auto* B = dynamic_cast<TBitmap*>(Got->CellBitmap);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Width(), 3);
    EXPECT_EQ(B->Height(), 2);
    EXPECT_EQ(B->ScanLine(1)[3], 0x5A);
}

// A block is placed relative to its first record: cells that would land
// outside the destination grid are dropped, never written.
TEST(GridCellBinaryStream, CellsPastTheGridEdgeAreDropped)
{
    auto Src = MakeGrid(4, 4);
    Src->SetCells(1, 1, "first");
    Src->SetCells(0, 2, "left of first");
    Src->SetCells(3, 3, "far");
    TMemoryStream S;
    Src->WriteCellBinaryStream(TRect{0, 0, 3, 2}, &S);   // rows 0..2 of a 4-row grid: not the full grid
    S.SetPosition(0);
    auto Dst = MakeGrid(3, 3);
    // (0,0) is empty, so the block's first record is (1,1) with "first", and that record maps onto
    // (0,2). (3,3) lies outside the written rect and is never in the stream.
    Dst->ReadCellBinaryStream(TPoint{0, 2}, &S);
    EXPECT_EQ(Dst->Cells(0, 2), "first");
    // (0, 2) - origin (1, 1) + point (0, 2) = (-1, 3): outside, dropped.
    for (int R = 0; R < 3; ++R)
        for (int C = 0; C < 3; ++C)
            if (!(C == 0 && R == 2)) {
                EXPECT_EQ(Dst->Cells(C, R), "") << C << "," << R;
            }
}

// Row positions above 65535 cannot be written. The rect reaches row 65540, so the writer raises
// before anything reaches the stream.
TEST(GridCellBinaryStream, BlockBeyond16BitPositionsIsRefused)
{
    auto G = MakeGrid(2, 70000);
    TMemoryStream S;
    // The stream stays empty because the refusal comes before the first record.
    EXPECT_THROW(G->WriteCellBinaryStream(TRect{0, 65530, 1, 65540}, &S), EProGridError);
    EXPECT_EQ(S.Size(), 0);
}

// Two graphics in one stream: the second record omits CellValue (0) and
// must not take the first one's value.
TEST(GridCellBinaryStream, GraphicRecordDoesNotInheritThePreviousOne)
{
    auto Src = MakeGrid(2, 1);
    Src->PutCheckBox(0, 0, true, false);
    Src->GetCellGraphic(0, 0)->CellValue = 42.25;
    Src->GetCellGraphic(0, 0)->CellText = "note";
    // The second check box has a zero CellValue and an empty CellText, so its record leaves out
    // both. The reader has to start each graphic from defaults, or (1,0) would show 42.25 and
    // "note".
    Src->PutCheckBox(1, 0, false, false);
    TMemoryStream S;
    Src->WriteCellBinaryStream(TRect{0, 0, 1, 0}, &S);
    S.SetPosition(0);
    auto Dst = MakeGrid(2, 1);
    Dst->ReadCellBinaryStream(TPoint{0, 0}, &S);
    ASSERT_NE(Dst->GetCellGraphic(1, 0), nullptr);
    EXPECT_EQ(Dst->GetCellGraphic(0, 0)->CellValue, 42.25);
    EXPECT_EQ(Dst->GetCellGraphic(1, 0)->CellValue, 0.0);
    EXPECT_EQ(Dst->GetCellGraphic(1, 0)->CellText, "");
}

TEST(GridCellBinaryStream, DamagedStreams)
{
    auto Src = MakeGrid(3, 3);
    Src->SetCells(0, 0, "a");
    Src->SetCells(1, 0, "b");
    TMemoryStream S;
    Src->WriteCellBinaryStream(TRect{0, 0, 2, 2}, &S);
    const String Good = StreamBytes(S);


    {   // One trailing byte after the last record is ignored.
        auto G = MakeGrid(1, 1);
        ReadInto(G.get(), Good + "x");
        EXPECT_EQ(G->Cells(1, 0), "b");
    }
    {   // Padding after the last record (a memory block rounded up) is ignored.
        auto G = MakeGrid(1, 1);
        ReadInto(G.get(), Good + String(13, '\0') + "xy");
        EXPECT_EQ(G->Cells(1, 0), "b");
    }
    {   // A record cut short raises, naming where it starts; nothing of the
        // stream reaches the grid, not even the cells before it.
        auto G = MakeGrid(1, 1);
        // Searching for "TPF0" after the first cell record's class name finds where the second
        // cell record starts.
        const std::size_t Second = Good.find("TPF0", Good.find(N("TGridCellIO")) + 1);
        ASSERT_NE(Second, String::npos);
        try {
            // The input is cut 9 bytes into that record. The error names the record's starting
            // offset, and even cell (0,0), which was read before the cut, is not applied.
            ReadInto(G.get(), Good.substr(0, Second + 9));
            FAIL() << "no error";
        } catch (const EReadError& E) {
            EXPECT_EQ(E.Message, "Cell stream at byte " + std::to_string(Second) + ": Stream read error");
        }
        EXPECT_EQ(G->Cells(0, 0), "");
        EXPECT_EQ(G->ColCount(), 1);
    }
    {   // A full-grid header that lists too few widths changes nothing.
        String Bad = Good;
        // For a full 3 x 3 grid the header lists three widths. Replacing them with two changes the
        // length of the stream but keeps it parseable up to the list check.
        const String Widths = N("ColWidths") + Str("64,64,64");
        const std::size_t At = Bad.find(Widths);
        ASSERT_NE(At, String::npos);
        Bad.replace(At, Widths.size(), N("ColWidths") + Str("64,64"));
        auto G = MakeGrid(5, 5);
        G->SetCells(4, 4, "kept");
        EXPECT_THROW(ReadInto(G.get(), Bad), EListError);
        EXPECT_EQ(G->ColCount(), 5);
        EXPECT_EQ(G->Cells(4, 4), "kept");
    }
    {   // A property the record class does not have.
        String Bad = Good;
        const std::size_t At = Bad.find(N("HasProp"));
        ASSERT_NE(At, String::npos);
        // Both "HasProp" and "HasPrap" take 8 bytes with their length prefix, so the rest of the
        // stream keeps its offsets and only the unknown name is wrong.
        Bad.replace(At, 8, N("HasPrap"));
        auto G = MakeGrid(1, 1);
        try {
            ReadInto(G.get(), Bad);
            FAIL() << "no error";
        } catch (const EReadError& E) {
            EXPECT_NE(E.Message.find(": Property HasPrap does not exist"), String::npos) << E.Message;
        }
    }
}

TEST(GridCellBinaryStream, IconAndPictureRecordsCarryTheirFileImages)
{
    const String Red = IconFile(0, 0, 0xFF);
    const String Green = IconFile(0, 0xFF, 0);
    auto G = IconAndPictureGrid(Red, Green);
    TMemoryStream S;
    G->WriteCellBinaryStream(TRect{0, 0, 2, 0}, &S);
    const String B = StreamBytes(S);
    // Each graphic record is followed at once by its object's record.
    const String Icon = GraphicRecord("ctIcon") + Record("TGridIconIO", N("Icon.Data") + Bin(Red));
    const String Picture =
        GraphicRecord("ctPicture") + Record("TGridPicIO", N("Picture.Data") + Bin(N("TIcon") + Green));
    const String Empty = GraphicRecord("ctPicture") + Record("TGridPicIO", N("Picture.Data") + Bin(String(1, '\0')));
    // The icon's record holds the ICO file bytes as they are. The picture's record puts the
    // graphic class name in front of its bytes, and the empty picture stores only a zero byte.
    const std::size_t IconAt = B.find(Icon);
    const std::size_t PictureAt = B.find(Picture);
    ASSERT_NE(IconAt, String::npos);
    ASSERT_NE(PictureAt, String::npos);
    EXPECT_LT(IconAt, PictureAt);
    ASSERT_GE(B.size(), Empty.size());
    EXPECT_EQ(B.substr(B.size() - Empty.size()), Empty) << "the empty picture ends the stream";

    // Read back: the icon in the cell's icon slot, the picture as a holder
    // of an icon, both owned by the new graphics.
    S.SetPosition(0);
    auto D = MakeGrid(3, 1);
    // The check box at (2,0) must be replaced by the stream's empty picture, not merged with it.
    D->PutCheckBox(2, 0, true, false);
    D->ReadCellBinaryStream(TPoint{0, 0}, &S);
    const TCellGraphic* GI = D->GetCellGraphic(0, 0);
    ASSERT_NE(GI, nullptr);
    EXPECT_EQ(GI->CellType, ctIcon);
    EXPECT_TRUE(GI->CellCreated);
    // An icon graphic keeps its image in CellIcon, and CellBitmap stays empty.
    EXPECT_EQ(GI->CellBitmap, nullptr);
    const auto* GotIcon = dynamic_cast<const TIcon*>(GI->CellIcon);
    ASSERT_NE(GotIcon, nullptr);
    EXPECT_EQ(GotIcon->Bytes(), Red);
    EXPECT_EQ(GotIcon->Width(), 2);
    const TCellGraphic* GP = D->GetCellGraphic(1, 0);
    ASSERT_NE(GP, nullptr);
    const auto* GotPic = dynamic_cast<const TPicture*>(GP->CellBitmap);
    ASSERT_NE(GotPic, nullptr);
    const auto* Inner = dynamic_cast<const TIcon*>(GotPic->Graphic());
    ASSERT_NE(Inner, nullptr);
    EXPECT_EQ(Inner->Bytes(), Green);
    const TCellGraphic* GE = D->GetCellGraphic(2, 0);
    ASSERT_NE(GE, nullptr);
    EXPECT_EQ(GE->CellType, ctPicture) << "the check box was replaced";
    const auto* EmptyPic = dynamic_cast<const TPicture*>(GE->CellBitmap);
    ASSERT_NE(EmptyPic, nullptr);
    EXPECT_EQ(EmptyPic->Graphic(), nullptr);

    // The pasted icon draws its own pixels.
    TBitmap Canvas(4, 4, TPixelFormat::pf24bit);
    // The canvas is filled white first, so a pixel that the icon leaves out reads as white, and a
    // drawn one reads as the icon's red.
    Canvas.Canvas()->Brush()->SetColor(clWhite);
    Canvas.Canvas()->FillRect(TRect{0, 0, 4, 4});
    const_cast<TIcon*>(GotIcon)->Draw(Canvas.Canvas(), TRect{1, 1, 3, 3});
    // (1,1) lies inside the target rect (1,1)..(3,3), and (0,0) lies outside it.
    EXPECT_EQ(GetPixel(Canvas.Canvas()->Handle(), 1, 1), RGB(0xFF, 0, 0));
    EXPECT_EQ(GetPixel(Canvas.Canvas()->Handle(), 0, 0), RGB(0xFF, 0xFF, 0xFF));
}

// Damaged icon and picture data raise while reading, before anything of
// the grid changed. A picture of a class this program does not know is
// read as a picture without graphic.
TEST(GridCellBinaryStream, DamagedIconAndPictureData)
{
    const String Red = IconFile(0, 0, 0xFF);
    auto G = IconAndPictureGrid(Red, Red);
    G->SetCells(0, 0, "first");
    TMemoryStream S;
    G->WriteCellBinaryStream(TRect{0, 0, 2, 0}, &S);
    const String Good = StreamBytes(S);
    // If the searched bytes are missing, this records a failure and returns the stream unchanged,
    // so the later expectations still run.
    const auto Replaced = [&](const String& What, const String& With) {
        String B = Good;
        const std::size_t At = B.find(What);
        EXPECT_NE(At, String::npos);
        return At == String::npos ? B : B.replace(At, What.size(), With);
    };
    {   // Icon data that is no ICO file (a count of images past its end).
        String Bad = Red;
        Bad[4] = 9;
        auto D = MakeGrid(3, 1);
        EXPECT_THROW(ReadInto(D.get(), Replaced(N("Icon.Data") + Bin(Red), N("Icon.Data") + Bin(Bad))),
                     EInvalidGraphic);
        EXPECT_EQ(D->Cells(0, 0), "") << "the text before the icon is not written";
        EXPECT_EQ(D->GetCellGraphic(0, 0), nullptr);
    }
    {   // A class name longer than 63 characters.
        // The name takes 64 bytes, one more than the 63 that a class name may have, and the read
        // raises a format error.
        const String Long(64, 'T');
        auto D = MakeGrid(3, 1);
        try {
            ReadInto(D.get(), Replaced(N("Picture.Data") + Bin(N("TIcon") + Red),
                                       N("Picture.Data") + Bin(N(Long) + Red)));
            FAIL() << "no error";
        } catch (const EReadError& E) {
            EXPECT_NE(E.Message.find(": Invalid stream format"), String::npos) << E.Message;
        }
        EXPECT_EQ(D->GetCellGraphic(0, 0), nullptr);
    }
    {   // A graphic class nobody registered.
        auto D = MakeGrid(3, 1);
        // An unknown class name is not an error: the picture is read without a graphic, and
        // reading goes on to the cell at (2,0).
        ReadInto(D.get(), Replaced(N("Picture.Data") + Bin(N("TIcon") + Red), N("Picture.Data") + Bin(N("TMetaThing") + Red)));
        const TCellGraphic* GP = D->GetCellGraphic(1, 0);
        ASSERT_NE(GP, nullptr);
        const auto* Pic = dynamic_cast<const TPicture*>(GP->CellBitmap);
        ASSERT_NE(Pic, nullptr);
        EXPECT_EQ(Pic->Graphic(), nullptr);
        EXPECT_NE(D->GetCellGraphic(2, 0), nullptr) << "reading went on";
    }
}

// Component references of the properties record: Control names a control
// that the reading grid's form has, else the cell keeps its own; the
// application's CellObject reference is never replaced.
TEST(GridCellBinaryStream, ControlAndCellObjectReferencesOnRead)
{
    TComponent SourceForm(nullptr);
    auto* SourceEdit = new TPanel(&SourceForm);
    SourceEdit->SetName("PanelInCell");
    auto* SourceObj = new TComponent(&SourceForm);
    SourceObj->SetName("Tag1");
    auto* Src = new TProStringGrid(&SourceForm);
    Src->SetColCount(2);
    Src->SetRowCount(1);
    // Control and CellObject refer to components owned by SourceForm. The writer stores them by
    // name, as the two searches below check.
    Src->EnsureCellProperties(0, 0)->Control = SourceEdit;
    Src->EnsureCellProperties(0, 0)->CellObject = SourceObj;
    Src->EnsureCellProperties(0, 0)->SetBrushColorTo(clYellow);
    Src->EnsureCellProperties(0, 0)->GradientDirection = GradientHorizontal;
    TMemoryStream S;
    Src->WriteCellBinaryStream(TRect{0, 0, 0, 0}, &S);
    const String B = StreamBytes(S);
    // The expected order is CellObject, then FontColor, then later Control right before
    // HasGraphic.
    EXPECT_NE(B.find(N("CellProperties.CellObject") + Ident("Tag1") + N("CellProperties.FontColor")), String::npos);
    EXPECT_NE(B.find(N("CellProperties.Control") + Ident("PanelInCell") + N("HasGraphic")), String::npos);

    TComponent OtherForm(nullptr);
    // The panel has the same name on another form. The reader looks the name up among the reading
    // grid's form's components, so it finds this panel and not SourceEdit.
    auto* Mine = new TPanel(&OtherForm);
    Mine->SetName("PanelInCell");
    auto* Own = new TComponent(&OtherForm);
    auto* D = new TProStringGrid(&OtherForm);
    D->SetColCount(2);
    D->SetRowCount(1);
    // The stream names "Tag1", yet the cell keeps Own, because a CellObject reference is never
    // taken from the stream.
    D->EnsureCellProperties(1, 0)->CellObject = Own;
    S.SetPosition(0);
    D->ReadCellBinaryStream(TPoint{1, 0}, &S);
    const TCellProperties* P = D->CellProperties(1, 0);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Control, Mine) << "the name is looked up on the reading side";
    EXPECT_EQ(P->CellObject, Own);
    EXPECT_EQ(P->BrushColorTo(), clYellow) << "the gradient travels with the cell";
    EXPECT_EQ(P->GradientDirection, GradientHorizontal);

    // A form without a control of that name: the cell keeps its control.
    TComponent Bare(nullptr);
    auto* Kept = new TPanel(&Bare);
    // Kept has no name, and the form has no "PanelInCell", so the read leaves the cell's Control
    // as it was.
    auto* E = new TProStringGrid(&Bare);
    E->SetColCount(1);
    E->SetRowCount(1);
    E->EnsureCellProperties(0, 0)->Control = Kept;
    S.SetPosition(0);
    E->ReadCellBinaryStream(TPoint{0, 0}, &S);
    EXPECT_EQ(E->CellProperties(0, 0)->Control, Kept);
}

// A grid that lists its progress reports as "phase:index".
class TProgressGrid : public TProStringGrid {
public:
    TProgressGrid() : TProStringGrid(nullptr) {}
    // Each report is recorded as "phase:index" and not passed on, so the exact order of calls can
    // be compared.
    void ReportProgress(int Phase, int Index) override
    {
        Seen.push_back(std::to_string(Phase) + ":" + std::to_string(Index));
    }
    // Filled by ReportProgress, in call order.
    std::vector<std::string> Seen;
};

// Both readers report phase 0 before the cells, phase 1 once per row of
// cells (the source row) and phase 2 at the end.
TEST(GridStreams, ReadersReportTheirProgress)
{
    auto Src = MakeGrid(3, 4);
    Src->SetCells(0, 1, "a");
    Src->SetCells(2, 1, "b");
    Src->SetCells(1, 3, "c");
    // Rows 0 and 2 hold no cell and produce no phase-1 report. Phases 0 and 2 carry the index -1.
    const std::vector<std::string> Expected{"0:-1", "1:1", "1:3", "2:-1"};
    {
        TMemoryStream S;
        Src->WriteGridTextStream(&S);
        S.SetPosition(0);
        TProgressGrid D;
        D.ReadGridTextStream(&S);
        EXPECT_EQ(D.Seen, Expected);
    }
    {
        TMemoryStream S;
        Src->WriteCellBinaryStream(TRect{0, 0, 2, 3}, &S);
        S.SetPosition(0);
        TProgressGrid D;
        D.ReadCellBinaryStream(TPoint{0, 0}, &S);
        EXPECT_EQ(D.Seen, Expected);
    }
}

TEST(GridCellBinaryStream, FileProgressRunsFromZeroToHundred)
{
    auto G = MakeGrid(2, 20);
    std::vector<int> Seen;
    G->OnFileProgress = [&](TObject*, short P) { Seen.push_back(P); };
    TMemoryStream S;
    // The rect covers rows 10..14, five rows. The five reports run from 0 to 100 in equal steps of
    // 25, with no extra report before the first row.
    G->WriteCellBinaryStream(TRect{0, 10, 1, 14}, &S);
    EXPECT_EQ(Seen, (std::vector<int>{0, 25, 50, 75, 100}));
}

} // namespace
