# The layers of src/, lowest first, as "level:folder:library". A folder includes
# headers only of folders of a lower level and of itself; a library links only
# libraries of a lower level. Folders of one level know nothing of each other.
# A file belongs to the deepest folder listed here that holds it.
set(TAVRIN_LAYERS
  "0:platform:tavrin_platform"
  "0:wuvorbis:wuvorbis"
  "0:wuvorbis:wuvorbis_noread"  # the same decoder less one function, for the tests
  "1:framework:tavrin_framework"
  "1:platform/imgui:tavrin_imgui"
  # the rules: tables and script records, the objects over them, what works on
  # the objects, and the saved game of all of it
  "2:rules/tables:tavrin_rules"
  "2:rules/records:tavrin_rules"
  "3:rules/objects:tavrin_rules"
  "4:rules/battle:tavrin_rules"
  "4:rules/computer:tavrin_rules"
  "4:rules/phases:tavrin_rules"
  "4:rules/script:tavrin_rules"
  "5:rules/save:tavrin_rules"
  "6:sound:tavrin_sound"
  "6:adventure:tavrin_adventure"
  "7:strategy:tavrin_strategy"
  "8:frontend:tavrin_frontend"
  "9:frontend/debugview:tavrin_debugview"
  "10:game:tavrin_game")
# The rules draw nothing: none of the framework's modes, sprites or form.
set(TAVRIN_RULES_BANNED
  framework/Mode.h framework/ModeSprite.h framework/ModeForm.h framework/ModeTypes.h
  framework/ButtonSprite.h framework/Compositor.h framework/MainFormBase.h framework/SpriteHint.h)

# The level, folder and library of one entry of TAVRIN_LAYERS.
macro(tavrin_layer_entry entry out_level out_folder out_lib)
  string(REPLACE ":" ";" _entry_parts "${entry}")
  list(GET _entry_parts 0 ${out_level})
  list(GET _entry_parts 1 ${out_folder})
  list(GET _entry_parts 2 ${out_lib})
endmacro()

# The deepest listed folder holding the relative path, its level and library;
# empty when none holds it.
function(tavrin_layer_of path out_folder out_level out_lib)
  set(_best "")
  set(_best_level "")
  set(_best_lib "")
  foreach(_e ${TAVRIN_LAYERS})
    tavrin_layer_entry("${_e}" _lv _fd _lb)
    string(LENGTH "${_fd}" _n)
    string(LENGTH "${_best}" _bn)
    if((path STREQUAL _fd OR path MATCHES "^${_fd}/") AND _n GREATER _bn)
      set(_best "${_fd}")
      set(_best_level "${_lv}")
      set(_best_lib "${_lb}")
    endif()
  endforeach()
  set(${out_folder} "${_best}" PARENT_SCOPE)
  set(${out_level} "${_best_level}" PARENT_SCOPE)
  set(${out_lib} "${_best_lib}" PARENT_SCOPE)
endfunction()
