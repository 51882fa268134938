/*
 * Reads a stream into a fixed buffer, taking only what the stream already holds, and cuts it into
 * lines at LF or CR. Next runs the steps in a fixed order: it skips the LF that may follow a CR,
 * refills the buffer, drops a byte-order mark at the very start, then takes bytes up to a line
 * end, refilling as often as needed. Once a line passes the bound, Keep appends nothing more, so
 * the rest of that line is read and thrown away.
 */
#include "InputLines.h"

#include <algorithm>
#include <istream>
#include <new>
#include <utility>

namespace cli {

TInputLines::TInputLines(std::istream& input, std::size_t maxLineBytes)
    : FInput(input), FMaxLineBytes(maxLineBytes)
{
}

bool TInputLines::ReadFailed() const { return FInput.bad(); }

bool TInputLines::Next(std::string& line)
{
    // Reset on every call so that a refusal applies only to the line it was set for.
    FRefusal = TRefusal::None;
    line.clear();
    SkipLinefeedAfterReturn();
    if (!Fill())
        return false;
    SkipByteOrderMark();
    while (!TakeUpToLineEnd(line) && Fill()) {
    }
    // A last line without a line end is still returned when the input ends; only a failing stream
    // makes this false.
    return !FInput.bad();
}

bool TInputLines::Fill()
{
    if (FBegin < FEnd)
        return true;
    // Peeking waits for input only when the stream holds none; readsome then takes what it
    // holds, without waiting for more.
    if (FInput.peek() == std::char_traits<char>::eof())
        return false;
    FBegin = 0;
    FEnd = static_cast<std::size_t>(
        FInput.readsome(FBytes.data(), static_cast<std::streamsize>(FBytes.size())));
    return FEnd > 0;
}

// Checked only when the next line is wanted, so that a line ended by CR is calculated before
// the byte after it arrives.
void TInputLines::SkipLinefeedAfterReturn()
{
    if (FAfterReturn && Fill() && FBytes[FBegin] == '\n')
        ++FBegin;
    FAfterReturn = false;
}

void TInputLines::SkipByteOrderMark()
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (std::exchange(FAtStart, false) &&
        std::string_view(FBytes.data() + FBegin, FEnd - FBegin).starts_with(ByteOrderMark))
        FBegin += ByteOrderMark.size();
}

bool TInputLines::TakeUpToLineEnd(std::string& line)
{
    const auto begin = FBytes.begin() + static_cast<std::ptrdiff_t>(FBegin);
    const auto end = FBytes.begin() + static_cast<std::ptrdiff_t>(FEnd);
    const auto lineEnd = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
    Keep(line, std::string_view(begin, lineEnd));
    if (lineEnd == end) {
        FBegin = FEnd;
        return false;
    }
    FAfterReturn = *lineEnd == '\r';
    FBegin = static_cast<std::size_t>(lineEnd - FBytes.begin()) + 1;
    return true;
}

void TInputLines::Keep(std::string& line, std::string_view part)
{
    if (FRefusal != TRefusal::None)
        return;
    // Written as a subtraction so the check cannot overflow. It relies on line.size() never
    // exceeding the bound, which holds because only accepted parts are appended. With a bound of
    // 10 and 6 bytes held, a 5-byte part is refused because 5 > 4.
    if (part.size() > FMaxLineBytes - line.size())
        return Refuse(line, TRefusal::TooLong);
    try {
        line.append(part);
    } catch (const std::bad_alloc&) {
        Refuse(line, TRefusal::OutOfMemory);
    }
}

void TInputLines::Refuse(std::string& line, TRefusal refusal)
{
    FRefusal = refusal;
    // Swapping with an empty string gives the capacity back, which clear would keep.
    std::string().swap(line);
}

}  // namespace cli
