# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the end-to-end scripts: check counts one expectation, and report prints the
# closing "N passed, N failed" line and fails the script when any check failed. A script may
# define on_failure to show what it knows when a check fails.
passed=0
failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
        if declare -F on_failure >/dev/null; then on_failure; fi
    fi
}

report() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
