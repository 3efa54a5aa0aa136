set(TESS_GAME_SOURCES
  engagement/ads_manager.cpp
  bricks/brick_names.cpp
  # buildscene/ and surroundings/
  buildscene/game_manager.cpp buildscene/start_catalogue.cpp buildscene/selection_painting.cpp
  buildscene/panels.cpp buildscene/camera_orbit.cpp surroundings/ground_plate.cpp
  buildscene/rotate_cam90.cpp buildscene/camera_drag.cpp
  # bricks/
  bricks/move_stack.cpp bricks/move_stack_rotation.cpp bricks/stack_control.cpp
  bricks/borders_control.cpp bricks/ui_presser.cpp bricks/move_left_panel.cpp
  bricks/follow_target_height.cpp
  bricks/fence_hold.cpp bricks/tap_shield.cpp)
