# The dictionary helpers (throwaway databases, rows, WAV clips, the row-by-row
# copy the planned one is checked against, the row-by-row maintenance jobs) need no test framework; the
# benchmarks use them too and are built when the tests are not.
if(NOT TARGET tessaly_test_dictionary)
  add_library(tessaly_test_dictionary STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CopyReference.cpp ${CMAKE_CURRENT_LIST_DIR}/CopyReference.h
    ${CMAKE_CURRENT_LIST_DIR}/Fixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/Fixtures.h
    ${CMAKE_CURRENT_LIST_DIR}/PerRowSqlJobs.cpp ${CMAKE_CURRENT_LIST_DIR}/PerRowSqlJobs.h
    ${CMAKE_CURRENT_LIST_DIR}/TestDictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/TestDictionary.h
    ${CMAKE_CURRENT_LIST_DIR}/WavFixture.h)
  target_include_directories(tessaly_test_dictionary PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(tessaly_test_dictionary PUBLIC tessaly_platform tessaly_storage tessaly_audio tessaly_maintenance
    Qt6::Network)
endif()
