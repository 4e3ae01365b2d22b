/*
 * Fetches one banner and reports how it ended. Start sends the request with its limits; when the
 * answer comes and the owner is still alive, Keep checks, decodes, re-encodes and writes the
 * picture. Each failure in Keep returns null, which Start turns into Ending::Failed.
 */
#include "game/content/SpreadDownload.h"

#include <optional>
#include <utility>

#include "engine/PictureFile.h"
#include "platform/CurlHttpClient.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr const char* kTag = "SpreadDownload:Get";

// The picture of the response, written to `target`; null (logged) when it cannot be had.
SpreadPicture::Surface Keep(const HttpResponse& response, const std::string& url,
                            const std::filesystem::path& target) {
    std::string where = CurlHttpClient::LogSafeUrl(url);
    if (!response.ok) {
        Log::Warn(kTag, where + ": " +
                            (response.error.empty() ? "status " + std::to_string(response.status)
                                                    : response.error));
        return nullptr;
    }
    // The size is checked before decoding, so an oversized body costs no decoding work.
    if (response.body.size() > SpreadDownload::kMaxBytes) {
        Log::Warn(kTag, where + ": " + std::to_string(response.body.size()) +
                            " bytes, over the cap of a banner");
        return nullptr;
    }
    std::string error;
    SpreadPicture::Surface picture = SpreadPicture::Decode(response.body, error);
    std::optional<std::string> png;
    if (picture) {
        // The file receives the decoded pixels encoded anew, not the bytes as they came, so it is
        // PNG whatever the server sent.
        png = PictureFile::EncodePng(*picture, error);
    }
    if (!png) {
        Log::Warn(kTag, where + ": " + error);
        return nullptr;
    }
    // A failed write fails the whole download although the picture decoded, so Done also means
    // that the file is in place.
    if (!FileSystem::WriteFileAtomic(target, *png)) {
        return nullptr;  // logged by the file system
    }
    return picture;
}

}  // namespace

void SpreadDownload::Start(HttpClient& http, const std::string& url, std::filesystem::path target,
                           OwnerRef owner, Ended ended) {
    HttpRequest request;
    request.url = url;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.totalTimeoutMs = kTotalTimeoutMs;
    request.maxBytes = kMaxBytes;
    http.Send(std::move(request), [url, target = std::move(target), owner,
                                   ended = std::move(ended)](HttpResponse response) {
        // This check comes before anything else because `ended` may refer to the owner, which must
        // not be touched once it is gone.
        if (!owner.Alive()) {
            Log::Debug(kTag, CurlHttpClient::LogSafeUrl(url) + ": cancelled");
            return;
        }
        SpreadPicture::Surface picture = Keep(response, url, target);
        // The ending is worked out before picture is moved away, since the move leaves it null.
        Ending ending = picture ? Ending::Done : Ending::Failed;
        if (ended) {
            ended(ending, std::move(picture));
        }
    });
}

}  // namespace manna
