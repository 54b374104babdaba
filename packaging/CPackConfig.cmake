# `cpack -G DEB` in the build folder (or scripts/package.sh): a Debian package of what
# `cmake --install` puts under /usr. The library dependencies come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "odds analysis and betting support for JRA horse races")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick reads the odds files of the JRA PAT voting software and shows each race's odds, rankings,\n\
two prediction models and results; it collects bets, spreads a budget over them and writes the bet file\n\
for the voting-support program. A bundled demo race day works without the PAT software.\n\
Includes the desktop program tarnwick and the command tool tarnwick-cli (JSON output).")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's platform plugins (the X11 one), the
# Japanese gothic the windows are laid out with, Qt's own texts in Japanese, xdg-open for web links;
# libcurl and libxdo, which the web driver and the window service load on first use (dlopen).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcurl4, libxdo3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine, chromium, chromium-driver")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
