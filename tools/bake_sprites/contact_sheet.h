// Contact sheet: every picture of the 1080 folder (atlas entries cut out, the 1080-class
// background atlases, the maker's logos and the app icons) in a labelled grid on one PNG.
#pragma once

#include <string>

#include "tools/bake_sprites/bake_plan.h"

namespace bake {

/// Reads the baked files under `root` and writes the sheet to `path`.
void writeContactSheet(const BakePlan& plan, const std::string& root, const std::string& path);

}  // namespace bake
