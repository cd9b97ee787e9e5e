#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The models' common path to their stored records. Records are JSON objects whose member order
// is kept, so a record read and written back is unchanged.
namespace storedrecord {

using Json = nlohmann::ordered_json;

// Opens the record through the current run's store (the host's records). Returns false when there
// is no record. A record that does not parse, is nested more than 64 levels deep, that accept()
// rejects (wrong shape), or that the store would not read (a special file, far too large), is moved
// aside, never overwritten, and the caller starts empty; the function then returns false as well. A
// record that exists but cannot be read (permission, I/O error), or that the store cannot move
// aside, is left exactly as it is: writes of it are refused for the run. Those cases, a failed
// write and a save folder held by another copy of the game are reported to SaveStatusModel.
bool open(const std::string& name, const std::function<bool(const Json&)>& accept);

// Merges the record as another copy of the game left it (theirs) into the caller's state, given
// the record as this copy last read or wrote it (base; null when it had none), and gives the
// record to write now; none when theirs cannot be merged (the write is then refused).
using Merge = std::function<std::optional<Json>(const Json* base, const Json& theirs)>;

// Writes the whole record; false when the store refused (the caller keeps its state in memory,
// and SaveStatusModel hears of it). With a merge, a record another copy of the game changed
// meanwhile (a folder that cannot be locked) is merged with that copy's and written, never
// written over it nor refused for it.
bool write(const std::string& name, const Json& data, const Merge& merge = {});

// The text written for a record: two-space indents, UTF-8 kept as is, a final line break.
std::string toText(const Json& data);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, so that what is kept in memory
// is exactly what a record can hold.
std::string validUtf8(const std::string& text);

// A number of a record read as an integer (a fraction is cut off); none when the value is no
// number or lies outside the range.
std::optional<int64_t> integerOf(const Json& value, int64_t min = -(int64_t(1) << 53),
                                 int64_t max = int64_t(1) << 53);
std::optional<int32_t> int32Of(const Json& value);

}  // namespace storedrecord
