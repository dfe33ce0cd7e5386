# The recording host, in the headless target, which that folder's own CMakeLists.txt makes.
target_sources(kv_headless PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp)
target_link_libraries(kv_headless PUBLIC kv_bridge)
