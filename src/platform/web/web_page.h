// What the page around the game offers it: new tabs, the clipboard, the Web Share API and
// downloads. Each call returns at once; the browser finishes the work on its own.
#pragma once

#include <string>

namespace tess::web {

// Opens the link in a new tab that cannot reach back to the game (noopener).
void openInNewTab(const std::string& url);
// Puts the text on the system clipboard (the browser may ask first).
void copyToClipboard(const std::string& text);
// Hands the text to the browser's own share sheet; false where the browser has none.
bool shareWithBrowser(const std::string& text, const std::string& subject);
// Offers the file of the page's file system as a download under its own name.
void offerDownload(const std::string& path);

}  // namespace tess::web
