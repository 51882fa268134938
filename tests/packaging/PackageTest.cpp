// Builds the two Debian packages from the build tree with one cpack run, checks what they
// hold and pull in, and installs them into a scratch root with dpkg, never into the system.
#include "../platform/TemporaryFolder.h"
#include "platform/ADOConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct CommandResult {
    int Status;
    std::string Output;
};

CommandResult RunCommand(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string output;
    std::array<char, 4096> chunk{};
    while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        output.append(chunk.data(), read);
    return {pclose(pipe.release()), output};
}

std::string Quoted(const fs::path& path)
{
    std::ostringstream quoted;
    quoted << '\'' << path.string() << '\'';
    return quoted.str();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One entry of `dpkg-deb -c`: "-rwxr-xr-x root/root 368 2026-12-11 18:27 ./usr/bin/x".
struct PackagedEntry {
    std::string Mode;
    std::string Owner;
    long long Size;
    std::string Date;  // "2026-12-11 18:27", UTC
    std::string Path;  // with " -> target" for a link
};

std::vector<PackagedEntry> PackagedEntries(const std::string& listing)
{
    std::vector<PackagedEntry> entries;
    std::istringstream lines(listing);
    std::string date, time, path;
    for (PackagedEntry entry; lines >> entry.Mode >> entry.Owner >> entry.Size >> date >> time;) {
        std::getline(lines, path);
        entry.Date = date + ' ' + time;
        entry.Path = path.substr(1);
        entries.push_back(entry);
    }
    return entries;
}

const std::string Version = MONEYCALC_VERSION;

// The date of the last commit, which every entry of the packages carries.
std::string SourceDate()
{
    const std::time_t epoch = MONEYCALC_SOURCE_DATE_EPOCH;
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", std::gmtime(&epoch));
    return text.data();
}

// The packages are built and installed once for all the tests.
class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Output = std::make_unique<TemporaryFolder>();
        Packages = BuildPackages(Output->Path() / "first", BuildLog);
        if (!Packages.empty())
            InstallLog = Install(Packages, Output->Path() / "root");
    }
    static void TearDownTestSuite() { Output.reset(); }

    void SetUp() override { ASSERT_EQ(Packages.size(), 2U) << BuildLog; }

    // The .deb files of one cpack run under the given umask, by package name.
    static std::map<std::string, fs::path> BuildPackages(const fs::path& folder, std::string& log,
                                                         const std::string& umask = "022")
    {
        const CommandResult built =
            RunCommand("umask " + umask + " && cpack --config " +
                       Quoted(MONEYCALC_BUILD_DIR "/CPackConfig.cmake") + " -B " + Quoted(folder));
        log = built.Output;
        std::map<std::string, fs::path> packages;
        if (built.Status == 0)
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".deb")
                    packages[Field(entry.path(), "Package")] = entry.path();
        return packages;
    }

    // dpkg's own installation into a scratch root; its libraries are not there, so the
    // dependencies are left to the system's.
    static std::string Install(const std::map<std::string, fs::path>& packages,
                               const fs::path& root)
    {
        fs::create_directories(root / "var/lib/dpkg/updates");
        fs::create_directories(root / "var/lib/dpkg/info");
        std::ofstream(root / "var/lib/dpkg/status");
        std::string command = Dpkg(root) + " --install";
        for (const auto& [name, file] : packages)
            command += ' ' + Quoted(file);
        return RunCommand(command).Output;
    }

    static std::string Dpkg(const fs::path& root)
    {
        // A normal user installs into the scratch root under fakeroot.
        return std::string(geteuid() == 0 ? "" : "fakeroot ") + "dpkg --root=" + Quoted(root) +
               " --log=/dev/null --force-depends";
    }

    static std::string Field(const fs::path& package, const std::string& name)
    {
        std::string value = RunCommand("dpkg-deb -f " + Quoted(package) + ' ' + name).Output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    static std::vector<PackagedEntry> Entries(const std::string& package)
    {
        return PackagedEntries(
            RunCommand("TZ=UTC dpkg-deb -c " + Quoted(Packages.at(package))).Output);
    }

    static fs::path Root() { return Output->Path() / "root"; }

    static inline std::unique_ptr<TemporaryFolder> Output;
    static inline std::string BuildLog;
    static inline std::string InstallLog;
    static inline std::map<std::string, fs::path> Packages;
};

TEST_F(PackageTest, EachPackageHoldsItsProgramWithManPageDocumentsAndDesktopFiles)
{
    const std::map<std::string, std::set<std::string>> expected = {
        {"moneycalc",
         {
             "lrwxrwxrwx ./usr/bin/moneycalc -> ../lib/moneycalc/moneycalc",
             "-rwxr-xr-x ./usr/lib/moneycalc/moneycalc",
             "-rwxr-xr-x ./usr/lib/moneycalc/calc.exe",
             "-rw-r--r-- ./usr/lib/moneycalc/database/DefaultProject.wqtz",
             "-rw-r--r-- ./usr/share/applications/moneycalc.desktop",
             "-rw-r--r-- ./usr/share/metainfo/org.example.moneycalc.metainfo.xml",
             "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/moneycalc.svg",
             "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/moneycalc.png",
             "-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/moneycalc.png",
             "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/moneycalc.png",
             "-rw-r--r-- ./usr/share/man/man1/moneycalc.1.gz",
             "-rw-r--r-- ./usr/share/doc/moneycalc/copyright",
             "-rw-r--r-- ./usr/share/doc/moneycalc/changelog.gz",
         }},
        {"moneycalc-cli",
         {
             "-rwxr-xr-x ./usr/bin/moneycalc-cli",
             "-rw-r--r-- ./usr/share/bash-completion/completions/moneycalc-cli",
             "-rw-r--r-- ./usr/share/man/man1/moneycalc-cli.1.gz",
             "-rw-r--r-- ./usr/share/doc/moneycalc-cli/copyright",
             "-rw-r--r-- ./usr/share/doc/moneycalc-cli/changelog.gz",
         }},
    };
    for (const auto& [package, files] : expected) {
        std::set<std::string> packaged;
        for (const PackagedEntry& entry : Entries(package)) {
            EXPECT_EQ(entry.Owner, "root/root") << package << ' ' << entry.Path;
            EXPECT_EQ(entry.Date, SourceDate()) << package << ' ' << entry.Path;
            if (entry.Mode.front() != 'd')
                packaged.insert(entry.Mode + ' ' + entry.Path);
        }
        EXPECT_EQ(packaged, files) << package;
        EXPECT_EQ(Field(Packages.at(package), "Version"), Version) << package;
    }
}

TEST_F(PackageTest, OnlyTheWindowDependsOnQtTheFontAndQtsTranslations)
{
    const std::string window = Field(Packages.at("moneycalc"), "Depends");
    for (const char* dependency :
         {"libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins", "libqt6svg6",
          "qt6-translations-l10n", "libsqlcipher0", "fonts-wqy-microhei"})
        EXPECT_THAT(window, HasSubstr(dependency));

    const std::string cli = Field(Packages.at("moneycalc-cli"), "Depends");
    EXPECT_THAT(cli, HasSubstr("libstdc++6"));
    EXPECT_THAT(cli, Not(HasSubstr("qt")));
    EXPECT_THAT(cli, Not(HasSubstr("fonts")));
}

// Without Qt's Wayland plugin the window still runs on a Wayland desktop, through its X server.
TEST_F(PackageTest, OnlyTheWindowRecommendsQtsWaylandPlugin)
{
    EXPECT_EQ(Field(Packages.at("moneycalc"), "Recommends"), "qt6-wayland");
    EXPECT_EQ(Field(Packages.at("moneycalc-cli"), "Recommends"), "");
}

// As dpkg counts it: each file in KiB rounded up, each folder and link one KiB.
TEST_F(PackageTest, InstalledSizeIsWhatTheContentsTakeUp)
{
    for (const auto& [package, file] : Packages) {
        long long kib = 0;
        for (const PackagedEntry& entry : Entries(package))
            if (entry.Path != "./")
                kib += entry.Mode.front() == '-' ? (entry.Size + 1023) / 1024 : 1;
        EXPECT_EQ(Field(file, "Installed-Size"), std::to_string(kib)) << package;
    }
}

TEST_F(PackageTest, ASecondRunGivesTheSameBytes)
{
    // A packager whose files are group-writable by default gets the same packages.
    std::string log;
    const auto again = BuildPackages(Output->Path() / "second", log, "002");
    ASSERT_EQ(again.size(), 2U) << log;
    for (const auto& [package, file] : Packages)
        EXPECT_TRUE(ReadFile(file) == ReadFile(again.at(package))) << package;
}

TEST_F(PackageTest, LintianReportsNoErrorAndNoWarning)
{
    std::string command = "lintian --fail-on error,warning";
    for (const auto& [package, file] : Packages)
        command += ' ' + Quoted(file);
    const CommandResult lintian = RunCommand(command);
    EXPECT_EQ(lintian.Status, 0) << lintian.Output;
}

TEST_F(PackageTest, InstalledProgramsAnswerVersionFromTheScratchRoot)
{
    const CommandResult listed = RunCommand(Dpkg(Root()) + " --list moneycalc moneycalc-cli");
    EXPECT_THAT(listed.Output, HasSubstr("ii  moneycalc ")) << InstallLog;
    EXPECT_THAT(listed.Output, HasSubstr("ii  moneycalc-cli ")) << InstallLog;

    // The window's command is a link into the program folder; --version needs no display.
    EXPECT_EQ(fs::read_symlink(Root() / "usr/bin/moneycalc"), "../lib/moneycalc/moneycalc");
    for (const std::string program : {"moneycalc", "moneycalc-cli"}) {
        const CommandResult version =
            RunCommand("env -u DISPLAY " + Quoted(Root() / "usr/bin" / program) + " --version");
        EXPECT_EQ(version.Status, 0);
        EXPECT_EQ(version.Output, program + ' ' + Version + '\n');
    }
}

TEST_F(PackageTest, PackagedDatabaseOpensWithTheProgramsPassword)
{
    platform::TADOConnection connection;
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                   (Root() / "usr/lib/moneycalc/database").string() +
                                   "\\DefaultProject.wqtz;Jet OLEDB:Database Password=5K7W2MQ0X;");
    EXPECT_NO_THROW(connection.Open());
    EXPECT_TRUE(connection.Connected());
}

TEST_F(PackageTest, ManPagesShowEveryOptionOfTheHelp)
{
    for (const std::string program : {"moneycalc", "moneycalc-cli"}) {
        const fs::path page = Root() / "usr/share/man/man1" / (program + ".1.gz");
        const CommandResult shown =
            RunCommand("LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l " + Quoted(page));
        EXPECT_THAT(shown.Output, HasSubstr(program + ' ' + Version)) << program;

        std::istringstream help(
            RunCommand(Quoted(Root() / "usr/bin" / program) + " --help").Output);
        for (std::string line; std::getline(help, line);) {
            if (line.starts_with("  -")) {
                EXPECT_THAT(shown.Output, HasSubstr(line)) << program;
            }
        }
    }
}

TEST_F(PackageTest, MetadataValidatesAndBashCompletesTheOptions)
{
    const CommandResult metainfo =
        RunCommand("appstreamcli validate --no-net " +
                   Quoted(Root() / "usr/share/metainfo/org.example.moneycalc.metainfo.xml"));
    EXPECT_EQ(metainfo.Status, 0) << metainfo.Output;

    const fs::path cli = Root() / "usr/bin/moneycalc-cli";
    // What bash offers for the word being typed ($3), after the word before it ($4).
    const auto complete = [&](const std::string& before, const std::string& typed) {
        return RunCommand(
                   "bash -c 'source /usr/share/bash-completion/bash_completion && source \"$1\" && "
                   "COMP_WORDS=(\"$2\" \"$4\" \"$3\") COMP_CWORD=2 COMP_LINE=\"$2 $4 $3\" "
                   "COMP_POINT=${#COMP_LINE} && _moneycalc_cli \"$2\" \"$3\" \"$4\" && "
                   "echo \"${COMPREPLY[*]}\"' completion " +
                   Quoted(Root() / "usr/share/bash-completion/completions/moneycalc-cli") + ' ' +
                   Quoted(cli) + ' ' + Quoted(typed) + ' ' + Quoted(before))
            .Output;
    };
    EXPECT_EQ(complete("--json", "--cs"), "--cstyle\n");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d\n", &local);
    EXPECT_EQ(complete("--date", ""), today) << "today's date";
}

TEST_F(PackageTest, PurgingLeavesNothingBehind)
{
    const fs::path root = Output->Path() / "purged";
    Install(Packages, root);
    RunCommand(Dpkg(root) + " --purge moneycalc moneycalc-cli");

    std::vector<std::string> left;
    if (fs::exists(root / "usr")) {
        for (const auto& entry : fs::recursive_directory_iterator(root / "usr"))
            if (!entry.is_directory())
                left.push_back(entry.path().string());
    }
    EXPECT_THAT(left, ::testing::IsEmpty());
}

}  // namespace
