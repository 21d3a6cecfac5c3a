#include "tools/cmd/FileCopy.h"

#include "tools/cmd/Output.h"

#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"

#include <cerrno>

#include <unistd.h>

namespace ozo::cmd {

namespace {

// The interpreter's words for what went wrong.
Failure inInterpretersWords(const Failure& why, bool aboutTheFolder)
{
    const std::error_condition kind = why.code.default_error_condition();
    auto is = [&](std::errc e) { return kind == std::make_error_condition(e); };
    if (is(std::errc::no_such_file_or_directory) || is(std::errc::not_a_directory))
        return failure(std::string(aboutTheFolder ? pathNotFound : fileNotFound), why.code);
    if (is(std::errc::permission_denied) || is(std::errc::operation_not_permitted)
        || is(std::errc::read_only_file_system) || is(std::errc::is_a_directory))
        return failure(std::string(accessDenied), why.code);
    if (is(std::errc::no_space_on_device) || kind == std::error_condition(EDQUOT, std::generic_category()))
        return failure("There is not enough space on the disk.", why.code);
    return why;
}

} // namespace

Result<> copyFileKeepingTime(const std::string& source, const std::string& target)
{
    auto in = os::ExistingFile::open(source, os::ExistingFile::Access::Read);
    if (!in) {
        // A folder or a device is not a file to copy.
        if (in.code() == std::errc::is_a_directory || in.code() == std::errc::invalid_argument)
            return failure(std::string(fileNotFound));
        return inInterpretersWords(in.failure(), false);
    }

    const bool targetExists = os::isFile(target);
    if (os::isFolder(target))
        return failure(std::string(accessDenied));
    if (targetExists) {
        if (os::sameFile(source, target))
            return failure("The file cannot be copied onto itself.");
        // A read-only target is refused as Windows' copy refuses it: by its
        // mode, which root too must respect here (the system would let root
        // write it).
        if (os::isReadOnlyFile(target) || ::access(os::resolvePath(target).c_str(), W_OK) != 0)
            return failure(std::string(accessDenied));
    }

    auto out = os::NewFile::create(target);
    if (!out)
        return inInterpretersWords(out.failure(), true);
    if (auto copied = out->appendAll(*in); !copied)
        return inInterpretersWords(copied.failure(), false);
    // An existing target keeps its permissions (the new file took them). A
    // new one that cannot take the source's keeps those the system gives
    // new files: the copy holds the bytes and the time all the same.
    if (!targetExists)
        static_cast<void>(out->takePermissionsOf(*in)); // the copy is whole without them
    if (auto timed = out->takeModifiedTimeOf(*in); !timed)
        return inInterpretersWords(timed.failure(), false);
    if (auto committed = out->commit(); !committed)
        return inInterpretersWords(committed.failure(), false);
    return {};
}

} // namespace ozo::cmd
