# The game as a web page (included from src/app under emscripten): index.html, the .js and
# .wasm, the package of files the game reads (the UI fonts), the web app manifest with the
# app's icons, and the service worker that lets it play offline.
set(TESSELLON_WEB_OUT "${PROJECT_BINARY_DIR}/page" CACHE PATH "Folder the web page is built into")
set(web_src ${PROJECT_SOURCE_DIR}/src/platform/web)

add_executable(tessellon-web web_main.cpp windowed.cpp)
target_link_libraries(tessellon-web PRIVATE tess_app tess_platform_web)
set_target_properties(tessellon-web PROPERTIES OUTPUT_NAME index SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${TESSELLON_WEB_OUT})
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_package)
foreach(font ${web_fonts})
  list(APPEND web_package "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(tessellon-web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tessCommand,_tessScreenRect,_tessOverlay,_tessHoldFrames,_tessFolderLoaded,_tessFolderCopied,_tessSavesPending"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,allocateUTF8,UTF8ToString"
  "SHELL:--js-library ${web_src}/sdl_audio_support.js"
  "SHELL:--js-library ${web_src}/gl_state_cache.js"  # (SHELL: keeps the repeated flag)
  ${web_package})
set_property(TARGET tessellon-web APPEND PROPERTY LINK_DEPENDS
  ${web_src}/sdl_audio_support.js ${web_src}/gl_state_cache.js)

# Icons drawn by the app's own icon code, run under Node at build time.
add_executable(tessellon-web-icons make_icons.cpp)
target_link_libraries(tessellon-web-icons PRIVATE tess_content_assets PkgConfig::STB)
target_link_options(tessellon-web-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1)  # Node 20 would fetch the .wasm by URL, which fails for a path
set(web_icon_sizes 192 512)
set(web_icons)
foreach(size ${web_icon_sizes})
  list(APPEND web_icons ${TESSELLON_WEB_OUT}/icons/${size}x${size}/tessellon.png)
endforeach()
add_custom_command(OUTPUT ${web_icons}
  COMMAND node $<TARGET_FILE:tessellon-web-icons> ${TESSELLON_WEB_OUT}/icons tessellon ${web_icon_sizes}
  DEPENDS tessellon-web-icons VERBATIM)

configure_file(${web_src}/index.html ${TESSELLON_WEB_OUT}/index.html COPYONLY)
configure_file(${web_src}/manifest.webmanifest ${TESSELLON_WEB_OUT}/manifest.webmanifest COPYONLY)
configure_file(${web_src}/service_worker.js ${TESSELLON_WEB_OUT}/service_worker.js @ONLY)
add_custom_target(tessellon-web-page ALL DEPENDS tessellon-web ${web_icons})
