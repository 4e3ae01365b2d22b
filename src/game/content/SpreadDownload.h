#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Lifetime.h"
#include "game/content/SpreadPicture.h"

namespace manna {

class HttpClient;

// One banner picture fetched over HTTP into the cross-promotion cache: a GET with time-outs of
// its own and a size cap, the bytes decoded and checked as a picture (SpreadPicture), then
// written as PNG to a temp file beside `target` and renamed over it, so a failed, cut, corrupt
// or oversized download never replaces the file there.
//
// Ends once, on the main thread: done with the decoded picture, or failed (one log line,
// nothing written). When `owner` is gone before the answer arrives the download is cancelled:
// nothing is written and `ended` is not called.
class SpreadDownload {
public:
    static constexpr size_t kMaxBytes = 2 * 1024 * 1024;
    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr long kTotalTimeoutMs = 30000;

    enum class Ending { Done, Failed };
    using Ended = std::function<void(Ending ending, SpreadPicture::Surface picture)>;

    static void Start(HttpClient& http, const std::string& url, std::filesystem::path target,
                      OwnerRef owner, Ended ended);
};

}  // namespace manna
