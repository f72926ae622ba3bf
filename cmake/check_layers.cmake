# cmake -DROOT=<source tree> -DTARGETS=<build>/layers/targets.txt -P check_layers.cmake
# Checks the layers: fails, naming each break, when a folder includes a header of a layer it may
# not see, or a target exposes, uses or links a library it may not (targets.txt, written by
# layers.cmake at configure time). One rule a line; fields are separated by spaces:
#   includes <folders> <forbidden> [<allowed>]  no file of the folders (a glob under ROOT; their
#                                               own files, not their subfolders') includes a header
#                                               whose name matches <forbidden>, unless <allowed>
#   exposes|uses|links <target> <forbidden>     what the target shows its users / compiles with /
#                                               is linked with has nothing matching <forbidden>
cmake_minimum_required(VERSION 3.25) # list() keeps empty elements (a target that exposes nothing)

set(platform_headers "^(platform/|host[A-Za-z_]*\\.h$|ddraw\\.h$|dsound[A-Za-z_]*\\.h$|zy_thread\\.h$|win_types\\.h$|SDL)")
set(platform_libraries "^(zy_host|zy_testing|zy_ddraw|zy_dsound|zy_thread|PkgConfig::SDL2)$")
set(rules
  # The game sees the engine and the sound library, nothing of the platform below them.
  "includes game ${platform_headers}"
  "uses zygame ${platform_libraries}"
  # The engine's public headers show nothing of the platform, nor its links.
  "includes pc/headers ${platform_headers}"
  "exposes kengine ${platform_libraries}"
  # The sound library knows no engine class (its own header and the byte order's excepted), and
  # does not link the engine: its one message box is a service it is given.
  "includes ksound ^K[A-Z] ^(KSound|KLittleEndian)\\.h$"
  "links ksound ^kengine$"
  "exposes ksound ${platform_libraries}"
  # The engine knows no sound: the game holds both.
  "includes srcs ^(KSound\\.h$|dsound)"
  "links kengine ^(ksound|zy_dsound)$"
  # The platform knows nothing above it.
  "includes platform/* ^(K[A-Z]|ksound)"
)

set(breaks "")

# The header names of the #include lines of a file.
function(included_names file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(check_includes folders forbidden allowed)
  file(GLOB dirs LIST_DIRECTORIES true ${ROOT}/${folders})
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    file(GLOB files ${dir}/*.c ${dir}/*.cpp ${dir}/*.h)
    foreach(file ${files})
      included_names(${file} names)
      foreach(name IN LISTS names)
        if(name MATCHES "${forbidden}" AND NOT (allowed AND name MATCHES "${allowed}"))
          file(RELATIVE_PATH shown ${ROOT} ${file})
          string(APPEND breaks "  ${shown} includes ${name} (${folders} may not include ${forbidden})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(breaks "${breaks}" PARENT_SCOPE)
endfunction()

function(check_targets relation target forbidden)
  set(found FALSE)
  foreach(line IN LISTS target_lines)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields kind name)
    if(NOT kind STREQUAL relation OR NOT name STREQUAL target)
      continue()
    endif()
    set(found TRUE)
    foreach(item IN LISTS fields)
      if(item MATCHES "${forbidden}")
        string(APPEND breaks "  ${target} ${relation} ${item} (${forbidden})\n")
      endif()
    endforeach()
  endforeach()
  if(NOT found) # a rule about a target that is gone must be mended, not pass unseen
    string(APPEND breaks "  ${relation} ${target}: no such target\n")
  endif()
  set(breaks "${breaks}" PARENT_SCOPE)
endfunction()

file(STRINGS ${TARGETS} target_lines)
foreach(rule IN LISTS rules)
  string(REPLACE " " ";" fields "${rule}")
  list(POP_FRONT fields kind subject forbidden allowed)
  if(kind STREQUAL "includes")
    check_includes("${subject}" "${forbidden}" "${allowed}")
  else()
    check_targets(${kind} ${subject} "${forbidden}")
  endif()
endforeach()

if(breaks)
  message(FATAL_ERROR "The layers are broken:\n${breaks}")
endif()
