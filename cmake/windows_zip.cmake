# The zip a Windows school gets, named with the version: the programs (tester, grader, tstcheck, the teacher's
# report tstreport and the printed page tstprint), the sample tests, the journal sample and the guides, side by
# side, so that tester.exe started from the unpacked folder finds the samples at once.
# Every text in it is UTF-8 with its byte order mark and CR LF line ends, as Notepad shows it on any Windows.
# And class-server.cmd, which a pupil double clicks to take tests on a class server (its text all ASCII, CR LF).
# Built with the programs (make windows).
set(KIT_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/classroom-testing-kit-${PROJECT_VERSION}-windows.zip)
set(KIT_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip)
set(KIT_NOTEPAD_TEXT ${PROJECT_SOURCE_DIR}/cmake/notepad_text.cmake)

# The encoding each sample test is kept in (they show that tester reads them all); a new sample needs its line.
set(KIT_SAMPLE_ENCODINGS arithmetic.tst=CP866 capitals.tst=CP866 rivers.tst=UTF-8 russian.tst=CP1251)
file(GLOB KIT_SAMPLE_TESTS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/examples ${PROJECT_SOURCE_DIR}/examples/*.tst)

# name=encoding pairs of every text in the zip, from the sources.
set(KIT_ZIP_TEXTS)
foreach(sample ${KIT_SAMPLE_TESTS})
  set(found ${KIT_SAMPLE_ENCODINGS})
  list(FILTER found INCLUDE REGEX "^${sample}=")
  if(NOT found)
    message(FATAL_ERROR "examples/${sample}: name its encoding in KIT_SAMPLE_ENCODINGS (cmake/windows_zip.cmake)")
  endif()
  list(APPEND KIT_ZIP_TEXTS examples/${found})
endforeach()
list(APPEND KIT_ZIP_TEXTS examples/journal-sample.csv=UTF-8)

set(KIT_ZIP_COMMANDS)
set(KIT_ZIP_SOURCES)
foreach(entry ${KIT_ZIP_TEXTS})
  string(REGEX MATCH "^[^=]+" source ${entry})
  string(REGEX REPLACE "^[^=]+=" "" encoding ${entry})
  get_filename_component(name ${source} NAME)
  list(APPEND KIT_ZIP_COMMANDS COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
       -DOUT=${KIT_ZIP_STAGE}/${name} -DFROM=${encoding} -P ${KIT_NOTEPAD_TEXT})
  list(APPEND KIT_ZIP_SOURCES ${PROJECT_SOURCE_DIR}/${source})
endforeach()
# The guides: how to run the kit on Windows, and how to write tests (which tstcheck --help names).
foreach(guide docs/windows-guide.txt=${KIT_WINDOWS_GUIDE_NAME} docs/teachers-guide.md=teachers-guide.txt)
  string(REGEX MATCH "^[^=]+" source ${guide})
  string(REGEX REPLACE "^[^=]+=" "" name ${guide})
  list(APPEND KIT_ZIP_COMMANDS COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
       -DOUT=${KIT_ZIP_STAGE}/${name} -P ${KIT_NOTEPAD_TEXT})
  list(APPEND KIT_ZIP_SOURCES ${PROJECT_SOURCE_DIR}/${source})
endforeach()
set(KIT_CLASS_SERVER_CMD ${PROJECT_SOURCE_DIR}/packaging/windows/class-server.cmd)

add_custom_command(
  OUTPUT ${KIT_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KIT_ZIP_STAGE} ${KIT_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KIT_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tester> $<TARGET_FILE:grader> $<TARGET_FILE:tstcheck>
          $<TARGET_FILE:tstreport> $<TARGET_FILE:tstprint> ${KIT_CLASS_SERVER_CMD} ${KIT_ZIP_STAGE}
  ${KIT_ZIP_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E chdir ${KIT_ZIP_STAGE} ${CMAKE_COMMAND} -E tar cf ${KIT_WINDOWS_ZIP} --format=zip .
  DEPENDS tester grader tstcheck tstreport tstprint ${KIT_ZIP_SOURCES} ${KIT_CLASS_SERVER_CMD} ${KIT_NOTEPAD_TEXT}
  COMMENT "Packing ${KIT_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${KIT_WINDOWS_ZIP})
