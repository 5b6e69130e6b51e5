# The icon and the version information of the Windows programs, compiled by windres from mingw-w64.
enable_language(RC)
set(KIT_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/classroom-testing-kit.ico)

# kit_add_windows_resources(target "description"): the program `target` gets the icon and its version record.
function(kit_add_windows_resources target description)
  set(KIT_RC_NAME ${target})
  set(KIT_RC_FILE ${target}.exe)
  set(KIT_RC_DESCRIPTION ${description})
  set(KIT_RC_ICON ${KIT_WINDOWS_ICON})
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resource.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KIT_WINDOWS_ICON})
endfunction()

kit_add_windows_resources(tester "Программа тестирования")
kit_add_windows_resources(grader "Калькулятор оценки")
kit_add_windows_resources(tstcheck "Проверка файлов тестов")
kit_add_windows_resources(tstreport "Отчёт учителя по классному журналу")
kit_add_windows_resources(tstprint "Тест на бумаге: страница для печати")
