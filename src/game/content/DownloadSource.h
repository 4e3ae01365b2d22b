#pragma once

#include <cstddef>
#include <string>

#include "platform/HttpClient.h"

namespace manna {

// Where content is downloaded from and how patiently: the content server's base address and
// the app's folder on it ("{base}/{appId}/..."), with the time-outs every download uses, so
// a stalled or dropped connection ends in a failure instead of a hang.
struct DownloadSource {
    std::string baseUrl;  // empty = no content server
    std::string appId;    // the app's package identifier
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 120000;
    // A transfer slower than 100 bytes/s for this long is abandoned.
    long lowSpeedSeconds = 20;

    bool Configured() const { return !baseUrl.empty(); }
    // "{base}/{appId}/{path}".
    std::string Url(const std::string& path) const { return baseUrl + "/" + appId + "/" + path; }
    // A GET of Url(path) that refuses a body over maxBytes.
    HttpRequest Get(const std::string& path, size_t maxBytes) const {
        HttpRequest request;
        request.url = Url(path);
        request.connectTimeoutMs = connectTimeoutMs;
        request.totalTimeoutMs = totalTimeoutMs;
        request.lowSpeedSeconds = lowSpeedSeconds;
        request.maxBytes = maxBytes;
        return request;
    }
};

}  // namespace manna
