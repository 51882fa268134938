#include "DatabaseKey.h"

#include <fcntl.h>
#include <nettle/pbkdf2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// SQLCipher 3's format: PBKDF2-HMAC-SHA1 over 64 000 rounds makes a 256-bit key of the
// password and the 16 bytes of salt that head the file.
constexpr std::size_t SaltSize = 16;
constexpr std::size_t KeySize = 32;
constexpr unsigned KeyDerivationRounds = 64000;

std::string Hexadecimal(std::string_view bytes)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += Digits[value >> 4];
        text += Digits[value & 0xF];
    }
    return text;
}

// Every raw key derived in this process, by password and salt.
class DerivedKeys {
public:
    // The key is derived as `launch` says when it is asked for first; later calls wait for it.
    std::shared_future<std::string> Find(const std::string& password, const std::string& salt,
                                         std::launch launch)
    {
        const std::scoped_lock lock(FMutex);
        const auto name = std::make_pair(password, salt);
        if (const auto found = FKeys.find(name); found != FKeys.end())
            return found->second;
        auto key = std::async(launch, DeriveRawKey, password, salt).share();
        return FKeys.emplace(name, std::move(key)).first->second;
    }

private:
    std::mutex FMutex;
    std::map<std::pair<std::string, std::string>, std::shared_future<std::string>> FKeys;
};

DerivedKeys& Keys()
{
    static DerivedKeys keys;
    return keys;
}

}  // namespace

std::string DeriveRawKey(std::string_view password, std::string_view salt)
{
    std::array<std::uint8_t, KeySize> key{};
    pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                     KeyDerivationRounds, salt.size(),
                     reinterpret_cast<const std::uint8_t*>(salt.data()), key.size(), key.data());
    const std::string_view keyBytes(reinterpret_cast<const char*>(key.data()), key.size());
    return "x'" + Hexadecimal(keyBytes) + Hexadecimal(salt) + "'";
}

// Opened without waiting, as a pipe in the file's place would make it wait.
std::optional<std::string> ReadSalt(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::string salt(SaltSize, '\0');
    struct stat status {};
    const bool whole = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                       ::pread(descriptor, salt.data(), SaltSize, 0) == ssize_t(SaltSize);
    ::close(descriptor);
    if (!whole)
        return std::nullopt;
    return salt;
}

std::optional<std::string> RawKeyFor(std::string_view password, const std::filesystem::path& file)
{
    if (password.empty())
        return std::nullopt;
    const auto salt = ReadSalt(file);
    if (!salt)
        return std::nullopt;
    return Keys().Find(std::string(password), *salt, std::launch::deferred).get();
}

void DeriveRawKeyAhead(std::string_view password, const std::filesystem::path& file)
{
    const auto salt = password.empty() ? std::nullopt : ReadSalt(file);
    if (!salt)
        return;
    try {
        Keys().Find(std::string(password), *salt, std::launch::async);
    } catch (const std::system_error&) {
        // No thread to spare: RawKeyFor derives the key.
    }
}

}  // namespace platform
