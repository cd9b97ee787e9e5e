# cmake -DSITE= -DPAGE= -DPROGRAM= -DWEBDATA= -DICON= -DASSETS= -DTOPIC= -P MakeSite.cmake
# Writes the static site afresh: program, data folder, and the page and the service worker
# stamped with this build's id (a hash of everything it serves), so a new build replaces the
# cache and the page can tell that the server holds a newer build.
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME_WE)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(COPY ${program_dir}/${program_name}.js ${program_dir}/${program_name}.wasm DESTINATION ${SITE})
file(COPY ${PAGE}/handover.js DESTINATION ${SITE})
# The program gzipped as well: the page unpacks it itself (see index.html), whether or not the
# server compresses what it sends.
find_program(GZIP gzip)
if(NOT GZIP)
    message(FATAL_ERROR "gzip is missing")
endif()
execute_process(COMMAND ${GZIP} -9 -n -k ${SITE}/${program_name}.wasm RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program could not be gzipped")
endif()

set(data ${SITE}/gamedata/27_shardmine)
# (The native build may be the sanitizer build: its leak report is of no use here.)
set(topics ${SITE}.topics.js)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${WEBDATA} --assets ${ASSETS} --out ${data} --topic ${TOPIC}
                        --topics ${topics}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the data folder of the site could not be written")
endif()

# The teacher's page is one file, so that it also works saved to a disk and opened from there:
# its scripts (the topics, the QR code library from web/node_modules, its own) are written into it.
set(qrcode ${PAGE}/node_modules/qrcode-generator/dist/qrcode.js)
if(NOT EXISTS ${qrcode})
    message(FATAL_ERROR "${qrcode} is missing: run npm ci in ${PAGE} (scripts/web does)")
endif()
# The PIN's PBKDF2 for pages without Web Crypto, bundled from @noble/hashes into a plain script.
set(pbkdf2 ${SITE}.pbkdf2.js)
execute_process(COMMAND ${PAGE}/node_modules/.bin/esbuild ${PAGE}/pbkdf2-fallback.js --bundle
                        --format=iife --minify --log-level=warning --outfile=${pbkdf2}
                WORKING_DIRECTORY ${PAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the PIN's fallback script could not be bundled")
endif()
file(READ ${PAGE}/teacher.html teacher)
foreach(pair "topics.js|${topics}" "qrcode.js|${qrcode}" "pbkdf2-fallback.js|${pbkdf2}"
             "teacher.js|${PAGE}/teacher.js")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    file(READ ${source} script)
    string(FIND "${script}" "</script" closing)
    if(NOT closing EQUAL -1)
        message(FATAL_ERROR "${source} holds </script and cannot be written into the page")
    endif()
    string(REPLACE "<script src=\"${name}\"></script>" "<script>\n${script}</script>" teacher "${teacher}")
endforeach()
file(WRITE ${SITE}/teacher.html "${teacher}")
file(REMOVE ${topics} ${pbkdf2})

# The pictures with a palette where that loses nothing one can see (a first visit on a
# school's line is about a third lighter); a picture it would not shrink is left as it is.
find_program(PNGQUANT pngquant)
if(NOT PNGQUANT)
    message(FATAL_ERROR "pngquant is missing (scripts/setup installs it)")
endif()
file(GLOB_RECURSE pictures ${data}/*.png)
execute_process(COMMAND ${PNGQUANT} --quality=85-100 --speed 8 --strip --skip-if-larger --force
                        --ext .png ${pictures}
                RESULT_VARIABLE status)
# 98/99: a picture that would lose too much or not shrink stays as it was.
if(NOT status EQUAL 0 AND NOT status EQUAL 98 AND NOT status EQUAL 99)
    message(FATAL_ERROR "pngquant failed on the site's pictures (${status})")
endif()

# Installable as an app: the manifest and the program's icon at the sizes it names.
file(COPY ${PAGE}/manifest.webmanifest DESTINATION ${SITE})
set(icons ${SITE}/icons-drawn)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${ICON} ${ASSETS} ${icons} 192 512
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the site's icons could not be drawn")
endif()
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(size 192 512)
    file(COPY_FILE ${icons}/${size}x${size}/apps/shardmine.png ${SITE}/icons/shardmine-${size}.png)
endforeach()
file(REMOVE_RECURSE ${icons})

file(GLOB_RECURSE served RELATIVE ${SITE} ${SITE}/*)
list(SORT served)
file(SHA256 ${PAGE}/index.html h)
set(digest "index.html ${h}\n")
file(SHA256 ${PAGE}/sw.js h)
string(APPEND digest "sw.js ${h}\n")
foreach(f ${served})
    file(SHA256 ${SITE}/${f} h)
    string(APPEND digest "${f} ${h}\n")
endforeach()
string(SHA256 build_id "${digest}")
string(SUBSTRING ${build_id} 0 16 build_id)
# The page and the worker carry the id (the digest took their sources).
foreach(stamped index.html sw.js)
    file(READ ${PAGE}/${stamped} text)
    string(REPLACE "@BUILD_ID@" ${build_id} text "${text}")
    file(WRITE ${SITE}/${stamped} "${text}")
endforeach()
file(WRITE ${SITE}/build-id.txt "${build_id}\n")
message(STATUS "site ${SITE}: build ${build_id}")
