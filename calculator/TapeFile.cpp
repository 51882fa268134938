/*
 * OpenTape tries to open a TTapeStore on the file. On a fault other than Unavailable,
 * SetAsideDamagedTape renames the file and its log, and a new store is opened on the same path.
 * Every way out returns a TTapeOpening, and a failure while setting aside leaves it without a
 * store.
 */
#include "TapeFile.h"

namespace calculator {
namespace {

namespace fs = std::filesystem;

// Appends to the whole file name, so tape.db with -wal gives tape.db-wal rather than a changed
// extension.
fs::path WithSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path named = file;
    return named += suffix;
}

fs::path FreeName(const fs::path& file, const std::string& suffix)
{
    fs::path name = WithSuffix(file, suffix);
    // symlink_status counts a dangling link as taken too, so nothing existing is renamed over.
    for (int number = 2; fs::exists(fs::symlink_status(name)); ++number)
        name = WithSuffix(file, suffix + "-" + std::to_string(number));
    return name;
}

std::string WithoutTape(const std::string& problem) { return problem + "\n本次运行不记录计算。"; }

}  // namespace

fs::path SetAsideDamagedTape(const fs::path& file, std::chrono::system_clock::time_point now)
{
    const fs::path aside = FreeName(file, LocalTimeText(now, ".damaged-%Y%m%d-%H%M%S"));
    fs::rename(file, aside);
    const fs::path log = WithSuffix(file, "-wal");
    // The log moves along with the file, so the entries it holds stay with the renamed tape. The
    // index is only removed, and remove does not throw when it is absent.
    if (fs::exists(fs::symlink_status(log)))
        fs::rename(log, WithSuffix(aside, "-wal"));
    fs::remove(WithSuffix(file, "-shm"));
    return aside;
}

TTapeOpening OpenTape(const fs::path& file, std::size_t limit,
                      std::chrono::system_clock::time_point now)
{
    if (file.empty())
        return {nullptr, WithoutTape("找不到存放计算记录的文件夹（没有设置 HOME）。")};
    try {
        return {std::make_unique<TTapeStore>(file, limit), {}};
    } catch (const ETapeError& error) {
        // An unavailable tape is left untouched; only a tape with another fault is set aside.
        if (error.Fault == TTapeFault::Unavailable)
            return {nullptr, WithoutTape(error.what())};
        std::string problem = error.what();
        try {
            const fs::path aside = SetAsideDamagedTape(file, now);
            problem += "\n原记录已改名为 " + platform::Quoted(aside) + "，新的计算记录从现在开始。";
            return {std::make_unique<TTapeStore>(file, limit), problem};
        } catch (const fs::filesystem_error& renaming) {
            return {nullptr, WithoutTape(problem + "\n无法改名：" + renaming.code().message())};
        } catch (const ETapeError& again) {
            return {nullptr, WithoutTape(problem + "\n" + again.what())};
        }
    }
}

}  // namespace calculator
