# The web program's link and the static site: build/web/site/ with the page, the program
# (shardmine.js, shardmine.wasm), the service worker and the data folder at
# gamedata/27_shardmine/ holding exactly the files this build loads.
set(SHARDMINE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(SHARDMINE_WEB_LIBRARY ${PROJECT_SOURCE_DIR}/engine/platform/web/library_webhost.js)

# The fetch results' names and numbers for the browser half, from the C++ list (one
# "NAME = number," a line), so that the two halves cannot drift apart.
set(SHARDMINE_FETCH_ERROR_HEADER ${PROJECT_SOURCE_DIR}/engine/platform/web/FetchError.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHARDMINE_FETCH_ERROR_HEADER})
file(STRINGS ${SHARDMINE_FETCH_ERROR_HEADER} fetch_error_lines
     REGEX "^ *[A-Z_]+ = [0-9]+,")
set(fetch_error_members "")
foreach(line IN LISTS fetch_error_lines)
    string(REGEX REPLACE "^ *([A-Z_]+) = ([0-9]+),.*" "\\1: \\2" member "${line}")
    list(APPEND fetch_error_members "    ${member}")
endforeach()
if(NOT fetch_error_members)
    message(FATAL_ERROR "no fetch results read from ${SHARDMINE_FETCH_ERROR_HEADER}")
endif()
list(JOIN fetch_error_members ",\n" fetch_error_members)
set(SHARDMINE_FETCH_ERROR_LIBRARY ${CMAKE_BINARY_DIR}/library_fetch_error.js)
file(CONFIGURE OUTPUT ${SHARDMINE_FETCH_ERROR_LIBRARY} CONTENT
     "// Written by the build from engine/platform/web/FetchError.h.\nmergeInto(LibraryManager.library, {\n  $FETCH_ERROR: {\n${fetch_error_members}\n  },\n});\n")

# The page's hooks for the browser tests (tests/web/hooks), in the site the tests build only:
# scripts/test asks for them, the site to ship (scripts/web alone) has none. They share the
# native tests' aiming code.
option(SHARDMINE_PAGE_TEST_HOOKS "Build the browser tests' hooks into the web program" OFF)
if(SHARDMINE_PAGE_TEST_HOOKS)
    target_sources(shardmine PRIVATE ${PROJECT_SOURCE_DIR}/tests/web/hooks/PageTestHooks.cpp)
    target_include_directories(shardmine PRIVATE ${PROJECT_SOURCE_DIR}/tests/web/hooks
                               ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(shardmine PRIVATE SHARDMINE_PAGE_TEST_HOOKS)
endif()
set_target_properties(shardmine PROPERTIES SUFFIX ".js"
                      LINK_DEPENDS "${SHARDMINE_WEB_LIBRARY};${SHARDMINE_FETCH_ERROR_LIBRARY}")
target_link_options(shardmine PRIVATE
    "SHELL:--js-library ${SHARDMINE_FETCH_ERROR_LIBRARY}"
    "SHELL:--js-library ${SHARDMINE_WEB_LIBRARY}"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','ccall']")

set(SHARDMINE_WEBDATA ${SHARDMINE_NATIVE_BUILD}/tools/webdata/webdata)
add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND}
            -DSITE=${SHARDMINE_SITE_DIR}
            -DPAGE=${PROJECT_SOURCE_DIR}/web
            -DPROGRAM=$<TARGET_FILE:shardmine>
            -DWEBDATA=${SHARDMINE_WEBDATA}
            -DICON=${SHARDMINE_NATIVE_BUILD}/tools/icon/shardmine_icon
            -DASSETS=${SHARDMINE_ASSETS_DIR}
            -DTOPIC=${WEB_SUB_GAME}
            -P ${PROJECT_SOURCE_DIR}/cmake/web/MakeSite.cmake
    DEPENDS shardmine
    COMMENT "Writing the web site into ${SHARDMINE_SITE_DIR}"
    VERBATIM)

# The renderer comparison scene's page (tests/web/webgl-scene.test.js) beside the site, with
# the software renderer's picture of it from the native build.
if(TARGET renderscene_web)
    set(SHARDMINE_SCENE_DIR ${CMAKE_BINARY_DIR}/renderscene)
    add_custom_target(scene_site ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SHARDMINE_SCENE_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/renderscene/scene.html
                $<TARGET_FILE_DIR:renderscene_web>/scene.js
                $<TARGET_FILE_DIR:renderscene_web>/scene.wasm ${SHARDMINE_SCENE_DIR}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                ${SHARDMINE_NATIVE_BUILD}/tools/renderscene/renderscene_png
                ${SHARDMINE_SCENE_DIR}/reference.png
        DEPENDS renderscene_web
        VERBATIM)
endif()
