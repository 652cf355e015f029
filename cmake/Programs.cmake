# What a program that runs on SDL needs on top of the engine: SDL's start-up glue where the host
# has one. SDL.h renames the program's main, which the glue calls.

if(WIN32 OR APPLE)
  find_library(SDL_MAIN_LIBRARY SDLmain REQUIRED)
endif()

function(quillmar_program target)
  if(WIN32)
    # A window of its own and no console; SDL's glue sends standard output to stdout.txt.
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    # The glue calls into SDL, so SDL follows it on the line of a static link.
    target_link_libraries(${target} PRIVATE "${SDL_MAIN_LIBRARY}" ${QuillmarSDL_LINK_LIBRARIES})
  elseif(APPLE)
    target_link_libraries(${target} PRIVATE "${SDL_MAIN_LIBRARY}" "-framework Cocoa")
  endif()
endfunction()
