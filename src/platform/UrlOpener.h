#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace manna {

class MainThreadQueue;

// Hands an address (a web or store page, a mail address) to the system. The game reaches it
// through `instance`; without one nothing opens. Only http, https, mailto and market
// addresses are handed on: an address from outside never makes the system run a file.
//
// Every request ends once, on the main thread, and never inside Open: done when the system
// took the address, failed (logged) when it was refused or the system could not open it,
// cancelled when the opener goes first (then inside its destructor).
class UrlOpener {
public:
    enum class Ending { Done, Failed, Cancelled };
    using Ended = std::function<void(Ending)>;

    static UrlOpener* instance;

    explicit UrlOpener(MainThreadQueue& queue);
    virtual ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Main thread only. `ended` may be empty.
    void Open(const std::string& url, Ended ended = {});
    // Requests that have not ended yet.
    size_t Pending() const { return state_->pending.size(); }

    // Whether the address has a scheme that is handed on, and no control characters.
    static bool IsAllowed(const std::string& url);

protected:
    using Request = uint64_t;
    // Starts handing on an allowed address; the request ends with End.
    virtual void OpenAllowed(const std::string& url, Request request) = 0;
    // From any thread: the request ends with the next drain of the main-thread queue.
    void End(Request request, Ending ending);

private:
    struct State {
        std::map<Request, Ended> pending;
        Request next = 1;
    };

    MainThreadQueue& queue_;
    std::shared_ptr<State> state_;
};

}  // namespace manna
