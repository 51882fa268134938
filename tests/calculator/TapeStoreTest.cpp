// The tape's store on its own: appending, the bound, damaged files, several writers at once,
// and what survives a restart or a killed program.
#include "../platform/TemporaryFolder.h"
#include "../support/Emulation.h"
#include "calculator/TapeCsv.h"
#include "calculator/TapeFile.h"
#include "calculator/TapeStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace calculator {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every entry has Id 0 and the same time, so tests differ only in expression and amounts; the
// store assigns the ids, which grow with each append.
TTapeEntry Entry(const std::string& expression, const std::string& result = "1.00",
                 const std::string& upCase = "壹元整")
{
    return {0, "2026-01-15 09:30:00", expression, result, upCase};
}

// Keeps the store's order, which is newest first.
std::vector<std::string> Expressions(const TTapeStore& store)
{
    std::vector<std::string> expressions;
    for (const TTapeEntry& entry : store.Entries())
        expressions.push_back(entry.Expression);
    return expressions;
}

std::string FileContents(const fs::path& file)
{
    // A missing or unreadable file gives an empty string, because the iterator range is then
    // empty.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    // The temporary stream truncates the file and is closed at the end of the statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The exit status of a child; -1 when a signal ended it.
int WaitFor(pid_t child)
{
    int status = 0;
    // Blocks until the child ends; WIFEXITED is false when a signal killed it, which gives -1.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TapeStoreTest : public ::testing::Test {
protected:
    TemporaryFolder Folder;
    // The moneycalc folder does not exist yet; opening a store has to create it.
    fs::path File = Folder.Path() / "moneycalc" / "tape.sqlite";
};

TEST_F(TapeStoreTest, KeepsEveryFieldAndListsTheNewestFirst)
{
    TTapeStore store(File);
    store.Append(Entry("(1000*3)-(100-3)*3/2", "2854.50", "贰仟捌佰伍拾肆元伍角"));
    // An expression with a quote, a comma and a line break must come back unchanged.
    store.Append({0, "2026-01-15 09:31:05", "x:=\"a\",\n1", "-5.00", "负伍元整"});
    const std::vector<TTapeEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].When, "2026-01-15 09:31:05");
    EXPECT_EQ(entries[0].Expression, "x:=\"a\",\n1");
    EXPECT_EQ(entries[0].Result, "-5.00");
    EXPECT_EQ(entries[0].UpCase, "负伍元整");
    EXPECT_EQ(entries[1].Expression, "(1000*3)-(100-3)*3/2");
    EXPECT_EQ(entries[1].UpCase, "贰仟捌佰伍拾肆元伍角");
    EXPECT_GT(entries[0].Id, entries[1].Id);
}

TEST_F(TapeStoreTest, DropsTheOldestEntriesBeyondTheLimit)
{
    // A limit of 3: after five appends, only the three newest remain.
    TTapeStore store(File, 3);
    for (const char* expression : {"1", "2", "3", "4", "5"})
        store.Append(Entry(expression));
    EXPECT_EQ(Expressions(store), (std::vector<std::string>{"5", "4", "3"}));
}

TEST_F(TapeStoreTest, DeletesOneEntryOrClearsThemAll)
{
    TTapeStore store(File);
    for (const char* expression : {"1", "2", "3"})
        store.Append(Entry(expression));
    // Entries()[1] is the middle entry, "2", with newest first.
    store.Delete(store.Entries()[1].Id);
    EXPECT_EQ(Expressions(store), (std::vector<std::string>{"3", "1"}));
    store.Clear();
    EXPECT_TRUE(store.Entries().empty());
    // The tape can still be appended to after Clear.
    store.Append(Entry("4"));
    EXPECT_EQ(Expressions(store), (std::vector<std::string>{"4"}));
}

TEST_F(TapeStoreTest, EntriesOutliveARestart)
{
    // Each temporary store is destroyed at the end of its statement, so each append goes through a
    // separate opening of the file.
    TTapeStore(File).Append(Entry("1+1"));
    TTapeStore(File).Append(Entry("2+2"));
    EXPECT_EQ(Expressions(TTapeStore(File)), (std::vector<std::string>{"2+2", "1+1"}));
}

// The program killed at once after appending, before any tidying at its end: the entry is
// committed on disk, and the file opens sound.
TEST_F(TapeStoreTest, AnEntryOutlivesAProgramKilledRightAfterAppending)
{
    SKIP_UNDER_EMULATOR("a child forked from a process with threads can hang there");
    TTapeStore(File).Append(Entry("before"));
    // Only the child appends and then kills itself with SIGKILL, so no destructor or exit handler
    // runs after Append returns.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TTapeStore store(File);
        store.Append(Entry("killed after this"));
        raise(SIGKILL);
        // Reached only if raise returns.
        _exit(0);
    }
    // WaitFor returns -1 because a signal, not an exit, ended the child.
    EXPECT_EQ(WaitFor(child), -1) << "killed";
    EXPECT_EQ(Expressions(TTapeStore(File)),
              (std::vector<std::string>{"killed after this", "before"}));
}

// Two windows open at once, each in its own process, append at the same time: every entry of
// both is kept, each once.
TEST_F(TapeStoreTest, TwoWritersAtOnceBothKeepEveryEntry)
{
    SKIP_UNDER_EMULATOR("a child forked from a process with threads can hang there");
    constexpr int EntriesEach = 100;
    // Opened in the parent before forking; each child opens its own store on the same file.
    TTapeStore reader(File);
    std::vector<pid_t> writers;
    for (const char* name : {"a", "b"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A tape error becomes exit status 1; _exit in both paths keeps the child from running
            // the forked test runner's exit handlers and destructors.
            try {
                TTapeStore store(File);
                for (int k = 0; k < EntriesEach; ++k)
                    store.Append(Entry(name + std::to_string(k)));
            } catch (const ETapeError&) {
                _exit(1);
            }
            _exit(0);
        }
        writers.push_back(child);
    }
    for (const pid_t writer : writers)
        EXPECT_EQ(WaitFor(writer), 0);
    const std::vector<std::string> listed = Expressions(reader);
    const std::set<std::string> distinct(listed.begin(), listed.end());
    // 200 rows and 200 distinct expressions together mean no entry was lost and none was doubled.
    EXPECT_EQ(listed.size(), 2u * EntriesEach);
    EXPECT_EQ(distinct.size(), 2u * EntriesEach);
    for (const char* name : {"a", "b"})
        for (int k = 0; k < EntriesEach; k += 33)
            EXPECT_TRUE(distinct.contains(name + std::to_string(k))) << name << k;
}

TEST_F(TapeStoreTest, OpeningMakesTheFolderAndAnEmptyTape)
{
    // The default limit, and a default time point for the set-aside name, which is not used when
    // the file is new.
    const TTapeOpening opening = OpenTape(File, TTapeStore::DefaultLimit, {});
    ASSERT_NE(opening.Store, nullptr);
    EXPECT_EQ(opening.Problem, "");
    EXPECT_TRUE(opening.Store->Entries().empty());
    EXPECT_TRUE(fs::exists(File));
}

// Whatever lies at the tape's place and is no sound tape is renamed with its bytes intact,
// the user is told its new name, and a new tape begins.
TEST_F(TapeStoreTest, ADamagedTapeIsSetAsideAndANewOneBegins)
{
    const auto damageHeader = [this] {
        TTapeStore(File).Append(Entry("1"));
        std::fstream file(File, std::ios::binary | std::ios::in | std::ios::out);
        // Overwrites the first 16 bytes of a valid tape, the SQLite header string.
        file.write("not a database!!", 16);
    };
    const auto damagePages = [this] {
        {
            TTapeStore store(File);
            // 200 rows of about 200 characters spread the tape over several pages; the inner scope
            // closes the store before the tearing.
            for (int k = 0; k < 200; ++k)
                store.Append(Entry(std::string(200, 'x') + std::to_string(k)));
        }
        // Pages 2 and 3, wherever the page size puts them, torn to bytes of no page type.
        std::fstream file(File, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char size[2];
        file.seekg(16);
        file.read(reinterpret_cast<char*>(size), 2);
        // Offset 16 of an SQLite header holds the page size as two big-endian bytes.
        const int pageSize = size[0] << 8 | size[1];
        // Page 1 starts at offset 0, so writing 2 pages of 0xff from offset pageSize tears pages 2
        // and 3.
        file.seekp(pageSize);
        file.write(std::string(2 * pageSize, '\xff').data(), 2 * pageSize);
    };
    const auto anotherProgramsDatabase = [this] {
        // A sound SQLite database, but with a table named tape whose column is not the store's;
        // the ASSERT inside the lambda only returns from the lambda.
        const auto opening = platform::OpenSqlite(File, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(sqlite3_exec(opening.Database.get(), "CREATE TABLE tape(reel INTEGER)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    };
    struct Case {
        const char* Name;
        std::function<void()> Damage;
    };
    const Case cases[] = {
        {"garbage", [this] { WriteFile(File, std::string(5000, 'z')); }},
        {"damaged header", damageHeader},
        {"damaged pages", damagePages},
        {"another program's database", anotherProgramsDatabase},
        {"a folder in its place", [this] { fs::create_directories(File / "inside"); }},
    };
    // One fixed time for all cases, so the set-aside name can be predicted.
    const auto now = std::chrono::system_clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a freshly emptied folder.
        fs::remove_all(File.parent_path());
        fs::create_directories(File.parent_path());
        c.Damage();
        const bool folder = fs::is_directory(File);
        // The bytes are kept to prove the rename leaves them intact; a folder has none.
        const std::string bytes = folder ? std::string() : FileContents(File);

        const TTapeOpening opening = OpenTape(File, TTapeStore::DefaultLimit, now);
        ASSERT_NE(opening.Store, nullptr) << opening.Problem;
        // The expected name is the tape's path plus a suffix formatted from the local time `now`.
        const fs::path aside = File.string() + LocalTimeText(now, ".damaged-%Y%m%d-%H%M%S");
        EXPECT_NE(opening.Problem.find(aside.string()), std::string::npos) << opening.Problem;
        EXPECT_TRUE(folder ? fs::is_directory(aside) : FileContents(aside) == bytes);
        EXPECT_TRUE(opening.Store->Entries().empty());
        // The new tape accepts an append, and a separate store sees it.
        opening.Store->Append(Entry("after"));
        EXPECT_EQ(Expressions(TTapeStore(File)), (std::vector<std::string>{"after"}));
    }
}

TEST_F(TapeStoreTest, ASetAsideNameThatIsTakenGetsANumber)
{
    const auto now = std::chrono::system_clock::now();
    const std::string suffix = LocalTimeText(now, ".damaged-%Y%m%d-%H%M%S");
    fs::create_directories(File.parent_path());
    // Three set-asides with the same time: each rename frees the tape's name, and the taken
    // set-aside name gets -2, then -3.
    for (const char* bytes : {"first", "second", "third"}) {
        WriteFile(File, bytes);
        SetAsideDamagedTape(File, now);
    }
    EXPECT_EQ(FileContents(File.string() + suffix), "first");
    EXPECT_EQ(FileContents(File.string() + suffix + "-2"), "second");
    EXPECT_EQ(FileContents(File.string() + suffix + "-3"), "third");
}

// Where no tape can be made at all, the calculator is told so and runs without one.
TEST_F(TapeStoreTest, WhereNoTapeCanBeMadeThereIsNone)
{
    WriteFile(Folder.Path() / "file", "a file, not a folder");
    // Two paths that cannot hold a tape: one below a plain file, and the empty path.
    for (const fs::path& file : {Folder.Path() / "file" / "tape.sqlite", fs::path()}) {
        SCOPED_TRACE(file);
        const TTapeOpening opening = OpenTape(file, TTapeStore::DefaultLimit, {});
        EXPECT_EQ(opening.Store, nullptr);
        EXPECT_NE(opening.Problem.find("本次运行不记录计算"), std::string::npos) << opening.Problem;
    }
    // The failed attempt left the blocking file untouched.
    EXPECT_EQ(FileContents(Folder.Path() / "file"), "a file, not a folder");
}

TEST(TapeFileTest, TheTapeLiesInTheUsersDataFolder)
{
    struct Case {
        const char* DataHome;  // nullptr: not set
        const char* Home;
        const char* File;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, relative or empty values fall back to
    // HOME/.local/share, and with neither variable the path is empty.
    const Case cases[] = {
        {"/data", "/home/a", "/data/moneycalc/tape.sqlite"},
        {nullptr, "/home/a", "/home/a/.local/share/moneycalc/tape.sqlite"},
        {"relative", "/home/a", "/home/a/.local/share/moneycalc/tape.sqlite"},
        {"", "/home/a", "/home/a/.local/share/moneycalc/tape.sqlite"},
        {nullptr, nullptr, ""},
    };
    // Both variables are saved here and restored after the loop, so other tests see the
    // environment unchanged.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> savedDataHome =
        dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    const std::string savedHome = std::getenv("HOME");
    for (const Case& c : cases) {
        c.DataHome ? setenv("XDG_DATA_HOME", c.DataHome, 1) : unsetenv("XDG_DATA_HOME");
        c.Home ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
        EXPECT_EQ(DefaultTapeFile(), fs::path(c.File)) << (c.DataHome ? c.DataHome : "unset");
    }
    savedDataHome ? setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(TapeCsvTest, ByteOrderMarkCrLfAndQuotesWhereTheRfcAsks)
{
    const std::vector<TTapeEntry> entries = {
        {2, "2026-01-15 09:31:05", "max(1,2)*\"3\"\n+1", "2.00", "贰元整"},
        {1, "2026-01-15 09:30:00", "1234.5", "1234.50", "壹仟贰佰叁拾肆元伍角"},
    };
    // Fields with a comma, a quote or a line break are quoted and inner quotes doubled; other
    // fields stay bare. Each record ends with CRLF, and the UTF-8 byte-order mark comes first.
    EXPECT_EQ(TapeCsv(entries),
              "\xEF\xBB\xBF"
              "时间,表达式,小写金额,大写金额\r\n"
              "2026-01-15 09:31:05,\"max(1,2)*\"\"3\"\"\n+1\",2.00,贰元整\r\n"
              "2026-01-15 09:30:00,1234.5,1234.50,壹仟贰佰叁拾肆元伍角\r\n");
    // An empty tape still exports the mark and the header line.
    EXPECT_EQ(TapeCsv({}), "\xEF\xBB\xBF时间,表达式,小写金额,大写金额\r\n");
}

}  // namespace
}  // namespace calculator
