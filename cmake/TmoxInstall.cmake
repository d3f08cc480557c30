# What `cmake --install BUILD [--prefix P]` installs (DESTDIR honoured), and
# the Debian package of the same files (`cpack -G DEB` in the build folder).
# The places are named in TmoxInstallDirs.cmake. Test programs, benchmarks,
# fuzz targets, test stand-ins and the devserver are not installed.
include(CMakePackageConfigHelpers)

set(TMOX_INSTALL_SOURCE "${CMAKE_SOURCE_DIR}/cmake/install")
set(TMOX_INSTALL_STAGE "${CMAKE_BINARY_DIR}/install-files")

# A file whose text names places under the prefix is written when it is
# installed: `cmake --install --prefix` and CPack choose the prefix then, not
# when the build is configured. @TMOX_PREFIX@ in the template becomes that
# prefix; every other @VARIABLE@ is the configured value.
#   tmox_install_configured(TEMPLATE DESTINATION [PERMISSIONS...])
function(tmox_install_configured template destination)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(TMOX_PREFIX "@TMOX_PREFIX@")
  configure_file("${template}" "${TMOX_INSTALL_STAGE}/configured/${name}.in" @ONLY)
  set(permissions ${ARGN})
  if(NOT permissions)
    set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  install(CODE "
    set(TMOX_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${TMOX_INSTALL_STAGE}/configured/${name}.in\" \"${TMOX_INSTALL_STAGE}/installed/${name}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
         PERMISSIONS ${permissions} FILES \"${TMOX_INSTALL_STAGE}/installed/${name}\")")
endfunction()

# The project's shared libraries that the given targets stand on (a build
# whose own libraries are shared): they go into the private folder.
function(tmox_project_shared_libraries out)
  set(found)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${target} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        # $<LINK_LIBRARY:FEATURE,name> and $<LINK_ONLY:name> name a library.
        string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.+)>$" "\\1" link "${link}")
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
        if(NOT TARGET "${link}" OR link IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${link})
        get_target_property(imported ${link} IMPORTED)
        if(imported)
          continue()
        endif()
        get_target_property(type ${link} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
          list(APPEND found ${link})
        endif()
        list(APPEND queue ${link})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# An installed file's run-time search path: the private folder, as seen from
# where the file is installed. The project's shared libraries it stands on
# are installed with it (below).
function(tmox_install_rpath target destination)
  set_property(GLOBAL APPEND PROPERTY TMOX_INSTALLED_WITH_LIBRARIES ${target})
  if(TMOX_SHARED_LIBS)
    file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}/${destination}" "${CMAKE_INSTALL_PREFIX}/${TMOX_INSTALL_PRIVATEDIR}")
    if(rel STREQUAL "")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
    endif()
  endif()
endfunction()

# ---- the command-line client, and its manual page made from its own help
if(TARGET tmox)
  install(TARGETS tmox RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  find_program(TMOX_GZIP gzip)
  set(man "${TMOX_INSTALL_STAGE}/man/tmox.1")
  if(TMOX_GZIP)
    set(man "${man}.gz")
  endif()
  add_custom_command(OUTPUT "${man}"
    COMMAND ${CMAKE_COMMAND} "-DTMOX=$<TARGET_FILE:tmox>" "-DOUTPUT=${man}" "-DVERSION=${PROJECT_VERSION}"
            "-DGZIP=${TMOX_GZIP}" -P "${CMAKE_SOURCE_DIR}/cmake/TmoxManPage.cmake"
    DEPENDS tmox "${CMAKE_SOURCE_DIR}/cmake/TmoxManPage.cmake"
    COMMENT "Writing the manual page of tmox from its help" VERBATIM)
  add_custom_target(tmox_manpage ALL DEPENDS "${man}")
  install(FILES "${man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# ---- libtmoxapi: the library with its headers, pkg-config file, CMake
# package and Java classes
if(TARGET tmoxapi)
  install(TARGETS tmoxapi EXPORT TavrinMOXTargets
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
          PUBLIC_HEADER DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
  tmox_install_rpath(tmoxapi "${CMAKE_INSTALL_LIBDIR}")
  install(EXPORT TavrinMOXTargets NAMESPACE TavrinMOX::
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX")
  configure_package_config_file("${TMOX_INSTALL_SOURCE}/TavrinMOXConfig.cmake.in"
    "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfig.cmake"
    INSTALL_DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX")
  write_basic_package_version_file("${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfigVersion.cmake"
    VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
  install(FILES "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfig.cmake"
                "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfigVersion.cmake"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX")
  # A program that links the library links what a sanitized build of it
  # needs first (TMOX_API_CONSUMER_LINK_OPTIONS, api/CMakeLists.txt).
  string(REPLACE ";" " " TMOX_API_PC_LINK_OPTIONS "${TMOX_API_CONSUMER_LINK_OPTIONS}")
  tmox_install_configured("${TMOX_INSTALL_SOURCE}/tmoxapi.pc.in" "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  if(TARGET tmoxapi_java)
    install_jar(tmoxapi_java DESTINATION "${CMAKE_INSTALL_DATADIR}/java")
  endif()
endif()

# ---- the desktop client: in the private folder with the files it reads
# beside itself, a link to it in bin/, its menu entry and icon
if(TARGET TavrinMOXClient)
  install(TARGETS TavrinMOXClient RUNTIME DESTINATION "${TMOX_INSTALL_PRIVATEDIR}")
  tmox_install_rpath(TavrinMOXClient "${TMOX_INSTALL_PRIVATEDIR}")
  install(FILES ${TMOX_SYNTAX_DEFINITIONS} DESTINATION "${TMOX_INSTALL_PRIVATEDIR}/syntaxhighlighting")
  install(FILES "${CMAKE_SOURCE_DIR}/gui/app/whatsnew.htm" DESTINATION "${TMOX_INSTALL_PRIVATEDIR}")
  # The program finds those files beside its own real file, so bin/ holds
  # a link to it.
  file(RELATIVE_PATH client "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}/tavrinmox/TavrinMOXClient")
  file(MAKE_DIRECTORY "${TMOX_INSTALL_STAGE}/bin")
  file(CREATE_LINK "${client}" "${TMOX_INSTALL_STAGE}/bin/TavrinMOXClient" SYMBOLIC)
  install(FILES "${TMOX_INSTALL_STAGE}/bin/TavrinMOXClient" DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${TMOX_INSTALL_SOURCE}/tavrinmox-client.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  foreach(size 16 32 48 128)
    set(icon "${CMAKE_SOURCE_DIR}/gui/framework/dialogs/resources/main_${size}x${size}.png")
    if(size EQUAL 16)
      set(icon "${CMAKE_SOURCE_DIR}/gui/framework/dialogs/resources/main.png")
    endif()
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME tavrinmox-client.png)
  endforeach()
endif()

# ---- the integration library, its Java classes, and the host adapters
# beside it (an adapter finds the library relative to its own file)
if(TARGET TavrinMOXSCCI)
  install(TARGETS TavrinMOXSCCI LIBRARY DESTINATION "${TMOX_INSTALL_PRIVATEDIR}")
  tmox_install_rpath(TavrinMOXSCCI "${TMOX_INSTALL_PRIVATEDIR}")
endif()
if(TARGET tavrinmox_java)
  install_jar(tavrinmox_java DESTINATION "${CMAKE_INSTALL_DATADIR}/java")
endif()
if(TARGET TavrinMOXFinderServices)
  install(TARGETS TavrinMOXFinderServices RUNTIME DESTINATION "${TMOX_INSTALL_ADAPTERDIR}")
  install(TARGETS TavrinMOXDreamweaver LIBRARY DESTINATION "${TMOX_INSTALL_ADAPTERDIR}")
  # The file manager's service menu starts the services helper with the
  # selection's URLs on its standard input.
  set(TMOX_SERVICES_HELPER "@TMOX_PREFIX@/${TMOX_INSTALL_ADAPTERDIR}/TavrinMOXFinderServices")
  tmox_install_configured("${TMOX_INSTALL_SOURCE}/tavrinmox-services.desktop.in"
                          "${CMAKE_INSTALL_DATADIR}/kio/servicemenus")
endif()

# ---- the project's own libraries, where they are shared
if(TMOX_SHARED_LIBS)
  get_property(installed GLOBAL PROPERTY TMOX_INSTALLED_WITH_LIBRARIES)
  tmox_project_shared_libraries(private_libraries ${installed})
  list(REMOVE_ITEM private_libraries ${installed})
  foreach(lib IN LISTS private_libraries)
    tmox_install_rpath(${lib} "${TMOX_INSTALL_PRIVATEDIR}")
  endforeach()
  if(private_libraries)
    install(TARGETS ${private_libraries} LIBRARY DESTINATION "${TMOX_INSTALL_PRIVATEDIR}")
  endif()
endif()

# ---- the Debian package: the files above, under /usr, with the
# dependencies dpkg-shlibdeps finds
set(CPACK_PACKAGE_NAME "tavrinmox")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Tavrin MOX maintainers <tavrinmox@corvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavrin MOX version-control client")
set(CPACK_PACKAGE_DESCRIPTION "The command-line client tmox, the desktop client, the C and Java
programming interface libtmoxapi, and the integration library with its host
adapters of the Tavrin MOX version-control system.")
# The package's install runs with its own prefix, below a staging folder
# (DESTDIR), so the files written at install time name /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "vcs")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zstd (which dpkg reads since Debian 12) packs a sanitizer build's 400 MB
# in seconds where gzip takes minutes.
set(CPACK_DEBIAN_COMPRESSION_TYPE "zstd")
set(CPACK_THREADS 0)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The Java archives need a Java runtime only where a Java program uses them.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "default-jre-headless | java-runtime-headless")
include(CPack)
