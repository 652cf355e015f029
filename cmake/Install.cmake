# What `cmake --install` lays out: headers, both libraries, and the two ways of finding them.

include(CMakePackageConfigHelpers)

install(DIRECTORY engine/include/ TYPE INCLUDE)
set(libraries Quillmar)
if(TARGET QuillmarShared)
  list(APPEND libraries QuillmarShared)
endif()
install(TARGETS ${libraries} EXPORT QuillmarTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  LIBRARY DESTINATION Quillmar)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Quillmar")
write_basic_package_version_file(QuillmarConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT QuillmarTargets NAMESPACE Quillmar:: DESTINATION "${package_dir}")
install(FILES
  cmake/QuillmarConfig.cmake
  cmake/QuillmarDependencies.cmake
  cmake/QuillmarRunPath.txt
  "${PROJECT_BINARY_DIR}/QuillmarConfigVersion.cmake"
  DESTINATION "${package_dir}")

# The paths are relative to the .pc file, so that it holds under any `--prefix`. It describes the
# static library, which is why the private modules are plain requirements.
file(RELATIVE_PATH pkgconfig_to_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
file(RELATIVE_PATH prefix_to_libdir "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_LIBDIR}")
file(RELATIVE_PATH prefix_to_includedir "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
list(JOIN QUILLMAR_PRIVATE_MODULES " " private_modules)
configure_file(cmake/quillmar.pc.in quillmar.pc @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/quillmar.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
