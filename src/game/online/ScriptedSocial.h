#pragma once

#include <string>

namespace manna {

// The simulated social network as the scenario verb `social ok ID|cancel` drives it. Whoever
// runs the scenario implements it: a script set before the game runs waits for the launch,
// and it holds across restarts.
class ScriptedSocial {
public:
    virtual ~ScriptedSocial() = default;

    // The outcome of a later social login: signed in as userId (ok), or cancelled.
    virtual void ScriptSocialLogin(bool ok, const std::string& userId) = 0;
};

}  // namespace manna
