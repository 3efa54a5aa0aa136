/*
 * Builds the desktop services and replaces two of them, so that text shared directly or through an
 * intent chooser tries the browser's sheet first. The desktop sheet lives on inside the new one,
 * for files and for browsers that cannot share. Separately, a shelf compares the write times in a
 * folder with those it remembers to decide which files to offer as downloads.
 */
#include "platform/web/web_services.h"

#include <memory>

#include "engine/recording_services.h"
#include "platform/web/web_page.h"

namespace tess::web {
namespace {

// The browser's share sheet where it has one, else the in-app sheet (copy, open).
class BrowserShareSheet : public ShareSheet {
 public:
  explicit BrowserShareSheet(std::shared_ptr<ShareSheet> fallback)
      : fallback_(std::move(fallback)) {}
  void shareText(const std::string& text, const std::string& subject) override {
    if (!shareWithBrowser(text, subject)) fallback_->shareText(text, subject);
  }
  void shareFile(const std::string& path) override { fallback_->shareFile(path); }

 private:
  std::shared_ptr<ShareSheet> fallback_;
};

}  // namespace

DesktopServices makeWebServices(ServiceOverlay& overlay, Window& window,
                                const std::string& handoutDir) {
  DesktopServices d = makeDesktopServices(overlay, window, handoutDir);
  // Takes the desktop's sheet as its fallback before the next line replaces it.
  auto share = std::make_shared<BrowserShareSheet>(d.services.share);
  d.services.share = share;
  // The share intent's chooser is the browser's sheet too.
  auto bridge = std::make_shared<RecordingIntentBridge>();
  // The handler holds its own reference to the sheet, which keeps it alive; an absent extra is
  // shared as an empty string.
  bridge->onChooser = [share](const std::map<std::string, std::string>& extras) {
    auto get = [&](const char* key) {
      auto it = extras.find(key);
      return it == extras.end() ? std::string() : it->second;
    };
    share->shareText(get("android.intent.extra.TEXT"), get("android.intent.extra.SUBJECT"));
  };
  d.services.intents = bridge;
  return d;
}

void DownloadShelf::offerNewFiles() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::file_time_type written = entry.last_write_time(ec);
    // try_emplace leaves a known path's old time in place for the comparison: a file written at
    // 10:00 is offered once, skipped while that time stands, and offered again when rewritten at
    // 10:05.
    auto [it, fresh] = offered_.try_emplace(entry.path().string(), written);
    if (!fresh && it->second == written) continue;
    it->second = written;
    offerDownload(entry.path().string());
  }
}

}  // namespace tess::web
