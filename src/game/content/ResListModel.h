#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manna {

// The packaged content's own record (assets/config/ResListModel.json): its version, which a
// server version must pass to be downloaded, and its file list (not read by the update).
struct ResListModel {
    std::string ResVer = "1.0.0";
    std::vector<std::string> ResList;

    // A missing file or a bad field is logged and keeps its default.
    static ResListModel Load(const std::filesystem::path& file);
};

}  // namespace manna
