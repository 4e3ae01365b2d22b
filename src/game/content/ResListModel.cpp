/*
 * Reads the packaged version record from a JSON file, starting from a default model so that each
 * early return still yields one.
 */
#include "game/content/ResListModel.h"

#include "game/core/ContentReader.h"

namespace manna {

ResListModel ResListModel::Load(const std::filesystem::path& file) {
    ResListModel model;
    ContentReader reader(file.filename().string());
    if (!reader.LoadFile(file, BoundedRead::Kind::Config)) {
        return model;
    }
    // An array or a plain value has no named fields to read.
    if (!reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
        return model;
    }
    ContentReader::Record r(reader, reader.Root(), "");
    r.OptionalString("ResVer", model.ResVer);
    r.OptionalStringList("ResList", model.ResList);
    return model;
}

}  // namespace manna
