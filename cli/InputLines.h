#pragma once
// The lines of a stream, each without its LF or CR LF, with a bound on the bytes one line may
// hold: a longer line is skipped whole and only reported, so one huge line costs no memory.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace cli {

class TInputLines {
public:
    TInputLines(std::istream& input, std::size_t maxLineBytes);

    // The next line into `line`; false at the end of the input. When the line holds more
    // than the bound, `line` is left empty and TooLong() is true until the next call.
    bool Next(std::string& line);
    bool TooLong() const { return FTooLong; }

private:
    std::istream& FInput;
    std::size_t FMaxLineBytes;
    // The bound, a CR (a line of exactly the bound may end in CR LF) and getline's null.
    std::unique_ptr<char[]> FBuffer;
    bool FTooLong = false;
};

}  // namespace cli
