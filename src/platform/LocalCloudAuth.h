#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "platform/CloudAuth.h"

namespace manna {

class MainThreadQueue;

// Anonymous sign-in on the desktop: the install's user id is made once (28 random letters
// and digits) and kept in a file of the data directory, as a phone SDK keeps its signed-in
// user. When the file cannot be written the id holds for this run only (logged).
class LocalCloudAuth : public CloudAuth {
public:
    static constexpr size_t kIdLength = 28;

    LocalCloudAuth(MainThreadQueue& queue, std::filesystem::path file);
    ~LocalCloudAuth() override;
    LocalCloudAuth(const LocalCloudAuth&) = delete;
    LocalCloudAuth& operator=(const LocalCloudAuth&) = delete;

    void SignInAnonymously(Done done) override;

    // Whether text is an id this class makes.
    static bool IsUserId(const std::string& text);

private:
    User SignIn();

    MainThreadQueue& queue_;
    std::filesystem::path file_;
    std::string id_;
    std::shared_ptr<std::map<int, Done>> pending_ = std::make_shared<std::map<int, Done>>();
    int next_ = 1;
};

}  // namespace manna
