#pragma once

#include "model/records/project_file.h"

namespace lm {

using ProjectFiles = std::vector<Ref<ProjectFile>>;
using ImageInfos = std::vector<Ref<ImageInfo>>;
using LMFiles = std::vector<Ref<LMFile>>;

/// A list is deleted as what its first file is.
inline bool areProjects(const LMFiles& files) {
    return !files.empty() && as<ProjectFile>(files.front());
}

inline Value hashesOf(const LMFiles& files) {
    std::vector<Value> hashes;
    for (const auto& file : files)
        hashes.emplace_back(file->fileHash);
    return Value::list(std::move(hashes));
}

} // namespace lm
