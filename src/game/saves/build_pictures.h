// Small pictures of saved builds. A picture is PNG bytes, kept base64-encoded as a text of its
// own beside the build's text ("tessellon.picture.Build 3" beside "Build 3"), so that the build
// text, the list and everything else that reads the store stay as they are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render_view.h"

namespace tess {

class Runtime;

namespace saves {

inline constexpr std::string_view kPictureKeyPrefix = "tessellon.picture.";
inline constexpr int kPictureWidth = 256;
inline constexpr int kPictureHeight = 144;

std::string pictureKey(std::string_view buildName);

// Standard base64 with padding. Decoding takes exactly what encoding gives (no white space,
// no missing padding); anything else is nullopt.
std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

struct PictureSize {
  int width = 0, height = 0;
};
// The size a stored picture's PNG header gives, read from the first characters of its text
// alone; nullopt when they are not the start of a PNG.
std::optional<PictureSize> storedPictureSize(std::string_view text);

}  // namespace saves

// The list entry's picture: a plain frame (what shows when there is no picture) holding the
// picture as its first child.
inline constexpr std::string_view kEntryPictureFrame = "ScenePictureFrame";
inline constexpr std::string_view kEntryPicture = "ScenePicture";

// The scene as its camera sees it now, without the UI and without the selection's halo, as
// the text to store; "" when the platform draws nothing (headless) or fails.
std::string renderBuildPicture(Runtime& rt);

// The stored picture of a build, decoded to show at `drawn` pixels; null when there is none,
// it does not decode, or it is larger than the game writes (kPictureWidth x kPictureHeight),
// which is known before anything but its first characters is decoded.
std::shared_ptr<const Picture> storedBuildPicture(Runtime& rt, std::string_view buildName,
                                                  saves::PictureSize drawn);

}  // namespace tess
