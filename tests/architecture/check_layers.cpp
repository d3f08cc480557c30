// tmox-check-layers ROOT: prints every include that crosses the floors the
// wrong way or that a floor may not use (a request header in the desktop
// client or the integration library, a dialog's header in the desktop
// operations), every include between gui/'s folders against gui/'s inner
// floors, and exits 1 when there is one.
#include <cstdio>
#include <string>

#include "architecture/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tmox-check-layers SOURCE-ROOT\n");
        return 2;
    }
    size_t checked = 0;
    auto found = tmoxlayers::CheckTree(argv[1], tmoxlayers::ProductFloors(), &checked);
    for (auto& v : tmoxlayers::CheckHeaderBans(argv[1], tmoxlayers::ProductHeaderBans()))
        found.push_back(std::move(v));
    for (auto& v : tmoxlayers::CheckInnerFloors(argv[1], tmoxlayers::GuiFloors())) found.push_back(std::move(v));
    for (const auto& v : found) std::printf("%s\n", v.message.c_str());
    if (checked == 0) {
        std::fprintf(stderr, "tmox-check-layers: no sources found below %s\n", argv[1]);
        return 2;
    }
    std::printf("%zu sources checked, %zu layering faults\n", checked, found.size());
    return found.empty() ? 0 : 1;
}
