# The desktop's Host: its own library, which the desktop program links (kv_desktop_host).
add_library(kv_desktop_host STATIC ${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp)
target_link_libraries(kv_desktop_host PUBLIC kv_social kv_bridge kv_engine)
