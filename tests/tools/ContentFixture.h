#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "support/TempDir.h"
#include "tools/content/ContentValidator.h"

namespace manna {

// A copy of a fixture of tests/data/tools (content/, and config/ and sprites/ beside it when
// it has them) to break one thing in.
class ContentFixture {
public:
    explicit ContentFixture(const std::filesystem::path& source) {
        std::filesystem::copy(source, dir_.Path(), std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Content() const { return dir_ / "content"; }
    std::filesystem::path Config() const { return dir_ / "config"; }
    std::filesystem::path Sprites() const { return (dir_ / "sprites").lexically_normal(); }
    // A file of the content directory, or of the configuration directory when it is there;
    // other files by their path from the content directory ("../sprites/logo.svg").
    std::filesystem::path Path(const std::string& file) const {
        return std::filesystem::exists(Config() / file) ? Config() / file : Content() / file;
    }

    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(Path(file));
        return nlohmann::json::parse(in);
    }
    // Sets (or, with "-", removes) the value at a JSON pointer of one record file.
    void Edit(const std::string& file, const std::string& pointer, const std::string& value) {
        nlohmann::json doc = Read(file);
        nlohmann::json::json_pointer at(pointer);
        if (value == "-") {
            nlohmann::json& parent = doc[at.parent_pointer()];
            if (parent.is_array()) {
                parent.erase(std::stoul(at.back()));
            } else {
                parent.erase(at.back());
            }
        } else {
            doc[at] = nlohmann::json::parse(value);
        }
        Write(file, doc.dump(1));
    }
    void Write(const std::string& file, const std::string& text) {
        ASSERT_TRUE(FileSystem::WriteFileAtomic(Path(file), text));
    }
    ContentValidator::Result Validate() const {
        return ContentValidator::Validate({Content(), {}, {}});
    }

private:
    TempDir dir_;
};

}  // namespace manna
