# Includes go one way: a folder includes only from itself and from the folders above it in the layout, and the
# folders that share a line of the layout include nothing of each other. No scene's folder includes another's: the
# pop-ups that several scenes open are reached through the scene skeleton. The server builds on Protocol/ alone.
#
#     cmake -DROOT=<the source folder> -P Tools/CheckIncludes.cmake
#
# Names every include that goes the other way, and fails when there is one.
cmake_policy(SET CMP0057 NEW)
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

# The folders of the scenes. The main menu's sits above the others, since it holds the pop-ups too; the others reach
# those through the table that Classes/App fills.
set(scenes "Classes/HeroManage" "Classes/Dungeon" "Classes/Field" "Classes/union")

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
        set(why "")
        if(home STREQUAL "Server")
          if(NOT target_folder STREQUAL "Protocol")
            set(why "which is not Protocol")
          endif()
        elseif(home IN_LIST scenes AND target_folder IN_LIST scenes)
          set(why "which is another scene's")
        elseif(NOT target_rank LESS rank)
          set(why "which is not above ${home}")
        endif()
        if(why)
          message("${source}: includes ${target}, ${why}")
          math(EXPR wrong "${wrong} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} includes go against the layout")
endif()
