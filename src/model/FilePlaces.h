#pragma once

#include <string>
#include <vector>

// Where the desktop game offers to keep and find a pupil's progress files and a teacher's sets:
// the folder given on the command line (--files-dir) first, then the user's Desktop, Documents
// and Downloads, the home folder, and the USB sticks mounted under /media/<user>/. Only folders
// that exist are offered.
namespace fileplaces {

struct Place {
    std::string label;  // "Documents", "USB: STICK"
    std::string path;
};

std::vector<Place> places(const std::string& given);

struct Found {
    std::string name;  // the file's name, as shown
    std::string path;
};

// The regular files of the places whose names end with the suffix, newest first, at most limit.
std::vector<Found> filesEndingWith(const std::vector<Place>& places, const std::string& suffix,
                                   size_t limit);

// Writes the text to folder/name through a temporary file renamed over it, so a full stick
// leaves no half file; "" when written, else why not.
std::string writeFile(const std::string& folder, const std::string& name, const std::string& text);

}  // namespace fileplaces
