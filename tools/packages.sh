#!/usr/bin/env bash
# The one list of Debian packages that building, running and testing need.
# Sourced by setup.sh; later work adds to it here only.
TAVORIN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libboost-all-dev
  libwxgtk3.2-dev libgtk-3-dev libgtk-3-common libx11-dev libxtst-dev
  libgtest-dev libgmock-dev
  libssl-dev libzip-dev libxml2-dev
  xvfb xauth openbox fonts-noto-cjk tzdata locales shared-mime-info desktop-file-utils
  xdg-utils libfile-mimeinfo-perl
  libreoffice-calc libreoffice-dev
  python3-openpyxl
  clang libclang-rt-14-dev
)
