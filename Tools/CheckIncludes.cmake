# Includes go one way: a folder includes only from itself and from the folders above it in the layout, and the
# folders that share a line of the layout include nothing of each other. The server builds on Protocol/ alone.
#
#     cmake -DROOT=<the source folder> -P Tools/CheckIncludes.cmake
#
# Names every include that goes the other way, and fails when there is one.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P CheckIncludes.cmake")
endif()

# The layout, from the top; folders on one line are separated by "|".
set(layers
    "Protocol"
    "Engine"
    "Classes/Support"
    "Classes/Bridge"
    "Social"
    "Classes/State"
    "Classes/Kit"
    "Classes/Story"
    "Classes/Shop"
    "Classes/HeroManage"
    "Classes/Dungeon|Classes/Field|Classes/union"
    "Classes/App"
    "Server"
    "Hosts/Jni"
    "Hosts/Desktop"
    "Hosts/Headless"
    "Tools"
    "Tests")

# The layer of a path below the source folder, in `out_rank`, and its folder, in `out_folder`; -1 outside them all.
function(layer_of path out_rank out_folder)
  set(rank 0)
  foreach(line IN LISTS layers)
    string(REPLACE "|" ";" folders "${line}")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}/" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL "${folder}/")
        set(${out_rank} ${rank} PARENT_SCOPE)
        set(${out_folder} ${folder} PARENT_SCOPE)
        return()
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out_rank} -1 PARENT_SCOPE)
  set(${out_folder} "" PARENT_SCOPE)
endfunction()

set(wrong 0)
foreach(line IN LISTS layers)
  string(REPLACE "|" ";" folders "${line}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c)
    foreach(source IN LISTS sources)
      layer_of("${source}" rank home)
      file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
      foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" target "${include}")
        layer_of("${target}" target_rank target_folder)
        # Beside the file, or something of the system's own.
        if(target_rank EQUAL -1 OR target_folder STREQUAL home)
          continue()
        endif()
        if(home STREQUAL "Server")
          set(allowed FALSE)
          if(target_folder STREQUAL "Protocol")
            set(allowed TRUE)
          endif()
        elseif(target_rank LESS rank)
          set(allowed TRUE)
        else()
          set(allowed FALSE)
        endif()
        if(NOT allowed)
          message("${source}: includes ${target}, which is not above ${home}")
          math(EXPR wrong "${wrong} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} includes go against the layout")
endif()
