#pragma once
// A flag of the skin state that decides whether a control's background is
// being changed (a state updating, a cache to be built again, a skin
// loaded). An answer gathered from the flags of a control's ancestors can be
// kept instead of being asked for up the parent chain each time: while it
// is gathered, every flag read is noted with its value (TReads), and the
// answer holds while each of them still has that value and no flag was made
// or freed since. A flag that changes and changes back in between (a
// control's own paint raises and lowers its BGChanged) leaves it holding,
// and so does a change of a flag the answer never read (another control's).

#include <algorithm>
#include <utility>
#include <vector>

class TqStateFlag {
public:
    TqStateFlag(bool Value) : FValue(Value) { Changed(); }
    TqStateFlag(const TqStateFlag& Other) : FValue(Other.FValue) { Changed(); }
    ~TqStateFlag() { Changed(); }
    TqStateFlag& operator=(bool Value)
    {
        FValue = Value;
        return *this;
    }
    TqStateFlag& operator=(const TqStateFlag& Other) { return *this = Other.FValue; }
    operator bool() const
    {
        if (FNoting != nullptr)
            FNoting->Note(this, FValue);
        return FValue;
    }

    // The count of flags made and freed and of other changes so far (GUI
    // thread only, as the skin state).
    static unsigned long long Changes() { return FChanges; }
    // Moves the count on: something that such an answer rests on changed
    // other than through a flag (a state's control or manager set).
    static void Changed() { ++FChanges; }

    // The flags an answer was gathered from, with the values they had.
    class TReads {
    public:
        TReads() = default;
        // Reads to be gathered from now, Changes being the count now.
        explicit TReads(unsigned long long Changes) : FChanges(Changes) {}

        // Whether the answer still holds: no flag made or freed, none of
        // those read changed. False before anything was gathered.
        bool Hold() const
        {
            if (FChanges != TqStateFlag::FChanges)
                return false;
            return std::all_of(FRead.begin(), FRead.end(), [](const auto& R) { return R.first->FValue == R.second; });
        }
        // An answer gathered while another is (an ancestor's kept answer
        // used to give it) rests on the same flags: noted there too.
        void NoteInGathering() const
        {
            if (FNoting != nullptr)
                for (const auto& [flag, value] : FRead)
                    FNoting->Note(flag, value);
        }

        // A flag read while the answer is gathered, with the value it gave.
        void Note(const TqStateFlag* Flag, bool Value)
        {
            for (const auto& read : FRead)
                if (read.first == Flag)
                    return;
            FRead.emplace_back(Flag, Value);
        }

    private:
        unsigned long long FChanges = ~0ull;
        std::vector<std::pair<const TqStateFlag*, bool>> FRead;
    };

    // Notes into Reads every flag read while it lives (the counts are read
    // first: a flag made or freed by the question itself leaves the answer
    // to be asked again next time); its reads are noted in the gathering
    // around it too.
    class TGathering {
    public:
        explicit TGathering(TReads& Reads) : FReads(Reads), FOuter(FNoting)
        {
            FReads = TReads{FChanges};
            FNoting = &FReads;
        }
        ~TGathering()
        {
            FNoting = FOuter;
            FReads.NoteInGathering();
        }
        TGathering(const TGathering&) = delete;
        TGathering& operator=(const TGathering&) = delete;

    private:
        TReads& FReads;
        TReads* FOuter;
    };

private:
    bool FValue;
    static inline unsigned long long FChanges = 0;
    static inline TReads* FNoting = nullptr;
};
