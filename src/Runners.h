#pragma once

// The desktop program's runs without a window: the teacher's report and the headless game.

#include <filesystem>
#include <memory>
#include <ostream>

#include "CommandLine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/InputScript.h"

// Reads and parses the file of --script (nothing to do without one); false with a message on
// err when it cannot be read or parsed.
bool readInputScript(const LaunchOptions& options, eng::InputScript& script, std::ostream& err);

// Writes the teacher's report of the records in saveFolder to options.out, or beside the records;
// says where on out. Returns 0, or 1 when it could not be written (the reason on err).
int runReport(const LaunchOptions& options, const std::filesystem::path& saveFolder,
              std::ostream& out, std::ostream& err);

// Runs the game without a window: the frames, then the screenshot. Returns the exit code: 0
// when the game loaded (or is still loading) normally, 2 when loading ended on the data error
// screen, 1 when the script or the screenshot failed. A summary goes to out. With a class server
// (--class-server) and http, the run speaks to it and ends once its sync has nothing on the way.
int runHeadless(const LaunchOptions& options, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err,
                std::unique_ptr<eng::HttpClient> http = nullptr);
