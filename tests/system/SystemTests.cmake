# These tests run in a user-mode Linux guest, one boot for each suite. Its address space is too small
# for AddressSanitizer, so they use the optimised build, which is also the one that is packaged.
if(BRUMELO_SANITIZE)
    return()
endif()

brumelo_sources(sources ${CMAKE_CURRENT_LIST_DIR})
add_executable(system_tests ${sources})
target_link_libraries(system_tests PRIVATE test_main support_app)
brumelo_failing_file_system(system_tests)
target_precompile_headers(system_tests REUSE_FROM pch_tests)
add_dependencies(system_tests brumelo-disk-formatter)

foreach(suite RealCardReader RealVolumes RealFormatter MainRoad RealSync LingeringMount PowerCut ShortName CardPull
              KilledReorder DetachedDrive FlushMethod PackageRecords ClonedCard PreparationCut UnreadableEntry)
    add_test(NAME system.${suite}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-in-guest ${PROJECT_BINARY_DIR}
                     /run/build/bin/system_tests --gtest_filter=${suite}.*)
    set_tests_properties(system.${suite} PROPERTIES TIMEOUT 2400 FAIL_REGULAR_EXPRESSION "Running 0 tests")
endforeach()
