#pragma once

#include <cstdint>
#include <set>
#include <string>

// The files of the data folder a web build of a topic may load: the catalogue in every
// resolution set (atlases with their descriptors) and the topic's two missions files (normal
// and test; topic 0: every topic's), paths relative to the data folder.
std::set<std::string> webDataFiles(int32_t topicId);
