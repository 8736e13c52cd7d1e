# Settings shared by every target of the project, carried by one INTERFACE target.
add_library(quorlin_options INTERFACE)
target_compile_features(quorlin_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

if(MSVC)
    target_compile_options(quorlin_options INTERFACE /W4 /utf-8 $<$<BOOL:${QUORLIN_WERROR}>:/WX>)
    target_compile_definitions(quorlin_options INTERFACE UNICODE _UNICODE NOMINMAX)
else()
    target_compile_options(quorlin_options INTERFACE -Wall -Wextra $<$<BOOL:${QUORLIN_WERROR}>:-Werror>)
endif()

if(QUORLIN_SANITIZE)
    if(MSVC)
        target_compile_options(quorlin_options INTERFACE /fsanitize=address)
    else()
        target_compile_options(quorlin_options INTERFACE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(quorlin_options INTERFACE -fsanitize=address,undefined)
    endif()
endif()

if(QUORLIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUORLIN_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    target_compile_options(quorlin_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quorlin_options INTERFACE -fsanitize=address,undefined)
endif()
