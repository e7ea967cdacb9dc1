// Writing the recovery copy so that it is either whole or not there: the bytes go to a
// hidden file of their own in the copy's folder, in their final mode from the start, and
// only once they are on the disk is the file renamed to the first free name of
// "<notes>.save", ".save.1", ".save.2", ... (no file is ever overwritten), and the
// folder's new entry put on the disk too; and finding the hidden files of copies that a
// kill cut short, so that the next start can say where their bytes are.
#include "jotter/app/recovery.h"

#include <optional>

#include "jotter/app/reporting.h"

namespace app {

namespace {

constexpr char kSuffix[] = ".save";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kMostNumbers = 10000;
// Hidden names looked at for copies cut short: as many as hang-ups cut short in a row.
constexpr int kCutCopiesLooked = 10;
constexpr size_t kNameLimit = 255;  // bytes in one name of a path

constexpr unsigned kPrivate = 0600;        // a new notes file's copy: for its user only
constexpr unsigned kReadWriteBits = 0666;  // a copy is never a program

// Where copies of one notes file go: a folder, and the notes file's own name in it.
struct CopyPlace {
  std::string folder, stem;
};

// folder/prefix stem tail, the stem cut short (never inside a UTF-8 character) where the
// name would pass the limit: the tail, which tells what the file is, stays whole.
std::string NameIn(const CopyPlace& place, const std::string& prefix, const std::string& tail) {
  std::string stem = place.stem;
  const size_t room = kNameLimit - prefix.size() - tail.size();
  if (stem.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<uint8_t>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return place.folder + "/" + prefix + stem + tail;
}

std::string Numbered(int n) { return n == 0 ? "" : "." + std::to_string(n); }

// The hidden name of the n-th copy being written in the place.
std::string HiddenName(const CopyPlace& place, int n) {
  return NameIn(place, ".", kSuffix + Numbered(n) + kTempSuffix);
}

// Creates a hidden file in the place and writes bytes to it in mode, on the disk; returns
// its name, or "" when the folder takes no new file or the write failed.
std::string WriteHidden(platform::Pc& pc, const CopyPlace& place, const std::string& bytes,
                        unsigned mode) {
  for (int n = 0; n <= kMostNumbers; ++n) {
    const std::string name = HiddenName(place, n);
    const platform::FileHandle handle = pc.CreateNew(name, kPrivate);
    if (handle < 0) {
      if (pc.NameInUse(name)) continue;
      return "";  // not a taken name: this folder cannot be written
    }
    const long size = static_cast<long>(bytes.size());
    const bool written = pc.SetPermissions(handle, mode) &&
                         pc.Write(handle, bytes.data(), size) == size && pc.Commit(handle);
    if (pc.Close(handle) && written) return name;
    pc.Delete(name);  // only ever our own, partly written file
    return "";
  }
  return "";
}

// Gives the whole hidden file the first free name of the series; returns it, or "" (the
// hidden file removed) when none could be given.
std::string Publish(platform::Pc& pc, const CopyPlace& place, const std::string& hidden) {
  for (int n = 0; n <= kMostNumbers; ++n) {
    const std::string name = NameIn(place, "", kSuffix + Numbered(n));
    if (pc.Rename(hidden, name)) {
      pc.CommitDirectoryOf(name);
      return name;
    }
    if (!pc.NameInUse(name)) break;
  }
  pc.Delete(hidden);
  return "";
}

std::string WriteIn(platform::Pc& pc, const CopyPlace& place, const std::string& bytes,
                    unsigned mode) {
  const std::string hidden = WriteHidden(pc, place, bytes, mode);
  return hidden.empty() ? "" : Publish(pc, place, hidden);
}

// Nobody may read the copy who may not read the notes.
unsigned CopyMode(platform::Pc& pc, const std::string& notes) {
  if (!pc.IsRegularPath(notes)) return kPrivate;
  return static_cast<unsigned>(pc.PermissionBits(notes)) & kReadWriteBits;
}

CopyPlace PlaceOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// The place in the home directory, when there is one.
std::optional<CopyPlace> HomePlace(platform::Pc& pc, const CopyPlace& beside) {
  const std::string home = pc.HomeDirectory();
  if (home.empty()) return std::nullopt;
  return CopyPlace{home.back() == '/' ? home.substr(0, home.size() - 1) : home, beside.stem};
}

}  // namespace

std::string WriteRecoveryFile(platform::Pc& pc, const std::string& notes,
                              const std::string& bytes) {
  const unsigned mode = CopyMode(pc, notes);
  const CopyPlace beside = PlaceOf(notes);
  std::string copy = WriteIn(pc, beside, bytes, mode);
  if (copy.empty()) {
    if (const std::optional<CopyPlace> home = HomePlace(pc, beside)) {
      copy = WriteIn(pc, *home, bytes, mode);
    }
  }
  return copy;
}

std::string RecoveryLine(const std::string& copy) {
  if (copy.empty()) return "jotter: unsaved notes lost: no recovery copy could be written";
  return "jotter: unsaved notes written to " + PrintableName(copy);
}

std::vector<std::string> CutRecoveryCopies(platform::Pc& pc, const std::string& notes) {
  const CopyPlace beside = PlaceOf(notes);
  std::vector<CopyPlace> places = {beside};
  if (const std::optional<CopyPlace> home = HomePlace(pc, beside)) places.push_back(*home);
  std::vector<std::string> cut;
  for (const CopyPlace& place : places) {
    for (int n = 0; n < kCutCopiesLooked; ++n) {
      const std::string name = HiddenName(place, n);
      if (pc.IsRegularPath(name)) cut.push_back(name);
    }
  }
  return cut;
}

}  // namespace app
