// The program's Windows resources, compiled by the resource compiler into a
// program of their own: the version record 2.0.0.0 and the program's icon.
#include "winhost/WinHost.h"

#include <windows.h>

using namespace ozo::winhost;

namespace {

// Reads one string of the version record from a block filled by GetFileVersionInfoA, and gives an
// empty string when the key is absent or no value comes back, so a missing entry fails the
// comparison instead of crashing.
std::string versionString(const std::vector<char>& block, const char* name)
{
    // The path names the string table under the key 040904b0, so strings written under any other
    // key read back as empty here.
    std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return {};
    return std::string(value);
}

} // namespace

TEST(ProgramResources, VersionRecordIs2000)
{
    const std::string program = builtFile("ozodeck_resources.exe");
    DWORD handle = 0;
    // Zero means the file has no version resource or cannot be read, which is why the size is
    // asserted before the buffer is made.
    DWORD size = GetFileVersionInfoSizeA(program.c_str(), &handle);
    ASSERT_GT(size, 0u) << program;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(versionString(block, "FileVersion"), "2.0.0.0");
    EXPECT_EQ(versionString(block, "ProductName"), "OZO");
    EXPECT_EQ(versionString(block, "OriginalFilename"), "ozodeck.exe");
}

TEST(ProgramResources, IconInEverySizeTheShellAsksFor)
{
    const std::string program = builtFile("ozodeck_resources.exe");
    // Loaded as a data file, its resources can be read without any of its code running.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // The first icon group is the program's icon in Explorer.
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        ICONINFO info{};
        // GetIconInfo hands back bitmaps of its own, which are deleted below; the width check
        // shows that an image of exactly the asked size was found, not a scaled neighbour.
        if (icon && GetIconInfo(icon, &info)) {
            BITMAP bitmap{};
            GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
            EXPECT_EQ(bitmap.bmWidth, size);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        if (icon)
            DestroyIcon(icon);
    }
    FreeLibrary(module);
}
