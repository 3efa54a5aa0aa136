set(TESS_ENGINE_SOURCES
  audio_source.cpp camera.cpp component.cpp input.cpp log.cpp material.cpp object.cpp
  operations.cpp physics.cpp random.cpp runtime.cpp ui.cpp automation.cpp detail/object_record.cpp
  recording_services.cpp)
