# The engine uses SDL only in its backends' sdl/ folders. The include paths keep <SDL.h> out of
# the other engine targets, but the system's own folder still holds <SDL2/...>: this check
# reads every other engine file for either. Run as: cmake -DENGINE=<engine folder> -P this file.
file(GLOB_RECURSE files RELATIVE ${ENGINE} ${ENGINE}/*.h ${ENGINE}/*.cpp)
list(FILTER files EXCLUDE REGEX "^[a-z]+/sdl/")
set(found "")
foreach(file IN LISTS files)
    file(STRINGS ${ENGINE}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(lines)
        list(APPEND found "engine/${file}")
    endif()
endforeach()
if(found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "SDL included outside the backends' sdl/ folders:\n  ${found}")
endif()
list(LENGTH files count)
message(STATUS "no SDL include in ${count} engine files outside sdl/")
