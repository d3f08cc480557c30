# What `cmake --install BUILD [--prefix P]` installs (DESTDIR honoured), and
# the Debian package of the same files (`cpack -G DEB` in the build folder).
# The places are named in TmoxInstallDirs.cmake. Test programs, benchmarks,
# fuzz targets, test stand-ins and the devserver are not installed.
include(CMakePackageConfigHelpers)

# Three Debian packages, as Debian splits a library: the programs
# (tavrinmox, everything not named otherwise), the C interface's run-time
# library (libtmoxapi0, after its soname) and what builds against it
# (libtmoxapi-dev).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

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
  set(component programs)
  if(TMOX_INSTALL_COMPONENT)
    set(component ${TMOX_INSTALL_COMPONENT})
  endif()
  install(CODE "
    set(TMOX_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${TMOX_INSTALL_STAGE}/configured/${name}.in\" \"${TMOX_INSTALL_STAGE}/installed/${name}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
         PERMISSIONS ${permissions} FILES \"${TMOX_INSTALL_STAGE}/installed/${name}\")" COMPONENT ${component})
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
    COMMAND ${CMAKE_COMMAND} "-DTMOX=$<TARGET_FILE:tmox>" "-DOUTPUT=${man}" "-DVERSION=${TMOX_VERSION_TEXT}"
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
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT library NAMELINK_COMPONENT development
          PUBLIC_HEADER DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
  tmox_install_rpath(tmoxapi "${CMAKE_INSTALL_LIBDIR}")
  install(EXPORT TavrinMOXTargets NAMESPACE TavrinMOX::
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX" COMPONENT development)
  configure_package_config_file("${TMOX_INSTALL_SOURCE}/TavrinMOXConfig.cmake.in"
    "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfig.cmake"
    INSTALL_DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX")
  write_basic_package_version_file("${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfigVersion.cmake"
    VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
  install(FILES "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfig.cmake"
                "${TMOX_INSTALL_STAGE}/cmake/TavrinMOXConfigVersion.cmake"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/TavrinMOX" COMPONENT development)
  # A program that links the library links what a sanitized build of it
  # needs first (TMOX_API_CONSUMER_LINK_OPTIONS, api/CMakeLists.txt).
  string(REPLACE ";" " " TMOX_API_PC_LINK_OPTIONS "${TMOX_API_CONSUMER_LINK_OPTIONS}")
  set(TMOX_INSTALL_COMPONENT development)
  tmox_install_configured("${TMOX_INSTALL_SOURCE}/tmoxapi.pc.in" "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  unset(TMOX_INSTALL_COMPONENT)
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
  file(RELATIVE_PATH client "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${TMOX_INSTALL_PRIVATEDIR}/TavrinMOXClient")
  file(MAKE_DIRECTORY "${TMOX_INSTALL_STAGE}/bin")
  file(CREATE_LINK "${client}" "${TMOX_INSTALL_STAGE}/bin/TavrinMOXClient" SYMBOLIC)
  install(FILES "${TMOX_INSTALL_STAGE}/bin/TavrinMOXClient" DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${TMOX_INSTALL_SOURCE}/tavrinmox-client.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  # Its manual page, compressed without a name or time stamp (the same page
  # gives the same bytes).
  configure_file("${TMOX_INSTALL_SOURCE}/man/TavrinMOXClient.1.in" "${TMOX_INSTALL_STAGE}/man/TavrinMOXClient.1" @ONLY)
  set(client_man "${TMOX_INSTALL_STAGE}/man/TavrinMOXClient.1.gz")
  add_custom_command(OUTPUT "${client_man}"
    COMMAND gzip -9nkf "${TMOX_INSTALL_STAGE}/man/TavrinMOXClient.1"
    DEPENDS "${TMOX_INSTALL_STAGE}/man/TavrinMOXClient.1"
    COMMENT "Compressing the manual page of the desktop client" VERBATIM)
  add_custom_target(tmox_client_manpage ALL DEPENDS "${client_man}")
  install(FILES "${client_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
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
  # The file manager's service menu runs a script beside the services helper
  # that starts the helper with the selection's URLs on its standard input.
  install(PROGRAMS "${TMOX_INSTALL_SOURCE}/tavrinmox-services-menu" DESTINATION "${TMOX_INSTALL_ADAPTERDIR}")
  set(TMOX_SERVICES_MENU "@TMOX_PREFIX@/${TMOX_INSTALL_ADAPTERDIR}/tavrinmox-services-menu")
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
  # Those the C interface's library stands on go with it, so that its
  # package holds what it loads (and names what they need in turn); the
  # programs' package depends on it.
  set(api_libraries)
  if(TARGET tmoxapi)
    tmox_project_shared_libraries(api_libraries tmoxapi)
  endif()
  set(program_libraries ${private_libraries})
  if(api_libraries)
    list(REMOVE_ITEM program_libraries ${api_libraries})
    install(TARGETS ${api_libraries} LIBRARY DESTINATION "${TMOX_INSTALL_PRIVATEDIR}" COMPONENT library)
  endif()
  if(program_libraries)
    install(TARGETS ${program_libraries} LIBRARY DESTINATION "${TMOX_INSTALL_PRIVATEDIR}")
  endif()
endif()

# ---- each package's documentation: the copyright notice and the changelog
# (compressed, as Debian's tools leave it)
set(TMOX_DEBIAN_PACKAGES programs tavrinmox library libtmoxapi0 development libtmoxapi-dev)
set(TMOX_CHANGELOG_MAINTAINER "Tavrin MOX maintainers <tavrinmox@corvane.invalid>")
while(TMOX_DEBIAN_PACKAGES)
  list(POP_FRONT TMOX_DEBIAN_PACKAGES component package)
  set(doc "${TMOX_INSTALL_STAGE}/doc/${package}")
  configure_file("${TMOX_INSTALL_SOURCE}/debian/copyright" "${doc}/copyright" COPYONLY)
  set(TMOX_CHANGELOG_PACKAGE "${package}")
  configure_file("${TMOX_INSTALL_SOURCE}/debian/changelog.in" "${doc}/changelog" @ONLY)
  install(FILES "${doc}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
  install(CODE "
    execute_process(COMMAND gzip -9nc \"${doc}/changelog\" OUTPUT_FILE \"${doc}/changelog.gz\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"gzip ${doc}/changelog failed\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/${package}\" TYPE FILE
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES \"${doc}/changelog.gz\")"
          COMPONENT ${component})
endwhile()

# ---- the Debian packages: the files above, under /usr, with the
# dependencies dpkg-shlibdeps finds
set(CPACK_PACKAGE_NAME "tavrinmox")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "${TMOX_CHANGELOG_MAINTAINER}")
# Each package's description begins with its own summary line (below).
set(CPACK_PACKAGE_DESCRIPTION "The command-line client tmox, the desktop client, the Java classes of the
programming interface, and the integration library with its host adapters
of the Tavrin MOX version-control system.")
# The package's install runs with its own prefix, below a staging folder
# (DESTDIR), so the files written at install time name /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs library development)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "vcs")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The project's own shared libraries of a sanitizer build are found where
# they are staged.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/tavrinmox-${PROJECT_VERSION}-Linux/programs/usr/${TMOX_INSTALL_PRIVATEDIR}"
    "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/tavrinmox-${PROJECT_VERSION}-Linux/library/usr/${TMOX_INSTALL_PRIVATEDIR}")
# Debian's own tools write xz, which every reader of packages knows.
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_THREADS 0)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME "tavrinmox")
# The Java classes of the C interface load its library.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libtmoxapi0 (= ${PROJECT_VERSION})")
# The Java archives need a Java runtime only where a Java program uses them.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS "default-jre-headless | java-runtime-headless")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME "libtmoxapi0")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION "libs")
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "Tavrin MOX client library: the C interface
The run-time library libtmoxapi.so.0 of the C interface of the Tavrin MOX
version-control client: connect to a server and run the client's operations
from a program.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "libtmoxapi-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtmoxapi0 (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Tavrin MOX client library: development files
The headers, the link to the library, the pkg-config file tmoxapi.pc and the
CMake package TavrinMOX of the C interface of the Tavrin MOX version-control
client.")
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "Tavrin MOX version-control client
${CPACK_PACKAGE_DESCRIPTION}")

# The library's control files: its shlibs entry and the trigger that runs
# ldconfig, written here rather than by CPack (whose own shlibs entry would
# be made for every shared object, the modules loaded by path included).
# CPack writes maintainer scripts that call ldconfig unless the control
# files name scripts of their own: the packages name postinst and postrm
# files that do not exist, so that they have none, and the trigger does the
# work.
set(control "${TMOX_INSTALL_STAGE}/debian-control")
file(WRITE "${control}/library/shlibs" "libtmoxapi 0 libtmoxapi0 (>= ${PROJECT_VERSION})\n")
file(WRITE "${control}/library/triggers" "activate-noawait ldconfig\n")
set(no_scripts "${control}/none/postinst;${control}/none/postrm")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA "${control}/library/shlibs;${control}/library/triggers;${no_scripts}")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_CONTROL_EXTRA "${no_scripts}")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_CONTROL_EXTRA "${no_scripts}")
include(CPack)
