#pragma once
// The lines of a stream, each without its line end (LF, CR LF or a lone CR), with a bound on
// the bytes one line may hold: a longer line, or one that memory cannot hold, is skipped whole
// and only reported, so one huge line costs no memory.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace cli {

class TInputLines {
public:
    TInputLines(std::istream& input, std::size_t maxLineBytes);

    // The next line into `line`; false at the end of the input or when reading fails. When
    // the line holds more than the bound, or more than memory can take, `line` is left empty
    // and TooLong() or OutOfMemory() is true until the next call.
    bool Next(std::string& line);
    bool TooLong() const { return FRefusal == TRefusal::TooLong; }
    bool OutOfMemory() const { return FRefusal == TRefusal::OutOfMemory; }
    // Whether the input could not be read, as a folder or a closed descriptor cannot.
    bool ReadFailed() const;

private:
    enum class TRefusal { None, TooLong, OutOfMemory };

    // Whether unread bytes are at hand, waiting for input only when none are.
    bool Fill();
    // The LF of a CR LF whose CR ended the line before.
    void SkipLinefeedAfterReturn();
    // A UTF-8 byte-order mark before the first line, as some Windows editors write one.
    void SkipByteOrderMark();
    // Takes the bytes at hand up to the line end into the line; whether it met the line end.
    bool TakeUpToLineEnd(std::string& line);
    void Keep(std::string& line, std::string_view part);
    // Gives the line's memory back; the rest of the line is skipped.
    void Refuse(std::string& line, TRefusal refusal);

    std::istream& FInput;
    std::size_t FMaxLineBytes;
    // Bytes are taken as the stream has them at hand, so that a line is calculated as soon as
    // it has arrived, and a line's memory follows its length and not the bound.
    std::array<char, std::size_t{64} << 10> FBytes;
    std::size_t FBegin = 0;  // of the unread bytes
    std::size_t FEnd = 0;
    bool FAfterReturn = false;  // the last line ended in CR
    bool FAtStart = true;       // nothing read yet
    TRefusal FRefusal = TRefusal::None;
};

}  // namespace cli
