/*
 * Tests opening the program's password-protected database file through TADOConnection. Each test
 * gets a fresh temporary program folder with a database subfolder, writes a sound, foreign or
 * damaged file there, and opens it with a connection string in the program's own form. It then
 * checks that the file opened, or that the exact failure message came back. File bytes are
 * compared before and after, so opening, closing or failing must never change the file. One test
 * forks a child that gives up root's rights to reach a permission failure.
 */
#include "platform/ADOConnection.h"
#include "platform/DatabaseFile.h"
#include "platform/Exceptions.h"

#include "../support/Emulation.h"
#include "DatabaseTestFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include <random>

namespace {

namespace fs = std::filesystem;
using platform::TADOConnection;

// The fixed seed 7 gives the same bytes on every run. The 3000 bytes used below are not a whole
// number of 1024-byte pages.
std::string RandomBytes(std::size_t count)
{
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// XOR with 0xff inverts every bit of the one byte. at() throws if the index lies past the end.
std::string FlipByte(std::string bytes, std::size_t at)
{
    bytes.at(at) ^= '\xff';
    return bytes;
}

// Searches again from the start after each replacement, until no placeholder is left.
std::string Replaced(std::string text, std::string_view placeholder, std::string_view value)
{
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder))
        text.replace(at, placeholder.size(), value);
    return text;
}

// The message of the failure to open with `connectionString`, or "" when it opened.
std::string OpenFailure(const std::string& connectionString)
{
    // An exception other than EDatabaseError propagates and fails the test. On a failure the
    // connection must also report itself closed.
    TADOConnection connection;
    connection.SetConnectionString(connectionString);
    try {
        connection.Open();
    } catch (const platform::EDatabaseError& failure) {
        EXPECT_FALSE(connection.Connected());
        return failure.what();
    }
    return "";
}

// A program folder in a temporary folder, with the database file where the program looks.
class DatabaseConnectionTest : public ::testing::Test {
protected:
    fs::path DatabaseFolder() const { return Folder.Path() / "database"; }
    fs::path DatabaseFile() const { return DatabaseFolder() / "DefaultProject.wqtz"; }

    // The program's own form: the folder with a slash, the file below it with a backslash.
    std::string ProgramConnectionString(std::string_view password = ProgramPassword) const
    {
        // The password parameter lets the failure cases pass a wrong one while keeping the same
        // form.
        return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Folder.Path().string() +
               "/database\\DefaultProject.wqtz;Jet OLEDB:Database Password=" +
               std::string(password) + ";";
    }

    // Creates the folder first, since CreateDatabaseFile writes only the file. The plain SQLite
    // case passes an empty password and a foreign schema.
    void CreateDatabase(std::string_view password = ProgramPassword,
                        const std::string& schema = platform::DatabaseFormatSchema()) const
    {
        fs::create_directories(DatabaseFolder());
        platform::CreateDatabaseFile(DatabaseFile(), password, schema);
    }

    // The bytes of a sound database of the program: two pages, the schema and the format table.
    std::string ProgramFile() const
    {
        // Built in its own scratch folder so the file under test is not touched. The failure cases
        // below expect these bytes to span two 1024-byte pages, 2048 in all.
        const TemporaryFolder scratch;
        const fs::path file = scratch.Path() / "sound.wqtz";
        platform::CreateDatabaseFile(file, ProgramPassword, platform::DatabaseFormatSchema());
        return ReadBytes(file);
    }

    void WriteDatabase(std::string_view bytes) const
    {
        fs::create_directories(DatabaseFolder());
        WriteBytes(DatabaseFile(), bytes);
    }

    TemporaryFolder Folder;
};

// The second Close must do nothing, reopening after Close must work, and the file must be
// byte-for-byte unchanged after all of it.
TEST_F(DatabaseConnectionTest, TwoConnectionsOpenAtOnceAndLeaveTheFileUnchanged)
{
    CreateDatabase();
    const std::string before = ReadBytes(DatabaseFile());

    TADOConnection first;
    TADOConnection second;
    for (TADOConnection* connection : {&first, &second}) {
        connection->SetLoginPrompt(false);
        connection->SetConnectionString(ProgramConnectionString());
        connection->Open();
    }
    EXPECT_TRUE(first.Connected());
    EXPECT_TRUE(second.Connected());

    first.Close();
    first.Close();
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());

    first.Open();
    EXPECT_TRUE(first.Connected());
    first.Close();
    second.Close();
    EXPECT_EQ(ReadBytes(DatabaseFile()), before);
}

// Keys match regardless of case and order. Blanks around keys and values, empty entries and
// unknown keys such as Persist Security Info are tolerated. A path may be written entirely with
// backslashes.
TEST_F(DatabaseConnectionTest, KeysComeInAnyOrderAndCaseAndPathsUseEitherSeparator)
{
    CreateDatabase();
    const std::string file = DatabaseFile().string();
    const std::string backslashed = Replaced(file, "/", "\\");
    const std::string forms[] = {
        "provider=microsoft.jet.oledb.4.0;data source=<file>;jet oledb:database password=<pw>",
        "Jet OLEDB:Database Password=<pw>;Data Source=<file>;Provider=MICROSOFT.JET.OLEDB.4.0;",
        " Provider = Microsoft.Jet.OLEDB.4.0 ;; Persist Security Info=False;"
        " DATA SOURCE = <file> ; JET OLEDB:DATABASE PASSWORD = <pw> ;",
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + backslashed +
            ";Jet OLEDB:Database Password=<pw>;",
    };
    for (const std::string& form : forms) {
        const std::string connectionString =
            Replaced(Replaced(form, "<file>", file), "<pw>", ProgramPassword);
        SCOPED_TRACE(connectionString);
        EXPECT_EQ(OpenFailure(connectionString), "");
    }
}

// Every case must give one exact message, leave a regular file's bytes unchanged, and neither
// create nor delete the file.
TEST_F(DatabaseConnectionTest, EachFailureSaysWhatWentWrongAndChangesNothing)
{
    enum class Content {
        NoFolder,
        NoFile,
        Program,
        Empty,
        Random,
        Text,
        Plain,
        EncryptedForeign,
        DamagedFirstPage,
        DamagedSecondPage,
        OnePageOfTwo,
        CutInSecondPage,
        BytesAfterLastPage,
        Folder,
        Pipe,
    };
    struct Case {
        const char* Description;
        Content File;
        std::string ConnectionString;
        std::string Message;
    };
    const std::string quoted = "'" + DatabaseFile().string() + "'";
    const std::string notFound = "Could not find the database file " + quoted + ".";
    const std::string wrongPassword =
        "Wrong password for the database file " + quoted + ", or the file is damaged.";
    const std::string damaged = "The database file " + quoted + " is damaged: ";
    const std::string notRegular = "The database file " + quoted + " is not a regular file.";
    const std::string notOurs = "The file " + quoted + " is not a database of this program.";
    const std::string withoutPassword =
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabaseFile().string();
    const std::string foreignSchema = "CREATE TABLE notes(text TEXT)";
    const std::string dataSourceOnly = "Data Source=" + DatabaseFile().string();
    const Case cases[] = {
        {"no database folder", Content::NoFolder, ProgramConnectionString(), notFound},
        {"no database file", Content::NoFile, ProgramConnectionString(), notFound},
        {"wrong password", Content::Program, ProgramConnectionString("5K7W2MQ0Y"), wrongPassword},
        {"no password", Content::Program, withoutPassword, wrongPassword},
        {"empty file", Content::Empty, ProgramConnectionString(), notOurs},
        {"random bytes, not whole pages", Content::Random, ProgramConnectionString(), notOurs},
        {"text file", Content::Text, ProgramConnectionString(), notOurs},
        {"plain SQLite file, keyed", Content::Plain, ProgramConnectionString(), notOurs},
        {"plain SQLite file, no key", Content::Plain, withoutPassword, notOurs},
        {"encrypted file of another program", Content::EncryptedForeign, ProgramConnectionString(),
         notOurs},
        {"unknown provider", Content::Program,
         Replaced(ProgramConnectionString(), "Microsoft.Jet.OLEDB.4.0", "SQLOLEDB"),
         "Unknown database provider 'SQLOLEDB'; expected Microsoft.Jet.OLEDB.4.0."},
        {"no provider", Content::Program, dataSourceOnly,
         "The connection string names no database provider."},
        {"no data source", Content::Program, "Provider=Microsoft.Jet.OLEDB.4.0;",
         "The connection string names no database file (Data Source)."},
        {"damaged first page", Content::DamagedFirstPage, ProgramConnectionString(), wrongPassword},
        {"damaged second page", Content::DamagedSecondPage, ProgramConnectionString(),
         damaged + "Page 2: btreeInitPage() returns error code 11."},
        {"cut after the first page", Content::OnePageOfTwo, ProgramConnectionString(),
         damaged + "database disk image is malformed."},
        {"cut in the second page", Content::CutInSecondPage, ProgramConnectionString(),
         damaged + "it holds 1500 bytes where its 2 pages take 2048."},
        {"bytes after the last page", Content::BytesAfterLastPage, ProgramConnectionString(),
         damaged + "it holds 2049 bytes where its 2 pages take 2048."},
        {"a folder in the file's place", Content::Folder, ProgramConnectionString(), notRegular},
        {"a pipe in the file's place", Content::Pipe, ProgramConnectionString(), notRegular},
        {"entry without a value", Content::Program, "Provider=Microsoft.Jet.OLEDB.4.0;" + quoted,
         "Invalid connection string entry '" + quoted + "': expected Key=Value."},
    };
    // The database folder is removed before each case, so no case sees what an earlier one wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        fs::remove_all(DatabaseFolder());
        switch (c.File) {
        case Content::NoFolder:
            break;
        case Content::NoFile:
            fs::create_directories(DatabaseFolder());
            break;
        case Content::Program:
            CreateDatabase();
            break;
        case Content::Empty:
            WriteDatabase("");
            break;
        case Content::Random:
            WriteDatabase(RandomBytes(3000));
            break;
        case Content::Text:
            WriteDatabase("Provider=Microsoft.Jet.OLEDB.4.0\n");
            break;
        case Content::Plain:
            CreateDatabase("", foreignSchema);
            break;
        case Content::EncryptedForeign:
            CreateDatabase(ProgramPassword, foreignSchema);
            break;
        case Content::DamagedFirstPage:
            // Byte 500 lies in the first 1024-byte page; a damaged first page is expected to read
            // the same as a wrong password.
            WriteDatabase(FlipByte(ProgramFile(), 500));
            break;
        case Content::DamagedSecondPage:
            // Byte 1500 lies in the second page.
            WriteDatabase(FlipByte(ProgramFile(), 1500));
            break;
        case Content::OnePageOfTwo:
            // Keeps exactly the first page of two.
            WriteDatabase(ProgramFile().substr(0, 1024));
            break;
        case Content::CutInSecondPage:
            WriteDatabase(ProgramFile().substr(0, 1500));
            break;
        case Content::BytesAfterLastPage:
            // One byte more gives the 2049 bytes named in the expected message.
            WriteDatabase(ProgramFile() + '\0');
            break;
        case Content::Folder:
            fs::create_directories(DatabaseFile());
            break;
        case Content::Pipe:
            fs::create_directories(DatabaseFolder());
            // A failed mkfifo stops the test, as the case would otherwise check a missing file.
            ASSERT_EQ(mkfifo(DatabaseFile().c_str(), 0600), 0);
            break;
        }
        // Only a regular file is read for comparison; opening the pipe for reading would wait for
        // a writer.
        const bool regular = fs::is_regular_file(DatabaseFile());
        const std::string before = regular ? ReadBytes(DatabaseFile()) : "";

        EXPECT_EQ(OpenFailure(c.ConnectionString), c.Message);
        if (regular) {
            EXPECT_EQ(ReadBytes(DatabaseFile()), before);
        }
        // Afterwards the file must exist exactly when the case put something in its place.
        const bool hadFile = c.File != Content::NoFolder && c.File != Content::NoFile;
        EXPECT_EQ(fs::exists(DatabaseFile()), hadFile);
    }
}

// The failure message of opening in a child process that has given up the rights of root, as
// root may open anything; none when the child cannot give them up.
std::optional<std::string> OpenFailureAsUser(const std::string& connectionString)
{
    // Returned as the child's exit status, so the parent sees a nonzero status and gives back no
    // message.
    constexpr int CannotDropPrivileges = 3;
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const uid_t nobody = 65534;
        // Supplementary groups and the group go before the user, because once setuid drops root
        // the process may no longer change them. A non-root process opens the file as itself.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(CannotDropPrivileges);
        std::string message;
        TADOConnection connection;
        connection.SetConnectionString(connectionString);
        try {
            connection.Open();
        } catch (const platform::EDatabaseError& failure) {
            message = failure.what();
        }
        // An empty message means the file opened. _exit leaves without running the destructors the
        // child copied from the parent.
        const bool sent =
            write(channel[1], message.data(), message.size()) == ssize_t(message.size());
        _exit(sent ? 0 : 1);
    }
    // The parent closes its write end so that read returns 0 once the child has exited.
    close(channel[1]);
    std::string message;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A signal, a short write or CannotDropPrivileges all give nullopt rather than a message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return message;
}

// Each pass takes all rights from the database folder or the file, opens the file as a user from a
// child process, and expects the same denial message for both.
TEST_F(DatabaseConnectionTest, AFileOutOfTheUsersReachSaysAccessWasDenied)
{
    SKIP_UNDER_EMULATOR("a child forked from a process with threads can hang there");
    CreateDatabase();
    const std::string denied = "Access to the database file '" + DatabaseFile().string() +
                               "' was denied: Permission denied.";
    // Only the guarded entry keeps the user out; the folders above it are open to everyone.
    fs::permissions(Folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    for (const fs::path& guarded : {DatabaseFolder(), DatabaseFile()}) {
        SCOPED_TRACE(guarded);
        const auto before = fs::status(guarded).permissions();
        fs::permissions(guarded, fs::perms::none);
        const auto failure = OpenFailureAsUser(ProgramConnectionString());
        // Rights are restored before anything is checked, so a failed or skipped check leaves
        // nothing that cannot be removed.
        fs::permissions(guarded, before);
        if (!failure)
            GTEST_SKIP() << "this process cannot run a child without the rights of root";
        EXPECT_EQ(*failure, denied);
    }
}

// After a failed Open, the same object must accept a new connection string and open with it.
TEST_F(DatabaseConnectionTest, AFailedOpenLeavesTheConnectionClosedAndReusable)
{
    CreateDatabase();
    TADOConnection connection;
    connection.SetConnectionString(ProgramConnectionString("wrong"));
    EXPECT_THROW(connection.Open(), platform::EDatabaseError);
    EXPECT_FALSE(connection.Connected());

    connection.SetConnectionString(ProgramConnectionString());
    connection.Open();
    EXPECT_TRUE(connection.Connected());
}

// Opening an open connection is allowed. The connection string cannot change while open, and the
// attempt leaves the old string and the open state in place. Once closed, any text is accepted,
// since it is not checked until the next Open.
TEST_F(DatabaseConnectionTest, TheConnectionStringStaysWhileTheConnectionIsOpen)
{
    CreateDatabase();
    TADOConnection connection;
    connection.SetConnectionString(ProgramConnectionString());
    connection.Open();
    connection.Open();

    EXPECT_THROW(connection.SetConnectionString("Provider=SQLOLEDB"), platform::EDatabaseError);
    EXPECT_EQ(connection.ConnectionString(), ProgramConnectionString());
    EXPECT_TRUE(connection.Connected());

    connection.Close();
    connection.SetConnectionString("Provider=SQLOLEDB");
    EXPECT_EQ(connection.ConnectionString(), "Provider=SQLOLEDB");
}

// The database file produced by the build must open with no failure message.
TEST(ProgramDatabase, TheBuiltFileOpensWithTheProgramsPassword)
{
    EXPECT_EQ(OpenFailure(ConnectionStringFor(MONEYCALC_DATABASE_FILE)), "");
}

}  // namespace
