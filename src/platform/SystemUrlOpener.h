#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/UrlOpener.h"

namespace manna {

// Opens addresses with the desktop's opener (xdg-open), started directly with the address as
// its only argument: no shell ever sees the address. The request is done when the opener
// exits with status 0 and failed when it cannot be started or exits otherwise. A watcher
// thread, started with the first address, reaps the openers; an opener still running when
// this object goes is left to finish on its own (its request is cancelled).
class SystemUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH; the desktop's opener unless a test names another.
    explicit SystemUrlOpener(MainThreadQueue& queue, std::string program = "xdg-open");
    ~SystemUrlOpener() override;

protected:
    void OpenAllowed(const std::string& url, Request request) override;

private:
    void Watch();

    std::string program_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<pid_t, Request>> running_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace manna
