# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers.
#
# The posix thread model compilers are used: the default win32 model of
# GCC 12 has no std::thread or std::mutex. Programs without Qt are linked
# statically (the C and C++ runtimes and winpthreads), so that they run on
# Windows, and under Wine, without runtime DLLs beside them; programs with Qt
# share the C++ runtime DLL that Qt's own DLLs use (see CMakeLists.txt).
#
# OZO_QT_MINGW, when set, is a Qt for MinGW-w64 (its top folder): packages are
# found there as well as in the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OZO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OZO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OZO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OZO_MINGW_TRIPLET}-windres)

# Headers, libraries and packages of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${OZO_MINGW_TRIPLET})
if(OZO_QT_MINGW)
  list(APPEND CMAKE_FIND_ROOT_PATH "${OZO_QT_MINGW}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
