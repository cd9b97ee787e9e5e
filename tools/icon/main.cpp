// Draws the program's icon at the sizes the desktop asks for:
//   shardmine_icon <data folder> <out folder> <size>...
// writes <out folder>/<size>x<size>/apps/shardmine.png for each size.
#include <charconv>
#include <iostream>
#include <string>

#include "IconPainter.h"
#include "engine/render/ImageCodec.h"

// Returns 64 for bad arguments and 1 when the atlas cannot be used or a file cannot be written.
// Sizes are checked one at a time as they are reached, so icons written before a bad size stay on
// disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: shardmine_icon DATA_FOLDER OUT_FOLDER SIZE...\n";
        return 64;
    }
    icon::IconPainter painter(argv[1]);
    if (!painter.ok()) {
        std::cerr << "shardmine_icon: " << painter.error() << "\n";
        return 1;
    }
    std::filesystem::path out = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        // from_chars stops at the first character that is no digit, so comparing end with the end
        // of the text rejects "48px". A number too large for int is reported through ec.
        if (ec != std::errc() || end != arg.data() + arg.size() || size < 8 || size > 1024) {
            std::cerr << "shardmine_icon: bad size " << arg << "\n";
            return 64;
        }
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        auto path = out / square / "apps" / "shardmine.png";
        if (!eng::savePng(painter.paint(size), path.string())) {
            std::cerr << "shardmine_icon: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
