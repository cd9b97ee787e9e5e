#pragma once

#include <string>

// What a pupil's device is handed by the teacher: a link's fragment ("#set=…", "#class=…") or a
// file (a set, a class list or a pupil's progress file, told apart by its "format"). Each is
// read whole and applied, or refused with a message and nothing changed.
namespace handedover {

struct Outcome {
    bool handled = false;  // false: nothing for the classroom in it (a fragment of another kind)
    bool ok = false;
    std::string message;  // for the pupil or teacher: what was opened, or why not
};

// The link's fragment, with or without its "#".
Outcome openFragment(const std::string& fragment);
// A file's text.
Outcome openFile(const std::string& text);

}  // namespace handedover
