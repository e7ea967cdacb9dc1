// The small files a program keeps for itself between runs: where its folder is, folders
// private to the user, and the lock that lets several processes update one such file in
// turn. A new kind of per-user file (a journal, a history) belongs in the program's folder
// named here.
#pragma once

#include <functional>
#include <string>

#include "platform/system/file_layer.h"

namespace platform {

// The program's own folder below base (the state directory); "" when base is "", or when
// QV_STATE=off says that nothing is to be kept.
std::string ProgramStateDirectory(const std::string& base, const std::string& program);

// Creates path and its missing parents; new folders are the user's alone (0700). 0, or
// the errno value of the failure.
int MakePrivateDirectories(const std::string& path);

// The folder when files may be kept in it safely: a folder itself (not a symlink), the
// user's own, that no one else may write, so that nobody else can put a link or a file of
// theirs in it. With create, a missing folder is made first (0700, with its parents). ""
// when it is missing or not safe: then nothing is read or written there.
std::string SafeFolder(FileLayer& files, const std::string& folder, bool create);

// An exclusive advisory lock on the file at path (created 0600 when missing, a symlink
// refused: ELOOP), waited for at most timeout_ms in steps that sleep. The open file that holds
// it, or -1 with the reason in error. Closing it releases the lock.
int LockWaiting(FileLayer& files, const std::string& path, unsigned timeout_ms,
                const std::function<void(unsigned)>& sleep, int& error);

}  // namespace platform
