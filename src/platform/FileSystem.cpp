/*
 * Wraps std::filesystem and POSIX calls so that failures become return values. The functions keep
 * no state between calls except the counter that numbers temp files. MakeDirs, Remove and
 * RemoveAll ignore the operation's own error and judge by what is at the path afterwards, so work
 * that was already done counts as success.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Log.h"

namespace manna {

namespace fs = std::filesystem;

namespace {

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // Used when HOME is unset or empty. getpwuid_r returns 0 with a null result when the user has
    // no entry, hence both tests. The strings live in this local buffer, so the path is copied out
    // on return.
    struct passwd entry {};
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
        return result->pw_dir;
    }
    return {};
}

// write may take only part of the bytes, so the loop goes on from where it stopped. A call
// interrupted by a signal before writing anything (EINTR) is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

fs::path FileSystem::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG base directory rules ask.
    if (xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / "manna";
    }
    const std::string home = HomeDir();
    if (!home.empty()) {
        return fs::path(home) / ".local" / "share" / "manna";
    }
    // Last resort without any home: a directory relative to the current one.
    return fs::path(".manna");
}

std::optional<std::string> FileSystem::ReadFile(const fs::path& path) {
    std::error_code ec;
    // Refuses directories and pipes before opening; opening a pipe for reading could block. Links
    // to regular files pass.
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool FileSystem::WriteFileAtomic(const fs::path& path, std::string_view bytes, unsigned mode) {
    // The process id keeps the temp names of different processes apart, and the atomic counter
    // those of calls and threads within one. The temp file sits beside the target because a rename
    // cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tempName = ".";
    tempName += path.filename().string();
    tempName += ".tmp-";
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(counter++);
    const fs::path temp = dir / tempName;

    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        Log::Error("FileSystem:WriteFileAtomic",
                   "cannot create " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and remove may change errno.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::error_code ec;
        fs::remove(temp, ec);
        Log::Error("FileSystem:WriteFileAtomic", "cannot write " + path.string() + ": " +
                                                     std::strerror(written ? errno : savedErrno));
        return false;
    }
    std::error_code ec;
    // Replaces an existing target in one step. On failure the old file stays as it was and the
    // temp file is removed.
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        Log::Error("FileSystem:WriteFileAtomic",
                   "cannot rename into " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

unsigned FileSystem::ModeOf(const fs::path& path, unsigned fallback) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return fallback;
    }
    // The mask drops the file type and the set-id and sticky bits: 0100644 becomes 0644.
    return static_cast<unsigned>(st.st_mode) & 0777u;
}

bool FileSystem::MakeDirs(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool FileSystem::Rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool FileSystem::Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // symlink_status looks at the link itself, so a dangling link still counts as something left
    // here.
    return !fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::RemoveAll(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::Exists(const fs::path& path) {
    std::error_code ec;
    // True for a dangling link too, because the link is not followed.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::IsWritableDir(const fs::path& path) {
    std::error_code ec;
    // Creating an entry in a directory needs search permission (X_OK) as well as write permission.
    return fs::is_directory(path, ec) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace manna
