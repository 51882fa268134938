#pragma once
// The tape: every successful calculation in a small SQLite file. One transaction per entry,
// so a committed entry survives a killed program; several windows may append at once; the
// oldest entries go beyond a limit.
#include "platform/Exceptions.h"
#include "platform/SqlCipher.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace calculator {

struct TTapeEntry {
    std::int64_t Id = 0;  // grows with every entry any window appends; set by the store
    std::string When;     // local time, YYYY-MM-DD HH:MM:SS
    std::string Expression;
    std::string Result;  // the two decimals
    std::string UpCase;
};

// Damaged: the file is no tape, or a damaged one, and is best set aside. Unavailable: the
// file may be sound, but cannot be used now (busy, disk full, no such folder).
enum class TTapeFault { Damaged, Unavailable };

class ETapeError : public platform::Exception {
public:
    ETapeError(TTapeFault fault, const std::string& message) : Exception(message), Fault(fault) {}
    TTapeFault Fault;
};

class TTapeStore {
public:
    static constexpr std::size_t DefaultLimit = 10'000;

    // Opens the tape, creating the file and its folder when missing, and checks that it is a
    // sound tape. Throws ETapeError.
    explicit TTapeStore(const std::filesystem::path& file, std::size_t limit = DefaultLimit);

    // Appends the entry (its Id is ignored) and drops the entries beyond the limit, in one
    // transaction. Throws ETapeError; the tape is then as it was.
    void Append(const TTapeEntry& entry);
    // Every entry, the newest first.
    std::vector<TTapeEntry> Entries() const;
    void Delete(std::int64_t id);
    void Clear();

    const std::filesystem::path& File() const noexcept { return FFile; }

private:
    void Execute(const char* sql, const std::string& doing) const;
    // The first column of the first row.
    std::string SingleText(const char* sql, const std::string& doing) const;
    [[noreturn]] void Raise(int code, const std::string& doing) const;

    std::filesystem::path FFile;
    std::size_t FLimit;
    platform::SqliteDatabase FDatabase;
};

// The time in the local time zone, by default as the tape writes it; the format is strftime's
// and its text at most 63 bytes long.
std::string LocalTimeText(std::chrono::system_clock::time_point time,
                          const char* format = "%Y-%m-%d %H:%M:%S");

// $XDG_DATA_HOME/moneycalc/tape.sqlite, with XDG_DATA_HOME ~/.local/share when it is not set
// (or not an absolute path); empty when there is no home folder either.
std::filesystem::path DefaultTapeFile();

}  // namespace calculator
