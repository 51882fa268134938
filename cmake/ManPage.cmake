# Writes a program's man page from its --help and --version, so that every option the program
# documents is in the page. Script mode:
#   cmake -DPROGRAM=<file> -DSUMMARY=<one line> -DSEE_ALSO=<page> -DEPOCH=<seconds>
#         -DOUTPUT=<page.1> [-DEMULATOR=<command that runs a cross-built program>] -P ManPage.cmake
# The help's "Usage: <name> ..." line becomes the synopsis, its "Header:" lines subsections,
# and everything else stays line for line as the program prints it.
cmake_minimum_required(VERSION 3.25)

function(run_program option result)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${option} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${option} failed: ${status}")
  endif()
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

# roff text: backslashes and minus signs escaped, no line read as a request.
function(roff_text text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    string(PREPEND text "\\&")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

run_program(--help help)
run_program(--version version)
string(STRIP "${version}" version)
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER "${name}" title)
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP date "%Y-%m-%d" UTC)

roff_text("${title}" title)
roff_text("${name}" roff_name)
roff_text("${version}" roff_version)
roff_text("${SUMMARY}" roff_summary)
set(synopsis "")
set(body ".nf\n")
set(pending_blank FALSE)
# Line by line without CMake lists, which would split at semicolons and group by brackets.
string(APPEND help "\n")
while(NOT help STREQUAL "")
  string(FIND "${help}" "\n" end)
  string(SUBSTRING "${help}" 0 ${end} line)
  math(EXPR next "${end} + 1")
  string(SUBSTRING "${help}" ${next} -1 help)
  string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")

  if(line MATCHES "^Usage: ${name}( (.*))?$")
    roff_text("${CMAKE_MATCH_2}" synopsis)
  elseif(line MATCHES "^([^ ].*):$")
    roff_text("${CMAKE_MATCH_1}" header)
    string(APPEND body ".fi\n.SS ${header}\n.nf\n")
    set(pending_blank FALSE)
  elseif(line STREQUAL "")
    # Blank lines only between lines of text, and one at most.
    if(NOT body MATCHES "\\.nf\n$")
      set(pending_blank TRUE)
    endif()
  else()
    if(pending_blank)
      string(APPEND body "\n")
      set(pending_blank FALSE)
    endif()
    roff_text("${line}" line)
    string(APPEND body "${line}\n")
  endif()
endwhile()
string(APPEND body ".fi\n")
if(synopsis STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help has no line \"Usage: ${name} ...\"")
endif()

file(WRITE ${OUTPUT} ".TH \"${title}\" 1 \"${date}\" \"${roff_version}\" \"User Commands\"
.SH NAME
${roff_name} \\- ${roff_summary}
.SH SYNOPSIS
.B ${roff_name}
${synopsis}
.SH DESCRIPTION
${body}.SH \"SEE ALSO\"
.BR ${SEE_ALSO} (1)
")
