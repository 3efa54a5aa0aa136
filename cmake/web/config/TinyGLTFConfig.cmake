# The browser build defines TinyGLTF::TinyGLTF itself (cmake/web/dependencies.cmake).
if(NOT TARGET TinyGLTF::TinyGLTF)
  message(FATAL_ERROR "TinyGLTF::TinyGLTF comes from cmake/web/dependencies.cmake")
endif()
