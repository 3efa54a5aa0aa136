// The platform services as a browser offers them: the desktop's stand-ins (house advert,
// reminder shown in the page, share sheet), with the browser's own share sheet first and
// every file the game hands the player (screenshots, exports) offered as a download.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/desktop_services.h"

namespace tess::web {

// `handoutDir` is where screenshots and exports are written; a DownloadShelf offers them.
DesktopServices makeWebServices(ServiceOverlay& overlay, Window& window,
                                const std::string& handoutDir);

// Offers each file that appears or changes in a folder as a download, once.
class DownloadShelf {
 public:
  explicit DownloadShelf(std::string folder) : folder_(std::move(folder)) {}
  // Cheap when nothing changed; call once a frame.
  void offerNewFiles();

 private:
  std::string folder_;
  std::map<std::string, std::filesystem::file_time_type> offered_;
};

}  // namespace tess::web
