/*
 * Wraps the OS layer's opened and created files as FileTarget and OutputFile and reads whole files
 * through that layer, returning its failures unchanged.
 */
#include "tools/ppf/PpfFile.h"

#include <utility>

namespace ozo::ppf {

Result<FileTarget> FileTarget::open(const std::string& path, Mode mode)
{
    auto file = ozo::os::ExistingFile::open(path, mode);
    if (!file)
        return file.failure();
    // Only this calls the private constructor, so each FileTarget built here wraps a file that
    // opened.
    return FileTarget(std::move(*file));
}

Result<> readFile(const std::string& path, Bytes& bytes) { return ozo::os::readWholeFileInto(path, bytes); }
Result<> readFile(const std::string& path, std::string& bytes) { return ozo::os::readWholeFileInto(path, bytes); }

Result<OutputFile> OutputFile::create(const std::string& path)
{
    auto file = ozo::os::NewFile::create(path);
    if (!file)
        return file.failure();
    return OutputFile(std::move(*file));
}

} // namespace ozo::ppf
