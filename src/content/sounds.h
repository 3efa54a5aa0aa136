// Synthesized sound clips: button clicks, the menu chime, the turn swish, the brick effect
// and the brick tap sounds that BrickKind::tapSound names. 48 kHz mono, a few tens of
// milliseconds, peaks at most 0.9, silent at both ends. Made once, on first use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_device.h"
#include "game/bricks/brick_kinds.h"

namespace tess::content {

inline constexpr int kSoundRate = 48000;

inline constexpr std::string_view kClickSound = "click";
inline constexpr std::string_view kClickSoftSound = "click_soft";
inline constexpr std::string_view kMenuChimeSound = "quillmarsh_chime";
inline constexpr std::string_view kRotateSound = "rotate_swish";
inline constexpr std::string_view kBrickEffectSound = "brick_1_ex";
// Brick taps, named per kind in the kinds' table.
using tess::kTapClackSound;
using tess::kTapKnockSound;
using tess::kTapPopSound;
using tess::kTapSnapSound;

// nullptr when no clip has that name.
std::shared_ptr<const AudioClip> soundClip(std::string_view name);
// Every clip's name, in a fixed order.
const std::vector<std::string>& soundClipNames();

}  // namespace tess::content
