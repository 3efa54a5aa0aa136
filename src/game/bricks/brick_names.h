// Brick kinds are told apart by markers in their template name: the part of an object's
// name before its first "-", with every "(Clone)" removed. Testing the template name
// rather than the whole object name keeps copy counters ("-312") from posing as markers.
#pragma once

#include <string>

namespace tess {

// "Round Brick 1x1.327(Clone)" and "Round Brick 1x1.327-4" both give "Round Brick 1x1.327".
std::string templateNameOf(const std::string& objectName);

// Each takes an object name (or a template name) and tests its template name.
bool isFigure(const std::string& name);       // "Char": painted by colour only, lifted higher
bool isOneByOne(const std::string& name);     // "1x1.327".."1x1.332": fixed stacking lift
bool isShiftedKind(const std::string& name);  // "311".."319", "322", "323": half-step turn
bool isGroundTile(const std::string& name);   // "GroundPrt"

}  // namespace tess
