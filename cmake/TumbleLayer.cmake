# tumble_layer(NAME [PUBLIC deps...] [PRIVATE deps...] [EXCLUDE files...])
# One static library per folder of src/, built from every .cpp below that folder; headers are included as
# "layer/File.h" from src/.
function(tumble_layer name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(sources)
    add_library(tumble_${name} STATIC ${sources})
    target_include_directories(tumble_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(tumble_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    tumble_warnings(tumble_${name})
  else()  # headers only so far
    add_library(tumble_${name} INTERFACE)
    target_include_directories(tumble_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(tumble_${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

function(tumble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
endfunction()
