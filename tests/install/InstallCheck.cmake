# Installs the build into a fresh prefix and runs the installed program from there:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -P InstallCheck.cmake
# The program must find its data folder under the prefix, never the build tree's.
foreach(var BUILD_DIR PREFIX VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(expect_file path)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endfunction()

function(expect_output text expected what)
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${what}: expected \"${expected}\" in:\n${text}")
    endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${err}")
endif()

expect_file(bin/shardmine)
expect_file(share/shardmine/assets/json/lang.json)
expect_file(share/shardmine/assets/json/missions_13.json)
expect_file(share/shardmine/assets/images/game_hd.png)
expect_file(share/applications/shardmine.desktop)
foreach(size 16 32 48 64 128 256)
    expect_file(share/icons/hicolor/${size}x${size}/apps/shardmine.png)
endforeach()
if(EXISTS ${PREFIX}/bin/assets)
    message(FATAL_ERROR "the data folder must not be installed beside the program")
endif()

file(READ ${PREFIX}/share/applications/shardmine.desktop desktop)
expect_output("${desktop}" "Exec=shardmine" "desktop file")
expect_output("${desktop}" "Icon=shardmine" "desktop file")
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/shardmine.desktop
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "desktop-file-validate:\n${out}")
    endif()
endif()

# Started from elsewhere, with a home of its own, so nothing of the build tree or the user's
# home can help it.
set(home ${PREFIX}/home)
file(MAKE_DIRECTORY ${home})
set(env ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/.local/share
        ASAN_OPTIONS=detect_leaks=0)

execute_process(COMMAND ${env} ${PREFIX}/bin/shardmine --version WORKING_DIRECTORY ${home}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--version failed (${rc}): ${err}")
endif()
expect_output("${out}" "Shard Mine ${VERSION}" "--version")

execute_process(COMMAND ${env} ${PREFIX}/bin/shardmine --help WORKING_DIRECTORY ${home}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--help failed (${rc})")
endif()
expect_output("${out}" "--headless" "--help")

execute_process(COMMAND ${env} ${PREFIX}/bin/shardmine --headless --frames 60
                WORKING_DIRECTORY ${home}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed program failed (${rc}):\n${out}\n${err}")
endif()
expect_output("${out}" ", loaded," "headless run")
file(REAL_PATH ${PREFIX}/share/shardmine/assets data)
expect_output("${out}" "data ${data}" "headless run")
message(STATUS "installed program: ${out}")
