# What a program that runs on SDL needs on top of the engine: SDL's start-up glue, where the host
# has one. The glue calls the program's main under the name that SDL.h gives it.

if(WIN32 OR APPLE)
  find_library(SDL_MAIN_LIBRARY SDLmain REQUIRED)
endif()

function(quillmar_program target)
  if(WIN32)
    # A window and no console. The C runtime's start calls the glue, which calls into SDL, so
    # they come in that order at the end of a static link.
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    target_link_libraries(${target} PRIVATE mingw32 "${SDL_MAIN_LIBRARY}" ${QuillmarSDL_LINK_LIBRARIES})
  elseif(APPLE)
    target_link_libraries(${target} PRIVATE "${SDL_MAIN_LIBRARY}" "-framework Cocoa")
  endif()
endfunction()
