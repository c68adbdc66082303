# Score files and the score browser.
target_sources(toolkit_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/score_file.cpp ${CMAKE_CURRENT_LIST_DIR}/journal.cpp
               ${CMAKE_CURRENT_LIST_DIR}/score_page.cpp)
suite_test(score_tests
           SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/score_file_test.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/tests/score_page_test.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/tests/journal_test.cpp
           LIBS toolkit_shell)
