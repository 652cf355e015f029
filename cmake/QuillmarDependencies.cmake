# Finds the libraries under the engine. The build includes this file, and so does
# find_package(Quillmar) on the machine of whoever links the installed engine.

find_package(PkgConfig REQUIRED)

# On Windows everything links statically, so that a game needs no DLL but Windows' own.
if(WIN32)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()

# SDL is part of the engine's interface; the others are its own business.
set(QUILLMAR_PRIVATE_MODULES SDL_image SDL_mixer SDL_net tinyxml)
pkg_check_modules(QuillmarSDL REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(QuillmarPrivate REQUIRED IMPORTED_TARGET ${QUILLMAR_PRIVATE_MODULES})

# UCL ships no pkg-config file.
find_path(QUILLMAR_UCL_INCLUDE_DIR ucl/ucl.h REQUIRED)
find_library(QUILLMAR_UCL_LIBRARY ucl REQUIRED)
if(NOT TARGET Quillmar::UCL)
  add_library(Quillmar::UCL UNKNOWN IMPORTED)
  set_target_properties(Quillmar::UCL PROPERTIES
    IMPORTED_LOCATION "${QUILLMAR_UCL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QUILLMAR_UCL_INCLUDE_DIR}")
endif()
