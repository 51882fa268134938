/*
 * Runs the whole start-up in-process through StartupTest and checks what each run leaves: the
 * reports the user answered, the state once the window was shown, and the order of releases with
 * the shared references still set at each. Runs vary the database, the program folder's name and a
 * failure thrown inside the running window. Expected failure details are rebuilt by opening a
 * connection directly with the string the program used.
 */
#include "StartupFixture.h"

#include "platform/ADOConnection.h"
#include "platform/Exceptions.h"
#include "startup/SharedReferences.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One entry per release as Releases records it: the second data module goes first with all five
// shared references still set, and none remains by the time the main window is freed.
const std::vector<std::string> ReleaseOrder = {
    "second data module freed; still set: PublicObject MiddleObject CdsObject AccessObject frmCalc",
    "main window freed; still set: (none)",
    "first data module freed; still set: (none)",
};

const std::vector<std::string> RunningComponents = {"first data module", "main window",
                                                    "second data module"};

std::string MachineName()
{
    // Stays empty if the file cannot be read, so the computer-name check then fails.
    std::string name;
    std::ifstream("/proc/sys/kernel/hostname") >> name;
    return name;
}

// The message of the connection's own failure for `connectionString`.
std::string ConnectionFailure(const std::string& connectionString)
{
    // A fresh connection given the same string fails the same way, so its message is exactly what
    // the report's details must say; a string that opens yields "(opened)", which no report
    // matches.
    platform::TADOConnection connection;
    connection.SetConnectionString(connectionString);
    try {
        connection.Open();
    } catch (const platform::Exception& failure) {
        return failure.what();
    }
    return "(opened)";
}

TEST_F(StartupTest, CorrectDatabaseRunsWithTwoConnectionsAndReleasesInOrder)
{
    CreateDatabase("5K7W2MQ0X");

    EXPECT_EQ(RunProgram(Closing::ByTest), 0);

    EXPECT_TRUE(Reports.empty());
    ASSERT_TRUE(Running.Shown);
    EXPECT_EQ(Running.Components, RunningComponents);
    EXPECT_TRUE(Running.SecondModuleShared);
    EXPECT_TRUE(Running.MainFormIsWindow);
    // Each data module holds its own connection, hence two connections and two descriptors on the
    // file while running, and none afterwards.
    EXPECT_EQ(Running.ConnectedModules, 2);
    EXPECT_EQ(Running.OpenDatabaseFiles, 2);
    EXPECT_EQ(Running.ComputerName, MachineName());
    EXPECT_EQ(Running.AppPath, ProgramFolder().string() + "/");

    EXPECT_EQ(OpenDescriptorsOf(DatabaseFile()), 0);
    EXPECT_EQ(Releases, ReleaseOrder);
    EXPECT_EQ(SetReferences(), "(none)");
}

TEST_F(StartupTest, ConnectionStringJoinsItsPiecesAroundTheProgramFolder)
{
    // No database exists here, so the run shows one report and ends by itself; the status is not
    // checked.
    RunProgram(Closing::ByItself, {}, QStringLiteral("/opt/x/moneycalc"));

    EXPECT_EQ(Running.AppPath, "/opt/x/");
    // The string keeps a backslash before the file name, while the details name the same file with
    // slashes.
    EXPECT_EQ(Running.ConnectionString,
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/x/database\\DefaultProject.wqtz;"
              "Jet OLEDB:Database Password=5K7W2MQ0X;");
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_THAT(Reports[0].Details.toStdString(), HasSubstr("/opt/x/database/DefaultProject.wqtz"));
}

// Whatever the folder is called, the program opens the database below it and no other.
TEST_F(StartupTest, AnyProgramFolderNameOpensItsOwnDatabase)
{
    // A valid database outside the program folder; the last name below embeds it as a Data Source
    // piece, backslashed like the program's own path, so a folder name that could redirect the
    // connection would open it.
    const fs::path decoy = Folder.Path() / "elsewhere" / "evil.wqtz";
    CreateDatabaseAt(decoy, "5K7W2MQ0X");
    std::string decoyBackslashed = decoy.string();
    std::ranges::replace(decoyBackslashed, '/', '\\');
    const std::string names[] = {
        "with space",      "中文目录",   "it's",
        "say \"hi\"",      "semi;colon", "a=b;c=d",
        "back\\slash",     "end\\",      " leading space",
        "trailing space ", "'quoted'",   "x;Data Source=" + decoyBackslashed + ";y=",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        PlaceProgramIn(name);
        CreateDatabase("5K7W2MQ0X");
        // The fixture serves every pass of the loop, so the previous run's results are cleared
        // first.
        Reports.clear();
        Running = {};

        // Stays -1 if the window never showed and the callback never ran.
        int decoyOpened = -1;
        EXPECT_EQ(RunProgram(Closing::ByTest, [&] { decoyOpened = OpenDescriptorsOf(decoy); }), 0);

        // The streamed details are evaluated only when the expectation fails, so front() is
        // reached only on a non-empty Reports.
        EXPECT_TRUE(Reports.empty()) << Reports.front().Details.toStdString();
        EXPECT_EQ(Running.AppPath, ProgramFolder().string() + "/");
        EXPECT_EQ(Running.ConnectedModules, 2);
        EXPECT_EQ(Running.OpenDatabaseFiles, 2);
        EXPECT_EQ(decoyOpened, 0);
    }
}

struct BrokenDatabase {
    const char* Name;
    void (*Prepare)(const fs::path& databaseFile);
    const char* Says;  // what the details tell the user about the cause
};

void PrintTo(const BrokenDatabase& database, std::ostream* out) { *out << database.Name; }

class BrokenDatabaseTest : public StartupTest,
                           public ::testing::WithParamInterface<BrokenDatabase> {};

// Each report is answered as soon as it waits; the program must then end on its own, through
// the whole release order, and say that its start failed.
TEST_P(BrokenDatabaseTest, ReportsTheFirstFailureOnlyAndEndsThroughTheReleaseOrder)
{
    GetParam().Prepare(DatabaseFile());
    ::testing::internal::CaptureStderr();

    EXPECT_NE(RunProgram(Closing::ByItself), 0);

    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(Reports.size(), 1u);
    // Standard error gets the message and then the details, each line prefixed with the program
    // name.
    const std::string trace = "moneycalc: 数据库连接失败，程序将自动关闭。\nmoneycalc: " +
                              Reports[0].Details.toStdString() + "\n";
    EXPECT_THAT(errors, HasSubstr(trace)) << "the report also goes to standard error";
    // Equal first and last positions mean the trace occurs exactly once.
    EXPECT_EQ(errors.find(trace), errors.rfind(trace)) << "only the report the user answers";
    EXPECT_EQ(Reports[0].Message, QStringLiteral("数据库连接失败，程序将自动关闭。"));
    EXPECT_EQ(Reports[0].Details.toStdString(), ConnectionFailure(Running.ConnectionString));
    EXPECT_THAT(Reports[0].Details.toStdString(), HasSubstr(GetParam().Says));

    ASSERT_TRUE(Running.Shown);
    EXPECT_EQ(Running.Components, RunningComponents);
    // Both modules are still created, but no connection stays open after the failure.
    EXPECT_EQ(Running.ConnectedModules, 0);
    EXPECT_EQ(Running.OpenDatabaseFiles, 0);
    EXPECT_FALSE(ClosedByHangGuard);
    EXPECT_EQ(Releases, ReleaseOrder);
    EXPECT_EQ(SetReferences(), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Startup, BrokenDatabaseTest,
    ::testing::Values(BrokenDatabase{"NoDatabaseFolder", [](const fs::path&) {},
                                     "Could not find the database file"},
                      BrokenDatabase{
                          "WrongPassword",
                          [](const fs::path& file) { CreateDatabaseAt(file, "other password"); },
                          "Wrong password"},
                      BrokenDatabase{"NotADatabase",
                                     [](const fs::path& file) {
                                         // The folder must exist before the text file can be
                                         // written; NoDatabaseFolder leaves both missing.
                                         fs::create_directories(file.parent_path());
                                         std::ofstream(file)
                                             << "a list of amounts, not a database\n";
                                     },
                                     "is not a database"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartupTest, AnErrorEscapingTheRunStillReleasesEverythingAndFailsTheStart)
{
    CreateDatabase("5K7W2MQ0X");
    ::testing::internal::CaptureStderr();

    // The exception leaves the window's run; the start must still fail, report it on standard
    // error and free everything in the usual order.
    const int status =
        RunProgram(Closing::ByTest, [] { throw std::runtime_error("window failed"); });

    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("moneycalc: window failed"));
    EXPECT_NE(status, 0);
    EXPECT_EQ(Releases, ReleaseOrder);
    EXPECT_EQ(SetReferences(), "(none)");
    EXPECT_EQ(OpenDescriptorsOf(DatabaseFile()), 0);
}

}  // namespace
