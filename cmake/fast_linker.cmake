# Links with mold where it is installed (scripts/lib.sh installs it), else with lld: the test tree
# links about ninety programs and GNU ld takes three times their CPU. mold links in the foreground
# (--no-fork), so that the time of its work counts where it is spent.
if(NOT WIN32)
  find_program(KESTROVA_MOLD mold)
  find_program(KESTROVA_LLD ld.lld)
  if(KESTROVA_MOLD)
    add_link_options(-fuse-ld=mold LINKER:--no-fork)
  elseif(KESTROVA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
