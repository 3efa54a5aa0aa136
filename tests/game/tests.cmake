# One line per test file; each developer adds their own.
set(TESS_GAME_TESTS
  test_main_scene.cpp
  test_build_start.cpp test_spawning.cpp test_painting.cpp test_camera_orbit.cpp
  test_brick_names.cpp test_brick_kinds.cpp
  test_catalogue.cpp
  test_mover.cpp
  test_rotation.cpp
  test_stacking.cpp
  test_tap.cpp
  test_ui_taps.cpp
  test_camera_view.cpp
  test_plate_floor.cpp
  test_borders.cpp
  test_play_area.cpp
  test_hold_repeat.cpp
  test_engagement.cpp
  test_component_copies.cpp
  test_operations.cpp
  test_panels.cpp test_themes.cpp test_restart.cpp
  test_undo.cpp test_desktop_controls.cpp
  test_saves_text.cpp test_saves_scene.cpp
  test_saves_pictures.cpp
  test_hostile_builds.cpp test_monkey_cases.cpp
  test_shell.cpp test_shell_keep_alive.cpp test_shell_sounds.cpp test_shell_showcase.cpp
  test_called_operations.cpp
  test_selection_view.cpp
  test_graphics_quality.cpp
)
