/*
 * Finds a file by name regardless of ASCII letter case. FindFile tries the exact spelling first
 * and scans the folder only when that fails, comparing entries with SameFileName.
 */
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A file or a link to one; anything but a folder counts.
bool IsFile(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  // A failed status call counts as "does not exist", so errors need no separate check.
  return std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

}  // namespace

bool SameFileName(const std::string& name, const std::string& other) {
  // Giving both end iterators makes names of different length unequal.
  return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::optional<std::string> FindFile(const std::string& dir, const std::string& name) {
  const std::string exact = dir + "/" + name;
  if (IsFile(exact)) return exact;

  std::vector<std::string> matches;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields no entries, so the result is nullopt.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameFileName(entry, name) && IsFile(dir + "/" + entry)) matches.push_back(entry);
  }
  if (matches.empty()) return std::nullopt;
  return dir + "/" + *std::min_element(matches.begin(), matches.end());
}

}  // namespace platform
