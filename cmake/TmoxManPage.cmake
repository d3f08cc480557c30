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
.B tmox
runs one command of the Tavrin MOX version\\-control client against a
Tavrin MOX server: getting, checking out and checking in files, branches,
labels, shelves, changelists, working folders and the server's
administration. Each command's own help (\\fBtmox\\fR \\fIcommand\\fR \\fB\\-h\\fR)
lists its arguments and options. The general help follows.
.PP
.nf
${help}
.fi
.SH OPTIONS
These options are taken by every command that talks to the server; each
command's help lists its own.
.TP
.BI \\-y user : password
Log in as \\fIuser\\fR with \\fIpassword\\fR.
.B \\-y+
logs in by single sign\\-on;
.BI \\-y= folder
names the folder of an external authentication plug\\-in.
Without \\fB\\-y\\fR, the login saved by \\fBtmox setclient\\fR is used.
.TP
.BI \\-z server : port
The server's address and port, or the path of a server connection file.
Without \\fB\\-z\\fR, the server saved by \\fBtmox setclient\\fR is used.
.TP
.B \\-q
Quiet mode.
.TP
.B +u
Unicode output.
.TP
.B \\-h
Display the command's help and do nothing else.
.SH FILES
.TP
.I ~/.corvane/vrmoxclient.conf
The user's client settings: the server, the saved login (its password
scrambled), the line\\-end format, the compare and merge tools, the reply
wait. \\fBtmox setclient\\fR writes it; the desktop client shares it.
.TP
.I /etc/vrmox.conf
Settings for every user of this computer.
.SH ENVIRONMENT
.TP
.B HOME
The folder that holds \\fI.corvane/\\fR.
.TP
.B TMPDIR
Where large replies are held while they arrive (default \\fI/tmp\\fR).
.TP
.B PATH
Searched for the compare and merge tools the settings name without a path.
.SH EXIT STATUS
.TP
.B 0
The command succeeded.
.TP
.B 1
The command failed, in part or in whole; the reason is written to standard
error.
.TP
.B 130
The command was interrupted (Ctrl\\-C). A get keeps and records the files
it placed before, and says how many.
.SH SEE ALSO
.BR TavrinMOXClient (1)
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
