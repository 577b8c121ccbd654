# What the release packages of both programs share: on Linux a Debian
# package of the program (CPack's DEB generator), for Windows a zip with the
# exe, a short text and the licence. Each program's packaging/ folder
# includes this, adds its own and then CPack.
# `cmake --build --preset linux --target package` and the same with the
# windows preset make them; scripts/release makes both into dist/.

set(PRESSOMAT_MAINTAINER "Pressomat! developers <${PRESSOMAT_BUG_ADDRESS}>")

set(CPACK_PACKAGE_NAME pressomat)
set(CPACK_PACKAGE_VENDOR "Pressomat! developers")
set(CPACK_PACKAGE_CONTACT "${PRESSOMAT_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PRESSOMAT_VERSION_TEXT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PRESSOMAT_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny, instant auto-clicker")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
