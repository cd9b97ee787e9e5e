# Settings of the web build, read before the engine and the game are configured.
#
# The asset compiler and the data folder are native: a native build of this project (scripts/web
# makes one) writes the data folder and the built-in pictures, and this build takes both from it.
set(SHARDMINE_NATIVE_BUILD "" CACHE PATH "A native build folder whose data folder and built-in pictures the site uses")
if(NOT SHARDMINE_NATIVE_BUILD OR NOT EXISTS ${SHARDMINE_NATIVE_BUILD}/embedded/EmbeddedAssets.cpp)
    message(FATAL_ERROR "The web build needs SHARDMINE_NATIVE_BUILD: a native build folder in "
                        "which the target 'assets' and the tool 'webdata' were built (scripts/web does this)")
endif()
set(SHARDMINE_ASSETS_DIR ${SHARDMINE_NATIVE_BUILD}/assets)

# rapidxml reports a broken descriptor by throwing: with exceptions on, a broken file ends on
# the data error screen like on the desktop instead of aborting the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(SHARDMINE_SANITIZE OFF CACHE BOOL "" FORCE)
set(SHARDMINE_TESTS OFF CACHE BOOL "" FORCE)
set(SHARDMINE_BENCH OFF CACHE BOOL "" FORCE)
set(SHARDMINE_FUZZ OFF CACHE BOOL "" FORCE)

# The pictures shown before the data folder is loaded, compiled in from the native build's copy.
add_library(shardmine_embedded STATIC ${SHARDMINE_NATIVE_BUILD}/embedded/EmbeddedAssets.cpp)
target_include_directories(shardmine_embedded PUBLIC ${SHARDMINE_NATIVE_BUILD}/embedded)
