#pragma once

#include <string>

namespace manna {

// Hands an address (a web or store page, a mail address) to the system. The game reaches it
// through `instance`; without one nothing opens. Only http, https, mailto and market
// addresses are handed on: an address from outside never makes the system run a file.
class UrlOpener {
public:
    static UrlOpener* instance;

    virtual ~UrlOpener() = default;
    // False (logged) when the address is refused or could not be handed on.
    bool Open(const std::string& url);

    // Whether the address has a scheme that is handed on, and no control characters.
    static bool IsAllowed(const std::string& url);

protected:
    virtual bool OpenAllowed(const std::string& url) = 0;
};

}  // namespace manna
