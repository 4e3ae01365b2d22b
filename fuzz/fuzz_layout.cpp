// The layout loader on any text: a load error or a tree, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    manna::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No layouts directory: templates the input names are unknown, which is an error too.
    static manna::LayoutLoader loader(std::filesystem::path("/nonexistent"));
    const std::string text(reinterpret_cast<const char*>(data), size);
    manna::LayoutLoader::Result result = loader.LoadFromString("Fuzz", text);
    if (!result && result.error.find('\n') != std::string::npos) {
        __builtin_trap();  // errors are one line
    }
    loader.ClearCache();
    return 0;
}
