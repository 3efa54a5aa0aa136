set(TESS_ENGINE_SOURCES
  audio_source.cpp camera.cpp component.cpp input.cpp log.cpp material.cpp object.cpp
  operations.cpp physics.cpp random.cpp runtime.cpp ui.cpp automation.cpp detail/object_record.cpp
  recording_services.cpp
  # The runtime's rooms.
  detail/body_sync.cpp detail/frame_view.cpp detail/lifecycle.cpp detail/object_index.cpp
  detail/pointer_dispatch.cpp detail/scenes.cpp detail/scheduler.cpp detail/ui_layout.cpp
  detail/automation_input.cpp)
