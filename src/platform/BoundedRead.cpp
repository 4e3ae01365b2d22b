/*
 * Reads a whole regular file into a string, held to a byte limit chosen by the file's kind. Info
 * is the single table behind both Cap and File, so a limit and its wording in the refusal cannot
 * drift apart. File opens the path, checks type and size on the open descriptor, reads that many
 * bytes and then probes for one more.
 */
#include "platform/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace manna {

namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;

struct KindInfo {
    std::uintmax_t cap;
    const char* noun;
};

KindInfo Info(BoundedRead::Kind kind) {
    switch (kind) {
        case BoundedRead::Kind::Layout:
            return {1 * kMiB, "a layout"};
        case BoundedRead::Kind::Config:
            return {1 * kMiB, "a configuration file"};
        case BoundedRead::Kind::Content:
            return {16 * kMiB, "a question bank or text table"};
        case BoundedRead::Kind::Scrambled:
            return {32 * kMiB, "a scrambled level pack or picture"};
        case BoundedRead::Kind::Picture:
            return {16 * kMiB, "a picture"};
        case BoundedRead::Kind::Manifest:
            return {4 * kMiB, "a manifest"};
        case BoundedRead::Kind::Script:
            return {1 * kMiB, "a scenario script"};
        case BoundedRead::Kind::Journal:
            return {64 * kMiB, "an event journal"};
    }
    // Reached only by a value outside the enum; the cap of 0 then refuses every file that is not
    // empty.
    return {0, "a file"};
}

// A cap of 16777216 gives "16 MiB", one of 1000 would give "1000 bytes".
std::string CapText(std::uintmax_t cap) {
    return cap % kMiB == 0 ? std::to_string(cap / kMiB) + " MiB" : std::to_string(cap) + " bytes";
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::uintmax_t BoundedRead::Cap(Kind kind) {
    return Info(kind).cap;
}

std::optional<std::string> BoundedRead::File(const std::filesystem::path& path, Kind kind,
                                             std::string& error) {
    const KindInfo info = Info(kind);
    auto refuse = [&error](std::string problem) -> std::optional<std::string> {
        error = std::move(problem);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        return refuse("cannot be read");
    }
    struct stat status {};
    // Asks the descriptor, not the path, so the file checked is the file read even if the path is
    // replaced meanwhile.
    if (::fstat(fd.Get(), &status) != 0) {
        return refuse("cannot be read");
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse("cannot be read");
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > info.cap) {
        return refuse("is " + std::to_string(size) + " bytes, over the " + CapText(info.cap) +
                      " of " + info.noun);
    }
    // Allocated only after the cap check, so a huge file cannot cause a huge allocation.
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = 0;
    // Reads up to `want` bytes at `into`; 0 at the end of the file, -1 on an error.
    auto readSome = [&fd](char* into, size_t want) {
        ssize_t n = 0;
        // A signal can interrupt read before it delivers anything; that is retried, not reported.
        do {
            n = ::read(fd.Get(), into, want);
        } while (n < 0 && errno == EINTR);
        return n;
    };
    // One read may deliver less than asked for, so this continues from the bytes already in place.
    while (got < bytes.size()) {
        const ssize_t n = readSome(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            return refuse("cannot be read");
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    // A file that grew since its size was taken is refused rather than read past its size.
    char probe = 0;
    if (got == bytes.size() && readSome(&probe, 1) > 0) {
        return refuse("changed while it was read");
    }
    // A file that shrank is accepted as it is: 100 bytes announced and 60 read give a string of
    // 60.
    bytes.resize(got);
    return bytes;
}

}  // namespace manna
