// The tags objects carry, each spelled once: what scenes give objects and what components
// look them up by. The texts are the scenes' own (automation and dumps show them).
#pragma once

namespace tess::tags {

inline constexpr char kUntagged[] = "Untagged";       // every object's tag until given one
inline constexpr char kMainCamera[] = "MainCamera";   // the camera the frame is drawn from
inline constexpr char kSelected[] = "selected";       // the one brick the player works on
inline constexpr char kManager[] = "managerobject";   // the build scene's controller object
inline constexpr char kGroundTile[] = "groundprt";    // every tile of the ground plate
inline constexpr char kCameraRig[] = "CameraSetup";   // the camera's parent, turned by drags
inline constexpr char kOrbitTarget[] = "Target";      // the point the camera orbits
inline constexpr char kBuildCanvas[] = "ekran";       // the build view's canvas
inline constexpr char kAdsManager[] = "AdsManager";   // the one advert manager
inline constexpr char kSavedEntry[] = "scenebutton";  // an entry of the saved-builds list

}  // namespace tess::tags
