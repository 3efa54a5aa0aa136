/*
 * Hands each request to a short script in the page, passing strings as pointers into the program's
 * memory. The scripts decode them before they return, so a caller's string need only live for the
 * call.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

namespace tess::web {
namespace {

EM_JS(void, jsOpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

EM_JS(void, jsCopyToClipboard, (const char* text), {
  if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function(){});
});

// 1 means only that sharing was started: a sheet the player closes rejects the promise later, and
// nothing reports that back.
EM_JS(int, jsShare, (const char* text, const char* subject), {
  if (!navigator.share) return 0;
  navigator.share({title : UTF8ToString(subject), text : UTF8ToString(text)}).catch(function(){});
  return 1;
});

// The name is cut after the last slash, so /out/a.png downloads as a.png. The blob's URL lives
// another minute because the browser may still be reading it after the click.
EM_JS(void, jsOfferDownload, (const char* path), {
  var name = UTF8ToString(path);
  var bytes = FS.readFile(name);
  var url = URL.createObjectURL(new Blob([bytes], {
    type:
      "application/octet-stream"
  }));
  var a = document.createElement("a");
  a.href = url;
  a.download = name.substring(name.lastIndexOf("/") + 1);
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(
      function() { URL.revokeObjectURL(url); }, 60000);
});

}  // namespace

void openInNewTab(const std::string& url) { jsOpenInNewTab(url.c_str()); }
void copyToClipboard(const std::string& text) { jsCopyToClipboard(text.c_str()); }
bool shareWithBrowser(const std::string& text, const std::string& subject) {
  return jsShare(text.c_str(), subject.c_str()) != 0;
}
void offerDownload(const std::string& path) { jsOfferDownload(path.c_str()); }

}  // namespace tess::web
