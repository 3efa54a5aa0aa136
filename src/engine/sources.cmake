set(TESS_ENGINE_SOURCES detail/engine_placeholder.cpp)
