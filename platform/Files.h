#pragma once
// File look-up with the file names of the class library's home system: letter case ignored (no Qt).

#include <optional>
#include <string>

namespace platform {

// True when name and other are the same file name with ASCII letter case ignored.
bool SameFileName(const std::string& name, const std::string& other);

// The file (not a folder) in folder dir whose name equals name, letter case ignored: the exact
// spelling when that is a file, else the first such file in byte order of the names. Returns
// dir + "/" + the name found as it stands on disk, or nothing. dir is used unchanged, so "/"
// gives "//name".
std::optional<std::string> FindFile(const std::string& dir, const std::string& name);

}  // namespace platform
