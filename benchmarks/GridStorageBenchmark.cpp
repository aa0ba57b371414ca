// What the string grid's storage costs for what it holds, each figure
// beside its aim:
// - the heap a plain string grid holds for one cell at row 16,777,215
//   beyond an empty grid (aim: under 1 MB), and the time to empty it again;
// - the heap of a grid read from a 29-byte text stream that declares
//   16,777,216 rows and stores one cell in the last, and from one that
//   spreads 500 cells over those rows (aim: each under 10 MB);
// - the time to insert a column into a 65,535 x 65,536 grid with one cell
//   (aim: under 10 ms), and to destroy the grid then, 65,536 x 65,536 with
//   one cell property (aim: under 10 ms);
// - the heap at the peak of refusing a 10 MB CSV line with more columns
//   than the grid takes (aim: under 3 x the line);
// - the time to remove rows down to the last one: 29,999 of 30,000 filled
//   rows through the grid's row removal (aim: under 40 ms), all 30,000
//   filled rows of a plain string grid (aim: under 150 ms), and all 30,000
//   empty rows of a grid where one row has a height of its own (aim: under
//   20 ms);
// - the time to set 1,000,000 custom row heights back to the default, one
//   row at a time (aim: under 10 ms).
// Heap figures are the bytes held from the heap, counted by the replaced
// allocation functions of CountedHeap.cpp.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchmarks/CountedHeap.h"
#include "framework/Exception.h"
#include "framework/Stream.h"
#include "grid/core/ProGrid.h"

namespace {

constexpr double MiB = 1024.0 * 1024.0;
constexpr int LastRow = 16777215;

double Seconds()
{
    LARGE_INTEGER Frequency, Now;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Now);
    return static_cast<double>(Now.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

void ReportBytes(const char* What, long long Bytes, double AimBytes, const char* Aim)
{
    std::printf("%-50s %10.3f MiB   (aim: %s)%s\n", What, static_cast<double>(Bytes) / MiB, Aim,
                static_cast<double>(Bytes) < AimBytes ? "" : "  ABOVE AIM");
}

void ReportTime(const char* What, double Time, double Aim, const char* AimText)
{
    std::printf("%-50s %10.3f ms    (aim: %s)%s\n", What, Time * 1000.0, AimText, Time < Aim ? "" : "  ABOVE AIM");
}

void OneFarCell()
{
    const long long Before = HeapBytes();
    auto Empty = std::make_unique<TStringGrid>(nullptr);
    const long long EmptyGrid = HeapBytes() - Before;
    Empty.reset();

    auto Grid = std::make_unique<TStringGrid>(nullptr);
    Grid->SetCells(3, LastRow, "far");
    ReportBytes("one cell at row 16,777,215, beyond an empty grid", HeapBytes() - Before - EmptyGrid, 1.0 * MiB,
                "under 1 MB");
    const double T0 = Seconds();
    Grid->SetCells(3, LastRow, "");
    ReportTime("  the cell emptied again", Seconds() - T0, 0.001, "under 1 ms");
    ReportBytes("  held after emptying it, beyond an empty grid", HeapBytes() - Before - EmptyGrid, 1024.0,
                "under 1 KB");
}

std::string WriteFile(const std::filesystem::path& Path, const std::string& Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
    return Path.string();
}

// The heap a grid holds beyond an empty one after reading Bytes as a text
// stream, and the time the read takes.
void TextStreamCase(const char* What, const std::string& Bytes, int CheckCol, int CheckRow, const char* Expected)
{
    TMemoryStream M;
    M.Write(Bytes.data(), static_cast<Integer>(Bytes.size()));
    M.SetPosition(0);
    const long long Before = HeapBytes();
    auto Grid = std::make_unique<TProStringGrid>(nullptr);
    const long long EmptyGrid = HeapBytes() - Before;
    const double T0 = Seconds();
    Grid->ReadGridTextStream(&M);
    const double Load = Seconds() - T0;
    char Line[128];
    std::snprintf(Line, sizeof Line, "%s (%zu bytes)", What, Bytes.size());
    ReportBytes(Line, HeapBytes() - Before - EmptyGrid, 10.0 * MiB, "under 10 MB");
    std::printf("  read in %.3f ms; cell (%d, %d) reads \"%s\" (\"%s\" written)\n", Load * 1000.0, CheckCol, CheckRow,
                Grid->Cells(CheckCol, CheckRow).c_str(), Expected);
}

void SparseTextStreams()
{
    TextStreamCase("text stream: 16,777,216 rows, one cell", "2,16777216\r\n1,16777215,last\r\n", 1, LastRow, "last");
    // 500 cells, one every 33,621 rows.
    std::string Spread = "16,16777216\r\n";
    for (int I = 0; I < 500; ++I)
        Spread += std::to_string(I % 16) + "," + std::to_string(static_cast<long long>(I) * LastRow / 499) + ",cell " +
                  std::to_string(I) + "\r\n";
    TextStreamCase("text stream: 500 cells over 16,777,216 rows", Spread, 499 % 16, LastRow, "cell 499");
}

void WideGrid()
{
    auto Grid = std::make_unique<TProStringGrid>(nullptr);
    Grid->SetColCount(65535);
    Grid->SetRowCount(65536);
    Grid->SetCellBrushColor(65534, 65535, clRed);
    double T0 = Seconds();
    Grid->InsertCols(0, 1);
    ReportTime("insert a column into 65,535 x 65,536, one cell", Seconds() - T0, 0.010, "under 10 ms");
    T0 = Seconds();
    Grid.reset();
    ReportTime("destroy 65,536 x 65,536 with one cell property", Seconds() - T0, 0.010, "under 10 ms");
}

void RefusedLine(const std::filesystem::path& Dir)
{
    // 10 MB of one-byte fields: far more columns than the grid takes.
    std::string Line;
    const std::size_t Size = 10u << 20;
    Line.reserve(Size + 2);
    while (Line.size() < Size)
        Line += "a,";
    Line += "\r\n";
    const std::string Name = WriteFile(Dir / "wide.csv", Line);
    const std::size_t LineBytes = Line.size();
    std::string().swap(Line);
    auto Grid = std::make_unique<TProStringGrid>(nullptr);
    ResetHeapPeak();
    const long long Before = HeapBytes();
    String Refusal;
    try {
        Grid->ImportCSVFile(Name, -1);
    } catch (const Exception& E) {
        Refusal = E.Message;
    }
    const long long Peak = HeapPeakBytes() - Before;
    char Aim[64];
    std::snprintf(Aim, sizeof Aim, "under 3 x the line, %.1f MiB", 3.0 * static_cast<double>(LineBytes) / MiB);
    ReportBytes("refused 10 MB CSV line, peak", Peak, 3.0 * static_cast<double>(LineBytes), Aim);
    std::printf("  %s\n", Refusal.empty() ? "(the line was not refused)" : Refusal.c_str());
    std::filesystem::remove(Dir / "wide.csv");
}

// A grid of Rows rows, each with texts in its Cols columns.
template <class TGrid>
std::unique_ptr<TGrid> FilledGrid(int Rows, int Cols)
{
    auto Grid = std::make_unique<TGrid>(nullptr);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    for (int R = 0; R < Rows; ++R)
        for (int C = 0; C < Cols; ++C)
            Grid->SetCells(C, R, "r" + std::to_string(R) + "c" + std::to_string(C));
    return Grid;
}

void RowsDownToTheLast()
{
    constexpr int Rows = 30000;
    {
        auto Grid = FilledGrid<TProStringGrid>(Rows, 4);
        const double T0 = Seconds();
        Grid->RemoveRows(1, Rows - 1);
        ReportTime("remove rows 1..29,999 of 30,000 filled (grid)", Seconds() - T0, 0.040, "under 40 ms");
        std::printf("  %d row(s) left, cell (0, 0) reads \"%s\"\n", Grid->RowCount(), Grid->Cells(0, 0).c_str());
    }
    {
        auto Grid = FilledGrid<TStringGrid>(Rows, 4);
        const double T0 = Seconds();
        Grid->DeleteRows(0, Rows);
        ReportTime("delete all 30,000 filled rows (string grid)", Seconds() - T0, 0.150, "under 150 ms");
        std::printf("  %d row(s) left, %d stored\n", Grid->RowCount(), Grid->StoredRowCount());
    }
    {
        auto Grid = std::make_unique<TStringGrid>(nullptr);
        Grid->SetRowCount(Rows);
        Grid->SetRowHeights(Rows / 2, Grid->DefaultRowHeight() + 7);
        const double T0 = Seconds();
        Grid->DeleteRows(0, Rows);
        ReportTime("delete all 30,000 empty rows, one custom height", Seconds() - T0, 0.020, "under 20 ms");
    }
}

void HeightsBackToTheDefault()
{
    constexpr int Rows = 1000000;
    auto Grid = std::make_unique<TStringGrid>(nullptr);
    Grid->SetRowCount(Rows);
    const int Default = Grid->DefaultRowHeight();
    for (int R = 0; R < Rows; ++R)
        Grid->SetRowHeights(R, Default + 1 + R % 3);
    const double T0 = Seconds();
    for (int R = 0; R < Rows; ++R)
        Grid->SetRowHeights(R, Default);
    ReportTime("set 1,000,000 row heights back to the default", Seconds() - T0, 0.010, "under 10 ms");
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const auto Dir = std::filesystem::temp_directory_path() / "gridstorage-benchmark";
    std::filesystem::create_directories(Dir);
    OneFarCell();
    SparseTextStreams();
    WideGrid();
    RefusedLine(Dir);
    RowsDownToTheLast();
    HeightsBackToTheDefault();
    std::filesystem::remove_all(Dir);
    return 0;
}
