# What a distributor decides. The values reach the code through platform/BuildSettings.h.

set(BRUMELO_UPDATE_FEED_URL "" CACHE STRING "Address of the signed update feed; empty disables updates")
set(BRUMELO_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key of the update feed, in Base64")
set(BRUMELO_FIRMWARE_URL "" CACHE STRING "Web address of the box's firmware")
set(BRUMELO_SD_CARD_ARCHIVE "" CACHE FILEPATH "Zip archive with the box's system files")
set(BRUMELO_POLKIT_ACTION "app.vorlix.brumelo.diskformatter.manage-card" CACHE STRING
    "The polkit action that a caller of the disk formatter must be authorised for")
set(BRUMELO_INSTALL_DIR /usr/lib/brumelo-manager CACHE PATH "Where the programs and their resources are installed")
set(BRUMELO_MAINTAINER "Brumelo Manager developers <brumelo@localhost>" CACHE STRING "Maintainer of the Debian package")
