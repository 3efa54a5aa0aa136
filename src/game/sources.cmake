set(TESS_GAME_SOURCES
  operations_registry.cpp
  engagement/ads_manager.cpp engagement/ad_service.cpp engagement/share_and_rate.cpp
  engagement/screenshot_script.cpp engagement/notification.cpp engagement/engagement.cpp
  bricks/brick_names.cpp
  buildscene/undo_history.cpp buildscene/desktop_controls.cpp
  # buildscene/ and surroundings/
  buildscene/game_manager.cpp buildscene/brick_spawner.cpp buildscene/selection.cpp
  buildscene/panel_flow.cpp buildscene/camera_orbit.cpp surroundings/ground_plate.cpp
  surroundings/themes.cpp
  buildscene/rotate_cam90.cpp buildscene/camera_drag.cpp
  # bricks/
  bricks/move_stack.cpp bricks/move_stack_rotation.cpp bricks/stack_control.cpp
  bricks/borders_control.cpp bricks/ui_presser.cpp bricks/move_left_panel.cpp
  bricks/follow_target_height.cpp
  # saves/
  saves/build_text.cpp saves/save_operations.cpp saves/load_operations.cpp saves/list_operations.cpp
  saves/build_pictures.cpp
  # shell/
  shell/menu_script.cpp shell/start_game.cpp shell/keep_alive.cpp shell/click_sound.cpp
  shell/showcase.cpp shell/graphics_quality.cpp
  bricks/fence_hold.cpp bricks/tap_shield.cpp)
