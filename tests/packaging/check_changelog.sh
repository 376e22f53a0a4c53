#!/usr/bin/env bash
# The Debian changelog holds the version literally, as dpkg reads it: its latest entry must be
# the project's version, which every other file that shows one is made from.
# Usage: check_changelog.sh CHANGELOG VERSION
set -euo pipefail
listed=$(dpkg-parsechangelog -l "$1" -S Version)
if [ "$listed" != "$2" ]; then
  echo "$1: the latest entry is version $listed; the project's version is $2"
  exit 1
fi
echo "changelog: version $listed"
