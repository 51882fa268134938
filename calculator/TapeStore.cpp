/*
 * Keeps the tape in an SQLite file. The constructor creates the folder and file, checks the file's
 * integrity and the tape table before anything is written, and only then switches to WAL. Append
 * inserts and trims in one immediate transaction, so either both happen or neither does. Every
 * failure passes through Raise, or through the same FaultOf mapping, so callers can tell a damaged
 * file from one that is only busy or out of room.
 */
#include "TapeStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

namespace calculator {
namespace {

namespace fs = std::filesystem;

// Another window may hold the write lock for the length of one entry's transaction.
constexpr int BusyTimeoutMilliseconds = 5000;

constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS tape(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    at TEXT NOT NULL,
    expression TEXT NOT NULL,
    result TEXT NOT NULL,
    uppercase TEXT NOT NULL))";

struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// The file may be sound when the fault lies elsewhere: a lock held too long, a full disk,
// memory or the system's input and output. Anything else means it is no sound tape.
TTapeFault FaultOf(int code)
{
    // Extended result codes carry the primary code in their low byte, so SQLITE_IOERR_READ, for
    // example, counts as SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
        return TTapeFault::Unavailable;
    default:
        return TTapeFault::Damaged;
    }
}

void Bind(sqlite3_stmt& statement, int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The length is passed, so the view need not end
    // in a zero byte.
    sqlite3_bind_text64(&statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Column(sqlite3_stmt& statement, int index)
{
    // A NULL column reads as an empty string. Using column_bytes keeps any embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(&statement, index));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(&statement, index)))
                : std::string();
}

}  // namespace

TTapeStore::TTapeStore(const fs::path& file, std::size_t limit) : FFile(file), FLimit(limit)
{
    std::error_code error;
    // The error_code overload turns a failure into an ETapeError; a folder that already exists is
    // no error.
    fs::create_directories(file.parent_path(), error);
    if (error)
        throw ETapeError(TTapeFault::Unavailable, "无法建立计算记录的文件夹 " +
                                                      platform::Quoted(file.parent_path()) + "：" +
                                                      error.message());
    auto opening = platform::OpenSqlite(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The handle is taken before checking the code, so Raise can read the connection's message.
    FDatabase = std::move(opening.Database);
    if (opening.Code != SQLITE_OK)
        Raise(opening.Code, "无法打开计算记录");
    sqlite3_busy_timeout(FDatabase.get(), BusyTimeoutMilliseconds);
    // Nothing is written into a file before it has shown itself a sound tape or an empty one.
    if (SingleText("PRAGMA quick_check", "无法检查计算记录") != "ok")
        throw ETapeError(TTapeFault::Damaged,
                         "计算记录 " + platform::Quoted(FFile) + " 已损坏：完整性检查没有通过");
    // The table is only created in a file with no schema objects at all. A file holding other
    // tables but no tape is caught by the next statement, whose SQLITE_ERROR maps to Damaged.
    if (SingleText("SELECT count(*) FROM sqlite_master", "无法读取计算记录") == "0")
        Execute(Schema, "无法建立计算记录");
    // LIMIT 0 reads no rows, but preparing it fails when the table or any of its columns is
    // missing.
    Execute("SELECT id, at, expression, result, uppercase FROM tape LIMIT 0", "不是计算记录");
    // Readers and the one writer do not wait for each other; where the file system cannot
    // share the log, the busy timeout alone lets two windows take turns.
    Execute("PRAGMA journal_mode=WAL", "无法打开计算记录");
    Execute("PRAGMA synchronous=FULL", "无法打开计算记录");
}

std::string TTapeStore::SingleText(const char* sql, const std::string& doing) const
{
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(FDatabase.get(), sql, -1, &query, nullptr);
    // Finalizes the statement on every path, including a throw from Raise.
    const Statement querying(query);
    if (code == SQLITE_OK)
        code = sqlite3_step(query);
    // A query that yields no row ends with SQLITE_DONE, which also raises and maps to Damaged.
    if (code != SQLITE_ROW)
        Raise(code, doing);
    return Column(*query, 0);
}

void TTapeStore::Execute(const char* sql, const std::string& doing) const
{
    if (const int code = sqlite3_exec(FDatabase.get(), sql, nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        Raise(code, doing);
}

void TTapeStore::Raise(int code, const std::string& doing) const
{
    throw ETapeError(FaultOf(code), doing + " " + platform::Quoted(FFile) + "：" +
                                        platform::SqliteMessage(FDatabase.get()));
}

void TTapeStore::Append(const TTapeEntry& entry)
{
    // The write lock is taken at the start, so a second window waits here rather than failing
    // halfway.
    Execute("BEGIN IMMEDIATE", "无法写入计算记录");
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* trim = nullptr;
    int code = sqlite3_prepare_v2(
        FDatabase.get(), "INSERT INTO tape(at, expression, result, uppercase) VALUES(?, ?, ?, ?)",
        -1, &insert, nullptr);
    const Statement inserting(insert);
    // With a limit of 3, OFFSET 3 picks the fourth newest id, and deleting every id up to it
    // leaves the three newest. With three or fewer rows the subquery is NULL and nothing is
    // deleted.
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(FDatabase.get(),
                                  "DELETE FROM tape WHERE id <= (SELECT id FROM tape ORDER BY id "
                                  "DESC LIMIT 1 OFFSET ?)",
                                  -1, &trim, nullptr);
    const Statement trimming(trim);
    if (code == SQLITE_OK) {
        Bind(*insert, 1, entry.When);
        Bind(*insert, 2, entry.Expression);
        Bind(*insert, 3, entry.Result);
        Bind(*insert, 4, entry.UpCase);
        sqlite3_bind_int64(trim, 1, static_cast<sqlite3_int64>(FLimit));
        code = sqlite3_step(insert);
    }
    // Each step runs only if the one before succeeded; COMMIT's SQLITE_OK, like DONE, counts as
    // success below.
    if (code == SQLITE_DONE)
        code = sqlite3_step(trim);
    if (code == SQLITE_DONE)
        code = sqlite3_exec(FDatabase.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        // The message is read first, because ROLLBACK would replace the connection's last error.
        const std::string message = platform::SqliteMessage(FDatabase.get());
        sqlite3_exec(FDatabase.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw ETapeError(FaultOf(code),
                         "无法写入计算记录 " + platform::Quoted(FFile) + "：" + message);
    }
}

std::vector<TTapeEntry> TTapeStore::Entries() const
{
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(
        FDatabase.get(), "SELECT id, at, expression, result, uppercase FROM tape ORDER BY id DESC",
        -1, &select, nullptr);
    const Statement selecting(select);
    std::vector<TTapeEntry> entries;
    // A failed prepare skips the loop and raises below; otherwise it steps until DONE or an error.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(select);
        if (code == SQLITE_ROW)
            entries.push_back({sqlite3_column_int64(select, 0), Column(*select, 1),
                               Column(*select, 2), Column(*select, 3), Column(*select, 4)});
    }
    if (code != SQLITE_DONE)
        Raise(code, "无法读取计算记录");
    return entries;
}

void TTapeStore::Delete(std::int64_t id)
{
    sqlite3_stmt* remove = nullptr;
    int code =
        sqlite3_prepare_v2(FDatabase.get(), "DELETE FROM tape WHERE id = ?", -1, &remove, nullptr);
    const Statement removing(remove);
    if (code == SQLITE_OK) {
        sqlite3_bind_int64(remove, 1, id);
        code = sqlite3_step(remove);
    }
    // Deleting an id that is not there still ends in DONE and is no error.
    if (code != SQLITE_DONE)
        Raise(code, "无法删除计算记录");
}

void TTapeStore::Clear() { Execute("DELETE FROM tape", "无法清空计算记录"); }

std::string LocalTimeText(std::chrono::system_clock::time_point time, const char* format)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // Uses the reentrant form, which fills a local tm instead of a shared one.
    localtime_r(&seconds, &local);
    char text[64];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

fs::path DefaultTapeFile()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path folder = dataHome ? fs::path(dataHome) : fs::path();
    // An unset or relative XDG_DATA_HOME falls back to HOME, which must itself be absolute.
    if (!folder.is_absolute()) {
        const char* home = std::getenv("HOME");
        if (!home || !fs::path(home).is_absolute())
            return {};
        folder = fs::path(home) / ".local" / "share";
    }
    return folder / "moneycalc" / "tape.sqlite";
}

}  // namespace calculator
