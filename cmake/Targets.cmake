# How the project declares its libraries and programs.

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(brevon_add_subdirectories parent)
  file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# Gives `target` its sources and dependencies:
#   FOLDERS  every .cpp file in and below these (default: this folder, unless SOURCES are given)
#   SOURCES  single or generated files
#   LINKS    the libraries it calls
# Public headers are included as "portdb/record.h"; a library's own as "portdb/storage/buffer.h".
function(brevon_populate target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;SOURCES;LINKS" ${ARGN})
  if(NOT ARG_FOLDERS AND NOT ARG_SOURCES)
    set(ARG_FOLDERS .)
  endif()
  foreach(folder IN LISTS ARG_FOLDERS)
    cmake_path(ABSOLUTE_PATH folder NORMALIZE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    target_sources(${target} PRIVATE ${sources})
  endforeach()
  target_sources(${target} PRIVATE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
endfunction()

# brevon_library(NAME [FOLDERS ...] [SOURCES ...] [LINKS ...]) builds and installs lib/libNAME.so.
function(brevon_library name)
  add_library(${name} SHARED)
  brevon_populate(${name} ${ARGN})
  target_include_directories(${name} INTERFACE $<INSTALL_INTERFACE:include/brevon>)
  target_compile_features(${name} INTERFACE cxx_std_20)
  # A library's calls to its own exports stay inside it, even where a plug-in has the same names.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
  if(NOT BREVON_FUZZ)  # clang leaves the sanitizers' symbols to the program
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  install(TARGETS ${name} EXPORT Brevon LIBRARY DESTINATION lib)
endfunction()

# brevon_program(NAME [FOLDERS ...] [SOURCES ...] [LINKS ...]) builds and installs bin/NAME.
function(brevon_program name)
  add_executable(${name})
  brevon_populate(${name} ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
