/*
 * Runs HTTP transfers on one worker thread over a curl multi handle and delivers their results
 * through the main-thread queue. Send checks the URL, adds the request to pending_ under mutex_
 * and wakes the worker. Run moves requests into its own running list through Start, drives them,
 * and gives ended ones to Finish, which fills in the response and posts it through Complete. The
 * running list belongs to the worker alone and needs no lock. Shutdown silences posted completions
 * first, then joins the worker, and only then frees the multi handle.
 */
#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace manna {

namespace {

constexpr const char* kTag = "Http:Send";

// curl's global setup belongs to the process, so several clients share this one call.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An absent part comes back as an empty string; with flags 0, a URL that names no port yields
// none, not the scheme's default.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    curl_free(text);
    return result;
}

}  // namespace

// State of one transfer. curl keeps raw pointers to this object, its header list and its error
// buffer, so it must stay at one address until the easy handle is cleaned up; holding it by
// unique_ptr lets the deque shift entries freely.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Done done;
    HttpResponse response;
    size_t maxBytes = 0;
    bool capExceeded = false;
    std::string method;
    std::string safeUrl;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. Freeing a null list
    // is allowed.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // With a cap of 1000 and 900 bytes held, a chunk of 200 is refused whole; one of 100 fits
        // exactly.
        if (self->response.body.size() + bytes > self->maxBytes) {
            self->capExceeded = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        self->response.body.append(data, bytes);
        return bytes;
    }
};

// If the multi handle cannot be made, no worker starts and Send answers each allowed request with
// an error.
CurlHttpClient::CurlHttpClient(MainThreadQueue& queue)
    : queue_(queue), alive_(std::make_shared<std::atomic<bool>>(true)) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        Log::Error("Http:Init", "curl_multi_init failed; requests will fail");
        return;
    }
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    // From here on, completions already posted but not yet drained do nothing.
    alive_->store(false);
    // Set before the wakeup, so the worker sees it as soon as its poll returns instead of sleeping
    // out the timeout. The join must precede the cleanup because the worker uses the multi handle
    // until it ends.
    stopping_ = true;
    if (multi_ != nullptr) {
        curl_multi_wakeup(multi_);
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

// Refusals also go through Complete, so done is not called from inside Send on any path.
void CurlHttpClient::Send(HttpRequest request, Done done) {
    if (!IsAllowedUrl(request.url)) {
        Log::Warn(kTag, "refused " + LogSafeUrl(request.url) + ": only http and https are allowed");
        HttpResponse response;
        response.error = "refused: only http and https URLs are allowed";
        Complete(std::move(done), std::move(response));
        return;
    }
    if (multi_ == nullptr) {
        HttpResponse response;
        response.error = "http client unavailable";
        Complete(std::move(done), std::move(response));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(request), std::move(done)});
    }
    curl_multi_wakeup(multi_);
}

// The posted job shares ownership of the alive flag and does not capture the client, so it can
// still run after the client is destroyed. An empty done posts nothing.
void CurlHttpClient::Complete(Done done, HttpResponse response) {
    if (!done) {
        return;
    }
    queue_.Post([alive = alive_, done = std::move(done), response = std::move(response)]() mutable {
        if (alive->load()) {
            done(std::move(response));
        }
    });
}

void CurlHttpClient::Run() {
    CURLM* multi = multi_;
    std::deque<std::unique_ptr<Transfer>> running;
    while (!stopping_) {
        // Tops up the running list in the order of the Send calls. The lock covers only the pop,
        // so Send does not wait while Start sets up a transfer.
        while (static_cast<int>(running.size()) < kMaxParallel) {
            Pending next;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) {
                    break;
                }
                next = std::move(pending_.front());
                pending_.pop_front();
            }
            Start(multi, std::move(next), running);
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Handle and result are copied out first, since removing the handle invalidates the
            // message.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            curl_multi_remove_handle(multi, easy);
            if (it != running.end()) {
                // Finish still queries the easy handle, which erase destroys along with the
                // transfer.
                Finish(**it, result);
                running.erase(it);
            }
        }
        if (stopping_) {
            break;
        }
        // Returns early on socket activity or a wakeup; the timeout is 50 ms with transfers
        // running and 1000 ms when idle.
        curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 50, nullptr);
    }
    // Abandon whatever is still running or queued: no completion is posted for it.
    for (auto& transfer : running) {
        // Easy handles must leave the multi handle before clear() destroys them.
        curl_multi_remove_handle(multi, transfer->easy);
    }
    running.clear();
    std::lock_guard lock(mutex_);
    pending_.clear();
}

// Sets up one transfer and adds it to running. On failure it reports through Complete and returns,
// and the transfer frees itself without taking up a parallel slot.
void CurlHttpClient::Start(void* multiHandle, Pending pending,
                           std::deque<std::unique_ptr<Transfer>>& running) {
    CURLM* multi = multiHandle;
    auto transfer = std::make_unique<Transfer>();
    HttpRequest& request = pending.request;
    transfer->done = std::move(pending.done);
    transfer->maxBytes = request.maxBytes;
    transfer->method = request.method;
    transfer->safeUrl = LogSafeUrl(request.url);
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        transfer->response.error = "curl_easy_init failed";
        Complete(std::move(transfer->done), std::move(transfer->response));
        return;
    }
    CURL* easy = transfer->easy;
    // curl copies string options, so the request may go away when this method returns.
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets do not pass through IsAllowedUrl, so the scheme limit is repeated for them
    // here.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which is not suitable on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Ends a transfer whose speed stays below the limit for that many seconds, even if the total
    // timeout is far off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSec);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    // Lets curl refuse early when the server announces a larger body; the write callback
    // enforces the cap for bodies of unknown length. A HEAD answer announces the length of a
    // body it never sends, so only the write callback counts there.
    if (request.method != "HEAD") {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxBytes));
    }
    // Accept compressed bodies; the cap applies to the decoded bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Manna/1.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    for (const auto& [name, value] : request.headers) {
        // The list copies each line, so the temporary string may die here.
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    if (transfer->headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }

    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // Other verbs, such as PUT or DELETE, replace the request word and send a body only if
        // there is one; a POST sets its body even when empty.
        if (request.method != "POST") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        if (request.method == "POST" || !request.body.empty()) {
            // The size must be set before the body is copied: curl then copies exactly that many
            // bytes, where it would otherwise stop at the first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
    }

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        transfer->response.error = "cannot start the transfer";
        Complete(std::move(transfer->done), std::move(transfer->response));
        return;
    }
    running.push_back(std::move(transfer));
}

// Turns curl's result into the response. The cap is tested first because a body cut off by OnWrite
// otherwise shows up only as a general write error.
void CurlHttpClient::Finish(Transfer& transfer, int resultCode) {
    const auto result = static_cast<CURLcode>(resultCode);
    HttpResponse& response = transfer.response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    const bool success = status >= 200 && status <= 299;

    if (transfer.capExceeded || result == CURLE_FILESIZE_EXCEEDED) {
        response.error =
            "response exceeds the size cap of " + std::to_string(transfer.maxBytes) + " bytes";
        // No partial body is handed on after a cap error. Other failures keep what arrived, so a
        // 404 still carries the server's text.
        response.body.clear();
    } else if (result != CURLE_OK) {
        // The buffer holds curl's detailed message when there is one; the general text for the
        // code stands in when it is empty.
        response.error =
            transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    } else if (!success) {
        response.error = "HTTP status " + std::to_string(status);
    }
    response.ok = result == CURLE_OK && success && !transfer.capExceeded;

    if (response.ok) {
        Log::Debug(kTag, transfer.method + " " + transfer.safeUrl + " -> " +
                             std::to_string(status) + ", " + std::to_string(response.body.size()) +
                             " bytes");
    } else {
        Log::Warn(kTag, transfer.method + " " + transfer.safeUrl + " failed: " + response.error);
    }
    Complete(std::move(transfer.done), std::move(response));
}

// Rebuilds the URL from scheme, host, port and path, leaving user name, password, query and
// fragment out of the log.
std::string CurlHttpClient::LogSafeUrl(std::string_view url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return "<invalid url>";
    }
    const std::string text(url);
    std::string result = "<invalid url>";
    // The flag lets URLs with a scheme curl does not support be parsed too, so a refused one can
    // still be named in the log.
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        const std::string scheme = UrlPart(handle, CURLUPART_SCHEME);
        const std::string host = UrlPart(handle, CURLUPART_HOST);
        const std::string port = UrlPart(handle, CURLUPART_PORT);
        const std::string path = UrlPart(handle, CURLUPART_PATH);
        result = scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;
    }
    curl_url_cleanup(handle);
    return result;
}

bool CurlHttpClient::IsAllowedUrl(std::string_view url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return false;
    }
    const std::string text(url);
    bool allowed = false;
    // c_str() ends at the first zero byte, so curl would judge only the text before it; such input
    // is rejected outright. Text without a scheme fails to parse and is refused as well.
    if (text.find('\0') == std::string::npos &&
        curl_url_set(handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        const std::string scheme = UrlPart(handle, CURLUPART_SCHEME);
        allowed =
            (scheme == "http" || scheme == "https") && !UrlPart(handle, CURLUPART_HOST).empty();
    }
    curl_url_cleanup(handle);
    return allowed;
}

}  // namespace manna
