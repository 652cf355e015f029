# find_package(Quillmar) gives two targets:
#   Quillmar::Quillmar   the static engine (the Windows build)
#   Quillmar::Shared     Quillmar.dynlib (the macOS build)

include("${CMAKE_CURRENT_LIST_DIR}/QuillmarDependencies.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/QuillmarTargets.cmake")
