#pragma once

// How a fetch of the page ended, as the browser half (library_webhost.js) reports it. The build
// writes the same names and numbers into the page's script (FETCH_ERROR, see
// cmake/web/WebSite.cmake), so both halves read them from this list only: one "NAME = number,"
// a line.

namespace eng {

enum class FetchError : int {
    OK = 0,
    HTTP_STATUS = 1,    // an answer, but not 2xx
    TIMEOUT = 2,        // the time limit passed first
    NO_CONNECTION = 3,  // no answer at all
    TOO_LARGE = 4,      // the reply was larger than allowed
};

}  // namespace eng
