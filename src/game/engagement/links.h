// The app's links are deployment settings, fixed when the app is built (CMake cache
// variables TESSELLON_STORE_WEB_URL, TESSELLON_STORE_APP_URL, TESSELLON_DEVELOPER_URL); the
// defaults are neutral placeholders.
#pragma once

namespace tess::links {

#ifndef TESS_STORE_WEB_URL
#define TESS_STORE_WEB_URL "https://example.org/tessellon"
#endif
#ifndef TESS_STORE_APP_URL
#define TESS_STORE_APP_URL "https://example.org/tessellon/rate"
#endif
#ifndef TESS_DEVELOPER_URL
#define TESS_DEVELOPER_URL "https://example.org/apps"
#endif

inline constexpr const char* kStoreWebPage = TESS_STORE_WEB_URL;  // the share text
inline constexpr const char* kStoreAppPage = TESS_STORE_APP_URL;  // where rating happens
inline constexpr const char* kDeveloperPage = TESS_DEVELOPER_URL;

}  // namespace tess::links
