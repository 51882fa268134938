// Opening the program's database, the part of the start-up that each data module repeats:
// the connection's whole Open, and the same file opened with the password handed to SQLCipher,
// which derives the key from it on the first read.
#include "platform/ADOConnection.h"
#include "platform/DatabaseCheck.h"
#include "platform/SqlCipher.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path DatabaseFile = MONEYCALC_BIN_DIR "/database/DefaultProject.wqtz";
constexpr std::string_view Password = "5K7W2MQ0X";

void BM_ConnectionOpen(benchmark::State& state)
{
    platform::TADOConnection connection;
    connection.SetConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + DatabaseFile.string() +
        ";Jet OLEDB:Database Password=" + std::string(Password) + ";");
    for (auto _ : state) {
        connection.Open();
        connection.Close();
    }
}

void BM_OpenWithPassword(benchmark::State& state)
{
    for (auto _ : state) {
        auto [code, database] = platform::OpenSqlite(DatabaseFile, SQLITE_OPEN_READWRITE);
        if (code != SQLITE_OK) {
            state.SkipWithError(platform::SqliteMessage(database.get()).c_str());
            return;
        }
        platform::ApplyPassword(*database, Password);
        platform::RequireSoundDatabase(*database, DatabaseFile);
    }
}

BENCHMARK(BM_ConnectionOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithPassword)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
