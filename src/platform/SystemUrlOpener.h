#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/UrlOpener.h"

namespace manna {

// Opens addresses with the desktop's opener (xdg-open), started directly with the address as
// its only argument: no shell ever sees the address.
class SystemUrlOpener : public UrlOpener {
public:
    ~SystemUrlOpener() override;

protected:
    bool OpenAllowed(const std::string& url) override;

private:
    // Reaps the openers that have finished, without waiting for the others.
    void Reap();

    std::vector<pid_t> running_;
};

}  // namespace manna
