# Run by cpack after it made the .deb: cpack's own ar container takes its members' modes from the
# umask, so two builds differ by it. dpkg-deb, Debian's own tool, assembles the same files again
# with fixed modes, sorted names and times clamped to SOURCE_DATE_EPOCH.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(
    COMMAND sh -c "umask 022 && dpkg-deb --raw-extract \"$1\" \"$2\" && dpkg-deb --root-owner-group -Zgzip -z9 --build \"$2\" \"$1\" >/dev/null"
      sh ${deb} ${tree}
    RESULT_VARIABLE failed)
  file(REMOVE_RECURSE ${tree})
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not assemble ${deb}")
  endif()
endforeach()
