/*
 * Keeps one quality setting in the store, shared by a measurement, the buttons and a label. While
 * nothing is stored, QualityChooser collects frame times through frameTook and writes its verdict.
 * GraphicsQuality writes the same key from its operations, then reads it back for the label.
 */
#include "game/shell/graphics_quality.h"

#include <algorithm>

#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/ui.h"

namespace tess {

bool storedQualityIsHigh(const Settings& settings) {
  return settings.getText(std::string(kGraphicsQualityKey)) != kQualityLow;
}

bool qualityChosen(const Settings& settings) {
  return settings.has(std::string(kGraphicsQualityKey));
}

bool storeQuality(Settings& settings, bool high) {
  return settings.setText(std::string(kGraphicsQualityKey),
                          std::string(high ? kQualityHigh : kQualityLow));
}

// The store wins over chosen_, so a button press that gets stored later overrides the measured
// result.
bool QualityChooser::high(const Settings& settings) const {
  if (qualityChosen(settings) || chosen_ < 0) return storedQualityIsHigh(settings);
  return chosen_ == 1;
}

// frames_ counts finished frames: at 40 the frame being drawn is the 41st, the first whose time
// frameTook keeps.
bool QualityChooser::timesThisFrame(const Settings& settings) const {
  return chosen_ < 0 && !qualityChosen(settings) && frames_ >= kWarmUpFrames;
}

void QualityChooser::frameTook(Settings& settings, double seconds) {
  if (chosen_ >= 0 || qualityChosen(settings)) return;
  if (++frames_ <= kWarmUpFrames) return;
  times_.push_back(seconds);
  if (int(times_.size()) < kTimedFrames) return;
  // The median: one slow frame (a stall of the machine) must not decide.
  std::nth_element(times_.begin(), times_.begin() + kTimedFrames / 2, times_.end());
  // With 15 times the median is index 7, so eight frames within 25 ms are enough for high.
  bool high = times_[kTimedFrames / 2] <= kHighBudget;
  // Set before the write, so a refused write still ends the measuring and high() has a result to
  // return.
  chosen_ = high ? 1 : 0;
  storeQuality(settings, high);
}

void GraphicsQuality::onStart() { showLabel(); }

void GraphicsQuality::ToggleQuality() { set(!storedQualityIsHigh(runtime().settings())); }
void GraphicsQuality::SetQualityHigh() { set(true); }
void GraphicsQuality::SetQualityLow() { set(false); }

void GraphicsQuality::set(bool high) {
  storeQuality(runtime().settings(), high);
  showLabel();  // shows what the store holds, also when it refused the write
}

void GraphicsQuality::showLabel() {
  Object* o = label.get();
  Text* text = o ? o->get<Text>() : nullptr;
  if (!text) return;
  text->text = storedQualityIsHigh(runtime().settings()) ? "Quality: High" : "Quality: Low";
}

void registerGraphicsQualityOperations(Operations& ops) {
  ops.add<GraphicsQuality>("ToggleQuality", &GraphicsQuality::ToggleQuality);
  ops.add<GraphicsQuality>("SetQualityHigh", &GraphicsQuality::SetQualityHigh);
  ops.add<GraphicsQuality>("SetQualityLow", &GraphicsQuality::SetQualityLow);
}

}  // namespace tess
