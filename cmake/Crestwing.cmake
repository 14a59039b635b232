# Helpers shared by the folders' CMakeLists.

# crestwing_folder_library(<target> [LIBS ...])
# A static library of every .cpp in the calling folder (new files are picked
# up at the next build).  Includes are written from the source root:
# #include "engine/io/GameString.h".
function(crestwing_folder_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads ${ARG_LIBS})
endfunction()
