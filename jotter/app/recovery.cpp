// Choosing the recovery copy's name and writing it: "<notes>.save", then ".save.1",
// ".save.2", ... so that no file is ever overwritten.
#include "jotter/app/recovery.h"

namespace app {

namespace {

constexpr char kSuffix[] = ".save";
constexpr int kMostNumbers = 10000;

constexpr unsigned kPrivate = 0600;  // a new notes file's copy: for its user only

// Creates a new file from the first free name of base's series and writes bytes to it,
// on the disk and with the mode before it is named; returns its name, or "" when the
// directory takes no new file or the write failed.
std::string WriteNew(platform::Pc& pc, const std::string& base, const std::string& bytes,
                     unsigned mode) {
  for (int n = 0; n <= kMostNumbers; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    const platform::FileHandle handle = pc.CreateNew(name, kPrivate);
    if (handle < 0) {
      if (pc.NameInUse(name)) continue;
      return "";  // not a taken name: this directory cannot be written
    }
    const long size = static_cast<long>(bytes.size());
    const bool written = pc.Write(handle, bytes.data(), size) == size && pc.Commit(handle) &&
                         pc.SetPermissions(handle, mode);
    if (pc.Close(handle) && written) return name;
    pc.Delete(name);  // only ever our own, partly written file
    return "";
  }
  return "";
}

std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

std::string WriteRecoveryCopy(platform::Pc& pc, const std::string& notes,
                              const std::string& bytes) {
  // Nobody may read the copy who may not read the notes.
  const int notes_mode = pc.PermissionBits(notes);
  const unsigned mode = notes_mode >= 0 ? static_cast<unsigned>(notes_mode) & 0777 : kPrivate;
  std::string copy = WriteNew(pc, notes + kSuffix, bytes, mode);
  const std::string home = copy.empty() ? pc.HomeDirectory() : "";
  if (!home.empty()) {
    const std::string in_home = home + (home.back() == '/' ? "" : "/") + LastComponent(notes);
    copy = WriteNew(pc, in_home + kSuffix, bytes, mode);
  }
  if (copy.empty()) return "jotter: unsaved notes lost: no recovery copy could be written";
  return "jotter: unsaved notes written to " + copy;
}

}  // namespace app
