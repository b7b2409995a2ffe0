# Tests that need the test panel: kv_panel_testi(<test>) makes the test
# require a fixture whose setup starts the Linux test-panel program in the
# background and whose cleanup stops it, and hands the test the panel's info
# file through KV_TEST_PANEL_BILGI. The Windows build runs the Linux program
# named by KV_TEST_PANEL_PROGRAMI; without it panel tests are left out.
include_guard(GLOBAL)

set(KV_TEST_PANEL_PROGRAMI "" CACHE FILEPATH "Linux test-panel program used by the Windows panel tests")
function(kv_panel_testi hedef)
  # Inside the function: the include guard keeps a variable set at include
  # time visible only in the directory that included this file first.
  set(KV_PANEL_BILGI ${CMAKE_BINARY_DIR}/test-panel.json)
  if(NOT BUILD_TESTING OR NOT TEST ${hedef})
    return()
  endif()
  if(WIN32)
    if(NOT KV_TEST_PANEL_PROGRAMI)
      get_property(_bildirildi GLOBAL PROPERTY KV_PANEL_YOK_BILDIRILDI)
      if(NOT _bildirildi)
        message(STATUS "KV_TEST_PANEL_PROGRAMI is not set: panel tests are not added to this build")
        set_property(GLOBAL PROPERTY KV_PANEL_YOK_BILDIRILDI TRUE)
      endif()
      set_tests_properties(${hedef} PROPERTIES DISABLED TRUE)
      return()
    endif()
    set(program ${KV_TEST_PANEL_PROGRAMI})
    # Wine sees the host's / as drive Z:.
    set(bilgi_ortam "Z:${KV_PANEL_BILGI}")
  else()
    set(program $<TARGET_FILE:test-panel>)
    set(bilgi_ortam "${KV_PANEL_BILGI}")
  endif()
  get_property(_var GLOBAL PROPERTY KV_PANEL_FIXTURE)
  if(NOT _var)
    set_property(GLOBAL PROPERTY KV_PANEL_FIXTURE TRUE)
    add_test(NAME panel_baslat COMMAND ${KV_KOK}/araclar/panel-baslat baslat ${program} ${KV_PANEL_BILGI})
    add_test(NAME panel_durdur COMMAND ${KV_KOK}/araclar/panel-baslat durdur ${KV_PANEL_BILGI})
    set_tests_properties(panel_baslat PROPERTIES FIXTURES_SETUP kv_panel TIMEOUT 30)
    set_tests_properties(panel_durdur PROPERTIES FIXTURES_CLEANUP kv_panel TIMEOUT 30)
  endif()
  set_tests_properties(${hedef} PROPERTIES FIXTURES_REQUIRED kv_panel)
  set_property(TEST ${hedef} APPEND PROPERTY ENVIRONMENT "KV_TEST_PANEL_BILGI=${bilgi_ortam}")
endfunction()
