# Includes point down only: the platform includes nothing of ours above it, the
# framework nothing above itself, and only the application includes its own
# headers. Run with -DSRC=<the src folder>.
set(_rules
  "platform|framework|strategy|adventure|sound|frontend|game"
  "framework|strategy|adventure|sound|frontend|game"
  "strategy|game" "adventure|game" "sound|game" "frontend|game")
set(_bad "")
foreach(_rule ${_rules})
  string(REPLACE "|" ";" _rule "${_rule}")
  list(POP_FRONT _rule _dir)
  list(JOIN _rule "|" _above)
  file(GLOB_RECURSE _files ${SRC}/${_dir}/*.h ${SRC}/${_dir}/*.cpp)
  foreach(_f ${_files})
    file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${_above})/")
    foreach(_h ${_hits})
      string(APPEND _bad "\n  ${_f}: ${_h}")
    endforeach()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "includes that point up:${_bad}")
endif()
