# The browser build's libraries: built from Debian's source packages by scripts/web into
# TESSELLON_WEB_DEPS, and offered under the same target names the native build finds, so
# the engine, game and content link them unchanged.
set(TESSELLON_WEB_DEPS "" CACHE PATH "Prefix of the libraries scripts/web built for the browser")
if(NOT EXISTS "${TESSELLON_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TESSELLON_WEB_DEPS must name the prefix scripts/web builds (build/web-deps/prefix)")
endif()
# The engine catches its own errors (a missing bridge class): exceptions must unwind.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten's C++ library lacks floating-point to_chars/from_chars and <coroutine>: every
# file gets them from compat/.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/web/compat/float_charconv.h")
set(web_lib "${TESSELLON_WEB_DEPS}/lib")
set(web_include "${TESSELLON_WEB_DEPS}/include")

function(tess_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

tess_web_library(SDL2::SDL2 LIBS ${web_lib}/libSDL2.a INCLUDES ${web_include}/SDL2)
# WebGL 2 is GLES 3.0: the renderer's GL calls and shaders are that subset already.
tess_web_library(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/src/platform/web/gles)
tess_web_library(PkgConfig::IMGUI LIBS ${web_lib}/libimgui.a INCLUDES ${web_include}/imgui)
tess_web_library(PkgConfig::STB LIBS ${web_lib}/libstb.a INCLUDES ${web_include}/stb)
tess_web_library(PkgConfig::BULLET
  LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a
  INCLUDES ${web_include}/bullet)
tess_web_library(SQLite::SQLite3 LIBS ${web_lib}/libsqlite3.a INCLUDES ${web_include})
tess_web_library(glm::glm INCLUDES ${web_include})
tess_web_library(Threads::Threads)
tess_web_library(TinyGLTF::TinyGLTF LIBS ${web_lib}/libtinygltf.a ${web_lib}/libstb.a
  INCLUDES ${web_include} ${web_include}/stb)
set(TinyGLTF_DIR ${CMAKE_CURRENT_LIST_DIR}/config CACHE PATH "" FORCE)
