/*
 * Works out where the high scores live from two environment variables and the password database.
 * The three sources are gathered first, without being judged, and the choice then depends on that
 * gathered text alone, so it can be run on made-up sources. No folder is created or looked up
 * here; an empty path says that no source was usable.
 */
#include "scores/score_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace huestack {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string PasswordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 4096;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit, so the buffer doubles, for instance from 4096 to
        // 8192 bytes; once it has reached 1 MiB the lookup gives up with empty text.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
        // pw_dir points into the buffer, so the text is copied into the returned string before the
        // buffer goes.
        return found->pw_dir;
    }
}

bool Usable(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

std::optional<std::filesystem::path> DataFolder(const HomeSources& sources) {
    if (Usable(sources.xdgDataHome)) return std::filesystem::path(sources.xdgDataHome);
    for (const std::string* home : {&sources.home, &sources.passwordHome}) {
        if (Usable(*home)) return std::filesystem::path(*home) / ".local" / "share";
    }
    return std::nullopt;
}

}  // namespace

HomeSources ThisProcessHomeSources() {
    return {Environment("XDG_DATA_HOME"), Environment("HOME"), PasswordHome()};
}

std::filesystem::path DefaultScoreFile(const HomeSources& sources) {
    const auto data = DataFolder(sources);
    if (!data) return {};
    return *data / kGameDataFolderName / kHighScoreFileName;
}

std::filesystem::path DefaultScoreFile() { return DefaultScoreFile(ThisProcessHomeSources()); }

}  // namespace huestack
