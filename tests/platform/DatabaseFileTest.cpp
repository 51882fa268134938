/*
 * Checks that CreateDatabaseFile, given a path, a password and a schema, either fully replaces
 * whatever file was at the path or leaves it untouched. Each test works in its own
 * TemporaryFolder. A file counts as built when a connection from ConnectionStringFor opens it with
 * the expected password, and a listing of the folder shows that no side file survives.
 */
#include "platform/ADOConnection.h"
#include "platform/DatabaseFile.h"
#include "platform/Exceptions.h"

#include "DatabaseTestFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::CreateDatabaseFile;
using platform::DatabaseFormatSchema;

// Only EDatabaseError counts as a failed open; any other exception escapes and fails the test.
bool Opens(const fs::path& file, std::string_view password)
{
    platform::TADOConnection connection;
    connection.SetConnectionString(ConnectionStringFor(file, password));
    try {
        connection.Open();
    } catch (const platform::EDatabaseError&) {
        return false;
    }
    return true;
}

// Directory order is unspecified, so the comparisons below use it only on folders holding zero or
// one entry.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

TEST(CreateDatabaseFile, ReplacesAnOldFileWhole)
{
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "DefaultProject.wqtz";
    CreateDatabaseFile(file, "old", DatabaseFormatSchema());
    // Same path but a different password, so success proves the old file was not kept or reused.
    CreateDatabaseFile(file, "new", DatabaseFormatSchema());

    EXPECT_TRUE(Opens(file, "new"));
    EXPECT_FALSE(Opens(file, "old"));
    // Exactly one entry shows that no draft or copy is left beside the file.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector{file});
}

TEST(CreateDatabaseFile, AFailureKeepsTheOldFileAndLeavesNoDraft)
{
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "DefaultProject.wqtz";
    CreateDatabaseFile(file, ProgramPassword, DatabaseFormatSchema());
    // The raw bytes are kept so that the later check is on the content itself, not merely on
    // whether the file still opens.
    const std::string before = ReadBytes(file);

    // The unterminated statement makes the schema fail part way, after the old file already
    // exists.
    EXPECT_THROW(CreateDatabaseFile(file, ProgramPassword, "CREATE TABLE broken("),
                 platform::EDatabaseError);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector{file});
}

TEST(CreateDatabaseFile, ADraftLeftByAnInterruptedRunIsNotBuiltUpon)
{
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "DefaultProject.wqtz";
    // A leftover draft, named as the path plus ".tmp" and not a database; creation must neither
    // fail on it nor leave it behind.
    WriteBytes(fs::path(file.string() + ".tmp"), "not a database");

    CreateDatabaseFile(file, ProgramPassword, DatabaseFormatSchema());
    EXPECT_TRUE(Opens(file, ProgramPassword));
    EXPECT_EQ(FilesIn(folder.Path()), std::vector{file});
}

TEST(CreateDatabaseFile, AMissingFolderIsADatabaseError)
{
    const TemporaryFolder folder;
    EXPECT_THROW(CreateDatabaseFile(folder.Path() / "database" / "DefaultProject.wqtz",
                                    ProgramPassword, DatabaseFormatSchema()),
                 platform::EDatabaseError);
    // Nothing is created, not even the missing folder.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

}  // namespace
