// Where an export's bricks come from: the live build scene, or a stored build's text.
#pragma once

#include <string>
#include <string_view>

#include "content/export/build_export.h"

namespace tess {
class Runtime;
}

namespace tess::content {

// Every brick of the running scene (ground tiles and templates aside), as it stands.
ExportBuild exportFromScene(const Runtime& rt);
// The bricks of a stored build text; records of unknown kinds are left out and counted in
// *skipped. False with *error when the text does not read as a build.
bool exportFromText(std::string_view buildText, ExportBuild* out, std::string* error,
                    int* skipped = nullptr);

// Writes the running scene's build as "<stem>.glb", ".stl" and ".ldr" in `folder`; returns
// the files written, or an empty list with *error.
std::vector<std::string> exportSceneToFolder(const Runtime& rt, const std::string& folder,
                                             const std::string& stem, std::string* error);

}  // namespace tess::content
