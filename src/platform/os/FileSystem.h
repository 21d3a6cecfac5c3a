#pragma once
// File facts and whole-file access. Every file access of the program, the
// command interpreter stand-in and the companion tools goes through
// resolvePath, so that names compare without regard to case on POSIX as they
// do on Windows.
//
// Three files of one name make it: os/FileSystem.cpp what is alike on every
// system, posix/FileSystem.cpp and win32/FileSystem.cpp the system's own
// calls (CMake compiles one of the two).
#include "core/ChangeStamp.h"
#include "core/FileFacts.h"
#include "core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::os {

// The path under which the named file or folder exists. Where the exact
// spelling does not exist, each component is matched without regard to case
// in its parent folder; components that match nothing are kept as given (so a
// file about to be created keeps its name, in the folder that does exist).
// On Windows the path is returned unchanged.
std::string resolvePath(std::string_view path);

std::optional<FileFacts> fileFacts(std::string_view path);
bool isFile(std::string_view path);
bool isFolder(std::string_view path);
// Whether a file, folder or link of exactly this spelling exists (not
// resolved, not followed).
bool existsExactly(std::string_view path);
// A file the system can run, by the path as given (not resolved): on POSIX a
// regular file with its execute bit for this user, on Windows any file.
bool isExecutableFile(std::string_view path);
// A file marked read-only, the player's protection of it: on Windows its
// read-only attribute, on POSIX a mode without any write bit (judged by the
// mode alone, so that it holds for root too, whom the system lets write
// anyway). False for a file that does not exist.
bool isReadOnlyFile(std::string_view path);
Result<> deleteFile(std::string_view path);
Result<> createFolder(std::string_view path);
// Whether a new file can be created in the folder: a probe file is made and
// removed again (a folder can be read-only for this user without saying so
// in its attributes, as under "Program Files" without elevation).
bool canCreateFilesIn(std::string_view folder);

// Two paths that name the same existing file or folder.
bool sameFile(std::string_view a, std::string_view b);

// The whole content of a regular file (readWholeFileInto in Files.h fills a
// buffer of another kind).
Result<std::string> readWholeFile(std::string_view path);
// Creates or replaces the file with the bytes given, whole or not at all (a
// NewFile, Files.h): a failure leaves the old file as it was.
Result<> writeWholeFile(std::string_view path, std::string_view bytes);
// Gives a file (or folder) another name (in the same or another folder of its drive),
// keeping its content and times. The new name's folder is resolved and its
// last name kept as given, so that a name may change only in case; any
// other file of that name, in any case, refuses the rename
// (std::errc::file_exists).
Result<> renameFile(std::string_view from, std::string_view to);

// The names (not paths) of the regular files in a folder whose names match a
// wildcard pattern such as "*.vbs" (without regard to case), sorted without
// regard to case. Nothing when the folder cannot be read.
std::optional<std::vector<std::string>> listFiles(std::string_view folder, std::string_view pattern);

// Wildcard match with * and ?, without regard to ASCII case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Whether anything at all lies at the path (resolved, links followed): a
// file, a folder, or another kind of entry such as a named pipe or a device.
bool existsAtAll(std::string_view path);

// Whether two regular files hold the same bytes: the lengths first, then the
// contents in large blocks from the start, stopping at the first difference.
// A failure when either file cannot be opened or read; its reason names the
// file ("\"<path>\": <reason>").
Result<bool> sameContent(std::string_view a, std::string_view b);

// The first bytes of a regular file: `count`, or the whole file when it is
// shorter.
Result<std::string> readFileStart(std::string_view path, std::size_t count);

// When a file last changed in any way (core/ChangeStamp.h); nothing when no
// regular file lies at the path.
std::optional<ChangeStamp> changeStamp(std::string_view path);

// Creates an empty file of a new name of its own in the system's folder for
// temporary files ($TMPDIR or /tmp on POSIX, GetTempPath on Windows), for
// this process alone to give out; its path.
Result<std::string> createTemporaryFile(std::string_view prefix);

} // namespace ozo::os
