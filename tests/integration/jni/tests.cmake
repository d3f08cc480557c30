# The Java helpers run against a Java VM started inside the test program
# (libjvm of the JDK the jars build with), on the integration jar and the
# small classes of java/ (a result class missing a member, a listener that
# records its calls). The VM handles its own SIGSEGV, so the sanitizer
# leaves that signal to it (JvmForTests.h), and its own allocations, kept
# to the end of the process, are left out of the leak report there.
include(UseJava)
file(GLOB TMOX_JNI_TEST_JAVA CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/java/com/corvane/tavrinmox/testing/*.java")
add_jar(tavrinmox_jni_test_java SOURCES ${TMOX_JNI_TEST_JAVA} INCLUDE_JARS tavrinmox_java
        OUTPUT_NAME tavrinmox-jni-tests)
add_dependencies(${TMOX_TEST_TARGET} tavrinmox_java tavrinmox_jni_test_java)
target_link_libraries(${TMOX_TEST_TARGET} PRIVATE "${TMOX_JVM_LIBRARY}")
get_filename_component(TMOX_JVM_DIR "${TMOX_JVM_LIBRARY}" DIRECTORY)
target_link_options(${TMOX_TEST_TARGET} PRIVATE "-Wl,-rpath,${TMOX_JVM_DIR}")
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  "TMOX_JNI_TEST_CLASSPATH=\"$<TARGET_PROPERTY:tavrinmox_java,JAR_FILE>:$<TARGET_PROPERTY:tavrinmox_jni_test_java,JAR_FILE>\""
  "TMOX_BRIDGE_HOST=\"$<TARGET_FILE:tmox-bridge-host>\"")

# A host without a Qt application of its own: the bridge starts its thread
# and application there (the way a Java development environment loads the
# library). The test runs it and reads what it found.
add_executable(tmox-bridge-host "${CMAKE_CURRENT_LIST_DIR}/bridge_host.cpp")
target_link_libraries(tmox-bridge-host PRIVATE tmoxintegration "${TMOX_JVM_LIBRARY}")
target_include_directories(tmox-bridge-host PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_options(tmox-bridge-host PRIVATE "-Wl,-rpath,${TMOX_JVM_DIR}")
target_compile_definitions(tmox-bridge-host PRIVATE
  "TMOX_JNI_TEST_CLASSPATH=\"$<TARGET_PROPERTY:tavrinmox_java,JAR_FILE>:$<TARGET_PROPERTY:tavrinmox_jni_test_java,JAR_FILE>\"")
add_dependencies(tmox-bridge-host tavrinmox_java tavrinmox_jni_test_java)
target_link_options(tmox-bridge-host PRIVATE -no-pie)
add_dependencies(${TMOX_TEST_TARGET} tmox-bridge-host)

# A host of the Eclipse family (no Qt application between calls, its Java
# machine in the process) asking for the document management check-in
# options; the test runs it and reads what came back.
add_executable(tmox-cmis-host "${CMAKE_CURRENT_LIST_DIR}/cmis_host.cpp")
target_link_libraries(tmox-cmis-host PRIVATE tmoxintegration "${TMOX_JVM_LIBRARY}")
target_include_directories(tmox-cmis-host PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_options(tmox-cmis-host PRIVATE "-Wl,-rpath,${TMOX_JVM_DIR}" -no-pie)
target_compile_definitions(tmox-cmis-host PRIVATE
  "TMOX_JNI_TEST_CLASSPATH=\"$<TARGET_PROPERTY:tavrinmox_java,JAR_FILE>:$<TARGET_PROPERTY:tavrinmox_jni_test_java,JAR_FILE>\"")
add_dependencies(tmox-cmis-host tavrinmox_java tavrinmox_jni_test_java)
add_dependencies(${TMOX_TEST_TARGET} tmox-cmis-host)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE "TMOX_CMIS_HOST=\"$<TARGET_FILE:tmox-cmis-host>\"")

# The stand-in Java development environment (host/): a plain Java program
# that loads the integration library by path, run by JavaHost_test under
# the VM's JNI checks, with a small Qt library of its own loaded first that
# closes every dialog shown and notes the threads Qt works on. A sanitized
# library needs its runtime loaded before the Java VM's own libraries.
add_jar(tmox_java_host SOURCES "${CMAKE_CURRENT_LIST_DIR}/host/TMOXJavaHost.java"
        "${CMAKE_CURRENT_LIST_DIR}/host/TMOXJavaCommitHost.java" INCLUDE_JARS tavrinmox_java
        OUTPUT_NAME tmox-java-host)
add_library(tmox-java-dialog-closer SHARED "${CMAKE_CURRENT_LIST_DIR}/host/DialogCloser.cpp"
            "${CMAKE_CURRENT_LIST_DIR}/host/ThreadProbe.cpp")
target_link_libraries(tmox-java-dialog-closer PRIVATE Qt5::Widgets Qt5::PrintSupport)
# It answers through the tests' modal driver, which it sees through Qt alone.
target_include_directories(tmox-java-dialog-closer PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(tmox-java-dialog-closer PRIVATE TMOX_MODAL_STEPS_QT_ONLY)
# The thread probe's natives for the host (JNI headers only).
target_include_directories(tmox-java-dialog-closer SYSTEM PRIVATE
                           $<TARGET_PROPERTY:tmoxjnicommon,INTERFACE_INCLUDE_DIRECTORIES>)
set(TMOX_JAVA_HOST_PRELOAD "")
if(TMOX_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE TMOX_HOST_LIBASAN
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE TMOX_HOST_LIBUBSAN
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(TMOX_JAVA_HOST_PRELOAD "${TMOX_HOST_LIBASAN}:${TMOX_HOST_LIBUBSAN}")
endif()
add_dependencies(${TMOX_TEST_TARGET} tmox_java_host tmox-java-dialog-closer TavrinMOXSCCI)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  "TMOX_JAVA_EXECUTABLE=\"${Java_JAVA_EXECUTABLE}\""
  "TMOX_JAVA_HOST_CLASSPATH=\"$<TARGET_PROPERTY:tavrinmox_java,JAR_FILE>:$<TARGET_PROPERTY:tmox_java_host,JAR_FILE>\""
  "TMOX_SCCI_LIBRARY=\"$<TARGET_FILE:TavrinMOXSCCI>\""
  "TMOX_DIALOG_CLOSER=\"$<TARGET_FILE:tmox-java-dialog-closer>\""
  "TMOX_JAVA_HOST_PRELOAD=\"${TMOX_JAVA_HOST_PRELOAD}\"")

# The commit window's host (host/TMOXJavaCommitHost.java) loads this in place
# of the dialog closer: it starts the dialog driver in the hosted application.
add_library(tmox-java-driver-starter SHARED "${CMAKE_CURRENT_LIST_DIR}/host/DriverStarter.cpp")
target_link_libraries(tmox-java-driver-starter PRIVATE tmoxdialogdriver Qt5::Core)
target_include_directories(tmox-java-driver-starter PRIVATE "${CMAKE_SOURCE_DIR}"
                           "$<TARGET_PROPERTY:tmoxjnicommon,INTERFACE_INCLUDE_DIRECTORIES>")
add_dependencies(${TMOX_TEST_TARGET} tmox-java-driver-starter)
target_compile_definitions(${TMOX_TEST_TARGET} PRIVATE
  "TMOX_DRIVER_STARTER=\"$<TARGET_FILE:tmox-java-driver-starter>\"")
