#pragma once
// The lines of a stream, each without its LF or CR LF, with a bound on the bytes one line may
// hold: a longer line is skipped whole and only reported, so one huge line costs no memory.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>

namespace cli {

class TInputLines {
public:
    TInputLines(std::istream& input, std::size_t maxLineBytes);

    // The next line into `line`; false at the end of the input or when reading fails. When
    // the line holds more than the bound, `line` is left empty and TooLong() is true until
    // the next call.
    bool Next(std::string& line);
    bool TooLong() const { return FTooLong; }
    // Whether the input could not be read, as a folder or a closed descriptor cannot.
    bool ReadFailed() const;

private:
    // Whether the chunk just read ended the line.
    bool TakeChunk(std::string& line);

    std::istream& FInput;
    std::size_t FMaxLineBytes;
    // The bound and one byte more: a line of exactly the bound may end in CR LF.
    std::size_t FKeptBytes;
    // A line is read in chunks, so that memory follows its length and not the bound.
    std::array<char, std::size_t{64} << 10> FChunk;
    bool FTooLong = false;
};

}  // namespace cli
