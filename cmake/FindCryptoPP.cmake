# Finds Crypto++ and provides it as the imported target CryptoPP::CryptoPP.
#
# pkg-config, where there is one (and not for a cross build), points the search (Debian names the module libcrypto++, other
# builds cryptopp); the header and the library are then found by name, so the same module serves
# a cross build with a plain prefix and MSVC, where there is no pkg-config. Set CryptoPP_ROOT or
# CMAKE_PREFIX_PATH to a prefix holding include/cryptopp/ and lib/ to choose one.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND AND NOT CMAKE_CROSSCOMPILING)
    pkg_search_module(PC_CRYPTOPP QUIET libcrypto++ cryptopp)
endif()

find_path(CryptoPP_INCLUDE_DIR NAMES cryptopp/md5.h HINTS ${PC_CRYPTOPP_INCLUDE_DIRS})
find_library(CryptoPP_LIBRARY NAMES cryptopp crypto++ cryptlib HINTS ${PC_CRYPTOPP_LIBRARY_DIRS})

if(CryptoPP_INCLUDE_DIR AND EXISTS "${CryptoPP_INCLUDE_DIR}/cryptopp/config_ver.h")
    file(STRINGS "${CryptoPP_INCLUDE_DIR}/cryptopp/config_ver.h" _cryptopp_version
         REGEX "^#define CRYPTOPP_VERSION [0-9]+")
    string(REGEX REPLACE ".* ([0-9])([0-9])([0-9])$" "\\1.\\2.\\3" CryptoPP_VERSION "${_cryptopp_version}")
    unset(_cryptopp_version)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CryptoPP
    REQUIRED_VARS CryptoPP_LIBRARY CryptoPP_INCLUDE_DIR
    VERSION_VAR CryptoPP_VERSION)
mark_as_advanced(CryptoPP_INCLUDE_DIR CryptoPP_LIBRARY)

if(CryptoPP_FOUND AND NOT TARGET CryptoPP::CryptoPP)
    add_library(CryptoPP::CryptoPP UNKNOWN IMPORTED)
    set_target_properties(CryptoPP::CryptoPP PROPERTIES
        IMPORTED_LOCATION "${CryptoPP_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${CryptoPP_INCLUDE_DIR}")
    if(WIN32)
        # Its random number and socket sources call into Winsock.
        set_property(TARGET CryptoPP::CryptoPP APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32)
    endif()
endif()
