# The recording host, in the headless target. Included after that folder's own CMakeLists.txt, so that merging
# the two never touches the same lines.
if(NOT TARGET kv_headless)
  add_library(kv_headless STATIC)
endif()
target_sources(kv_headless PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp)
target_link_libraries(kv_headless PUBLIC kv_bridge)
