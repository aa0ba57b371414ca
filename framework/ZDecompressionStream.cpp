/*
 * Inflates one zlib stream pulled from a source stream in blocks of FBuffer's size and hands the
 * inflated bytes out through Read. Read moves the source back to FStrmPos first if another user
 * has moved it, so this stream and others can share the source. When inflate reports the end of
 * the zlib data, Read seeks the source back over the input it read but inflate did not use, which
 * leaves the source just past the compressed bytes. Seek works only by restarting the inflater at
 * FStartPos or by inflating forward and throwing the output away.
 */
#include "framework/ZDecompressionStream.h"

#include <algorithm>

namespace {

const char* const InvalidOperation = "Invalid ZStream operation!";

}   // namespace

EZLibError::EZLibError(int Code) : Exception(zError(Code)), ErrorCode(Code) {}

// FStrmPos starts at the source's position at construction, so the first Read inflates from there.
TCustomZStream::TCustomZStream(TStream* Source) : FStrm(Source), FStrmPos(Source->Position()) {}

// FStartPos keeps where the zlib data begins, for Restart to go back to.
TZDecompressionStream::TZDecompressionStream(TStream* Source) : TCustomZStream(Source), FStartPos(FStrmPos)
{
    // Input is set empty before inflateInit, so the first Read fills FBuffer before inflating
    // anything.
    FZRec.next_in = FBuffer.data();
    FZRec.avail_in = 0;
    const int code = inflateInit(&FZRec);
    if (code != Z_OK)
        throw EZDecompressionError(code);
}

TZDecompressionStream::~TZDecompressionStream()
{
    inflateEnd(&FZRec);
}

Integer TZDecompressionStream::Read(void* Buffer, Integer Count)
{
    if (Count <= 0)
        return 0;
    FZRec.next_out = static_cast<Bytef*>(Buffer);
    FZRec.avail_out = static_cast<uInt>(Count);
    // Another reader of the source may have moved it since the last block was read here.
    if (FStrm->Position() != FStrmPos)
        FStrm->SetPosition(FStrmPos);
    // The loop runs until the caller's buffer is full or the zlib stream has ended, pulling a new
    // block only when inflate has used all of the previous one.
    while (FZRec.avail_out > 0 && !FEnded) {
        if (FZRec.avail_in == 0) {
            const Integer got = FStrm->Read(FBuffer.data(), static_cast<Integer>(FBuffer.size()));
            // Once the source is exhausted, the bytes inflated so far are returned as a short
            // count.
            if (got <= 0)
                break;
            FZRec.next_in = FBuffer.data();
            FZRec.avail_in = static_cast<uInt>(got);
            FStrmPos = FStrm->Position();
            if (OnProgress)
                OnProgress(this);
        }
        const int code = inflate(&FZRec, Z_NO_FLUSH);
        if (code == Z_STREAM_END)
            FEnded = true;
        else if (code != Z_OK)   // damaged data, or a preset dictionary asked for
            throw EZDecompressionError(code);
    }
    // Example: a 65536-byte block of which inflate used 1000 bytes leaves avail_in at 64536, so
    // the source moves back 64536 bytes to the first byte after the zlib stream.
    if (FEnded && FZRec.avail_in > 0) {
        // Give the source back the bytes after the zlib stream.
        FStrm->Seek(-static_cast<Int64>(FZRec.avail_in), soFromCurrent);
        FStrmPos = FStrm->Position();
        FZRec.avail_in = 0;
    }
    // The result is Count minus what inflate left unfilled, e.g. 4096 asked and 1000 left unfilled
    // gives 3096.
    return Count - static_cast<Integer>(FZRec.avail_out);
}

Integer TZDecompressionStream::Write(const void*, Integer)
{
    throw EZDecompressionError(Z_STREAM_ERROR, InvalidOperation);
}

void TZDecompressionStream::Restart()
{
    const int code = inflateReset(&FZRec);
    if (code != Z_OK)
        throw EZDecompressionError(code);
    FZRec.avail_in = 0;
    FEnded = false;
    FStrmPos = FStartPos;
    FStrm->SetPosition(FStartPos);
}

void TZDecompressionStream::Discard(Int64 Count)
{
    std::array<Byte, 8192> scratch;
    while (Count > 0) {
        // Each Read asks for at most the 8192 bytes of scratch.
        const Integer want = static_cast<Integer>(std::min<Int64>(Count, scratch.size()));
        const Integer got = Read(scratch.data(), want);
        if (got <= 0)
            break;
        Count -= got;
    }
}

Int64 TZDecompressionStream::Seek(Int64 Offset, Word Origin)
{
    // done is the count inflated before the move, so a forward absolute seek discards only the
    // difference. Example: with 100 bytes already out, seeking to 250 from the beginning discards
    // 150 bytes, and seeking to 50 raises.
    const Int64 done = static_cast<Int64>(FZRec.total_out);
    if (Origin == soFromBeginning && Offset == 0)
        Restart();
    else if (Origin == soFromCurrent && Offset >= 0)
        Discard(Offset);
    else if (Origin == soFromBeginning && Offset > done)
        Discard(Offset - done);
    else if (Origin == soFromEnd && Offset == 0)
        Discard(INT64_MAX);
    else
        throw EZDecompressionError(Z_STREAM_ERROR, InvalidOperation);
    // If the data ends before the target, the result is the count actually reached, which is
    // smaller than asked.
    return static_cast<Int64>(FZRec.total_out);
}
