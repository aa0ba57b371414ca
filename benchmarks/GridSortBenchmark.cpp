// Sorting and filtering the string grid at scale, each figure beside its
// baseline measured in the same run:
// - 100,000 rows x 4 columns sorted by an integer column, by a text column
//   and by two columns (an indexed sort), against a plain C++ program that
//   parses the same texts to keys, stable-sorts the row indexes by them and
//   moves the rows (a vector of row vectors) into that order (aim: 1.5 x
//   for the integer column, 2 x for the others), each side the shortest of
//   three runs;
// - the same sorts with an OnGetFormat handler set, against the sort
//   without one run in turns with it (aim: 1.2 x);
// - 1,000,000 rows sorted by an integer column, against the same plain
//   program (aim: 1.2 x);
// - 1,000,000 rows filtered by ">0" and the filter taken off again, each
//   against a plain program that parses each row's text and partitions the
//   rows (a vector of row vectors) into the shown and the hidden ones,
//   moving each row (aim: 2 x, on and off); the memory the filter holds
//   once on and once off again (aim: at or under 0, against the filled
//   grid) and takes at its peak (aim: no more than the storage of the rows
//   it moves).
// The 1,000,000-row times are the shortest of three runs, each on a grid
// filled anew (and a plain program given its rows anew), with the grid's
// first run printed beside them.
// With an argument it runs one part alone, for a profiler or for main's and
// a branch's binaries alternated: "filter" fills the 1,000,000 rows and
// filters them on and off once; "fill" only fills them (its cost, taken
// from the first, leaves the filter's); "grid" fills and filters them as
// "filter" does without running the plain program (its cost less the
// fill's is the grid's alone); "sort" fills and sorts them five
// times, printing each sort's time; "integer" followed by "none",
// "leaving" or "answering" and a count sorts 100,000 rows by the integer
// column that many times with that handler, each on a grid filled anew,
// printing each sort's time (two counts' instructions differ by the sorts
// alone).
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/CountedHeap.h"
#include "grid/core/ProGrid.h"

namespace {

constexpr int Cols = 4;

double Seconds()
{
    LARGE_INTEGER Frequency, Now;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Now);
    return static_cast<double>(Now.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

constexpr double MiB = 1024.0 * 1024.0;

struct TRowData {
    int Number;
    String Word;
    int Small;
    String Tag;
};

std::vector<TRowData> MakeRows(int Rows)
{
    std::mt19937 Rng(4242);
    std::uniform_int_distribution<int> Number(-1000000, 1000000);
    std::uniform_int_distribution<int> Small(0, 99);
    std::uniform_int_distribution<int> Letter(0, 25);
    std::vector<TRowData> V(static_cast<std::size_t>(Rows));
    for (auto& R : V) {
        R.Number = Number(Rng);
        for (int I = 0; I < 8; ++I)
            R.Word.push_back(static_cast<char>('a' + Letter(Rng)));
        R.Small = Small(Rng);
        R.Tag = "t" + std::to_string(Small(Rng));
    }
    return V;
}

std::vector<String> RowTexts(const TRowData& D)
{
    return {std::to_string(D.Number), D.Word, std::to_string(D.Small), D.Tag};
}

void Fill(TProStringGrid& Grid, const std::vector<TRowData>& Data)
{
    const int Rows = static_cast<int>(Data.size());
    Grid.SetColCount(Cols);
    Grid.SetRowCount(Rows + 1);
    Grid.SetFixedRows(1);
    Grid.SetFixedCols(0);
    for (int R = 0; R < Rows; ++R) {
        const std::vector<String> T = RowTexts(Data[static_cast<std::size_t>(R)]);
        for (int C = 0; C < Cols; ++C)
            Grid.SetCells(C, R + 1, T[static_cast<std::size_t>(C)]);
    }
}

using TPlainRows = std::vector<std::vector<String>>;

TPlainRows PlainRows(const std::vector<TRowData>& Data)
{
    TPlainRows Rows;
    Rows.reserve(Data.size());
    for (const TRowData& D : Data)
        Rows.push_back(RowTexts(D));
    return Rows;
}

int ParseInt(const String& S)
{
    int V = 0;
    std::from_chars(S.data(), S.data() + S.size(), V);
    return V;
}

// The plain program: keys parsed from the texts, the row indexes
// stable-sorted by them, the rows moved into the new order.
template <class Key, class Less>
double PlainSort(TPlainRows Rows, Key K, Less L)
{
    using TKey = decltype(K(Rows[0]));
    const double T0 = Seconds();
    std::vector<TKey> Keys;
    Keys.reserve(Rows.size());
    for (const auto& R : Rows)
        Keys.push_back(K(R));
    std::vector<int> Index(Rows.size());
    for (std::size_t I = 0; I < Index.size(); ++I)
        Index[I] = static_cast<int>(I);
    std::stable_sort(Index.begin(), Index.end(), [&](int A, int B) {
        return L(Keys[static_cast<std::size_t>(A)], Keys[static_cast<std::size_t>(B)]);
    });
    TPlainRows Sorted;
    Sorted.reserve(Rows.size());
    for (int I : Index)
        Sorted.push_back(std::move(Rows[static_cast<std::size_t>(I)]));
    const double T = Seconds() - T0;
    return Sorted.size() == Index.size() ? T : -1;
}

double ByNumber(const TPlainRows& Rows)
{
    return PlainSort(Rows, [](const std::vector<String>& R) { return ParseInt(R[0]); },
                     [](int A, int B) { return A < B; });
}

double ByTwoColumns(const TPlainRows& Rows)
{
    return PlainSort(
        Rows, [](const std::vector<String>& R) { return std::make_pair(ParseInt(R[2]), R[1]); },
        [](const std::pair<int, String>& A, const std::pair<int, String>& B) {
            if (A.first != B.first)
                return A.first < B.first;
            return A.second > B.second;
        });
}

enum class THandler { None, Unchanged, Answering };

// A handler that leaves the style as it comes (automatic), or one that
// answers what the automatic style gives for the benchmark's columns.
void SetHandler(TProStringGrid& Grid, THandler H)
{
    if (H == THandler::Unchanged)
        Grid.OnGetFormat = [](TObject*, int, TSortStyle&, String&, String&) {};
    else if (H == THandler::Answering)
        Grid.OnGetFormat = [](TObject*, int ACol, TSortStyle& Style, String&, String&) {
            Style = ACol == 0 || ACol == 2 ? ssNumeric : ssAlphabetic;
        };
}

double GridSortByColumn(const std::vector<TRowData>& Data, int Column, THandler H)
{
    TProStringGrid Grid(nullptr);
    Fill(Grid, Data);
    SetHandler(Grid, H);
    Grid.SortSettings()->Column = Column;
    Grid.SortSettings()->Full = false;
    const double T0 = Seconds();
    Grid.SortRows();
    return Seconds() - T0;
}

double GridSortTwoColumns(const std::vector<TRowData>& Data, THandler H)
{
    TProStringGrid Grid(nullptr);
    Fill(Grid, Data);
    SetHandler(Grid, H);
    Grid.SortIndexList()->AddSortColumn(2, true);
    Grid.SortIndexList()->AddSortColumn(1, false);
    const double T0 = Seconds();
    Grid.SortRowsIndexed();
    return Seconds() - T0;
}

void Report(const char* What, double Grid, const char* Against, double Base, double Aim)
{
    const double Ratio = Base > 0 ? Grid / Base : 0.0;
    std::printf("%-46s grid %8.1f ms   %s %8.1f ms   ratio %5.2f (aim <= %.1f)%s\n", What, Grid * 1000.0, Against,
                Base * 1000.0, Ratio, Aim, Ratio <= Aim ? "" : "  ABOVE AIM");
}

// The shortest of three runs: on a loaded machine a single run measures
// the neighbours as much as the sort. Both sides of a ratio are taken so.
template <class TRun>
double Best(TRun Run)
{
    double B = Run();
    for (int I = 1; I < 3; ++I)
        B = std::min(B, Run());
    return B;
}

void SortFigures()
{
    const std::vector<TRowData> Data = MakeRows(100000);
    const TPlainRows Plain = PlainRows(Data);
    const double Number = Best([&] { return GridSortByColumn(Data, 0, THandler::None); });
    Report("sort 100,000 rows by an integer column", Number, "plain program", Best([&] { return ByNumber(Plain); }),
           1.5);
    const double Two = Best([&] { return GridSortTwoColumns(Data, THandler::None); });
    Report("sort 100,000 rows by two columns", Two, "plain program", Best([&] { return ByTwoColumns(Plain); }), 2.0);
    const double Text = Best([&] { return GridSortByColumn(Data, 1, THandler::None); });
    Report("sort 100,000 rows by a text column", Text, "plain program", Best([&] {
               return PlainSort(Plain, [](const std::vector<String>& R) { return R[1]; },
                                [](const String& A, const String& B) { return A < B; });
           }),
           2.0);
    // A handler's sort and the sort without one take the same path and the
    // same instructions (within 0.02 %); measured one after the other,
    // whatever slowed one side's three runs alone decided the ratio. Each
    // ratio takes its two sides in turns, each the shortest of its three
    // runs.
    auto Alternated = [](auto Without, auto With, double& Base) {
        double Grid = 0;
        for (int I = 0; I < 3; ++I) {
            const double B = Without();
            const double G = With();
            Base = I == 0 ? B : std::min(Base, B);
            Grid = I == 0 ? G : std::min(Grid, G);
        }
        return Grid;
    };
    for (const THandler H : {THandler::Unchanged, THandler::Answering}) {
        const char* Which = H == THandler::Unchanged ? "handler leaving the style" : "handler answering the style";
        const String A = String("  integer column, ") + Which;
        const String B = String("  two columns, ") + Which;
        double Base = 0;
        double Grid = Alternated([&] { return GridSortByColumn(Data, 0, THandler::None); },
                                 [&] { return GridSortByColumn(Data, 0, H); }, Base);
        Report(A.c_str(), Grid, "no handler   ", Base, 1.2);
        Grid = Alternated([&] { return GridSortTwoColumns(Data, THandler::None); },
                          [&] { return GridSortTwoColumns(Data, H); }, Base);
        Report(B.c_str(), Grid, "no handler   ", Base, 1.2);
    }
}

// The 1,000,000-row times are about the code: on a shared machine one run
// of the same code swings by two to three times, also within one process
// and in steps that allocate nothing (the quick sort itself). Each is the
// shortest of Runs runs, each on a grid filled anew, and the first run is
// printed beside it.
constexpr int Runs = 3;

void SortMillion(const std::vector<TRowData>& Data)
{
    double First = 0;
    double Grid = 0;
    for (int I = 0; I < Runs; ++I) {
        const double T = GridSortByColumn(Data, 0, THandler::None);
        First = I == 0 ? T : First;
        Grid = I == 0 ? T : std::min(Grid, T);
    }
    const TPlainRows Plain = PlainRows(Data);
    const double Base = Best([&] { return ByNumber(Plain); });
    Report("sort 1,000,000 rows by an integer column", Grid, "plain program", Base, 1.2);
    std::printf("%-46s (shortest of %d runs, first run %.1f ms)\n", "", Runs, First * 1000.0);
}

// The plain program of the filter: each row's text parsed, the rows moved
// into the shown ones and the hidden ones, in order.
double PlainFilter(TPlainRows Rows, std::size_t& HiddenCount)
{
    const double T0 = Seconds();
    TPlainRows Shown;
    TPlainRows Hidden;
    Shown.reserve(Rows.size());
    Hidden.reserve(Rows.size());
    for (auto& R : Rows) {
        if (ParseInt(R[0]) > 0)
            Shown.push_back(std::move(R));
        else
            Hidden.push_back(std::move(R));
    }
    const double T = Seconds() - T0;
    HiddenCount = Hidden.size();
    return Shown.size() + Hidden.size() == Rows.size() ? T : -1;
}

struct TFilterRun {
    double On = 0;
    double Off = 0;
    int Hidden = 0;
    long long OnHeld = 0;
    long long OffHeld = 0;
    long long OnPeak = 0;
    long long OffPeak = 0;
    double Moved = 0;
};

// One run: a grid filled anew, filtered by ">0" and the filter taken off.
TFilterRun FilterRun(const std::vector<TRowData>& Data, bool FillOnly)
{
    TFilterRun Run;
    const long long Empty = HeapBytes();
    TProStringGrid Grid(nullptr);
    Fill(Grid, Data);
    const long long Filled = HeapBytes();
    if (FillOnly)
        return Run;
    TFilterData* F = Grid.Filter()->Add();
    F->Column = 0;
    F->Condition = ">0";
    ResetHeapPeak();
    double T0 = Seconds();
    Grid.SetFilterActive(true);
    Run.On = Seconds() - T0;
    Run.OnHeld = HeapBytes() - Filled;
    Run.OnPeak = HeapPeakBytes() - Filled;
    Run.Hidden = Grid.HiddenRowCount();
    ResetHeapPeak();
    const long long BeforeOff = HeapBytes();
    T0 = Seconds();
    Grid.SetFilterActive(false);
    Run.Off = Seconds() - T0;
    Run.OffHeld = HeapBytes() - Filled;
    Run.OffPeak = HeapPeakBytes() - BeforeOff;
    // The storage of the rows the filter moves out: their share of the grid.
    Run.Moved = static_cast<double>(Filled - Empty) * Run.Hidden / static_cast<double>(Data.size());
    return Run;
}

void FilterMillion(const std::vector<TRowData>& Data, bool FillOnly, int Count)
{
    std::vector<TFilterRun> All;
    for (int I = 0; I < Count; ++I)
        All.push_back(FilterRun(Data, FillOnly));
    if (FillOnly)
        return;
    // Memory is the first run's (every run holds the same); times the
    // shortest of the runs.
    const TFilterRun& R = All.front();
    double On = R.On;
    double Off = R.Off;
    for (const TFilterRun& A : All) {
        On = std::min(On, A.On);
        Off = std::min(Off, A.Off);
    }
    const TPlainRows Plain = PlainRows(Data);
    std::size_t PlainHidden = 0;
    const double Base = Best([&] { return PlainFilter(Plain, PlainHidden); });
    Report("filter 1,000,000 rows by \">0\"", On, "plain program", Base, 2.0);
    std::printf("%-46s (shortest of %d runs, first run %.1f ms; %d rows hidden, plain program %zu)\n", "", Count,
                R.On * 1000.0, R.Hidden, PlainHidden);
    Report("filter off again", Off, "plain program", Base, 2.0);
    std::printf("%-46s (shortest of %d runs, first run %.1f ms)\n", "", Count, R.Off * 1000.0);
    std::printf("%-46s held %+7.1f MiB (aim: <= 0)%s\n", "  filter memory held after on", R.OnHeld / MiB,
                R.OnHeld <= 0 ? "" : "  ABOVE AIM");
    std::printf("%-46s held %+7.1f MiB (aim: <= 0)%s\n", "  filter memory held after off", R.OffHeld / MiB,
                R.OffHeld <= 0 ? "" : "  ABOVE AIM");
    std::printf("%-46s peak %+7.1f MiB on, %+7.1f MiB off (aim: <= the moved rows' storage, %.1f MiB)%s\n",
                "  filter memory peak", R.OnPeak / MiB, R.OffPeak / MiB, R.Moved / MiB,
                static_cast<double>(std::max(R.OnPeak, R.OffPeak)) <= R.Moved ? "" : "  ABOVE AIM");
}

} // namespace

int main(int argc, char** argv)
{
    const String Part = argc > 1 ? argv[1] : "";
    if (Part == "filter" || Part == "fill") {
        FilterMillion(MakeRows(1000000), Part == "fill", 1);
        return 0;
    }
    if (Part == "grid") {
        const TFilterRun R = FilterRun(MakeRows(1000000), false);
        std::printf("filter on %.1f ms, off %.1f ms, %d rows hidden\n", R.On * 1000.0, R.Off * 1000.0, R.Hidden);
        return 0;
    }
    if (Part == "integer" && argc > 3) {
        const String Which = argv[2];
        const THandler H = Which == "leaving" ? THandler::Unchanged
                           : Which == "answering" ? THandler::Answering
                                                  : THandler::None;
        const std::vector<TRowData> Data = MakeRows(100000);
        for (int I = 0; I < std::atoi(argv[3]); ++I)
            std::printf("sort 100k, handler %s: %.1f ms\n", Which.c_str(), GridSortByColumn(Data, 0, H) * 1000.0);
        return 0;
    }
    if (Part == "sort") {
        const std::vector<TRowData> Data = MakeRows(1000000);
        for (int I = 0; I < 5; ++I)
            std::printf("sort 1M %.1f ms\n", GridSortByColumn(Data, 0, THandler::None) * 1000.0);
        return 0;
    }
    SortFigures();
    const std::vector<TRowData> Data = MakeRows(1000000);
    SortMillion(Data);
    FilterMillion(Data, false, Runs);
    return 0;
}
