# Shared build rules: warnings, sanitizers, the precompiled header and one target per folder.

add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false positives here inside the standard library at -O2.
    add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds -Wno-dangling-reference)
endif()

if(PALSO_SANITIZE AND PALSO_SANITIZE_THREAD)
    message(FATAL_ERROR "ThreadSanitizer cannot run beside AddressSanitizer: configure one of the two")
endif()
if(PALSO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(PALSO_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if((PALSO_SANITIZE OR PALSO_SANITIZE_THREAD) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Under the sanitizers GCC 12 reports values inside the standard library (std::function, std::regex,
    # std::variant) as maybe uninitialized where they are not.
    add_compile_options(-Wno-maybe-uninitialized)
endif()

find_program(PALSO_MOLD mold)
if(PALSO_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# The one precompiled header that every Qt target reuses.
function(palso_use_pch target)
    if(TARGET palso_pch AND NOT target STREQUAL "palso_pch")
        target_precompile_headers(${target} REUSE_FROM palso_pch)
    endif()
endfunction()

# What every target of src/ links, so that all of them can share the precompiled header.
set(PALSO_QT_LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Xml)

# palso_folder(NAME dir [NESTED dirs...] [DEPS targets...]): one object library for a folder of src/, with its
# sub-folders except those NESTED ones that are targets of their own.
function(palso_folder name dir)
    cmake_parse_arguments(ARG "" "" "NESTED;DEPS" ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    foreach(nested IN LISTS ARG_NESTED)
        list(FILTER found EXCLUDE REGEX "^${nested}/")
    endforeach()
    if(NOT found)
        set(found "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${name} OBJECT ${found})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${PALSO_QT_LIBRARIES} ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    palso_use_pch(${name})
endfunction()

# One optimised configuration, with light debug information for stack traces.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -g1" CACHE STRING "" FORCE)

# The folders of src/ in their order: a folder includes only from the folders before it.
# tools/check_includes.py reads this list, so keep one folder per line.
set(PALSO_FOLDERS
    platform
    platform/db
    platform/ui
    core
    data
    erp
    forms
    links
    automation
    grids
    reports
    ledger
    costing
    mrp
    messaging
    scripting
    documents/lines
    documents/model
    documents/posting
    production
    transfer/base
    transfer/stock
    transfer/accounts
    yearend
    shell
)
# Folders that make up libpalso.so; all others make up the framework library.
set(PALSO_MODULE_FOLDERS transfer/base transfer/stock transfer/accounts yearend shell)
