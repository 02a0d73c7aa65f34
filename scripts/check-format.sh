#!/usr/bin/env bash
# Fails when a C++ file does not follow .clang-format; `clang-format -i FILE` fixes it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check-format: every C++ file follows .clang-format"
