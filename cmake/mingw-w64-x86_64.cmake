# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers.
#
# The posix thread model compilers are used: the default win32 model of
# GCC 12 has no std::thread or std::mutex. Everything is linked statically
# (the C and C++ runtimes and winpthreads), so that the programs run on
# Windows, and under Wine, without runtime DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OZO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OZO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OZO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OZO_MINGW_TRIPLET}-windres)

# Headers, libraries and packages of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${OZO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
