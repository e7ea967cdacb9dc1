// Path names as the host's file system reads them: the directory and the last part of a
// name, and the name a chain of symlinks ends at.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// How a name that is a symlink is taken: as the file it leads to, or refused (ELOOP),
// for files that must be the name's own (the state folder's).
enum class Links : uint8_t { Follow, Refuse };

std::string DirectoryOf(const std::string& path);  // "." for a bare name
std::string BaseName(const std::string& path);
// The name that holds the data, the links followed (it may not exist yet).
std::string FollowLinks(std::string path);

}  // namespace platform
