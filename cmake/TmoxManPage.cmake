# Writes the manual page of tmox from the program's own general help
# (`tmox -h`), so the two say the same.
#   cmake -DTMOX=<program> -DOUTPUT=<file[.gz]> -DVERSION=<v> [-DGZIP=<gzip>] -P TmoxManPage.cmake
execute_process(COMMAND "${TMOX}" -h OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "tmox -h failed (${status})")
endif()

# The help as it stands, in a block the formatter does not fill: only the
# characters the formatter reads as its own are escaped.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")

set(page ".TH TMOX 1 \"\" \"Tavrin MOX ${VERSION}\" \"User Commands\"
.SH NAME
tmox \\- the Tavrin MOX command\\-line client
.SH SYNOPSIS
.B tmox
.I command
[\\fIarguments\\fR] [\\fIoptions\\fR]
.br
.B tmox
.I command
.B \\-h
.SH DESCRIPTION
.nf
${help}
.fi
")

get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
if(OUTPUT MATCHES "\\.gz$")
  # -n: no name or time stamp, so the same page gives the same bytes.
  execute_process(COMMAND "${GZIP}" -9nf "${plain}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${plain} failed")
  endif()
endif()
