#pragma once
// Moving a range of entries within storage split into chunks of Size
// entries (a power of two): the move goes in runs that each lie within one
// source and one target chunk.
#include <algorithm>
#include <cstddef>

// Calls Visit(Dest, Src, Run) for each run of the move of Count entries
// from From to To, in the direction that reads every entry before it is
// written.
template <class F>
void ForEachChunkRun(std::size_t To, std::size_t From, std::size_t Count, std::size_t Size, F&& Visit)
{
    const bool Up = To < From;
    for (std::size_t Done = 0; Done < Count;) {
        std::size_t Run;
        std::size_t Dest;
        std::size_t Src;
        if (Up) {
            Dest = To + Done;
            Src = From + Done;
            Run = std::min({Count - Done, Size - (Dest & (Size - 1)), Size - (Src & (Size - 1))});
        } else {
            const std::size_t DestEnd = To + Count - Done;
            const std::size_t SrcEnd = From + Count - Done;
            Run = std::min({Count - Done, ((DestEnd - 1) & (Size - 1)) + 1, ((SrcEnd - 1) & (Size - 1)) + 1});
            Dest = DestEnd - Run;
            Src = SrcEnd - Run;
        }
        Done += Run;
        Visit(Dest, Src, Run);
    }
}
