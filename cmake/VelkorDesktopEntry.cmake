# Run by `cmake --install`: writes the desktop entry for the prefix being installed to, so that its Exec and
# TryExec name the program of that installation (a tree installed with `--prefix P` runs P/bin/Velkor). Installed
# as share/applications/<bundle identifier>.desktop like any other file of the tree (DESTDIR and the manifest
# included).
#
# Set by the install rule that includes this script:
#   VELKOR_BUNDLE_IDENTIFIER        the entry's name and its icon
#   VELKOR_DESKTOP_ENTRY_TEMPLATE   the .desktop.in file, with @VELKOR_INSTALLED_PROGRAM@ and
#                                   @VELKOR_INSTALLED_PROGRAM_EXEC@ for the program's path
#   VELKOR_DESKTOP_ENTRY_WORK       a folder of the build tree for the written entry

set(program "${CMAKE_INSTALL_PREFIX}/bin/Velkor")
if(NOT IS_ABSOLUTE "${program}")
  get_filename_component(program "${program}" ABSOLUTE)
endif()
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The installation prefix holds a control character; no desktop entry can name it.")
endif()

# TryExec is a plain string value: only the backslash is escaped.
string(REPLACE "\\" "\\\\" VELKOR_INSTALLED_PROGRAM "${program}")

# Exec is a command line: a path with a reserved character is quoted, with " ` $ \ escaped inside the quotes; a
# literal % is doubled, as it would start a field code; then the value is escaped as a string.
set(exec "${program}")
if(exec MATCHES "[ \"'\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" VELKOR_INSTALLED_PROGRAM_EXEC "${exec}")

# One folder per prefix, so installs of one build to two prefixes at once do not write the same file.
string(MD5 prefix_key "${program}")
set(entry "${VELKOR_DESKTOP_ENTRY_WORK}/${prefix_key}/${VELKOR_BUNDLE_IDENTIFIER}.desktop")
configure_file("${VELKOR_DESKTOP_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${entry}")
