// Safe paths: whatever a name from outside resolves to stays inside the base directory.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/SafePath.h"

namespace {

// A base with a subdirectory, a symlink inside it and one that leads out.
std::filesystem::path MakeBase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "manna-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        abort();
    }
    const std::filesystem::path root = pattern;
    std::error_code ec;
    std::filesystem::create_directories(root / "base" / "sub", ec);
    std::filesystem::create_directories(root / "outside", ec);
    std::filesystem::create_directory_symlink("sub", root / "base" / "inner", ec);
    std::filesystem::create_directory_symlink(root / "outside", root / "base" / "escape", ec);
    return root / "base";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path base = MakeBase();
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    std::optional<std::filesystem::path> resolved = manna::SafePath::Resolve(base, name);
    if (!resolved) {
        return 0;
    }
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(*resolved, ec);
    if (!manna::SafePath::IsWithin(base, *resolved) || *resolved == base ||
        (!ec && !manna::SafePath::IsWithin(base, real))) {
        __builtin_trap();
    }
    return 0;
}
