# find_package(Quillmar) gives two targets:
#   Quillmar::Quillmar   the static engine (the Windows build)
#   Quillmar::Shared     Quillmar.dynlib (the macOS build)

include("${CMAKE_CURRENT_LIST_DIR}/QuillmarDependencies.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/QuillmarTargets.cmake")

# A game linked to Quillmar.dynlib finds it in its own folder, where it ships, as well as in the
# installation. The linker reads that option from a file: a "$" on a link line would mean
# something else to each build tool.
if(TARGET Quillmar::Shared AND NOT APPLE)
  set_property(TARGET Quillmar::Shared APPEND PROPERTY
    INTERFACE_LINK_OPTIONS "@${CMAKE_CURRENT_LIST_DIR}/QuillmarRunPath.txt")
endif()
