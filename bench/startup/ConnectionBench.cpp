// Opening the program's database, the part of the start-up that each data module repeats:
// the connection's whole Open, whose key is derived once in the process and reused from then
// on, as by the second data module; the key's derivation alone; and the file keyed with the
// raw key, or with the password, from which SQLCipher derives the key on the first read.
#include "platform/ADOConnection.h"
#include "platform/DatabaseCheck.h"
#include "platform/DatabaseKey.h"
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

void BM_KeyDerivation(benchmark::State& state)
{
    const std::string salt = platform::ReadSalt(DatabaseFile).value_or("");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DeriveRawKey(Password, salt));
}

void OpenKeyed(benchmark::State& state, std::string_view key)
{
    for (auto _ : state) {
        auto [code, database] = platform::OpenSqlite(DatabaseFile, SQLITE_OPEN_READWRITE);
        if (code != SQLITE_OK) {
            state.SkipWithError(platform::SqliteMessage(database.get()).c_str());
            return;
        }
        platform::ApplyPassword(*database, key);
        platform::RequireSoundDatabase(*database, DatabaseFile);
    }
}

void BM_OpenWithRawKey(benchmark::State& state)
{
    OpenKeyed(state, platform::RawKeyFor(Password, DatabaseFile).value_or(""));
}

void BM_OpenWithPassword(benchmark::State& state) { OpenKeyed(state, Password); }

BENCHMARK(BM_ConnectionOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithRawKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithPassword)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
