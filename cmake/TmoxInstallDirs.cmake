# Where `cmake --install` puts each part, relative to the prefix (the rules
# themselves are in TmoxInstall.cmake, after every target exists).
#
#   bin/                      tmox; TavrinMOXClient (a link into the private folder)
#   <libdir>/                 (lib/<multiarch>, as Debian's own libraries)
#                             libtmoxapi.so.<version> and its links; pkgconfig/tmoxapi.pc;
#                             cmake/TavrinMOX/ (find_package(TavrinMOX))
#   include/                  tmoxapi.h, tmoxapi_records.h
#   share/java/               tmoxapi.jar, tavrinmox.jar
#   lib/tavrinmox/            the private folder: the desktop client with the files it
#                             reads beside itself, the integration library, its adapters
#                             and, in a build whose own libraries are shared, those
#   share/applications/, share/icons/hicolor/, share/man/man1/, share/kio/servicemenus/
# The public library goes where Debian's own do, under lib/<multiarch>, so that
# cross-compiling tools find its pkg-config file too.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
include(GNUInstallDirs)

set(TMOX_INSTALL_PRIVATEDIR "lib/tavrinmox")
# The host adapters live beside the integration library they load.
set(TMOX_INSTALL_ADAPTERDIR "${TMOX_INSTALL_PRIVATEDIR}")
set(TMOX_INTEGRATION_LIBRARY_NAME "${CMAKE_SHARED_LIBRARY_PREFIX}TavrinMOXSCCI${CMAKE_SHARED_LIBRARY_SUFFIX}")
# The library's path as an installed adapter sees it (adapters/).
file(RELATIVE_PATH TMOX_INTEGRATION_LIBRARY_FROM_ADAPTERS "/${TMOX_INSTALL_ADAPTERDIR}"
     "/${TMOX_INSTALL_PRIVATEDIR}/${TMOX_INTEGRATION_LIBRARY_NAME}")
