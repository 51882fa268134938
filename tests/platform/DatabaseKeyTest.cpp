/*
 * Checks how a database file's salt is read and turned into a raw key, and that PrepareToOpen
 * leaves all error reporting to the connection's Open. ReadSalt takes the first 16 bytes of a
 * regular file, and DeriveRawKey turns a password and a salt into a quoted hex key. RawKeyFor
 * combines the two for a file on disk. A connection given that key where the password belongs must
 * open the file. The fixture gives each test its own folder and a fixed file path in it.
 */
#include "platform/ADOConnection.h"
#include "platform/DatabaseFile.h"
#include "platform/DatabaseKey.h"
#include "platform/Exceptions.h"

#include "../support/Emulation.h"
#include "DatabaseTestFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::DeriveRawKey;
using platform::ReadSalt;

// The failure of opening `file` with `password`, or "" when it opened.
std::string OpenFailure(const fs::path& file, std::string_view password)
{
    platform::TADOConnection connection;
    connection.SetConnectionString(ConnectionStringFor(file, password));
    try {
        connection.Open();
    } catch (const platform::EDatabaseError& failure) {
        // The message is returned unchanged so that tests can compare its exact text.
        return failure.what();
    }
    return "";
}

// DatabaseFile names the same path in the fixture's folder on every call, so successive steps of a
// test act on one file.
class DatabaseKeyTest : public ::testing::Test {
protected:
    fs::path DatabaseFile() const { return Folder.Path() / "DefaultProject.wqtz"; }

    TemporaryFolder Folder;
};

// SQLCipher takes the raw key in place of a password, so the key alone must open the file.
TEST_F(DatabaseKeyTest, TheRawKeyOpensTheFileThatSqlCipherMadeFromThePassword)
{
    platform::CreateDatabaseFile(DatabaseFile(), ProgramPassword, platform::DatabaseFormatSchema());
    const auto salt = ReadSalt(DatabaseFile());
    ASSERT_TRUE(salt);
    // The salt is the file's first 16 bytes as stored on disk.
    EXPECT_EQ(*salt, ReadBytes(DatabaseFile()).substr(0, 16));

    const std::string rawKey = DeriveRawKey(ProgramPassword, *salt);
    // 99 characters: the two of x', then 96 hex digits for 48 bytes, then the closing quote.
    EXPECT_EQ(rawKey.size(), 2 + 2 * (32 + 16) + 1) << rawKey;
    EXPECT_TRUE(rawKey.starts_with("x'") && rawKey.ends_with("'")) << rawKey;
    // An empty failure text means the connection opened with the key alone.
    EXPECT_EQ(OpenFailure(DatabaseFile(), rawKey), "");
    // A different password with the same salt must yield a key that Open rejects with the
    // wrong-password message, not some other error.
    EXPECT_EQ(OpenFailure(DatabaseFile(), DeriveRawKey("5K7W2MQ0Y", *salt)),
              "Wrong password for the database file '" + DatabaseFile().string() +
                  "', or the file is damaged.");
}

// A file replaced by another of the same password has a new salt, and so a new key.
TEST_F(DatabaseKeyTest, ARemadeFileOpensWithTheKeyOfItsNewSalt)
{
    // The second pass replaces the first file. RawKeyFor must then match the salt it reads back
    // from the new file, not a remembered one.
    for (int made = 0; made < 2; ++made) {
        platform::CreateDatabaseFile(DatabaseFile(), ProgramPassword,
                                     platform::DatabaseFormatSchema());
        EXPECT_EQ(OpenFailure(DatabaseFile(), ProgramPassword), "") << made;
        EXPECT_EQ(platform::RawKeyFor(ProgramPassword, DatabaseFile()),
                  DeriveRawKey(ProgramPassword, *ReadSalt(DatabaseFile())));
    }
}

TEST_F(DatabaseKeyTest, OnlyARegularFileOfSixteenBytesOrMoreHasASalt)
{
    const fs::path file = DatabaseFile();
    struct Case {
        const char* Description;
        void (*Make)(const fs::path& file);
        std::optional<std::string> Salt;
    };
    // The boundary sits between 15 and 16 bytes. A longer file yields only its first 16 bytes. A
    // folder or a FIFO yields no salt, whatever it contains.
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, std::nullopt},
        {"fifteen bytes", [](const fs::path& f) { WriteBytes(f, "0123456789abcde"); },
         std::nullopt},
        {"sixteen bytes", [](const fs::path& f) { WriteBytes(f, "0123456789abcdef"); },
         "0123456789abcdef"},
        {"more", [](const fs::path& f) { WriteBytes(f, "0123456789abcdef and more"); },
         "0123456789abcdef"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, std::nullopt},
        {"a pipe nobody writes to", [](const fs::path& f) { mkfifo(f.c_str(), 0600); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        // remove_all clears whatever the previous case made, including the folder.
        fs::remove_all(file);
        // Opening a FIFO for reading blocks until a writer appears, so this case would hang if
        // ReadSalt opened it.
        c.Make(file);
        EXPECT_EQ(ReadSalt(file), c.Salt);
        // RawKeyFor has a key exactly when ReadSalt finds a salt.
        EXPECT_EQ(platform::RawKeyFor(ProgramPassword, file).has_value(), c.Salt.has_value());
    }
}

// Whatever is wrong shows when the connection opens, as if nothing had been prepared; a pipe
// in the file's place, which makes a reader wait for a writer, keeps nothing waiting.
TEST_F(DatabaseKeyTest, PreparingToOpenLeavesEveryFaultToOpen)
{
    SKIP_UNDER_EMULATOR("a thread it starts never runs there");
    platform::CreateDatabaseFile(DatabaseFile(), ProgramPassword, platform::DatabaseFormatSchema());
    const fs::path pipe = Folder.Path() / "pipe.wqtz";
    // The FIFO must exist before the loop, or its case would test a missing file instead.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string file = DatabaseFile().string();
    // An empty expected text means the open must succeed. The others are the exact messages Open
    // gives when nothing was prepared.
    const std::pair<std::string, std::string> cases[] = {
        {ConnectionStringFor(DatabaseFile()), ""},
        {ConnectionStringFor(DatabaseFile(), "other"),
         "Wrong password for the database file '" + file + "', or the file is damaged."},
        {ConnectionStringFor(pipe),
         "The database file '" + pipe.string() + "' is not a regular file."},
        {"Provider=SQLOLEDB;Data Source=" + file,
         "Unknown database provider 'SQLOLEDB'; expected Microsoft.Jet.OLEDB.4.0."},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source='" + file,
         "Invalid connection string entry 'Data Source='" + file +
             "': its quoted value has no closing quote."},
    };
    for (const auto& [connectionString, failure] : cases) {
        SCOPED_TRACE(connectionString);
        // PrepareToOpen runs first on each case and must neither throw nor alter what Open then
        // reports.
        platform::PrepareToOpen(connectionString);
        platform::TADOConnection connection;
        connection.SetConnectionString(connectionString);
        std::string said;
        try {
            connection.Open();
        } catch (const platform::EDatabaseError& error) {
            said = error.what();
        }
        EXPECT_EQ(said, failure);
    }
}

// Without a password the file is not encrypted, and there is no key to derive.
TEST_F(DatabaseKeyTest, AnEmptyPasswordHasNoRawKey)
{
    // Sixteen bytes is enough for a salt, so a missing key here comes from the empty password
    // alone.
    WriteBytes(DatabaseFile(), "0123456789abcdef");
    EXPECT_EQ(platform::RawKeyFor("", DatabaseFile()), std::nullopt);
}

}  // namespace
