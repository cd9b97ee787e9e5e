# Cross-compiles for the browser with Debian's emscripten (apt-get install emscripten).
# Use through the "web" preset (CMakePresets.json) or scripts/web.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc and em++ run parts of themselves under node, which finds its modules (acorn) only
# through NODE_PATH on Debian: set for configure's checks here, and for every compile and
# link through the launchers.
set(SHARDMINE_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${SHARDMINE_NODE_PATH})
set(SHARDMINE_WEB_LAUNCHER env NODE_PATH=${SHARDMINE_NODE_PATH})
find_program(SHARDMINE_CCACHE ccache)
if(SHARDMINE_CCACHE)
    list(APPEND SHARDMINE_WEB_LAUNCHER ${SHARDMINE_CCACHE})
endif()
set(CMAKE_C_COMPILER_LAUNCHER ${SHARDMINE_WEB_LAUNCHER} CACHE STRING "")
set(CMAKE_CXX_COMPILER_LAUNCHER ${SHARDMINE_WEB_LAUNCHER} CACHE STRING "")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${SHARDMINE_NODE_PATH} CACHE STRING "")
