/*
 * Checks an address, hands it to the subclass through OpenAllowed and reports the ending to the
 * caller's callback. Open files the callback under a request number, End posts the ending to the
 * main-thread queue, and the posted action takes the callback out of pending and runs it. Requests
 * left at destruction end as Cancelled.
 */
#include "platform/UrlOpener.h"

#include <array>
#include <cctype>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace manna {

UrlOpener* UrlOpener::instance = nullptr;

UrlOpener::UrlOpener(MainThreadQueue& queue) : queue_(queue), state_(std::make_shared<State>()) {}

UrlOpener::~UrlOpener() {
    // Endings still queued find the state gone and do nothing.
    std::map<Request, Ended> pending = std::move(state_->pending);
    state_.reset();
    for (auto& [request, ended] : pending) {
        if (ended) {
            ended(Ending::Cancelled);
        }
    }
}

bool UrlOpener::IsAllowed(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    static constexpr std::array<const char*, 4> kSchemes = {"http", "https", "mailto", "market"};
    for (const char* allowed : kSchemes) {
        if (scheme == allowed) {
            return colon + 1 < url.size();
        }
    }
    return false;
}

void UrlOpener::Open(const std::string& url, Ended ended) {
    Request request = state_->next++;
    state_->pending.emplace(request, std::move(ended));
    if (!IsAllowed(url)) {
        Log::Error("UrlOpener:Open", "refused an address that is not a web, store or mail address");
        End(request, Ending::Failed);
        return;
    }
    OpenAllowed(url, request);
}

void UrlOpener::End(Request request, Ending ending) {
    std::weak_ptr<State> weak = state_;
    queue_.Post([weak, request, ending] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return;
        }
        auto it = state->pending.find(request);
        if (it == state->pending.end()) {
            return;
        }
        // The entry is erased before the callback runs, so a request ends at most once and the
        // callback may open another address.
        Ended ended = std::move(it->second);
        state->pending.erase(it);
        if (ended) {
            ended(ending);
        }
    });
}

}  // namespace manna
