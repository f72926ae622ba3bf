# The layers the build keeps: game -> engine and sound library -> platform, never upward, never
# around. Included at the end of the top CMakeLists.txt, it writes what each target sees and links
# (layers/targets.txt in the build folder) and adds the test that checks the rules of
# check_layers.cmake against it and against the sources' #include lines; a second test runs the
# same check on a made-up tree that breaks every rule, and passes only when each is caught.

# The targets of a folder and of every folder below it.
function(zy_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zy_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The libraries reached from `target` through the INTERFACE_LINK_LIBRARIES of each: with
# `private` false, what a user of the target sees (its PUBLIC and INTERFACE links, transitively);
# true, everything that is linked with it (private links of static libraries included).
function(zy_reached target private out)
  set(reached "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending item)
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(NOT interface)
      continue()
    endif()
    foreach(dep IN LISTS interface)
      if(dep MATCHES "^\\$<LINK_ONLY:(.+)>$" AND private)
        set(dep ${CMAKE_MATCH_1})
      elseif(dep MATCHES "^\\$<") # link-only, or a condition this check does not weigh
        continue()
      endif()
      if(NOT dep IN_LIST reached)
        list(APPEND reached ${dep})
        list(APPEND pending ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# One line a target and relation: "exposes|uses|links <target> <item> <item> ...". A target uses
# its own links and what they expose: what it compiles with.
function(zy_write_link_table file)
  zy_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(table "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    zy_reached(${target} FALSE exposes)
    set(uses "")
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(NOT direct)
        set(direct "")
      endif()
      foreach(dep IN LISTS direct)
        if(NOT dep MATCHES "^\\$<")
          list(APPEND uses ${dep})
          zy_reached(${dep} FALSE dep_exposes)
          zy_reached(${dep} TRUE dep_links)
          list(APPEND uses ${dep_exposes})
          list(APPEND links ${dep} ${dep_links})
        endif()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES uses)
    list(REMOVE_DUPLICATES links)
    foreach(relation exposes uses links)
      list(JOIN ${relation} " " items)
      string(APPEND table "${relation} ${target} ${items}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${table}")
endfunction()

zy_write_link_table(${CMAKE_BINARY_DIR}/layers/targets.txt)

if(ZYPHORA_TESTS)
  set(check ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
  add_test(NAME Layers.EveryRuleHolds
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DTARGETS=${CMAKE_BINARY_DIR}/layers/targets.txt
            -P ${check})
  # A tree that breaks each rule once: the check must fail, naming every break.
  set(broken ${CMAKE_BINARY_DIR}/layers/broken)
  file(REMOVE_RECURSE ${broken})
  file(WRITE ${broken}/game/a.cpp "#include \"KGraphic.h\"\n#include \"host.h\"\n")
  file(WRITE ${broken}/game/b.h "  #  include <SDL.h>\n")
  file(WRITE ${broken}/ksound/c.cpp "#include \"KSound.h\"\n#include \"KMiscTools.h\"\n")
  file(WRITE ${broken}/pc/headers/KD.h "#include \"ddraw.h\"\n")
  file(WRITE ${broken}/srcs/e.cpp "#include \"KSound.h\"\n")
  file(WRITE ${broken}/platform/sdl/d.cpp "#include \"KWindow.h\"\n")
  file(WRITE ${broken}/targets.txt "exposes kengine PkgConfig::SDL2\nuses zygame kengine zy_host\n"
                                   "links ksound zy_dsound kengine\nlinks kengine zy_host ksound\n")
  add_test(NAME Layers.TheCheckCatchesEveryBreak
    COMMAND ${CMAKE_COMMAND} -DROOT=${broken} -DTARGETS=${broken}/targets.txt -P ${check})
  # In the order of the rules; the allowed includes (an engine header in the game, the sound
  # library's own) are not named.
  set(caught "game/a.cpp includes host.h.*game/b.h includes SDL.h.*zygame uses zy_host"
             ".*pc/headers/KD.h includes ddraw.h.*kengine exposes PkgConfig::SDL2"
             ".*ksound/c.cpp includes KMiscTools.h.*ksound links kengine.*exposes ksound: no such target"
             ".*srcs/e.cpp includes KSound.h.*kengine links ksound.*platform/sdl/d.cpp includes KWindow.h")
  string(JOIN "" caught ${caught})
  set_tests_properties(Layers.EveryRuleHolds Layers.TheCheckCatchesEveryBreak PROPERTIES LABELS engine)
  set_tests_properties(Layers.TheCheckCatchesEveryBreak PROPERTIES PASS_REGULAR_EXPRESSION "${caught}"
                       FAIL_REGULAR_EXPRESSION "(a.cpp includes KGraphic|c.cpp includes KSound)\\.h")
endif()
