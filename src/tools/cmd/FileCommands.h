#pragma once
// The interpreter's built-in commands that work on files and folders. Each
// takes the argument text that follows the command's name and gives the
// command's status (0 when it did its job), after writing what it has to
// say to the output and its errors to the error output.
#include <string_view>

namespace ozo::cmd {

// copy [/Y | /-Y] <source> [<destination>]
// The source is a file, a wildcard ("..\maps\*.map") or a folder (all its
// files); the destination an existing folder (each file goes in under its
// own name; a folder named with a trailing separator must exist), or a file
// name in an existing folder, or, when left out, the current folder. Every
// copy keeps its source's last-modified time. Without /Y the copy asks
// before replacing a file, except in a batch file (`inBatch`), as the
// Windows interpreter does. Several files are never copied onto one file.
int copyCommand(std::string_view arguments, bool inBatch);

// ren <file> <new name>: the new name is a bare name in the file's folder;
// an existing file of that name (in any case) is never replaced.
int renameCommand(std::string_view arguments);

// md <folder>...: creates each folder with the folders above it.
int makeFolderCommand(std::string_view arguments);

// cd [/d] [<folder>]: without a folder, writes the current folder.
int changeFolderCommand(std::string_view arguments);

} // namespace ozo::cmd
