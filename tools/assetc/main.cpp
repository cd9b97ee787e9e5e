// assetc: writes the data folder, or renders contact sheets of one already written.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "ContactSheet.h"
#include "DataFolder.h"

namespace {
// Returns the exit code for bad arguments, so callers can return it directly; work that fails
// exits with 1 instead.
int usage() {
    std::fprintf(stderr,
                 "usage: assetc --art DIR --data DIR --out DIR [--embedded DIR]\n"
                 "       assetc --art DIR --contact-sheet ASSETS_DIR OUT_DIR\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    assetc::BuildOptions o;
    std::string sheetAssets, sheetOut;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it as an option. At the end of the list it returns false and leaves the target
        // as it was.
        auto next = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--art")
            ok = next(o.artDir);
        else if (a == "--data")
            ok = next(o.dataDir);
        else if (a == "--out")
            ok = next(o.outDir);
        else if (a == "--embedded")
            ok = next(o.embeddedDir);
        else if (a == "--contact-sheet")
            ok = next(sheetAssets) && next(sheetOut);
        else
            ok = false;
        if (!ok)
            return usage();
    }
    if (o.artDir.empty())
        return usage();
    try {
        // A contact sheet request wins over a build, even if --data and --out are given. The first
        // sheet that fails ends the run, and sheets already written stay.
        if (!sheetAssets.empty()) {
            for (const auto& set : assetc::resolutionSets()) {
                std::string out = sheetOut + "/contact_" + set.id + ".png";
                if (!assetc::writeContactSheet(sheetAssets, o.artDir, set.id, out))
                    return 1;
                std::printf("assetc: wrote %s\n", out.c_str());
            }
            return 0;
        }
        // Checked only here because contact sheets need neither folder; --embedded stays optional.
        if (o.dataDir.empty() || o.outDir.empty())
            return usage();
        assetc::buildDataFolder(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetc: %s\n", e.what());
        return 1;
    }
    return 0;
}
