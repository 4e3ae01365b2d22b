#pragma once

#include "platform/UrlOpener.h"

namespace manna {

// Opens addresses with the desktop's opener (xdg-open), started directly with the address as
// its only argument: no shell ever sees the address.
class SystemUrlOpener : public UrlOpener {
protected:
    bool OpenAllowed(const std::string& url) override;
};

}  // namespace manna
