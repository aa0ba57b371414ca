#pragma once
// A flag of the skin state that decides whether a control's background is
// being changed (a state updating, a cache to be built again, a skin
// loaded). Every change of any such flag moves one count, so that an answer
// gathered from the flags of a control's ancestors can be kept until one of
// them changes instead of being asked for up the parent chain each time.

class TqStateFlag {
public:
    TqStateFlag(bool Value) : FValue(Value) { Changed(); }
    TqStateFlag(const TqStateFlag& Other) : FValue(Other.FValue) { Changed(); }
    ~TqStateFlag() { Changed(); }
    TqStateFlag& operator=(bool Value)
    {
        if (Value != FValue) {
            FValue = Value;
            Changed();
        }
        return *this;
    }
    TqStateFlag& operator=(const TqStateFlag& Other) { return *this = Other.FValue; }
    operator bool() const { return FValue; }

    // The count of changes so far (GUI thread only, as the skin state).
    static unsigned long long Changes() { return FChanges; }
    // Moves the count on: something that such an answer rests on changed
    // other than through a flag (a state's control or manager set).
    static void Changed() { ++FChanges; }

private:
    bool FValue;
    static inline unsigned long long FChanges = 0;
};
