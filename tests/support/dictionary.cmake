# The dictionary helpers (throwaway databases, rows, WAV clips) need no test
# framework; the benchmarks use them too and are built when the tests are not.
set(DICTIONARY_SUPPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TestDictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/TestDictionary.h
  ${CMAKE_CURRENT_LIST_DIR}/Fixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/Fixtures.h
  ${CMAKE_CURRENT_LIST_DIR}/WavFixture.h)
if(NOT TARGET tessaly_test_dictionary)
  add_library(tessaly_test_dictionary STATIC ${DICTIONARY_SUPPORT_SOURCES})
  target_include_directories(tessaly_test_dictionary PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(tessaly_test_dictionary PUBLIC tessaly_core)
endif()
