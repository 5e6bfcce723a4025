# The Debian package (cpack -G DEB, see scripts/package): everything the install rules put
# under the prefix, in one package rngchisq_VERSION_ARCH.deb. Its run-time dependencies are
# computed from the binaries by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rngchisq)
set(CPACK_PACKAGE_CONTACT "${RNGCHISQ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test pseudo-random number generators with chi-square")
# The long description in lines of at most 80 characters, as Debian wants it.
set(CPACK_PACKAGE_DESCRIPTION
  "rngchisq tests pseudo-random number generators with the chi-square
statistic. The window replays a textbook demonstration of the one-sample
chi-square test and a worked dice example, and tests generators side by
side by the distribution of single digits and of values over equal-width
bins of their range. Its generator lab tests any of about seventy named
generators (GSL's, the C++ library's, PCG's and the program's own) or
the numbers of a file, two side by side, by bins, pairs, triples or
bytes, with p-value charts. The headless runner rngchisq-cli runs the
same procedures and the lab without a display, in parallel and sliced
over machines. The package also holds the static libraries and headers
of the prime table and the big integers, with a CMake package:
find_package(rngchisq CONFIG).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
