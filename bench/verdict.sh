# The benchmarks' verdicts against their goals, one line each, for bench.sh
# and bench/win32_start.sh. Each goal not met adds one to $verdicts.

verdicts=0

# LABEL: OURS against REFERENCE, both in UNIT with DIGITS decimals, and
# their ratio against the goal of at most GOAL.
verdict_ratio() {
  awk -v l="$1" -v a="$2" -v b="$3" -v u="$4" -v d="$5" -v g="$6" 'BEGIN {
    r = a / b
    f = "%-58s %7." d "f " u " / %7." d "f " u " = %5.2f  (goal <= %.1f) %s\n"
    printf f, l, a, b, r, g, (r <= g ? "met" : "NOT MET")
    exit (r <= g ? 0 : 1)
  }' || verdicts=$((verdicts + 1))
}

# LABEL: VALUE in UNIT with DIGITS decimals against the goal of at most
# GOAL.
verdict_at_most() {
  awk -v l="$1" -v v="$2" -v u="$3" -v d="$4" -v g="$5" 'BEGIN {
    f = "%-58s %7." d "f " u "                    (goal <= %s) %s\n"
    printf f, l, v, g, (v <= g + 0 ? "met" : "NOT MET")
    exit (v <= g + 0 ? 0 : 1)
  }' || verdicts=$((verdicts + 1))
}
