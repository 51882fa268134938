#include "InputLines.h"

#include <istream>
#include <limits>

namespace cli {

TInputLines::TInputLines(std::istream& input, std::size_t maxLineBytes)
    : FInput(input), FMaxLineBytes(maxLineBytes),
      FBuffer(std::make_unique_for_overwrite<char[]>(maxLineBytes + 2))
{
}

bool TInputLines::Next(std::string& line)
{
    FTooLong = false;
    line.clear();
    if (FInput.peek() == std::char_traits<char>::eof())
        return false;
    FInput.getline(FBuffer.get(), static_cast<std::streamsize>(FMaxLineBytes + 2));
    const auto extracted = static_cast<std::size_t>(FInput.gcount());
    if (FInput.fail() && !FInput.eof()) {
        // The line did not fit: drop the rest of it.
        FInput.clear();
        FInput.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        FTooLong = true;
        return true;
    }
    // gcount counts the LF that ended the line, which is not stored; the last line may lack one.
    line.assign(FBuffer.get(), FInput.eof() ? extracted : extracted - 1);
    if (line.ends_with('\r'))
        line.pop_back();
    FTooLong = line.size() > FMaxLineBytes;
    if (FTooLong)
        line.clear();
    return true;
}

}  // namespace cli
