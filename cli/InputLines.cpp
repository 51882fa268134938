#include "InputLines.h"

#include <istream>
#include <limits>

namespace cli {

TInputLines::TInputLines(std::istream& input, std::size_t maxLineBytes)
    : FInput(input), FMaxLineBytes(maxLineBytes),
      FKeptBytes(maxLineBytes == std::numeric_limits<std::size_t>::max() ? maxLineBytes
                                                                         : maxLineBytes + 1)
{
}

bool TInputLines::ReadFailed() const { return FInput.bad(); }

bool TInputLines::Next(std::string& line)
{
    FTooLong = false;
    line.clear();
    if (FInput.peek() == std::char_traits<char>::eof())
        return false;
    while (!TakeChunk(line)) {
    }
    if (FInput.bad())
        return false;
    if (line.ends_with('\r'))
        line.pop_back();
    FTooLong = FTooLong || line.size() > FMaxLineBytes;
    if (FTooLong)
        line.clear();
    return true;
}

bool TInputLines::TakeChunk(std::string& line)
{
    FInput.getline(FChunk.data(), static_cast<std::streamsize>(FChunk.size()));
    auto stored = static_cast<std::size_t>(FInput.gcount());
    // A full chunk leaves the line open and fails the stream; an LF is counted, not stored.
    const bool full = FInput.fail() && !FInput.eof() && !FInput.bad();
    if (FInput.good())
        --stored;
    if (!FTooLong && stored <= FKeptBytes - line.size())
        line.append(FChunk.data(), stored);
    else
        FTooLong = true;
    if (full)
        FInput.clear();
    return !full;
}

}  // namespace cli
