// The picture's quality as a stored setting of our own: "high" (shadows, contact darkening)
// or "low". The windowed game reads it every frame, and picks it at first start from a
// quick measurement of frame time; buttons change it through this component's operations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace tess {

class Operations;
class Settings;

inline constexpr std::string_view kGraphicsQualityKey = "GraphicsQuality";
inline constexpr std::string_view kQualityHigh = "high";
inline constexpr std::string_view kQualityLow = "low";

// The stored quality is high unless it reads "low"; nothing stored: not chosen yet.
bool storedQualityIsHigh(const Settings& settings);
bool qualityChosen(const Settings& settings);
// Stores it; false when the store refused the write.
bool storeQuality(Settings& settings, bool high);

// At first start (nothing stored) the first frames are drawn at high quality and timed; the
// median of the timed ones picks the quality, which is then stored. A stored quality, also
// one set meanwhile by a button, ends the measuring.
class QualityChooser {
 public:
  // Not timed: shaders compile, caches fill, and the renderer's shadow maps settle (it draws
  // what is new as moving for half a second).
  static constexpr int kWarmUpFrames = 40;
  static constexpr int kTimedFrames = 15;
  static constexpr double kHighBudget = 1.0 / 40;  // seconds a high-quality frame may take

  // The quality to draw the next frame with.
  bool high(const Settings& settings) const;
  // The frame being drawn is one of the timed ones: its time must include the GPU's work,
  // so it waits for the GPU before it is taken (a browser's draw calls return long before).
  bool timesThisFrame(const Settings& settings) const;
  // The frame drawn last took this long.
  void frameTook(Settings& settings, double seconds);

 private:
  int frames_ = 0;
  std::vector<double> times_;
  int chosen_ = -1;  // the choice when the store refused it: 0 low, 1 high
};

struct GraphicsQualityFields {
  Handle label;  // a text that shows the quality in use ("Quality: High"); may be empty
};

class GraphicsQuality : public EditorComponent<GraphicsQuality, GraphicsQualityFields> {
 public:
  static constexpr std::string_view kTypeName = "GraphicsQuality";
  void onStart() override;

  void ToggleQuality();
  void SetQualityHigh();
  void SetQualityLow();

 private:
  void set(bool high);
  void showLabel();
};

void registerGraphicsQualityOperations(Operations& ops);

}  // namespace tess
