# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant, whose
# libstdc++ has std::thread and std::mutex). Test executables run under Wine.
#
#   cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DQUORLIN_WIN64_PREFIX=<folder holding qt6-win64, cryptopp-win64, gtest-win64>
#
# scripts/windows/build.sh does this and finds the folder for you.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_quorlin_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_quorlin_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_quorlin_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_quorlin_triplet}-windres)
set(CMAKE_AR /usr/bin/${_quorlin_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${_quorlin_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# The dependency prefix: Qt, Crypto++, GoogleTest and libxml2 cross-built into one folder each.
set(QUORLIN_WIN64_PREFIX "$ENV{QUORLIN_WIN64_PREFIX}" CACHE PATH
    "Folder of the cross-built dependencies (qt6-win64, cryptopp-win64, gtest-win64, libxml2-win64)")
set(QUORLIN_WIN64_EXTRA_PREFIX "$ENV{QUORLIN_WIN64_EXTRA_PREFIX}" CACHE PATH
    "Further cross-built dependencies, searched before the main prefix")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORLIN_WIN64_PREFIX QUORLIN_WIN64_EXTRA_PREFIX)
set(_quorlin_roots /usr/${_quorlin_triplet})
foreach(_prefix IN ITEMS "${QUORLIN_WIN64_EXTRA_PREFIX}" "${QUORLIN_WIN64_PREFIX}")
    if(_prefix)
        foreach(_part IN ITEMS libxml2-win64 cryptopp-win64 gtest-win64 qt6-win64)
            if(EXISTS "${_prefix}/${_part}")
                list(APPEND _quorlin_roots "${_prefix}/${_part}")
            endif()
        endforeach()
    endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${_quorlin_roots})
list(APPEND CMAKE_PREFIX_PATH ${_quorlin_roots})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's moc, rcc and uic come from the build machine's own Qt of the same version (qt6-base-dev).
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE STRING "")
