#pragma once

#include <string>

// The game's topics with their objectives as a script for the teacher's page, which offers them
// in its set editor and names them in its grid and reports:
// "window.SHARDMINE_TOPICS = [{"id":7,"name":"Multiplication","multiselect":true,"minSelect":1,
// "objectives":[{"id":1,"title":"1. ..."}, ...]}, ...];". Needs a model run.
std::string topicCatalogueScript();
