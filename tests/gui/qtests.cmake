# QTest programs: every folder below tests/gui/ and tests/integration/ holding
# *_test.cpp files builds one program (the integration's link the integration
# library) (tests/support/qt/QtTestMain.h registers its test classes), and
# CTest runs one test per class, named program:Class.
#
# The tests run on Qt's offscreen platform, each process with a temporary HOME
# (made by the test main). Leak detection is on: qt-lsan.supp suppresses only
# the process-lifetime allocations of Qt's offscreen platform and of QtWebKit
# that they never free at exit, so every leak of our own code fails its test.
set(TMOX_QTEST_SUPPORT_SOURCES
    "${CMAKE_CURRENT_SOURCE_DIR}/support/qt/QtTestMain.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/DevServer.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/RefusedPort.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/RunProgram.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestSupport.cpp")
add_library(tmoxqtestsupport STATIC ${TMOX_QTEST_SUPPORT_SOURCES})
target_include_directories(tmoxqtestsupport PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(tmoxqtestsupport PUBLIC tmoxgui Qt5::Test Qt5::Widgets)
target_compile_definitions(tmoxqtestsupport PRIVATE TMOX_BUILD_DIR="${CMAKE_BINARY_DIR}")

foreach(d IN LISTS TMOX_QTEST_DIRS)
  file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${d}")
  string(REPLACE "/" "_" name "${rel}")
  set(target "${name}_tests")
  file(GLOB srcs CONFIGURE_DEPENDS "${d}/*_test.cpp")
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  # A source added later must make moc run again in an existing build folder.
  tmox_autogen_rescan(${target} ${srcs})
  target_link_libraries(${target} PRIVATE tmoxqtestsupport)
  if(rel MATCHES "^integration/")
    if(NOT TARGET tmoxintegration)
      message(FATAL_ERROR "${rel} tests an integration library that has no sources")
    endif()
    target_link_libraries(${target} PRIVATE tmoxintegration)
  endif()
  if(TARGET tmox-devserver)
    add_dependencies(${target} tmox-devserver)
  endif()
  if(EXISTS "${d}/tests.cmake")
    set(TMOX_TEST_TARGET ${target})
    include("${d}/tests.cmake")
  endif()
  target_link_options(${target} PRIVATE -no-pie)
  tmox_add_test_suites(${target} KIND qtest WORKING_DIRECTORY "${CMAKE_BINARY_DIR}" DISCOVERY_TIMEOUT 60
                       ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QT_QPA_PLATFORM=offscreen"
                       ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1"
                       "LSAN_OPTIONS=string_append::suppressions=${CMAKE_CURRENT_LIST_DIR}/qt-lsan.supp")
endforeach()

# Qt itself is not built with the sanitizers: a read of freed memory inside
# it (a view laid out again from a slot its own layout calls) passes the
# sanitizer build unseen and now and then corrupts the heap of the optimised
# one. Those classes run again in the optimised build under valgrind's
# memory checker, which sees every read (of freed memory or past a block;
# the values it cannot follow through QtWebKit's generated code are left
# out).
find_program(TMOX_VALGRIND valgrind)
if(TMOX_VALGRIND AND NOT TMOX_SANITIZE AND NOT TMOX_TSAN)
  foreach(pair IN ITEMS "gui_framework_widgets_tests:CMOXHierarchicalComboBoxTest"
                        "gui_admin_reporteditor_tests:CMOXEditReportDlgTest")
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 program)
    list(GET parts 1 class)
    if(TARGET ${program})
      add_test(NAME memcheck:${pair}
               COMMAND "${TMOX_VALGRIND}" --quiet --leak-check=no --undef-value-errors=no --error-exitcode=99
                       $<TARGET_FILE:${program}> ${class}
               WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
      set_tests_properties(memcheck:${pair} PROPERTIES
                           ENVIRONMENT "TMOX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1"
                           TIMEOUT 300)
    endif()
  endforeach()
endif()

# The desktop client as it starts, driven to trigger one main-window command
# after login: scripts/screenshot runs it for TMOX_SCREENSHOT_ACTION.
add_executable(tmox-gui-shot "${CMAKE_CURRENT_SOURCE_DIR}/support/qt/GuiShotMain.cpp")
target_link_libraries(tmox-gui-shot PRIVATE tmoxgui)
target_link_options(tmox-gui-shot PRIVATE -no-pie)
tmox_copy_syntax_definitions(tmox-gui-shot)
tmox_copy_whats_new(tmox-gui-shot)

# The desktop client's main window on a virtual X server, and the same script
# failing when the window it waits for never appears.
if(TARGET TavrinMOXClient AND TARGET tmox-gui-shot AND TARGET tmox-devserver)
  set(TMOX_SCREENSHOT_ENV "TMOX_SCREENSHOT_BUILD=${CMAKE_BINARY_DIR}")
  add_test(NAME screenshot:main-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:main-window PROPERTIES ENVIRONMENT "${TMOX_SCREENSHOT_ENV}"
                       TIMEOUT 120)
  # The menu bar with the File menu opened by a click on its title.
  add_test(NAME screenshot:file-menu
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:file-menu PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_CLICK=20 10;TMOX_SCREENSHOT_AS=file-menu"
                       TIMEOUT 120)
  # A dialog opened from its command over a selected file: Get on Demo/src/main.c.
  add_test(NAME screenshot:get-files
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Get Files")
  set_tests_properties(screenshot:get-files PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionGet;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_AS=get-files"
                       TIMEOUT 120)
  # A repository command on the focused repository tree, and Labels.
  add_test(NAME screenshot:create-repository
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Create Repository")
  set_tests_properties(screenshot:create-repository PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionCreateRepo;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_AS=create-repository"
                       TIMEOUT 120)
  # Create Branch below the mainline.
  add_test(NAME screenshot:create-branch
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Create Branch")
  set_tests_properties(screenshot:create-branch PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionCreateBranch;TMOX_SCREENSHOT_REPOSITORY=Demo;TMOX_SCREENSHOT_AS=create-branch"
                       TIMEOUT 120)
  # Info on a selected file (one check-out seeded) and on the repository.
  add_test(NAME screenshot:file-properties
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Info")
  set_tests_properties(screenshot:file-properties PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionProperties;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_SEED=checkout carl Demo Demo/src/main.c exclusive /home/carl/src;TMOX_SCREENSHOT_AS=file-properties"
                       TIMEOUT 120)
  add_test(NAME screenshot:repository-properties
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Info")
  set_tests_properties(screenshot:repository-properties PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionProperties;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SEED=remove Demo/src/main.c;TMOX_SCREENSHOT_AS=repository-properties"
                       TIMEOUT 120)
  # Branch Info on the mainline with its Options tab chosen (a click on the tab).
  add_test(NAME screenshot:mainline-properties
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Info")
  set_tests_properties(screenshot:mainline-properties PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionBranchProperties;TMOX_SCREENSHOT_CLICK=185 23;TMOX_SCREENSHOT_AS=mainline-properties"
                       TIMEOUT 120)
  add_test(NAME screenshot:labels
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Labels")
  set_tests_properties(screenshot:labels PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionManageLabels;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_AS=labels"
                       TIMEOUT 120)
  # Shelve Files on the repository Demo/src, and the Shelves window in the
  # main window.
  add_test(NAME screenshot:shelve-files
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Shelve Files")
  set_tests_properties(screenshot:shelve-files PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionShelveFile;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SEED=workdir demo Demo Demo /tmp;TMOX_SCREENSHOT_AS=shelve-files"
                       TIMEOUT 120)
  add_test(NAME screenshot:shelves-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:shelves-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewShelves;TMOX_SCREENSHOT_CLICK=5 790;TMOX_SCREENSHOT_AS=shelves-window"
                       TIMEOUT 120)
  # Share Files on a selected file.
  add_test(NAME screenshot:share-files
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Share Files")
  set_tests_properties(screenshot:share-files PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionCreateShare;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_AS=share-files"
                       TIMEOUT 120)
  # Upgrade Legacy Labels, and its Upgrade button on a selected label.
  add_test(NAME screenshot:legacy-labels
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Legacy Labels")
  set_tests_properties(screenshot:legacy-labels PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUpgradeLegacyLabels;TMOX_SCREENSHOT_SEED=legacylabel Rel Demo/readme.txt 1;TMOX_SCREENSHOT_AS=legacy-labels"
                       TIMEOUT 120)
  add_test(NAME screenshot:upgrade-legacy-labels
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Upgrade Legacy Labels")
  set_tests_properties(screenshot:upgrade-legacy-labels PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUpgradeLegacyLabels;TMOX_SCREENSHOT_SEED=legacylabel Rel Demo/readme.txt 1;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonUpgrade;TMOX_SCREENSHOT_PANE_ROW=Rel;TMOX_SCREENSHOT_AS=upgrade-legacy-labels"
                       TIMEOUT 120)
  # The shelves window's Create Shelf button.
  add_test(NAME screenshot:create-shelf
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Create Shelf")
  set_tests_properties(screenshot:create-shelf PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewShelves;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonCreateShelf;TMOX_SCREENSHOT_AS=create-shelf"
                       TIMEOUT 120)
  # The Tools menu's Working Directories and Change Password.
  add_test(NAME screenshot:working-directories
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Working Directories")
  set_tests_properties(screenshot:working-directories PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionEditWorkingDirectories;TMOX_SCREENSHOT_AS=working-directories"
                       TIMEOUT 120)
  add_test(NAME screenshot:change-password
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Change Password")
  set_tests_properties(screenshot:change-password PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionChangePassword;TMOX_SCREENSHOT_AS=change-password"
                       TIMEOUT 120)
  # Check Out of Demo/readme.txt into its working directory: with Get and Undo
  # Check Out, the pictures of a user's everyday walk.
  add_test(NAME screenshot:check-out
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Check Out Files")
  set_tests_properties(screenshot:check-out PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionCheckOut;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=workdir demo Demo Demo /tmp;TMOX_SCREENSHOT_AS=check-out"
                       TIMEOUT 120)
  # Undo Check Out on Demo/readme.txt, checked out by demo.
  add_test(NAME screenshot:undo-check-out
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Undo Check Out Files")
  set_tests_properties(screenshot:undo-check-out PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUndoCheckOut;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=checkout demo Demo Demo/readme.txt exclusive /tmp;TMOX_SCREENSHOT_AS=undo-check-out"
                       TIMEOUT 120)
  # Remove File on Demo/readme.txt.
  add_test(NAME screenshot:remove-file
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Remove File")
  set_tests_properties(screenshot:remove-file PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionRemoveFile;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_AS=remove-file"
                       TIMEOUT 120)
  # Rename File on Demo/readme.txt.
  add_test(NAME screenshot:rename-file
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Rename File")
  set_tests_properties(screenshot:rename-file PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionRenameFile;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_AS=rename-file"
                       TIMEOUT 120)
  # Save File List over Demo/src's list, Void Check Out with carl's
  # check-out, and the news window (top-level, its seeded page).
  add_test(NAME screenshot:save-file-list
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Save File List")
  set_tests_properties(screenshot:save-file-list PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionSaveFileList;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_AS=save-file-list"
                       TIMEOUT 120)
  add_test(NAME screenshot:void-check-out
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Void Check Out")
  set_tests_properties(screenshot:void-check-out PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionVoidCheckOut;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SEED=checkout carl Demo Demo/src/main.c exclusive /home/carl/src;TMOX_SCREENSHOT_AS=void-check-out"
                       TIMEOUT 120)
  add_test(NAME screenshot:news
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "News and Information")
  set_tests_properties(screenshot:news PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionDisplayNewsAndInfo;TMOX_SCREENSHOT_SETTINGS=IsDockedUIMode:false;TMOX_SCREENSHOT_SEED=news <html><body><h2>Tavrin MOX</h2><p>What is new on this server.</p></body></html>;TMOX_SCREENSHOT_AS=news"
                       TIMEOUT 120)
  # The main window with its Pending Changelists tab brought forward by its
  # command, the user's pending changelist listed.
  add_test(NAME screenshot:pending-changelists
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:pending-changelists PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewPendingChangelists;TMOX_SCREENSHOT_CLICK=5 790;TMOX_SCREENSHOT_SEED=changelist Demo Demo demo pending 1600000000 Fix the parser;TMOX_SCREENSHOT_AS=pending-changelists"
                       TIMEOUT 120)
  # The graphical branch tree window of a source view on Feat (below Dev),
  # its sub-window maximized by a click on its title bar's button.
  add_test(NAME screenshot:graphical-branch-tree
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:graphical-branch-tree PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionGraphicalBranchTree;TMOX_SCREENSHOT_CLICK=604 102;TMOX_SCREENSHOT_SETTINGS=Serv-devserver-DefaultBranch:Demo/Feat\nShowActivityLog:false\nAppWindowWidth:1200\nAppWindowHeight:780\nAppWindowX:0\nAppWindowY:0;TMOX_SCREENSHOT_SEED=branch Dev Demo\nchildbranch Feat Dev\nbranch Release-2027 Demo\nlistbranch Dev\nlistbranch Feat\nlistbranch Release-2027;TMOX_SCREENSHOT_AS=graphical-branch-tree"
                       TIMEOUT 120)
  # The graphical history of Demo/src/main.c from branch Dev: the mainline's
  # two versions and the promote of version 2 into Dev, its sub-window
  # maximized by a click on its title bar's button.
  add_test(NAME screenshot:graphical-history-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:graphical-history-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_DEVSERVER_HISTORY=${CMAKE_CURRENT_SOURCE_DIR}/gui/graphhistory/screenshot-history.txt;TMOX_SCREENSHOT_ACTION=actionGraphicalHistory;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_CLICK=610 102;TMOX_SCREENSHOT_SETTINGS=Serv-devserver-DefaultBranch:Demo/Dev\nShowActivityLog:false\nAppWindowWidth:1200\nAppWindowHeight:780\nAppWindowX:0\nAppWindowY:0;TMOX_SCREENSHOT_SEED=file Demo/src/main.c text 2 0 two\nbranch Dev Demo\nlistbranch Dev;TMOX_SCREENSHOT_AS=graphical-history-window"
                       TIMEOUT 120)
  # What's New from the Help menu: the page installed beside the client.
  add_test(NAME screenshot:whats-new
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:whats-new PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionDisplayWhatsNew;TMOX_SCREENSHOT_AS=whats-new"
                       TIMEOUT 120)
  # The code review window of a seeded review, opened from the review list's
  # file row with Open (its file in a tab); the review file window from
  # Review File; the start and add-from-container dialogs from the list's
  # Start and Add Files.
  set(TMOX_SHOT_WIDE "ShowActivityLog:false\nAppWindowWidth:1200\nAppWindowHeight:780\nAppWindowX:0\nAppWindowY:0")
  add_test(NAME screenshot:code-review-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:code-review-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewCodeReviews;TMOX_SCREENSHOT_SEED=codereview Demo 2 Demo review\ncodereviewfile 1 11 Demo/src main.c 1;TMOX_SCREENSHOT_PANE_ROW=Demo/src/main.c;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonOpenReview;TMOX_SCREENSHOT_SETTINGS=${TMOX_SHOT_WIDE};TMOX_SCREENSHOT_AS=code-review-window"
                       TIMEOUT 120)
  # The same window on a review file whose comments show as markers and a
  # card (the addressed one hidden); semicolons of the file go as \x3b.
  set(TMOX_SHOT_COMMENTS "file Demo/src/main.c text 2 0 #include <stdio.h>\\n\\nint main(void) {\\n    int count = 0\\x3b\\n    puts(greeting)\\x3b\\n    return count\\x3b\\n}\\n\ncodereview Demo 2 Demo review\ncodereviewfile 1 11 Demo/src main.c 2\ncodereviewcomment 1 Demo/src main.c 2 4 4 open Is count ever changed? It could be a constant.\ncodereviewcomment 1 Demo/src main.c 2 6 6 addressed Return EXIT_SUCCESS here.")
  add_test(NAME screenshot:review-comments
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:review-comments PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewCodeReviews;TMOX_SCREENSHOT_SEED=${TMOX_SHOT_COMMENTS};TMOX_SCREENSHOT_PANE_ROW=Demo/src/main.c;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonOpenReview;TMOX_SCREENSHOT_SETTINGS=${TMOX_SHOT_WIDE};TMOX_SCREENSHOT_AS=review-comments"
                       TIMEOUT 120)
  add_test(NAME screenshot:review-file-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:review-file-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionReviewFile;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_SETTINGS=${TMOX_SHOT_WIDE};TMOX_SCREENSHOT_AS=review-file-window"
                       TIMEOUT 120)
  add_test(NAME screenshot:start-code-review
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Start Code Review")
  set_tests_properties(screenshot:start-code-review PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewCodeReviews;TMOX_SCREENSHOT_SEED=codereview Demo 1 Demo review\ncodereviewfile 1 11 Demo/src main.c 1;TMOX_SCREENSHOT_PANE_ROW=Demo review;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonStartReview"
                       TIMEOUT 120)
  add_test(NAME screenshot:add-from-container
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add Files to Code Review")
  set_tests_properties(screenshot:add-from-container PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewCodeReviews;TMOX_SCREENSHOT_SEED=codereview Demo 1 Demo review\nlabel Release Demo/src/main.c 1;TMOX_SCREENSHOT_PANE_ROW=Demo review;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonAddFiles"
                       TIMEOUT 120)
  add_test(NAME screenshot:code-review-report
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Code Review Report")
  set_tests_properties(screenshot:code-review-report PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewCodeReviews;TMOX_SCREENSHOT_SEED=codereview Demo 2 Demo review\ncodereviewfile 1 11 Demo/src main.c 1;TMOX_SCREENSHOT_PANE_ROW=Demo review;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonReportOn"
                       TIMEOUT 120)
  # The risk analysis window on Demo/src after a click on Analyze.
  add_test(NAME screenshot:analyze-risk-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Tavrin MOX")
  set_tests_properties(screenshot:analyze-risk-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAnalyzeRisk;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_CLICK=577 289;TMOX_SCREENSHOT_SETTINGS=ShowActivityLog:false\nAppWindowWidth:1200\nAppWindowHeight:780\nAppWindowX:0\nAppWindowY:0;TMOX_SCREENSHOT_SEED=serveroption tracker\nfile Demo/src/util.c text 1 0 u\nfile Demo/src/util.c text 2 0 uu\nworkdir demo Demo Demo/src /tmp;TMOX_SCREENSHOT_AS=analyze-risk-window"
                       TIMEOUT 120)
  # Branch Maintenance on a mainline with a frozen, a hidden and an indexed
  # branch, the view's branch Feat selected (its parents expanded).
  add_test(NAME screenshot:branch-maintenance
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Branch Maintenance")
  set_tests_properties(screenshot:branch-maintenance PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionBranchMaintenance;TMOX_SCREENSHOT_SETTINGS=Serv-devserver-DefaultBranch:Demo/Feat;TMOX_SCREENSHOT_SEED=branch Dev Demo\nchildbranch Feat Dev\nbranch Release-2027 Demo\nlistbranch Dev\nlistbranch Feat\nlistbranch Release-2027\nbranchattr Release-2027 0x81\nbranchattr Feat 0x8\nbranchindex Release-2027 1:40;TMOX_SCREENSHOT_AS=branch-maintenance"
                       TIMEOUT 120)
  # Check In on a file checked out to its working directory.
  add_test(NAME screenshot:check-in
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Check In Files")
  set_tests_properties(screenshot:check-in PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionCheckIn;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=workdir demo Demo Demo /tmp\ncheckout demo Demo Demo/readme.txt exclusive /tmp;TMOX_SCREENSHOT_AS=check-in"
                       TIMEOUT 120)
  # Add to Label on a file, one label on the server.
  add_test(NAME screenshot:add-to-label
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add to Label")
  set_tests_properties(screenshot:add-to-label PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAddToLabel;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=label REL Demo/readme.txt 1;TMOX_SCREENSHOT_AS=add-to-label"
                       TIMEOUT 120)
  # Attach on a file, the issue-tracker integration on: with nothing to
  # attach yet, the item browser opens first.
  add_test(NAME screenshot:attach
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Pelcor ALM Browser")
  set_tests_properties(screenshot:attach PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAttachToDefect;TMOX_SCREENSHOT_SEED=serveroption tracker;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=serveroption tracker;TMOX_SCREENSHOT_AS=attach"
                       TIMEOUT 120)
  # Break Share on the focused repository tree.
  add_test(NAME screenshot:break-share
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Break Shares")
  set_tests_properties(screenshot:break-share PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionBreakShare;TMOX_SCREENSHOT_REPOSITORY=Demo;TMOX_SCREENSHOT_AS=break-share"
                       TIMEOUT 120)
  # Add Files to the focused repository (its folder browser is slow to come up).
  add_test(NAME screenshot:add-files
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add Files")
  set_tests_properties(screenshot:add-files PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAddFile;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SEED=workdir demo Demo Demo /tmp;TMOX_SCREENSHOT_WAIT=60;TMOX_SCREENSHOT_AS=add-files"
                       TIMEOUT 120)
  # Move on a file and on the focused repository.
  add_test(NAME screenshot:move-file
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Move Files")
  set_tests_properties(screenshot:move-file PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionMoveFile;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_AS=move-file"
                       TIMEOUT 120)
  add_test(NAME screenshot:move-repository
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Move Repository")
  set_tests_properties(screenshot:move-repository PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionMoveRepo;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_AS=move-repository"
                       TIMEOUT 120)
  # Change State and Bulk Custom Field Changes on a file (one custom field).
  add_test(NAME screenshot:change-state
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Change State")
  set_tests_properties(screenshot:change-state PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionChangeState;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_AS=change-state"
                       TIMEOUT 120)
  add_test(NAME screenshot:bulk-field-change
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Bulk Custom Field Changes")
  set_tests_properties(screenshot:bulk-field-change PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionBulkFieldChange;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=customfield 1 1 1 OWNER Owner;TMOX_SCREENSHOT_AS=bulk-field-change"
                       TIMEOUT 120)
  # Add Files on its Custom Fields tab: the devserver's own two definitions.
  add_test(NAME screenshot:add-files-custom-fields
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add Files")
  set_tests_properties(screenshot:add-files-custom-fields PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAddFile;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_PAGE=Custom Fields;TMOX_SCREENSHOT_AS=add-files-custom-fields"
                       TIMEOUT 120)
  # Info on a file, its Custom Fields tab: the devserver's own definitions.
  add_test(NAME screenshot:file-info-custom-fields
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Info")
  set_tests_properties(screenshot:file-info-custom-fields PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionProperties;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_PAGE=Custom Fields;TMOX_SCREENSHOT_AS=file-info-custom-fields"
                       TIMEOUT 120)
  # Differences on a file of the file list.
  add_test(NAME screenshot:differences
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Differences")
  set_tests_properties(screenshot:differences PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionDifferences;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_AS=differences"
                       TIMEOUT 120)
  # Merge on a file of a repository with a working directory.
  add_test(NAME screenshot:merge
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Merge")
  set_tests_properties(screenshot:merge PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionMerge;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SEED=workdir demo Demo Demo /tmp;TMOX_SCREENSHOT_AS=merge"
                       TIMEOUT 120)
  # History and Annotate on Demo/src/main.c with a second version: the
  # history dialog, its Details and Differences Report buttons (the toolbar's
  # first and third), the annotate dialog and its Annotate button's results
  # window.
  set(TMOX_SHOT_HISTORY_SEED "TMOX_SCREENSHOT_SEED=file Demo/src/main.c text 2 1893456000 second version\\n")
  set(TMOX_SHOT_HISTORY "TMOX_SCREENSHOT_ACTION=actionHistory;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c")
  set(TMOX_SHOT_ANNOTATE "TMOX_SCREENSHOT_ACTION=actionAnnotate;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c")
  foreach(shot IN ITEMS "history|History|HISTORY|" "history-details|History|HISTORY|30 154"
                        "report-options|History|HISTORY|90 154" "annotate|Annotate|ANNOTATE|"
                        "annotate-results|Annotate|ANNOTATE|468 322")
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 as)
    list(GET parts 1 title)
    list(GET parts 2 kind)
    list(GET parts 3 click)
    set(env "${TMOX_SCREENSHOT_ENV}" "${TMOX_SHOT_${kind}}" "${TMOX_SHOT_HISTORY_SEED}" "TMOX_SCREENSHOT_AS=${as}")
    if(click)
      list(APPEND env "TMOX_SCREENSHOT_CLICK=${click}")
    endif()
    add_test(NAME screenshot:${as} COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "${title}")
    set_tests_properties(screenshot:${as} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
  endforeach()
  # The move actions dialog from the changelists dialog's pane: a pending
  # changelist's action selected, its Move Action button clicked.
  add_test(NAME screenshot:move-actions
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Move Actions")
  set_tests_properties(screenshot:move-actions PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionChangelists;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_CHANGELIST=Work;TMOX_SCREENSHOT_CHANGELIST_LIST=My Pending;TMOX_SCREENSHOT_CHANGELIST_ACTION=1;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonMoveAction;TMOX_SCREENSHOT_SEED=changelist Demo Demo demo pending 0 Work\nchangelistaction checkin Demo/src/main.c\nchangelist Demo Demo demo pending 0 Bug fixes;TMOX_SCREENSHOT_AS=move-actions"
                       TIMEOUT 120)
  # The user options dialog on its Diff/Merge page, and the tool dialog its
  # Add button opens.
  add_test(NAME screenshot:user-options
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "User Options")
  set_tests_properties(screenshot:user-options PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUserOptions;TMOX_SCREENSHOT_PAGE=Diff/Merge;TMOX_SCREENSHOT_AS=user-options"
                       TIMEOUT 120)
  # Its Plug-ins page with one plug-in loaded and one of a later version.
  add_test(NAME screenshot:user-options-plugins
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "User Options")
  set_tests_properties(screenshot:user-options-plugins PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUserOptions;TMOX_SCREENSHOT_PAGE=Plug-ins;TMOX_SCREENSHOT_PLUGIN=${CMAKE_CURRENT_SOURCE_DIR}/gui/options/data/Deploy.xml\n${CMAKE_CURRENT_SOURCE_DIR}/gui/options/data/Later.xml;TMOX_SCREENSHOT_AS=user-options-plugins"
                       TIMEOUT 120)
  add_test(NAME screenshot:diff-merge-settings
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Diff/Merge Settings")
  set_tests_properties(screenshot:diff-merge-settings PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionUserOptions;TMOX_SCREENSHOT_PAGE=Diff/Merge;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonDiffMergeAdd;TMOX_SCREENSHOT_AS=diff-merge-settings"
                       TIMEOUT 120)
  # The server options dialog on its General page.
  add_test(NAME screenshot:server-options
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Server Options")
  set_tests_properties(screenshot:server-options PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionServerOptions;TMOX_SCREENSHOT_AS=server-options"
                       TIMEOUT 120)
  # The duplicate changes dialog from Duplicate Changes over the selected main.c.
  add_test(NAME screenshot:duplicate-changes
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Duplicate Changes")
  set_tests_properties(screenshot:duplicate-changes PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionDuplicateChanges;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_SELECT=main.c;TMOX_SCREENSHOT_SEED=branch Dev Demo\nlistbranch Dev;TMOX_SCREENSHOT_AS=duplicate-changes"
                       TIMEOUT 120)
  # The view file window from View File on readme.txt, top-level.
  add_test(NAME screenshot:view-file
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "View File: Demo/readme.txt")
  set_tests_properties(screenshot:view-file PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionViewFile;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_SETTINGS=IsDockedUIMode:false;TMOX_SCREENSHOT_AS=view-file"
                       TIMEOUT 120)
  # The database analyzer from Analyze/Repair Database, and its options
  # dialog from its Options button.
  add_test(NAME screenshot:analyze-database
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Analyze Database")
  set_tests_properties(screenshot:analyze-database PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionRDBMSMaintenance;TMOX_SCREENSHOT_AS=analyze-database"
                       TIMEOUT 120)
  add_test(NAME screenshot:analyze-options
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Analyze and Repair Options")
  set_tests_properties(screenshot:analyze-options PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionRDBMSMaintenance;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonOptions;TMOX_SCREENSHOT_AS=analyze-options"
                       TIMEOUT 120)
  # The export dialog from Export Repository to Mainline over Demo/src.
  add_test(NAME screenshot:export-to-mainline
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Export Repository to Mainline")
  set_tests_properties(screenshot:export-to-mainline PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionExportRepoToMainline;TMOX_SCREENSHOT_REPOSITORY=Demo/src;TMOX_SCREENSHOT_AS=export-to-mainline"
                       TIMEOUT 120)
  # The security groups window from Security Groups, its group dialog from
  # the window's Edit on the seeded group, and Default User Options.
  add_test(NAME screenshot:security-groups
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Security Groups")
  set_tests_properties(screenshot:security-groups PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionSecurityGroups;TMOX_SCREENSHOT_SETTINGS=IsDockedUIMode:false;TMOX_SCREENSHOT_AS=security-groups"
                       TIMEOUT 120)
  add_test(NAME screenshot:edit-security-group
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Edit Security Group")
  set_tests_properties(screenshot:edit-security-group PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionSecurityGroups;TMOX_SCREENSHOT_SETTINGS=IsDockedUIMode:false;TMOX_SCREENSHOT_PANE_ROW=Reviewers;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonEdit;TMOX_SCREENSHOT_AS=edit-security-group"
                       TIMEOUT 120)
  add_test(NAME screenshot:default-user-options
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Default User Options")
  set_tests_properties(screenshot:default-user-options PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionDefaultUserOptions;TMOX_SCREENSHOT_SETTINGS=IsDockedUIMode:false;TMOX_SCREENSHOT_PAGE=Get Files;TMOX_SCREENSHOT_AS=default-user-options"
                       TIMEOUT 120)
  # The trigger editor from the triggers dialog's Add, and a new personal
  # notification from My Email Notifications' Add.
  add_test(NAME screenshot:add-trigger
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add Trigger")
  set_tests_properties(screenshot:add-trigger PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionTriggers;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonAdd;TMOX_SCREENSHOT_AS=add-trigger"
                       TIMEOUT 120)
  add_test(NAME screenshot:add-email-notification
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "Add My Email Notification")
  set_tests_properties(screenshot:add-email-notification PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionMyEmailNotif;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonAdd;TMOX_SCREENSHOT_AS=add-email-notification"
                       TIMEOUT 120)
  # The tracker item view from the item browser's View (Attach to Pelcor ALM
  # with a file selected opens the browser).
  add_test(NAME screenshot:item-view
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "View Defect #1: Crash on save")
  set_tests_properties(screenshot:item-view PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_ACTION=actionAttachToDefect;TMOX_SCREENSHOT_SEED=serveroption tracker;TMOX_SCREENSHOT_SELECT=readme.txt;TMOX_SCREENSHOT_PANE_ROW=High;TMOX_SCREENSHOT_PANE_BUTTON=m_buttonViewDefect;TMOX_SCREENSHOT_AS=item-view"
                       TIMEOUT 120)
  add_test(NAME screenshot:no-window
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/screenshot" "No Such Window")
  set_tests_properties(screenshot:no-window PROPERTIES
                       ENVIRONMENT "${TMOX_SCREENSHOT_ENV};TMOX_SCREENSHOT_WAIT=3"
                       PASS_REGULAR_EXPRESSION "no window titled \"No Such Window\" within 3 seconds"
                       TIMEOUT 60)
endif()
