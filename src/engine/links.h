// Opening a web page in the system's browser. The windowed game plugs in the platform's
// opener (which refuses anything but http:// and https:// links); headless runs keep a
// record of what was asked for and open nothing.
#pragma once

#include <string>
#include <vector>

namespace tess {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Fire and forget: false when the link was refused; nobody waits for the browser.
  virtual bool open(const std::string& url) = 0;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace tess
